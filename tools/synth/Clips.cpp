// The clip recipes. Sections: instruments; the two music loops; the six effects.
#include "tools/synth/Clips.h"

#include <utility>

#include "tools/synth/DspMath.h"
#include "tools/synth/Track.h"

namespace synth {
namespace {

// --- instruments: a Note preset per sound, started at `start` for `hold` seconds ---

using Partials = std::vector<std::pair<double, double>>;

// The timing and pitch every preset starts from.
Note NoteAt(double start, double hold, double release, double midi, double gain) {
    // Fields not set here keep the Note defaults, such as full sustain and no decay, so a preset
    // lists only what differs.
    Note n;
    n.start = start;
    n.hold = hold;
    n.release = release;
    n.hz = NoteHz(midi);
    n.gain = gain;
    return n;
}

// The hold is fixed, so a pluck rings for 0.65 s whatever the tempo. With brightTau 0.25 the
// fourth partial fades four times as fast as the first (0.0625 s per 1/e), so the tone dulls as it
// rings.
Note Pluck(double start, double midi, double gain) {
    Note n = NoteAt(start, 0.35, 0.3, midi, gain);
    n.partials = Partials{{1, 1}, {2, 0.5}, {3, 0.25}, {4, 0.12}};
    n.attack = 0.004;
    n.tau = 0.5;
    n.brightTau = 0.25;
    return n;
}

// The 0.8 s release runs on past `hold` while the next chord takes 0.5 s to rise, so pads held for
// a full bar cross-fade. In a looping track the last pad fades out under the first.
Note Pad(double start, double hold, double midi, double gain) {
    Note n = NoteAt(start, hold, 0.8, midi, gain);
    n.partials = Partials{{1, 1}, {2, 0.15}, {3, 0.08}};
    n.attack = 0.5;
    n.detune = 7;
    return n;
}

// With brightTau at 0 the partials keep their balance for the whole note. GameMusic passes 0.15,
// so there the fourth partial fades at 0.0375 s per 1/e and each note darkens quickly.
Note Bass(double start, double hold, double midi, double gain, double brightTau = 0) {
    Note n = NoteAt(start, hold, 0.08, midi, gain);
    n.partials = Partials{{1, 1}, {2, 0.45}, {3, 0.2}, {4, 0.1}};
    n.attack = 0.008;
    n.decay = 0.25;
    n.sustain = 0.7;
    n.brightTau = brightTau;
    return n;
}

// The vibrato waits 0.25 s, so short notes stay almost straight and it is heard mainly on long
// ones.
Note Flute(double start, double hold, double midi, double gain) {
    Note n = NoteAt(start, hold, 0.25, midi, gain);
    n.partials = Partials{{1, 1}, {2, 0.25}, {3, 0.06}};
    n.attack = 0.05;
    n.vibratoDepth = 0.15;
    n.vibratoRate = 5;
    n.vibratoDelay = 0.25;
    return n;
}

Note Lead(double start, double hold, double midi, double gain) {
    Note n = NoteAt(start, hold, 0.08, midi, gain);
    n.partials = Partials{{1, 1}, {2, 0.3}, {3, 0.35}, {4, 0.1}, {5, 0.15}, {7, 0.05}};
    n.attack = 0.01;
    n.decay = 0.1;
    n.sustain = 0.75;
    n.vibratoDepth = 0.12;
    n.vibratoDelay = 0.2;
    n.vibratoRate = 5.5;
    return n;
}

Note Stab(double start, double midi, double gain) {
    Note n = NoteAt(start, 0.1, 0.1, midi, gain);
    n.partials = Partials{{1, 1}, {2, 0.5}, {3, 0.33}, {4, 0.25}, {5, 0.2}, {6, 0.16}};
    n.attack = 0.003;
    n.brightTau = 0.08;
    return n;
}

// The level falls through tau from the start, so `hold` mostly decides when the ringing is cut:
// after 0.8 s about a tenth is left.
Note Bell(double start, double hold, double midi, double gain) {
    Note n = NoteAt(start, hold, 0.1, midi, gain);
    // Slightly stretched upper partials give the metal its shimmer.
    n.partials = Partials{{1, 1}, {2, 0.4}, {3, 0.2}, {4.2, 0.12}, {5.4, 0.08}};
    n.attack = 0.002;
    n.tau = 0.35;
    n.brightTau = 0.4;
    return n;
}

Note Brass(double start, double hold, double midi, double gain) {
    Note n = NoteAt(start, hold, 0.12, midi, gain);
    n.partials.clear();
    for (int k = 1; k <= 8; ++k) n.partials.emplace_back(k, 1.0 / k);  // a bright, saw-like tone
    n.attack = 0.02;
    n.decay = 0.1;
    n.sustain = 0.8;
    return n;
}

// The body lists no partials, so AddNote plays it as a plain 185 Hz sine beneath the noise.
void Snare(Track& t, double start, double gain, uint32_t seed) {
    t.AddNoise(start, 0.2, 0.06, gain, seed, NoiseColor::Bright);
    Note body;
    body.start = start;
    body.hold = 0.12;
    body.release = 0.05;
    body.hz = 185;
    body.gain = gain * 0.8;
    body.attack = 0.001;
    body.tau = 0.05;
    t.AddNote(body);
}

void Hat(Track& t, double start, double gain, uint32_t seed) {
    t.AddNoise(start, 0.05, 0.015, gain, seed, NoiseColor::Bright);
}

// A melody as (MIDI note or REST, length in beats), played from `start` one after another.
constexpr double REST = -1;
using Phrase = std::vector<std::pair<double, double>>;

// `beat` is the seconds per unit of length, and `make` turns (start, hold, midi) into a Note. The
// hold passed is the full slot; callers shorten it themselves. A REST adds no note but still moves
// time on: {REST, 0.5} at 0.5 s per beat leaves 0.25 s free.
template <class MakeNote>
void PlayPhrase(Track& t, const Phrase& phrase, double start, double beat, MakeNote make) {
    double at = start;
    for (auto [midi, beats] : phrase) {
        if (midi != REST) t.AddNote(make(at, beats * beat, midi));
        at += beats * beat;
    }
}

// --- music: loops whose length is a whole number of bars ---

struct Chord {
    double root;                  // bass note
    std::vector<double> voicing;  // pad or stab notes
    std::vector<double> arp;      // four notes, low to high
};

// Each voice has its own looping track, so an echo can be put on the arpeggio and melody without
// touching the bass or shaker.
Clip HomeMusic() {
    // 80 beats per minute, four bars of four: 12 s.
    constexpr double BEAT = 0.75;
    constexpr double BAR = 4 * BEAT;
    const std::vector<Chord> chords = {
        {48, {60, 64, 67, 71}, {72, 76, 79, 84}},  // C major seventh
        {45, {60, 64, 69}, {69, 72, 76, 81}},      // A minor
        {41, {60, 65, 69}, {65, 69, 72, 77}},      // F major
        {43, {59, 62, 67}, {67, 71, 74, 79}},      // G major
    };
    const double length = BAR * chords.size();
    Track pad(length, true), arp(length, true), bass(length, true), melody(length, true),
        shaker(length, true);
    // Indexes into Chord::arp, which must therefore hold four notes here. Over the first chord it
    // plays 72 76 79 84 79 76 79 76, eight half beats that fill the bar.
    const int arpOrder[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    // Each hat takes the next seed, so no two share the same noise, yet every run gives the same
    // samples.
    uint32_t seed = 100;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord& c = chords[bar];
        double t0 = bar * BAR;
        for (double note : c.voicing) pad.AddNote(Pad(t0, BAR, note, 0.12));
        for (int i = 0; i < 8; ++i) arp.AddNote(Pluck(t0 + i * BEAT / 2, c.arp[arpOrder[i]], 0.22));
        // The root fills beats one and two; the note a fifth above (48 to 55) starts on beat
        // three. It ends about 0.76 s later, leaving the fourth beat almost free of bass.
        bass.AddNote(Bass(t0, 1.9 * BEAT, c.root, 0.5));
        bass.AddNote(Bass(t0 + 2 * BEAT, 0.9 * BEAT, c.root + 7, 0.4));
        for (int i = 0; i < 4; ++i) Hat(shaker, t0 + (i + 0.5) * BEAT, 0.05, seed++);
    }
    // Each row adds up to four beats, 16 in all, matching the four chords. A longer tune would
    // wrap round and sound over its own beginning.
    const Phrase tune = {
        {76, 1.5}, {74, 0.5}, {72, 1}, {67, 1},  // over C
        {69, 1.5}, {72, 0.5}, {76, 2},           // over A minor
        {77, 1.5}, {76, 0.5}, {72, 1}, {69, 1},  // over F
        {71, 1},   {74, 1},   {79, 2},           // over G, leading back to the top
    };
    // The hold gives up 0.05 s but the release lasts 0.25 s, so each note overlaps the next by 0.2
    // s and the line sounds joined.
    PlayPhrase(melody, tune, 0, BEAT,
               [](double at, double hold, double midi) { return Flute(at, hold - 0.05, midi, 0.3); });
    // Echoes must come before the mix, which copies the tracks as they stand. The delay of 0.5625
    // s is one and a half plucks, so the repeats fall between the plucks.
    arp.AddEcho(0.75 * BEAT, 0.3);
    melody.AddEcho(BEAT, 0.2);

    Track mix(length, true);
    mix.Mix(pad, 1);
    mix.Mix(arp, 1);
    mix.Mix(bass, 1);
    mix.Mix(melody, 1);
    mix.Mix(shaker, 1);
    return Clip{"homeMusic", mix.ToPcm16(0.6)};
}

// Eight bars play the four-chord progression twice under one tune of 32 beats. The arp lists stay
// empty because nothing here reads them.
Clip GameMusic() {
    // 120 beats per minute, eight bars of four: 16 s.
    constexpr double BEAT = 0.5;
    constexpr double BAR = 4 * BEAT;
    const std::vector<Chord> progression = {
        {45, {60, 64, 69}, {}},  // A minor
        {41, {60, 65, 69}, {}},  // F major
        {48, {60, 64, 67}, {}},  // C major
        {43, {59, 62, 67}, {}},  // G major
    };
    constexpr int BARS = 8;
    const double length = BAR * BARS;
    Track drums(length, true), bass(length, true), stabs(length, true), pad(length, true), lead(length, true);
    uint32_t seed = 500;
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& c = progression[static_cast<size_t>(bar) % progression.size()];
        double t0 = bar * BAR;
        for (int beat = 0; beat < 4; ++beat) {
            double tb = t0 + beat * BEAT;
            drums.AddKick(tb, 0.55);
            // The order of these calls fixes which seed each hit gets: beat one's hats use 500 and
            // 501, then the first snare 502. Adding or moving a hit changes the noise of all later
            // ones.
            if (beat == 1 || beat == 3) Snare(drums, tb, 0.3, seed++);
            Hat(drums, tb, 0.06, seed++);
            Hat(drums, tb + BEAT / 2, 0.12, seed++);
            // The stabs sit on the off-beat and last 0.2 s in all, so they are silent again before
            // the next kick.
            for (double note : c.voicing) stabs.AddNote(Stab(tb + BEAT / 2, note, 0.08));
        }
        // The last bar rolls into the top of the loop.
        if (bar == BARS - 1) {
            // These hits land 1.75 s and 1.875 s into the bar. The last one's 0.2 s of noise
            // outlasts the loop and wraps onto the first beat.
            Snare(drums, t0 + 3.5 * BEAT, 0.2, seed++);
            Snare(drums, t0 + 3.75 * BEAT, 0.25, seed++);
        }
        for (int i = 0; i < 8; ++i) {
            // Even steps play the root and odd steps the octave above, so A minor gives 45, 57,
            // 45, 57 and so on.
            double midi = c.root + (i % 2 ? 12 : 0);
            bass.AddNote(Bass(t0 + i * BEAT / 2, 0.18, midi, 0.35, 0.15));
        }
        for (double note : c.voicing) pad.AddNote(Pad(t0, BAR, note, 0.05));
    }
    const Phrase tune = {
        {76, 1},   {81, 0.5}, {79, 0.5}, {76, 1},   {74, 0.5},   {72, 0.5},  // A minor
        {72, 1},   {74, 0.5}, {76, 0.5}, {72, 1},   {69, 1},                 // F
        {67, 0.5}, {72, 0.5}, {76, 0.5}, {79, 0.5}, {76, 1},     {74, 1},    // C
        {74, 1},   {71, 0.5}, {74, 0.5}, {79, 1.5}, {REST, 0.5},             // G
        {76, 0.5}, {76, 0.5}, {81, 1},   {84, 0.5}, {83, 0.5},   {81, 1},    // A minor
        {81, 0.5}, {79, 0.5}, {77, 1},   {76, 1},   {72, 1},                 // F
        {76, 0.5}, {79, 0.5}, {84, 1},   {83, 0.5}, {79, 0.5},   {76, 1},    // C
        {74, 1},   {79, 1},   {71, 1},   {74, 1},                            // G, back to the top
    };
    // The shortest slot is 0.25 s, which leaves a hold of 0.21 s; taking off more than the slot
    // would make the hold negative.
    PlayPhrase(lead, tune, 0, BEAT,
               [](double at, double hold, double midi) { return Lead(at, hold - 0.04, midi, 0.28); });
    lead.AddEcho(0.75 * BEAT, 0.25);

