#pragma once
// SDL2 events to the engine's InputEvent, for the window's event loop:
//   SDL_Event e; while (SDL_PollEvent(&e)) { InputEvent ie; if (SdlInputTranslate(e, ie)) Input::Inject(ie);
//   }
// Mouse (left button) and touch become pointers (the mouse is pointer 0, fingers 1, 2, ...;
// SDL's mouse events made up from touches are dropped so a finger is one pointer), keys keep
// SDL's key names, game-controller sticks arrive with y up. Controllers plugged in are opened
// here (the window initialises SDL with SDL_INIT_GAMECONTROLLER); unplugging one reports
// ControllerRemoved. Touch positions are scaled by Device's screen size, the window's size.

union SDL_Event;

namespace engine {

struct InputEvent;

// False when the event means nothing to the game; `out` is then left as it was.
bool SdlInputTranslate(const SDL_Event& event, InputEvent& out);

}  // namespace engine
