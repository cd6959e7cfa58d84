/*
 * Lays out the editor window and switches its pages. The frame and pages are registered by code in
 * file-level pointers. OrganizeEdit parks every other page above the window, shows the requested
 * one using EditorGeometry, empties its undo history, and only then tells the pages that went
 * away. ResizeAll recomputes the same geometry for a new window size and stretches whichever page
 * is shown.
 */
#include "editor/PageSwitch.h"

#include <algorithm>

#include "editor/DA1_Module.h"
#include "protocol/ModuleNew.h"
#include "protocol/Program_Module.h"
#include "protocol/VEZ_MIDI_Module.h"

using namespace EditorPages;

// Two strips flank the edit area, with one spare pixel: editWidth = w - 2*kStripWidth - 1. The
// regions below clamp their sizes to at least 1, but editWidth itself may go negative on a very
// narrow window.
EditorGeometry EditorGeometry::of(int w, int h) {
    EditorGeometry g;
    const int s = kStripWidth;
    g.editWidth = w - s - s - 1;
    const int ew = std::max(1, g.editWidth);
    const int below = std::max(1, h - kTopFrameHeight);
    g.stripLeft = QRect(0, 0, s, std::max(1, h));
    g.stripRight = QRect(w - s, 0, s, std::max(1, h));
    g.topFrame = QRect(s, 0, ew, kTopFrameHeight);
    g.voice = QRect(s, kTopFrameHeight, std::max(1, ew - 2), kVoiceHeight);
    g.fullPage = QRect(s, kTopFrameHeight, ew, below);
    g.generator = QRect(s, kTopFrameHeight, ew, std::max(1, h - kTopFrameHeight - 18));
    return g;
}

namespace DA1_FunctionsModule {

int Display_Type = 0;

namespace {

EditorFrame* g_pageSwitchFrame = nullptr;
std::array<EditorPage*, kLast + 1> g_pageSwitchPages{};

bool validCode(int code) { return code >= kFirst && code <= kLast; }

// Hidden pages are parked above the window, with the sequencer and global pages at tops of their
// own. Only the top changes, so a page's left edge and size survive the hide.
int hiddenTop(int code) {
    switch (code) {
        case Sequencer: return -11100;
        case Global: return -12100;
        default: return -10100;
    }
}

QSize windowSize() { return g_pageSwitchFrame ? g_pageSwitchFrame->windowSize() : QSize(); }

void hidePage(int code) {
    EditorPage* p = page(code);
    if (!p) return;
    const bool was = p->isShown();
    p->setShown(false);
    QRect r = p->bounds();
    r.moveTop(hiddenTop(code));
    p->setBounds(r);
    // Passes whether the page was shown before this call, because hidePage also runs on pages that
    // were already hidden.
    p->pageHidden(was);
}

void showPage(int code, const EditorGeometry& g) {
    EditorPage* p = page(code);
    if (!p) return;
    if (code == Voice) {
        if (g_pageSwitchFrame) g_pageSwitchFrame->placeTopFrame(g.topFrame.left(), g.topFrame.width());
        p->setBounds(g.voice);
        // pageShowing runs before the page is marked shown; the voice page then arranges its
        // panels with index 0.
        p->pageShowing();
        p->setShown(true);
        p->arrange(0);
        return;
    }
    p->setBounds(g.fullPage);
    p->pageShowing();
    p->setShown(true);
    // Every entry asks the instrument for its global settings (bank and program play
    // no part in the request).
    if (code == Global) VEZ_MIDI_Module::Dump_Reqest(14, int(Program_Module::Cur_SBn), int(Program_Module::Cur_SPr));
}

void resetHistoryOf(int code) {
    // Only the voice, bank and sequencer pages own a history. ResetTotal also resets the menu's
    // Undo and Redo texts.
    UndoClass* h = code == Voice ? DA1_Module::UNDO_PAR.get()
                   : code == Banks ? DA1_Module::UNDO_DATA.get()
                   : code == Sequencer ? DA1_Module::UNDO_SEQ.get()
                                       : nullptr;
    if (h) h->ResetTotal();
}

}  // namespace

void setFrame(EditorFrame* frame) { g_pageSwitchFrame = frame; }

void setPage(int code, EditorPage* p) {
    if (validCode(code)) g_pageSwitchPages[size_t(code)] = p;
}

EditorPage* page(int code) { return validCode(code) ? g_pageSwitchPages[size_t(code)] : nullptr; }

void detach() {
    g_pageSwitchFrame = nullptr;
    g_pageSwitchPages.fill(nullptr);
    // With Display_Type back at 0, the next OrganizeEdit to any other code runs in full.
    Display_Type = 0;
}

void OrganizeEdit(int type) {
    if (type == Display_Type) return;
    if (g_pageSwitchFrame) g_pageSwitchFrame->preparePage(type);
    const QSize size = windowSize();
    const EditorGeometry g = EditorGeometry::of(size.width(), size.height());
    ModuleNew::EditWidth = g.editWidth;
    // Display_Type is set before any page is hidden or shown, so a switch asked for from the hooks
    // below sees the new page as current and is not taken as a repeat.
    Display_Type = type;

    std::array<bool, kLast + 1> wasShown{};
    // The snapshot is taken before hiding, so pageLeft below goes only to pages that were shown
    // here and are still hidden at the end.
    for (int code = kFirst; code <= kLast; ++code) wasShown[size_t(code)] = page(code) && page(code)->isShown();
    // Only these six codes are hidden. An invalid type hides them all and shows none, yet it still
    // becomes Display_Type.
    for (int code : {Voice, Banks, Global, Sequencer, Generator, Morpher})
        if (code != type) hidePage(code);
    if (validCode(type)) showPage(type, g);
    resetHistoryOf(type);

    // Only now, with the new page up, may a page that was left ask something modal;
    // a page change asked for meanwhile runs as a whole switch of its own.
    for (int code = kFirst; code <= kLast; ++code) {
        EditorPage* p = page(code);
        if (p && code != type && wasShown[size_t(code)] && !p->isShown()) p->pageLeft();
    }
}

void ResizeAll() {
    if (!g_pageSwitchFrame) return;
    const QSize size = windowSize();
    const int w = size.width();
    const int h = size.height();
    const EditorGeometry g = EditorGeometry::of(w, h);
    g_pageSwitchFrame->hideIntro();
    g_pageSwitchFrame->placeStrips(w, h);
    ModuleNew::EditWidth = g.editWidth;
    g_pageSwitchFrame->placeTopFrame(g.topFrame.left(), g.topFrame.width());

    auto shown = [](int code) {
        EditorPage* p = page(code);
        return p && p->isShown() ? p : nullptr;
    };
    if (EditorPage* p = shown(Voice)) {
        p->setBounds(g.voice);
        p->arrange(0);
    }
    // Bank, generator and sequencer pages keep their left and top.
    auto stretch = [&](EditorPage* p, int bottomGap) {
        QRect r = p->bounds();
        r.setWidth(std::max(1, g.editWidth));
        // Height runs from the page's own top to the window's bottom, less the gap: h = 800, top =
        // 100 and gap 18 give 682.
        r.setHeight(std::max(1, h - r.top() - bottomGap));
        p->setBounds(r);
    };
    if (EditorPage* p = shown(Banks)) stretch(p, 0);
    if (EditorPage* p = shown(Global)) p->setBounds(g.fullPage);
    if (EditorPage* p = shown(Generator)) stretch(p, 18);
    if (EditorPage* p = shown(Morpher)) stretch(p, 18);
    if (EditorPage* p = shown(Sequencer)) stretch(p, 0);
}

}  // namespace DA1_FunctionsModule
