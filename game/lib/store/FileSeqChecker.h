#pragma once
// The write sequence of every record: a pair of enciphered files in the store's folder, the
// store keys (names file) and one little-endian 64-bit number per key (numbers file).
// A record file whose embedded number is not the one recorded here was put back, edited or
// brought from elsewhere.
//
// Saving writes the record first and this pair after it. A stop between the two leaves the
// record exactly one number ahead, which the store accepts and repairs (IsNextWrite, Repair).
// When writing the pair fails, the files are marked pending and rewritten before the next
// record is written, so a record never runs more than one number ahead of the disk.
#include <cstdint>
#include <memory>
#include <string>

#include "game/lib/store/IBaoMat.h"
#include "game/lib/store/OrderedMap.h"

namespace Bramble {

class FileSeqChecker {
public:
    FileSeqChecker(std::shared_ptr<IBaoMat> baoMat, const std::string& folder);

    // A checker over the pair in `folder`, loaded from disk.
    static std::unique_ptr<FileSeqChecker> Create(std::shared_ptr<IBaoMat> baoMat, const std::string& folder);

    // Neither file of the pair is ever this long (a 22-byte key and 8 bytes per record type).
    static constexpr size_t MAX_PAIR_BYTES = size_t{1} << 20;

    // Reads the pair. Missing files give an empty map. A damaged pair (a name that is not a
    // store key, fewer numbers than names, an unreadable file, or a pair enciphered for
    // another device or application id) is logged and set aside as NAME.rejected-<time>; the
    // newest pair set aside earlier that reads with this cipher is put back, otherwise the map
    // comes up empty, so every record loads as default once.
    void LoadData();
    // Rewrites the numbers file, and the names file too unless `onlySeq`. Throws
    // engine::FileError; the files that were not written stay pending.
    void SaveData(bool onlySeq);
    // True only when the key is listed with exactly this number.
    bool Check(const std::string& key, int64_t seq) const;
    // Advances the key's number (1 for a new key), rewrites the pair and returns the number.
    int64_t IncAndGet(const std::string& key);

    // The number the next write of `key` carries, without recording it.
    int64_t NextSeq(const std::string& key) const;
    // Records `seq` as written for `key` and rewrites the pair (both files for a new key).
    // Throws engine::FileError after updating the map; the files stay pending.
    void Commit(const std::string& key, int64_t seq);
    // True when `seq` is exactly one above the key's number, or 1 for a key not listed: the
    // record was written and the pair was not.
    bool IsNextWrite(const std::string& key, int64_t seq) const;
    // Catches the pair up with a record found one ahead. A disk error is logged, not thrown:
    // the files stay pending and the next save writes them first.
    void Repair(const std::string& key, int64_t seq);
    // Writes the files left pending by an earlier failure. Throws engine::FileError.
    void FlushPending();

    const std::string& NamePath() const { return namePath; }
    const std::string& SeqPath() const { return seqPath; }
    const OrderedMap<int64_t>& Name2Seq() const { return name2Seq; }

private:
    enum class PairRead { Missing, Damaged, Good };
    PairRead ReadPair(const std::string& names, const std::string& numbers, OrderedMap<int64_t>& out) const;

    std::shared_ptr<IBaoMat> baoMat;
    std::string namePath;
    std::string seqPath;
    OrderedMap<int64_t> name2Seq;
    bool namesPending = false;
    bool seqPending = false;
};

}  // namespace Bramble
