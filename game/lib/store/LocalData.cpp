#include "game/lib/store/LocalData.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/core/AtomicFile.h"
#include "engine/core/Device.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "game/lib/store/BaoMatNhanh.h"
#include "game/lib/store/RejectedFiles.h"

namespace Bramble {

std::unique_ptr<LocalData> LocalData::_i;

LocalData::LocalData(std::shared_ptr<IBaoMat> baoMat, std::shared_ptr<IDataWrapper> dataWrapper,
                     std::string folder)
    : baoMat(std::move(baoMat)), dataWrapper(std::move(dataWrapper)), folder(std::move(folder)) {
    if (!this->baoMat) throw engine::ArgumentNullException("baoMat");
    if (!this->dataWrapper) throw engine::ArgumentNullException("dataWrapper");
    writeTimeChecker = FileSeqChecker::Create(this->baoMat, this->folder);
    writer = std::make_unique<SaveWriter>([this](const SaveWriter::Job& job, bool& recordWritten) {
        std::lock_guard<std::mutex> lock(diskMutex);
        WriteRecord(job.className, job.plain, recordWritten);
    });
    // Failures reach the game on its main thread, once a frame.
    static const bool pumping = [] {
        engine::Runtime::I().AddSystem(engine::FramePhase::Input, [] {
            if (_i) _i->Pump();
        });
        return true;
    }();
    (void)pumping;
}

LocalData& LocalData::I() {
    if (!_i) Init(std::make_shared<BaoMatNhanh>(DeviceKey()), std::make_shared<JsonWrapper>());
    return *_i;
}

void LocalData::Init(std::shared_ptr<IBaoMat> baoMat, std::shared_ptr<IDataWrapper> dataWrapper) {
    // The old store's saves reach the disk before the new one reads it.
    _i.reset();
    _i = std::make_unique<LocalData>(std::move(baoMat), std::move(dataWrapper),
                                     engine::Paths::PersistentDataPath());
    // The writer finishes its saves at exit while everything it uses still stands (handlers
    // run before the destructors of the statics made before them).
    static const bool registered = std::atexit([] { _i.reset(); }) == 0;
    (void)registered;
}

Bytes LocalData::DeviceKey() {
    const std::string mask = std::string(PREFIX) + engine::Device::UniqueIdentifier();
    const std::string applicationId = engine::Device::ApplicationIdentifier();
    BaoMatNhanh masker(Bytes(mask.begin(), mask.end()));
    return masker.MaHoa(Bytes(applicationId.begin(), applicationId.end()));
}

void LocalData::ResetInstance() {
    _i.reset();
}

std::string LocalData::GetKey(const std::string& className) {
    // Local so that record types registering from static initialisers may already use it.
    static std::unordered_map<std::string, std::string> fileNameCache;
    if (auto it = fileNameCache.find(className); it != fileNameCache.end()) return it->second;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(className.data(), className.size(), digest, &digestLength, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 is not available");
    }
    unsigned char base64[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    const int length = EVP_EncodeBlock(base64, digest, static_cast<int>(digestLength));
    std::string key;
    for (int i = 0; i < length; ++i) {
        const char c = static_cast<char>(base64[i]);
        if (c == '=') continue;
        key += c == '/' ? 'p' : c == '+' ? 'q' : c;
    }
    fileNameCache.emplace(className, key);
    return key;
}

std::string LocalData::GetPath(const std::string& className) {
    return engine::Paths::PersistentDataPath() + "/" + GetKey(className);
}

Bytes LocalData::AddSeq(int64_t seq, const Bytes& plainBytes) {
    Bytes combined;
    combined.reserve(8 + plainBytes.size());
    const auto u = static_cast<uint64_t>(seq);
    for (int i = 0; i < 8; ++i) combined.push_back(static_cast<uint8_t>(u >> (8 * i)));
    combined.insert(combined.end(), plainBytes.begin(), plainBytes.end());
    return combined;
}

int64_t LocalData::GetSeq(const Bytes& combined) {
    if (combined.size() < 8) return 0;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(combined[i]) << (8 * i);
    return static_cast<int64_t>(u);
}

Bytes LocalData::GetPlainBytes(const Bytes& combined) {
    if (combined.size() <= 8) return {};
    return Bytes(combined.begin() + 8, combined.end());
}

void LocalData::SavePlain(const std::string& className, const Bytes& plain) {
    const std::string key = GetKey(className);
    // Loads in this process read the saved text from here until the writer has written it.
    saved[key] = Saved{plain, ++generation};
    cache.erase(key);
    writer->Submit(SaveWriter::Job{className, plain, generation});
    if (onSaved) onSaved(className);
}

void LocalData::WriteRecord(const std::string& className, const Bytes& plain, bool& recordWritten) {
    const std::string key = GetKey(className);
    // Sequence files left behind by an earlier failure go first, so the record written below
    // is never more than one number ahead of them on disk.
    writeTimeChecker->FlushPending();
    const int64_t seq = writeTimeChecker->NextSeq(key);
    const Bytes bytes = baoMat->MaHoa(AddSeq(seq, plain));
    // Record first: if we stop before the sequence files are written, the record on disk is one
    // number ahead, which the next load accepts. The other order would void the player's record.
    engine::AtomicFile::Write(RecordPath(className), bytes);
    recordWritten = true;
    writeTimeChecker->Commit(key, seq);
}

std::vector<SaveWriter::Result> LocalData::CollectResults() {
    std::vector<SaveWriter::Result> failures;
    for (SaveWriter::Result& result : writer->TakeResults()) {
        if (result.ok) continue;
        const std::string key = GetKey(result.className);
        // The record on disk is the one before: loads read it again, unless a newer save of
        // the record is already on its way.
        auto it = saved.find(key);
        if (!result.recordWritten && it != saved.end() && it->second.generation == result.generation) {
            saved.erase(it);
            cache.erase(key);
        }
        failures.push_back(std::move(result));
    }
    return failures;
}

namespace {

engine::FileError ToFileError(const SaveWriter::Result& result) {
    std::string what = result.message;
    const std::string suffix = ": " + result.path;
    if (what.size() >= suffix.size() && what.compare(what.size() - suffix.size(), suffix.size(), suffix) == 0)
        what.resize(what.size() - suffix.size());
    return engine::FileError(result.path, what);
}

void Report(const SaveWriter::Result& result) {
    const engine::FileError error = ToFileError(result);
    if (LocalData::onSaveFailed) {
        LocalData::onSaveFailed(result.className, error);
    } else {
        engine::Log::Error("Saving " + result.className + " failed: " + error.what());
    }
}

}  // namespace

void LocalData::Pump() {
    for (const auto& failure : CollectResults()) Report(failure);
}

void LocalData::WaitForWrites() {
    writer->WaitIdle();
    const auto failures = CollectResults();
    for (size_t i = 1; i < failures.size(); ++i) Report(failures[i]);
    if (!failures.empty()) throw ToFileError(failures.front());
}

void LocalData::FinishWrites() {
    if (!_i) return;
    try {
        _i->WaitForWrites();
    } catch (const engine::FileError& e) {
        engine::Log::Error(std::string("Saving failed at the end of the run: ") + e.what());
    }
}

namespace {

std::string RejectedText(const std::string& className) {
    return "Data for " + className + " has been modified externally or is corrupted. Resetting to default.";
}

}  // namespace

LoadOutcome LocalData::CheckBytes(const std::string& key, const Bytes& bytes, Bytes& plain, int64_t& seq) {
    Bytes content;
    try {
        content = baoMat->GiaiMa(bytes);
    } catch (const std::exception&) {
        // Only a checking cipher (AES) can refuse the bytes outright: damaged like any other.
        return LoadOutcome::Rejected;
    }
    if (content.size() < 8) return LoadOutcome::Empty;
    seq = GetSeq(content);
    if (!writeTimeChecker->Check(key, seq) && !writeTimeChecker->IsNextWrite(key, seq))
        return LoadOutcome::Rejected;
    plain = GetPlainBytes(content);
    return LoadOutcome::Stored;
}

LoadOutcome LocalData::LoadPlain(const std::string& className, Bytes& plain, int64_t& seq, bool& fromDisk) {
    const std::string key = GetKey(className);
    const std::string path = RecordPath(className);
    Bytes bytes;
    fromDisk = false;
    seq = 0;
    if (auto it = saved.find(key); it != saved.end()) {
        plain = it->second.plain;
        return LoadOutcome::Stored;
    }
    // The disk and the sequence pair are the writer's between our reads.
    std::lock_guard<std::mutex> lock(diskMutex);
    if (auto it = cache.find(key); it != cache.end()) {
        bytes = it->second;
    } else {
        std::optional<Bytes> file;
        try {
            file = engine::AtomicFile::Read(path, MAX_RECORD_BYTES);
        } catch (const engine::FileError& e) {
            // A folder, a device, a FIFO or a huge file where the record should be.
            engine::Log::Warning("Data for " + className + " cannot be read (" + e.what() +
                                 "). Resetting to default.");
            SetAside(className);
            return LoadOutcome::Rejected;
        }
        if (!file) return LoadOutcome::Missing;
        bytes = std::move(*file);
        fromDisk = true;
        if (bytes.empty()) {
            // We never write an empty record (the sequence number alone is 8 bytes).
            engine::Log::Warning("Data for " + className + " is an empty file. Resetting to default.");
            SetAside(className);
            return LoadOutcome::Missing;
        }
    }
    // Kept before any test: a rejected file stays rejected for this process until saved over.
    cache[key] = bytes;
    const LoadOutcome outcome = CheckBytes(key, bytes, plain, seq);
    if (outcome == LoadOutcome::Stored) return outcome;
    if (outcome == LoadOutcome::Empty) {
        engine::Log::Warning("Data for " + className +
                             " is too short to hold a record. Resetting to default.");
    } else {
        engine::Log::Warning(RejectedText(className));
    }
    if (!fromDisk) return outcome;
    SetAside(className);
    // A record set aside earlier that passes now comes back: the one a launch under another
    // application id (or with the sequence files of another) had refused.
    for (const std::string& copy : RejectedFiles::List(path)) {
        std::optional<Bytes> earlier;
        try {
            earlier = engine::AtomicFile::Read(copy, MAX_RECORD_BYTES);
        } catch (const engine::FileError&) {
            continue;
        }
        if (!earlier || earlier->empty()) continue;
        Bytes earlierPlain;
        int64_t earlierSeq = 0;
        if (CheckBytes(key, *earlier, earlierPlain, earlierSeq) != LoadOutcome::Stored) continue;
        if (std::rename(copy.c_str(), path.c_str()) != 0) continue;
        engine::Log::Warning("Data for " + className + " restored from " + copy);
        cache[key] = std::move(*earlier);
        plain = std::move(earlierPlain);
        seq = earlierSeq;
        return LoadOutcome::Stored;
    }
    return outcome;
}

std::string LocalData::DecipherRecordFile(const std::string& path) {
    auto bytes = engine::AtomicFile::Read(path, MAX_RECORD_BYTES);
    if (!bytes) throw engine::FileError(path, "no such file");
    Bytes content;
    try {
        content = baoMat->GiaiMa(*bytes);
    } catch (const std::exception& e) {
        throw DataFormatError(std::string("does not decipher on this device: ") + e.what());
    }
    if (content.size() <= 8) throw DataFormatError("too short to hold a record");
    Bytes plain = GetPlainBytes(content);
    return std::string(plain.begin(), plain.end());
}

std::string LocalData::StoredRecordProblem(const std::string& className) {
    std::lock_guard<std::mutex> lock(diskMutex);
    std::optional<Bytes> bytes;
    try {
        bytes = engine::AtomicFile::Read(RecordPath(className), MAX_RECORD_BYTES);
    } catch (const engine::FileError& e) {
        return e.what();
    }
    if (!bytes) return "";
    Bytes plain;
    int64_t seq = 0;
    switch (CheckBytes(GetKey(className), *bytes, plain, seq)) {
        case LoadOutcome::Stored:
            break;
        case LoadOutcome::Empty:
            return "the record file is too short";
        default:
            return "the record file fails the sequence test (number " + std::to_string(seq) + ")";
    }
    try {
        JsonWrapper::Pretty(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    } catch (const std::exception& e) {
        return std::string("the record text does not read: ") + e.what();
    }
    return "";
}

std::string LocalData::SetAsideLive(const std::string& className) {
    WaitForWrites();
    std::lock_guard<std::mutex> lock(diskMutex);
    if (!engine::AtomicFile::Exists(RecordPath(className))) return "";
    cache.erase(GetKey(className));
    saved.erase(GetKey(className));
    return RejectedFiles::SetAside(RecordPath(className), RejectedFiles::Stamp());
}

void LocalData::SetAside(const std::string& className) {
    const std::string kept = RejectedFiles::SetAside(RecordPath(className), RejectedFiles::Stamp());
    if (kept.empty()) {
        engine::Log::Error("Data for " + className + " could not be set aside; the next save replaces it.");
    } else {
        engine::Log::Warning("The rejected data for " + className + " was kept as " + kept +
                             " (hopscape-save restore brings it back).");
    }
}

void LocalData::Accept(const std::string& className, int64_t seq) {
    const std::string key = GetKey(className);
    if (seq == 0) return;  // the text saved in this process, not a file
    std::lock_guard<std::mutex> lock(diskMutex);
    if (writeTimeChecker->Check(key, seq)) return;
    engine::Log::Info("Data for " + className + " was saved without its write sequence; sequence repaired.");
    writeTimeChecker->Repair(key, seq);
}

void LocalData::ReportUnreadable(const std::string& className, const std::exception& e) {
    engine::Log::Error("Failed to deserialize data for " + className + ": " + e.what());
}

}  // namespace Bramble
