/*
 * Turns script text into a list of commands, and a command back into text. ParseScript cuts each
 * line at '#', splits it into words and picks a branch by the first one, which checks the
 * arguments and fills a command. The first bad line ends the parse with its number, a reason and a
 * quoted copy, so a caller gets the whole script or nothing. FormatScriptCommand writes the word
 * order that the parser reads, so a change to a command's form has to be made in both.
 */
#include "engine/automation/Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The whole word must be a number: "1.5x" stops at the x and is refused. strtof also takes "inf"
// and "nan" and turns "1e99" into infinity, which the last test keeps out. out is written even on
// failure.
bool Number(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && *end == '\0' && std::isfinite(out);
}

// The whole word, and within int: "99999999999" is refused, not wrapped to another count.
bool Integer(const std::string& s, int& out) {
    // from_chars takes no leading plus, so "+5" is refused; "1.5" fails because the end lands on
    // the point.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// The limit counts characters of the input, not of the result: a tab becomes the four characters
// \x09, so 120 tabs give 480 between the quotes.
std::string QuoteScriptLine(std::string_view line) {
    std::string out = "\"";
    size_t shown = 0;
    for (; shown < line.size() && shown < SCRIPT_QUOTE_MAX; ++shown) {
        // Unsigned, so that a byte above 0x7f is not negative: 0xe9 prints as \xe9 and not as
        // \xffffffe9.
        const auto c = static_cast<unsigned char>(line[shown]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    out += '"';
    // shown is below the length only when the limit stopped the loop; a line of 200 then ends in
    // "... (200 characters)".
    if (shown < line.size()) out += "... (" + std::to_string(line.size()) + " characters)";
    return out;
}

namespace {

// The rest of the line after the first word, trimmed: paths and texts may hold spaces.
std::string Rest(const std::string& line) {
    size_t start = line.find_first_not_of(" \t");
    size_t space = line.find_first_of(" \t", start);
    if (space == std::string::npos) return "";
    size_t restStart = line.find_first_not_of(" \t", space);
    if (restStart == std::string::npos) return "";
    // With Windows line ends getline leaves a \r on the line, trimmed here. Inner spaces stay:
    // "text  a  b " gives "a  b".
    size_t restEnd = line.find_last_not_of(" \t\r");
    return line.substr(restStart, restEnd - restStart + 1);
}

}  // namespace

// error is written only on failure. Empty text, or text with nothing but comments, gives an empty
// list and not a failure.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, ScriptError& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw.substr(0, raw.find('#'));
        auto w = Words(line);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        const std::string& op = w[0];
        // Quotes the raw line, comment included, so the message shows what stands in the script.
        auto fail = [&](const std::string& why) {
            error = {lineNo, why + ": " + QuoteScriptLine(raw)};
            return std::nullopt;
        };
        // The first word is the command itself, hence n + 1. The conditions below test this first,
        // so w[1] and later words are read only when they exist.
        auto args = [&](size_t n) { return w.size() == n + 1; };
        if (op == "wait") {
            c.op = ScriptOp::Wait;
            if (!args(1) || !Number(w[1], c.a) || c.a < 0) return fail("wait expects SECONDS (0 or more)");
        } else if (op == "await") {
            c.op = ScriptOp::Await;
            // "await saved 2 5" gives text "saved", n = 2 and a = 5. Zero seconds is refused here,
            // unlike in wait.
            if (!args(3) || w[1].empty() || !Integer(w[2], c.n) || c.n < 1 || !Number(w[3], c.a) || c.a <= 0)
                return fail("await expects EVENT COUNT SECONDS (a count of 1 or more, seconds above 0)");
            c.text = w[1];
        } else if (op == "frames") {
            c.op = ScriptOp::Frames;
            if (!args(1) || !Integer(w[1], c.n) || c.n < 0) return fail("frames expects N (0 or more)");
        } else if (op == "stick") {
            c.op = ScriptOp::Stick;
            if (!args(2) || !Number(w[1], c.a) || !Number(w[2], c.b) || std::fabs(c.a) > 1 ||
                std::fabs(c.b) > 1)
                return fail("stick expects X Y in -1..1");
        } else if (op == "jump") {
            c.op = ScriptOp::Jump;
            if (!args(0)) return fail("jump takes no arguments");
        } else if (op == "drag") {
            c.op = ScriptOp::Drag;
            if (!args(2) || !Number(w[1], c.a) || !Number(w[2], c.b)) return fail("drag expects DX DY");
        } else if (op == "tap" || op == "key" || op == "screenshot" || op == "dump" || op == "scene" ||
                   op == "keydown" || op == "keyup" || op == "text") {
            // text takes the rest of the line with its spaces. The others take a single word, so
            // "tap A B" is refused by the count below and not cut to A.
            c.text = op == "text" ? Rest(line) : (w.size() == 2 ? w[1] : "");
            if (op != "text" && w.size() != 2) return fail(op + " expects one argument");
            if (c.text.empty()) return fail(op + " expects an argument");
            c.op = op == "tap"          ? ScriptOp::Tap
                   : op == "key"        ? ScriptOp::Key
                   : op == "screenshot" ? ScriptOp::Screenshot
                   : op == "dump"       ? ScriptOp::Dump
                   : op == "scene"      ? ScriptOp::Scene
                   : op == "keydown"    ? ScriptOp::KeyDown
                   : op == "keyup"      ? ScriptOp::KeyUp
                                        : ScriptOp::Text;
        } else if (op == "autopilot") {
            c.op = ScriptOp::Autopilot;
            if (!args(1) || (w[1] != "on" && w[1] != "off")) return fail("autopilot expects on or off");
            c.on = w[1] == "on";
        } else if (op == "quit") {
            c.op = ScriptOp::Quit;
            if (!args(0)) return fail("quit takes no arguments");
        } else if (op == "pointer") {
            // The numbers are checked before the verb is known, so a wrong verb is reported with
            // the same message.
            if (!args(4) || !Integer(w[2], c.id) || !Number(w[3], c.a) || !Number(w[4], c.b))
                return fail("pointer expects down|move|up ID X Y");
            if (w[1] == "down")
                c.op = ScriptOp::PointerDown;
            else if (w[1] == "move")
                c.op = ScriptOp::PointerMove;
            else if (w[1] == "up")
                c.op = ScriptOp::PointerUp;
            else
                return fail("pointer expects down|move|up ID X Y");
        } else if (op == "axis") {
            c.op = ScriptOp::Axis;
            if (!args(2) || !Integer(w[1], c.n) || !Number(w[2], c.a))
                return fail("axis expects INDEX VALUE");
        } else if (op == "button") {
            c.op = ScriptOp::Button;
            // Read as an integer first, then held to two values: 2 parses but is not a button
            // state.
            int state = 0;
            if (!args(2) || !Integer(w[1], c.n) || !Integer(w[2], state) || (state != 0 && state != 1))
                return fail("button expects INDEX 0|1");
            c.on = state == 1;
        } else {
            return fail("unknown command " + QuoteScriptLine(op));
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

// Adds no line end; the caller has to. With no default case, a compiler can warn about an
// operation that has no text here.
std::string FormatScriptCommand(const ScriptCommand& c) {
    std::ostringstream out;
    switch (c.op) {
        case ScriptOp::Wait:
            out << "wait " << c.a;
            break;
        case ScriptOp::Frames:
            out << "frames " << c.n;
            break;
        case ScriptOp::Await:
            out << "await " << c.text << " " << c.n << " " << c.a;
            break;
        case ScriptOp::Stick:
            out << "stick " << c.a << " " << c.b;
            break;
        case ScriptOp::Jump:
            out << "jump";
            break;
        case ScriptOp::Drag:
            out << "drag " << c.a << " " << c.b;
            break;
        case ScriptOp::Tap:
            out << "tap " << c.text;
            break;
        case ScriptOp::Key:
            out << "key " << c.text;
            break;
        case ScriptOp::Autopilot:
            out << "autopilot " << (c.on ? "on" : "off");
            break;
        case ScriptOp::Screenshot:
            out << "screenshot " << c.text;
            break;
        case ScriptOp::Dump:
            out << "dump " << c.text;
            break;
        case ScriptOp::Scene:
            out << "scene " << c.text;
            break;
        case ScriptOp::Quit:
            out << "quit";
            break;
        case ScriptOp::PointerDown:
            out << "pointer down " << c.id << " " << c.a << " " << c.b;
            break;
        case ScriptOp::PointerMove:
            out << "pointer move " << c.id << " " << c.a << " " << c.b;
            break;
        case ScriptOp::PointerUp:
            out << "pointer up " << c.id << " " << c.a << " " << c.b;
            break;
        case ScriptOp::KeyDown:
            out << "keydown " << c.text;
            break;
        case ScriptOp::KeyUp:
            out << "keyup " << c.text;
            break;
        case ScriptOp::Axis:
            out << "axis " << c.n << " " << c.a;
            break;
        case ScriptOp::Button:
            // The state goes out as 0 or 1, the two values the parser takes.
            out << "button " << c.n << " " << (c.on ? 1 : 0);
            break;
        case ScriptOp::Text:
            out << "text " << c.text;
            break;
    }
    return out.str();
}

}  // namespace engine
