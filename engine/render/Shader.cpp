/*
 * Gives each property name a small integer and finds the name again from it, with one locked table
 * shared by all callers.
 */
#include "engine/render/Shader.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct PropertyTable {
    std::mutex lock;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};  // id 0 is never handed out
};

PropertyTable& Table() {
    static PropertyTable table;
    return table;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    // The next id is the current length of `names`, so an id is also its name's index; the first
    // is 1. A known name keeps its id.
    auto [it, added] = t.ids.try_emplace(std::string(name), static_cast<int>(t.names.size()));
    if (added) t.names.emplace_back(name);
    return it->second;
}

const std::string& Shader::PropertyName(int id) {
    PropertyTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    if (id <= 0 || id >= static_cast<int>(t.names.size())) return t.names[0];
    return t.names[id];
}

}  // namespace engine
