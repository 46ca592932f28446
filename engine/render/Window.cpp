/*
 * Creates an SDL window with a GL context and pumps its events. Open settles the options, tries
 * the video drivers in turn and leaves the context current, which drawing needs. PollEvents hands
 * events to ImGui and then, translated, to the sink, and writes a changed size to the preferences
 * after a pause. The state sits in Impl, where a non-null window means open. Close lets the
 * renderer free its objects before the context goes; Open and the destructor both call it, so it
 * tolerates a window that is already closed.
 */
#include "engine/render/Window.h"

#include "engine/input/internal/SdlInputTranslate.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/RenderSystem.h"

// Sections: prefs, ImGui input, event translation, open and close, the rest.

namespace engine {
namespace {

// SaveSize and SetFullscreen write these keys and WithPrefs reads them, so a renamed key loses the
// remembered value.
constexpr const char* PREF_WIDTH = "window.width";
constexpr const char* PREF_HEIGHT = "window.height";
constexpr const char* PREF_FULLSCREEN = "window.fullscreen";
// A remembered size outside this is a broken preference file, not a wish.
constexpr int MIN_SIZE = 320, MAX_SIZE = 16384;
// Resizing by dragging sends a stream of sizes; the last one is saved after this pause (ms).
constexpr Uint32 SAVE_SIZE_AFTER_MS = 500;

}  // namespace

// Outside Open and Close the window and its context are either both null or both valid.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    // The mask given to SDL_InitSubSystem. SDL counts references per subsystem, so Close must quit
    // exactly these.
    Uint32 subsystems = 0;
    WindowOptions options;
    bool offscreen = false;
    // The state the window is in now; options.fullscreen only holds what Open started with.
    bool fullscreen = false;
    bool vsync = false;
    // Drawable pixels: zero until the first successful Open, at least 1 after it.
    int width = 0, height = 0;
    std::function<void(const InputEvent&)> sink;
    std::vector<SDL_GameController*> controllers;
    // Set by a size change and cleared by SaveSize, even when that decides not to write.
    bool sizeUnsaved = false;
    Uint32 lastResize = 0;

    void Emit(const InputEvent& e) {
        if (sink) sink(e);
    }
    void UpdateSize();
    void SaveSize();
    void Translate(const SDL_Event& e);
    void FeedImGui(const SDL_Event& e);
};

// --- prefs ---

WindowOptions Window::WithPrefs(WindowOptions options) {
    if (!options.usePrefs) return options;
    // Both values must be present and in range or neither counts: a stored 200x800 is dropped
    // whole, as 200 is under MIN_SIZE. An explicit size skips only this part, not the fullscreen
    // choice below.
    if (!options.sizeIsExplicit && Prefs::HasKey(PREF_WIDTH) && Prefs::HasKey(PREF_HEIGHT)) {
        int w = Prefs::GetInt(PREF_WIDTH, options.width), h = Prefs::GetInt(PREF_HEIGHT, options.height);
        if (w >= MIN_SIZE && w <= MAX_SIZE && h >= MIN_SIZE && h <= MAX_SIZE) {
            options.width = w;
            options.height = h;
        } else {
            Log::Warning("Ignoring the remembered window size " + std::to_string(w) + "x" +
                         std::to_string(h));
        }
    }
    // A stored choice wins in both directions: 0 also turns off a fullscreen the caller asked for.
    if (Prefs::HasKey(PREF_FULLSCREEN)) options.fullscreen = Prefs::GetInt(PREF_FULLSCREEN, 0) != 0;
    return options;
}

void Window::Impl::SaveSize() {
    // Cleared first, so a refused or failed write is not tried again on every poll, only after the
    // next resize.
    sizeUnsaved = false;
    // A fullscreen or offscreen size must not replace the remembered windowed one.
    if (!options.usePrefs || offscreen || fullscreen || !window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w < MIN_SIZE || h < MIN_SIZE) return;
    // An exception must not get out of here: Close calls this, and the destructor calls Close.
    try {
        Prefs::SetInt(PREF_WIDTH, w);
        Prefs::SetInt(PREF_HEIGHT, h);
    } catch (const std::exception& e) {
        Log::Warning(std::string("Window size not saved: ") + e.what());
    }
}

void Window::Impl::UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // A drawable size of zero becomes 1, so an aspect ratio taken from it cannot divide by zero.
    width = std::max(1, w);
    height = std::max(1, h);
    Device::SetScreenSize(width, height);
}

// --- ImGui input: the developer console is an ImGui window and reads the mouse and keys ---

