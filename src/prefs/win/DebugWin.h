#pragma once
#include <QByteArray>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <cstdint>

// The developer's "Debug" log window: text lines, hexadecimal values and dumps, and a
// log of received and sent messages that "Copy" puts on the clipboard.
class DebugWindow : public QWidget {
    Q_OBJECT
public:
    explicit DebugWindow(QWidget* parent = nullptr);
    ~DebugWindow() override;

    QString DebStr;  // the message log
    QPushButton* BevelButton1;  // Copy
    QPlainTextEdit* Text1;
    QPushButton* BevelButton2;  // Clear

    void Print(const QString& s);
    void PrintI(int64_t n);
    void PrintS(const QString& s);
    void PrintIL(int64_t n);
    void PrintC(int64_t a, int64_t b, int64_t c);
    void PrintX(const QByteArray& s);
    void PrintXL(const QByteArray& s, int64_t count);
    void PrintXR(const QByteArray& s);
    void PrintXS(const QByteArray& s);
    void ClearD();

    void BevelButton1_Action();
    void BevelButton2_Action() { ClearD(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void append(const QString& text);
};

namespace DebugWin {
// The single window, created on first use; closing it discards it with its log.
DebugWindow* DebugWin();
bool exists();
void ShowDebug();
}  // namespace DebugWin
