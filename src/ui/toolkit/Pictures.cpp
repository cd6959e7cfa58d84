#include "ui/toolkit/Pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/HelperThreads.h"
#include "platform/MappedMemory.h"

namespace toolkit::pictures {
namespace {

using V = Variant;

QList<PictureInfo> buildTable() {
    auto P = [](const char* n, const char* ext, V v, int w, int h, const char* mask = "") {
        return PictureInfo{QString::fromLatin1(n), QString::fromLatin1(n) + QLatin1String(ext), v, w, h,
                           QString::fromLatin1(mask)};
    };
    QList<PictureInfo> t = {
        // The rows nothing copies from are left out (copies reach down to row 350 or
        // so: the global page's controls): it is drawn while the editor starts.
        P("ParGBack", ".bmp", V::Plain, 1280, 480),
        // As large as the pieces the group panels and LED lists copy from it, no larger:
        // it is drawn while the editor starts. The widest reach is the SLIDER panel's
        // (626 + 496). Both sheets are shaded as pieces of a 1280 x 900 one.
        P("da1_back", ".bmp", V::Plain, 1122, 704),
        P("side_img", ".png", V::Plain, 20, 740),
        P("EnvBkNew", ".png", V::Plain, 240, 110),
        P("EnvNew", ".png", V::Plain, 140, 90),
        P("Kticks", ".bmp", V::Masked, 260, 70, "Kticks_m"),
        P("Kticks_m", ".bmp", V::Plain, 260, 70),
        P("morphpic", ".png", V::Plain, 620, 170),
        P("oLEDdj", ".bmp", V::Plain, 242, 66),
        P("Splash_Screen_Img", ".bmp", V::Masked, 626, 380, "Splash_Screen_Img_Mask"),
        P("Splash_Screen_Img_Mask", ".bmp", V::Plain, 626, 380),
        P("libarr", ".bmp", V::Transparent, 12, 12),
        P("SeqKeyImg", ".bmp", V::Plain, 27, 120),
        P("uOct127", ".bmp", V::Plain, 275, 18),
        P("uOct127drk", ".bmp", V::Plain, 275, 18),
        P("Plistrow", ".bmp", V::Plain, 208, 45),
        P("SendPh_up", ".png", V::Plain, 16, 16),
        P("ButtSlvL", ".png", V::Plain, 400, 16),
        P("ButtSlvR", ".png", V::Plain, 10, 16),
        P("ButtSlvL18", ".png", V::Plain, 400, 18),
        P("ButtSlvR18", ".png", V::Plain, 10, 18),
        P("ButtDjL", ".png", V::Plain, 400, 18),
        P("ButtDjR", ".png", V::Plain, 3, 18),
        P("msButtSlvL", ".png", V::Plain, 400, 16),
        P("msButtSlvR", ".png", V::Plain, 10, 16),
        P("msButtSlvL18", ".png", V::Plain, 400, 18),
        P("msButtSlvR18", ".png", V::Plain, 10, 18),
        P("Arrowleft", ".bmp", V::Transparent, 28, 31),
        P("Arrowright", ".bmp", V::Transparent, 28, 31),
        P("ArrowRedLeft", ".bmp", V::Transparent, 16, 16),
        P("lockBut", ".png", V::Plain, 24, 12),
        PictureInfo{"IledR01", "IledR0.png", V::Plain, 16, 16, {}},
        PictureInfo{"IledR11", "IledR1.png", V::Plain, 16, 16, {}},
        PictureInfo{"IledR21", "IledR2.png", V::Plain, 16, 16, {}},
        P("LED_Rect0", ".png", V::Plain, 20, 12),
        P("LED_Rect1", ".png", V::Plain, 20, 12),
        P("FiltLED_0", ".bmp", V::Plain, 10, 10),
        P("FiltLED_1", ".bmp", V::Plain, 10, 10),
        P("LED_Ch0", ".bmp", V::Plain, 12, 12),
        P("LED_Ch1", ".bmp", V::Plain, 12, 12),
        P("OrvMidOff", ".bmp", V::Transparent, 40, 23),
        P("OrvMidOn", ".bmp", V::Transparent, 40, 23),
        P("OrvArp_off", ".bmp", V::Transparent, 42, 25),
        P("OrvArp_on", ".bmp", V::Transparent, 42, 25),
        P("OrvLed_Off", ".bmp", V::Transparent, 36, 19),
        P("OrvLed_on", ".bmp", V::Transparent, 36, 19),
        P("OrvPlay_off", ".bmp", V::Transparent, 42, 25),
        P("OrvPlay_on", ".bmp", V::Transparent, 42, 25),
        P("OrvRec_on", ".bmp", V::Transparent, 42, 25),
        P("OrvLargeOff", ".bmp", V::Transparent, 42, 25),
        P("LabelBoxL", ".png", V::Plain, 200, 18),
        P("LabelBoxR", ".png", V::Plain, 14, 18),
        P("kind_LR", ".png", V::Plain, 72, 72),
        P("kind_RL", ".png", V::Plain, 72, 72),
        P("Top_Ver", ".bmp", V::Transparent, 16, 16),
        P("Bottom_Ver", ".bmp", V::Transparent, 16, 16),
        P("Thumb_Ver", ".bmp", V::Plain, 16, 42),
        P("Left_Hor", ".bmp", V::Transparent, 16, 15),
        P("right_Hor", ".bmp", V::Transparent, 16, 15),
        P("Thumb_Hor", ".bmp", V::Plain, 42, 15),
        P("SliderVBlue", ".bmp", V::Plain, 18, 90),
        P("ThumbBlue", ".bmp", V::Plain, 10, 14),
    };
    const char* whites = "CDEFGAB";
    for (const char* suffix : {"d", "u"}) {
        for (int i = 0; i < 7; ++i)
            t.append(P(qPrintable(QStringLiteral("key_%1%2").arg(QChar(whites[i])).arg(QLatin1String(suffix))),
                       ".bmp", V::Transparent, 18, 92));
        t.append(P(qPrintable(QStringLiteral("key_S%1").arg(QLatin1String(suffix))), ".bmp", V::Transparent, 11, 63));
    }
    return t;
}

Loader& loaderSlot() {
    static Loader l;
    return l;
}

// A node map: references handed out stay valid when later pictures are added.
std::map<QString, QImage>& held() {
    static std::map<QString, QImage> h;
    return h;
}

using PieceKey = std::tuple<QString, int, int, int, int>;
std::map<PieceKey, QImage>& heldPieces() {
    static std::map<PieceKey, QImage> h;
    return h;
}

QString bundlePath(const QString& file) { return QStringLiteral(":/pictures/") + file; }

QImage load(const QString& file) {
    if (loaderSlot()) return loaderSlot()(file);
    return defaultLoad(file);
}

// White is the see-through colour of the transparent pictures.
void makeWhiteTransparent(QImage& img) {
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == 0x00FFFFFF) line[x] = 0;
    }
}

