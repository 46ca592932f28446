#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, or an OpenGL ES 3.0 one as phones
// have (through libepoxy either way). Resizable;
// F11 and Alt+Enter toggle fullscreen; the windowed size and the fullscreen choice are kept in
// the preferences ("window.width", "window.height", "window.fullscreen"). Platform events
// become engine::InputEvent and go to the event sink.
//
// Offscreen, it makes the same GL context without a display (SDL's offscreen video driver over
// EGL, or a hidden window when only a display is available), so headless runs can render
// screenshots. SDL types stay inside the .cpp.
#include <functional>
#include <memory>
#include <string>

#include "engine/input/InputEvent.h"

namespace engine {

struct WindowOptions {
    std::string title = "Hopscape";
    int width = 1280,
        height = 720;  // pixels; the remembered size wins when `usePrefs` and none was asked for
    bool fullscreen = false;
    bool vsync = true;
    bool offscreen = false;
    bool gles = false;  // an OpenGL ES 3.0 context instead of desktop GL 3.3 core
    // Read the remembered size and fullscreen choice at open and keep them up to date.
    bool usePrefs = true;
    // The size was asked for explicitly (command line): it beats the remembered one.
    bool sizeIsExplicit = false;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its GL context current. False with `error` set when SDL, the
    // display, EGL or the GL context asked for (3.3 core, or ES 3.0) is not available; nothing
    // stays open then.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool IsOpen() const;
    bool IsOffscreen() const;
    bool IsGles() const;

    // Receives every translated event (pointers, keys, text, controller, resize, quit).
    void SetEventSink(std::function<void(const InputEvent&)> sink);
    // Reads the pending platform events. Returns false once the window was asked to close.
    bool PollEvents();
    void SwapBuffers();

    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    bool Vsync() const;

    // The drawable size in pixels (what the renderer draws and engine::Device reports).
    int Width() const;
    int Height() const;

    // The remembered windowed size and fullscreen choice applied to `options`.
    static WindowOptions WithPrefs(WindowOptions options);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
