/*
 * Defines two separate record types for the store tests, one listing scalars, an enum, a nested
 * struct and vectors for the serialiser, the other holding a single int, so tests can save two
 * types side by side.
 */
#pragma once
// Record types of the store's own tests: every kind of field the serialiser handles.
#include <cstdint>
#include <string>
#include <vector>

#include "game/lib/store/BaseData.h"

namespace store_test {

// The gaps matter: Sleepy is 7 but third in order, so value and position cannot be confused.
enum class Mood { Calm = 0, Brave = 2, Sleepy = 7 };

struct Badge {
    std::string title;
    int level = 0;
    BRAMBLE_FIELDS(title, level)
    bool operator==(const Badge&) const = default;
};

class SampleRecord : public Bramble::BaseData<SampleRecord> {
public:
    // Tests pass this same text to RecordPath() and RecordSeq(), so both must change together.
    static constexpr const char* CLASS_NAME = "SampleRecord";

    int count = 0;
    std::string label;
    bool flag = false;
    int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    Badge badge;
    std::vector<Badge> badges;
    // Not stored.
    int transient = 0;

    BRAMBLE_FIELDS(count, label, flag, big, ratio, precise, mood, numbers, badge, badges)
};

class OtherRecord : public Bramble::BaseData<OtherRecord> {
public:
    static constexpr const char* CLASS_NAME = "OtherRecord";
    int value = 0;
    BRAMBLE_FIELDS(value)
};

}  // namespace store_test
