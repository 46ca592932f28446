#pragma once
// The thread that writes saved records, so that a save never waits on the disk in a frame.
// The store hands it finished plain record text; the writer numbers, enciphers and writes each
// record, then its sequence files, in the order the saves were asked for. A save asked for
// while an earlier one of the same record still waits its turn replaces that one (only the
// newest text of a record is worth writing); one already being written finishes first.
// Results come back through Results(), read on the main thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/lib/store/Bytes.h"

namespace Bramble {

class SaveWriter {
public:
    struct Job {
        std::string className;
        Bytes plain;
        uint64_t generation = 0;  // of the newest save merged into this job
    };
    struct Result {
        std::string className;
        uint64_t generation = 0;
        bool ok = true;
        bool recordWritten = true;  // false: the record file on disk is the one before
        std::string path;           // of the failed file
        std::string message;        // the FileError's text
    };
    // Writes one job; throws engine::FileError. `recordWritten` is set once the record file
    // is in place (a later failure is then only the sequence files').
    using WriteFn = std::function<void(const Job& job, bool& recordWritten)>;

    explicit SaveWriter(WriteFn write);
    // Writes everything still queued, then stops the thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void Submit(Job job);
    // Blocks until nothing is queued or being written.
    void WaitIdle();
    // The results of the jobs written since the last call.
    std::vector<Result> TakeResults();
    // Jobs replaced by a newer save of the same record before they were written (a measure).
    uint64_t Coalesced() const;

private:
    void Run();

    WriteFn write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::vector<Result> results_;
    bool busy_ = false;
    bool stopping_ = false;
    uint64_t coalesced_ = 0;
    std::thread thread_;
};

}  // namespace Bramble
