/*
 * Creates the single XY pad window, which loads the saved pad record when it is built and writes
 * it back at quit. The record passes through GF_PADSET on its way between the file and the
 * PadControl's preset list.
 */
#include "performance/win/MousePad.h"

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/win/WindowHelpers.h"
#include "performance/win/PadControl.h"
#include "ui/toolkit/SingleWindow.h"

namespace {
toolkit::SingleWindow<MousePadWindow> g_mousePad;
}

MousePadWindow::MousePadWindow(QWidget* parent) : PerformanceWindow(QStringLiteral("X-Y Pad"), parent) {
    setObjectName(QStringLiteral("MousePad"));
    setFixedSize(211, 374);
    m_pad = new PadControl(this);
    m_pad->setObjectName(QStringLiteral("PadC"));
    m_pad->setGeometry(13, 14, 184, 360);
    Event_Open();
}

void MousePadWindow::Event_Open() {
    Declaration_Module::MousePad_ON = true;
    // A record read from the file is added to the pad's preset list and selected; without one, the
    // first factory preset stays selected.
    if (File_Load_Pad()) m_pad->LoadPad(GF_PADSET);
}

bool MousePadWindow::File_Load_Pad() {
    // A file too short for a pad record, or one that cannot be read, is kept aside
    // before the quit can write over it; the pad keeps its defaults.
    const KeepAside::Contents file =
        AppModel::Preference_File_Load_Bin(QString::fromLatin1(kFileName), kLargestFile,
                                           [](const QByteArray& f) { return f.size() >= PadControl::kRecordBytes; });
    // Any outcome other than a successful read leaves GF_PADSET as it was.
    if (file.found != KeepAside::Found::Read) return false;
    QByteArray block(file.data.size(), '\0');
    // Only the first kRecordBytes bytes are copied, and the rest of the block stays zero.
    for (int i = 0; i < PadControl::kRecordBytes; ++i) block[i] = file.data[i];
    GF_PADSET = block;
    return true;
}

bool MousePadWindow::File_Save_Pad() {
    GF_PADSET = m_pad->SavePad();
    return AppModel::Preference_File_Save_Bin(QString::fromLatin1(kFileName), GF_PADSET);
}

namespace MousePad {

MousePadWindow* MousePad() {
    if (!g_mousePad.exists()) g_mousePad.get()->show();  // visible from its creation
    return g_mousePad.get();
}

bool exists() { return g_mousePad.exists(); }

void ShowPad() {
    if (!g_mousePad.exists()) Declaration_Module::CenterWithSize(MousePad());
    g_mousePad.showInFront();
}

bool SaveAtQuit() {
    MousePadWindow* w = g_mousePad.current();
    // If no window was made in this run there is nothing to save, and that counts as success.
    return !w || w->File_Save_Pad();
}

void destroyForTests() {
    g_mousePad.destroy();
    Declaration_Module::MousePad_ON = false;
}

}  // namespace MousePad
