#pragma once
// A number kept in memory (and in data assets) only as its bit pattern XOR a fixed key, so a
// memory scanner looking for the plain value does not find it. This is a deterrent, not
// secrecy: the key ships in the game. The key is part of the stored data's format, so it must
// never change for data that has to stay readable.
//
// Every bit pattern comes back exactly, including negative zero, infinities and NaN payloads.
// Equality compares the stored fields: equal plain values (bit for bit) are equal.
#include <bit>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/lib/sheets/IEncryptedType.h"
#include "game/lib/sheets/SheetNumberText.h"

namespace Gridmill {

template <class TPlain, class TField, TField Key>
class EncryptedNumber final : public IEncryptedType {
    static_assert(sizeof(TPlain) == sizeof(TField) && std::is_signed_v<TField>);

public:
    using Plain = TPlain;
    static constexpr TField KEY = Key;

    // The scrambled form; what a data asset stores.
    TField encryptedValue = KEY;  // plain zero

    constexpr EncryptedNumber() = default;
    // No implicit conversion from a number: a plain value enters only here.
    constexpr explicit EncryptedNumber(TPlain value) : encryptedValue(Encrypt(value)) {}

    // Reads the text as the plain type (format in SheetNumberText.h); bad text throws and no value
    // is made. A named function rather than a converting constructor, so each place that can
    // throw on data says so.
    static EncryptedNumber Parse(std::string_view text) {
        return EncryptedNumber(SheetNumberText::Parse<TPlain>(text));
    }

    static constexpr TField Encrypt(TPlain value) {
        return static_cast<TField>(std::bit_cast<TField>(value) ^ KEY);
    }
    static constexpr TPlain Decrypt(TField encrypted) {
        return std::bit_cast<TPlain>(static_cast<TField>(encrypted ^ KEY));
    }

    PlainValue Decrypt() const override { return Decrypt(encryptedValue); }
    constexpr operator TPlain() const { return Decrypt(encryptedValue); }

    // The same text as the plain value gives (shortest round-trip text for floating point).
    std::string ToString() const { return SheetNumberText::ToString(Decrypt(encryptedValue)); }

    friend constexpr bool operator==(const EncryptedNumber& a, const EncryptedNumber& b) {
        return a.encryptedValue == b.encryptedValue;
    }
};

}  // namespace Gridmill