// The mask is grey: black shows the picture, white hides it. Applied in place.
QImage withMask(QImage pic, const QImage& mask) {
    QImage out = std::move(pic).convertToFormat(QImage::Format_ARGB32);
    if (mask.isNull()) return out;
    const QImage m = mask.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height() && y < m.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* ml = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < out.width() && x < m.width(); ++x) {
            const int a = (255 - qGray(ml[x])) * qAlpha(line[x]) / 255;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), a);
        }
    }
    return out;
}

// A picture as read or drawn, with its variant applied; `mask` gives the mask picture
// of a masked one.
QImage withVariant(QImage img, const PictureInfo& p, const std::function<QImage(const QString&)>& mask) {
    if (img.isNull()) return img;
    if (p.variant == Variant::Transparent) makeWhiteTransparent(img);
    if (p.variant == Variant::Masked) img = withMask(std::move(img), mask(p.mask));
    return img;
}

// The picture made touching nothing held: safe off the event loop while the default
// loader is in use.
QImage madeAlone(const PictureInfo& p) {
    return withVariant(defaultLoad(p.file), p, [](const QString& mask) {
        const PictureInfo* m = info(mask);
        return m ? madeAlone(*m) : QImage();
    });
}

// Pictures drawn by a worker while the editor starts, handed over on first use: the
// start-up draws about a megapixel of art that would otherwise hold up its event loop.
struct Ahead {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<QString> queue;  // still to draw, in order of first use
    QString drawing;            // the one being drawn, or empty
    std::map<QString, QImage> done;
    bool running = false;       // a worker is at the queue

