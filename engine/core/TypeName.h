#pragma once
// Readable class names for log lines: the full name ("Bramble::Foo") and the name without
// namespaces ("Foo").
#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledName(const std::type_info& type);
std::string ShortName(const std::string& fullName);

template <class T>
std::string FullTypeName() {
    return DemangledName(typeid(T));
}
template <class T>
std::string ShortTypeName() {
    return ShortName(DemangledName(typeid(T)));
}

}  // namespace engine
