// A remote-configuration answer as the client reads it: the JSON object into key -> value text,
// then every typed reading of every value. Nothing may crash, leak or hang.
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
    }
    // A member that is not a text is kept as its JSON text, which must read back as the same
    // value. Texts are kept as they stand: "9e00" is a text even though it would parse as a
    // number. With a key given twice the last member counts, as in the client.
    engine::Value answer;
    std::string why;
    if (!Bramble::ParseJson(text, answer, why) || !answer.IsObject()) std::abort();
    std::map<std::string, const engine::Value*> last;
    for (const auto& member : answer.AsObject()) last[member.key] = &member.value;
    for (const auto& [key, member] : last) {
        if (member->GetKind() == engine::Value::Kind::String) continue;
        engine::Value reread;
        if (!Bramble::ParseJson(values.at(key), reread, why) || !(reread == *member)) std::abort();
    }
    return 0;
}
