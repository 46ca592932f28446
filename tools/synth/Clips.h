#pragma once
// The game's clips, each built from notes, drums and noise on a Track.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

struct Clip {
    std::string name;  // the file is name + ".wav"
    std::vector<int16_t> samples;
    int channels = 1;
};

// Every clip the game plays, in a fixed order.
std::vector<Clip> MakeClips();

}  // namespace synth
