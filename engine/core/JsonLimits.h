#pragma once
// One nesting limit for every JSON text the game reads (settings, preferences, saved records,
// scenes, templates, assets, animator controllers). The parser itself would take any depth,
// but copying, printing and walking a deeply nested value recurse and overflow the stack.
#include <string>
#include <string_view>

namespace engine {

constexpr int MAX_JSON_DEPTH = 256;

// Empty when no array or object in `text` lies deeper than `maxDepth`; otherwise the reason,
// "nested deeper than 256 levels at byte 1234". Brackets inside strings do not count. A cheap
// scan, run before the parser.
std::string JsonDepthError(std::string_view text, int maxDepth = MAX_JSON_DEPTH);

}  // namespace engine
