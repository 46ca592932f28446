// The player's key file: remapped keys and controller buttons press the virtual buttons,
// survive a later default binding, and leave the other part of the binding alone; every entry
// that is not understood is refused with a warning that names it, and the rest still apply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/input/BindingsFile.h"
#include "engine/input/Input.h"
#include "support/TempDir.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;

namespace {

// The control names passed in as valid. A file entry with another name, such as Fly below, is
// refused.
const std::vector<std::string> KNOWN = {"Jump", "UISubmit", "UICancel"};

// Input is reached through static calls, so bindings and held keys would carry over from one test
// to the next. It is therefore reset on both sides of each test, while the runtime is up.
class BindingsFileTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Input::Reset();
        Input::Install();
    }
    void TearDown() override {
        Input::Reset();
        RuntimeTest::TearDown();
    }
    // Runs a frame after injecting, because an event has no effect until a frame takes it from the
    // queue.
    static void Key(InputEventType type, const std::string& name) {
        InputEvent e;
        e.type = type;
        e.key = name;
        Input::Inject(e);
        Frames(1);
    }
    // Whether a tap of `key` presses the virtual button `button`.
    static bool Presses(const std::string& key, const std::string& button) {
        // The answer is read before the key goes up, as a press shows for one frame. Releasing it
        // afterwards leaves the key free, so the next call starts with a fresh press. Each call
        // takes two frames.
        Key(InputEventType::KeyDown, key);
        bool down = Input::GetButtonDown(button);
        Key(InputEventType::KeyUp, key);
        return down;
    }
    // Looks at warnings alone; the same words logged at another level do not count.
    static bool Warned(const CaptureSink& sink, const std::string& part) {
        for (const LogEntry& e : sink.entries)
            if (e.level == LogLevel::Warning && e.text.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(BindingsFileTest, RemappedKeysPressTheButtonAndOutliveALaterDefaultBinding) {
    // Jump gives keys without buttons, so its controller part must survive; UISubmit gives both
    // and is remapped before anything here has bound it.
    BindingsFileResult r = ApplyBindingsText(R"({"Jump": {"keys": ["W", "Up"]},
                                                 "UISubmit": {"keys": ["E"], "buttons": [2]}})",
                                             "test", KNOWN);
    EXPECT_EQ(r.applied, 2);
    EXPECT_TRUE(r.refused.empty());
    EXPECT_TRUE(Presses("W", "Jump"));
    EXPECT_TRUE(Presses("Up", "Jump"));
    EXPECT_FALSE(Presses("Space", "Jump")) << "the keys replace the default key";
    EXPECT_EQ(Input::BoundControllerButtons("Jump"), std::vector<int>{0}) << "the controller's A stays";

    // The interface binds its defaults when it first shows a dialog: the player's keys stay.
    Input::BindButton("UISubmit", {"Return"}, {0});
    // The remap wins over the later BindButton in both parts: E instead of Return, and button 2
    // instead of 0.
    EXPECT_TRUE(Presses("E", "UISubmit"));
    EXPECT_FALSE(Presses("Return", "UISubmit"));
    EXPECT_EQ(Input::BoundControllerButtons("UISubmit"), std::vector<int>{2});
    Input::BindButton("UICancel", {"Escape"}, {1});
    EXPECT_TRUE(Presses("Escape", "UICancel")) << "a button not in the file keeps its defaults";
}

TEST_F(BindingsFileTest, EveryEntryNotUnderstoodIsRefusedByNameAndTheOthersApply) {
    // The entry is one JSON member without the outer braces, which the loop adds.
    struct Case {
        const char* entry;
        const char* named;  // in the warning
    };
    // One bad part refuses the whole entry: Q beside the unknown colour is a good key, yet Escape
    // must still be the binding. An entry with no lists and one with two empty lists are told
    // apart by their warnings.
    const Case cases[] = {
        {R"("Fly": {"keys": ["F"]})", "no such control"},
        {R"("UICancel": {"keys": ["NoSuchKey"]})", "NoSuchKey"},
        {R"("UICancel": {"keys": "Q"})", "not a list"},
        {R"("UICancel": {"keys": [""]})", "not a key name"},
        {R"("UICancel": {"buttons": [99]})", "99"},
        {R"("UICancel": {"buttons": [1.5]})", "1.5"},
        {R"("UICancel": {"keys": ["Q"], "colour": "red"})", "colour"},
        {R"("UICancel": {})", "neither"},
        {R"("UICancel": {"keys": [], "buttons": []})", "nothing would press it"},
        {R"("UICancel": ["Q"])", "not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Starts each row from the defaults; otherwise Jump would still be on J from the row
        // before, and the check that the good entry applies would prove nothing.
        Input::Reset();
        Input::BindButton("UICancel", {"Escape"}, {1});
        // Capture must begin before the text is applied. A new one for each row keeps the warnings
        // of earlier rows out of the search.
        LogCapture log;
        const CaptureSink& sink = *log;
        std::string text = std::string("{") + c.entry + R"(, "Jump": {"keys": ["J"]}})";
        BindingsFileResult r = ApplyBindingsText(text, "bindings.json", KNOWN);
        EXPECT_EQ(r.applied, 1) << "the good entry still applies";
        // Asserts because the failure message below reads the first element.
        ASSERT_EQ(r.refused.size(), 1u);
        EXPECT_TRUE(Warned(sink, c.named)) << r.refused[0];
        EXPECT_TRUE(Warned(sink, "bindings.json")) << "the warning names the file";
        EXPECT_TRUE(Presses("Escape", "UICancel")) << "the refused entry's defaults kept";
        EXPECT_EQ(Input::BoundControllerButtons("UICancel"), std::vector<int>{1});
        EXPECT_TRUE(Presses("J", "Jump"));
    }
}

TEST_F(BindingsFileTest, AMissingFileChangesNothingAndABrokenOneIsRefusedWhole) {
    hopscape_test::TempDir dir("hopscape-bindings");
    // Nothing has been written to the directory yet. A missing file is reported through found and
    // is not a refusal.
    BindingsFileResult missing = LoadBindingsFile(dir.File("bindings.json"), KNOWN);
    EXPECT_FALSE(missing.found);
    EXPECT_TRUE(missing.refused.empty());
    // An object without its last brace, valid JSON that is not an object, and an empty file. In
    // the first, the Jump entry is complete in itself but still must not apply.
    for (const char* text : {R"({"Jump": {"keys": ["J"]})", R"(["Jump"])", ""}) {
        SCOPED_TRACE(text);
        AtomicFile::Write(dir.File("bindings.json"), std::string(text));
        BindingsFileResult r = LoadBindingsFile(dir.File("bindings.json"), KNOWN);
        EXPECT_TRUE(r.found);
        EXPECT_EQ(r.applied, 0);
        ASSERT_EQ(r.refused.size(), 1u);
        EXPECT_NE(r.refused[0].find("defaults kept"), std::string::npos) << r.refused[0];
        EXPECT_TRUE(Presses("Space", "Jump"));
    }
}
