// The reference asset: skin lists by kind and the authored JSON file.
#include <gtest/gtest.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Errors.h"
#include "game/data/RefData.h"
#include "game/lib/store/RecordIO.h"
#include "support/TempDir.h"

// Checks how the reference data is loaded, published and looked up, and how a bad file is
// reported. The first test reads the authored asset itself, so its expectations change with the
// content, while the others use objects and files made on the spot. Init makes an instance the one
// returned by RefData::I(), which is shared by the whole process.
TEST(RefData, AuthoredAssetLoadsWithItsLists) {
    auto ref = RefData::LoadAsset(RefData::AssetPath());
    EXPECT_FALSE(ref->levels.empty());
    for (const auto& level : ref->levels) {
        EXPECT_FALSE(level.sceneName.empty());
        EXPECT_GT(level.checkpointNumber, 0) << level.sceneName;
    }
    // Exact sizes: adding or removing a skin in the asset means changing these numbers too.
    EXPECT_EQ(ref->characterInfos.size(), 14u);
    EXPECT_EQ(ref->backInfos.size(), 6u);
    EXPECT_EQ(ref->faceInfos.size(), 8u);
    EXPECT_EQ(ref->petInfos.size(), 14u);
    EXPECT_FALSE(ref->audio.checkpoint.empty());
    EXPECT_FALSE(ref->playerTemplate.empty());
    // The starter skins of the profile exist.
    EXPECT_GT(ref->characterInfos.size(), 9u);
    // More than 5 entries makes index 5 valid, so the six authored ones are just enough.
    EXPECT_GT(ref->backInfos.size(), 5u);
    EXPECT_GT(ref->petInfos.size(), 13u);
}

TEST(RefData, InitPublishesTheAsset) {
    auto ref = std::make_shared<RefData>();
    EXPECT_EQ(&ref->Init(), ref.get());
    EXPECT_EQ(RefData::I(), ref.get());
    auto other = std::make_shared<RefData>();
    other->Init();
    // The latest Init wins: the second instance replaces the first one.
    EXPECT_EQ(RefData::I(), other.get());
}

TEST(RefData, SkinListsByKindAndClampedEntries) {
    RefData ref;
    ref.characterInfos = {{"c0", "a0"}, {"c1", "a1"}, {"c2", "a2"}};
    ref.backInfos = {{"b0", ""}};
    ref.faceInfos = {{"f0", ""}, {"f1", ""}};
    ref.petInfos = {};
    // Addresses are compared to show that the list itself is returned, not a copy.
    EXPECT_EQ(&ref.GetSkinInfos(SkinType::Character), &ref.characterInfos);
    EXPECT_EQ(&ref.GetSkinInfos(SkinType::Backpack), &ref.backInfos);
    EXPECT_EQ(&ref.GetSkinInfos(SkinType::Face), &ref.faceInfos);
    EXPECT_EQ(&ref.GetSkinInfos(SkinType::Pet), &ref.petInfos);

    EXPECT_EQ(ref.GetSkinInfo(SkinType::Character, 1).model, "c1");
    // With three entries the valid indices are 0 to 2, so 7 is clamped to 2 and -4 to 0.
    EXPECT_EQ(ref.GetSkinInfo(SkinType::Character, 7).model, "c2");
    EXPECT_EQ(ref.GetSkinInfo(SkinType::Character, -4).model, "c0");
    // An empty list has no entry to clamp to, so this throws instead.
    EXPECT_THROW(ref.GetSkinInfo(SkinType::Pet, 0), engine::IndexOutOfRangeException);

    try {
        ref.GetSkinInfos(static_cast<SkinType>(-1));
        ADD_FAILURE() << "undefined kind accepted";
    } catch (const engine::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "type");
    }
}

TEST(RefData, BrokenAssetNamesTheFileAndTheMember) {
    hopscape_test::TempDir dir("hopscape-ref");
    const std::string path = dir.File("RefData.json");
    engine::AtomicFile::Write(path,
                              std::string(R"({"levels":[{"sceneName":"A","checkpointNumber":"three"}]})"));
    // Caught by hand because the text is checked as well: it must give the file, the member with
    // its list index, and both the expected and the found type.
    try {
        RefData::LoadAsset(path);
        ADD_FAILURE() << "accepted";
    } catch (const Bramble::DataFormatError& e) {
        EXPECT_EQ(std::string(e.what()),
                  path + ": Member 'levels[0].checkpointNumber': expected an integer, found string.");
    }
    // A file that isn't there is a different error from one with bad contents.
    EXPECT_THROW(RefData::LoadAsset(dir.File("missing.json")), engine::FileError);
}
