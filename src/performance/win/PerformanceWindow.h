#pragma once
#include <QString>
#include <QWidget>

// The floating tool windows of the performance tools (the on-screen piano and the
// X-Y pad): dark, above the document windows, every key played on the
// computer-keyboard piano, and hidden rather than closed until the application quits.
class PerformanceWindow : public QWidget {
    Q_OBJECT
public:
    explicit PerformanceWindow(const QString& title, QWidget* parent = nullptr);

    // From now on a close is for good (the application is quitting).
    static void setQuitting(bool quitting);
    static bool quitting();

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