void Window::Impl::FeedImGui(const SDL_Event& e) {
    // ImGui::GetIO needs a context, so events that come before there is one are dropped here.
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    // Tab stands for the whole table, which is filled in one go. KeysDown is indexed by SDL
    // scancode below, and this map tells ImGui which index is which key.
    if (io.KeyMap[ImGuiKey_Tab] != SDL_SCANCODE_TAB) {  // a new context starts unmapped
        io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
        io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
        io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
        io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
        io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
        io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
        io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
        io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
        io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
        io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
        io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
        io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
        io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
        io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
        io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
        io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
        io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
        io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
        io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
        io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
    }
    switch (e.type) {
        case SDL_MOUSEMOTION:
            io.MousePos = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // ImGui numbers left, right and middle 0, 1 and 2, while SDL puts middle before right.
            // Other buttons give -1 and are ignored.
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            if (b >= 0) io.MouseDown[b] = e.type == SDL_MOUSEBUTTONDOWN;
            break;
        }
        case SDL_MOUSEWHEEL:
            // Added up, since several wheel events can arrive before ImGui's next frame uses the
            // value.
            io.MouseWheel += static_cast<float>(e.wheel.y);
            break;
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int sc = e.key.keysym.scancode;
            if (sc >= 0 && sc < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)))
                io.KeysDown[sc] = e.type == SDL_KEYDOWN;
            SDL_Keymod mod = SDL_GetModState();
            io.KeyShift = (mod & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mod & KMOD_CTRL) != 0;
            io.KeyAlt = (mod & KMOD_ALT) != 0;
            io.KeySuper = (mod & KMOD_GUI) != 0;
            break;
        }
        default:
            break;
    }
}

// --- event translation ---

void Window::Impl::Translate(const SDL_Event& e) {
    InputEvent out;
    switch (e.type) {
        case SDL_QUIT:
            out.type = InputEventType::Quit;
            break;
        case SDL_WINDOWEVENT:
            // SDL sends this for size changes by the user and by the program alike. UpdateSize
            // goes first, so the emitted event carries the new drawable size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                UpdateSize();
                sizeUnsaved = true;
                lastResize = SDL_GetTicks();
                out.type = InputEventType::WindowResized;
                out.width = width;
                out.height = height;
                break;
            }
            return;
        default:
            // Keys, pointers, touches and controllers: one translation shared with the tests.
            if (!SdlInputTranslate(e, out)) return;
            break;
    }
    Emit(out);
}

// --- open and close ---

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& requested, std::string& error) {
    // The old context goes while the old options still stand, as SaveSize reads them.
    Close();
    Impl& s = *impl_;
    // Offscreen runs skip the preferences, so a remembered window size cannot change a screenshot.
    s.options = requested.offscreen ? requested : WithPrefs(requested);
    s.offscreen = requested.offscreen;
    // The lower bound is 1, not MIN_SIZE: a small size may be requested, only a remembered one may
    // not be small.
    int w = std::clamp(s.options.width, 1, MAX_SIZE), h = std::clamp(s.options.height, 1, MAX_SIZE);

    // Try the drivers in turn: offscreen wants EGL without a display, then a hidden window.
    std::vector<const char*> drivers;
    if (s.offscreen)
        drivers = {"offscreen", nullptr};
    else
        drivers = {nullptr};
    for (const char* driver : drivers) {
        // SDL reads the hint when video starts, so it is set before SDL_InitSubSystem. Override
        // priority beats the SDL_VIDEODRIVER environment variable.
        if (driver)
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        else
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        Uint32 systems = SDL_INIT_VIDEO | (s.offscreen ? 0 : SDL_INIT_GAMECONTROLLER);
        if (SDL_InitSubSystem(systems) != 0) {
            error = std::string("SDL video (") + (driver ? driver : "default") + "): " + SDL_GetError();
            continue;
        }
        s.subsystems = systems;
        // SDL uses these attributes when it creates the window and the context, so they must be
        // set between video start and SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, s.options.gles ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            s.options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL;
        if (s.offscreen)
            flags |= SDL_WINDOW_HIDDEN;
        else
            flags |= SDL_WINDOW_RESIZABLE | (s.options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        s.window = SDL_CreateWindow(s.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    w, h, flags);
        if (s.window) s.gl = SDL_GL_CreateContext(s.window);
        // A driver may hand back another context than the one asked for, so kind and version are
        // checked. epoxy reports 3.3 as 33 and 3.0 as 30 and needs a current context, hence
        // MakeCurrent stands earlier in the chain.
        if (s.window && s.gl && SDL_GL_MakeCurrent(s.window, s.gl) == 0 &&
            epoxy_is_desktop_gl() == !s.options.gles && epoxy_gl_version() >= (s.options.gles ? 30 : 33))
            break;
        error = std::string(s.options.gles ? "no OpenGL ES 3.0 context (" : "no OpenGL 3.3 core context (") +
                (driver                        ? driver
                 : SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver()
                                               : "default") +
                "): " + SDL_GetError();
        // Undoes all this driver set up, so the next one starts from nothing. After the last
        // failure window is null, which is what the test behind the loop looks at.
        if (s.gl) SDL_GL_DeleteContext(s.gl);
        if (s.window) SDL_DestroyWindow(s.window);
        s.gl = nullptr;
        s.window = nullptr;
        SDL_QuitSubSystem(systems);
        s.subsystems = 0;
    }
    // Left in place, the override would steer later video starts in this process too.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!s.window) return false;

    s.fullscreen = !s.offscreen && s.options.fullscreen;
    // Adaptive vsync where the driver has it, else plain vsync; offscreen never waits.
    s.vsync = false;
    // SDL_GL_SetSwapInterval returns 0 on success, so 1 is tried only after -1 was refused, and
    // vsync is true when either worked.
    if (!s.offscreen && s.options.vsync)
        s.vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);
    s.UpdateSize();
    Log::Info(std::string("Window open: ") + std::to_string(s.width) + "x" + std::to_string(s.height) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
              (s.options.gles ? ", OpenGL ES" : "") + (s.offscreen ? " (offscreen)" : ""));
    // An earlier driver may have left its message although a later one succeeded.
    error.clear();
    return true;
}

