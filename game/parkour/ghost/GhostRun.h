#pragma once
// One recorded run of a level: where the character was, which way it faced and what it was
// doing, sampled ten times a second of game time (and whenever the animation state changes),
// with the time each checkpoint was first reached and the run's total time.
//
// The file form is compact binary: a header (magic, version, level, player name, skins, times),
// then the samples delta-coded against the previous one in millimetres and tenths of a degree
// as zig-zag varints, then a CRC-32 of everything before it. Decoding checks every length and
// the checksum, so a damaged, truncated or foreign file is refused instead of misread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

struct GhostSample {
    float time = 0;            // s of game time since the run started
    engine::Vector3 position;  // the character's root, m
    float yaw = 0;             // degrees about the vertical axis
    uint8_t state = 0;         // index into GhostRun::states
    float speed = 0;           // m/s, for the run cycle's pace
};

struct GhostRun {
    static constexpr uint32_t MAGIC = 0x54534748;  // "HGST" read little-endian
    static constexpr uint8_t VERSION = 1;
    static constexpr float SAMPLE_INTERVAL = 0.1f;  // s of game time
    static constexpr std::size_t MAX_SAMPLES = 200000;
    static constexpr std::size_t MAX_TEXT = 256;

    std::string level;
    std::string playerName;
    std::vector<int> skinIds;            // one per skin kind, as the profile keeps them
    float bestTime = 0;                  // s from the start to the goal
    std::vector<float> checkpointTimes;  // s at which checkpoint i was first reached
    std::vector<std::string> states;     // animation state names the samples refer to
    std::vector<GhostSample> samples;    // by time

    // The pose at `time`: positions and facing blended between the two samples around it,
    // the state of the earlier one. Before the first sample the first, after the last the last.
    GhostSample SampleAt(float time) const;
    // Index of `name` in `states`, added when new.
    uint8_t StateIndex(const std::string& name);
    // Time the run reached checkpoint `index`; 0 when it never did.
    float CheckpointTime(int index) const;
};

// The bytes of the file form.
std::vector<uint8_t> EncodeGhost(const GhostRun& run);
// The run back, or nothing with `error` saying why (wrong magic or version, short data,
// checksum mismatch, values out of range).
std::optional<GhostRun> DecodeGhost(const std::vector<uint8_t>& bytes, std::string& error);
