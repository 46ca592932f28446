#include "game/lib/store/FileSeqChecker.h"

#include <limits>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/lib/store/LocalData.h"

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

void FileSeqChecker::LoadData() {
    name2Seq.Clear();
    namesPending = seqPending = false;
    auto namesFile = engine::AtomicFile::Read(namePath);
    auto seqFile = engine::AtomicFile::Read(seqPath);
    if (!namesFile || !seqFile) return;

    Bytes names;
    Bytes numbers;
    try {
        names = baoMat->GiaiMa(*namesFile);
        numbers = baoMat->GiaiMa(*seqFile);
    } catch (const std::exception&) {
        // A checking cipher refused the bytes: the pair is damaged, and the store still comes up.
        engine::Log::Warning(DAMAGED);
        return;
    }
    size_t start = 0;
    size_t index = 0;
    while (true) {
        size_t end = start;
        while (end < names.size() && names[end] != SEPARATOR) ++end;
        if ((index + 1) * 8 > numbers.size()) {
            // Not every name has its number: no entry can be trusted to belong to its record.
            name2Seq.Clear();
            engine::Log::Warning(DAMAGED);
            return;
        }
        name2Seq.Set(std::string(names.begin() + start, names.begin() + end), ReadInt64(numbers, index * 8));
        ++index;
        if (end == names.size()) break;
        start = end + 1;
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
    return stored != nullptr && *stored != std::numeric_limits<int64_t>::max() && seq == *stored + 1;
}

void FileSeqChecker::Repair(const std::string& key, int64_t seq) {
    name2Seq.Set(key, seq);
    try {
        SaveData(true);
    } catch (const engine::FileError& e) {
        engine::Log::Error(std::string("Write sequence not repaired on disk: ") + e.what());
    }
}

void FileSeqChecker::FlushPending() {
    if (seqPending || namesPending) SaveData(!namesPending);
}

}  // namespace Bramble
