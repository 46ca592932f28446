/*
 * Holds one shared name table and draws random picks from it by sorting indices on random keys, so
 * the table itself is never reordered.
 */
#include "game/parkour/ai/FakeNames.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Random.h"

const std::vector<std::string>& FakeNames::Names() {
    static const std::vector<std::string> names = {
#include "game/parkour/ai/FakeNamesTable.inc"
    };
    return names;
}

std::vector<std::string> FakeNames::Draw(int count) {
    const std::vector<std::string>& names = Names();
    std::vector<float> keys(names.size());
    for (float& key : keys) key = engine::Random::Value();
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> out;
    // A negative count is raised to 0 before the cast; as size_t it would turn huge and select the
    // whole table.
    size_t n = std::min(names.size(), static_cast<size_t>(std::max(count, 0)));
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(names[order[i]]);
    return out;
}
