// Loading, saving and every way a stored record can fail to load.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "StoreFixture.h"
#include "engine/core/Log.h"
#include "game/lib/store/BaoMatManh.h"
#include "game/lib/store/RejectedFiles.h"

using Bramble::Bytes;
using Bramble::LoadOutcome;
using Bramble::LocalData;
using engine::LogLevel;
using namespace store_test;

namespace {

// Saves records, damages or swaps their files, and checks what the next load returns, logs and
// sets aside. A load compares the sequence number inside the record with the one in the numbers
// file before it parses the text, so damage shows up either as a rejected number or as unreadable
// JSON. Later loads are answered from memory, so each change on disk needs a Reopen before it can
// be seen. The last tests cover the identity of the current record object and the registry's JSON
// functions.
const std::string WARNING =
    "Data for SampleRecord has been modified externally or is corrupted. Resetting to default.";
const std::string ERROR_PREFIX = "Failed to deserialize data for SampleRecord: ";

// Compares the JSON text, so a field that is not stored, such as transient, plays no part.
bool IsDefault(const SampleRecord& r) {
    return JsonWrapper::ToJson(r) == JsonWrapper::ToJson(SampleRecord{});
}

const std::string SHORT = "Data for SampleRecord is too short to hold a record. Resetting to default.";
const std::string KEPT_PREFIX = "The rejected data for SampleRecord was kept as ";

bool IsKeptLine(const engine::LogEntry& e) {
    return e.text.rfind("The rejected data for ", 0) == 0;
}

// Lines at warning level and above, without the line that says where a rejected file went.
std::vector<engine::LogEntry> Problems(const engine::CaptureSink& sink) {
    std::vector<engine::LogEntry> out;
    for (const auto& e : sink.entries) {
        if (e.level >= LogLevel::Warning && !IsKeptLine(e)) out.push_back(e);
    }
    return out;
}

// Counts these lines at whatever level they were logged, for every record type.
int KeptLines(const engine::CaptureSink& sink) {
    return static_cast<int>(std::count_if(sink.entries.begin(), sink.entries.end(), IsKeptLine));
}

}  // namespace

class LocalDataLoad : public StoreFixture {
public:
    // A saved record (count 41, then 42) and a note of its first file.
    void SaveTwice() {
        SaveCount(41);
        // Read between the two saves, because the second replaces the file. The copy carries
        // number 1 while the numbers file goes on to 2, which makes it a valid but outdated
        // record.
        firstCopy = engine::AtomicFile::Read(RecordPath("SampleRecord")).value();
        SaveCount(42);
    }
    Bytes firstCopy;
};

