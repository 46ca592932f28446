/*
 * Stores, looks up and compares data values and the ordered member lists inside them. Reading the
 * wrong kind is not an error: the As readers give a fallback, and the const operator[] of Value
 * gives one shared null, so lookups can be chained through data that is not there. Object members
 * sit in a vector searched front to back, which keeps the order of first setting at the price of a
 * linear scan per lookup. Integers have two storage forms, signed and unsigned, and the integer
 * readers and the equality test bridge them by range checks.
 */
#include "engine/core/Value.h"

#include <limits>

namespace engine {
namespace {

// Static, so the reference handed out by a failed lookup outlives the call.
const Value& Null() {
    static const Value null;
    return null;
}

}  // namespace

// ---- ValueObject ---------------------------------------------------------------------------

ValueObject::ValueObject(std::initializer_list<ValueMember> members) {
    members_.reserve(members.size());
    for (const ValueMember& m : members) Set(m.key, m.value);
}

// The value arrives as its own copy, so one taken from a member of this same object survives
// members_ growing for a new key.
void ValueObject::Set(std::string key, Value value) {
    (*this)[key] = std::move(value);
}

// The reference points into members_: adding another new key can move the storage and leave it
// dangling.
Value& ValueObject::operator[](std::string_view key) {
    for (ValueMember& m : members_) {
        if (m.key == key) return m.value;
    }
    members_.push_back({std::string(key), Value()});
    return members_.back().value;
}

const Value* ValueObject::Find(std::string_view key) const {
    for (const ValueMember& m : members_) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

std::size_t ValueObject::size() const {
    return members_.size();
}
bool ValueObject::empty() const {
    return members_.empty();
}
ValueObject::const_iterator ValueObject::begin() const {
    return members_.begin();
}
ValueObject::const_iterator ValueObject::end() const {
    return members_.end();
}

bool operator==(const ValueObject& a, const ValueObject& b) {
    if (a.members_.size() != b.members_.size()) return false;
    for (std::size_t i = 0; i < a.members_.size(); ++i) {
        const ValueMember& x = a.members_[i];
        const ValueMember& y = b.members_[i];
        if (x.key != y.key || !(x.value == y.value)) return false;
    }
    return true;
}

// ---- Value ---------------------------------------------------------------------------------

Value::Value(const char* text) {
    if (text) data_ = std::string(text);
}

// The case numbers follow the order of the alternatives in data_, so reordering or inserting one
// there means changing them here. Both integer forms, 2 and 3, report Integer.
Value::Kind Value::GetKind() const {
    switch (data_.index()) {
        case 1:
            return Kind::Bool;
        case 2:
        case 3:
            return Kind::Integer;
        case 4:
            return Kind::Float;
        case 5:
            return Kind::String;
        case 6:
            return Kind::Array;
        case 7:
            return Kind::Object;
        default:
            return Kind::Null;
    }
}

bool Value::AsBool(bool fallback) const {
    const bool* b = std::get_if<bool>(&data_);
    return b ? *b : fallback;
}

std::int64_t Value::AsInteger(std::int64_t fallback) const {
    if (const auto* i = std::get_if<std::int64_t>(&data_)) return *i;
    if (const auto* u = std::get_if<std::uint64_t>(&data_)) {
        // An unsigned 9223372036854775808 is one past the int64 maximum and yields the fallback
        // instead of wrapping to a negative.
        if (*u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(*u);
    }
    return fallback;
}

std::uint64_t Value::AsUnsigned(std::uint64_t fallback) const {
    if (const auto* u = std::get_if<std::uint64_t>(&data_)) return *u;
    if (const auto* i = std::get_if<std::int64_t>(&data_)) {
        // A stored -1 yields the fallback, not 18446744073709551615.
        if (*i >= 0) return static_cast<std::uint64_t>(*i);
    }
    return fallback;
}

double Value::AsDouble(double fallback) const {
    if (const auto* d = std::get_if<double>(&data_)) return *d;
    // Integers beyond 2^53 in size may be rounded here.
    if (const auto* i = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*i);
    if (const auto* u = std::get_if<std::uint64_t>(&data_)) return static_cast<double>(*u);
    return fallback;
}

// The reference is to the text inside this value, or to a static empty string for other kinds, so
// it must not be kept past a change to the value.
const std::string& Value::AsString() const {
    static const std::string empty;
    const auto* s = std::get_if<std::string>(&data_);
    return s ? *s : empty;
}

const Value::Array& Value::AsArray() const {
    static const Array empty;
    const auto* a = std::get_if<Array>(&data_);
    return a ? *a : empty;
}

const Value::Object& Value::AsObject() const {
    static const Object empty;
    const auto* o = std::get_if<Object>(&data_);
    return o ? *o : empty;
}

const Value& Value::operator[](std::string_view key) const {
    // A value that is not an object reads as an empty one, so the search finds nothing and null
    // comes back.
    const Value* found = AsObject().Find(key);
    return found ? *found : Null();
}

const Value& Value::operator[](std::size_t index) const {
    const Array& items = AsArray();
    return index < items.size() ? items[index] : Null();
}

std::size_t Value::size() const {
    if (const auto* a = std::get_if<Array>(&data_)) return a->size();
    if (const auto* o = std::get_if<Object>(&data_)) return o->size();
    return 0;
}

bool operator==(const Value& a, const Value& b) {
    if (a.GetKind() != b.GetKind()) return false;
    switch (a.GetKind()) {
        case Value::Kind::Null:
            return true;
        case Value::Kind::Integer: {
            // Compare across signed and unsigned storage without wrapping.
            const auto* ai = std::get_if<std::int64_t>(&a.data_);
            const auto* bi = std::get_if<std::int64_t>(&b.data_);
            if (ai && bi) return *ai == *bi;
            if (!ai && !bi) return std::get<std::uint64_t>(a.data_) == std::get<std::uint64_t>(b.data_);
            // One side is signed and the other unsigned from here on. Without the sign test, -1
            // would cast to 18446744073709551615 and equal that unsigned number.
            std::int64_t s = ai ? *ai : *bi;
            std::uint64_t u = ai ? std::get<std::uint64_t>(b.data_) : std::get<std::uint64_t>(a.data_);
            return s >= 0 && static_cast<std::uint64_t>(s) == u;
        }
        default:
            // Outside Integer, equal kinds mean the same alternative, so the variant compares
            // contents, recursing through arrays and objects. A NaN is therefore unequal even to
            // itself.
            return a.data_ == b.data_;
    }
}

}  // namespace engine
