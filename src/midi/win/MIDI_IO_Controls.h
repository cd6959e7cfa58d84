#pragma once
#include <QString>
#include <QWidget>

// The three drawn controls of the MIDI setup window: tab buttons, check boxes and the
// channel selector.
namespace midi_io {

// Drawn push button, style 16: the silver button pictures, caption centred.
class MSButton : public QWidget {
    Q_OBJECT
public:
    explicit MSButton(QWidget* parent = nullptr);
    QString Caption;
    int Style = 16;
    int FontSize = 12;
    int topOffset = 0;
    QColor ForeColor = Qt::black;
    bool Down = false;

signals:
    void Changed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
};

// Drawn check box: 20 x 20, a click toggles the value and then raises Clicked;
// SetValue raises nothing.
class msCheckClass : public QWidget {
    Q_OBJECT
public:
    explicit msCheckClass(QWidget* parent = nullptr);
    bool mValue = false;
    void SetValue(bool value);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
};

// Drawn MIDI channel selector, 110 x 18: a click pops up "All Channels" and
// "Channel 1" to "Channel 16"; a choice raises Changed (0 all, 1-16) and then shows it.
class MChannelClass : public QWidget {
    Q_OBJECT
public:
    explicit MChannelClass(QWidget* parent = nullptr);
    QString Cap;
    void SetChannel(int n);
    // Pops the menu up as a click does (through the toolkit's menu seam).
    void popUp(const QPoint& globalPos);

signals:
    void Changed(int channel);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
};

}  // namespace midi_io