    Track mix(length, true);
    // Only the ratios between these gains matter, since ToPcm16 rescales the sum to its own peak.
    mix.Mix(drums, 0.6);
    mix.Mix(bass, 0.9);
    mix.Mix(stabs, 1);
    mix.Mix(pad, 1);
    mix.Mix(lead, 1.1);
    return Clip{"gameMusic", mix.ToPcm16(0.7)};  // drums raise the peaks: a higher ceiling evens the loudness
}

// --- effects: short, each with its own character ---

Clip ButtonClick() {
    Track t(0.09, false);
    Note tick;
    tick.hz = 1500;
    tick.hold = 0.06;
    tick.release = 0.015;
    tick.partials = Partials{{1, 1}, {2, 0.4}};
    tick.attack = 0.001;
    tick.tau = 0.015;
    t.AddNote(tick);
    // Copied once the tick is complete, so the body shares its timing, partials and attack and
    // changes only pitch, level and decay.
    Note body = tick;
    body.hz = 700;
    body.gain = 0.5;
    body.tau = 0.01;
    t.AddNote(body);
    t.AddNoise(0, 0.008, 0.002, 0.4, 7, NoiseColor::Bright);
    return Clip{"buttonClick", t.ToPcm16(0.55)};
}

// The pitch rises from note 62 towards 76, about 294 to 659 Hz, and gets there just after the
// release begins.
Clip Jump() {
    Track t(0.26, false);
    Note whoop;
    whoop.hz = NoteHz(62);
    whoop.glideSemitones = 14;
    whoop.glideTime = 0.16;
    whoop.hold = 0.15;
    whoop.release = 0.08;
    whoop.partials = Partials{{1, 1}, {2, 0.35}, {3, 0.15}};
    whoop.attack = 0.006;
    t.AddNote(whoop);
    return Clip{"jump", t.ToPcm16(0.5)};
}

// A kick lasts four times its tau, here 0.24 s, so it fits in the track; a non-looping track drops
// whatever runs past its end.
Clip Landing() {
    Track t(0.32, false);
    t.AddKick(0, 1, 150, 55, 0.06);
    t.AddNoise(0, 0.12, 0.035, 0.8, 11, NoiseColor::Dull);
    return Clip{"landing", t.ToPcm16(0.6)};
}

Clip Checkpoint() {
    Track t(1.15, false);
    const double notes[4] = {84, 88, 91, 96};  // C E G C, rising
    for (int i = 0; i < 4; ++i) {
        double start = 0.08 * i;
        // Later bells get shorter holds, so all four stop together at 1.05 s: the last starts at
        // 0.24 s and holds for 0.71 s.
        t.AddNote(Bell(start, 0.95 - start, notes[i], 0.5));
    }
    return Clip{"checkpoint", t.ToPcm16(0.75)};
}

Clip Victory() {
    Track t(2.5, false);
    // Played with a beat of 1.0, so these lengths are seconds. They add up to 1.1, which is FINAL;
    // change one and the closing chord no longer follows directly.
    const Phrase fanfare = {{67, 0.15}, {72, 0.15}, {76, 0.15}, {79, 0.35}, {76, 0.15}, {79, 0.15}};
    PlayPhrase(t, fanfare, 0, 1.0,
               [](double at, double hold, double midi) { return Brass(at, hold - 0.02, midi, 0.6); });
    constexpr double FINAL = 1.1;
    Note top = Brass(FINAL, 0.9, 84, 0.6);
    top.release = 0.35;
    top.vibratoDepth = 0.15;
    top.vibratoDelay = 0.2;
    t.AddNote(top);
    for (double midi : {60.0, 64.0, 67.0}) {
        Note under = Brass(FINAL, 0.9, midi, 0.3);
        under.release = 0.35;
        t.AddNote(under);
    }
    t.AddKick(FINAL, 0.6, 90, 60, 0.25);
    const double sparkle[3] = {96, 100, 103};
    for (int i = 0; i < 3; ++i) t.AddNote(Bell(FINAL + 0.1 * i, 0.8, sparkle[i], 0.12));
    return Clip{"victory", t.ToPcm16(0.8)};
}

// The first three notes last 0.31 s in steps of 0.32 s, so they stay separate. The fourth is
// longer and wavers.
Clip Fail() {
    Track t(1.8, false);
    const double notes[4] = {67, 66, 65, 64};  // a drooping line, each step a semitone down
    for (int i = 0; i < 4; ++i) {
        Note n;
        n.start = 0.32 * i;
        n.hz = NoteHz(notes[i]);
        n.hold = i < 3 ? 0.25 : 0.5;
        n.release = i < 3 ? 0.06 : 0.25;
        n.partials = Partials{{1, 1}, {2, 0.5}, {3, 0.33}, {4, 0.2}, {5, 0.12}};
        n.attack = 0.03;
        n.glideSemitones = -0.5;
        // Must follow the hold set above: the pitch sinks half a semitone across the whole hold,
        // so 67 reaches 66.5 before 66 begins.
        n.glideTime = n.hold;
        if (i == 3) {
            n.vibratoDepth = 0.35;
            n.vibratoRate = 6;
            n.vibratoDelay = 0.05;
        }
        n.gain = 0.9;
        t.AddNote(n);
    }
    return Clip{"fail", t.ToPcm16(0.6)};
}

}  // namespace

// Every recipe builds its own tracks from fixed seeds, so the calls do not affect each other and
// only the order of the result depends on this list.
std::vector<Clip> MakeClips() {
    std::vector<Clip> clips;
    clips.push_back(HomeMusic());
    clips.push_back(GameMusic());
    clips.push_back(ButtonClick());
    clips.push_back(Victory());
    clips.push_back(Fail());
    clips.push_back(Checkpoint());
    clips.push_back(Jump());
    clips.push_back(Landing());
    return clips;
}

}  // namespace synth
