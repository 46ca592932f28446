#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortName(const std::string& fullName) {
    // Strip namespaces but keep template arguments intact: cut at the last "::" before any '<'.
    size_t limit = fullName.find('<');
    size_t cut = fullName.rfind("::", limit == std::string::npos ? std::string::npos : limit);
    return cut == std::string::npos ? fullName : fullName.substr(cut + 2);
}

}  // namespace engine