TEST_F(LocalDataLoad, BadStoredRecordsLoadAsDefault) {
    struct Case {
        const char* name;
        // Runs after SaveTwice and before the Reopen, so it finds a record numbered 2. It takes
        // the fixture to reach the paths and firstCopy.
        std::function<void(LocalDataLoad&)> damage;
        LoadOutcome outcome;
        LogLevel level;    // of the one expected line; Info means no line at all
        std::string text;  // exact text, or the prefix of an error
    };
    const Case cases[] = {
        {"no record file", [](LocalDataLoad& t) { engine::AtomicFile::Remove(t.RecordPath("SampleRecord")); },
         LoadOutcome::Missing, LogLevel::Info, ""},
        // We never write an empty or short record: each is damage, said and set aside.
        {"empty record file",
         [](LocalDataLoad& t) { engine::AtomicFile::Write(t.RecordPath("SampleRecord"), Bytes{}); },
         LoadOutcome::Missing, LogLevel::Warning,
         "Data for SampleRecord is an empty file. Resetting to default."},
        {"shorter than a sequence number",
         [](LocalDataLoad& t) {
             // Seven bytes are one short of the sequence number, so there is no number to compare.
             engine::AtomicFile::Write(t.RecordPath("SampleRecord"), Bytes{1, 2, 3, 4, 5, 6, 7});
         },
         LoadOutcome::Empty, LogLevel::Warning, SHORT},
        {"a sequence number and no text",
         [](LocalDataLoad& t) { WritePlain(t.RecordPath("SampleRecord"), LocalData::AddSeq(2, {})); },
         LoadOutcome::Empty, LogLevel::Warning, SHORT},
        {"an older copy put back",
         [](LocalDataLoad& t) { engine::AtomicFile::Write(t.RecordPath("SampleRecord"), t.firstCopy); },
         LoadOutcome::Rejected, LogLevel::Warning, WARNING},
        {"a number far ahead",
         [](LocalDataLoad& t) {
             // The stored number is 2, so 4 is two ahead. A save cut short after writing its
             // record explains a lead of one, not of two.
             WritePlain(t.RecordPath("SampleRecord"), LocalData::AddSeq(4, ToBytes("{}")));
         },
         LoadOutcome::Rejected, LogLevel::Warning, WARNING},
        {"the sequence part edited",
         [](LocalDataLoad& t) {
             Bytes bytes = engine::AtomicFile::Read(t.RecordPath("SampleRecord")).value();
             // Byte 3 belongs to the number. With a cipher that XORs byte by byte, flipping 0x40
             // there turns 2 into 1073741826.
             bytes[3] ^= 0x40;
             engine::AtomicFile::Write(t.RecordPath("SampleRecord"), bytes);
         },
         LoadOutcome::Rejected, LogLevel::Warning, WARNING},
        {"both sequence files deleted",
         [](LocalDataLoad& t) {
             // Without the pair nothing vouches for number 2. Only a record numbered 1 would pass
             // as a first save that was cut short.
             engine::AtomicFile::Remove(t.NamesPath());
             engine::AtomicFile::Remove(t.NumbersPath());
         },
         LoadOutcome::Rejected, LogLevel::Warning, WARNING},
        {"the record text edited",
         [](LocalDataLoad& t) {
             Bytes bytes = engine::AtomicFile::Read(t.RecordPath("SampleRecord")).value();
             // Index 8 is the first byte after the number, so the number still matches and the
             // parser is what fails. XORing the stored byte with the difference of the two
             // characters turns the opening brace into a bracket without knowing the key.
             bytes[8] ^= '{' ^ '[';
             engine::AtomicFile::Write(t.RecordPath("SampleRecord"), bytes);
         },
         LoadOutcome::Unreadable, LogLevel::Error, ERROR_PREFIX + "[json.exception.parse_error"},
        {"text that is not JSON",
         [](LocalDataLoad& t) {
             // Number 2 is the one the pair expects, so the cut-off text gets as far as the
             // parser.
             WritePlain(t.RecordPath("SampleRecord"), LocalData::AddSeq(2, ToBytes("{\"count\":")));
         },
         LoadOutcome::Unreadable, LogLevel::Error, ERROR_PREFIX + "[json.exception.parse_error"},
        {"a field of the wrong type",
         [](LocalDataLoad& t) {
             // This is valid JSON with a matching number; it fails only when the member is
             // converted, and the message names that member.
             WritePlain(t.RecordPath("SampleRecord"), LocalData::AddSeq(2, ToBytes(R"({"count":"x"})")));
         },
         LoadOutcome::Unreadable, LogLevel::Error,
         ERROR_PREFIX + "Member 'count': expected an integer, found string."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files set aside by the previous case would spoil the count of kept files, and its
        // numbers would shift the sequence. The folder is emptied first, then Reopen makes the
        // store forget what it held in memory, so SaveTwice starts at 1 again.
        for (const auto& entry : std::filesystem::directory_iterator(Dir()))
            std::filesystem::remove(entry.path());
        Reopen();
        SaveTwice();
        c.damage(*this);
        Reopen();

        // Has to be read before the load, which moves a refused file away.
        const auto damaged = engine::AtomicFile::Read(RecordPath("SampleRecord"));
        engine::LogCapture capture;
        // Starts at a value that no case expects, so a load that leaves the outcome unset fails
        // the test.
        LoadOutcome outcome = LoadOutcome::Stored;
        SampleRecord& loaded = SampleRecord::Load(&outcome);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_TRUE(IsDefault(loaded)) << JsonWrapper::ToJson(loaded);
        // Whatever was refused is kept beside the live file, byte for byte, and said where.
        const auto kept = Bramble::RejectedFiles::List(RecordPath("SampleRecord"));
        // An empty file counts as damaged too, since the optional then holds zero bytes. Only the
        // case that removes the file gives no value.
        if (damaged) {
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(engine::AtomicFile::Read(kept[0]), damaged);
            EXPECT_FALSE(engine::AtomicFile::Exists(RecordPath("SampleRecord")));
            EXPECT_TRUE(capture->Contains(
                LogLevel::Warning, KEPT_PREFIX + kept[0] + " (hopscape-save restore brings it back)."));
        } else {
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ(KeptLines(*capture), 0);
        }
        // The line about the kept file is itself a warning and is left out here, so what remains
        // is the reason for the refusal alone.
        const auto problems = Problems(*capture);
        if (c.level == LogLevel::Info) {
            EXPECT_TRUE(problems.empty());
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].level, c.level);
            // For errors only the beginning is compared, because the parser adds its own details
            // after it. Warnings are compared whole below.
            EXPECT_EQ(problems[0].text.substr(0, c.text.size()), c.text);
            if (c.level == LogLevel::Warning) {
                EXPECT_EQ(problems[0].text, c.text);
            }
        }
    }
}

