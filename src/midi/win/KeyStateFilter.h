#pragma once
#include <QObject>
#include <QTimer>
#include <array>

// Feeds the key-state tracker (midi/KeyState) from the application's own key events:
// letter keys by their lower-case character, other keys by the character they type.
// When the application loses focus every key counts as released.
//
// A held key that X repeats as release/press pairs stays down. Where the X server can,
// it is asked to repeat with presses alone (platform/KeyRepeat), and every release is
// let go at once. Elsewhere each repeat is a release and a press of one timestamp,
// mostly without Qt's auto-repeat mark, the press a millisecond or so later in another
// turn of the event loop. A timed release there waits briefly: a press of the same key
// with its timestamp makes it a repeat, and any later key event, or the wait without
// one, lets it go.
class KeyStateFilter : public QObject {
    Q_OBJECT
public:
    static void install();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The character code a key event stands for, or -1.
    static int codeOf(int key, const QString& text);

    // How long a timed release waits for the press of its repeat pair: well past the
    // pair's usual gap, and short enough that the note ends within the 10 ms the key
    // poll would take.
    static constexpr int kRepeatPairMs = 5;

private:
    explicit KeyStateFilter(QObject* app);
    void press(int code, quint64 time);
    void release(int code, quint64 time);
    // Lets go of every waiting release older than time (all of them for 0).
    void settle(quint64 time);
    static void letGo(int code);

    std::array<quint64, 256> m_waiting{};  // timestamp of a release not yet let go, 0 none
    bool m_repeatPairs;                     // releases may be halves of repeat pairs
    QTimer m_settle;
};
