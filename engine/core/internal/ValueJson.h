#pragma once
// engine::Value as nlohmann JSON, for the engine's own writers (the events file, the state
// dump) and for tests that read what they wrote. Members keep their order; integers stay
// integers (signed or unsigned) and floating numbers stay floating numbers, so the text is
// what the JSON library writes for the same C++ values.
#include <nlohmann/json.hpp>

#include "engine/core/Value.h"

namespace engine {

nlohmann::ordered_json ToJson(const Value& value);
nlohmann::ordered_json ToJson(const Value::Object& object);

}  // namespace engine