    void run() {
        std::unique_lock<std::mutex> hold(lock);
        while (!queue.empty()) {
            drawing = queue.front();
            queue.pop_front();
            const PictureInfo* p = info(drawing);
            hold.unlock();
            QImage img = p ? madeAlone(*p) : QImage();
            hold.lock();
            done[drawing] = std::move(img);
            drawing.clear();
            ready.notify_all();
        }
        running = false;
        ready.notify_all();
    }

    // The picture drawn ahead, waiting for it while it is being drawn; false when it
    // was not asked for or not started yet (then it is not drawn ahead any more).
    bool take(const QString& name, QImage& out) {
        std::unique_lock<std::mutex> hold(lock);
        queue.erase(std::remove(queue.begin(), queue.end(), name), queue.end());
        ready.wait(hold, [&] { return drawing != name; });
        const auto it = done.find(name);
        if (it == done.end()) return false;
        out = std::move(it->second);
        done.erase(it);
        return true;
    }

    bool finished(const QString& name) {
        std::lock_guard<std::mutex> hold(lock);
        return done.count(name) > 0;
    }

    // The worker draws nothing more after the picture it is at.
    void cancel() {
        std::lock_guard<std::mutex> hold(lock);
        queue.clear();
    }

    void stop() {
        std::unique_lock<std::mutex> hold(lock);
        queue.clear();
        ready.wait(hold, [&] { return !running; });
        done.clear();
    }

    ~Ahead() { stop(); }
};

Ahead& ahead() {
    static Ahead a;
    return a;
}

// Held from now on when drawn ahead.
bool holdDrawnAhead(const QString& name) {
    QImage img;
    if (!ahead().take(name, img) || img.isNull()) return false;
    held().emplace(name, std::move(img));
    return true;
}

}  // namespace

const QList<PictureInfo>& table() {
    static const QList<PictureInfo> t = buildTable();
    return t;
}

const PictureInfo* info(const QString& name) {
    for (const PictureInfo& p : table())
        if (p.name == name) return &p;
    return nullptr;
}

const PictureInfo* infoByFile(const QString& file) {
    for (const PictureInfo& p : table())
        if (p.file == file) return &p;
    return nullptr;
}

namespace {
// The picture read (or drawn) anew, with its variant applied; nothing held.
QImage made(const QString& name);
}  // namespace

QImage& picture(const QString& name) {
    auto& h = held();
    auto it = h.find(name);
    if (it != h.end()) return it->second;
    if (holdDrawnAhead(name)) return h.find(name)->second;
    static QImage none;
    QImage img = made(name);
    if (img.isNull()) {
        none = QImage();  // nothing held: the next call reads again
        return none;
    }
    return h.emplace(name, std::move(img)).first->second;
}

const QImage& piece(const QString& name, const QRect& rect) {
    const PieceKey key{name, rect.x(), rect.y(), rect.width(), rect.height()};
    auto& pieces = heldPieces();
    if (auto it = pieces.find(key); it != pieces.end()) return it->second;
    QImage img;
    const PictureInfo* p = info(name);
    // A whole sheet drawn ahead is used once it is there; meanwhile the piece is drawn.
    if (ahead().finished(name)) holdDrawnAhead(name);
    if (auto whole = held().find(name); whole != held().end()) img = whole->second.copy(rect);
    else if (p && !loaderSlot() && !QFile::exists(bundlePath(p->file))) img = drawArtPiece(p->file, rect);
    else img = picture(name).copy(rect);
    if (img.isNull()) {
        static QImage none;
        none = QImage();  // nothing held: the next call draws again
        return none;
    }
    return pieces.emplace(key, std::move(img)).first->second;
}

