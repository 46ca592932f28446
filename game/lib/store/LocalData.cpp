#include "game/lib/store/LocalData.h"

#include <openssl/evp.h>

#include <algorithm>

#include "engine/core/AtomicFile.h"
#include "engine/core/Device.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/lib/store/BaoMatNhanh.h"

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

LoadOutcome LocalData::LoadPlain(const std::string& className, Bytes& plain, int64_t& seq) {
    const std::string key = GetKey(className);
    Bytes bytes;
    if (auto it = cache.find(key); it != cache.end()) {
        bytes = it->second;
    } else if (auto file = engine::AtomicFile::Read(RecordPath(className))) {
        bytes = std::move(*file);
    }
    if (bytes.empty()) return LoadOutcome::Missing;
    // Kept before any test: a rejected file stays rejected for this process until saved over.
    cache[key] = bytes;
    const std::string rejected =
        "Data for " + className + " has been modified externally or is corrupted. Resetting to default.";
    Bytes content;
    try {
        content = baoMat->GiaiMa(bytes);
    } catch (const std::exception&) {
        // Only a checking cipher (AES) can refuse the bytes outright: damaged like any other.
        engine::Log::Warning(rejected);
        return LoadOutcome::Rejected;
    }
    if (content.size() < 8) return LoadOutcome::Empty;
    seq = GetSeq(content);
    if (!writeTimeChecker->Check(key, seq) && !writeTimeChecker->IsNextWrite(key, seq)) {
        engine::Log::Warning(rejected);
        return LoadOutcome::Rejected;
    }
    plain = GetPlainBytes(content);
    return LoadOutcome::Stored;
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
