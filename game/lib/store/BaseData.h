#pragma once
// The base of every record type: the one current record of that type, shared by all readers,
// and its save, load and delete operations through LocalData::I().
//
//     class UserData : public Bramble::BaseData<UserData> {
//     public:
//         static constexpr const char* CLASS_NAME = "UserData";
//         int openApp = 0;
//         BRAMBLE_FIELDS(openApp)
//     };
//     BRAMBLE_REGISTER_RECORD(UserData)   // in UserData.cpp
//
// The current record keeps its identity for the whole process: loading a default record or
// deleting assigns into it, so a reference taken from Cache() never dangles.
#include <memory>
#include <string_view>

#include "game/lib/store/LocalData.h"
#include "game/lib/store/RecordFields.h"
#include "game/lib/store/RecordRegistry.h"

namespace Bramble {

template <class T>
class BaseData {
public:
    // The current record, loaded on first use.
    static T& Cache() {
        if (!cache) Load();
        return *cache;
    }

    // Makes this object the current record (by copying it in when it is another object), then
    // saves the current record. Throws engine::FileError on disk errors.
    void Save() {
        T& self = static_cast<T&>(*this);
        if (!cache) {
            cache = std::make_shared<T>(self);
        } else if (cache.get() != &self) {
            *cache = self;
        }
        LocalData::I().Save<T>(*cache);
    }

    // Reads the stored record over the current one, discarding its unsaved changes; a default
    // record when nothing valid is stored.
    static T& Load(LoadOutcome* outcome = nullptr) {
        std::shared_ptr<T> result = LocalData::I().Load<T>(cache, outcome);
        if (!cache) {
            cache = std::move(result);
        } else if (result != cache) {
            *cache = std::move(*result);
        }
        return *cache;
    }

    // The current record becomes the default record and is saved at once.
    static void Delete() {
        std::shared_ptr<T> fresh = LocalData::NewT<T>();
        if (!cache) {
            cache = std::move(fresh);
        } else {
            *cache = std::move(*fresh);
        }
        LocalData::I().Save<T>(*cache);
    }

    // Makes a default record the current one without touching the disk (start-up after the
    // store failed to load).
    static T& UseDefault() {
        std::shared_ptr<T> fresh = LocalData::NewT<T>();
        if (!cache) {
            cache = std::move(fresh);
        } else {
            *cache = std::move(*fresh);
        }
        return *cache;
    }

    // Forgets the current record as if the process had restarted (tests and tools only:
    // references taken from Cache() before are no longer the current record).
    static void ResetCache() { cache.reset(); }

private:
    inline static std::shared_ptr<T> cache;
};

// The registry's view of a record type.
template <class T>
RecordType MakeRecordType() {
    RecordType type;
    type.name = T::CLASS_NAME;
    type.loadJson = [](LoadOutcome* outcome) { return JsonWrapper::ToJson(BaseData<T>::Load(outcome)); };
    type.cacheJson = [] { return JsonWrapper::ToJson(BaseData<T>::Cache()); };
    type.saveJson = [](std::string_view text) {
        std::shared_ptr<T> record = LocalData::NewT<T>();
        JsonWrapper::FromJson(text, *record);
        record->Save();
    };
    type.resetCache = [] { BaseData<T>::ResetCache(); };
    return type;
}

}  // namespace Bramble

// Registers a record type with LocalData::GetAllBaseData(); place once, in the type's .cpp file.
#define BRAMBLE_REGISTER_RECORD(Type)                              \
    [[maybe_unused]] static const bool bramble_registered_##Type = \
        ::Bramble::RecordRegistry::Add(::Bramble::MakeRecordType<Type>());
