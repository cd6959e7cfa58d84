#pragma once
// The patch maker's work without its window: copying the whole voice or one group of
// a stored program into the edit buffer, the delayed send of the edit buffer and
// the locks that put program volume, arpeggiator on/off and tempo back after it.
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>

class PatchMakerCore : public QObject {
    Q_OBJECT
public:
    static constexpr int kSendDelayMs = 200;
    static constexpr int kSelectors = 20;
    // What each selector copies: 0 the whole voice, otherwise a parameter group.
    static constexpr std::array<int, kSelectors> kGroupTypes = {0,  1, 2,  4,  6,  13, 5,  11, 10, 12,
                                                                3,  7, 16, 14, 15, 9,  17, 19, 22, 21};

    // A lockable value: its parameter and the control that shows it.
    struct LockedValue {
        int index;
        int group;
        const char* caption;
        int min, max;
        int type, kind, nrpn;
    };
    // In the order the locks put their values back.
    static constexpr std::array<LockedValue, 3> kLocks = {{
        {27, 15, "Prog Volume", 0, 127, 3, 0, 62},
        {91, 19, "Arpeggiator", 0, 1, 101, 12, 160},
        {87, 17, "BPM", 30, 250, 3, 6, 167},
    }};

    explicit PatchMakerCore(QObject* parent = nullptr);

    // Copies group (0: every byte but the name and category) of the stored program
    // (bank 0..9, program 0..98) into the edit buffer; nothing is shown or sent yet.
    // False, with nothing copied, for another slot or a slot without a record.
    bool Take(int64_t group, int64_t bank, int64_t program);

    // (Re)starts the single-shot send timer.
    void Arm();
    bool Pending() const { return m_timer.isActive(); }
    // Runs a pending send at once (the window closes, the program quits).
    void FlushPending();
    // The delayed send: the edit buffer goes out as one dump, shown in the editor,
    // then each engaged lock puts back the value the editor showed before it.
    void Send();

    // Whether the lock of a parameter (27, 91 or 87) is engaged. Unset: none is.
    std::function<bool(int index)> Locked;

    QTimer& TimerSend() { return m_timer; }

    // The status texts.
    static QString HoverText(int64_t group, const QString& layer, const QString& bankProg, const QString& name);
    static QString TakenText(int64_t group, const QString& bankProg, const QString& name);
    // The name of a stored program, "" for a slot without one.
    static QString SourceName(int64_t bank, int64_t program);

signals:
    void Sent();
    // A lock put a value back; its control shows it.
    void LockRestored(int index, int value);

private:
    QTimer m_timer;
};
