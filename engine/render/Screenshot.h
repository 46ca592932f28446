#pragma once
// PNG screenshots of the rendered frame, UI included. Asked for during a frame, the shot is
// taken once that frame is drawn; between frames, it is of the last finished frame. Headless
// runs without an offscreen context have nothing to capture: the request fails and says so.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // True when the shot was written (between frames) or queued (during a frame; the write
    // is logged when it happens). Logs "Screenshot written: PATH" on success.
    static bool Capture(const std::string& path);
    // Encodes RGBA pixels (top row first) as a PNG and writes it crash-safely, making the
    // folder if needed. False, logged, when the size or the data is wrong or the file fails.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    static int PendingCount();

    // The render system: writes the queued shots of the frame just drawn, or drops them.
    static void WritePending();
    static void DropPending();
};

}  // namespace engine
