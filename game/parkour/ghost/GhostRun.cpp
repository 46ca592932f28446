// Sections: sampling | writing | reading.
#include "game/parkour/ghost/GhostRun.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"

// ---- sampling ------------------------------------------------------------------------------

GhostSample GhostRun::SampleAt(float time) const {
    // These guards keep the binary search inside the list. Past them `time` lies strictly between
    // the first and last sample, so the search can return neither begin() nor end(), and the step
    // back to `next - 1` below is valid.
    if (samples.empty()) return {};
    if (time <= samples.front().time) return samples.front();
    if (time >= samples.back().time) return samples.back();
    // Finds the first sample later than `time`; samples sharing one time are passed over together,
    // so the last of them becomes `a`. This relies on the samples being sorted by time, which
    // DecodeGhost checks for a run that was read back.
    auto next = std::upper_bound(samples.begin(), samples.end(), time,
                                 [](float t, const GhostSample& s) { return t < s.time; });
    const GhostSample& b = *next;
    const GhostSample& a = *(next - 1);
    float span = b.time - a.time;
    // Fraction of the way from `a` to `b`: with samples at 1.0 s and 1.1 s, a time of 1.025 gives
    // 0.25.
    float t = span > 0 ? (time - a.time) / span : 0;
    // Starting from a copy of `a` carries its animation state over; a state is an index and cannot
    // be blended.
    GhostSample out = a;
    out.time = time;
    out.position = a.position + (b.position - a.position) * t;
    // Goes through DeltaAngle because a plain difference from 350 to 10 degrees would swing the
    // model back through 340 degrees.
    out.yaw = a.yaw + engine::Mathf::DeltaAngle(a.yaw, b.yaw) * t;
    out.speed = a.speed + (b.speed - a.speed) * t;
    return out;
}

// Linear search, then append. Existing entries are not moved, so indices already stored in samples
// keep naming the same state.
uint8_t GhostRun::StateIndex(const std::string& name) {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i] == name) return static_cast<uint8_t>(i);
    // Keeps the largest index at 254, which fits the one-byte state of a sample, and the table
    // within the 255 names DecodeGhost accepts. A further new name maps to state 0.
    if (states.size() >= 255) return 0;  // a state table this long is not a character's
    states.push_back(name);
    return static_cast<uint8_t>(states.size() - 1);
}

float GhostRun::CheckpointTime(int index) const {
    if (index < 0 || index >= static_cast<int>(checkpointTimes.size())) return 0;
    return checkpointTimes[index];
}

// ---- writing -------------------------------------------------------------------------------

