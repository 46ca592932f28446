/*
 * Writes records as compact JSON text and reads them back. On the way out, write events append
 * directly to a string with no tree in between; on the way in, the text is parsed whole into a
 * tree, and a cursor over it answers the read calls. Text the parser refuses and values of the
 * wrong kind surface as DataFormatError. Calls must nest properly: a Begin needs its End, and an
 * Enter that succeeded needs its Leave.
 */
#include "game/lib/store/JsonWrapper.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"

namespace Bramble {
namespace {

using Json = nlohmann::json;

// Compact JSON text straight from the write events, so floats keep their shortest form
// (0.1f stays "0.1" instead of widening to a double's digits).
class TextWriter : public IRecordWriter {
public:
    std::string out;

    void BeginObject() override {
        // The separator belongs to the enclosing level, so it must be written before this object's
        // own level is pushed.
        Separate();
        out += '{';
        first_.push_back(true);
    }
    // Valid only inside an open object, since it reads the top of first_. It writes the comma
    // itself and sets afterKey_, so that the value that follows adds none.
    void Key(const char* name) override {
        if (!first_.back()) out += ',';
        first_.back() = false;
        AppendString(name);
        out += ':';
        afterKey_ = true;
    }
    void EndObject() override {
        first_.pop_back();
        out += '}';
    }
    void BeginArray() override {
        Separate();
        out += '[';
        first_.push_back(true);
    }
    void EndArray() override {
        first_.pop_back();
        out += ']';
    }
    void Bool(bool value) override {
        Separate();
        out += value ? "true" : "false";
    }
    void Integer(int64_t value) override {
        Separate();
        out += std::to_string(value);
    }
    void Float(float value) override {
        Separate();
        AppendNumber(value);
    }
    void Double(double value) override {
        Separate();
        AppendNumber(value);
    }
    void String(const std::string& value) override {
        Separate();
        AppendString(value);
    }

private:
    // A comma before every array element but the first; nothing right after a key.
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        // A top-level value has no entry and so no comma. For 1 and 2 in an array, the first finds
        // true and turns it false, the second finds false and adds the comma, giving [1,2].
        if (first_.empty()) return;
        if (!first_.back()) out += ',';
        first_.back() = false;
    }

    // Invalid UTF-8 becomes U+FFFD rather than failing the save or writing text that the
    // reader would later refuse.
    void AppendString(const std::string& value) {
        out += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    template <class F>
    void AppendNumber(F value) {
        // JSON has no words for these; they are written as the texts the reader accepts back.
        if (std::isnan(value)) {
            out += "\"NaN\"";
            return;
        }
        if (std::isinf(value)) {
            out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
            return;
        }
        // The shortest form of a double takes at most 24 characters, so the buffer cannot be too
        // small and the result code needs no test.
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
        out += text;
        // Keep a float looking like one ("1.0", not "1").
        if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
    }

    // One entry per open object or array: true until its first member or element is written.
    std::vector<bool> first_;
    bool afterKey_ = false;
};

// A cursor over a parsed tree that it does not own: the frames hold pointers into the root, which
// must outlive the reader and stay unchanged.
class TreeReader : public IRecordReader {
public:
    explicit TreeReader(const Json& root) { stack_.push_back({&root, {}}); }

    bool IsNull() override { return Current().is_null(); }

    void ExpectObject() override {
        if (!Current().is_object()) Mismatch("an object");
    }

    bool Enter(const char* member) override {
        const Json& object = Current();
        // On a value that is not an object, find also gives end(), so it looks like a missing
        // member unless ExpectObject ran first. On false nothing is pushed, and Leave must not be
        // called.
        auto it = object.find(member);
        if (it == object.end()) return false;
        std::string segment = stack_.size() > 1 ? "." : "";
        segment += member;
        stack_.push_back({&*it, std::move(segment)});
        return true;
    }

    size_t ArraySize() override {
        if (!Current().is_array()) Mismatch("an array");
        return Current().size();
    }

    void EnterElement(size_t index) override {
        // The index must be below ArraySize(): past the end, at() throws the library's own
        // exception, which is not turned into a DataFormatError here.
        stack_.push_back({&Current().at(index), "[" + std::to_string(index) + "]"});
    }

