// The parkour profile: launches, names, checkpoint progress, skins and the daily gift.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/lib/store/BaoMatNhanh.h"
#include "game/lib/store/JsonWrapper.h"
#include "support/TempDir.h"

namespace {

// Skin lists of the given lengths (character, backpack, face, pet).
std::shared_ptr<RefData> Skins(int characters, int backpacks, int faces, int pets) {
    // Only the lengths matter here: resize fills the lists with default entries, and a launch
    // turns each length into the total of its kind, so 14 character entries give
    // characterSkin.total 14.
    auto ref = std::make_shared<RefData>();
    ref->characterInfos.resize(characters);
    ref->backInfos.resize(backpacks);
    ref->faceInfos.resize(faces);
    ref->petInfos.resize(pets);
    return ref;
}

// The profile in a fresh store folder; Restart() stands for the next launch.
class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        // The old path is read before Configure replaces it, because TearDown has to put it back.
        // Restart comes last, so the store is set up with the temporary folder already in place.
        previous_ = engine::Paths::PersistentDataPath();
        engine::Paths::Configure(dir_.Path());
        Restart();
    }
    void TearDown() override {
        // The cached profile and the store are static and would outlive the test, so both are
        // dropped before the path goes back.
        UserData::ResetCache();
        Bramble::LocalData::ResetInstance();
        engine::Paths::Configure(previous_);
    }
    static void Restart() {
        // Each call builds the store from the same two bytes, so a later launch in the same folder
        // can read what an earlier one saved.
        Bramble::LocalData::Init(std::make_shared<Bramble::BaoMatNhanh>(Bramble::Bytes{0x42, 0x17}),
                                 std::make_shared<Bramble::JsonWrapper>());
        // Without this, the next UserData::Cache() would hand back the old object with its unsaved
        // changes, and a test could not tell stored data from data in memory.
        UserData::ResetCache();
    }
    // What application start-up does with the profile.
    static UserData& Launch(const RefData& ref) {
        // Init runs first, so SetName gets the name as Init left it. Save comes last, so the
        // raised launch count, the id and the name all reach the store.
        UserData& user = UserData::Cache();
        user.Init(ref);
        user.SetName(user.name);
        user.Save();
        return user;
    }

    // The lengths are large enough for the starter skins: character 9 is one of 14, backpack 5 is
    // the last of 6 and pet 13 the last of 14. Shorter lists would change what a launch grants.
    std::shared_ptr<RefData> ref_ = Skins(14, 6, 8, 14);

private:
    // gtest builds a new fixture object for each test, so this member gives each test its own
    // folder and no profile stored by another test.
    hopscape_test::TempDir dir_{"hopscape-profile"};
    std::string previous_;
};

}  // namespace

TEST_F(Profile, FreshProfileIsStoredInDeclarationOrder) {
    // The text is compared character by character, so adding, renaming or moving a stored field
    // fails here. The total of a skin kind is not among the stored fields.
    EXPECT_EQ(
        Bramble::JsonWrapper::ToJson(UserData::Cache()),
        R"({"openApp":0,"levels":[],"adsCount":0,"id":0,"avatarId":0,"name":"","claimDaily":0,"dailyIndex":0,)"
        R"("characterSkin":{"equipId":0,"ownedId":[],"newId":0},"backSkin":{"equipId":0,"ownedId":[],"newId":0},)"
        R"("faceSkin":{"equipId":0,"ownedId":[],"newId":0},"petSkin":{"equipId":0,"ownedId":[],"newId":0}})");
}

TEST_F(Profile, FirstAndSecondLaunch) {
    UserData& first = Launch(*ref_);
    EXPECT_EQ(first.openApp, 1);
    EXPECT_TRUE(first.FirstOpen());
    // The id has five digits, from 10000 up to 99998, since the upper bound is exclusive. The
    // default name below is built from it.
    EXPECT_GE(first.id, 10000);
    EXPECT_LT(first.id, 99999);
    EXPECT_EQ(first.Name(), "Player " + std::to_string(first.id));
    // A fresh profile has claimDaily 0, which lies far more than 23 hours back, and dailyIndex 0,
    // so the first gift is ready at once.
    EXPECT_TRUE(first.CanClaimDaily());
    // Starter skins are owned, not worn.
    EXPECT_EQ(first.characterSkin.ownedId, std::vector<int>{9});
    EXPECT_EQ(first.backSkin.ownedId, std::vector<int>{5});
    EXPECT_EQ(first.petSkin.ownedId, std::vector<int>{13});
    EXPECT_TRUE(first.faceSkin.ownedId.empty());
    EXPECT_EQ(first.characterSkin.CurrentId(), 0);
    // Copied by value, because first refers to the cached profile that Restart drops.
    const int id = first.id;
    const std::string name = first.name;

    Restart();
    UserData& second = Launch(*ref_);
    // The count continues from the stored 1, and FirstOpen no longer holds at 2.
    EXPECT_EQ(second.openApp, 2);
    EXPECT_FALSE(second.FirstOpen());
    EXPECT_EQ(second.id, id);
    EXPECT_EQ(second.name, name);
    EXPECT_EQ(second.characterSkin.ownedId, std::vector<int>{9});  // not granted twice
    // The total is not stored, so every launch has to work it out again from the skin lists.
    EXPECT_EQ(second.characterSkin.total, 14);
}

