#pragma once
// Programming errors raised by engine and library code. Bad data during play is logged and
// replaced by safe values instead; these are for callers that broke a contract.
#include <stdexcept>
#include <string>

namespace engine {

// An argument was invalid. The message reads like ".NET": "text (Parameter 'name')".
class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(Compose(message, paramName)),
          message_(message),
          paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }
    const std::string& Message() const { return message_; }

private:
    static std::string Compose(const std::string& message, const std::string& paramName) {
        return paramName.empty() ? message : message + " (Parameter '" + paramName + "')";
    }
    std::string message_;
    std::string paramName_;
};

// A required argument was missing (a null array or object).
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null.", std::move(paramName)) {}
};

// An argument lay outside the values the operation accepts (an undefined enum value).
class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(
        std::string paramName,
        const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(message, std::move(paramName)) {}
};

// An index outside an array's bounds.
class IndexOutOfRangeException : public std::out_of_range {
public:
    IndexOutOfRangeException() : std::out_of_range("Index was outside the bounds of the array.") {}
};

}  // namespace engine
