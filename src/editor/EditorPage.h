#pragma once
#include <QRect>
#include <QSize>

// The pages of the editor window as the page switch and the layout see them. Plain
// code: the window adapts each page widget to EditorPage, so the switch is tested
// without widgets.
namespace EditorPages {
enum Code : int { None = 0, Banks = 1, Voice = 2, Morpher = 3, Generator = 4, Sequencer = 5, Global = 6 };
constexpr int kFirst = Banks;
constexpr int kLast = Global;
constexpr int kTopFrameHeight = 112;  // the top frame's height: the top edge of every page
constexpr int kStripWidth = 20;       // each side strip
constexpr int kVoiceHeight = 600;
}  // namespace EditorPages

// What a page's own widget may implement (derive from it besides QWidget) to take
// part in page changes. Every call has a do-nothing default.
class EditorPageHooks {
public:
    virtual ~EditorPageHooks() = default;
    // The switch has placed the page (bounds set, still hidden) and is about to make
    // it visible: first-time set-up, settings to read, refresh from the edit buffer.
    virtual void pageShowing() {}
    // The switch has hidden the page. Runs on every page change that does not lead to
    // this page, whether it was shown or not.
    virtual void pageHidden(bool wasShown) {}
    // A page change away from this page has finished (the page was shown before it).
    // Anything modal belongs here, never in pageHidden: the switch is complete.
    virtual void pageLeft() {}
};

// A page as the switch moves it.
class EditorPage : public EditorPageHooks {
public:
    virtual bool isShown() const = 0;
    virtual void setShown(bool shown) = 0;
    virtual QRect bounds() const = 0;
    virtual void setBounds(const QRect& r) = 0;
    // The voice page's views (0 = the first); other pages ignore it.
    virtual void arrange(int view) {}
};

// The window around the pages.
class EditorFrame {
public:
    virtual ~EditorFrame() = default;
    // The size of the window's page area and strips (below its menu bar).
    virtual QSize windowSize() const = 0;
    // Side strips: each 20 wide and `height` high, at left 0 and at width - 20.
    virtual void placeStrips(int width, int height) = 0;
    virtual void placeTopFrame(int left, int width) = 0;
    // Ends the intro panel if it shows.
    virtual void hideIntro() = 0;
    // A page is about to be shown: one still to be built at start-up is built now.
    virtual void preparePage(int code) { (void)code; }
};