TEST_F(Profile, StarterSkinsNeedTheirKindToHaveThem) {
    // Ids start at 0, so nine characters end at id 8 and thirteen pets at id 12. Six backpacks
    // still include id 5, which shows that each kind is decided separately.
    UserData& user = Launch(*Skins(9, 6, 1, 13));  // character 9 and pet 13 do not exist here
    EXPECT_TRUE(user.characterSkin.ownedId.empty());
    EXPECT_EQ(user.backSkin.ownedId, std::vector<int>{5});
    EXPECT_TRUE(user.petSkin.ownedId.empty());
}

TEST_F(Profile, EmptySkinListLogsAndActsAsOneSkin) {
    // The capture has to exist before the launch, since the error is logged while the profile is
    // set up. The face list alone is empty, hence exactly one message.
    engine::LogCapture capture;
    UserData& user = Launch(*Skins(14, 6, 0, 14));
    EXPECT_EQ(capture->Count(engine::LogLevel::Error, "SkinSelectionData total=0"), 1);
    // A total of 0 is raised to 1, which leaves id 0 as the one valid skin. It counts as owned
    // without being listed in ownedId.
    EXPECT_EQ(user.faceSkin.total, 1);
    EXPECT_TRUE(user.IsOwned(SkinType::Face, 0));
    EXPECT_FALSE(user.IsOwned(SkinType::Face, 1));
}

TEST(UserDataSaveName, VariantsShareTheBaseName) {
    struct Case {
        const char* scene;
        const char* saveName;
    };
    // The name is cut at its first underscore, unless that is the first character:
    // "Volcano_Lava_Hard" is cut at index 7, while "_Secret" stays whole because nothing would be
    // left of it.
    const Case cases[] = {
        {"Volcano", "Volcano"},
        {"Volcano_Lava", "Volcano"},
        {"Volcano_Lava_Hard", "Volcano"},
        {"_Secret", "_Secret"},
        {"Level_", "Level"},
        {"", ""},
        {"_", "_"},
    };
    for (const Case& c : cases) EXPECT_EQ(UserData::GetSaveName(c.scene), c.saveName) << c.scene;
}

TEST(UserDataCheckpoint, ProgressIsKeptPerSaveName) {
    UserData user;
    EXPECT_EQ(user.GetCurrentCheckpoint("Volcano"), 0);
    EXPECT_FALSE(user.SetCurrentCheckpoint("Volcano", -1));
    // Neither the read nor the refused negative value may leave an entry behind.
    EXPECT_TRUE(user.levels.empty());

    EXPECT_TRUE(user.SetCurrentCheckpoint("Volcano_Lava", 0));  // a new entry counts as a change
    // The variant above stored its 0 under "Volcano", so this call finds the same value there and
    // reports no change.
    EXPECT_FALSE(user.SetCurrentCheckpoint("Volcano", 0));
    EXPECT_TRUE(user.SetCurrentCheckpoint("Volcano", 4));
    EXPECT_EQ(user.GetCurrentCheckpoint("Volcano_Lava"), 4);
    EXPECT_TRUE(user.SetCurrentCheckpoint("Volcano_Lava", 2));  // progress may go down
    EXPECT_EQ(user.GetCurrentCheckpoint("Volcano"), 2);

    EXPECT_TRUE(user.SetCurrentCheckpoint("_Secret", 1));
    EXPECT_EQ(user.GetCurrentCheckpoint("_Secret"), 1);
    // Six set calls leave two entries, in the order in which the save names were first stored.
    ASSERT_EQ(user.levels.size(), 2u);
    EXPECT_EQ(user.levels[0].name, "Volcano");
    EXPECT_EQ(user.levels[1].name, "_Secret");
}

