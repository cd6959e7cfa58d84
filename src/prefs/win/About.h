#pragma once
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <cstdint>

#include "platform/Seam.h"

class VekBut;

// The About window: the splash picture with the version, credit lines scrolling up
// without end inside a small area of it, the support link and a notice line.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    static const char* const kSupportUrl;
    static const char* const kNotice;
    static constexpr QRect kCredits{31, 169, 166, 82};

    QStringList NSS;  // the credit lines
    int64_t CR = 0;   // scroll offset of the credits in pixels
    QImage BUFF;      // the whole window, off screen

    QLabel* StaticText1;
    QLabel* URLCAP;
    VekBut* VekBut1;
    QLabel* StaticText2;
    QWidget* Credlab;
    QTimer TimerCr;

    void PaintBUF();
    void TimerCr_Action();
    void URLCAP_MouseDown();
    // The OK button: the only way to close the window.
    void VekBut1_Changed();
    void reject() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool m_closing = false;
};

namespace About {
// Opens the support page; the default hands it to the desktop's browser.
extern Seam<void(const QUrl& url)> OpenUrl;
// The single window, created on first use; the OK button closes and discards it.
AboutWindow* About();
bool exists();
// From the editor: shown without blocking. From the librarian: modal.
void ShowAbout();
void ShowAboutModal();
}  // namespace About
