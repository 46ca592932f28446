#pragma once
// A mono mixing buffer and the instruments that add notes to it. A looping track wraps every
// sound that runs past its end round to its start, so the loop point is as smooth as any other
// moment of the tune.
#include <cstdint>
#include <utility>
#include <vector>

namespace synth {

enum class NoiseColor {
    Bright,  // white noise with the lows taken out (a first difference)
    Dull,    // white noise through a low-pass around 400 Hz
};

// One pitched note: partials over an envelope, with optional glide, vibrato and chorus.
struct Note {
    double start = 0;  // seconds
    double hold = 0;   // seconds from the start until the release begins
    double hz = 440;
    double gain = 1;
    std::vector<std::pair<double, double>> partials;  // (frequency ratio, amplitude); empty: a pure sine
    double attack = 0.005;                            // seconds
    double decay = 0;                                 // seconds from peak to sustain
    double sustain = 1;                               // level after the decay
    double release = 0.05;                            // seconds to silence after `hold`
    double tau = 0;             // > 0: the note also dies away exponentially (seconds per 1/e)
    double brightTau = 0;       // > 0: partial k dies away with brightTau / k (a plucked string)
    double glideSemitones = 0;  // the pitch slides this far (up or down) over glideTime
    double glideTime = 0;
    double vibratoDepth = 0;    // semitones
    double vibratoRate = 5;     // Hz
    double vibratoDelay = 0.2;  // seconds before the vibrato sets in
    double detune = 0;          // cents of a second, chorused copy (0: none)
};

class Track {
public:
    Track(double seconds, bool loop);
    int64_t size() const { return static_cast<int64_t>(samples_.size()); }
    bool Loops() const { return loop_; }

    void Add(int64_t index, double value);
    void AddNote(const Note& note);
    // A bass drum: a sine falling from `fromHz` to `toHz`, dying away over `tau`.
    void AddKick(double start, double gain, double fromHz = 120, double toHz = 45, double tau = 0.12);
    // Noise over a fast decay: bright for hats and the snare's rattle, dull for thuds.
    void AddNoise(double start, double length, double tau, double gain, uint32_t seed, NoiseColor color);
    // Repeats the whole track delayed by `delay` seconds at `gain`, wrapping when it loops.
    void AddEcho(double delay, double gain);
    void Mix(const Track& other, double gain);

    double Peak() const;
    // Scales the loudest sample to `peak` (0..1) and converts to 16-bit.
    std::vector<int16_t> ToPcm16(double peak) const;

private:
    std::vector<double> samples_;
    bool loop_;
};

}  // namespace synth
