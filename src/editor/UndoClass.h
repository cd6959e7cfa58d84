#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>

// One linear history of edits, newest first. A run of edits on the same target
// (same kind and target as the newest entry) keeps a single entry holding the state
// from before the run. Entries above Count were undone and stay for Redo.
class UndoClass {
public:
    // Kinds of entry.
    enum Kind : int64_t {
        kParam = 1,       // parameter of the edit buffer; target = parameter index
        kStepNote = 2,    // target = step 0..63
        kProgWrite = 5,   // target = bank * 1000 + slot; snapshot in DATA
        kStepVel = 6,
        kStepSlew = 7,
        kStepTie = 8,
        kNoteDelete = 9,
        kNoteInsert = 10,
    };

    QVector<int64_t> ActionType;
    QVector<int64_t> Action;
    QVector<int64_t> Value;
    int64_t Count = -1;
    QVector<QString> Description;
    QByteArray DATA;
    int64_t DataLen = 0;

    UndoClass() { Constructor(); }
    virtual ~UndoClass() = default;

    virtual void Reset();
    virtual void Add(int64_t kind, int64_t action, int64_t value, const QString& description);
    virtual void Undo();
    virtual void AddData(int64_t kind, int64_t action, const QByteArray& snapshot,
                         const QString& description);
    virtual void Constructor();
    virtual void Redo();
    virtual void ResetTotal();
    virtual void Undo_Par();
    virtual void Undo_Write();
    virtual void Redo_Write();
    virtual void Redo_Par();
    virtual void Undo_Key();
    virtual void Undo_Vel();
    virtual void Undo_Slew();
    virtual void Undo_Tie();

private:
    bool mergesWithNewest(int64_t kind, int64_t action) const;
    void undoStep(int64_t kind);
    void redoStep(int64_t kind);
    void setTextsAfterRedo();
    void setUndoTextAfterUndo(const QString& prefix);
};
