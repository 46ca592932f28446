#pragma once
// Automation scripts: one command a line, `#` starts a comment.
//   wait SECONDS        frames N           stick X Y         jump
//   drag DX DY          tap PATH           key NAME          autopilot on|off
//   screenshot FILE     dump FILE          scene NAME        quit
//   await EVENT COUNT SECONDS   (frames go on until the events file holds COUNT EVENT lines;
//                                the run fails after SECONDS of real time: for answers that
//                                come from another thread, such as the network's)
// and the raw forms a recording writes, so a played session replays exactly:
//   pointer down|move|up ID X Y    keydown NAME    keyup NAME
//   axis INDEX VALUE               button INDEX 0|1    text STRING
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ScriptOp {
    Wait,
    Frames,
    Stick,
    Jump,
    Drag,
    Tap,
    Key,
    Autopilot,
    Screenshot,
    Dump,
    Scene,
    Quit,
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    Axis,
    Button,
    Text,
    Await,
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    int line = 0;        // 1-based line in the file
    float a = 0, b = 0;  // numbers: seconds, x/y, dx/dy, axis value
    int n = 0, id = 0;   // frames, pointer id, axis or button index
    bool on = false;     // autopilot on|off, button down
    std::string text;    // path, key name, file, scene name, typed text
};

// At most this many characters of a line are shown in an error.
constexpr size_t SCRIPT_QUOTE_MAX = 120;
// A line for an error message: in double quotes, at most SCRIPT_QUOTE_MAX characters, with
// quotes, backslashes and anything not printable ASCII escaped (\xNN), and the full length
// after "..." when it was cut.
std::string QuoteScriptLine(std::string_view line);

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses a whole script. On the first malformed line returns nothing and fills `error`.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, ScriptError& error);

// The line that reproduces a command (used by the recorder).
std::string FormatScriptCommand(const ScriptCommand& command);

}  // namespace engine
