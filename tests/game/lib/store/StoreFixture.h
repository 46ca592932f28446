#pragma once
// A store over a fixed XOR key in a fresh folder. Reopen() stands for a new process: a new
// store instance (the sequence pair read again from disk) and no current records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestRecords.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Paths.h"
#include "game/lib/store/BaoMatNhanh.h"
#include "game/lib/store/JsonWrapper.h"
#include "game/lib/store/LocalData.h"
#include "support/TempDir.h"

namespace store_test {

using Bramble::JsonWrapper;

inline const Bramble::Bytes TEST_KEY = {0x5A, 0x13, 0xC7, 0x81, 0x2E};

inline Bramble::Bytes ToBytes(const std::string& s) {
    return Bramble::Bytes(s.begin(), s.end());
}
inline std::string ToText(const Bramble::Bytes& b) {
    return std::string(b.begin(), b.end());
}

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = engine::Paths::PersistentDataPath();
        dir_ = std::make_unique<hopscape_test::TempDir>("hopscape-store");
        engine::Paths::Configure(dir_->Path());
        Reopen();
    }

    void TearDown() override {
        engine::AtomicFile::SetFaultHook(nullptr);
        SampleRecord::ResetCache();
        OtherRecord::ResetCache();
        engine::Paths::Configure(previousFolder_);
        Bramble::LocalData::ResetInstance();
        dir_.reset();
    }

public:
    void Reopen(const Bramble::Bytes& key = TEST_KEY) {
        Bramble::LocalData::Init(std::make_shared<Bramble::BaoMatNhanh>(key),
                                 std::make_shared<Bramble::JsonWrapper>());
        SampleRecord::ResetCache();
        OtherRecord::ResetCache();
    }

    // Switches to another folder (another device's storage, for example).
    void MoveTo(const std::string& folder, const Bramble::Bytes& key = TEST_KEY) {
        engine::Paths::Configure(folder);
        Reopen(key);
    }

    std::string RecordPath(const char* className) const {
        return dir_->Path() + "/" + Bramble::LocalData::GetKey(className);
    }
    std::string NamesPath() const { return dir_->Path() + "/" + Bramble::LocalData::GetKey("FileName"); }
    std::string NumbersPath() const { return dir_->Path() + "/" + Bramble::LocalData::GetKey("FileSeq"); }

    // Saves go to disk on the store's writer thread: whatever looks at the disk waits for it.
    static void Settle() { Bramble::LocalData::I().WaitForWrites(); }

    static Bramble::Bytes ReadPlain(const std::string& path) {
        Settle();
        auto bytes = engine::AtomicFile::Read(path);
        if (!bytes) return {};
        return Bramble::BaoMatNhanh(TEST_KEY).GiaiMa(*bytes);
    }
    static void WritePlain(const std::string& path, const Bramble::Bytes& plain) {
        Settle();
        engine::AtomicFile::Write(path, Bramble::BaoMatNhanh(TEST_KEY).MaHoa(plain));
    }
    // The numbers file, decoded.
    std::vector<int64_t> StoredNumbers() const {
        const Bramble::Bytes plain = ReadPlain(NumbersPath());
        std::vector<int64_t> numbers;
        for (size_t i = 0; i + 8 <= plain.size(); i += 8) {
            numbers.push_back(
                Bramble::LocalData::GetSeq(Bramble::Bytes(plain.begin() + i, plain.begin() + i + 8)));
        }
        return numbers;
    }
    int64_t RecordSeq(const char* className) const {
        return Bramble::LocalData::GetSeq(ReadPlain(RecordPath(className)));
    }

    const std::string& Dir() const { return dir_->Path(); }

    // Saves a SampleRecord whose count is `count` and waits for the writer thread to put it
    // on disk; a disk error comes back from here as engine::FileError.
    static void SaveCount(int count) {
        SampleRecord& record = SampleRecord::Cache();
        record.count = count;
        record.Save();
        Bramble::LocalData::I().WaitForWrites();
    }

private:
    std::string previousFolder_;
    std::unique_ptr<hopscape_test::TempDir> dir_;
};

}  // namespace store_test
