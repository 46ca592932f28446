// Files and texts from outside that once crashed, hung or were misread: anything that is not
// a regular file, endless devices, deep JSON, numbers with junk after them, a log that would
// grow without end, and error messages that named the wrong cause.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Device.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/Settings.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

std::string Nested(int depth, char open = '[', char close = ']') {
    return std::string(static_cast<size_t>(depth), open) + std::string(static_cast<size_t>(depth), close);
}

std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const FileError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(AtomicFiles, OnlyRegularFilesOfBoundedSizeAreRead) {
    hopscape_test::TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
    AtomicFile::Write(dir.File("big"), std::string(4096, 'x'));
    AtomicFile::Write(dir.File("fine"), std::string("fine"));

    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c : {Case{"folder", "cannot read a folder"}, Case{"fifo", "cannot read a FIFO"},
                          Case{"zero", "cannot read a character device"},
                          Case{"big", "cannot read: larger than 1024 bytes"}}) {
        SCOPED_TRACE(c.file);
        // A FIFO with no writer would block an ordinary open for ever; this returns at once.
        const std::string error = ErrorOf([&] { AtomicFile::Read(dir.File(c.file), 1024); });
        EXPECT_EQ(error.substr(0, std::strlen(c.message)), c.message) << error;
        EXPECT_NE(error.find(dir.File(c.file)), std::string::npos) << "the message names the file";
    }
    EXPECT_EQ(AtomicFile::ReadText(dir.File("fine"), 1024).value_or(""), "fine");
    EXPECT_FALSE(AtomicFile::Read(dir.File("missing")).has_value());
    // Files under /proc report a size of 0 and still read whole.
    EXPECT_NE(AtomicFile::ReadText("/proc/self/status").value_or("").find("Name:"), std::string::npos);
}

TEST(AtomicFiles, AFailedStepNamesItsOwnCause) {
    hopscape_test::TempDir dir;
    // Renaming a file over a folder fails with EISDIR; the message once said "Success"
    // because errno was read before the call.
    std::filesystem::create_directories(dir.File("taken/inner"));
    const std::string rename = ErrorOf([&] { AtomicFile::Write(dir.File("taken"), std::string("x")); });
    EXPECT_NE(rename.find(std::string("cannot rename: ") + std::strerror(EISDIR)), std::string::npos)
        << rename;
    EXPECT_EQ(rename.find("Success"), std::string::npos) << rename;
    const std::string open = ErrorOf([&] { AtomicFile::Write(dir.File("nowhere/file"), std::string("x")); });
    EXPECT_NE(open.find(std::string("cannot open: ") + std::strerror(ENOENT)), std::string::npos) << open;
}

TEST(JsonDepth, OneLimitForEveryText) {
    EXPECT_EQ(JsonDepthError(Nested(MAX_JSON_DEPTH)), "");
    EXPECT_EQ(JsonDepthError(Nested(MAX_JSON_DEPTH + 1)), "nested deeper than 256 levels at byte 256");
    EXPECT_EQ(JsonDepthError(Nested(300, '{', '}')).substr(0, 19), "nested deeper than ");
    // Brackets inside strings, escaped quotes included, are text.
    EXPECT_EQ(JsonDepthError("[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]"), "");
    EXPECT_EQ(JsonDepthError(""), "");
}

TEST(JsonDepth, DeepSettingsAndPreferencesAreRefusedNotFollowed) {
    const std::string deep = Nested(100000);
    AtomicFile::Write(Paths::ConfigPath() + "/settings.json", "{\"a\":" + deep + "}");
    {
        LogCapture capture;
        Settings::Load();
        ASSERT_EQ(capture->entries.size(), 1u);
        EXPECT_NE(capture->entries[0].text.find("ignored: nested deeper than 256 levels"), std::string::npos)
            << capture->entries[0].text;
    }
    EXPECT_EQ(Settings::GetString("cheat_name", ""), "QW@m7k2p9") << "the build's file still counts";
    AtomicFile::Remove(Paths::ConfigPath() + "/settings.json");
    Settings::Load();

    AtomicFile::Write(Prefs::FilePath(), "{\"a\":" + deep + "}");
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("a"));
    AtomicFile::Remove(Prefs::FilePath() + ".bad");
}

