// Kid breeding and morph steps. Both copy parent 1 (A) whole and then rewrite the
// bytes of the rows that take part, clamped to each byte's descriptor range.
// The floating-point steps are exact as written: this file is built without
// contraction (no fused multiply-add), which would round some steps differently.
#include <cmath>

#include "generators/engine/GeneratParClass.h"
#include "params/Zuruzov_DA1_Module.h"

namespace {

constexpr int kKids = 99;
constexpr int kSize = TRZ_program::kSize;

using Record = std::array<uint8_t, kSize>;

bool isRecord(const TRZ_program& p) { return p.Data.size() == kSize; }

void readRecord(const TRZ_program& p, Record& out) {
    const auto* d = reinterpret_cast<const uint8_t*>(p.Data.constData());
    std::copy(d, d + kSize, out.begin());
}

// One row that takes part: its byte and the byte's range.
struct LiveRow {
    int byte;
    int64_t min;
    int64_t max;
};

std::vector<LiveRow> liveRows(const GeneratParClass& g) {
    std::vector<LiveRow> rows;
    rows.reserve(size_t(g.GenPar_Count + 1));
    for (int64_t r = 0; r <= g.GenPar_Count && r < GeneratParClass::kFlagBytes; ++r) {
        if (g.GF_FILTER[size_t(r)] != 0) continue;
        const int64_t b = g.GenPar_Inx[size_t(r)];
        if (b < 0 || b >= kSize) continue;
        const ParamDescriptor& d = Zuruzov_DA1_Module::ParV[size_t(b)];
        rows.push_back({int(b), d.Min, d.Max});
    }
    return rows;
}

// The descriptor's range (upper bound first, so Min > Max gives Min), then what a
// byte can hold.
uint8_t clampToRow(int64_t v, const LiveRow& row) {
    if (v > row.max) v = row.max;
    if (v < row.min) v = row.min;
    return uint8_t(std::clamp<int64_t>(v, 0, 255));
}

TRZ_program programOf(const Record& r) {
    TRZ_program p;
    p.Data = QByteArray(reinterpret_cast<const char*>(r.data()), kSize);
    return p;
}

template <class Draw>
void breed(int64_t mode, const Record& p1, const Record& p2, const std::vector<LiveRow>& rows, Draw&& draw,
           std::array<TRZ_program, kKids>& kids) {
    Record work = p1;
    for (int k = 0; k < kKids; ++k) {
        const double share = double(k) / 98.0;
        for (const LiveRow& row : rows) {
            const int i = row.byte;
            int64_t v = work[size_t(i)];
            switch (mode) {
            case 0:  // Mix
            case 2: {  // Mutate: the same rule as Mix
                // Arithmetic, not a branch: the draw is a coin toss no predictor can learn.
                const int64_t second = draw(0, 1) != 0;
                v = int64_t(p1[size_t(i)]) + (int64_t(p2[size_t(i)]) - int64_t(p1[size_t(i)])) * second;
                break;
            }
            case 1: {  // Morph
                const double product = double(int64_t(p2[size_t(i)]) - int64_t(p1[size_t(i)])) * share;
                v = int64_t(p1[size_t(i)]) + int64_t(std::floor(product));
                break;
            }
            case 3:  // Random: no draw when the range is empty
                v = row.min > row.max ? row.min : draw(row.min, row.max);
                break;
            default:
                break;
            }
            work[size_t(i)] = clampToRow(v, row);
        }
        kids[size_t(k)] = programOf(work);
    }
}

}  // namespace

bool GeneratParClass::Generate_DA1(int64_t mode, int64_t bank1, int64_t program1, int64_t bank2,
                                   int64_t program2, const GeneratorDraws::InclusiveDraw& draw) {
    auto inStore = [](int64_t b, int64_t p) {
        return b >= 0 && b < Declaration_Module::kBanks && p >= 0 && p < Declaration_Module::kPrograms;
    };
    if (!inStore(bank1, program1) || !inStore(bank2, program2)) return false;
    const TRZ_program& parent1 = Declaration_Module::EVL_PROG[size_t(bank1)][size_t(program1)];
    const TRZ_program& parent2 = Declaration_Module::EVL_PROG[size_t(bank2)][size_t(program2)];
    if (!isRecord(parent1) || !isRecord(parent2)) return false;

    Record p1, p2;
    readRecord(parent1, p1);
    readRecord(parent2, p2);
    const std::vector<LiveRow> rows = liveRows(*this);

    // All kids are made before any is replaced: a parent may itself be a kid's copy.
    auto kids = std::make_unique<std::array<TRZ_program, kKids>>();
    if (draw) {
        breed(mode, p1, p2, rows, draw, *kids);
    } else {
        std::random_device seed;
        std::mt19937 gen(seed());
        breed(mode, p1, p2, rows, [&gen](int64_t lo, int64_t hi) { return GeneratorDraws::Bounded(gen, lo, hi); },
              *kids);
    }
    auto& store = Declaration_Module::MW_Kid;
    if (store.size() < size_t(kKids + 1)) store.resize(size_t(kKids + 1));
    for (int k = 0; k < kKids; ++k) store[size_t(k)] = std::move((*kids)[size_t(k)]);
    return true;
}

bool GeneratParClass::Morph_Function() {
    if (!isRecord(MOM_P12) || !isRecord(DAD_P12)) return false;
    Record p1, p2;
    readRecord(MOM_P12, p1);
    readRecord(DAD_P12, p2);
    const std::vector<LiveRow> rows = liveRows(*this);

    std::vector<TRZ_program> steps(MorpherModule::kSteps);
    Record work = p1;
    for (int s = 0; s < MorpherModule::kSteps; ++s) {
        const double share = double(s) / 100.0;
        for (const LiveRow& row : rows) {
            const int i = row.byte;
            const double product = double(int64_t(p2[size_t(i)]) - int64_t(p1[size_t(i)])) * share;
            const double sum = double(p1[size_t(i)]) + product;
            work[size_t(i)] = clampToRow(int64_t(std::trunc(sum)), row);
        }
        steps[size_t(s)] = programOf(work);
    }
    auto& store = MorpherModule::Morphers;
    if (store.size() < size_t(MorpherModule::kSlots)) store.resize(size_t(MorpherModule::kSlots));
    for (int s = 0; s < MorpherModule::kSteps; ++s) store[size_t(s)] = std::move(steps[size_t(s)]);
    return true;
}
