// The morph graph: one column per row that takes part, with outlined boxes at the
// heights of parent A, parent B and the chosen step, in the colour of the row's group.
#include <QPainter>
#include <algorithm>
#include <QPen>

#include "generators/engine/GeneratParClass.h"
#include "params/Zuruzov_DA1_Module.h"

Seam<QImage()> GeneratParClass::MorphPicture("GeneratParClass::MorphPicture");

namespace {

// Colours of the groups 0..20; 21..31 repeat 1..11.
constexpr QRgb kGroupColours[21] = {
    0xFFFFFF, 0x11EEE9, 0xEDCE96, 0xFF8000, 0xFFFF00, 0x00FFFF, 0x00FF40, 0xFD93BB, 0xFF8040, 0xC0C0C0, 0x20B7FF,
    0xFFA54A, 0x35FF35, 0xFF9DCE, 0x9F9FFF, 0xC2BFF0, 0xF0F000, 0xCCCCFF, 0xDDEEEA, 0xC0C0C0, 0xC0C0C0,
};

// Larger pictures than this are refused: nothing on screen needs them.
constexpr int64_t kMaxSide = 8192;

}  // namespace

void GeneratParClass::mh_InitializeMe(int64_t left, int64_t top, int64_t width, int64_t height) {
    mh_Left = left;
    mh_Top = top;
    mh_Width = std::clamp<int64_t>(width, 0, kMaxSide);
    mh_Height = std::clamp<int64_t>(height, 0, kMaxSide);
    mh_PPP_image = QImage(int(mh_Width), int(mh_Height), QImage::Format_RGB32);
    mh_PPP_image.fill(Qt::black);
    for (int i = 0; i <= 20; ++i) mh_Kolory[size_t(i)] = qRgb(qRed(kGroupColours[i]), qGreen(kGroupColours[i]), qBlue(kGroupColours[i]));
    for (int i = 21; i <= 31; ++i) mh_Kolory[size_t(i)] = mh_Kolory[size_t(i - 20)];
    for (int i = 32; i <= 127; ++i) mh_Kolory[size_t(i)] = qRgb(2 * i, 2 * i, 256 - 2 * i);
}

bool GeneratParClass::mh_SetGraph(QPainter& g, int64_t amount) {
    if (amount < 0 || amount >= MorpherModule::kSteps || size_t(amount) >= MorpherModule::Morphers.size())
        return false;
    const TRZ_program& step = MorpherModule::Morphers[size_t(amount)];
    const int size = TRZ_program::kSize;
    if (MOM_P12.Data.size() != size || DAD_P12.Data.size() != size || step.Data.size() != size) return false;

    mh_Par_MA.clear();
    mh_Par_DA.clear();
    mh_Par_RA.clear();
    mh_Par_G.clear();
    for (int64_t r = 0; r <= GenPar_Count && r < kFlagBytes; ++r) {
        if (GF_FILTER[size_t(r)] != 0) continue;
        const int64_t b = GenPar_Inx[size_t(r)];
        if (b < 0 || b >= size) continue;
        const ParamDescriptor& d = Zuruzov_DA1_Module::ParV[size_t(b)];
        mh_Par_G.push_back(d.Group);
        // Every row is plotted on 0..127: wider ranges at half their value.
        const int shift = d.Max < 128 ? 0 : 1;
        mh_Par_MA.push_back(int64_t(MOM_P12.byteAt(int(b))) >> shift);
        mh_Par_DA.push_back(int64_t(DAD_P12.byteAt(int(b))) >> shift);
        mh_Par_RA.push_back(int64_t(step.byteAt(int(b))) >> shift);
    }
    mh_SetParams();
    mh_PaintGraph(g);
    return true;
}

void GeneratParClass::mh_SetParams() {
    mh_Par_End = int64_t(mh_Par_MA.size()) - 1;
    // Each column gets an equal share of the width, so the last one lies inside.
    const int64_t count = mh_Par_End + 1;
    mh_Spacer = count > 0 ? float(double(mh_Width) / double(count)) : 0.0f;
}

void GeneratParClass::mh_PaintGraph(QPainter& g) {
    if (mh_PPP_image.isNull()) return;
    {
        QPainter p(&mh_PPP_image);
        const QImage background = MorphPicture();
        if (!background.isNull()) p.drawImage(0, 0, background);
        const size_t n = std::min({size_t(std::max<int64_t>(mh_Par_End + 1, 0)), mh_Par_G.size(), mh_Par_MA.size(),
                                   mh_Par_DA.size(), mh_Par_RA.size()});
        for (size_t i = 0; i < n; ++i) {
            const int64_t group = mh_Par_G[i];
            if (group < 0 || group >= kColours) continue;
            p.setPen(QPen(QColor::fromRgb(mh_Kolory[size_t(group)]), 1));
            p.setBrush(Qt::NoBrush);
            const double x = double(i) * double(mh_Spacer);
            for (const int64_t y : {mh_Par_MA[i], mh_Par_DA[i], mh_Par_RA[i]})
                p.drawRect(QRectF(x, double(y), double(mh_Spacer), 4.0));
        }
    }
    g.drawImage(0, 0, mh_PPP_image);
}
