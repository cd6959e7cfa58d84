/*
 * Routes a key-down's text to the computer-keyboard piano unless the focused widget takes typed
 * text. keyToPiano checks the focus widget with isTextField first, then hands the text to
 * Key_Piano_Module::PlayNoteON; a null event or a key with no text is refused.
 */
#include "ui/toolkit/PianoKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "performance/Key_Piano_Module.h"

namespace toolkit {

namespace {

bool isTextField(const QWidget* w) {
    if (!w) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
    // Read-only text boxes and non-editable combo boxes take no typing, so keys still play the
    // piano while they have focus.
    if (const auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    return false;
}

}  // namespace

bool keyToPiano(const QKeyEvent* e) {
    if (!e || e->text().isEmpty() || isTextField(QApplication::focusWidget())) return false;
    Key_Piano_Module::PlayNoteON(e->text());
    return true;
}

}  // namespace toolkit
