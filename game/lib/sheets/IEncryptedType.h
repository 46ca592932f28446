#pragma once
#include <cstdint>
#include <variant>

namespace Gridmill {

// The plain value of any protected value type, for code that handles them alike.
using PlainValue = std::variant<int32_t, int64_t, float, double>;

// A number kept in memory only in scrambled form.
class IEncryptedType {
public:
    virtual PlainValue Decrypt() const = 0;

protected:
    // Protected values live by value inside their rows; they are never deleted through this base.
    ~IEncryptedType() = default;
};

}  // namespace Gridmill
