// Reference assets: typed, cached, read-only data that may name templates and other assets.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/ContentFixture.h"

using namespace engine;
using namespace asset_test;

// Loads typed data files by name and checks their values, their identity and their error messages.
// Load returns a pointer and logs a failure, while TryLoad hands the messages back in a list.
// Tests write their files first, then load through the library that the fixture sets up. Loaded
// assets are cached by name, so several checks compare pointers, and a changed file is seen only
// after the library is cleared.
TEST_F(ContentTest, AssetsLoadOnceAndReferToTemplatesAndAssets) {
    Write("templates/Spark.json", R"({"name": "Spark"})");
    // There is no "$type" here: the type comes from the field that names the asset, or from the
    // template argument of Load.
    Write("assets/Base.json", R"({"gravity": -5})");
    // "$type" is accepted beside the fields without being taken for one of them. An enum may be
    // given by number, so 1 reads as Walk.
    Write("assets/Moon.json", R"({"$type": "Tuning", "gravity": -1.6, "steps": [0.5], "gait": 1,
                                 "effect": "Spark", "fallback": "Base"})");
    auto moon = Assets::Load<Tuning>("Moon");
    ASSERT_NE(moon, nullptr);
    EXPECT_FLOAT_EQ(moon->gravity, -1.6f);
    EXPECT_EQ(moon->gait, Gait::Walk);
    // Equal pointers show that the field and a direct load share one template rather than each
    // reading the file.
    EXPECT_EQ(moon->effect.get(), Template::Load("Spark").get());
    ASSERT_TRUE(moon->fallback);
    EXPECT_FLOAT_EQ(moon->fallback->gravity, -5.0f);
    EXPECT_EQ(moon->fallback.get(), Assets::Load<Tuning>("Base").get());
    EXPECT_EQ(Assets::Load<Tuning>("Moon"), moon);
    // Exact comparison works because 0.5 has an exact binary form; -1.6 above has none and so
    // needs the tolerant check.
    EXPECT_TRUE(moon->steps == std::vector<float>{0.5f});
}

TEST_F(ContentTest, AssetProblemsAreReportedWithTheFileAndField) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    // Each case has its own file name, so no result cached for one can answer another. "Loop"
    // names itself as its fallback, the shortest possible cycle, and must end in an error instead
    // of endless loading.
    const Case cases[] = {
        {"Typo", R"({"gravty": 1})",
         "assets/Typo.json: Tuning.gravty: unknown field of Tuning (known: gravity,"},
        {"Wrong", R"({"steps": [1, "two"]})",
         "assets/Wrong.json: Tuning.steps[1]: expected a number, found a string"},
        {"Other", R"({"$type": "Note", "gravity": 1})",
         "assets/Other.json: the file declares \"$type\" \"Note\" but is read as Tuning"},
        {"Loop", R"({"fallback": "Loop"})",
         "assets/Loop.json: circular reference: assets/Loop.json -> assets/Loop.json"},
        {"Scene", R"({"effect": 3})",
         "assets/Scene.json: Tuning.effect: expected a template name or null, found 3"},
        {"Array", R"([1, 2])", "assets/Array.json: an asset file holds an object of fields, found an array"},
    };
    for (const Case& c : cases) {
        Write(std::string("assets/") + c.name + ".json", c.text);
        std::vector<std::string> errors;
        EXPECT_EQ(Assets::TryLoad<Tuning>(c.name, errors), nullptr) << c.name;
        std::string all = JoinErrors(errors);
        EXPECT_NE(all.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot: " << all;
    }
}

TEST_F(ContentTest, AFailedAssetLoadIsLoggedAndGivesNull) {
    // Must exist before the load, since it is the means of seeing what that load logs.
    LogCapture log;
    EXPECT_EQ(Assets::Load<Tuning>("Missing"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Asset 'Missing' does not load"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "assets/Missing.json: file not found"));
}

// The order matters: the first load ties the name to Tuning, and the later request for a Note must
// then fail rather than hand out an object of another type.
TEST_F(ContentTest, AnAssetNameHoldsOneTypeOnly) {
    Write("assets/Shared.json", R"({"gravity": 2})");
    ASSERT_NE(Assets::Load<Tuning>("Shared"), nullptr);
    std::vector<std::string> errors;
    EXPECT_EQ(Assets::TryLoad<Note>("Shared", errors), nullptr);
    EXPECT_NE(JoinErrors(errors).find("assets/Shared.json: the asset is a Tuning, not a Note"),
              std::string::npos)
        << JoinErrors(errors);
}

TEST_F(ContentTest, AssetTypesWithTheirOwnReaderUseIt) {
    // Plain text, not JSON, despite the extension. It loads only because Note reads the file
    // itself, and it keeps just the first line.
    Write("assets/Hello.json", "first line\nsecond line\n");
    Write("assets/Empty.json", "");
    auto note = Assets::Load<Note>("Hello");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, "first line");
    std::vector<std::string> errors;
    EXPECT_EQ(Assets::TryLoad<Note>("Empty", errors), nullptr);
    // Compares the whole text, so the reader's message must be the only one and must carry the
    // file name in front.
    EXPECT_EQ(JoinErrors(errors), "assets/Empty.json: an empty note");
}

TEST_F(ContentTest, ClearedLibraryRereadsFiles) {
    Write("assets/Live.json", R"({"gravity": 1})");
    auto before = Assets::Load<Tuning>("Live");
    Write("assets/Live.json", R"({"gravity": 2})");
    // The file already says 2, but the cached object is returned unread until Clear().
    EXPECT_EQ(Assets::Load<Tuning>("Live"), before);
    library->Clear();
    auto after = Assets::Load<Tuning>("Live");
    EXPECT_FLOAT_EQ(after->gravity, 2.0f);
    EXPECT_FLOAT_EQ(before->gravity, 1.0f);  // holders keep what they had
}
