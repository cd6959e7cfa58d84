/*
 * Builds the parameter editor: a top strip of four group panels above a voice page of seventeen
 * group panels and two envelope editors. Each panel is hidden when constructed and later opened,
 * shown and placed by arrange. arrange dereferences each panel it looks up by group number, so it
 * relies on the constructors having made those groups. Panel places come from the module's group
 * width, left and top tables.
 */
#include "ui/params/VoicePage.h"

#include <QPainter>

#include "params/Zuruzov_DA1_Module.h"
#include "ui/params/EnvClass.h"
#include "ui/params/Group_Class.h"
#include "ui/params/ParamControls.h"
#include "ui/params/ParamServices.h"

ParamTopFrame::ParamTopFrame(QWidget* parent) : QWidget(parent) {
    resize(1124, 112);
    for (int64_t g : {15, 17, 18, 19}) {
        auto* p = new Group_Class(g, this);
        p->hide();
        m_panels.insert(g, p);
    }
}

void ParamTopFrame::arrange() {
    int64_t x = 270;
    // The panels are laid side by side from x 270 in this order, each starting after the previous
    // one's width.
    for (int64_t g : {17, 19, 18, 15}) {
        Group_Class* p = m_panels.value(g);
        p->runOpen();
        p->ShowMe();
        p->setPosition(x, 14);
        x += Zuruzov_DA1_Module::GrpWIDTH[size_t(g)];
    }
}

void ParamTopFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& back = ParamServices::picture(QStringLiteral("ParGBack.bmp"));
    p.drawImage(QPoint(0, 0), back);
    // A background narrower than the frame is drawn a second time to its right.
    if (back.width() < width()) p.drawImage(QPoint(back.width(), 0), back);
}

ParamVoicePage::ParamVoicePage(QWidget* parent) : QWidget(parent) {
    resize(1124, 600);
    // Groups 21 and 22 are created and opened, but arrange never shows or places them.
    for (int64_t g : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 21, 22}) {
        auto* p = new Group_Class(g, this);
        p->hide();
        m_panels.insert(g, p);
    }
    // Row 0 sets up the group 3 envelope and row 1 the group 12 envelope, each with four
    // parameters and four NRPNs.
    const int64_t pars[2][4] = {{36, 38, 40, 42}, {35, 37, 39, 41}};
    const int64_t nrpns[2][4] = {{67, 68, 69, 70}, {78, 79, 80, 81}};
    int k = 0;
    for (int64_t g : {3, 12}) {
        auto* e = new EnvClass(g, this);
        e->InitializePar(pars[k][0], pars[k][1], pars[k][2], pars[k][3]);
        e->InitializeNR(nrpns[k][0], nrpns[k][1], nrpns[k][2], nrpns[k][3]);
        e->hide();
        m_envs.insert(g, e);
        ++k;
    }
}

void ParamVoicePage::arrange() {
    for (Group_Class* p : m_panels) p->runOpen();
    for (int64_t g : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}) {
        Group_Class* p = m_panels.value(g);
        p->ShowMe();
        p->setPosition(Zuruzov_DA1_Module::GrpLEFT[size_t(g)], Zuruzov_DA1_Module::GrpTOP[size_t(g)]);
    }
    for (int64_t g : {12, 3}) {
        Group_Class* p = m_panels.value(g);
        EnvClass* e = m_envs.value(g);
        e->runOpen();
        // Each envelope sits at a fixed offset inside its group panel, so the panels must be
        // placed first; for example, a panel at (10, 200) puts the envelope at (448, 213).
        e->setBounds(int(p->mLeft + 438), int(p->mTop + 13), 218, 80);
        e->show();
        e->raise();
    }
    // Ends with the same ParamControls refresh that ParamViews::refreshVisiblePanels uses, once
    // every panel is placed.
    ParamControls::ShowAllPanels();
}

ParamEditorView::ParamEditorView(QWidget* parent) : QWidget(parent) {
    m_top = new ParamTopFrame(this);
    m_voice = new ParamVoicePage(this);
    m_top->move(0, 0);
    // The voice page starts below the 112-pixel top strip.
    m_voice->move(0, 112);
    // Wide enough for the widest row of panels (slider: 626 + 496).
    resize(1124, 712);
    setMinimumSize(1124, 712);
    m_top->arrange();
    m_voice->arrange();
}