TEST_F(LocalDataLoad, RejectedRecordStaysRejectedUntilSavedAgain) {
    SaveTwice();
    engine::AtomicFile::Write(RecordPath("SampleRecord"), firstCopy);
    Reopen();
    engine::LogCapture capture;
    EXPECT_EQ(SampleRecord::Cache().count, 0);
    EXPECT_EQ(SampleRecord::Load().count, 0);
    // Cache loads once and the explicit Load a second time, and each reports the rejection. The
    // file itself was moved away by the first.
    EXPECT_EQ(capture->Count(LogLevel::Warning, WARNING), 2);
    EXPECT_EQ(KeptLines(*capture), 1) << "set aside once, when read from disk";

    // The default record is not written back; the old copy is kept aside.
    EXPECT_FALSE(engine::AtomicFile::Exists(RecordPath("SampleRecord")));
    ASSERT_EQ(Bramble::RejectedFiles::List(RecordPath("SampleRecord")).size(), 1u);
    EXPECT_EQ(engine::AtomicFile::Read(Bramble::RejectedFiles::List(RecordPath("SampleRecord"))[0]).value(),
              firstCopy);

    SaveCount(7);
    // The rejection leaves the stored number at 2, so this save takes 3 and the old copy numbered
    // 1 stays outdated.
    EXPECT_EQ(RecordSeq("SampleRecord"), 3);
    Reopen();
    capture->Clear();
    EXPECT_EQ(SampleRecord::Cache().count, 7);
    EXPECT_TRUE(Problems(*capture).empty());
}

TEST_F(LocalDataLoad, LostSequenceFilesStartEveryRecordOverAtOne) {
    SaveTwice();
    // Saved twice: a record numbered 1 with no pair is a first save cut short, and loads.
    OtherRecord::Cache().value = 4;
    OtherRecord::Cache().Save();
    Settle();
    OtherRecord::Cache().value = 5;
    OtherRecord::Cache().Save();
    Settle();
    engine::AtomicFile::Remove(NamesPath());
    engine::AtomicFile::Remove(NumbersPath());
    Reopen();

    engine::LogCapture capture;
    EXPECT_EQ(SampleRecord::Cache().count, 0);
    EXPECT_EQ(OtherRecord::Cache().value, 0);
    EXPECT_EQ(capture->Count(LogLevel::Warning, WARNING), 1);
    EXPECT_EQ(capture->Count(
                  LogLevel::Warning,
                  "Data for OtherRecord has been modified externally or is corrupted. Resetting to default."),
              1);
    SaveCount(3);
    EXPECT_EQ(RecordSeq("SampleRecord"), 1);
    // Numbering starts again at 1. OtherRecord is not listed because it has not been saved since
    // the pair was lost.
    EXPECT_EQ(StoredNumbers(), (std::vector<int64_t>{1}));
}

