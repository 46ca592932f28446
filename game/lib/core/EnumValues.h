#pragma once
// The declared values of an enumeration, which C++ cannot list by itself. Each enumeration that
// is iterated, drawn at random or used as a table key declares its values once, right after the
// enum, at global namespace scope:
//
//     enum class SkinType { Hat = 0, Shirt = 1, Shoes = 5 };
//     BRAMBLE_ENUM_VALUES(SkinType, Hat, Shirt, Shoes)
//
// The values must be listed once each in ascending numeric order (the order tables keyed by the
// enumeration are authored in); the macro refuses anything else at compile time. EnumType must
// name the enumeration itself (possibly qualified), not a type alias of it.
#include <array>
#include <concepts>
#include <cstddef>
#include <type_traits>

namespace Bramble {

template <class E>
struct EnumValues;  // specialised per enumeration through BRAMBLE_ENUM_VALUES

template <class E>
concept ListedEnum = std::is_enum_v<E> && requires {
    { EnumValues<E>::values.size() } -> std::convertible_to<std::size_t>;
};

template <class E, std::size_t N>
constexpr bool IsStrictlyAscending(const std::array<E, N>& values) {
    using U = std::underlying_type_t<E>;
    for (std::size_t i = 1; i < N; ++i) {
        if (!(static_cast<U>(values[i - 1]) < static_cast<U>(values[i]))) return false;
    }
    return true;
}

}  // namespace Bramble

// `using enum` lets the values be written without their enumeration's name; qualified names
// work as well.
#define BRAMBLE_ENUM_VALUES(EnumType, ...)                                                       \
    template <>                                                                                  \
    struct Bramble::EnumValues<EnumType> {                                                       \
        using enum EnumType;                                                                     \
        static constexpr std::array values{__VA_ARGS__};                                         \
        static_assert(::Bramble::IsStrictlyAscending(values),                                    \
                      #EnumType " values must be listed once each, in ascending numeric order"); \
    };