namespace {

// Bitwise CRC-32 in its reflected form, without a lookup table. EncodeGhost and DecodeGhost both
// call it, so a change here makes files already written fail their checksum.
uint32_t Crc32(const uint8_t* data, std::size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied for a set bit without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Fixed steps of the delta coding: positions in millimetres, facing in tenths of a degree,
// times in milliseconds, speed in centimetres per second.
constexpr float POS_UNIT = 1000.0f;
constexpr float YAW_UNIT = 10.0f;
constexpr float TIME_UNIT = 1000.0f;
constexpr float SPEED_UNIT = 100.0f;

// Multiplies in double so the product is not rounded to float first, then rounds to the nearest
// step: 12.3456 m at 1000 steps per metre becomes 12346.
int64_t Quantize(float value, float unit) {
    return static_cast<int64_t>(std::llround(static_cast<double>(value) * unit));
}

// Appends values to one growing buffer. Reader has a counterpart for each of these encodings, and
// the two must change together.
class Writer {
public:
    std::vector<uint8_t> bytes;
    void U8(uint8_t v) { bytes.push_back(v); }
    // Low byte first, whatever the machine's byte order; DecodeGhost rebuilds the checksum in the
    // same order.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    // Seven bits per byte, low group first, with the top bit set while more follow: 300 is written
    // as AC 02, and values below 128 take one byte.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            bytes.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(static_cast<uint8_t>(v));
    }
    // Zig-zag folds the sign into the lowest bit so small negative steps stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. Without it a delta of -1 would fill ten bytes.
    void Signed(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void Text(const std::string& s) {
        // Cut to the length Reader::Text accepts; a longer text would make the whole file
        // unreadable.
        std::string cut = s.substr(0, GhostRun::MAX_TEXT);
        Var(cut.size());
        bytes.insert(bytes.end(), cut.begin(), cut.end());
    }
};

}  // namespace

// The order of these writes is the file format: DecodeGhost reads the same fields in the same
// order, so a field added or moved here needs the same change there and a new VERSION.
std::vector<uint8_t> EncodeGhost(const GhostRun& run) {
    Writer w;
    w.U32(GhostRun::MAGIC);
    w.U8(GhostRun::VERSION);
    w.Text(run.level);
    w.Text(run.playerName);
    w.Var(run.skinIds.size());
    for (int id : run.skinIds) w.Signed(id);
    w.F32(run.bestTime);
    w.Var(run.checkpointTimes.size());
    for (float t : run.checkpointTimes) w.F32(t);
    w.Var(run.states.size());
    for (const std::string& s : run.states) w.Text(s);
    // Samples beyond the limit are dropped from the end, because the reader refuses a larger
    // count.
    std::size_t count = std::min(run.samples.size(), GhostRun::MAX_SAMPLES);
    w.Var(count);
    // Deltas between quantised values, so rounding never adds up along the run.
    int64_t prev[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const GhostSample& s = run.samples[i];
        int64_t now[6] = {Quantize(s.time, TIME_UNIT),      Quantize(s.position.x, POS_UNIT),
                          Quantize(s.position.y, POS_UNIT), Quantize(s.position.z, POS_UNIT),
                          Quantize(s.yaw, YAW_UNIT),        Quantize(s.speed, SPEED_UNIT)};
        for (int k = 0; k < 6; ++k) {
            // The first sample is stored against zero, so it carries its full values. With x at
            // 1.0004 m and then 1.0008 m the steps are 1000 and 1001, and the second delta is 1.
            w.Signed(now[k] - prev[k]);
            prev[k] = now[k];
        }
        w.U8(s.state);
    }
    // The checksum is computed before U32 appends it, so it covers the bytes in front of it and
    // not itself.
    w.U32(Crc32(w.bytes.data(), w.bytes.size()));
    // `bytes` is a member of the local writer, so without the move it would be copied on return.
    return std::move(w.bytes);
}

// ---- reading -------------------------------------------------------------------------------

namespace {

// Reads what Writer wrote. A failure sticks: callers may read several fields in a row and test
// `failed` once afterwards, because reads after a failure yield zeros or empty texts instead of
// touching memory past the end.
class Reader {
public:
    Reader(const uint8_t* data, std::size_t size) : data(data), size(size) {}
    bool failed = false;
    std::size_t pos = 0;

