// An animator controller file: parsed, refused with a message naming the field, never fatal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto controller = engine::AnimatorController::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "F.json", &error);
    if (!controller && error.empty()) __builtin_trap();
    return 0;
}
