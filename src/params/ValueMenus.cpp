// Value menus of the value-box controls: one entry per value text, in value order.
#include <algorithm>

#include "params/Zuruzov_DA1_Module.h"

namespace Zuruzov_DA1_Module {

namespace {

constexpr int64_t kMenuLastValue = 101;  // at most 102 entries, values 0..101

template <typename TextOf>
MenuItem valueMenu(int64_t first, int64_t last, TextOf textOf) {
    MenuItem root;
    for (int64_t v = first; v <= last; ++v) {
        QString text = textOf(v);
        if (text.isEmpty())
            break;  // values after the first one without a text are not offered
        root.Children.push_back(MenuItem::item(text, v));
    }
    return root;
}

// The value box (control type 0) of the sound table that carries a kind, or -1.
int64_t valueBoxOf(int64_t kind) {
    for (int i = 0; i < 128; ++i) {
        const ParamDescriptor& d = ParV[static_cast<size_t>(i)];
        if (d.Visible && d.CntType == 0 && d.Param == kind)
            return i;
    }
    return -1;
}

}  // namespace

MenuItem BuildParameterMenu(int64_t kind, int64_t paramIndex) {
    if (kind == 7)
        return BuildDestinationMenu();
    if (kind == 17)
        return BuildSourcesMenu();
    int64_t first = 0;
    int64_t last = kMenuLastValue;
    if (paramIndex < 0 || paramIndex >= kParams)
        paramIndex = valueBoxOf(kind);
    if (paramIndex >= 0 && paramIndex < kParams) {
        // Only values the parameter can hold: a "Seq Length" above 63 would mark
        // steps in the slew bytes.
        const ParamDescriptor& d = ParV[static_cast<size_t>(paramIndex)];
        first = std::max<int64_t>(first, d.Min);
        last = std::min<int64_t>(last, d.Max);
    }
    return valueMenu(first, last, [kind](int64_t v) { return SndValDes(kind, v); });
}

int64_t Menu_Parameter(int64_t kind, int64_t xOffset, int64_t extra, int64_t paramIndex) {
    if (kind == 7)
        return Menu_Destination(xOffset, extra);
    if (kind == 17)
        return Menu_Sources(xOffset, extra);
    return ParamMenu::popUp(BuildParameterMenu(kind, paramIndex), xOffset);
}

int64_t Main_Menu_Parameter(int64_t kind, int64_t xOffset, int64_t /*third*/) {
    return ParamMenu::popUp(
        valueMenu(0, kMenuLastValue, [kind](int64_t v) { return MainValueText(kind, v); }),
        xOffset);
}

}  // namespace Zuruzov_DA1_Module