    void Leave() override { stack_.pop_back(); }

    bool Bool() override {
        if (!Current().is_boolean()) Mismatch("true or false");
        return Current().get<bool>();
    }

    int64_t Integer(int64_t min, int64_t max) override {
        const Json& v = Current();
        // This test comes first because is_number_integer is also true for unsigned values.
        // Comparing as unsigned refuses a number above the int64_t range, such as
        // 9223372036854775808, before the cast could make it negative.
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(max)) OutOfRange(v);
            return static_cast<int64_t>(u);
        }
        if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            if (i < min || i > max) OutOfRange(v);
            return i;
        }
        if (v.is_number_float()) {
            // A whole number written with a fraction part ("3.0") is still that number.
            const double d = v.get<double>();
            if (std::trunc(d) != d) Mismatch("a whole number");
            if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max))) OutOfRange(v);
            return static_cast<int64_t>(d);
        }
        Mismatch("an integer");
    }

    float Float() override {
        const double d = Double();
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) OutOfRange(Current());
        return static_cast<float>(d);
    }

    double Double() override {
        const Json& v = Current();
        // Integers count too, so 3 reads as 3.0. A string other than the three words below falls
        // through to the error.
        if (v.is_number()) return v.get<double>();
        if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            if (s == "NaN") return std::nan("");
            if (s == "Infinity") return HUGE_VAL;
            if (s == "-Infinity") return -HUGE_VAL;
        }
        Mismatch("a number");
    }

    std::string String() override {
        if (!Current().is_string()) Mismatch("a string");
        return Current().get<std::string>();
    }

private:
    struct Frame {
        const Json* value;
        std::string segment;
    };

    const Json& Current() const { return *stack_.back().value; }

    std::string Where() const {
        if (stack_.size() == 1) return "The top-level value";
        std::string path;
        // Segments carry their own punctuation: entering items, then element 2, then id gives
        // items[2].id. The root's segment is empty and is skipped.
        for (size_t i = 1; i < stack_.size(); ++i) path += stack_[i].segment;
        return "Member '" + path + "'";
    }

    [[noreturn]] void Mismatch(const char* expected) const {
        throw DataFormatError(Where() + ": expected " + expected + ", found " + Current().type_name() + ".");
    }

    [[noreturn]] void OutOfRange(const Json& v) const {
        throw DataFormatError(Where() + ": the number " + v.dump() + " is out of range.");
    }

    std::vector<Frame> stack_;
};

Json Parse(std::string_view text) {
    if (std::string deep = engine::JsonDepthError(text); !deep.empty()) throw DataFormatError("JSON " + deep);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw DataFormatError(e.what());
    }
}

}  // namespace

std::string JsonWrapper::WriteText(const std::function<void(IRecordWriter&)>& write) {
    TextWriter writer;
    write(writer);
    return std::move(writer.out);
}

void JsonWrapper::ReadText(std::string_view text, const std::function<void(IRecordReader&)>& read) {
    const Json root = Parse(text);
    TreeReader reader(root);
    read(reader);
}

std::string JsonWrapper::Pretty(std::string_view text) {
    if (std::string deep = engine::JsonDepthError(text); !deep.empty()) throw DataFormatError("JSON " + deep);
    try {
        // The ordered variant keeps members in the order of the text; the plain Json type would
        // sort them by name.
        return nlohmann::ordered_json::parse(text.begin(), text.end())
            .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (const nlohmann::ordered_json::exception& e) {
        throw DataFormatError(e.what());
    }
}

Bytes JsonWrapper::SerializeWith(const std::function<void(IRecordWriter&)>& write) {
    std::string text = WriteText(write);
    return Bytes(text.begin(), text.end());
}

bool JsonWrapper::DeserializeWith(const Bytes& bytes, const std::function<void(IRecordReader&)>& read) {
    // Only zero bytes count as empty; text of spaces alone reaches the parser and is refused with
    // DataFormatError.
    if (bytes.empty()) return false;
    ReadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), read);
    return true;
}

}  // namespace Bramble
