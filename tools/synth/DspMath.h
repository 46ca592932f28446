#pragma once
// Sine and exponential in plain arithmetic, so the clips come out bit for bit the same on every
// machine and C library (the committed WAV files are checked against a fresh run).
#include <cstdint>

namespace synth {

inline constexpr double PI = 3.14159265358979323846;
inline constexpr int SAMPLE_RATE = 44100;  // frames per second of every clip

// sin(2 * pi * cycles).
double SinCycles(double cycles);
// e^x for the ranges envelopes and pitch use (|x| below ~700).
double Exp(double x);
// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz); fractions bend between notes.
double NoteHz(double midi);

// A small deterministic noise source: uniform values in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    double Next();

private:
    uint32_t state_;
};

}  // namespace synth