TEST(SettingsValues, NumbersAreReadWholeOrNotAtAll) {
    struct Case {
        const char* key;
        const char* value;
        const char* refusal;  // empty: accepted
    };
    const Case cases[] = {
        {"device.memory_mb", "2048", ""},
        {"device.memory_mb", "12abc", "device.memory_mb: not an integer: 12abc"},
        {"device.memory_mb", " 12", "device.memory_mb: not an integer:  12"},
        {"device.memory_mb", "99999999999", "device.memory_mb: out of range (0 to 16777216): 99999999999"},
        {"render.msaa", "32", "render.msaa: out of range (0 to 16): 32"},
        {"input.stick_dead_zone", "0.2", ""},
        {"input.stick_dead_zone", "inf", "input.stick_dead_zone: not a number: inf"},
        {"test_reward", "on", ""},
        {"application_id", " ", "application_id: must not be empty"},
        {"anything.else", "12abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        EXPECT_EQ(Settings::CheckValue(c.key, c.value), c.refusal);
    }
    // A value from a file is read the same way: junk after the digits gives the fallback.
    Settings::Override("device.memory_mb", "12abc");
    {
        LogCapture capture;
        EXPECT_EQ(Settings::GetInt("device.memory_mb", -1), -1);
        EXPECT_TRUE(
            capture->Contains(LogLevel::Warning, "Setting device.memory_mb is not an integer: 12abc"));
    }
    Settings::Override("ui.drag_threshold", "3.5px");
    EXPECT_EQ(Settings::GetDouble("ui.drag_threshold", 1.0), 1.0);
    Settings::ClearOverrides();
}

TEST(SettingsValues, AnEmptyApplicationIdFallsBackInsteadOfStoppingTheGame) {
    Settings::Override("application_id", "");
    EXPECT_EQ(Device::ApplicationIdentifier(), "com.hopscape.game");
    Settings::ClearOverrides();
}

TEST(LogFile, RotatesAtItsSizeAndKeepsThreeFiles) {
    hopscape_test::TempDir dir;
    const std::string path = dir.File("game.log");
    AtomicFile::Write(path, std::string("[info] the run before\n"));
    {
        FileLogSink sink(path, 1000);
        EXPECT_EQ(AtomicFile::ReadText(path + ".1").value_or(""), "[info] the run before\n")
            << "the last run's log is kept for the next start";
        const std::string line(90, 'x');
        for (int i = 0; i < 100; ++i) sink.Write({LogLevel::Info, line});
        // A line far longer than the file may hold is cut, not written whole.
        sink.Write({LogLevel::Error, std::string(1 << 20, 'y')});
    }
    for (const char* suffix : {"", ".1", ".2"}) {
        SCOPED_TRACE(suffix);
        ASSERT_TRUE(AtomicFile::Exists(path + suffix));
        EXPECT_LE(std::filesystem::file_size(path + suffix), 1000u);
    }
    EXPECT_FALSE(AtomicFile::Exists(path + ".3"));
}

namespace {
// Logs a line of its own from inside each line it is given, once.
struct EchoSink : ILogSink {
    void Write(const LogLine& line) override {
        seen.emplace_back(line.text);
        if (!echoing) {
            echoing = true;
            Log::Info({"echo of ", line.text});
            echoing = false;
        }
    }
    std::vector<std::string> seen;
    bool echoing = false;
};
}  // namespace

TEST(LogLines, PartsAreJoinedAndALineLoggedFromASinkKeepsBoth) {
    LogCapture capture;
    auto echo = std::make_shared<EchoSink>();
    Log::AddSink(echo);
    const std::string name = "a name long enough to need the heap";
    Log::Info({"Enter Stayable: ", name});
    Log::Warning({"no ", "parts ", "lost", ""});
    Log::RemoveSink(echo);
    // The echo is written while the outer line is still going out to the sinks after it.
    EXPECT_EQ(echo->seen,
              (std::vector<std::string>{"Enter Stayable: " + name, "echo of Enter Stayable: " + name,
                                        "no parts lost", "echo of no parts lost"}));
    EXPECT_TRUE(capture->Contains(LogLevel::Info, "Enter Stayable: " + name));
    EXPECT_TRUE(capture->Contains(LogLevel::Info, "echo of Enter Stayable: " + name));
    EXPECT_TRUE(capture->Contains(LogLevel::Warning, "no parts lost"));
}
