#pragma once
#include <QObject>
#include <QTimer>
#include <array>

// Feeds the key-state tracker (midi/KeyState) from the application's own key events:
// letter keys by their lower-case character, other keys by the character they type.
// When the application loses focus every key counts as released.
//
// A held key that the window system repeats as release/press pairs stays down: X sends
// each repeat as a release and a press with one timestamp, and Qt often leaves them
// unmarked when the press comes in a later read. A timed release therefore waits until
// it is real: a press of the same key with its timestamp makes it a repeat, and any
// later key event, or the settle time without one, lets it go.
class KeyStateFilter : public QObject {
    Q_OBJECT
public:
    static void install();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The character code a key event stands for, or -1.
    static int codeOf(int key, const QString& text);

    // How long a timed release waits for the press of its repeat pair. The press comes
    // within a millisecond or so on an idle machine, tens of milliseconds under heavy load;
    // a real release's note ends this much later at most.
    static constexpr int kRepeatPairMs = 50;

private:
    explicit KeyStateFilter(QObject* app);
    void press(int code, quint64 time);
    void release(int code, quint64 time);
    // Lets go of every waiting release older than time (all of them for 0).
    void settle(quint64 time);
    static void letGo(int code);

    std::array<quint64, 256> m_waiting{};  // timestamp of a release not yet let go, 0 none
    QTimer m_settle;
};
