// A location service's answer as the look-up reads it. A refusal gives a reason and leaves the
// last good result as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/lib/web/WebUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    Bramble::IpAndLocationData result;
    result.city = "kept";
    std::string error;
    if (!Bramble::ParseLocation(body, result, error) && (error.empty() || result.city != "kept")) std::abort();
    return 0;
}
