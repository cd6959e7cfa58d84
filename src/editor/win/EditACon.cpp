/*
 * Hosts the voice page's panels and arranges them. open builds the page in steps through openPart:
 * the page first, then one parked group panel per call, then the envelope editors of groups 3 and
 * 12, and only then shows it. ArrangeMe switches to the voice page, places every group panel from
 * VoiceArrangement and lays each envelope editor over its panel when that panel is visible.
 */
#include "editor/win/EditACon.h"

#include "core/Declaration_Module.h"
#include "editor/PageSwitch.h"
#include "editor/VoiceArrangement.h"
#include "editor/win/Wood_Class.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/params/EnvClass.h"
#include "ui/params/Group_Class.h"
#include "ui/params/ParamControls.h"
#include "ui/params/VekVirCont.h"

EditACon::EditACon(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EdP"));
    setGeometry(20, 231, 1024, 400);
}

void EditACon::open() {
    while (!openPart()) {
    }
}

bool EditACon::openPart() {
    // Each call does one step and returns false until the build is done. A fresh page takes 17
    // calls: one to create the page, 15 for the arranged groups and one for the envelopes.
    if (m_page) return true;
    if (!m_building) {
        m_building = new ParamVoicePage(this);
        // The grid is wider than the page on a small window: this page cuts it.
        m_building->setGeometry(0, 0, 1124, 600);
        m_opened = 0;
        return false;
    }
    const auto& groups = VoiceArrangement::groups();
    if (m_opened < groups.size()) {
        Group_Class* p = m_building->ParGroupA(groups[m_opened++]);
        p->runOpen();
        p->HideMe();
        // Opened panels are parked far to the left, keeping their top, until ArrangeMe places
        // them.
        p->setPosition(-3000, p->mTop);
        return false;
    }
    for (int64_t g : {3, 12}) m_building->EnvA(g)->runOpen();
    m_page = m_building;
    m_page->show();
    return true;
}

void EditACon::setBounds(int left, int top, int width, int height) {
    const QRect now = geometry();
    // An unchanged rectangle makes no geometry change at all.
    if (now == QRect(left, top, width, height)) return;
    setGeometry(left, top, width, height);
}

void EditACon::ArrangeMe(int64_t index) {
    // The switch to the voice page arranges it with index 0 on its way: the index
    // asked for is kept only after it, so the side strips re-lay this one.
    DA1_FunctionsModule::OrganizeEdit(2);
    // The index is stored even when the page is not open yet.
    Zuruzov_DA1_Module::DispIndex = index;
    if (!m_page) return;
    // Rows start at EditTop only while EditResize is set; otherwise they start at 0.
    const int64_t T = Declaration_Module::EditResize ? Declaration_Module::EditTop : 0;
    for (size_t g = 0; g <= 20; ++g) gLeft[g] = Zuruzov_DA1_Module::GrpLEFT[g];
    for (int64_t g : VoiceArrangement::groups())
        if (g != 5) gTop[size_t(g)] = T + VoiceArrangement::rowOf(g);

    // Both envelope editors are hidden first and come back only over a visible panel of their
    // group.
    m_page->EnvA(12)->hide();
    m_page->EnvA(3)->hide();
    for (const VoiceArrangement::Place& place : VoiceArrangement::of(index, T, width())) {
        Group_Class* p = m_page->ParGroupA(place.group);
        if (place.shown) p->ShowMe();
        else p->HideMe();
        p->setPosition(place.left, place.group == 5 ? gTop[5] : place.top);
    }
    using namespace VoiceArrangement;
    for (int64_t g : {12, 3}) {
        Group_Class* p = m_page->ParGroupA(g);
        if (!p->isVisible) continue;
        EnvClass* e = m_page->EnvA(g);
        e->setBounds(int(p->mLeft + kEnvelopeLeft), int(p->mTop + kEnvelopeTop), int(kEnvelopeWidth),
                     int(kEnvelopeHeight));
        e->show();
        e->raise();
        if (g == 12) SetEnvelopesFLT();
        else SetEnvelopesVCA();
    }
    if (m_woodL) m_woodL->update();
}

void EditACon::SetEnvelopesVCA() { loadEnvelope(3); }
void EditACon::SetEnvelopesFLT() { loadEnvelope(12); }

void EditACon::loadEnvelope(int64_t group) { ParamControls::LoadEnvelope(EnvA(group)); }

void EditACon::Par_SetValue(int64_t index, int64_t value, bool send) {
    if (ParamControls::valid(index)) ParamControls::ParV(index).setValue(value, send);
}
