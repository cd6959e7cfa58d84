/*
 * Builds and runs the intro panel. splashPicture() takes the bundle picture, or a picture drawn in
 * code when that one is null. InitSplash() paints it into Pic together with the version and notice
 * lines. ShowIntro() centres Pic over the given area through a child canvas that paints Pic.
 * m_timerStart ticks every 400 ms; on its sixth tick it stops itself and m_timerCredit, shows the
 * top-level window and starts the 150 ms single-shot m_timerClose, which hides the panel.
 */
#include "core/win/IntroCon.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/AppModel.h"
#include "ui/toolkit/Pictures.h"

namespace {

// Shows the composed picture as its backdrop.
class SplashCanvas : public QWidget {
public:
    // The canvas reads the owner's Pic at every paint, so a recomposed Pic shows after the next
    // update().
    SplashCanvas(IntroCon* owner) : QWidget(owner), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, m_owner->Pic);
    }

private:
    IntroCon* m_owner;
};

// Drawn in code when the bundle picture is null: a 600 x 400 rounded gradient panel with a border,
// a title and a subtitle.
QImage drawnSplash() {
    QImage img(600, 400, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 400);
    bg.setColorAt(0, QColor(0x30, 0x32, 0x38));
    bg.setColorAt(1, QColor(0x0e, 0x0f, 0x12));
    p.setPen(QPen(QColor(0xf0, 0xb4, 0x28), 2));
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(1, 1, 598, 398), 18, 18);
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(64);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0xf0, 0xb4, 0x28));
    p.drawText(QRect(0, 40, 600, 90), Qt::AlignCenter, QStringLiteral("DA-1"));
    QFont sub(QStringLiteral("Arial"));
    sub.setPixelSize(26);
    p.setFont(sub);
    p.setPen(QColor(0xe8, 0xe8, 0xe8));
    p.drawText(QRect(0, 115, 600, 40), Qt::AlignCenter, QStringLiteral("Editor & Librarian"));
    return img;
}

}  // namespace

IntroCon::IntroCon(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("IntroPanel"));
    // Hidden and mostly off the top edge until ShowIntro() gives it the whole area.
    setGeometry(60, -57, 112, 17);
    setVisible(false);
    m_splImg = new SplashCanvas(this);
    m_splImg->setGeometry(135, 130, 100, 100);
    m_timerClose.setInterval(150);
    m_timerClose.setSingleShot(true);
    m_timerCredit.setInterval(30);
    m_timerStart.setInterval(400);
    connect(&m_timerClose, &QTimer::timeout, this, [this] { TimerClose_Action(); });
    connect(&m_timerStart, &QTimer::timeout, this, [this] { TimerStart_Action(); });
    m_timerCredit.start();
}

QString IntroCon::noticeLine() { return QStringLiteral("For the Vavede DA-1 synthesizer"); }

QImage IntroCon::splashPicture() {
    // The bundle picture comes with its mask already applied.
    static const QImage picture = [] {
        // Made once, on the first call, and kept for the rest of the run.
        const QImage pic = _x_Splash_Screen_Img::Splash_Screen_Img();
        return pic.isNull() ? drawnSplash() : pic;
    }();
    return picture;
}

bool IntroCon::PrepareSplashPart() {
    // m_prepared counts the calls. Call 0 loads the mask and call 1 the splash, and both answer
    // false. Any later call composes Pic if it is still null and answers true, so the third call
    // finishes the work.
    switch (m_prepared++) {
    case 0: _x_Splash_Screen_Img_Mask::Splash_Screen_Img_Mask(); return false;
    case 1: splashPicture(); return false;
    default:
        if (Pic.isNull()) InitSplash();
        return true;
    }
}

void IntroCon::InitSplash() {
    const QImage splash = splashPicture();
    Pic = QImage(splash.size(), QImage::Format_ARGB32_Premultiplied);
    Pic.fill(Qt::transparent);
    QPainter p(&Pic);
    p.drawImage(0, 0, splash);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(false);
    p.setFont(font);
    // The notice width centres the line, shifted 100 px to the left: with Pic 600 wide and w 200,
    // x = (600 - 200) / 2 - 100 = 100.
    const int w = static_cast<int>(QFontMetricsF(font).horizontalAdvance(noticeLine()));
    p.setPen(QColor(0xC5, 0xC5, 0xC5));
    p.drawText(40, 170, QStringLiteral("Version. ") + QString::fromLatin1(AppModel::kShortVersion));
    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    p.drawText(static_cast<int>(std::trunc((Pic.width() - w) / 2.0 - 100)), 262, noticeLine());
}

void IntroCon::ShowIntro(int width, int height) {
    if (Pic.isNull()) InitSplash();
    // An area smaller than Pic gives a negative offset: a width of 500 with Pic 600 wide gives
    // -50, which crops the picture on both sides.
    Picleft = static_cast<int>(std::trunc((width - Pic.width()) / 2.0));
    Pictop = static_cast<int>(std::trunc((height - Pic.height()) / 2.0));
    setGeometry(0, 0, width, height);
    m_timerStart.start();
    setVisible(true);
    raise();
    m_splImg->setGeometry(Picleft, Pictop, Pic.width(), Pic.height());
    m_splImg->update();
}

void IntroCon::HideMe() {
    setVisible(false);
    // Also moved off-screen, so the hidden panel covers nothing.
    setGeometry(-100, -1000, 10, 10);
}

void IntroCon::TimerStart_Action() {
    ++g3;
    // Earlier ticks only count; the sixth comes about 2.4 s after the timer starts.
    if (g3 != 6) return;
    m_timerStart.stop();
    m_timerCredit.stop();
    m_timerClose.start();
    // Shows the top-level window that holds the panel, unless the panel is itself that window.
    if (QWidget* w = window(); w && w != this) w->show();
}

void IntroCon::TimerClose_Action() { setVisible(false); }

// Accepting the press keeps it from reaching what lies beneath the panel.
void IntroCon::mousePressEvent(QMouseEvent* event) { event->accept(); }