void Window::Close() {
    Impl& s = *impl_;
    if (!s.window) return;
    // The renderer's GL objects live in this context: they go first.
    RenderSystem::WindowClosing(*this);
    // A size still waiting for its pause is written now, while the window exists to be asked.
    if (s.sizeUnsaved) s.SaveSize();
    for (SDL_GameController* c : s.controllers) SDL_GameControllerClose(c);
    s.controllers.clear();
    // The context goes before its window, and both before the video subsystem they depend on.
    SDL_GL_DeleteContext(s.gl);
    SDL_DestroyWindow(s.window);
    s.gl = nullptr;
    s.window = nullptr;
    SDL_QuitSubSystem(s.subsystems);
    s.subsystems = 0;
}

// --- the rest ---

bool Window::IsOpen() const {
    return impl_->window != nullptr;
}
bool Window::IsOffscreen() const {
    // Keeps the value of the last Open after a Close, unlike IsGles, which is false when closed.
    return impl_->offscreen;
}
bool Window::IsGles() const {
    return impl_->window && impl_->options.gles;
}
void Window::SetEventSink(std::function<void(const InputEvent&)> sink) {
    impl_->sink = std::move(sink);
}

bool Window::PollEvents() {
    Impl& s = *impl_;
    bool open = s.window != nullptr;
    SDL_Event e;
    // The window is tested on each pass because the sink may call Close while it handles an event.
    while (s.window && SDL_PollEvent(&e)) {
        // Key repeats are left out, so holding F11 toggles once.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            SDL_Keycode k = e.key.keysym.sym;
            bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
                ToggleFullscreen();
                continue;  // the toggle is the window's, not the game's
            }
        }
        // The window is not closed here. Only this poll returns false for the request, so the
        // caller has to act on it.
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            open = false;
            InputEvent quit;
            quit.type = InputEventType::Quit;
            s.Emit(quit);
            continue;
        }
        s.FeedImGui(e);
        s.Translate(e);
    }
    // Unsigned subtraction stays right when the tick counter wraps: a resize 296 ms before the
    // wrap and a poll 300 ms after it give 596, and the size is saved.
    if (s.sizeUnsaved && SDL_GetTicks() - s.lastResize >= SAVE_SIZE_AFTER_MS) s.SaveSize();
    return open;
}

void Window::SwapBuffers() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

void Window::SetFullscreen(bool fullscreen) {
    Impl& s = *impl_;
    if (!s.window || s.offscreen || fullscreen == s.fullscreen) return;
    // SaveSize does nothing in fullscreen, so a pending size must be written before the switch.
    if (fullscreen && s.sizeUnsaved) s.SaveSize();  // keep the windowed size to come back to
    if (SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    // Changed only after SDL agreed, so a failed switch leaves the next toggle asking for the same
    // thing again.
    s.fullscreen = fullscreen;
    s.UpdateSize();
    if (s.options.usePrefs) {
        try {
            Prefs::SetInt(PREF_FULLSCREEN, fullscreen ? 1 : 0);
        } catch (const std::exception& e) {
            Log::Warning(std::string("Fullscreen choice not saved: ") + e.what());
        }
    }
    // Sent directly, so the sink learns the new size without waiting for SDL's own size event.
    InputEvent resized;
    resized.type = InputEventType::WindowResized;
    resized.width = s.width;
    resized.height = s.height;
    s.Emit(resized);
}

bool Window::IsFullscreen() const {
    return impl_->fullscreen;
}
bool Window::Vsync() const {
    return impl_->vsync;
}
int Window::Width() const {
    return impl_->width;
}
int Window::Height() const {
    return impl_->height;
}

}  // namespace engine
