// The content validator: every problem of a folder, with no effect on the running game.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentValidator.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/assets/ContentFixture.h"

using namespace engine;
using namespace asset_test;

namespace {

// Runs ValidateContent over folders built on the spot and examines the flat list of messages it
// returns, where an empty list means sound content. Two small helpers search that list and print
// it when a check fails. The tests move from a folder without problems, to one with faults in its
// build list, scenes, template and assets, to a folder separate from the one the running game
// uses.
bool Has(const std::vector<std::string>& errors, const std::string& piece) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& e) { return e.find(piece) != std::string::npos; });
}

std::string All(const std::vector<std::string>& errors) {
    std::string out;
    for (const auto& e : errors) out += e + "\n";
    return out;
}

}  // namespace

TEST_F(ContentTest, SoundContentValidatesClean) {
    Write("build_list.json", R"({"scenes": ["Startup"]})");
    // The first object has no name of its own and takes "Pad" from the template, which is what
    // lets the probe's target resolve.
    Write("scenes/Startup.json", R"({"objects": [{"template": "Pad"},
        {"name": "P", "components": [{"type": "Probe", "fields": {"tuning": "Easy", "target": "Pad"}}]}]})");
    Write("templates/Pad.json", R"({"name": "Pad", "components": [{"type": "Mover"}]})");
    Write("assets/Easy.json", R"({"$type": "Tuning", "effect": "Pad"})");
    // Without "$type" the validator takes the asset type from the file name, so this is read as a
    // Tuning and Note.json as a Note. Easy.json needs its "$type" because no type is called Easy.
    Write("assets/Tuning.json", R"({"gravity": 1})");
    Write("assets/Note.json", "a note");
    auto errors = ValidateContent(dir.Path());
    EXPECT_TRUE(errors.empty()) << All(errors);
}

TEST_F(ContentTest, ValidatorReportsEveryBrokenFileOnce) {
    Write("build_list.json", R"({"scenes": ["Startup", "Gone"]})");
    // Two instances use the same broken template, which sets up the check below that the
    // template's own error is listed once.
    Write("scenes/Startup.json",
          R"({"objects": [{"template": "Bad"}, {"template": "Bad", "name": "Bad2"}]})");
    // This scene isn't in the build list, yet its error is expected: scene files are checked
    // whether or not they are listed.
    Write("scenes/Typo.json",
          R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"sped": 1}}]}]})");
    Write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
    Write("assets/Strange.json", R"({"gravity": 1})");
    Write("assets/Easy.json", R"({"$type": "Tuning", "gravity": "low"})");
    auto errors = ValidateContent(dir.Path());
    EXPECT_TRUE(Has(errors, "build_list.json: scene 'Gone' has no file scenes/Gone.json")) << All(errors);
    EXPECT_TRUE(Has(errors, "scenes/Startup.json: Bad: template 'Bad' does not load")) << All(errors);
    EXPECT_TRUE(Has(errors, "scenes/Typo.json: A: Mover.sped: unknown field")) << All(errors);
    EXPECT_TRUE(Has(errors, "assets/Strange.json: no registered asset type 'Strange'")) << All(errors);
    EXPECT_TRUE(Has(errors, "assets/Easy.json: Tuning.gravity: expected a number")) << All(errors);
    // Matches the full message instead of a piece, so the scene's complaints about the same
    // template aren't counted.
    auto templateErrors = std::count_if(errors.begin(), errors.end(), [](const std::string& e) {
        return e == "templates/Bad.json: Bad: components[0]: unknown component type 'Nope'";
    });
    EXPECT_EQ(templateErrors, 1) << All(errors);
}

TEST_F(ContentTest, ValidationLeavesTheRunningGameAlone) {
    // The running game has a scene and its own cached asset; another folder is checked.
    Write("assets/Easy.json", R"({"gravity": 1})");
    // Puts the asset in the game's cache before validation, so that any disturbance of the cache
    // would show afterwards.
    auto running = Assets::Load<Tuning>("Easy");
    GameObject::Create("Keep");

    hopscape_test::TempDir other("hopscape-validate");
    AtomicFile::CreateDirectories(other.File("scenes"));
    AtomicFile::CreateDirectories(other.File("assets"));
    AtomicFile::Write(
        other.File("scenes/Big.json"),
        R"({"objects": [{"name": "P", "components": [{"type": "Probe", "fields": {"tuning": "Easy"}}]}]})");
    // Same asset name as in the running game but a different value. If validation shared the
    // game's cache, the load below could give another object or a gravity of 99.
    AtomicFile::Write(other.File("assets/Easy.json"), R"({"$type": "Tuning", "gravity": 99})");
    AtomicFile::Write(other.File("build_list.json"), R"({"scenes": ["Big"]})");
    auto errors = ValidateContent(other.Path());
    EXPECT_TRUE(errors.empty()) << All(errors);

    EXPECT_EQ(Probe::awakeCount, 0);  // no component was made
    // The one root is "Keep". A second would mean that the checked scene had been built in the
    // running game.
    ASSERT_EQ(SceneManager::GetActiveScene().RootCount(), 1);
    EXPECT_EQ(Assets::Load<Tuning>("Easy"), running);
    EXPECT_FLOAT_EQ(running->gravity, 1.0f);
}
