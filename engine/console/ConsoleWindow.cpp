/*
 * Draws the console anew each frame from a copy of its lines and passes an entered line to
 * Console::Execute. What must outlast a frame, such as the text being typed and the requests to
 * focus or scroll, sits in one static WindowState. OnShown and a submitted line set those
 * requests, and Draw carries them out and clears them. Keys for history and completion arrive
 * through InputCallback while the input is being drawn.
 */
#include "engine/console/ConsoleWindow.h"

#include <imgui.h>

#include <string>

#include "engine/console/Console.h"

namespace engine {
namespace {

// Includes the terminating zero, so 511 bytes can be typed.
constexpr int INPUT_CAPACITY = 512;  // bytes of the input line

struct WindowState {
    char input[INPUT_CAPACITY] = {};
    bool focusInput = true;
    bool scrollToBottom = true;
    size_t lineCount = 0;
};

WindowState& W() {
    static WindowState w;
    return w;
}

// The kind decides first; only Log lines go on to be coloured by level.
ImVec4 LineColor(const ConsoleLine& line) {
    switch (line.kind) {
        case ConsoleLine::Kind::Input:
            return ImVec4(0.55f, 0.8f, 1.0f, 1.0f);
        case ConsoleLine::Kind::Error:
            return ImVec4(1.0f, 0.45f, 0.4f, 1.0f);
        case ConsoleLine::Kind::Output:
            return ImVec4(0.9f, 0.9f, 0.9f, 1.0f);
        case ConsoleLine::Kind::Log:
            break;
    }
    switch (line.level) {
        case LogLevel::Warning:
            return ImVec4(1.0f, 0.8f, 0.35f, 1.0f);
        case LogLevel::Error:
        case LogLevel::Exception:
            return ImVec4(1.0f, 0.45f, 0.4f, 1.0f);
        case LogLevel::Info:
            break;
    }
    return ImVec4(0.75f, 0.75f, 0.75f, 1.0f);
}

// Edits through ImGui's own calls, which keep its text length and cursor in step with the buffer.
// The cursor ends up behind the new text.
void Replace(ImGuiInputTextCallbackData* data, const std::string& text) {
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, text.c_str());
}

int InputCallback(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory) {
        ConsoleHistory& history = Console::History();
        if (data->EventKey == ImGuiKey_UpArrow) Replace(data, history.Older());
        if (data->EventKey == ImGuiKey_DownArrow) Replace(data, history.Newer());
    } else if (data->EventFlag == ImGuiInputTextFlags_CallbackCompletion) {
        // Completes the command name (the first word) only.
        std::string typed(data->Buf, static_cast<size_t>(data->BufTextLen));
        // A space means the first word is finished.
        if (typed.find(' ') != std::string::npos) return 0;
        auto matches = Console::Commands().Complete(typed);
        // With only the built-ins, "h" becomes "help ", ready for an argument. Several matches are
        // listed and the typed text stays; an empty input lists all commands.
        if (matches.size() == 1) {
            Replace(data, matches[0] + " ");
        } else if (matches.size() > 1) {
            std::string all;
            for (const std::string& m : matches) all += (all.empty() ? "" : "  ") + m;
            // Draw has already taken its copy of the lines, so this one shows in the next frame.
            Console::AddLine({ConsoleLine::Kind::Output, LogLevel::Info, all});
        }
    }
    return 0;
}

}  // namespace

void ConsoleWindow::OnShown() {
    W().focusInput = true;
    W().scrollToBottom = true;
}

void ConsoleWindow::Draw() {
    WindowState& w = W();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // FirstUseEver applies position and size only when ImGui has none stored for the window, so
    // the user's own placement stays.
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + 16, viewport->WorkPos.y + 16),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x * 0.6f, viewport->WorkSize.y * 0.5f),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.9f);
    bool open = true;
    // Begin clears open when the close button is clicked. It returns false for a collapsed window;
    // the body is then skipped and pending requests wait.
    if (ImGui::Begin("Developer Console", &open)) {
        // Room for the separator's spacing and one input row; the negative child height below
        // leaves that much free.
        const float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
        ImGui::BeginChild("lines", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
        const std::vector<ConsoleLine> lines = Console::Lines();
        // Follow new lines while the view is at the bottom; leave it alone while reading back.
        const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
        for (const ConsoleLine& line : lines) {
            ImGui::PushStyleColor(ImGuiCol_Text, LineColor(line));
            // Takes the text as it is, so a "%" in a log line is not read as a format.
            ImGui::TextUnformatted(line.text.c_str(), line.text.c_str() + line.text.size());
            ImGui::PopStyleColor();
        }
        if (w.scrollToBottom || (atBottom && lines.size() != w.lineCount)) ImGui::SetScrollHereY(1.0f);
        w.scrollToBottom = false;
        w.lineCount = lines.size();
        ImGui::EndChild();
        ImGui::Separator();

        const ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue |
                                          ImGuiInputTextFlags_CallbackHistory |
                                          ImGuiInputTextFlags_CallbackCompletion;
        ImGui::PushItemWidth(-1);
        // With EnterReturnsTrue this is true on Enter, not on each edit.
        if (ImGui::InputText("##command", w.input, sizeof w.input, flags, InputCallback)) {
            std::string line(w.input);
            w.input[0] = '\0';
            if (!line.empty()) Console::Execute(line);
            w.scrollToBottom = true;
            w.focusInput = true;  // Enter drops the focus; typing goes on in the same line
        }
        ImGui::PopItemWidth();
        ImGui::SetItemDefaultFocus();
        if (w.focusInput) {
            // -1 means the item just before, which is the input field. A widget added between the
            // two would get the focus instead.
            ImGui::SetKeyboardFocusHere(-1);
            w.focusInput = false;
        }
    }
    // End is required whatever Begin returned, so it stays outside the if.
    ImGui::End();
    if (!open) Console::SetVisible(false);
}

}  // namespace engine
