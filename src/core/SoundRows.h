#pragma once

// The sound bytes 0..105 of a program as the instrument defines them: panel group,
// NRPN number and value range. The full descriptor table (captions, geometry, texts)
// is the parameter model's; this compact copy lets the program record and the init
// program generator work without it.
namespace SoundRows {

struct Row {
    int group;
    int nrpn;
    int min;
    int max;
};

constexpr int kCount = 106;
extern const Row rows[kCount];

}  // namespace SoundRows
