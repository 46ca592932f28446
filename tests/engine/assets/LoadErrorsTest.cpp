// Every kind of load error names the file, the object path and the field, and a file with an
// error creates nothing.
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/assets/ContentFixture.h"

using namespace engine;
using namespace asset_test;

namespace {

// Feeds broken content to the loader and checks both the error text and that nothing was built. A
// table row holds a set of files and the message pieces they must produce. The parameterised test
// writes those files, loads the scene "Bad", looks for the pieces in the returned text and then
// checks that the active scene is still empty. Two plain tests at the end cover what a row can't
// express: several errors from one file, and names that climb out of their folder.
struct ErrorCase {
    // Printed when a case fails and also turned into the test's name, so labels must stay distinct
    // even after punctuation and spaces become underscores.
    const char* label;
    // Keys are paths relative to the content folder and values are the whole text of the file. An
    // empty map means that nothing is written, which is how the missing scene is tested.
    std::map<std::string, std::string> files;  // scenes/Bad.json and anything it uses
    // A piece may be just the start or middle of a message, so wording after it can change without
    // breaking the row.
    std::vector<std::string> expected;         // pieces of one message, in order
};

// A scene with one object "Course/Pad" holding a Probe with the given fields.
std::string PadScene(const std::string& fields, const std::string& extraObjects = "") {
    // The first argument is pasted in as raw JSON, so it must be a complete object with its
    // braces. Extra objects follow "Course" in the same array and so must begin with a comma.
    // "Goal" is there for the reference rows: it can be found by path and by id but has no
    // components.
    return R"({"objects": [{"name": "Course", "children": [
        {"name": "Pad", "components": [{"type": "Probe", "fields": )" +
           fields + R"(}]}, {"name": "Goal", "id": "goal"}]})" + extraObjects + "]}";
}

// Indexes in the messages count from zero, so the misspelt key in the second route entry is
// reported as route[1]. The JSON position counts from one: in the malformed row the second line is
// two spaces, then {"name": "A",} and its closing brace, which can't follow a comma, is character
// 16, giving 2:16. Rows about a used template or asset list the complaint of the scene, the cause
// in the other file, or both.
const ErrorCase CASES[] = {
    {"unknown component type",
     {{"scenes/Bad.json", R"({"objects": [{"name": "Course", "children": [
        {"name": "Pad", "components": [{"type": "SpringPadd"}]}]}]})"}},
     {"scenes/Bad.json: Course/Pad: components[0]: unknown component type 'SpringPadd'"}},
    {"unknown field",
     {{"scenes/Bad.json", PadScene(R"({"sped": 3})")}},
     {"scenes/Bad.json: Course/Pad: Probe.sped: unknown field of Probe (known: flag, count"}},
    {"unknown field of a nested struct",
     {{"scenes/Bad.json", PadScene(R"({"route": [{"point": [0,0,0]}, {"wiat": 1}]})")}},
     {"scenes/Bad.json: Course/Pad: Probe.route[1].wiat: unknown field of Waypoint"}},
    {"object path that does not resolve",
     {{"scenes/Bad.json", PadScene(R"({"target": "Course/Gaol"})")}},
     {"scenes/Bad.json: Course/Pad: Probe.target: no object at path 'Course/Gaol'"}},
    {"object id that does not resolve",
     {{"scenes/Bad.json", PadScene(R"({"others": [{"id": "goal"}, {"id": "gaol"}]})")}},
     {"scenes/Bad.json: Course/Pad: Probe.others[1]: no object with id 'gaol'"}},
    {"object without the component",
     {{"scenes/Bad.json", PadScene(R"({"mover": "Course/Goal"})")}},
     {"scenes/Bad.json: Course/Pad: Probe.mover: object 'Course/Goal' has no Mover component"}},
    {"named component of the wrong type",
     {{"scenes/Bad.json", PadScene(R"({"mover": {"path": "Course/Pad", "component": "Probe"}})")}},
     {"scenes/Bad.json: Course/Pad: Probe.mover: component Probe of object 'Course/Pad' is not a Mover"}},
    {"value of the wrong type",
     {{"scenes/Bad.json", PadScene(R"({"speed": "fast"})")}},
     {"scenes/Bad.json: Course/Pad: Probe.speed: expected a number, found a string"}},
    {"integer with a fraction",
     {{"scenes/Bad.json", PadScene(R"({"count": 1.5})")}},
     {"Course/Pad: Probe.count: expected an integer, found 1.5"}},
    {"integer out of range",
     {{"scenes/Bad.json", PadScene(R"({"small": 300})")}},
     {"Course/Pad: Probe.small: value 300 is out of range [0, 255]"}},
    {"vector of the wrong size",
     {{"scenes/Bad.json", PadScene(R"({"offset": [1, 2]})")}},
     {"Course/Pad: Probe.offset: expected [x, y, z], found an array"}},
    {"bad colour text",
     {{"scenes/Bad.json", PadScene(R"({"tint": "#12345"})")}},
     {"Course/Pad: Probe.tint: expected a colour"}},
    {"unknown enum name",
     {{"scenes/Bad.json", PadScene(R"({"gait": "Run"})")}},
     {"Course/Pad: Probe.gait: unknown value \"Run\" of Gait (expected one of: Idle, Walk, Sprint)"}},
    {"undeclared enum value",
     {{"scenes/Bad.json", PadScene(R"({"gait": 2})")}},
     {"Course/Pad: Probe.gait: value 2 is not declared by Gait"}},
    {"name of an enum without names",
     {{"scenes/Bad.json", PadScene(R"({"bare": "One"})")}},
     {"Course/Pad: Probe.bare: enum Bare has no declared names"}},
    {"missing template",
     {{"scenes/Bad.json", PadScene(R"({"spawn": "Nothing"})")}},
     {"scenes/Bad.json: Course/Pad: Probe.spawn: template 'Nothing' does not load",
      "templates/Nothing.json: file not found"}},
    {"missing asset",
     {{"scenes/Bad.json", PadScene(R"({"tuning": "Nothing"})")}},
     {"scenes/Bad.json: Course/Pad: Probe.tuning: asset 'Nothing' does not load",
      "assets/Nothing.json: file not found"}},
    {"bad field inside a used asset",
     {{"scenes/Bad.json", PadScene(R"({"tuning": "Heavy"})")},
      {"assets/Heavy.json", R"({"gravity": "down"})"}},
     {"assets/Heavy.json: Tuning.gravity: expected a number, found a string"}},
    {"malformed JSON with its position",
     {{"scenes/Bad.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}"}},
     {"scenes/Bad.json:2:16: malformed JSON:"}},
    {"layer out of range",
     {{"scenes/Bad.json", R"({"objects": [{"name": "A", "layer": 32}]})"}},
     {"scenes/Bad.json: A: layer: must lie in 0..31"}},
    {"unknown object key",
     {{"scenes/Bad.json", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})"}},
     {"scenes/Bad.json: A: unknown key \"postion\""}},
    {"duplicate id",
     {{"scenes/Bad.json", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})"}},
     {"scenes/Bad.json: B: id: duplicate id 'x' (also A)"}},
    {"object without a name",
     {{"scenes/Bad.json", R"({"objects": [{"name": "A", "children": [{"tag": "T"}]}]})"}},
     {"scenes/Bad.json: A: an object without \"name\""}},
    {"rotation of the wrong shape",
     {{"scenes/Bad.json", R"({"objects": [{"name": "A", "transform": {"rotation": [0, 90]}}]})"}},
     {"scenes/Bad.json: A: transform.rotation: expected Euler angles [x, y, z] in degrees"}},
    {"missing scene file", {}, {"scenes/Bad.json: file not found"}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the same namespace as
// ErrorCase. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.label;
}

// TEST_P needs a fixture that also supplies a parameter. WithParamInterface adds just that,
// whereas TestWithParam would bring in a second testing::Test base beside the one ContentTest
// already has.
class LoadErrors : public ContentTest, public ::testing::WithParamInterface<ErrorCase> {};

}  // namespace

TEST_P(LoadErrors, NameFilePathAndFieldAndCreateNothing) {
    const ErrorCase& c = GetParam();
    // For the missing scene this loop runs zero times, so the load below finds no file.
    for (const auto& [file, text] : c.files) Write(file, text);
    std::string error;
    Scene& scene = SceneManager::GetActiveScene();
    EXPECT_FALSE(LoadSceneFile("Bad", scene, error));
    // Each search starts at the beginning of the text, so a piece is found wherever it stands
    // among other messages. EXPECT rather than ASSERT lets one run show all the missing pieces.
    for (const std::string& piece : c.expected)
        EXPECT_NE(error.find(piece), std::string::npos) << "wanted: " << piece << "\ngot: " << error;
    EXPECT_EQ(scene.RootCount(), 0);
    // Complements the root count, which would also be zero if objects had been built, woken and
    // then removed again.
    EXPECT_EQ(Probe::awakeCount, 0);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name. "integer with a
// fraction" becomes "integer_with_a_fraction", which can then be used in a test filter.
INSTANTIATE_TEST_SUITE_P(Kinds, LoadErrors, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string name = info.param.label;
    for (char& ch : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold for non-ASCII text.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

// Compiling must carry on past a failure. The four expected errors are the text in speed, the text
// in count, the path "Nowhere" that leads to no object, and the unknown component on the second
// object.
TEST_F(ContentTest, EveryProblemOfAFileIsReportedNotJustTheFirst) {
    Write("scenes/Many.json", PadScene(R"({"speed": "x", "count": "y", "target": "Nowhere"})",
                                       R"(, {"name": "Other", "components": [{"type": "Nope"}]})"));
    std::vector<std::string> errors;
    // One error is enough to give null, however much of the file is sound. No scene is passed in,
    // so this exercises compiling apart from creating objects.
    EXPECT_EQ(library->CompileScene("Many", errors), nullptr);
    ASSERT_EQ(errors.size(), 4u);
}

TEST_F(ContentTest, NamesThatLeaveTheContentFolderAreRefused) {
    // The file really exists one level above scenes/ and templates/, so the refusals below must
    // come from the name itself and not from a failed lookup.
    Write("secret.json", R"({"name": "Secret"})");
    Write("scenes/Sneaky.json", PadScene(R"({"spawn": "../secret"})"));
    std::string error;
    EXPECT_FALSE(LoadSceneFile("Sneaky", SceneManager::GetActiveScene(), error));
    EXPECT_NE(error.find("invalid template name '../secret'"), std::string::npos) << error;
    // The same string is now given as the scene to load, not as a reference inside one. The error
    // string is reused, but the earlier message doesn't contain "invalid scene name", so a stale
    // text can't pass the next check.
    EXPECT_FALSE(LoadSceneFile("../secret", SceneManager::GetActiveScene(), error));
    EXPECT_NE(error.find("invalid scene name"), std::string::npos) << error;
}
