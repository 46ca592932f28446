#pragma once
// Turns records into bytes and back. The format lives in the implementation (JsonWrapper);
// the typed front ends here hand it the record's fields through RecordIO.
#include <functional>
#include <memory>
#include <optional>

#include "game/lib/store/Bytes.h"
#include "game/lib/store/RecordIO.h"

namespace Bramble {

class IDataWrapper {
public:
    virtual ~IDataWrapper() = default;

    // Reads `bytes` over `objectToOverwrite` (or over a new record when it is null) and returns
    // that object. Null or empty bytes give the default value of a record: null. The read is
    // all-or-nothing: on an error (DataFormatError) the object keeps every field it had.
    template <class T>
    std::shared_ptr<T> DeserializeTo(const Bytes* bytes, std::shared_ptr<T> objectToOverwrite);
    template <class T>
    std::shared_ptr<T> DeserializeTo(const Bytes& bytes, std::shared_ptr<T> objectToOverwrite) {
        return DeserializeTo<T>(&bytes, std::move(objectToOverwrite));
    }

    // The record's bytes; null for a null record.
    template <class T>
    std::optional<Bytes> Serialize(const T* obj) {
        if (obj == nullptr) return std::nullopt;
        return SerializeWith([obj](IRecordWriter& w) { WriteValue(w, *obj); });
    }
    template <class T>
    std::optional<Bytes> Serialize(const T& obj) {
        return Serialize(&obj);
    }

protected:
    // The format's side: run `write` against a writer and return the bytes it produced.
    virtual Bytes SerializeWith(const std::function<void(IRecordWriter&)>& write) = 0;
    // Decode `bytes` and run `read` on a reader at the top value. Returns false, without
    // calling `read`, when the decoded text is empty. Throws DataFormatError for bad text.
    virtual bool DeserializeWith(const Bytes& bytes, const std::function<void(IRecordReader&)>& read) = 0;
};

template <class T>
std::shared_ptr<T> IDataWrapper::DeserializeTo(const Bytes* bytes, std::shared_ptr<T> objectToOverwrite) {
    if (bytes == nullptr || bytes->empty()) return nullptr;
    T copy = objectToOverwrite ? *objectToOverwrite : T{};
    if (!DeserializeWith(*bytes, [&copy](IRecordReader& r) { ReadFields(r, copy); })) return nullptr;
    if (!objectToOverwrite) return std::make_shared<T>(std::move(copy));
    *objectToOverwrite = std::move(copy);
    return objectToOverwrite;
}

}  // namespace Bramble
