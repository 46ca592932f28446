#pragma once
// The persistent store of the game's records. Each record type is one enciphered file in the
// persistent data folder, named by a 22-character hash of its class name; the plain content is
// an 8-byte little-endian write sequence number followed by the record's compact UTF-8 JSON.
// FileSeqChecker keeps the number last written for every record, so a file put back, edited or
// copied from another device loads as the default record instead.
//
// Record types declare `static constexpr const char* CLASS_NAME` and BRAMBLE_FIELDS, and are
// normally reached through BaseData<T>.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/lib/store/FileSeqChecker.h"
#include "game/lib/store/IBaoMat.h"
#include "game/lib/store/IDataWrapper.h"
#include "game/lib/store/JsonWrapper.h"
#include "game/lib/store/RecordRegistry.h"
#include "game/lib/store/SaveWriter.h"

namespace Bramble {

class LocalData {
public:
    // Enters only the cipher key; every build that reads the same files keeps it.
    static constexpr const char* PREFIX = "Hq7rW2k";
    // A record is a few kilobytes; anything far longer is not ours and is not read whole.
    static constexpr size_t MAX_RECORD_BYTES = size_t{1} << 20;

    LocalData(std::shared_ptr<IBaoMat> baoMat, std::shared_ptr<IDataWrapper> dataWrapper, std::string folder);

    // The process-wide store, created on first use over a BaoMatNhanh with DeviceKey() and a
    // JsonWrapper, in engine::Paths::PersistentDataPath().
    static LocalData& I();
    // A new store over the cipher and serialiser in the current persistent data folder, with
    // its own sequence checker (loaded from that folder), installed as the instance.
    static void Init(std::shared_ptr<IBaoMat> baoMat, std::shared_ptr<IDataWrapper> dataWrapper);
    // The cipher key: the application id's UTF-8 bytes XOR those of PREFIX + the device id.
    // Built when needed and never stored.
    static Bytes DeviceKey();
    // Drops the instance so that the next I() derives the key and loads the pair again
    // (tests and tools that change folder or device).
    static void ResetInstance();

    // Saves the record. The text is made here; the store's writer thread writes it: the record
    // file first (crash-safe), then the sequence pair, one save after another in the order
    // asked. A save of a record whose previous save still waits replaces that one. Loads in
    // this process see the saved record at once. Disk errors come back on the main thread
    // (Pump, WaitForWrites): when the record file was not written, the stored record is the
    // one before and loads read it again; when only the sequence pair failed, the record is
    // saved (loads accept it) and the pair is written before the next record.
    template <class T>
    void Save(const T& data);
    // Told the class name of every save asked for (the game writes a "save" event). Empty in
    // tests and tools.
    static inline std::function<void(const std::string& className)> onSaved;
    // Told every save the writer could not complete, on the main thread (Pump). When empty,
    // the failure is logged as an error.
    static inline std::function<void(const std::string& className, const engine::FileError& error)>
        onSaveFailed;

    // Delivers the writer's failures to onSaveFailed (the game calls it every frame).
    void Pump();
    // Waits until every save asked for is on disk. Throws the first failure among them as
    // engine::FileError (the others go to onSaveFailed); quitting and tests wait here.
    void WaitForWrites();
    // Waits for the process-wide store's writes, logging any failure (the end of a run).
    static void FinishWrites();
    // Saves that a newer save of the same record replaced before they were written.
    uint64_t CoalescedSaves() const { return writer ? writer->Coalesced() : 0; }

    // The stored record read over `objectToOverwrite` (or a new object when it is null), or a
    // default record (a new object) when nothing valid is stored. Never null.
    template <class T>
    std::shared_ptr<T> Load(std::shared_ptr<T> objectToOverwrite, LoadOutcome* outcome = nullptr);

    // A default record: default-constructed, then read from "{}".
    template <class T>
    static std::shared_ptr<T> NewT() {
        auto record = std::make_shared<T>();
        JsonWrapper::FromJson("{}", *record);
        return record;
    }

    // MD5 of the UTF-8 name, in Base64 with "/" -> "p", "+" -> "q" and no "="; memoised.
    static std::string GetKey(const std::string& className);
    template <class T>
    static std::string GetKey() {
        return GetKey(T::CLASS_NAME);
    }
    // engine::Paths::PersistentDataPath() + "/" + GetKey(className).
    static std::string GetPath(const std::string& className);
    template <class T>
    static std::string GetPath() {
        return GetPath(T::CLASS_NAME);
    }

    // Every registered record type, by class name.
    static std::vector<const RecordType*> GetAllBaseData() { return RecordRegistry::All(); }

