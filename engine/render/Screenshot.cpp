/*
 * Writes the rendered frame to PNG files, either at once or after the frame in progress. Capture
 * queues the path during a frame and otherwise reads the last finished image straight away. The
 * render system calls WritePending once a drawn frame is resolved, and DropPending when rendering
 * stops. Both ways end in WritePng, which checks, encodes and saves the pixels.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

// The one home of stb_image_write's implementation; static so it never clashes with another copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

std::vector<std::string>& Pending() {
    static std::vector<std::string> pending;
    return pending;
}

void Append(void* context, void* data, int size) {
    // The encoder hands over its output through this callback, so bytes are added to the end and
    // never replace earlier ones.
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool CaptureNow(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!RenderSystem::ReadFrame(rgba, w, h)) {
        Log::Error("Screenshot not written (no frame drawn yet): " + path);
        return false;
    }
    return Screenshot::WritePng(path, w, h, rgba);
}

}  // namespace

bool Screenshot::Capture(const std::string& path) {
    if (path.empty()) {
        Log::Error("Screenshot not written: no file name");
        return false;
    }
    // Checked before queueing, so a run without a GPU never collects paths that no frame would
    // write.
    if (!RenderSystem::HasGpu()) {
        Log::Warning("Screenshot not written (nothing is rendered in this run): " + path);
        return false;
    }
    if (Runtime::I().InFrame()) {
        Pending().push_back(path);
        return true;
    }
    return CaptureNow(path);
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The cast makes the product size_t from the start, so a large image cannot overflow int. A 2
    // by 2 image needs exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("Screenshot not written (bad image size): " + path);
        return false;
    }
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Screenshot not written (PNG encoding failed): " + path);
        return false;
    }
    try {
        // Only the file is made: a folder that is not there is the caller's mistake, and making
        // it could put folders anywhere a script names.
        AtomicFile::Write(path, png);
    } catch (const std::exception& e) {
        Log::Error(std::string("Screenshot not written: ") + e.what());
        return false;
    }
    Log::Info("Screenshot written: " + path);
    return true;
}

int Screenshot::PendingCount() {
    return static_cast<int>(Pending().size());
}

void Screenshot::WritePending() {
    std::vector<std::string> paths;
    // The queue is emptied before writing, so each request is tried once and a failed one is not
    // repeated in the next frame.
    paths.swap(Pending());
    for (const std::string& path : paths) CaptureNow(path);
}

void Screenshot::DropPending() {
    for (const std::string& path : Pending())
        Log::Warning("Screenshot not written (rendering stopped): " + path);
    Pending().clear();
}

}  // namespace engine