QImage taken(const QString& name) {
    holdDrawnAhead(name);
    if (auto it = held().find(name); it != held().end()) {
        QImage img = std::move(it->second);
        held().erase(it);
        return img;
    }
    return made(name);
}

bool makeInParts(const QString& name) {
    if (held().count(name) || holdDrawnAhead(name)) return true;
    const PictureInfo* p = info(name);
    if (!p || loaderSlot() || QFile::exists(bundlePath(p->file))) {
        picture(name);
        return true;
    }
    // The sheet being drawn, and the first row still to draw.
    static std::map<QString, std::pair<QImage, int>> drawing;
    auto& [sheet, next] = drawing[name];
    if (sheet.isNull()) {
        sheet = MappedMemory::image(p->width, p->height, QImage::Format_ARGB32_Premultiplied);
        next = 0;
    }
    constexpr int kRows = 300;
    if (!drawSheetRows(p->file, sheet, next, std::min(next + kRows, p->height) - 1)) {
        drawing.erase(name);
        picture(name);
        return true;
    }
    next += kRows;
    if (next < p->height) return false;
    held().emplace(name, std::move(sheet));
    drawing.erase(name);
    return true;
}

namespace {
QImage made(const QString& name) {
    const PictureInfo* p = info(name);
    if (!p) return {};
    return withVariant(load(p->file), *p, [](const QString& mask) { return picture(mask); });
}
}  // namespace

void setLoader(Loader loader) {
    stopDrawingAhead();  // what was drawn ahead came from the other loader
    loaderSlot() = std::move(loader);
}

void drawAhead(const QStringList& names) {
    // Test loaders are called where a picture is asked for, nowhere else.
    if (loaderSlot() || !QCoreApplication::instance()) return;
    table();  // made here, before the worker reads it, so that it outlives the worker
    Ahead& a = ahead();
    std::unique_lock<std::mutex> hold(a.lock);
    for (const QString& n : names)
        if (info(n) && !held().count(n)) a.queue.push_back(n);
    if (a.running || a.queue.empty()) return;
    // Owned by the helper threads: ended with them before the quit writes files, and
    // not started before the menu bar exists.
    a.running = HelperThreads::start([&a] { a.run(); }, [&a] { a.cancel(); });
    if (!a.running) {
        a.queue.clear();  // no thread to be had: each is drawn where it is asked for
        return;
    }
    // Ended before this application object goes, with the painting it may rely on (a
    // later one, in tests, asks again).
    qAddPostRoutine(stopDrawingAhead);
}

void stopDrawingAhead() { ahead().stop(); }

QImage defaultLoad(const QString& file) {
    // A picture placed in the resources overrides the drawn one. Asked for first: a
    // picture read that finds no file tries every image format there is, which loads
    // the image plug-ins (tens of milliseconds).
    const QString inBundle = bundlePath(file);
    if (QFile::exists(inBundle)) {
        QImage fromBundle(inBundle);
        if (!fromBundle.isNull()) return fromBundle;
    }
    return drawArt(file);
}

void resetForTests() {
    stopDrawingAhead();
    held().clear();
    heldPieces().clear();
}

}  // namespace toolkit::pictures

#define DA1_PICTURE_DEF(NAME) \
    namespace _x_##NAME { QImage& NAME() { return toolkit::pictures::picture(QStringLiteral(#NAME)); } }
DA1_PICTURE_LIST(DA1_PICTURE_DEF)
#undef DA1_PICTURE_DEF

namespace _x_MousePointer_Cross {
bool loaded = false;
QCursor* permaMouse = nullptr;
QCursor* MousePointer_Cross() {
    if (!loaded) loaded = true;
    return permaMouse;
}
}  // namespace _x_MousePointer_Cross
