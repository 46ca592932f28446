/*
 * Checks two text formats used by automation: the scripts that are read and the event log that is
 * written. ParseScript turns text into commands, or gives no result and fills in a ScriptError
 * with the line and a message. FormatScriptCommand goes the other way, and QuoteScriptLine makes a
 * line fit to show in a message. The event log is opened on a path, gathers scene loads, log
 * entries and direct writes, and is closed before a test reads the file back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/automation/EventLog.h"
#include "engine/automation/Script.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "support/TempDir.h"

using namespace engine;

TEST(ScriptParser, ReadsEveryCommandAndSkipsComments) {
    const std::string text =
        "# a comment\n"
        "wait 1.5\n"
        "frames 10   # trailing comment\n"
        "stick 0.5 -1\n"
        "jump\n"
        "drag 40 -12\n"
        "tap Canvas/HUD/Jump\n"
        "key Escape\n"
        "autopilot on\n"
        "screenshot shot.png\n"
        "dump state.json\n"
        "scene CourseWorld\n"
        "pointer down 1 100 200\n"
        "text hello world\n"
        "button 0 1\n"
        "await reply 2 10\n"
        "\n"
        "quit\n";
    ScriptError error;
    auto commands = ParseScript(text, error);
    ASSERT_TRUE(commands) << error.line << ": " << error.message;
    // The text has 18 lines. The comment line and the blank one give no command, which leaves 16.
    ASSERT_EQ(commands->size(), 16u);
    EXPECT_EQ((*commands)[0].op, ScriptOp::Wait);
    EXPECT_FLOAT_EQ((*commands)[0].a, 1.5f);
    EXPECT_EQ((*commands)[0].line, 2);
    EXPECT_EQ((*commands)[1].n, 10);
    EXPECT_FLOAT_EQ((*commands)[2].b, -1.0f);
    EXPECT_EQ((*commands)[5].text, "Canvas/HUD/Jump");
    EXPECT_TRUE((*commands)[7].on);
    EXPECT_EQ((*commands)[11].op, ScriptOp::PointerDown);
    EXPECT_EQ((*commands)[11].id, 1);
    // The text command takes the rest of the line, inner space included.
    EXPECT_EQ((*commands)[12].text, "hello world");
    EXPECT_EQ((*commands).back().op, ScriptOp::Quit);

    // Every command formats back to a line that parses to the same command.
    for (const auto& c : *commands) {
        // A single command is parsed as a whole script, so the result must hold exactly one entry.
        auto again = ParseScript(FormatScriptCommand(c), error);
        ASSERT_TRUE(again && again->size() == 1) << FormatScriptCommand(c);
        EXPECT_EQ((*again)[0].op, c.op);
        EXPECT_EQ((*again)[0].text, c.text);
        EXPECT_FLOAT_EQ((*again)[0].a, c.a);
    }
}

TEST(ScriptParser, MalformedLinesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
    };
    for (Case c : {Case{"wait\n", 1}, Case{"jump\nwait -1\n", 2}, Case{"stick 2 0\n", 1},
                   Case{"frames x\n", 1}, Case{"autopilot maybe\n", 1}, Case{"\n\nfly 3\n", 3},
                   Case{"tap\n", 1}, Case{"jump now\n", 1}, Case{"pointer sideways 1 2 3\n", 1},
                   Case{"await reply\n", 1}, Case{"await reply 0 5\n", 1}, Case{"await reply 1 0\n", 1}}) {
        ScriptError error;
        EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_FALSE(error.message.empty());
    }
}

// 4294967297 is 2^32 + 1 and would turn into 1 if cut down to 32 bits, a believable count that
// nobody asked for. Digits followed by letters are refused too, not read up to the first letter.
TEST(ScriptParser, CountsOutsideIntAreRefusedNotWrapped) {
    for (const char* text : {"frames 99999999999\n", "frames 4294967297\n", "frames 12abc\n",
                             "axis 4294967296 0.5\n", "button 1 4294967297\n"}) {
        ScriptError error;
        EXPECT_FALSE(ParseScript(text, error)) << text;
        EXPECT_EQ(error.line, 1) << text;
    }
    ScriptError error;
    // The largest 32-bit int is still accepted, so the limit is not one too low.
    auto ok = ParseScript("frames 2147483647\n", error);
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)[0].n, 2147483647);
}

TEST(ScriptParser, ABadLineIsQuotedShortAndEscaped) {
    // A 10 MB line of binary once came back whole in the message (and so on stderr).
    std::string huge = "fly ";
    // Goes through all byte values but swaps the newline for an 'x', since a newline would split
    // this into many lines.
    for (int i = 0; i < 10 * 1024 * 1024; ++i) huge += static_cast<char>(i % 256 == '\n' ? 'x' : i % 256);
    ScriptError error;
    ASSERT_FALSE(ParseScript(huge, error));
    EXPECT_LT(error.message.size(), 700u);
    // The count is that of the whole line: 10 * 1024 * 1024 bytes plus the 4 of "fly ".
    EXPECT_NE(error.message.find("... (10485764 characters)"), std::string::npos) << error.message;
    for (char c : error.message) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "only printable text in the message";

    // The first word alone may be the long part: the unknown command is quoted the same way.
    ASSERT_FALSE(ParseScript(std::string(1 << 20, '\x18'), error));
    // An escaped byte takes four characters, so a quote of 120 bytes grows to 480. Two such quotes
    // are 960, which leaves room for the wording.
    EXPECT_LT(error.message.size(), 1200u);
    for (char c : error.message) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "only printable text in the message";

    // Quotes and backslashes get a backslash in front, while the tab and the control byte are
    // written as \x09 and \x01.
    EXPECT_EQ(QuoteScriptLine("tap \"a\\b\"\t\x01"), "\"tap \\\"a\\\\b\\\"\\x09\\x01\"");
    // 120 characters are quoted in full. One more and the quote is cut there, with the full length
    // added after it.
    EXPECT_EQ(QuoteScriptLine(std::string(120, 'a')), "\"" + std::string(120, 'a') + "\"");
    EXPECT_EQ(QuoteScriptLine(std::string(121, 'a')),
              "\"" + std::string(120, 'a') + "\"... (121 characters)");
}

TEST(EventLogFile, WritesOneJsonObjectPerLineWithSceneLoadsAndLogs) {
    hopscape_test::TempDir dir;
    const std::string path = dir.File("events.jsonl");
    // Gives LoadScene(0) a scene with a name, which the first event must carry.
    SceneManager::SetBuildList({{"Home", nullptr}});
    ASSERT_TRUE(EventLog::Open(path));
    SceneManager::LoadScene(0);
    Log::Warning("careful");
    EventLog::Write("checkpoint", {{"index", 3}, {"is_new", true}});
    EventLog::Close();
    // Written after the close, so it must not reach the file. That is why three lines are expected
    // and not four.
    Log::Warning("after close");
    SceneManager::Reset();

    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "scene_loaded");
    EXPECT_EQ(lines[0]["scene"], "Home");
    EXPECT_EQ(lines[0]["index"], 0);
    EXPECT_EQ(lines[1]["event"], "log");
    EXPECT_EQ(lines[1]["level"], "warning");
    EXPECT_EQ(lines[1]["text"], "careful");
    EXPECT_EQ(lines[2]["index"], 3);
    // The frame number and time were not among the fields passed in: the log adds them to the line
    // itself.
    EXPECT_TRUE(lines[2].contains("frame"));
    EXPECT_TRUE(lines[2].contains("t"));
}

// The fields as written: their order, integers apart from floating numbers, nested values, and
// text that JSON must escape. Text that is not UTF-8 still gives a readable line.
TEST(EventLogFile, WritesFieldsInTheirOrderWithTextEscaped) {
    hopscape_test::TempDir dir;
    const std::string path = dir.File("events.jsonl");
    struct Case {
        Value::Object fields;
        const char* written;    // the line from "event" on
        const char* also = "";  // and somewhere before it
    };
    // The 0xff byte is not valid UTF-8 and comes out as the three bytes of the replacement
    // character U+FFFD. Its literal is split before the "b" because b is a hex digit and would
    // otherwise be taken into the escape.
    const Case cases[] = {
        {{{"z", 1}, {"a", 2.0}, {"m", 0.25f}}, R"("event":"e","z":1,"a":2.0,"m":0.25})"},
        {{{"quote", "say \"hi\" \\ back"}}, R"("event":"e","quote":"say \"hi\" \\ back"})"},
        {{{"lines", "one\ntwo\tthree\r\x01"}}, R"("event":"e","lines":"one\ntwo\tthree\r\u0001"})"},
        {{{"text", "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80"}},
         "\"event\":\"e\",\"text\":\"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80\"}"},
        {{{"broken",
           "a\xff"
           "b"}},
         "\"event\":\"e\",\"broken\":\"a\xef\xbf\xbd"
         "b\"}"},
        {{{"nested", Value::Array{1, Value::Object{{"k", Value::Array{}}}, nullptr}}},
         R"("event":"e","nested":[1,{"k":[]},null]})"},
        // A field named like one of the line's own takes its place.
        {{{"t", "mine"}}, R"("event":"e"})", R"(,"t":"mine","event")"},
        {{}, R"("event":"e"})"},
    };
    ASSERT_TRUE(EventLog::Open(path));
    for (const Case& c : cases) EventLog::Write("e", c.fields);
    EventLog::Close();

    std::ifstream in(path);
    std::string line;
    // One line is read for each case, in the order they were written, so a line too many or too
    // few would set the later ones against the wrong case.
    for (const Case& c : cases) {
        ASSERT_TRUE(std::getline(in, line));
        SCOPED_TRACE(line);
        // The frame number opens the line whatever fields were passed.
        ASSERT_EQ(line.rfind("{\"frame\":", 0), 0u);
        // Compares everything from the event name to the closing brace, so an extra field at the
        // end would fail as well.
        EXPECT_EQ(line.substr(line.find("\"event\":")), c.written);
        EXPECT_NE(line.find(c.also), std::string::npos);
        EXPECT_NO_THROW(nlohmann::json::parse(line));
    }
    // No line may be left over. The case with newlines in its text would leave one if they were
    // written unescaped.
    EXPECT_FALSE(std::getline(in, line));
}
