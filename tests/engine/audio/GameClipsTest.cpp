// The committed clips in content/audio/: playable, in the format the mixer expects, effects
// that start and end on silence, and music loops that wrap round without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/WavFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Paths.h"

using namespace engine;

namespace {

struct LoadedClip {
    WavInfo info;
    std::vector<int16_t> samples;
};

LoadedClip Load(const std::string& name) {
    LoadedClip clip;
    auto bytes = AtomicFile::Read(Paths::ContentPath() + "/audio/" + name + ".wav");
    if (!bytes) {
        ADD_FAILURE() << name << ".wav is missing";
        return clip;
    }
    std::string error;
    EXPECT_TRUE(WavFile::Parse(*bytes, clip.info, error)) << name << ": " << error;
    clip.samples = WavFile::Pcm16(*bytes, clip.info);
    return clip;
}

// The n-th percentile of the step from one sample to the next, over the first channel.
int StepPercentile(const LoadedClip& clip, double percentile) {
    const size_t ch = static_cast<size_t>(clip.info.channels);
    std::vector<int> steps;
    for (size_t i = ch; i < clip.samples.size(); i += ch)
        steps.push_back(std::abs(clip.samples[i] - clip.samples[i - ch]));
    std::sort(steps.begin(), steps.end());
    return steps.empty() ? 0 : steps[static_cast<size_t>(percentile / 100 * (steps.size() - 1))];
}

}  // namespace

TEST(GameClips, AllArePcm16At44100) {
    for (const char* name :
         {"homeMusic", "gameMusic", "buttonClick", "victory", "fail", "checkpoint", "jump", "landing"}) {
        LoadedClip clip = Load(name);
        EXPECT_EQ(clip.info.formatTag, 1) << name;
        EXPECT_EQ(clip.info.bitsPerSample, 16) << name;
        EXPECT_EQ(clip.info.sampleRate, 44100) << name;
        EXPECT_TRUE(clip.info.channels == 1 || clip.info.channels == 2) << name;
        EXPECT_GT(clip.info.frames, 0) << name;
    }
}

TEST(GameClips, EffectsAreShortAndStartAndEndOnSilence) {
    for (const char* name : {"buttonClick", "victory", "fail", "checkpoint", "jump", "landing"}) {
        LoadedClip clip = Load(name);
        ASSERT_FALSE(clip.samples.empty()) << name;
        EXPECT_LE(clip.info.Duration(), 3.0) << name;
        EXPECT_LE(std::abs(clip.samples.front()), 64) << name;
        EXPECT_LE(std::abs(clip.samples.back()), 64) << name;
        int peak = 0;
        for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << name << " is too quiet to hear";
        EXPECT_LT(peak, 32767) << name << " clips";
    }
}

TEST(GameClips, MusicLoopsWithoutAClick) {
    for (const char* name : {"homeMusic", "gameMusic"}) {
        LoadedClip clip = Load(name);
        ASSERT_FALSE(clip.samples.empty()) << name;
        EXPECT_GE(clip.info.Duration(), 8.0) << name;
        EXPECT_LE(clip.info.Duration(), 16.0) << name;
        // Wrapping from the last frame to the first must be an ordinary step of the tune, not a jump.
        const size_t ch = static_cast<size_t>(clip.info.channels);
        int seam = std::abs(clip.samples[0] - clip.samples[clip.samples.size() - ch]);
        EXPECT_LE(seam, StepPercentile(clip, 99)) << name;
    }
}