    uint8_t U8() {
        if (pos >= size) return Fail();
        return data[pos++];
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
        return v;
    }
    float F32() {
        uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    uint64_t Var() {
        uint64_t v = 0;
        // Takes at most ten bytes, enough for 64 bits; a value still asking for more after that
        // counts as a failure.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = U8();
            if (failed) return 0;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return v;
        }
        return Fail();
    }
    int64_t Signed() {
        uint64_t v = Var();
        // Undoes the zig-zag: the lowest bit chooses whether to flip all the others, so 3 becomes
        // -2 and 4 becomes 2.
        return static_cast<int64_t>((v >> 1) ^ (0 - (v & 1)));
    }
    std::string Text() {
        uint64_t n = Var();
        // `pos` does not pass `size`, so `size - pos` cannot wrap around, and comparing against it
        // avoids an overflow that `pos + n` could have with a huge length.
        if (failed || n > GhostRun::MAX_TEXT || n > size - pos) return Fail(), std::string();
        std::string s(reinterpret_cast<const char*>(data + pos), n);
        pos += n;
        return s;
    }
    // A count that the remaining bytes could hold at `minBytes` each.
    std::size_t Count(std::size_t limit, std::size_t minBytes) {
        uint64_t n = Var();
        // The limit is tested first, which keeps the product small. Refusing counts the data
        // cannot hold stops a damaged number from causing a huge reserve in DecodeGhost.
        if (failed || n > limit || n * minBytes > size - pos) return Fail(), 0;
        return static_cast<std::size_t>(n);
    }

private:
    uint8_t Fail() {
        failed = true;
        // Moving to the end makes the next U8 fail too, so no later read picks up from the middle
        // of a broken value.
        pos = size;
        return 0;
    }
    const uint8_t* data;
    std::size_t size;
};

}  // namespace

std::optional<GhostRun> DecodeGhost(const std::vector<uint8_t>& bytes, std::string& error) {
    // Nine bytes are the magic (4), the version (1) and the checksum (4). The test also keeps the
    // subtraction below from wrapping.
    if (bytes.size() < 9) {
        error = "too short";
        return std::nullopt;
    }
    std::size_t body = bytes.size() - 4;
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(bytes[body + i]) << (8 * i);
    // The reader ends where the checksum starts, so a wrong length cannot take checksum bytes for
    // data.
    Reader r(bytes.data(), body);
    // Magic and version are tested before the checksum, so a foreign or differently versioned file
    // gets its own message instead of being called damaged.
    if (r.U32() != GhostRun::MAGIC) {
        error = "not a ghost file";
        return std::nullopt;
    }
    if (uint8_t version = r.U8(); version != GhostRun::VERSION) {
        error = "unknown version " + std::to_string(version);
        return std::nullopt;
    }
    if (Crc32(bytes.data(), body) != stored) {
        error = "checksum mismatch (damaged or cut short)";
        return std::nullopt;
    }
    GhostRun run;
    run.level = r.Text();
    run.playerName = r.Text();
    std::size_t skins = r.Count(16, 1);
    for (std::size_t i = 0; i < skins && !r.failed; ++i) run.skinIds.push_back(static_cast<int>(r.Signed()));
    run.bestTime = r.F32();
    std::size_t cps = r.Count(10000, 4);
    for (std::size_t i = 0; i < cps && !r.failed; ++i) run.checkpointTimes.push_back(r.F32());
    std::size_t states = r.Count(255, 1);
    for (std::size_t i = 0; i < states && !r.failed; ++i) run.states.push_back(r.Text());
    // A sample takes at least seven bytes: six varints of one byte or more, and the state byte.
    std::size_t count = r.Count(GhostRun::MAX_SAMPLES, 7);
    run.samples.reserve(count);
    int64_t acc[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < count && !r.failed; ++i) {
        // Adds the deltas up as integers in the encoder's order: time, x, y, z, yaw, speed.
        // Conversion to float happens per sample from the exact sum, so no rounding error builds
        // up.
        for (int64_t& a : acc) a += r.Signed();
        GhostSample s;
        s.time = static_cast<float>(acc[0] / TIME_UNIT);
        s.position = {static_cast<float>(acc[1] / POS_UNIT), static_cast<float>(acc[2] / POS_UNIT),
                      static_cast<float>(acc[3] / POS_UNIT)};
        s.yaw = static_cast<float>(acc[4] / YAW_UNIT);
        s.speed = static_cast<float>(acc[5] / SPEED_UNIT);
        s.state = r.U8();
        run.samples.push_back(s);
    }
    // Both tests are needed: a failed read also leaves `pos` at `body`, while leftover bytes after
    // a clean read show up only in the position.
    if (r.failed || r.pos != body) {
        error = "malformed data";
        return std::nullopt;
    }
    // A run with the default best time of 0 can be encoded but is refused here.
    if (!std::isfinite(run.bestTime) || run.bestTime <= 0) {
        error = "no best time";
        return std::nullopt;
    }
    // Equal times pass, falling ones do not, since SampleAt searches by time. State indices must
    // lie inside the table unless the table is empty; both faults share one message.
    for (std::size_t i = 0; i < run.samples.size(); ++i) {
        const GhostSample& s = run.samples[i];
        if ((i > 0 && s.time < run.samples[i - 1].time) ||
            (!run.states.empty() && s.state >= run.states.size())) {
            error = "samples out of order";
            return std::nullopt;
        }
    }
    return run;
}
