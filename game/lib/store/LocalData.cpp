#include "game/lib/store/LocalData.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/core/AtomicFile.h"
#include "engine/core/Device.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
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
}

LocalData& LocalData::I() {
    if (!_i) Init(std::make_shared<BaoMatNhanh>(DeviceKey()), std::make_shared<JsonWrapper>());
    return *_i;
}

void LocalData::Init(std::shared_ptr<IBaoMat> baoMat, std::shared_ptr<IDataWrapper> dataWrapper) {
    _i = std::make_unique<LocalData>(std::move(baoMat), std::move(dataWrapper),
                                     engine::Paths::PersistentDataPath());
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
    // Sequence files left behind by an earlier failure go first, so the record written below
    // is never more than one number ahead of them on disk.
    writeTimeChecker->FlushPending();
    const int64_t seq = writeTimeChecker->NextSeq(key);
    Bytes bytes = baoMat->MaHoa(AddSeq(seq, plain));
    // Record first: if we stop before the sequence files are written, the record on disk is one
    // number ahead, which the next load accepts. The other order would void the player's record.
    engine::AtomicFile::Write(RecordPath(className), bytes);
    cache[key] = std::move(bytes);
    writeTimeChecker->Commit(key, seq);
    if (onSaved) onSaved(className);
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

std::string LocalData::SetAsideLive(const std::string& className) {
    if (!engine::AtomicFile::Exists(RecordPath(className))) return "";
    cache.erase(GetKey(className));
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
    if (writeTimeChecker->Check(key, seq)) return;
    engine::Log::Info("Data for " + className + " was saved without its write sequence; sequence repaired.");
    writeTimeChecker->Repair(key, seq);
}

void LocalData::ReportUnreadable(const std::string& className, const std::exception& e) {
    engine::Log::Error("Failed to deserialize data for " + className + ": " + e.what());
}

}  // namespace Bramble
