#pragma once
// The store's serialiser: a record is one compact UTF-8 JSON object (no whitespace), its
// persistent fields under their declared names in declaration order. Members missing from the
// text keep their fields, members the record does not know are skipped.
// The static text helpers serve other JSON assets (reference data, tools) without exposing the
// JSON library to their callers.
#include <string>
#include <string_view>

#include "game/lib/store/IDataWrapper.h"

namespace Bramble {

class JsonWrapper : public IDataWrapper {
public:
    // Compact JSON text of any storable value.
    template <class T>
    static std::string ToJson(const T& obj) {
        return WriteText([&obj](IRecordWriter& w) { WriteValue(w, obj); });
    }
    // Reads the object text over `obj`, all-or-nothing. Throws DataFormatError (empty or
    // malformed text, a value of the wrong type).
    template <class T>
    static void FromJson(std::string_view text, T& obj) {
        T copy = obj;
        ReadText(text, [&copy](IRecordReader& r) { ReadFields(r, copy); });
        obj = std::move(copy);
    }

    static std::string WriteText(const std::function<void(IRecordWriter&)>& write);
    static void ReadText(std::string_view text, const std::function<void(IRecordReader&)>& read);
    // The same JSON indented for people (members keep their order). Throws DataFormatError.
    static std::string Pretty(std::string_view text);

protected:
    Bytes SerializeWith(const std::function<void(IRecordWriter&)>& write) override;
    bool DeserializeWith(const Bytes& bytes, const std::function<void(IRecordReader&)>& read) override;
};

}  // namespace Bramble
