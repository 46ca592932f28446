/*
 * Drives the console through its static interface: commands are registered with typed callables,
 * run from text lines, and judged by the returned ConsoleResult or by what the callables recorded.
 * The registry, the kept lines and the history are shared by the whole process, so the fixture
 * resets the console around each of its tests. Later tests cover help, refused registrations, log
 * capture between Init and Shutdown, and drawing the window over real frames. ConsoleHistory is
 * also tested alone, as a plain object.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/console/Console.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/render/internal/ImGuiLayer.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;

namespace {

// Lives outside the fixture because SetFps is a plain function with no object to write to. It is
// not reset between tests, so a check on it must not assume a starting value.
int lastFps = 0;
void SetFps(int number) {
    lastFps = number;
}

// A console with the three cheat-style commands registered.
class ConsoleTest : public hopscape_test::RuntimeTest {
protected:
    // The runtime comes up first, then the console is emptied, so that a test starts with these
    // three commands and the built-in ones, whatever ran before.
    void SetUp() override {
        RuntimeTest::SetUp();
        Console::Reset();
        // The scene has a fallback and so may be left out, which usage texts show as square
        // brackets. The callable captures this, so it must not outlive the fixture.
        Console::Register("cp", "Set Checkpoint",
                          [this](int checkpointIndex, std::string scene) {
                              ++cpCalls;
                              cpIndex = checkpointIndex;
                              cpScene = scene;
                          },
                          {"checkpointIndex", {"scene", ""}});
        Console::Register("fps", "Set the target frame rate", SetFps, {"number"});
        Console::Register("ui", "Show or Hide UI, 0-base, 1-control, 2-text", [](int) {}, {"cmdId"});
    }
    // Drops the callables that point into this fixture before the object is destroyed, and does so
    // while the runtime is still up.
    void TearDown() override {
        Console::Reset();
        RuntimeTest::TearDown();
    }
    int cpCalls = 0;
    // Starting values that no test passes to cp, so a call that did happen can be told from one
    // that did not.
    int cpIndex = -1;
    std::string cpScene = "unset";
};

TEST_F(ConsoleTest, ConvertsEachArgumentToItsType) {
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    // Captures this test's locals by reference, so the command may be run only within this body.
    // The parameter types alone choose the conversions; no argument names are given.
    Console::Register("set", "", [&](int a, float c, bool d, const std::string& e) {
        i = a;
        f = c;
        b = d;
        s = e;
    });
    ConsoleResult r = Console::Execute(R"(set -4 2.5 on "two words")");
    EXPECT_TRUE(r.ok) << r.text;
    EXPECT_EQ(i, -4);
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "two words");

    EXPECT_TRUE(Console::Execute(R"(cp 12 "main")").ok);
    EXPECT_EQ(cpIndex, 12);
    EXPECT_EQ(cpScene, "main");
    EXPECT_TRUE(Console::Execute("CP 3").ok) << "names ignore case; a left-out argument takes its fallback";
    EXPECT_EQ(cpIndex, 3);
    EXPECT_EQ(cpScene, "");
    EXPECT_TRUE(Console::Execute("fps 30").ok);
    EXPECT_EQ(lastFps, 30);
}

TEST_F(ConsoleTest, ReportsWhatIsWrongAndRunsNothing) {
    Console::Register("speed", "", [](float) {});
    Console::Register("god", "", [](bool) {}, {"on"});
    // An argument registered without a name is reported by its position, counted from 1, as speed
    // shows. The integer 99999999999 is refused for its size with the same message as a word that
    // is not a number.
    const std::pair<const char*, const char*> cases[] = {
        {"warp 9", R"(unknown command: warp (type "help" to list the commands))"},
        {"cp x main", R"(expected an integer for checkpointIndex, got "x")"},
        {"cp 1.5", R"(expected an integer for checkpointIndex, got "1.5")"},
        {"cp 99999999999", R"(expected an integer for checkpointIndex, got "99999999999")"},
        {"cp", "missing checkpointIndex (usage: cp checkpointIndex:int [scene:string])"},
        {"cp 1 main extra", "too many arguments (usage: cp checkpointIndex:int [scene:string])"},
        {R"(cp 1 "main)", "unterminated quote"},
        {"speed fast", R"(expected a number for argument 1, got "fast")"},
        {"god maybe", R"(expected true or false for on, got "maybe")"},
    };
    for (auto [line, error] : cases) {
        ConsoleResult r = Console::Execute(line);
        EXPECT_FALSE(r.ok) << line;
        EXPECT_EQ(r.text, error) << line;
    }
    // Rows such as "cp 1 main extra" begin with valid arguments, so a count of zero shows that the
    // whole line is checked before the callable runs.
    EXPECT_EQ(cpCalls, 0);
}

TEST_F(ConsoleTest, ShowsWhatACommandReturnsOrThrows) {
    Console::Register("add", "", [](int a, int b) { return a + b; });
    Console::Register("half", "", [](float x) { return x / 2; });
    Console::Register("even", "", [](int x) { return x % 2 == 0; });
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // to return void, and this case is about a command that should have answered with text.
    Console::Register("boom", "", []() -> std::string { throw std::runtime_error("no scene loaded"); });
    EXPECT_EQ(Console::Execute("add 2 3").text, "5");
    EXPECT_EQ(Console::Execute("half 1").text, "0.5");
    EXPECT_EQ(Console::Execute("even 4").text, "true");
    ConsoleResult boom = Console::Execute("boom");
    EXPECT_FALSE(boom.ok);
    EXPECT_EQ(boom.text, "boom failed: no scene loaded");
}

TEST_F(ConsoleTest, HelpListsEveryCommandInOrder) {
    // The order is alphabetical, not that of registration: ui was registered last, yet help, which
    // the fixture never registers, comes before it.
    ConsoleResult all = Console::Execute("help");
    EXPECT_TRUE(all.ok);
    EXPECT_EQ(all.text,
              "clear - Clear the console\n"
              "cp checkpointIndex:int [scene:string] - Set Checkpoint\n"
              "fps number:int - Set the target frame rate\n"
              "help [command:string] - List the commands, or describe one\n"
              "ui cmdId:int - Show or Hide UI, 0-base, 1-control, 2-text");
    EXPECT_EQ(Console::Execute("help CP").text, "cp checkpointIndex:int [scene:string]\nSet Checkpoint");
    EXPECT_EQ(Console::Execute("help warp").text, "unknown command: warp");

    // A second registration under the same name replaces the first.
    Console::Register("fps", "Frames per second", [](int) {}, {"n"});
    EXPECT_EQ(Console::Execute("help fps").text, "fps n:int\nFrames per second");
    Console::Execute("fps 45");
    // The replacement ignores its number, so 45 could only have arrived here through the old
    // SetFps.
    EXPECT_NE(lastFps, 45);
    EXPECT_TRUE(Console::Unregister("fps"));
    EXPECT_EQ(Console::Commands().Complete("f").size(), 0u);
    // Completion ignores case too: a capital C finds the lower-case names.
    EXPECT_EQ(Console::Commands().Complete("C"), (std::vector<std::string>{"clear", "cp"}));
}

TEST_F(ConsoleTest, BadRegistrationsAreProgrammingErrors) {
    EXPECT_THROW(Console::Register("two words", "", [] {}), ArgumentException);
    EXPECT_THROW(Console::Register("", "", [] {}), ArgumentException);
    // Three ways to get the arguments wrong follow: more names than parameters, a fallback that
    // does not convert to the parameter's type, and a required argument after an optional one.
    EXPECT_THROW(Console::Register("x", "", [](int) {}, {"a", "b"}), ArgumentException);
    EXPECT_THROW(Console::Register("x", "", [](int) {}, {{"a", "ten"}}), ArgumentException);
    EXPECT_THROW(Console::Register("x", "", [](int, int) {}, {{"a", "1"}, "b"}), ArgumentException);
    // A refused registration must leave nothing behind, not even a half-described command.
    EXPECT_EQ(Console::Commands().Find("x"), nullptr);
}

TEST_F(ConsoleTest, KeepsLogLinesCommandsAndAnswers) {
    // Logged before Init and so absent from the expected lines, as is the one after Shutdown: the
    // console hears the log only between the two calls.
    Log::Info("before the console listened");
    Console::Init();
    Log::Warning("Audio clip not found: jump");
    Console::Execute("cp 2");
    Console::Execute("cp nope");
    Console::Execute("help cp");
    Console::Shutdown();
    Log::Info("after it stopped");

    std::vector<std::pair<ConsoleLine::Kind, std::string>> seen;
    for (const ConsoleLine& l : Console::Lines()) seen.emplace_back(l.kind, l.text);
    using K = ConsoleLine::Kind;
    // A command that returns nothing adds just its input line, as "cp 2" does. The answer to "help
    // cp" holds a line break and is stored as two Output lines. A refused command still enters the
    // history.
    const std::vector<std::pair<ConsoleLine::Kind, std::string>> expected = {
        {K::Log, "Audio clip not found: jump"},
        {K::Input, "> cp 2"},
        {K::Input, "> cp nope"},
        {K::Error, R"(expected an integer for checkpointIndex, got "nope")"},
        {K::Input, "> help cp"},
        {K::Output, "cp checkpointIndex:int [scene:string]"},
        {K::Output, "Set Checkpoint"},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Console::Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(Console::History().Lines(), (std::vector<std::string>{"cp 2", "cp nope", "help cp"}));

    Console::Execute("clear");
    // Even the input line of the clear command itself is gone.
    EXPECT_TRUE(Console::Lines().empty());
    // Lines are numbered from 0 and ten too many are added, so 0 to 9 are pushed out and the
    // oldest left is "10".
    for (size_t i = 0; i < Console::MAX_LINES + 10; ++i)
        Console::AddLine({K::Output, LogLevel::Info, std::to_string(i)});
    EXPECT_EQ(Console::Lines().size(), Console::MAX_LINES);
    EXPECT_EQ(Console::Lines().front().text, "10");
}

TEST(ConsoleHistory, StepsOlderAndNewer) {
    ConsoleHistory h;
    EXPECT_EQ(h.Older(), "");
    // Five adds leave three lines: the second b repeats the line before it, and the empty one is
    // skipped.
    for (const char* line : {"a", "b", "b", "", "c"}) h.Add(line);
    EXPECT_EQ(h.Lines(), (std::vector<std::string>{"a", "b", "c"})) << "no empty lines, no repeats";
    EXPECT_EQ(h.Older(), "c");
    EXPECT_EQ(h.Older(), "b");
    EXPECT_EQ(h.Older(), "a");
    EXPECT_EQ(h.Older(), "a") << "stays on the oldest";
    EXPECT_EQ(h.Newer(), "b");
    EXPECT_EQ(h.Newer(), "c");
    EXPECT_EQ(h.Newer(), "") << "past the newest is an empty line";
    EXPECT_EQ(h.Newer(), "");
    h.Add("d");
    EXPECT_EQ(h.Older(), "d") << "adding ends the browsing";

    for (size_t i = 0; i < ConsoleHistory::CAPACITY + 5; ++i) h.Add("line " + std::to_string(i));
    EXPECT_EQ(h.Lines().size(), ConsoleHistory::CAPACITY);
    EXPECT_EQ(h.Lines().front(), "line 5");
}

// Nothing is asserted about the picture; the frames must run through with the window hidden,
// shown, given new lines while open, and hidden again. ImGuiLayer is started before the console
// and stopped after it.
TEST_F(ConsoleTest, TheWindowDrawsOnlyWhileVisible) {
    ImGuiLayer::Init();
    Console::Init();
    for (int i = 0; i < 300; ++i) Log::Info("line " + std::to_string(i));
    EXPECT_FALSE(Console::IsVisible());
    Frames(2);
    Console::Toggle();
    EXPECT_TRUE(Console::IsVisible());
    Frames(3);
    Console::Execute("help");
    Frames(2);
    Console::SetVisible(false);
    Frames(1);
    Console::Shutdown();
    ImGuiLayer::Shutdown();
}

}  // namespace
