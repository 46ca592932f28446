#pragma once
// The fixed table of made-up player names the steal mode names its rival players from: 1000
// entries, some repeating an earlier one, each a first and a second syllable in one of two
// cases, sometimes followed by a number (VexShi94, kamiflux, HaruBlade_81, shenren-46).
#include <string>
#include <vector>

class FakeNames {
public:
    static constexpr int COUNT = 1000;

    // The whole table, filled on first use and read-only afterwards.
    static const std::vector<std::string>& Names();
    // `count` entries in a random order: every entry gets a uniform key in [0, 1] and the
    // entries with the lowest keys are taken (ties keep the table's order). Two picks may carry
    // the same name, since the table repeats names. Never more than the table holds.
    static std::vector<std::string> Draw(int count);
};
