#include "sequencer/Seqen_Module.h"

#include <algorithm>

#include "params/Zuruzov_DA1_Module.h"

namespace Seqen_Module {

std::array<bool, kSteps + 1> step_Selected{};

void ConstructSeq() {
    using Zuruzov_DA1_Module::ParV;
    for (int s = 0; s < kSteps; ++s) {
        const QString step = QStringLiteral("Seq Step ") + QString::number(s + 1);
        const int64_t top = 30 * s + 40;
        ParV[static_cast<size_t>(128 + s)].InitializeMe(128 + s, 22, step + QStringLiteral(" Note "),
                                                        1000, top, 100, 30, 0, 255, -1, 0, 256 + s);
        ParV[static_cast<size_t>(192 + s)].InitializeMe(192 + s, 22, step + QStringLiteral(" Vel "),
                                                        1000, top, 100, 30, 0, 255, -1, 0, 320 + s);
        ParV[static_cast<size_t>(256 + s)].InitializeMe(256 + s, 22, step + QStringLiteral(" Slew "),
                                                        1000, top, 100, 30, 0, 255, -1, 0, 384 + s);
    }
    const QString unused = QStringLiteral("---SEQ_UNUSED_1");
    for (int i = 320; i < Zuruzov_DA1_Module::kParams; ++i)
        ParV[static_cast<size_t>(i)].Reserved(i, 0, unused, 0, 0);
}

int64_t ClampSeqLength(int64_t length) { return std::clamp<int64_t>(length, 0, kMaxSeqLength); }

}  // namespace Seqen_Module
