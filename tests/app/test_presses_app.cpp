// Drawn buttons, the panels of parameter controls, the drawn grids and Qt's own buttons
// and scroll bars in the assembled editor: a press that ends without its release (a
// modal box opens over it, its window is closed) lets go, so nothing stays drawn
// pressed or dragging and the late release clicks nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include "Rig.h"
#include "banks/librarian/win/MBANK.h"
#include "editor/EditorPage.h"
#include "editor/PageSwitch.h"
#include "editor/win/ParBar.h"
#include "editor/win/TopFrame.h"
#include "midi/win/MIDI_IO.h"
#include "sequencer/win/SeqEditCon.h"
#include "stores/win/SNAP.h"
#include "templates/win/TemplateGrid.h"
#include "templates/win/TemplateWindow.h"
#include "ui/menus/MenuBars.h"
#include "ui/params/Group_Class.h"
#include "ui/params/ParamControls.h"
#include "ui/params/VekVirCont.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Seams.h"

using apptest::Rig;

namespace {

// A knob on a panel of the voice page, and the point of the panel where it is drawn.
std::pair<Group_Class*, QPoint> voiceKnob(EditX* editor, int64_t* index) {
    for (Group_Class* panel : editor->findChildren<Group_Class*>()) {
        if (!panel->QWidget::isVisible()) continue;
        for (int64_t i : panel->CntNo) {
            const VekVirCont& c = ParamControls::ParV(i);
            if (c.Visible && c.CntType == VekVirCont::kKnob) {
                *index = i;
                return {panel, QPoint(int(c.Left + c.Width / 2), int(c.Top + c.Height / 2))};
            }
        }
    }
    return {nullptr, QPoint()};
}

// The middle of a scroll bar's thumb, where the style draws it.
QPoint thumbOf(const QScrollBar* bar) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar).center();
}

// The filter template window, given templates by its ADD button until its grid scrolls.
QWidget* filterTemplatesThatScroll(EditX* editor) {
    Rig::activate(editor);
    if (!Rig::chooseMenuItem(editor, QStringLiteral("FileFilterTemplates"))) return nullptr;
    TemplateWindow* w = TemplateWindows::existing(Templates::Kind::Filter);
    if (!w || !apptest::waitFor([&] { return w->isVisible(); })) return nullptr;
    Rig::activate(w);
    for (int i = 0; i < 30 && !(w->Grid()->isVisible() && w->Grid()->scrollVisible); ++i)
        Rig::click(w->ButAdd(), w->ButAdd()->rect().center());
    return w->Grid()->scrollVisible ? w : nullptr;
}

TemplateGrid* filterGrid() { return TemplateWindows::existing(Templates::Kind::Filter)->Grid(); }

}  // namespace

TEST(Presses, AControlWhosePressIsLostLetsGo) {
    Rig rig;
    EditX* editor = rig.window();
    enum class Loss { ModalBox, CloseBox };
    struct Case {
        const char* name;
        Loss loss;
        std::function<QWidget*()> open;       // the window, in front
        std::function<QWidget*()> control;    // pressed in its middle, or where press says
        std::function<bool()> held;           // the control shows the press
        std::function<bool()> clicked;        // what a click would have done has happened
        std::function<QPoint(QWidget*)> press = [](QWidget* w) { return w->rect().center(); };
    };
    int64_t knob = -1;
    int menus = 0;  // pop-up menus asked for: the snapshot window's File button pops one
    toolkit::ScopedPopupRunner noMenu([&](const QList<toolkit::MenuEntry>&, const QPoint&) -> std::optional<int> {
        ++menus;
        return std::nullopt;
    });
    const auto sequencerPage = [editor] {
        return qobject_cast<SeqEditCon*>(editor->pageWidget(EditorPages::Sequencer));
    };
    const Case cases[] = {
        {"page bar button", Loss::ModalBox,
         [&] {
             Rig::activate(editor);
             return editor;
         },
         [&] { return editor->DSPL()->ParamBar()->BUT(5); },
         [&] { return editor->DSPL()->ParamBar()->BUT(5)->Down; },
         [&] { return DA1_FunctionsModule::Display_Type == EditorPages::Sequencer; }},
        {"librarian arrow", Loss::CloseBox,
         [&] {
             return rig.openFromEditor("FileZov208BankManagerLibrarian",
                                   [] { return MBANK::exists() ? MBANK::MBANK() : nullptr; });
         },
         [] { return MBANK::MBANK()->ArrowB(0); }, [] { return MBANK::MBANK()->ArrowB(0)->Arbdowm; },
         [] { return false; }},
        {"MIDI setup tab", Loss::ModalBox,
         [&] { return rig.openFromEditor("meuMIDISet", [] { return MIDI_IO::exists() ? &MIDI_IO::instance() : nullptr; }); },
         [] { return MIDI_IO::instance().MSButton2(); }, [] { return MIDI_IO::instance().MSButton2()->Down; },
         [] { return false; }},
        {"knob on a voice panel", Loss::ModalBox,
         [&] {
             Rig::activate(editor);
             return editor;
         },
         [&] { return voiceKnob(editor, &knob).first; }, [&] { return ParamControls::ParV(knob).DragOn; },
         [] { return false; }, [&](QWidget*) { return voiceKnob(editor, &knob).second; }},
        {"template grid's scroll thumb", Loss::CloseBox, [&] { return filterTemplatesThatScroll(editor); },
         [] { return filterGrid(); }, [] { return filterGrid()->drag_On; }, [] { return false; },
         [](QWidget* grid) { return QPoint(grid->width() - 8, int(16 + filterGrid()->CalculateTop() + 21)); }},
        {"snapshot window button", Loss::ModalBox,
         [&] { return rig.openFromEditor("SnapShotViewSnapShots", [] { return SNAP::existing(); }); },
         [] { return SNAP::existing()->PushFile(); }, [] { return SNAP::existing()->PushFile()->isDown(); },
         [&] { return menus > 0; }},
        {"sequencer page scroll bar", Loss::ModalBox,
         [&]() -> QWidget* {
             Rig::activate(editor);
             VekBut* sequencer = editor->DSPL()->ParamBar()->BUT(5);
             Rig::click(sequencer, sequencer->rect().center());
             if (!apptest::waitFor([&] { return sequencerPage() && sequencerPage()->isVisible(); })) return nullptr;
             return editor;
         },
         [&] { return sequencerPage()->SliderT(); }, [&] { return sequencerPage()->SliderT()->isSliderDown(); },
         [] { return false; }, [](QWidget* bar) { return thumbOf(static_cast<QScrollBar*>(bar)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.open();
        ASSERT_NE(window, nullptr);
        QWidget* control = c.control();
        ASSERT_NE(control, nullptr);
        const QPoint at = c.press(control);
        QWidget* grabber = Rig::mouseDown(control, at);
        ASSERT_EQ(grabber, control);
        ASSERT_TRUE(c.held());

        if (c.loss == Loss::CloseBox) {
            Rig::closeBox(window);
            ASSERT_TRUE(apptest::waitFor([&] { return !window->isVisible(); }));
        } else {
            QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("A question"), QMessageBox::Ok, editor);
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            ASSERT_TRUE(apptest::waitFor([&] { return box.isVisible(); }));
            box.close();
        }
        EXPECT_TRUE(apptest::waitFor([&] { return !c.held(); })) << "still drawn pressed";
        // The button comes up later, over the control: it clicks nothing.
        Rig::mouseUp(grabber, at);
        QCoreApplication::processEvents();
        EXPECT_FALSE(c.clicked());
        if (window != editor && window->isVisible()) Rig::closeBox(window);
    }
}
