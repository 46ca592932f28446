// The made-up player names: the table's size, its repeats, the rule every entry follows and its
// fixed ends; and the random draw the steal mode names its rivals with.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "engine/core/Random.h"
#include "game/parkour/ai/FakeNames.h"

namespace {

// Checks the name table as a whole with regular expressions and exact counts, then the draws made
// from it. The two syllable lists are written as regex alternatives and go straight into the
// patterns, so a new syllable has to be added here before names may use it. The counts are tied to
// the table's present content: changing an entry can shift the distinct, case and suffix totals at
// once.
const char* const FIRST =
    "Akira|Byte|Flare|Haru|Hua|Jin|Kami|Kaze|Liang|Ling|Mei|Neo|Nori|Oni|Rift|Ryu|Shen|Tora|"
    "Vex|Volt|Xiao|Yuki|Zen|Zhen";
// Some syllables, such as Byte and Zen, stand in both lists, while others fit one place only:
// Storm can end a name but not begin it.
const char* const SECOND =
    "Blade|Byte|Core|Dash|Flux|Hua|Jin|Kai|Kei|Ko|Ling|Lock|Mei|Na|Ren|Rift|Shi|Storm|Toru|"
    "Vault|Xun|Zen";

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char may hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST(FakeNames, AThousandEntriesOfWhich752AreDistinctAndEveryRepeatFollowsItsFirst) {
    const auto& names = FakeNames::Names();
    ASSERT_EQ(names.size(), 1000u);
    // The other 248 entries repeat a name already in the table.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 752u);
    // Two calls return the same object, so a reference to the table can be held across calls.
    EXPECT_EQ(&FakeNames::Names(), &names) << "filled once";
}

TEST(FakeNames, EveryEntryIsTwoSyllablesInOneCaseWithAnOptionalNumber) {
    // Group 3 is the suffix in both patterns, which lets the loop read it the same way whichever
    // one matched.
    const std::regex capital(std::string("^(") + FIRST + ")(" + SECOND +
                             ")(|[0-9]{1,2}|_[0-9]{1,2}|-[0-9]{1,2})$");
    const std::regex lower(Lower(std::string("^(") + FIRST + ")(" + SECOND + ")") +
                           "(|[0-9]{1,2}|_[0-9]{1,2}|-[0-9]{1,2})$");
    // "_07" would match, while "_0" and "30" do not: the zero must follow a non-digit and have one
    // more digit after it.
    const std::regex leadingZero("[^0-9]0[0-9]$");
    int capitals = 0, lowers = 0, plain = 0, direct = 0, underscore = 0, hyphen = 0;
    for (const std::string& name : FakeNames::Names()) {
        SCOPED_TRACE(name);
        std::smatch m;
        bool isCapital = std::regex_match(name, m, capital);
        // The second match runs only if the first failed; otherwise it would overwrite the groups
        // in `m`.
        bool isLower = !isCapital && std::regex_match(name, m, lower);
        EXPECT_TRUE(isCapital || isLower);
        EXPECT_FALSE(std::regex_search(name, leadingZero)) << "no leading zeros";
        capitals += isCapital;
        lowers += isLower;
        // A failed match leaves `m` with no groups, so the size is tested before the suffix is
        // read.
        std::string suffix = m.size() > 3 ? m[3].str() : "";
        if (suffix.empty())
            ++plain;
        else if (suffix[0] == '_')
            ++underscore;
        else if (suffix[0] == '-')
            ++hyphen;
        else
            ++direct;
    }
    // Both splits cover the whole table: 637 + 363 = 1000 and 812 + 55 + 76 + 57 = 1000.
    EXPECT_EQ(capitals, 637);
    EXPECT_EQ(lowers, 363);
    EXPECT_EQ(plain, 812);
    EXPECT_EQ(direct, 55);
    EXPECT_EQ(underscore, 76);
    EXPECT_EQ(hyphen, 57);
}

TEST(FakeNames, TheTableBeginsAndEndsWithItsFixedEntries) {
    const auto& names = FakeNames::Names();
    const std::vector<std::string> head = {"VexShi94",   "XiaoToru",    "HaruBlade_81", "RiftDash",
                                           "NoriDash",   "neona",       "kamiflux",     "JinRen",
                                           "shenren-46", "ByteRift_53", "ToraVault",    "NoriRen"};
    const std::vector<std::string> tail = {"JinKo_7",   "kazekei", "VexBlade",
                                           "ZhenStorm", "hualock", "NoriCore"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 12), head);
    EXPECT_EQ(std::vector<std::string>(names.end() - 6, names.end()), tail);
}

TEST(FakeNames, ADrawTakesDistinctEntriesInARandomOrderAndNeverMoreThanTheTable) {
    engine::Random::InitState(11);
    std::vector<std::string> first = FakeNames::Draw(8);
    // The seed is set again because the first draw has moved the generator on.
    engine::Random::InitState(11);
    EXPECT_EQ(FakeNames::Draw(8), first) << "the same seed names the same rivals";
    ASSERT_EQ(first.size(), 8u);
    for (const std::string& name : first)
        EXPECT_NE(std::find(FakeNames::Names().begin(), FakeNames::Names().end(), name),
                  FakeNames::Names().end());
    // Guards against a draw that merely copies the front of the table.
    EXPECT_NE(std::vector<std::string>(FakeNames::Names().begin(), FakeNames::Names().begin() + 8), first);
    EXPECT_TRUE(FakeNames::Draw(0).empty());
    EXPECT_TRUE(FakeNames::Draw(-3).empty());
    // Asking for more than there is gets cut to 1000. An entry here is a place in the table and
    // not a unique name, so a draw can hold the same name twice.
    std::vector<std::string> all = FakeNames::Draw(5000);
    ASSERT_EQ(all.size(), 1000u);
    std::vector<std::string> sorted = all, table = FakeNames::Names();
    std::sort(sorted.begin(), sorted.end());
    std::sort(table.begin(), table.end());
    // Comparing sorted lists also checks how often a name occurs, which comparing sets would miss.
    EXPECT_EQ(sorted, table) << "a permutation of the table, repeats included";
}

}  // namespace
