// What the store puts on disk: names, the record file and the sequence pair, byte for byte.
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"

using Bramble::Bytes;
using Bramble::LocalData;
using namespace store_test;

// Checks the stored form of the records by building the expected bytes by hand and comparing them
// with what the store produces. The first tests call the static helpers of LocalData directly; the
// fixture tests save through the record types, then read the record file and the sequence pair
// back. Both record types are registered here so that the registry test can find them by name.
BRAMBLE_REGISTER_RECORD(SampleRecord)
BRAMBLE_REGISTER_RECORD(OtherRecord)

TEST(LocalDataKey, HashesTheClassName) {
    EXPECT_EQ(LocalData::GetKey("abc"), "kAFQmDzST7DWlj99KOFpcg");
    for (const char* name : {"UserData", "SmData", "FileName", "FileSeq", "Zoë"}) {
        const std::string key = LocalData::GetKey(name);
        EXPECT_EQ(key.size(), 22u) << name;
        // The key is used as a file name under the data path, so a slash in it would point into a
        // subfolder.
        EXPECT_EQ(key.find_first_of("/+="), std::string::npos) << name;
        EXPECT_EQ(LocalData::GetKey(name), key);
    }
    EXPECT_EQ(LocalData::GetKey<SampleRecord>(), LocalData::GetKey("SampleRecord"));
    EXPECT_EQ(LocalData::GetPath("abc"), engine::Paths::PersistentDataPath() + "/kAFQmDzST7DWlj99KOFpcg");
}

TEST(LocalDataKey, SequenceHelpersAreLittleEndian) {
    const Bytes combined = LocalData::AddSeq(0x0102030405060708, ToBytes("{}"));
    // The number takes the first eight bytes, lowest byte first, so 0x08 leads and the text
    // follows unchanged from index 8.
    EXPECT_EQ(combined, (Bytes{8, 7, 6, 5, 4, 3, 2, 1, '{', '}'}));
    EXPECT_EQ(LocalData::GetSeq(combined), 0x0102030405060708);
    EXPECT_EQ(LocalData::GetPlainBytes(combined), ToBytes("{}"));
    // A negative number has to keep its sign through the eight bytes: -2 is stored as FE followed
    // by seven FF.
    EXPECT_EQ(LocalData::GetSeq(LocalData::AddSeq(-2, {})), -2);
    EXPECT_TRUE(LocalData::GetPlainBytes(LocalData::AddSeq(5, {})).empty());
}

TEST(LocalDataKey, RegisteredRecordTypesAreListedByName) {
    std::vector<std::string> names;
    for (const auto* type : LocalData::GetAllBaseData()) names.push_back(type->name);
    EXPECT_NE(std::find(names.begin(), names.end(), "SampleRecord"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "OtherRecord"), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // An unknown name gives null and does not throw, so callers have to test the pointer.
    EXPECT_EQ(Bramble::RecordRegistry::Find("NoSuchRecord"), nullptr);
}

using LocalDataFormat = StoreFixture;

TEST_F(LocalDataFormat, FirstSaveWritesRecordOneAndBothSequenceFiles) {
    // Reading the record before any save gives the default and must not create a file.
    EXPECT_EQ(SampleRecord::Cache().count, 0);
    EXPECT_FALSE(engine::AtomicFile::Exists(RecordPath("SampleRecord")));

    SaveCount(7);

    const std::string json = JsonWrapper::ToJson(SampleRecord::Cache());
    // Number and text are enciphered together as one run of bytes. The cipher keeps the length,
    // which is why the file is exactly eight bytes longer than the JSON.
    const Bytes expected = Bramble::BaoMatNhanh(TEST_KEY).MaHoa(LocalData::AddSeq(1, ToBytes(json)));
    EXPECT_EQ(engine::AtomicFile::Read(RecordPath("SampleRecord")).value(), expected);
    EXPECT_EQ(expected.size(), 8 + json.size());
    EXPECT_EQ(ToText(ReadPlain(NamesPath())), LocalData::GetKey("SampleRecord"));
    EXPECT_EQ(StoredNumbers(), (std::vector<int64_t>{1}));
}

TEST_F(LocalDataFormat, NumbersFollowTheOrderKeysWereFirstSaved) {
    SaveCount(1);
    OtherRecord::Cache().Save();
    Settle();
    SaveCount(2);
    SaveCount(3);

    EXPECT_EQ(RecordSeq("SampleRecord"), 3);
    EXPECT_EQ(RecordSeq("OtherRecord"), 1);
    EXPECT_EQ(ToText(ReadPlain(NamesPath())),
              LocalData::GetKey("SampleRecord") + "\n" + LocalData::GetKey("OtherRecord"));
    // SampleRecord was saved three times and OtherRecord once. Each number stands at the position
    // of its key in the names file, hence 3 before 1.
    EXPECT_EQ(StoredNumbers(), (std::vector<int64_t>{3, 1}));

    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 3);
}

TEST_F(LocalDataFormat, DefaultStoreKeyComesFromApplicationAndDeviceIds) {
    const std::string app = engine::Device::ApplicationIdentifier();
    const std::string mask = std::string(LocalData::PREFIX) + engine::Device::UniqueIdentifier();
    ASSERT_EQ(std::string(LocalData::PREFIX).size(), 7u);
    Bytes expected;
    // The mask repeats when the application id is longer than it. Bytes 0 to 6 use the prefix, and
    // byte 7 starts on the device id.
    for (size_t i = 0; i < app.size(); ++i)
        expected.push_back(static_cast<uint8_t>(app[i] ^ mask[i % mask.size()]));
    EXPECT_EQ(LocalData::DeviceKey(), expected);

    // The process-wide store enciphers with that key.
    LocalData::ResetInstance();
    SampleRecord::ResetCache();
    SaveCount(4);
    const Bytes content =
        Bramble::BaoMatNhanh(expected).GiaiMa(engine::AtomicFile::Read(RecordPath("SampleRecord")).value());
    EXPECT_EQ(LocalData::GetSeq(content), 1);
    EXPECT_EQ(ToText(LocalData::GetPlainBytes(content)), JsonWrapper::ToJson(SampleRecord::Cache()));
}

TEST_F(LocalDataFormat, LaterLoadsComeFromMemory) {
    SaveCount(5);
    engine::AtomicFile::Remove(RecordPath("SampleRecord"));
    // The unsaved 99 shows that Load refills the record from the store's memory; the file is
    // already gone.
    SampleRecord::Cache().count = 99;
    EXPECT_EQ(SampleRecord::Load().count, 5);
}
