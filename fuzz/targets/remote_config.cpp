// A remote-configuration answer as the client reads it: the JSON object into key -> value text,
// then every typed reading of every value. A value that is not a text is kept as its JSON text,
// so it must read back as the same JSON. Nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "game/lib/web/Json.h"
#include "game/services/remote/RemoteConfigClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> values = {{"kept", "until a good answer"}};
    std::string error;
    if (!ParseRemoteConfig(text, values, error)) {
        if (error.empty() || values.size() != 1 || !values.count("kept")) std::abort();
        return 0;
    }
    for (const auto& [key, value] : values) {
        ConfigValue config{value, ValueSource::RemoteValue};
        (void)config.BooleanValue();
        (void)config.LongValue();
        (void)config.DoubleValue();
        engine::Value json;
        std::string why;
        if (Bramble::ParseJson(value, json, why) && json.GetKind() != engine::Value::Kind::String &&
            Bramble::WriteJson(json) != value)
            std::abort();  // a JSON value's text is written once and reads back the same
    }
    return 0;
}
