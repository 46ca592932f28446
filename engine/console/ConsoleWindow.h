#pragma once
// The console's ImGui window: the lines, coloured by kind, above an input line with history
// (up/down) and command-name completion (tab). Only the drawing lives here; Console holds the
// state, so everything it does is testable without a window.
namespace engine {

class ConsoleWindow {
public:
    // Between the ImGui frame's begin and end, while the console is visible.
    static void Draw();
    // The console was just shown: focus the input and scroll to the newest line.
    static void OnShown();
};

}  // namespace engine
