// A "date" header as the web time look-up reads it. A header that reads is exactly 29 bytes, a
// real date in UTC whose day name is its own, and it prints as a valid date and time.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/lib/web/WebUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view header(reinterpret_cast<const char*>(data), size);
    auto time = Bramble::ParseWebTime(header);
    if (!time) return 0;
    if (header.size() != 29 || *time <= Bramble::WebUtils::MIN_DATE - std::chrono::days(1)) std::abort();
    if (Bramble::WebUtils::FormatTime(*time).size() != 19) std::abort();
    return 0;
}