TEST_F(LocalDataLoad, RecordFromAnotherDeviceIsRejected) {
    const std::string mine = Dir() + "/mine";
    const std::string theirs = Dir() + "/theirs";
    std::filesystem::create_directories(mine);
    std::filesystem::create_directories(theirs);
    const Bytes theirKey = {0x11, 0x22, 0x33};

    MoveTo(theirs, theirKey);
    SaveCount(12);
    MoveTo(mine);
    SaveCount(1);
    // The file name depends only on the class name, so the copy lands exactly where this store
    // looks. Each folder saw one save, so both records are numbered 1; it is the other key that
    // makes the number decipher to something else.
    std::filesystem::copy_file(theirs + "/" + LocalData::GetKey("SampleRecord"),
                               mine + "/" + LocalData::GetKey("SampleRecord"),
                               std::filesystem::copy_options::overwrite_existing);
    // Opens the same folder again so that the copied file is read instead of the record held in
    // memory.
    MoveTo(mine);

    engine::LogCapture capture;
    EXPECT_TRUE(IsDefault(SampleRecord::Cache()));
    EXPECT_EQ(Problems(*capture).size(), 1u);
    MoveTo(Dir());
}

TEST_F(LocalDataLoad, DamagedSequencePairComesUpEmpty) {
    SaveTwice();
    OtherRecord::Cache().value = 4;  // twice: a first save alone would load without a pair
    OtherRecord::Cache().Save();
    Settle();
    OtherRecord::Cache().value = 5;
    OtherRecord::Cache().Save();
    Settle();
    // The single number 2 would fit SampleRecord, yet that record loads as default as well: a pair
    // with too few numbers is refused as a whole, not used in part.
    WritePlain(NumbersPath(), LocalData::AddSeq(2, {}));  // one number for two names

    engine::LogCapture capture;
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 0);
    EXPECT_EQ(OtherRecord::Cache().value, 0);
    EXPECT_EQ(capture->Count(LogLevel::Warning, WARNING), 1);

    SaveCount(9);
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 9);
    EXPECT_EQ(OtherRecord::Cache().value, 0);  // still rejected until it is saved again
}

TEST_F(LocalDataLoad, ExtraNumbersAreIgnored) {
    SaveTwice();
    Bytes numbers = ReadPlain(NumbersPath());
    // Adds one whole number and one stray byte after the number 2. With a single name only the
    // first eight bytes count, so unlike a missing number this does no harm.
    numbers.insert(numbers.end(), {9, 9, 9, 9, 9, 9, 9, 9, 1});
    WritePlain(NumbersPath(), numbers);
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 42);
}

TEST_F(LocalDataLoad, StrongCipherTreatsUndecipherableFilesAsDamaged) {
    auto aes = std::make_shared<Bramble::BaoMatManh>(Bytes(16, 7));
    // Stands in for Reopen, which would bring back the fixture's cipher. The cached record is
    // dropped after Init so that the next access loads through the new store.
    auto reopenWithAes = [&] {
        LocalData::Init(aes, std::make_shared<JsonWrapper>());
        SampleRecord::ResetCache();
    };
    reopenWithAes();
    SaveCount(5);
    reopenWithAes();
    EXPECT_EQ(SampleRecord::Cache().count, 5);

    // One byte less is enough to make this cipher fail outright, where the byte-wise one would
    // still give some text. The store has to turn that failure into the same warning as a wrong
    // number.
    auto chopLastByte = [](const std::string& path) {
        Bytes bytes = engine::AtomicFile::Read(path).value();
        bytes.pop_back();
        engine::AtomicFile::Write(path, bytes);
    };
    chopLastByte(RecordPath("SampleRecord"));
    reopenWithAes();
    {
        engine::LogCapture capture;
        EXPECT_TRUE(IsDefault(SampleRecord::Cache()));
        EXPECT_EQ(capture->Count(LogLevel::Warning, WARNING), 1);
    }

    chopLastByte(NumbersPath());
    engine::LogCapture capture;
    // The pair is read while the store opens, so the damage is met inside Init. The capture is set
    // up first to catch the warning, and an exception here would keep the store from opening at
    // all.
    EXPECT_NO_THROW(reopenWithAes());
    EXPECT_EQ(capture->Count(
                  LogLevel::Warning,
                  "The write sequence files are damaged; stored records load as default until saved again."),
              1);
    SaveCount(6);
    reopenWithAes();
    EXPECT_EQ(SampleRecord::Cache().count, 6);
}

