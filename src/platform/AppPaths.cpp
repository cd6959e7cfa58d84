/*
 * Chooses the editor's folders. DA1_HOME wins when set; otherwise the executable's folder if
 * writable, then the per-user data folder, then a folder under home. Each result is created and
 * ends in '/'.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {
namespace {

QString withSlash(const QString& p) {
    QString s = QDir::cleanPath(p);
    // cleanPath drops a trailing slash (except for "/"), so exactly one is added.
    if (!s.endsWith('/')) s += '/';
    return s;
}

QString homeOverride() { return qEnvironmentVariable("DA1_HOME"); }

}  // namespace

QString appFolder() {
    const QString home = homeOverride();
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return withSlash(home);
    }
    // applicationDirPath needs an application object; without one the executable's folder is
    // skipped.
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable()) return withSlash(exeDir);
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty()) data = QDir::homePath() + "/.da1editor";
    QDir().mkpath(data);
    return withSlash(data);
}

QString preferencesFolder() {
    const QString home = homeOverride();
    QString p = home.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               : home + "/Preferences";
    // Used only when the system gives no config location.
    if (p.isEmpty()) p = QDir::homePath() + "/.config";
    QDir().mkpath(p);
    return withSlash(p);
}

}  // namespace AppPaths
