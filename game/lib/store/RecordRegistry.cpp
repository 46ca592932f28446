#include "game/lib/store/RecordRegistry.h"

#include <map>
#include <memory>

namespace Bramble {
namespace {

// Built on first use: record types register from static initialisers in other files.
std::map<std::string, std::unique_ptr<RecordType>, std::less<>>& Types() {
    static std::map<std::string, std::unique_ptr<RecordType>, std::less<>> types;
    return types;
}

}  // namespace

bool RecordRegistry::Add(const RecordType& type) {
    Types()[type.name] = std::make_unique<RecordType>(type);
    return true;
}

const RecordType* RecordRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second.get();
}

std::vector<const RecordType*> RecordRegistry::All() {
    std::vector<const RecordType*> all;
    for (const auto& [name, type] : Types()) all.push_back(type.get());
    return all;
}

}  // namespace Bramble
