#pragma once
#include <array>
#include <cstdint>

#include "ui/toolkit/DrawnControl.h"

// The drawn piano keyboard of the on-screen piano: up to 128 keys from the key
// pictures, octaves 126 pixels wide. It knows key numbers only (key 0 is the
// leftmost C) and reports presses and releases to its host; it sends nothing.
class GrandPiano_Class : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit GrandPiano_Class(QWidget* parent = nullptr);

    static constexpr int kOctaveWidth = 126;
    static constexpr int kBlackBottom = 63;  // black keys answer above this y

    std::array<bool, 228> KON{};             // keys shown pressed (0-127 used)
    std::array<int64_t, 201> kLeft{};        // left edge of each key
    std::array<int64_t, 201> kIndex{};       // semitone of each key
    int64_t LastN = -1;                      // key last drawn pressed, -1 after a release
    int64_t xqx = 0;                         // x of the last press or drag acted on
    bool DragMe = false;                     // dragging plays the keys passed over

    void PaintKeyDN(int64_t key, bool refresh);
    void PaintKeyUP(int64_t key, bool refresh);
    int64_t PianoZone(int64_t x, int64_t y) const;
    void InitializeMe();
    void reDrawRect(int x, int y, int width, int height, bool erase);

signals:
    void Key_ON(int key);
    void Key_OFF(int key);

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
    void mouseDragAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;
    // A press that ends without its release (the window hides, a modal box opens, the
    // button goes up elsewhere) lets go of the keys as the release does.
    void pressLost() override;

private:
    void releaseAll();
};
