// The command line a person meets: both spellings of a value, the short forms, impossible values
// refused with a message naming them, and a help that lists everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/LaunchOptions.h"

using namespace engine;

namespace {

// Feeds command lines to ParseLaunchOptions and checks the options, or the message, that come
// back. Parse puts the program's name in front and builds the argument array, so the tests list
// just what a person would type. One test covers accepted spellings, one the refusals with their
// exact wording, and one the help text. The pointers in argv borrow from args, which is complete
// before they are taken and lives until the call returns.
bool Parse(std::vector<std::string> args, LaunchOptions& out, std::string& error) {
    args.insert(args.begin(), "hopscape");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

}  // namespace

TEST(LaunchOptions, ValuesComeAfterTheOptionOrAfterAnEqualsSign) {
    LaunchOptions o;
    std::string error;
    // --set=a.b=c=d has three equals signs. The first ends the option, the second ends the key
    // a.b, and the rest belongs to the value, which is therefore c=d.
    ASSERT_TRUE(Parse({"--scene=CourseWorld", "--width", "720", "--height=1280", "--seed=7", "--set=a.b=c=d",
                       "--frames", "30", "-v", "--headless", "--gles"},
                      o, error))
        << error;
    EXPECT_EQ(o.scene.value_or(""), "CourseWorld");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.seed, 7u);
    ASSERT_EQ(o.settings.size(), 1u);
    EXPECT_EQ(o.settings[0].first, "a.b");
    EXPECT_EQ(o.settings[0].second, "c=d");
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(o.gles);
    // --headless alone runs until quit, as the end of this test shows. The limit of 30 frames is
    // what makes this run end.
    EXPECT_FALSE(o.RunsUntilQuit());

    // A new object, so nothing set above carries over. Case matters: -v was verbose, -V is
    // version.
    LaunchOptions v;
    ASSERT_TRUE(Parse({"-V"}, v, error));
    EXPECT_TRUE(v.version);
    LaunchOptions h;
    ASSERT_TRUE(Parse({"--headless"}, h, error));
    EXPECT_TRUE(h.RunsUntilQuit()) << "nothing will end this run";
}

TEST(LaunchOptions, ImpossibleValuesAreRefusedWithTheirName) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Text that cannot be read as the option's type gets "not a number"; one that can but does not
    // fit gets the limits. 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, so it must
    // be refused while being read. A negative number after an option, as in --seconds -5, is taken
    // as its value and not as another option.
    const std::vector<Case> cases = {
        {{"--width", "0"}, "--width must be 1 to 8192, got 0"},
        {{"--height=-5"}, "--height must be 1 to 8192, got -5"},
        {{"--width", "wide"}, "--width: not a number: wide"},
        {{"--frames", "-1"}, "--frames must be 0 or more, got -1"},
        {{"--seconds", "0"}, "--seconds must be above 0 and at most 604800, got 0"},
        {{"--seconds", "-5"}, "--seconds must be above 0 and at most 604800, got -5"},
        {{"--seconds", "inf"}, "--seconds: not a number: inf"},
        {{"--seconds", "nan"}, "--seconds: not a number: nan"},
        {{"--seconds", "1e300"}, "--seconds: not a number: 1e300"},
        {{"--fixed-dt", "nan"}, "--fixed-dt: not a number: nan"},
        {{"--frames", "4294967297"}, "--frames: not a number: 4294967297"},
        {{"--frames", "12abc"}, "--frames: not a number: 12abc"},
        {{"--width", "100000"}, "--width must be 1 to 8192, got 100000"},
        {{"--seed", "-1"}, "--seed: not a number: -1"},
        {{"--set", "device.memory_mb=12abc"}, "--set device.memory_mb: not an integer: 12abc"},
        {{"--set", "device.memory_mb=-3"}, "--set device.memory_mb: out of range (0 to 16777216): -3"},
        {{"--set", "input.stick_dead_zone=nan"}, "--set input.stick_dead_zone: not a number: nan"},
        {{"--set", "test_reward=maybe"}, "--set test_reward: not a boolean (true or false): maybe"},
        {{"--set", "application_id="}, "--set application_id: must not be empty"},
        {{"--fixed-dt", "2"}, "--fixed-dt must be above 0 and at most 1 second, got 2"},
        {{"--scene"}, "--scene needs a value (NAME)"},
        {{"--scene="}, "--scene needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fly"}, "unknown option: --fly"},
        {{"CourseWorld"}, "unexpected argument: CourseWorld"},
        {{"--set", "novalue"}, "--set expects KEY=VALUE, got: novalue"},
        {{"--frames", "5", "--seconds", "2"}, "--frames and --seconds exclude each other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error));
        // Compares the whole message, so a change of wording or of a limit has to be made here
        // too.
        EXPECT_EQ(error, c.message);
    }
}

TEST(LaunchOptions, TheHelpListsEveryOptionTheScenesAndExamples) {
    std::string help = LaunchHelp("hopscape", {"Startup", "Home", "CourseWorld"});
    for (const char* option : {"--headless", "--scene",       "--data-dir", "--seed",        "--fixed-dt",
                               "--script",   "--events",      "--frames",   "--seconds",     "--screenshot",
                               "--width",    "--height",      "--gles",     "--autopilot",   "--record",
                               "--set",      "--verbose, -v", "--help, -h", "--version, -V", "validate"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // Scenes are numbered from 0 in the order they are passed to LaunchHelp.
    EXPECT_NE(help.find("0:Startup 1:Home 2:CourseWorld"), std::string::npos);
    EXPECT_NE(help.find("Examples:"), std::string::npos);
    EXPECT_NE(help.find("--opt=value"), std::string::npos);
}