    static Bytes AddSeq(int64_t seq, const Bytes& plainBytes);
    // The first 8 bytes as a little-endian signed number (0 when shorter).
    static int64_t GetSeq(const Bytes& combined);
    static Bytes GetPlainBytes(const Bytes& combined);

    // The record text of any record file enciphered for this device (a set-aside copy, say),
    // without the sequence test; throws engine::FileError when it cannot be read and
    // DataFormatError when it does not decipher to a sequence number and text.
    std::string DecipherRecordFile(const std::string& path);
    // Empty while the record file on disk would load (or there is none yet); otherwise why
    // not. Reads the disk between the writer's saves (the monkey's invariant).
    std::string StoredRecordProblem(const std::string& className);
    // Sets the live record file aside as a rejected copy; returns where it went (empty when
    // there was none). The record tool does this before it writes over a record.
    std::string SetAsideLive(const std::string& className);

    // This store's folder and the path of a record file in it.
    const std::string& Folder() const { return folder; }
    std::string RecordPath(const std::string& className) const { return folder + "/" + GetKey(className); }
    FileSeqChecker& WriteTimeChecker() { return *writeTimeChecker; }

private:
    void SavePlain(const std::string& className, const Bytes& plain);
    // The writer thread's part of a save, with the disk lock held.
    void WriteRecord(const std::string& className, const Bytes& plain, bool& recordWritten);
    // Applies the writer's results; returns the failures.
    std::vector<SaveWriter::Result> CollectResults();
    // The checked plain bytes of the stored record. On Stored, `seq` is the record's number.
    // `fromDisk` tells whether the bytes were read now (not from the byte cache). A refused
    // file read from disk is logged and set aside (RejectedFiles); a set-aside copy that
    // passes the tests is put back and read instead.
    LoadOutcome LoadPlain(const std::string& className, Bytes& plain, int64_t& seq, bool& fromDisk);
    // Deciphers and tests bytes of the record with store key `key`; logs nothing.
    LoadOutcome CheckBytes(const std::string& key, const Bytes& bytes, Bytes& plain, int64_t& seq);
    // Moves the record file aside and logs where it went.
    void SetAside(const std::string& className);
    // A record that was read successfully: catch the pair up when the record ran one ahead.
    void Accept(const std::string& className, int64_t seq);
    static void ReportUnreadable(const std::string& className, const std::exception& e);

    static std::unique_ptr<LocalData> _i;

    std::shared_ptr<IBaoMat> baoMat;
    std::shared_ptr<IDataWrapper> dataWrapper;
    std::string folder;
    std::unique_ptr<FileSeqChecker> writeTimeChecker;
    std::unordered_map<std::string, Bytes> cache;
    // The text of every record saved in this process (by store key), with the number of its
    // save: what loads return while the writer catches up. Main thread only.
    struct Saved {
        Bytes plain;
        uint64_t generation = 0;
    };
    std::unordered_map<std::string, Saved> saved;
    uint64_t generation = 0;
    // The record files, the sequence pair and writeTimeChecker: the writer holds it for each
    // save, the main thread for each read of the disk.
    std::mutex diskMutex;
    // Last member: destroyed first, so queued saves are written while the rest still stands.
    std::unique_ptr<SaveWriter> writer;
};

template <class T>
void LocalData::Save(const T& data) {
    auto plain = dataWrapper->Serialize(&data);
    SavePlain(T::CLASS_NAME, *plain);
}

template <class T>
std::shared_ptr<T> LocalData::Load(std::shared_ptr<T> objectToOverwrite, LoadOutcome* outcome) {
    Bytes plain;
    int64_t seq = 0;
    bool fromDisk = false;
    LoadOutcome result = LoadPlain(T::CLASS_NAME, plain, seq, fromDisk);
    std::shared_ptr<T> loaded;
    if (result == LoadOutcome::Stored) {
        try {
            loaded = dataWrapper->template DeserializeTo<T>(&plain, objectToOverwrite);
            // A sequence number with no text after it reads as no record at all.
            if (loaded) {
                Accept(T::CLASS_NAME, seq);
            } else {
                result = LoadOutcome::Empty;
                engine::Log::Warning(std::string("Data for ") + T::CLASS_NAME +
                                     " is too short to hold a record. Resetting to default.");
            }
        } catch (const std::exception& e) {
            ReportUnreadable(T::CLASS_NAME, e);
            result = LoadOutcome::Unreadable;
        }
        if (!loaded && fromDisk) SetAside(T::CLASS_NAME);
    }
    if (outcome != nullptr) *outcome = result;
    return loaded ? loaded : NewT<T>();
}

}  // namespace Bramble
