#include "platform/BundleData.h"

#include <QFile>
#include <QResource>

namespace {

QString& rootFolder() {
    static QString r = QStringLiteral(":/");
    return r;
}

// Reads the whole file once; loaded is set first, so a failed read is not retried.
const QByteArray& readOnce(QByteArray& text, bool& loaded, const char* name) {
    if (loaded) return text;
    loaded = true;
    QString folder = rootFolder();
    if (folder.isEmpty()) return text;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString path = folder + QLatin1String(name);
    // A file built into the program is used where it lies, without a copy.
    const QResource built(path);
    if (built.isValid() && built.compressionAlgorithm() == QResource::NoCompression && built.data()) {
        text = QByteArray::fromRawData(reinterpret_cast<const char*>(built.data()), built.size());
        return text;
    }
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) text = f.readAll();
    return text;
}

}  // namespace

namespace BundleData {
void setRoot(const QString& folder) { rootFolder() = folder; }
QString root() { return rootFolder(); }
void resetForTests() {
    _x_BasicProgram_DA1::permaText.clear();
    _x_BasicProgram_DA1::loaded = false;
    _x_vorn_user::permaText.clear();
    _x_vorn_user::loaded = false;
    _x_basicrez::permaText.clear();
    _x_basicrez::loaded = false;
}
}  // namespace BundleData

namespace _x_BasicProgram_DA1 {
QByteArray permaText;
bool loaded = false;
const QByteArray& BasicProgram_DA1() { return readOnce(permaText, loaded, "BasicProgram_DA1.da1_p"); }
}  // namespace _x_BasicProgram_DA1

namespace _x_vorn_user {
QByteArray permaText;
bool loaded = false;
const QByteArray& vorn_user() { return readOnce(permaText, loaded, "vorn_user.dat"); }
}  // namespace _x_vorn_user

namespace _x_basicrez {
QByteArray permaText;
bool loaded = false;
const QByteArray& basicrez() { return readOnce(permaText, loaded, "basicrez.dat"); }
}  // namespace _x_basicrez
