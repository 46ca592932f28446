/*
 * Builds sound by summing samples into one buffer of doubles: notes from sine partials, kicks from
 * a falling sine, and shaped noise. Each generator counts time from its own start and passes its
 * samples to Add, which alone decides whether an index wraps or is dropped. Nothing limits the
 * sum, so levels may pass 1 until ToPcm16 scales the buffer to a chosen peak. AddEcho and Mix work
 * on what a buffer holds when called, so they must come after the sounds they should include.
 */
#include "tools/synth/Track.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/DspMath.h"

namespace synth {
namespace {

constexpr double NYQUIST_GUARD = 18000;  // partials above this are left out (no aliasing)
constexpr double EDGE_FADE = 0.004;      // seconds: every note ends on an exact zero
constexpr double LN2 = 0.69314718055994530942;

// Starts are rounded from absolute time, so errors stay within half a sample and do not add up
// along a tune.
int64_t ToSample(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * SAMPLE_RATE));
}

double Envelope(const Note& n, double t) {
    auto held = [&](double u) {
        if (u < n.attack) return u / n.attack;
        if (n.decay > 0 && u < n.attack + n.decay) return 1 - (1 - n.sustain) * (u - n.attack) / n.decay;
        return n.decay > 0 ? n.sustain : 1.0;
    };
    double level;
    if (t < n.hold) {
        level = held(t);
    } else {
        double r = n.release > 0 ? std::min(1.0, (t - n.hold) / n.release) : 1.0;
        // The release begins from the level reached at `hold`, so a note let go during its attack
        // does not jump. Halfway through, a quarter of that level is left.
        level = held(n.hold) * (1 - r) * (1 - r);  // a curved release sounds natural
    }
    if (n.tau > 0) level *= Exp(-t / n.tau);
    double end = n.hold + n.release;
    if (end - t < EDGE_FADE) level *= std::max(0.0, (end - t) / EDGE_FADE);
    return level;
}

}  // namespace

Track::Track(double seconds, bool loop)
    : samples_(static_cast<size_t>(ToSample(seconds)), 0.0), loop_(loop) {}

void Track::Add(int64_t index, double value) {
    int64_t n = size();
    if (loop_) {
        index %= n;
        // In C++ the remainder keeps the sign, so -100 in a track of 529200 samples needs this
        // step to become 529100.
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples_[static_cast<size_t>(index)] += value;
}

void Track::AddNote(const Note& n) {
    int64_t first = ToSample(n.start);
    int64_t count = ToSample(n.hold + n.release);
    double detuneRatio = n.detune != 0 ? Exp(n.detune / 1200.0 * LN2) : 1.0;
    static const std::vector<std::pair<double, double>> SINE = {{1, 1}};
    const auto& partials = n.partials.empty() ? SINE : n.partials;
    double phase = 0, phase2 = 0.25;  // the chorused copy starts a quarter turn apart
    for (int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double hz = n.hz;
        if (n.glideSemitones != 0 && n.glideTime > 0) {
            double g = std::min(1.0, t / n.glideTime);
            // Worked out from n.hz each time, so no error builds up. Jump, gliding 14 semitones
            // from note 62 in 0.16 s, passes 440 Hz at 0.08 s.
            hz = n.hz * Exp(g * n.glideSemitones / 12.0 * LN2);
        }
        if (n.vibratoDepth > 0 && t > n.vibratoDelay) {
            // The depth grows over 0.15 s and the sine starts at zero, so the pitch does not jump
            // when the vibrato sets in.
            double depth = n.vibratoDepth * std::min(1.0, (t - n.vibratoDelay) / 0.15);
            hz *= Exp(depth / 12.0 * LN2 * SinCycles((t - n.vibratoDelay) * n.vibratoRate));
        }
        double value = 0;
        for (auto [ratio, amp] : partials) {
            if (hz * ratio * detuneRatio >= NYQUIST_GUARD) continue;
            double a = amp;
            if (n.brightTau > 0) a *= Exp(-t * ratio / n.brightTau);
            value += a * SinCycles(phase * ratio);
            if (n.detune != 0) value += a * SinCycles(phase2 * ratio);
        }
        // Two copies were summed; halving keeps a chorused note no louder than a plain one.
        if (n.detune != 0) value *= 0.5;
        Add(first + i, n.gain * Envelope(n, t) * value);
        // The phase is accumulated because hz can change from sample to sample; multiplying hz by
        // t would make the wave jump.
        phase += hz / SAMPLE_RATE;
        phase -= std::floor(phase);
        phase2 += hz * detuneRatio / SAMPLE_RATE;
        phase2 -= std::floor(phase2);
    }
}

void Track::AddKick(double start, double gain, double fromHz, double toHz, double tau) {
    int64_t first = ToSample(start);
    double length = tau * 4;
    int64_t count = ToSample(length);
    double phase = 0;
    for (int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // The drop has its own 0.03 s time constant, whatever tau is: with the defaults the pitch
        // is about 73 Hz after 0.03 s.
        double hz = toHz + (fromHz - toHz) * Exp(-t / 0.03);
        double env = std::min(1.0, t / 0.002) * Exp(-t / tau);
        if (length - t < EDGE_FADE) env *= std::max(0.0, (length - t) / EDGE_FADE);
        Add(first + i, gain * env * SinCycles(phase));
        phase += hz / SAMPLE_RATE;
        phase -= std::floor(phase);
    }
}

void Track::AddNoise(double start, double length, double tau, double gain, uint32_t seed, NoiseColor color) {
    constexpr double DULL_COEFFICIENT = 0.055;  // one-pole low-pass, ~400 Hz at 44.1 kHz
    Noise noise(seed);
    int64_t first = ToSample(start);
    int64_t count = ToSample(length);
    double previous = 0, low = 0;
    for (int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double white = noise.Next();
        double v;
        if (color == NoiseColor::Bright) {
            // Halving keeps the difference of two values from -1..1 within -1..1.
            v = 0.5 * (white - previous);
        } else {
            low += DULL_COEFFICIENT * (white - low);
            v = 4 * low;  // the filter takes most of the level away; bring it back near full scale
        }
        previous = white;
        double env = std::min(1.0, t / 0.001) * Exp(-t / tau);
        if (length - t < EDGE_FADE) env *= std::max(0.0, (length - t) / EDGE_FADE);
        Add(first + i, gain * env * v);
    }
}

void Track::AddEcho(double delay, double gain) {
    // Reading from a copy gives a single repeat; reading the live buffer would echo the echoes
    // too.
    std::vector<double> dry = samples_;
    int64_t offset = ToSample(delay);
    for (int64_t i = 0; i < size(); ++i) Add(i + offset, gain * dry[static_cast<size_t>(i)]);
}

void Track::Mix(const Track& other, double gain) {
    for (int64_t i = 0; i < other.size(); ++i) Add(i, gain * other.samples_[static_cast<size_t>(i)]);
}

double Track::Peak() const {
    double loudest = 0;
    for (double s : samples_) loudest = std::max(loudest, std::fabs(s));
    return loudest;
}

std::vector<int16_t> Track::ToPcm16(double peak) const {
    double loudest = Peak();
    // A silent track gets scale 0, which avoids dividing by zero. With peak 0.6 and a loudest
    // sample of 1.5 the scale is 0.4, and that sample becomes 19660.
    double scale = loudest > 0 ? peak / loudest : 0;
    std::vector<int16_t> out(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) {
        double v = std::clamp(samples_[i] * scale, -1.0, 1.0);
        out[i] = static_cast<int16_t>(std::lround(v * 32767));
    }
    return out;
}

}  // namespace synth
