#pragma once
// How a record's fields reach a serialiser without the record knowing the format.
// Writing is a stream of events (IRecordWriter); reading walks a parsed document through a
// cursor (IRecordReader). WriteValue/ReadValue map C++ field types onto them:
//   bool, integers, enumerations (as their integer values), float, double, std::string,
//   std::vector<X>, and nested plain records that declare BRAMBLE_FIELDS.
// Reading goes over an existing object: members present replace fields, absent members keep
// theirs, nested records are read over in place, lists are replaced whole.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Bramble {

// Stored text that does not fit the record: malformed text or a value of the wrong type.
// The message names the member ("levels[2].cp").
class DataFormatError : public std::runtime_error {
public:
    explicit DataFormatError(const std::string& message) : std::runtime_error(message) {}
};

class IRecordWriter {
public:
    virtual ~IRecordWriter() = default;
    virtual void BeginObject() = 0;
    virtual void Key(const char* name) = 0;
    virtual void EndObject() = 0;
    virtual void BeginArray() = 0;
    virtual void EndArray() = 0;
    virtual void Bool(bool value) = 0;
    virtual void Integer(int64_t value) = 0;
    virtual void Float(float value) = 0;
    virtual void Double(double value) = 0;
    virtual void String(const std::string& value) = 0;
};

// A cursor on one value of a parsed document. Every read throws DataFormatError naming the
// current member when the value has another type.
class IRecordReader {
public:
    virtual ~IRecordReader() = default;
    virtual bool IsNull() = 0;
    // Throws unless the current value is an object.
    virtual void ExpectObject() = 0;
    // Moves to the member when the current object has it; returns false (and stays) otherwise.
    virtual bool Enter(const char* member) = 0;
    // The element count of the current array; throws unless it is an array.
    virtual size_t ArraySize() = 0;
    virtual void EnterElement(size_t index) = 0;
    // Back to the value that was current before the last Enter or EnterElement.
    virtual void Leave() = 0;
    virtual bool Bool() = 0;
    virtual int64_t Integer(int64_t min, int64_t max) = 0;
    virtual float Float() = 0;
    virtual double Double() = 0;
    virtual std::string String() = 0;
};

template <class T>
concept FieldRecord = requires(T& t) {
    t.VisitFields([](const char*, auto&) {});
};

template <class T>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {};

template <class T>
void WriteValue(IRecordWriter& w, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        w.Integer(static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(!std::is_same_v<T, uint64_t>, "unsigned 64-bit fields do not fit the stored numbers");
        w.Integer(static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        w.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(value);
    } else if constexpr (IsVector<T>::value) {
        using Element = typename T::value_type;
        w.BeginArray();
        for (auto&& element : value) WriteValue<Element>(w, element);
        w.EndArray();
    } else if constexpr (FieldRecord<T>) {
        w.BeginObject();
        value.VisitFields([&w](const char* name, const auto& field) {
            w.Key(name);
            WriteValue(w, field);
        });
        w.EndObject();
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be stored");
    }
}

template <class T>
void ReadValue(IRecordReader& r, T& value);

template <class T>
void ReadFields(IRecordReader& r, T& record) {
    r.ExpectObject();
    record.VisitFields([&r](const char* name, auto& field) {
        if (!r.Enter(name)) return;
        ReadValue(r, field);
        r.Leave();
    });
}

template <class T>
void ReadValue(IRecordReader& r, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = r.Bool();
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        value = static_cast<T>(
            static_cast<U>(r.Integer(std::numeric_limits<U>::min(), std::numeric_limits<U>::max())));
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(!std::is_same_v<T, uint64_t>, "unsigned 64-bit fields do not fit the stored numbers");
        value = static_cast<T>(r.Integer(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, float>) {
        value = r.Float();
    } else if constexpr (std::is_same_v<T, double>) {
        value = r.Double();
    } else if constexpr (std::is_same_v<T, std::string>) {
        // A null text reads as an empty one: the field has no null state of its own.
        if (r.IsNull()) {
            value.clear();
        } else {
            value = r.String();
        }
    } else if constexpr (IsVector<T>::value) {
        // Lists are replaced whole; a null list reads as an empty one.
        T items;
        if (!r.IsNull()) {
            const size_t n = r.ArraySize();
            items.reserve(n);
            for (size_t i = 0; i < n; ++i) {
                typename T::value_type item{};
                r.EnterElement(i);
                ReadValue(r, item);
                r.Leave();
                items.push_back(std::move(item));
            }
        }
        value = std::move(items);
    } else if constexpr (FieldRecord<T>) {
        if (r.IsNull()) {
            value = T{};
        } else {
            ReadFields(r, value);
        }
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be stored");
    }
}

}  // namespace Bramble