class BaseDataTest : public StoreFixture {};

TEST_F(BaseDataTest, CurrentRecordKeepsItsIdentity) {
    SampleRecord& current = SampleRecord::Cache();
    current.count = 3;
    current.Save();
    Settle();

    current.count = 10;
    current.label = "unsaved";
    // Load writes the stored values into the existing object, so references taken earlier stay
    // valid, but unsaved changes such as the 10 and the label are lost.
    SampleRecord& loaded = SampleRecord::Load();
    EXPECT_EQ(&loaded, &current);
    EXPECT_EQ(current.count, 3);
    EXPECT_EQ(current.label, "");

    SampleRecord::Delete();
    Settle();
    EXPECT_EQ(&SampleRecord::Cache(), &current);
    EXPECT_TRUE(IsDefault(current));
    // Delete saves a default record as the next write, here number 2, and keeps using the same
    // object.
    EXPECT_EQ(RecordSeq("SampleRecord"), 2);

    // A load that finds nothing valid also lands in the same object.
    engine::AtomicFile::Remove(RecordPath("SampleRecord"));
    Reopen();
    SampleRecord& first = SampleRecord::Cache();
    // Set so that the following Load has something to reset; with no file left it must put the
    // count back to 0 in place.
    first.count = 8;
    SampleRecord::Load();
    EXPECT_EQ(&SampleRecord::Cache(), &first);
    EXPECT_EQ(first.count, 0);
}

TEST_F(BaseDataTest, SavingAnotherObjectCopiesItIntoTheCurrentRecord) {
    SampleRecord& current = SampleRecord::Cache();
    SampleRecord other;
    other.count = 77;
    other.transient = 5;
    other.Save();
    Settle();
    EXPECT_EQ(&SampleRecord::Cache(), &current);
    EXPECT_EQ(current.count, 77);
    // The copy in memory takes over every field, also the one that is not stored. That is why
    // transient is 5 here and 0 after the Reopen.
    EXPECT_EQ(current.transient, 5);
    Reopen();
    EXPECT_EQ(SampleRecord::Cache().count, 77);
    EXPECT_EQ(SampleRecord::Cache().transient, 0);
}

TEST_F(BaseDataTest, NewTIsADefaultRecord) {
    auto fresh = LocalData::NewT<SampleRecord>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(IsDefault(*fresh));
}

TEST_F(BaseDataTest, RegistryLoadsAndSavesJsonText) {
    const auto* type = Bramble::RecordRegistry::Find("SampleRecord");
    ASSERT_NE(type, nullptr);
    type->saveJson(R"({"count":6,"badge":{"title":"t"}})");
    Settle();
    EXPECT_EQ(SampleRecord::Cache().count, 6);
    EXPECT_THROW(type->saveJson(R"({"count":"six"})"), Bramble::DataFormatError);
    // The text is converted before anything is written, so the refused save used up no number and
    // left the first one in place.
    EXPECT_EQ(RecordSeq("SampleRecord"), 1);

    type->resetCache();
    Reopen();
    // Starts as Missing so that Stored can only come from the load itself.
    LoadOutcome outcome = LoadOutcome::Missing;
    EXPECT_EQ(type->loadJson(&outcome), JsonWrapper::ToJson(SampleRecord::Cache()));
    EXPECT_EQ(outcome, LoadOutcome::Stored);
    EXPECT_EQ(SampleRecord::Cache().badge.title, "t");
    EXPECT_EQ(type->cacheJson(), JsonWrapper::ToJson(SampleRecord::Cache()));
}
