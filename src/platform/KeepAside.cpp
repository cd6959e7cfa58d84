#include "platform/KeepAside.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include "platform/FileIO.h"

namespace KeepAside {
namespace {
struct State {
    QList<Entry> entries;
    qsizetype told = 0;  // entries named by a message already
    QSet<QString> held;
    std::function<void(const QString&)> tell;
    bool tellFromNowOn = false;  // else only those waiting now
    bool reportQueued = false;
};
State& state() {
    static State s;
    return s;
}

QString key(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

void report() {
    State& s = state();
    s.reportQueued = false;
    const std::function<void(const QString&)> tell = s.tell;
    if (!s.tellFromNowOn) s.tell = {};
    const QString text = message();
    if (!tell || text.isEmpty()) return;
    s.told = s.entries.size();
    tell(text);
}

// After the reader that kept the file has finished, so one message names every file
// kept aside by the same action.
void queueReport() {
    State& s = state();
    if (!s.tell || s.reportQueued || !QCoreApplication::instance()) return;
    s.reportQueued = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { report(); });
}
}  // namespace

Contents read(const QString& path, qint64 maxBytes, const std::function<bool(const QByteArray&)>& holds) {
    return judge(path, ZZZZZ::ReadFile(path, maxBytes), holds);
}

Contents judge(const QString& path, ZZZZZ::FileRead file, const std::function<bool(const QByteArray&)>& holds) {
    if (file.status == ZZZZZ::ReadStatus::Missing) return {};
    if (file.status == ZZZZZ::ReadStatus::Read && (!holds || holds(file.data)))
        return {Found::Read, std::move(file.data)};
    keep(path);
    return {Found::KeptAside, std::move(file.data)};
}

QString keep(const QString& path) {
    const QString bad = path + QStringLiteral(".bad");
    if (QFileInfo::exists(bad) || QFileInfo(bad).isSymLink()) QFile::remove(bad);
    const QString keptAs = QFile::rename(path, bad) ? bad : QString();
    if (keptAs.isEmpty()) hold(path);
    state().entries.append({path, keptAs});
    queueReport();
    return keptAs;
}

void hold(const QString& path) { state().held.insert(key(path)); }

bool held(const QString& path) {
    const State& s = state();
    return !s.held.isEmpty() && s.held.contains(key(path));
}

const QList<Entry>& thisRun() { return state().entries; }

QString message() {
    const State& s = state();
    if (s.told >= s.entries.size()) return {};
    QString text = QStringLiteral("These files could not be read and were kept aside:\n");
    for (qsizetype i = s.told; i < s.entries.size(); ++i) {
        const Entry& e = s.entries[i];
        text += QStringLiteral("\n") + QDir::toNativeSeparators(e.original);
        if (e.keptAs.isEmpty())
            text += QStringLiteral("\n    left in place (it could not be renamed); nothing will write over it");
        else
            text += QStringLiteral("\n    kept as ") + QFileInfo(e.keptAs).fileName();
    }
    return text;
}

void reportFromNowOn(std::function<void(const QString&)> tell) {
    state().tell = std::move(tell);
    state().tellFromNowOn = true;
    queueReport();
}

void reportWaiting(std::function<void(const QString&)> tell) {
    if (state().tellFromNowOn) return;
    state().tell = std::move(tell);
    queueReport();
}

void clear() { state() = State(); }

}  // namespace KeepAside