TEST(UserDataBestTime, OnlyAFasterFinishReplacesTheBest) {
    struct Step {
        const char* scene;
        float seconds;
        bool kept;
        float bestAfter;  // of the save name "Meadow"
    };
    // The rows build on each other, so their order matters. NaN needs its own row because every
    // ordered comparison with it is false, so a test for seconds <= 0 alone would let it through.
    // Later, 90 loses to 80.5, and 62.25 from the variant replaces it.
    const Step steps[] = {
        {"Meadow", 0, false, 0},                                        // not a time
        {"Meadow", -3, false, 0},                                       //
        {"Meadow", std::numeric_limits<float>::quiet_NaN(), false, 0},  //
        {"Meadow", 80.5f, true, 80.5f},                                 // the first finish
        {"Meadow_Night", 90, false, 80.5f},                             // a variant shares the entry
        {"Meadow", 80.5f, false, 80.5f},                                // a tie is not a new best
        {"Meadow_Night", 62.25f, true, 62.25f},
    };
    // One profile serves all rows; a new one per row would make the 90 a first finish and so a
    // best time.
    UserData user;
    for (const Step& s : steps) {
        EXPECT_EQ(user.SubmitRunTime(s.scene, s.seconds), s.kept) << s.scene << " " << s.seconds;
        EXPECT_FLOAT_EQ(user.GetBestTime("Meadow"), s.bestAfter) << s.scene << " " << s.seconds;
    }
    ASSERT_EQ(user.levels.size(), 1u);
    EXPECT_EQ(user.levels[0].cp, 0);  // a time alone does not move the progress
    // An unknown level reads as 0, the same value that stands for no finish yet.
    EXPECT_EQ(user.GetBestTime("Other"), 0);
}

TEST(UserDataBestTime, ProfilesFromBeforeTheBestTimeLoadWithNone) {
    UserData user;
    // The first level has no bestTime and the second a negative one. Fields missing from the text,
    // at the top level too, must not make loading fail.
    Bramble::JsonWrapper::FromJson(R"({"openApp":3,"levels":[{"name":"Meadow","cp":4},)"
                                   R"({"name":"Hills","cp":2,"bestTime":-1.0}],"name":"Kit"})",
                                   user);
    ASSERT_EQ(user.levels.size(), 2u);
    EXPECT_EQ(user.GetCurrentCheckpoint("Meadow"), 4);
    EXPECT_EQ(user.GetBestTime("Meadow"), 0);
    EXPECT_EQ(user.GetBestTime("Hills"), 0);  // a stored value that is no time reads as none
    // Compared as a number, the stored -1 would beat 95 and block every real time, so it has to
    // count as no time when a finish is submitted.
    EXPECT_TRUE(user.SubmitRunTime("Hills", 95));
    // Writing the profile again adds the field to the old entry. Only this fragment is searched
    // for, so the other fields do not matter here.
    EXPECT_NE(Bramble::JsonWrapper::ToJson(user).find(R"({"name":"Meadow","cp":4,"bestTime":0.0})"),
              std::string::npos);
}

TEST(UserDataSkins, UnlockOwnsAndOptionallyWears) {
    UserData user;
    // No launch happens in this test, so Init sets the totals by hand. With 14 skins per kind the
    // valid ids are 0 to 13.
    for (SkinType type : SKIN_TYPES) user.GetSkinSelectionData(type).Init(14);

    // Id 0 is owned without being listed, so unlocking it adds nothing to ownedId.
    user.UnlockSkin(SkinType::Pet, 0, true);
    EXPECT_TRUE(user.petSkin.ownedId.empty());
    EXPECT_EQ(user.petSkin.equipId, 0);

    user.UnlockSkin(SkinType::Face, 3, false);
    EXPECT_TRUE(user.IsOwned(SkinType::Face, 3));
    EXPECT_EQ(user.faceSkin.equipId, 0);

    user.UnlockSkin(SkinType::Face, 3, true);  // already owned: worn anyway
    // The second unlock of id 3 must not add a duplicate.
    EXPECT_EQ(user.faceSkin.ownedId, std::vector<int>{3});
    EXPECT_EQ(user.faceSkin.equipId, 3);

    user.UnlockSkin(SkinType::Character, 40, true);  // cannot be owned, but is worn as asked
    EXPECT_FALSE(user.IsOwned(SkinType::Character, 40));
    EXPECT_EQ(user.characterSkin.equipId, 40);
    // equipId keeps the 40 as given, while CurrentId limits it to the last valid id, 14 - 1 = 13.
    // Code that picks a skin by index needs CurrentId.
    EXPECT_EQ(user.characterSkin.CurrentId(), 13);

    // Comparing addresses shows that the accessor returns the member itself and not a copy; the
    // Init calls above would otherwise be lost.
    EXPECT_EQ(&user.GetSkinSelectionData(SkinType::Backpack), &user.backSkin);
    try {
        // The value 4 is not a defined kind. The try block is used instead of EXPECT_THROW because
        // the parameter name in the exception is checked as well.
        user.GetSkinSelectionData(static_cast<SkinType>(4));
        ADD_FAILURE() << "undefined kind accepted";
    } catch (const engine::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "type");
    }
}

