#include "editor/win/EditACon.h"

#include "editor/PageSwitch.h"
#include "params/Zuruzov_DA1_Module.h"

EditACon::EditACon(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EdP"));
    setGeometry(20, 231, 1024, 400);
}

void EditACon::open() {
    if (m_page) return;
    m_page = new ParamVoicePage(this);
    m_page->move(0, 0);
    m_page->show();
    m_page->arrange();
    m_arranged = true;
}

void EditACon::setBounds(int left, int top, int width, int height) {
    const QRect now = geometry();
    if (now == QRect(left, top, width, height)) return;
    setGeometry(left, top, width, height);
}

void EditACon::ArrangeMe(int view) {
    Zuruzov_DA1_Module::DispIndex = view;
    DA1_FunctionsModule::OrganizeEdit(2);
    // Every view shows the first view's panels until the other arrangements exist; they
    // are placed once. Filling them again here would store back values that a control
    // clamps (effect knobs relabelled by type): the panels follow the edit buffer anyway.
    if (m_page && !m_arranged) {
        m_arranged = true;
        m_page->arrange();
    }
}
