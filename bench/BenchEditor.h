#pragma once
// The editor window as the page benchmarks use it: shown offscreen (unless a platform
// is set), the edit buffer initialised and the global notice off.
#include <QApplication>

#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "editor/win/EditX.h"

inline EditX* openBenchEditor() {
    Declaration_Module::EVL_EDIT.INITIALIZE();
    EditX* w = EditX::instance();
    ProgramHooks::views = w->views();
    Declaration_Module::GlbNoShow = 1;
    w->show();
    QApplication::processEvents();
    return w;
}
