#pragma once
#include <QWidget>

#include "editor/EditorPage.h"

// A page of the editor window whose contents are not there yet: its name on the
// window's background.
class EmptyPage : public QWidget, public EditorPageHooks {
    Q_OBJECT
public:
    EmptyPage(const QString& objectName, const QString& title, QWidget* parent = nullptr);
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};
