#pragma once
#include <QWidget>

#include "editor/EditorPage.h"

// A page of the editor window whose contents are not there yet: its name on the
// window's background. The global one also shows the global-settings notice when
// it is left.
class EmptyPage : public QWidget, public EditorPageHooks {
    Q_OBJECT
public:
    EmptyPage(const QString& objectName, const QString& title, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    void pageLeft() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

// The notice "Global Settings": apply global changes on the instrument; its check box
// turns it off for the rest of the run.
namespace EmptyGlobalNotice {
void ShowModal(QWidget* parent);
}
