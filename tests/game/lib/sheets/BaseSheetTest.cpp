/*
 * Checks the static row table that each sheet class gets from BaseSheet. Init installs a shared
 * vector, Get returns a pointer to the first row its predicate accepts, and an ErrorReturn value
 * chooses what comes back when no row matches. Two small row classes let the tests show that one
 * class's table does not serve another. The tables outlive a single test, so the fixture clears
 * both before and after each one, and a test that counts log lines creates its LogCapture before
 * the calls it watches.
 */
#include "game/lib/sheets/BaseSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Gridmill::ErrorReturn;

class FruitSheet : public Gridmill::BaseSheet<FruitSheet> {
public:
    GRIDMILL_SHEET_NAME(FruitSheet)
    int id = 0;
    int weight = 0;
};

class VeggieSheet : public Gridmill::BaseSheet<VeggieSheet> {
public:
    GRIDMILL_SHEET_NAME(VeggieSheet)
    int id = 0;
};

std::shared_ptr<std::vector<FruitSheet>> Fruits(std::vector<int> weights) {
    auto rows = std::make_shared<std::vector<FruitSheet>>();
    for (int w : weights) {
        FruitSheet row;
        // The id is the row's index, taken before the push, so rows with equal weights can still
        // be told apart.
        row.id = static_cast<int>(rows->size());
        row.weight = w;
        rows->push_back(row);
    }
    return rows;
}

// The tables are process-wide; every test starts without them.
class BaseSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Data gives a reference, so this assignment drops the table. Init(nullptr) could not do
        // it, since Init ignores null.
        FruitSheet::Data() = nullptr;
        VeggieSheet::Data() = nullptr;
    }
    void TearDown() override { SetUp(); }
};

TEST_F(BaseSheetTest, GetReturnsTheFirstMatchingRow) {
    // Weight 7 stands at indexes 2 and 5; id 2 proves that the search stops at the first.
    FruitSheet::Init(Fruits({1, 1, 7, 1, 1, 7, 1}));
    const FruitSheet* row =
        FruitSheet::Get([](const FruitSheet& r) { return r.weight == 7; }, ErrorReturn::Null);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, 2);
    EXPECT_EQ(row, &FruitSheet::Data()->at(2));
}

TEST_F(BaseSheetTest, NoMatchGivesTheChosenFallBack) {
    FruitSheet::Init(Fruits({3, 4, 5}));
    auto none = [](const FruitSheet&) { return false; };
    EXPECT_EQ(FruitSheet::Get(none, ErrorReturn::Null), nullptr);
    EXPECT_EQ(FruitSheet::Get(none, ErrorReturn::FirstValue), &FruitSheet::Data()->front());
    EXPECT_EQ(FruitSheet::Get(none, ErrorReturn::LastValue), &FruitSheet::Data()->back());
    // A value outside the three named ones acts like Null.
    EXPECT_EQ(FruitSheet::Get(none, static_cast<ErrorReturn>(7)), nullptr);
    EXPECT_EQ(FruitSheet::GetErrorValue(ErrorReturn::LastValue)->id, 2);
}

TEST_F(BaseSheetTest, InitWithNothingKeepsTheInstalledTable) {
    auto first = Fruits({1, 2});
    FruitSheet::Init(first);
    FruitSheet::Init(Fruits({}));
    FruitSheet::Init(nullptr);
    // This compares shared pointers, so the very same vector must still be installed, not just an
    // equal one.
    EXPECT_EQ(FruitSheet::Data(), first);

    auto second = Fruits({9});
    FruitSheet::Init(second);
    EXPECT_EQ(FruitSheet::Data(), second);
}

TEST_F(BaseSheetTest, UninitialisedTableLogsTheErrorAndGivesNoRowWhateverTheFallBack) {
    engine::LogCapture log;
    auto any = [](const FruitSheet&) { return true; };
    for (ErrorReturn e : {ErrorReturn::Null, ErrorReturn::FirstValue, ErrorReturn::LastValue}) {
        EXPECT_EQ(FruitSheet::Get(any, e), nullptr);
    }
    // Each of the three Get calls logs its own error; the message is not limited to the first.
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "Array FruitSheet is not initialized."), 3);
}

TEST_F(BaseSheetTest, EachRowClassHasItsOwnTable) {
    FruitSheet::Init(Fruits({1}));
    engine::LogCapture log;
    EXPECT_EQ(VeggieSheet::Get([](const VeggieSheet&) { return true; }, ErrorReturn::FirstValue), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Array VeggieSheet is not initialized."));
    EXPECT_NE(FruitSheet::Get([](const FruitSheet&) { return true; }, ErrorReturn::Null), nullptr);
}

TEST_F(BaseSheetTest, FallBackOfAMissingOrEmptyTableIsNoRow) {
    engine::LogCapture log;
    EXPECT_EQ(FruitSheet::GetErrorValue(ErrorReturn::FirstValue), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Array FruitSheet is not initialized."));
    EXPECT_EQ(FruitSheet::GetErrorValue(ErrorReturn::Null), nullptr);

    // An empty table can only be installed by writing Data directly.
    FruitSheet::Data() = Fruits({});
    EXPECT_EQ(FruitSheet::Get([](const FruitSheet&) { return true; }, ErrorReturn::LastValue), nullptr);
}

}  // namespace
