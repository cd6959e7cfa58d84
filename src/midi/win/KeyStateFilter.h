#pragma once
#include <QObject>

// Feeds the key-state tracker (midi/KeyState) from the application's own key events:
// letter keys by their lower-case character, other keys by the character they type.
// When the application loses focus every key counts as released.
class KeyStateFilter : public QObject {
    Q_OBJECT
public:
    static void install();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The character code a key event stands for, or -1.
    static int codeOf(int key, const QString& text);
};
