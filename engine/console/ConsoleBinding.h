/*
 * Bridges typed C++ functions and the console's untyped command form. Make reads the argument
 * types through ArgType, adds names and fallbacks by position, and wraps the function in a
 * closure. When the command runs, the closure goes through Call, which unpacks the converted
 * values into real arguments, and ResultText turns what comes back into text.
 */
#pragma once
// Turns a typed function into a ConsoleCommand: the argument types are read off the function's
// signature, and the returned value (if any) becomes the text the console shows.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/console/CommandLine.h"
#include "engine/console/ConsoleCommand.h"
#include "engine/core/Errors.h"

namespace engine {
namespace console_binding {

template <class T>
struct ArgType {
    // The condition depends on T, so it fails only when an unsupported type is actually used.
    static_assert(sizeof(T) == 0, "console commands take int, float, bool and std::string arguments");
};
template <>
struct ArgType<int> {
    static constexpr ConsoleArgType value = ConsoleArgType::Int;
};
template <>
struct ArgType<float> {
    static constexpr ConsoleArgType value = ConsoleArgType::Float;
};
template <>
struct ArgType<bool> {
    static constexpr ConsoleArgType value = ConsoleArgType::Bool;
};
template <>
struct ArgType<std::string> {
    static constexpr ConsoleArgType value = ConsoleArgType::String;
};

template <class R>
std::string ResultText(R&& value) {
    using T = std::decay_t<R>;
    // bool is also an integral type, so it must be tested first or true would read "1". A char
    // takes the integral branch and shows as its number.
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<T>) {
        return CommandLine::FormatFloat(value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        static_assert(std::is_convertible_v<R, std::string>,
                      "a console command returns nothing, a number, a bool or text");
        return std::string(std::forward<R>(value));
    }
}

// For a function taking (int, const std::string&) this expands to get<int>(values[0]) and
// get<std::string>(values[1]); decay strips the const and the reference. The values must match the
// signature in count and type: the index is unchecked, and std::get throws on another type.
template <class R, class... Args, size_t... I>
std::string Call(const std::function<R(Args...)>& fn, const std::vector<ConsoleValue>& values,
                 std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        fn(std::get<std::decay_t<Args>>(values[I])...);
        return {};
    } else {
        return ResultText(fn(std::get<std::decay_t<Args>>(values[I])...));
    }
}

template <class R, class... Args>
ConsoleCommand Make(std::string name, std::string description, std::function<R(Args...)> fn,
                    std::vector<ConsoleParam> params) {
    ConsoleCommand command;
    command.name = std::move(name);
    command.description = std::move(description);
    // The extra String at the end keeps the array from having zero length when the function takes
    // no arguments. The loop below stops before it.
    const ConsoleArgType types[] = {ArgType<std::decay_t<Args>>::value..., ConsoleArgType::String};
    for (size_t i = 0; i < sizeof...(Args); ++i) command.args.push_back(ConsoleArg{{}, types[i], {}});
    // Fewer names than arguments is fine: the rest stay unnamed and required. Fallback texts are
    // not checked here but in CommandRegistry::Add.
    if (params.size() > command.args.size()) {
        throw ArgumentException("Command '" + command.name + "' names " + std::to_string(params.size()) +
                                    " arguments but takes " + std::to_string(command.args.size()),
                                "params");
    }
    for (size_t i = 0; i < params.size(); ++i) {
        command.args[i].name = std::move(params[i].name);
        command.args[i].fallback = std::move(params[i].fallback);
    }
    command.invoke = [fn = std::move(fn)](const std::vector<ConsoleValue>& values) {
        return Call(fn, values, std::index_sequence_for<Args...>{});
    };
    return command;
}

}  // namespace console_binding
}  // namespace engine