TEST(UserDataCheat, OnlyTheExactNameSwitchesCheatsOn) {
    UserData user;
    const std::string code = UserData::CHEAT_NAME();
    EXPECT_EQ(code, "QW@m7k2p9");
    // The comparison is case-sensitive and covers the whole text, so a changed case or a trailing
    // space is enough to fail.
    for (const std::string& name :
         {std::string("qw@m7k2p9"), std::string("QW@M7K2P9"), code + " ", std::string("")}) {
        user.SetName(name);
        EXPECT_FALSE(user.EnableCheat()) << name;
    }
    user.SetName(code);
    EXPECT_TRUE(user.EnableCheat());
    EXPECT_EQ(user.Name(), code);
    // The answer follows the current name: nothing stays switched on once the player is renamed.
    user.SetName("Player 12345");
    EXPECT_FALSE(user.EnableCheat());
}

TEST(UserDataCheat, CodeComesFromTheSettingAndAnEmptyOneOpensNothing) {
    // The setting is looked up when the cheat is checked, so an override works without a restart
    // and replaces the built-in code.
    engine::Settings::Override("cheat_name", "Open Sesame");
    UserData user;
    user.SetName("Open Sesame");
    EXPECT_TRUE(user.EnableCheat());
    user.SetName("QW@m7k2p9");
    EXPECT_FALSE(user.EnableCheat());

    engine::Settings::Override("cheat_name", "");
    user.SetName("");
    EXPECT_FALSE(user.EnableCheat());
    // Overrides last beyond this test, so they have to be removed here. ClearOverrides is not
    // limited to cheat_name, which is why the two device settings are set again afterwards.
    engine::Settings::ClearOverrides();
    engine::Settings::Override("device.unique_id", "test-device-0001");
    engine::Settings::Override("device.open_url", "off");
}

TEST(UserDataDaily, ClaimNeedsMoreThan23HoursAndAGiftLeft) {
    using std::chrono::hours;
    using std::chrono::minutes;
    struct Case {
        TimeSpan ago;
        int dailyIndex;
        bool canClaim;
    };
    // The times stay five minutes clear of the 23-hour limit, so the clock moving on during the
    // test cannot tip a case. Index 6 can still be claimed and 7 cannot, which makes seven gifts.
    // A claim time one hour ahead gives a negative wait and is refused.
    const Case cases[] = {
        {hours(24), 0, true},
        {hours(23) + minutes(5), 6, true},
        {hours(22) + minutes(55), 0, false},
        {hours(48), 7, false},
        {-hours(1), 0, false},
    };
    for (const Case& c : cases) {
        UserData user;
        // claimDaily is a tick count, and TimeSpan counts in the same ticks, so the two can be
        // subtracted directly.
        user.claimDaily = LocalTicks::Now() - c.ago.count();
        user.dailyIndex = c.dailyIndex;
        EXPECT_EQ(user.CanClaimDaily(), c.canClaim) << c.ago.count() << " " << c.dailyIndex;
        // The clock is read again inside DailyOffsetTime, so the result is a little above ago; the
        // tolerance is 60 seconds in ticks.
        EXPECT_NEAR(static_cast<double>(user.DailyOffsetTime().count()), static_cast<double>(c.ago.count()),
                    60.0 * LocalTicks::TICKS_PER_SECOND);
    }
}

TEST_F(Profile, ChangesSurviveALaunchOnlyWhenSaved) {
    UserData& user = Launch(*ref_);
    user.SetCurrentCheckpoint("Meadow", 3);
    user.UnlockSkin(SkinType::Backpack, 2, true);
    user.claimDaily = 638000000000000000;
    user.Save();
    user.SetCurrentCheckpoint("Meadow", 5);  // not saved

    Restart();
    // Cache is used instead of Launch, which would run Init and save again; here only what was
    // stored should show.
    UserData& again = UserData::Cache();
    EXPECT_EQ(again.GetCurrentCheckpoint("Meadow"), 3);
    EXPECT_EQ(again.backSkin.equipId, 2);
    // The starter backpack 5 was granted at launch, before 2 was unlocked, and the stored list
    // keeps that order.
    EXPECT_EQ(again.backSkin.ownedId, (std::vector<int>{5, 2}));
    // The value does not fit in 32 bits, so this also shows that the tick count is stored at full
    // width.
    EXPECT_EQ(again.claimDaily, 638000000000000000);
    EXPECT_FALSE(again.EnableCheat());
}
