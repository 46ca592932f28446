#pragma once
// A monkey plays the game: random taps on the interface objects that can be pressed now, stick
// pushes, jumps and drags, so it changes scenes through the real buttons and reaches every
// scene a player can. Invariants are checked as it goes; a break is logged, written as a
// "monkey_break" event and counted, and the run ends with exit code 3.
//   hopscape --headless --monkey SEED --seconds S
// The same seed gives the same run.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Monkey {
public:
    // Starts playing with this seed (adds the per-frame step). Idempotent per run.
    static void Start(uint64_t seed);
    static bool Active();
    // An invariant: empty text while it holds, otherwise what broke. Checked every
    // `everyFrames` frames. The engine adds its own ("no destroyed object is offered to tap").
    static void AddInvariant(const std::string& name, std::function<std::string()> check,
                             int everyFrames = 1);
    // Invariant breaks so far, and the actions taken.
    static int Breaks();
    static int Actions();
    // Forgets the run (tests).
    static void Reset();
    // The end of the run: closes the active scene and checks that no object outlives it but
    // those kept across loads, then the summary event; false when an invariant broke.
    static bool Finish();
};

}  // namespace engine
