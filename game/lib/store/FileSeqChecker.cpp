#include "game/lib/store/FileSeqChecker.h"

#include <cstdio>
#include <limits>
#include <optional>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/lib/store/LocalData.h"
#include "game/lib/store/RejectedFiles.h"

namespace Bramble {
namespace {

constexpr char SEPARATOR = '\n';
constexpr const char* DAMAGED =
    "The write sequence files are damaged; stored records load as default until saved again.";

void AppendInt64(Bytes& out, int64_t value) {
    const auto u = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

int64_t ReadInt64(const Bytes& in, size_t offset) {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(in[offset + i]) << (8 * i);
    return static_cast<int64_t>(u);
}

}  // namespace

FileSeqChecker::FileSeqChecker(std::shared_ptr<IBaoMat> baoMat, const std::string& folder)
    : baoMat(std::move(baoMat)),
      namePath(folder + "/" + LocalData::GetKey("FileName")),
      seqPath(folder + "/" + LocalData::GetKey("FileSeq")) {}

std::unique_ptr<FileSeqChecker> FileSeqChecker::Create(std::shared_ptr<IBaoMat> baoMat,
                                                       const std::string& folder) {
    auto checker = std::make_unique<FileSeqChecker>(std::move(baoMat), folder);
    checker->LoadData();
    return checker;
}

namespace {

// A store key: 22 characters from the letters and digits (GetKey maps "/" and "+" to "p" and
// "q" and drops "="). A names file deciphered with another key (another device, another
// application id) or damaged fails this at once.
bool IsStoreKey(const Bytes& text, size_t start, size_t end) {
    if (end - start != 22) return false;
    for (size_t i = start; i < end; ++i) {
        const uint8_t c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

}  // namespace

FileSeqChecker::PairRead FileSeqChecker::ReadPair(const std::string& names, const std::string& numbers,
                                                  OrderedMap<int64_t>& out) const {
    out.Clear();
    std::optional<Bytes> namesFile;
    std::optional<Bytes> seqFile;
    try {
        namesFile = engine::AtomicFile::Read(names, MAX_PAIR_BYTES);
        seqFile = engine::AtomicFile::Read(numbers, MAX_PAIR_BYTES);
    } catch (const engine::FileError& e) {
        engine::Log::Warning(std::string("Write sequence files unreadable: ") + e.what());
        return PairRead::Damaged;
    }
    if (!namesFile || !seqFile) return PairRead::Missing;
    Bytes plainNames;
    Bytes plainNumbers;
    try {
        plainNames = baoMat->GiaiMa(*namesFile);
        plainNumbers = baoMat->GiaiMa(*seqFile);
    } catch (const std::exception&) {
        // A checking cipher refused the bytes.
        return PairRead::Damaged;
    }
    size_t start = 0;
    size_t index = 0;
    while (true) {
        size_t end = start;
        while (end < plainNames.size() && plainNames[end] != SEPARATOR) ++end;
        // Every name must be a key and have its number: otherwise no entry can be trusted to
        // belong to its record.
        if (!IsStoreKey(plainNames, start, end) || (index + 1) * 8 > plainNumbers.size()) {
            out.Clear();
            return PairRead::Damaged;
        }
        out.Set(std::string(plainNames.begin() + start, plainNames.begin() + end),
                ReadInt64(plainNumbers, index * 8));
        ++index;
        if (end == plainNames.size()) break;
        start = end + 1;
    }
    return PairRead::Good;
}

void FileSeqChecker::LoadData() {
    name2Seq.Clear();
    namesPending = seqPending = false;
    if (ReadPair(namePath, seqPath, name2Seq) != PairRead::Damaged) return;
    engine::Log::Warning(DAMAGED);
    // Kept, not overwritten by the next save: a pair from this device and application id
    // comes back below on a later start (after a launch under another application id).
    const std::string stamp = RejectedFiles::Stamp();
    const std::string names = RejectedFiles::SetAside(namePath, stamp);
    const std::string numbers = RejectedFiles::SetAside(seqPath, stamp);
    if (!names.empty() || !numbers.empty())
        engine::Log::Warning("The damaged write sequence files were kept as " + names + " and " + numbers);
    for (const std::string& copy : RejectedFiles::List(namePath)) {
        if (copy == names) continue;
        const std::string seqCopy = seqPath + REJECTED_MARK + RejectedFiles::StampOf(namePath, copy);
        OrderedMap<int64_t> earlier;
        if (ReadPair(copy, seqCopy, earlier) != PairRead::Good) continue;
        if (std::rename(seqCopy.c_str(), seqPath.c_str()) != 0 ||
            std::rename(copy.c_str(), namePath.c_str()) != 0)
            continue;
        name2Seq = std::move(earlier);
        engine::Log::Warning("The write sequence files were restored from " + copy + " and " + seqCopy);
        return;
    }
}

void FileSeqChecker::SaveData(bool onlySeq) {
    if (!onlySeq) namesPending = true;
    seqPending = true;
    // The numbers go first: if we stop between the two files, the names file never lists a key
    // that the numbers file lacks (extra numbers are ignored, a missing one would void the pair).
    Bytes numbers;
    numbers.reserve(name2Seq.Size() * 8);
    for (const auto& [key, seq] : name2Seq) AppendInt64(numbers, seq);
    engine::AtomicFile::Write(seqPath, baoMat->MaHoa(numbers));
    seqPending = false;
    if (!namesPending) return;
    Bytes names;
    bool first = true;
    for (const auto& [key, seq] : name2Seq) {
        if (!first) names.push_back(static_cast<uint8_t>(SEPARATOR));
        names.insert(names.end(), key.begin(), key.end());
        first = false;
    }
    engine::AtomicFile::Write(namePath, baoMat->MaHoa(names));
    namesPending = false;
}

bool FileSeqChecker::Check(const std::string& key, int64_t seq) const {
    const int64_t* stored = name2Seq.Find(key);
    return stored != nullptr && *stored == seq;
}

int64_t FileSeqChecker::IncAndGet(const std::string& key) {
    const int64_t seq = NextSeq(key);
    Commit(key, seq);
    return seq;
}

int64_t FileSeqChecker::NextSeq(const std::string& key) const {
    const int64_t* stored = name2Seq.Find(key);
    if (stored == nullptr) return 1;
    return static_cast<int64_t>(static_cast<uint64_t>(*stored) + 1);
}

void FileSeqChecker::Commit(const std::string& key, int64_t seq) {
    const bool isNew = !name2Seq.Contains(key);
    name2Seq.Set(key, seq);
    SaveData(!isNew);
}

bool FileSeqChecker::IsNextWrite(const std::string& key, int64_t seq) const {
    const int64_t* stored = name2Seq.Find(key);
    // A record type's first save writes the record (number 1) before the pair lists its key.
    if (stored == nullptr) return seq == 1;
    return *stored != std::numeric_limits<int64_t>::max() && seq == *stored + 1;
}

void FileSeqChecker::Repair(const std::string& key, int64_t seq) {
    // A first save cut short left a key the names file does not list yet: both files then.
    const bool isNew = !name2Seq.Contains(key);
    name2Seq.Set(key, seq);
    try {
        SaveData(!isNew);
    } catch (const engine::FileError& e) {
        engine::Log::Error(std::string("Write sequence not repaired on disk: ") + e.what());
    }
}

void FileSeqChecker::FlushPending() {
    if (seqPending || namesPending) SaveData(!namesPending);
}

}  // namespace Bramble
