#pragma once
#include <QLockFile>
#include <QObject>
#include <QString>

// One editor at a time on one folder of kept files: a second one would read them and,
// quitting last, write over all that the first saved. A lock file in the folder is
// held for the whole run; one left behind by a program that ended without letting it
// go (a crash, a kill) is taken over.
class FolderLock : public QObject {
public:
    enum class Outcome {
        Held,       // this program holds the folder
        InUse,      // another running program holds it
        NotLocked,  // no lock could be made there (a folder that can't be written, say)
    };

    // `folder` ends in '/'. The lock goes with the object (and so with its parent).
    explicit FolderLock(const QString& folder, QObject* parent = nullptr);

    Outcome take();
    // Who holds the folder ("process 1234 on host"), after take() answered InUse.
    QString holder() const;
    QString path() const { return m_path; }

    static constexpr const char* kFileName = "da1editor.lock";

private:
    QString m_path;
    QLockFile m_lock;
};
