/*
 * Builds the frameless About dialog: labels, an OK button, an off-screen image of the whole
 * window, and a timer that scrolls credit lines. The constructor paints the fixed layer into BUFF
 * once. Every 110 ms, TimerCr_Action redraws only the kCredits rectangle of BUFF with the lines
 * one pixel higher and asks for a repaint, which paintEvent serves by copying BUFF to the screen.
 * The window closes only through the OK button, which sets a flag that reject checks. Presses on
 * the link label are caught by an event filter and passed to a replaceable opener.
 */
#include "prefs/win/About.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/win/WindowHelpers.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/SingleWindow.h"

const char* const AboutWindow::kSupportUrl = "https://da1editor.example.org";
const char* const AboutWindow::kNotice = "Independent software by and for DA-1 users.";

namespace {

// Holds at most one About window at a time; it is made on first use.
toolkit::SingleWindow<AboutWindow> g_about;

// The label has a transparent background, so the window's buffer shows through; its text is
// centred horizontally and starts at the top of its area.
QLabel* aboutLabel(QWidget* parent, const QString& text, QRect at, int size, unsigned colour, bool bold = false,
                  bool underline = false) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    QFont f = toolkit::font(QStringLiteral("Arial"), size, bold);
    f.setUnderline(underline);
    l->setFont(f);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, toolkit::rgb(colour));
    l->setPalette(pal);
    return l;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(626, 380);
    StaticText1 = aboutLabel(this, QStringLiteral("For software support and updates visit:"), QRect(20, 315, 299, 21),
                            12, 0xFFFFFF);
    URLCAP = aboutLabel(this, QString(), QRect(31, 333, 269, 21), 14, 0xFFC68C, true, true);
    URLCAP->setText(QString::fromLatin1(kSupportUrl));
    // A plain label has no click signal, so the window's event filter watches it for presses.
    URLCAP->installEventFilter(this);
    VekBut1 = new VekBut(this);
    VekBut1->setBounds(355, 320, 64, 18);
    connect(VekBut1, &VekBut::OpenMe, this, [this] {
        VekBut1->SetMe(QString(), 9999, 202);
        VekBut1->SetCaption(QStringLiteral("OK"));
    });
    connect(VekBut1, &VekBut::Changed, this, &AboutWindow::VekBut1_Changed);
    StaticText2 = aboutLabel(this, QString::fromLatin1(kNotice), QRect(20, 355, 299, 21), 12, 0xFFFFFF);
    Credlab = new QWidget(this);
    Credlab->setGeometry(kCredits);
    // The credits are painted into BUFF, not by this widget, so it lets mouse presses pass through
    // to the widgets below.
    Credlab->setAttribute(Qt::WA_TransparentForMouseEvents);
    toolkit::openTree(this);

    // Open: the buffer, the credit lines and the fixed layer.
    BUFF = QImage(width(), height(), QImage::Format_ARGB32_Premultiplied);
    NSS = Declaration_Module::GetCredits();
    URLCAP->setText(QString::fromLatin1(kSupportUrl));
    PaintBUF();
    TimerCr.setInterval(110);
    connect(&TimerCr, &QTimer::timeout, this, &AboutWindow::TimerCr_Action);
    TimerCr.start();
    Declaration_Module::CenterWithSize(this);
}

void AboutWindow::PaintBUF() {
    QPainter g(&BUFF);
    g.fillRect(BUFF.rect(), Qt::black);
    g.drawImage(0, 0, _x_Splash_Screen_Img::Splash_Screen_Img());
    g.setFont(toolkit::font(QStringLiteral("Arial"), 12));
    g.setPen(toolkit::rgb(0x9E9E9E));
    toolkit::drawText(g, QStringLiteral("Version. ") + QString::fromLatin1(AppModel::kShortVersion), 60, 160);
}

void AboutWindow::TimerCr_Action() {
    QImage pic(kCredits.size(), QImage::Format_ARGB32_Premultiplied);
    // The picture is the size of the credit area and starts out fully transparent.
    pic.fill(Qt::transparent);
    {
        QPainter p(&pic);
        // The part of the splash picture under the credit area is copied in first, so the text
        // scrolls over the picture.
        p.drawImage(QPoint(0, 0), _x_Splash_Screen_Img::Splash_Screen_Img(), kCredits);
        QFont f = toolkit::font(QStringLiteral("ARIAL"), 13);
        f.setItalic(true);
        p.setFont(f);
        p.setPen(Qt::white);
        // Line i is drawn at y = 25 + 16·i − CR; with CR 0 the first two lines sit at 25 and 41,
        // and after 16 ticks the second line is at 25.
        for (int i = 0; i < NSS.size(); ++i) toolkit::drawText(p, NSS[i], 10, 25 + 16 * i - CR);
    }
    {
        QPainter g(&BUFF);
        // Source mode replaces the old pixels in the area with opaque black, so no earlier frame
        // is left behind under the new one.
        g.setCompositionMode(QPainter::CompositionMode_Source);
        g.fillRect(kCredits, Qt::black);
        g.setCompositionMode(QPainter::CompositionMode_SourceOver);
        g.drawImage(kCredits.topLeft(), pic);
    }
    update();
    ++CR;
    // With five lines the limit is 15·4 = 60, so CR counts 0 to 60 and then starts again; with no
    // lines the limit is −15 and CR stays 0.
    if (15 * (NSS.size() - 1) < CR) CR = 0;
}

void AboutWindow::VekBut1_Changed() {
    // The flag lets the next reject call actually close the window.
    m_closing = true;
    QDialog::reject();
}

// Escape and the window manager do not close it: it has no title bar and no close box.
void AboutWindow::reject() {
    if (m_closing) QDialog::reject();
}

void AboutWindow::URLCAP_MouseDown() { About::OpenUrl(QUrl(QString::fromLatin1(kSupportUrl))); }

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, BUFF);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == URLCAP && e->type() == QEvent::MouseButtonPress) {
        URLCAP_MouseDown();
        // Returning true consumes the press, so the label does nothing more with it.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

namespace About {

// The default opener passes the address to QDesktopServices; it can be replaced as a whole.
Seam<void(const QUrl&)> OpenUrl("About::OpenUrl", [](const QUrl& url) { QDesktopServices::openUrl(url); });

AboutWindow* About() { return g_about.get(); }
bool exists() { return g_about.exists(); }
void ShowAbout() { g_about.showInFront(); }

// About() creates the window when none exists, so this works even before it was first shown.
void ShowAboutModal() { toolkit::runModal(*About()); }

}  // namespace About
