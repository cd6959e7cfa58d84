#pragma once
#include <QImage>
#include <QTimer>
#include <QWidget>

// The intro panel: the splash picture with the version and a notice, centred over
// the editor window for about 2.5 seconds once per run. Clicks are taken and ignored.
class IntroCon : public QWidget {
    Q_OBJECT
public:
    explicit IntroCon(QWidget* parent = nullptr);

    // Composes the picture when it is not yet, then covers the window with the panel.
    void ShowIntro(int width, int height);
    void HideMe();
    void InitSplash();
    // Makes the picture ahead of its showing, a part per call (the mask, the splash,
    // the composed picture): true once done.
    bool PrepareSplashPart();

    // The splash picture with its mask applied (bundle pictures, or one drawn in code).
    static QImage splashPicture();
    static QString noticeLine();

    QImage Pic;
    int Picleft = 0;
    int Pictop = 0;
    int g3 = 0;

    QWidget* SplImg() const { return m_splImg; }
    QTimer* TimerClose() { return &m_timerClose; }
    QTimer* TimerCredit() { return &m_timerCredit; }
    QTimer* TimerStart() { return &m_timerStart; }

    void TimerStart_Action();
    void TimerClose_Action();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* m_splImg = nullptr;
    int m_prepared = 0;  // parts of PrepareSplashPart() done
    QTimer m_timerClose;
    QTimer m_timerCredit;
    QTimer m_timerStart;
};
