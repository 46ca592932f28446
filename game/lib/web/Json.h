#pragma once
// JSON text to and from engine values, for the parts of the game that read answers of outside
// services (remote values, web look-ups) without a JSON library of their own. Objects keep the
// order of their members; integers and floating numbers stay apart.
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace Bramble {

// False with the parser's message when `text` is not one complete JSON value, or nests deeper
// than engine::MAX_JSON_DEPTH; `out` is only written on success.
bool ParseJson(std::string_view text, engine::Value& out, std::string& error);
// Compact JSON text of the value.
std::string WriteJson(const engine::Value& value);
// The same text appended to `out`, without building a document on the way: writers that put
// out a line per event reuse one buffer, and only text that is not UTF-8 (written with U+FFFD
// in place of the bad bytes) costs more than the buffer's growth.
void AppendJson(const engine::Value& value, std::string& out);
void AppendJson(const engine::Value::Object& members, std::string& out);
void AppendJsonString(std::string_view text, std::string& out);

}  // namespace Bramble
