#pragma once
#include <QObject>
#include <QString>

// One editor at a time on one folder of kept files: a second one would read them and,
// quitting last, write over all that the first saved. The lock is the system's
// advisory lock on the folder itself, held for the whole run: it needs no file and so
// no free space (a full disk locks as any other), and the system lets go of it when
// its program ends in any way (a crash, a kill), so none is ever left behind.
// The system keeps it per machine: an editor on another machine that shares the folder
// over the network is not seen.
class FolderLock : public QObject {
public:
    enum class Outcome {
        Held,       // this program holds the folder
        InUse,      // another running program holds it
        NotLocked,  // no lock could be had there (no such folder, say): why() tells
    };

    // `folder` ends in '/'. The lock goes with the object (and so with its parent).
    explicit FolderLock(const QString& folder, QObject* parent = nullptr);
    ~FolderLock() override;

    Outcome take();
    // Lets go of the folder before the object goes (the quit, once its last file is
    // written, so that an editor started meanwhile need not wait for MIDI to close).
    void release();
    // Who holds the folder ("process 1234 on host"), after take() answered InUse.
    QString holder() const;
    // Why take() answered NotLocked, in the system's words.
    QString why() const { return m_why; }
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    int m_fd = -1;
    qint64 m_holderPid = 0;
    QString m_why;
};
