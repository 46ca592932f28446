/*
 * Runs one background thread that takes jobs from a queue and passes them to the write function,
 * one at a time. Submit, the thread and the readers of results share the queue, the results and
 * the flags under mutex_, which is released during the write itself. A failed write becomes a
 * Result and the thread goes on.
 */
#include "game/lib/store/SaveWriter.h"

#include "engine/core/AtomicFile.h"

namespace Bramble {

// thread_ is declared last, so the members Run uses exist before it starts.
SaveWriter::SaveWriter(WriteFn write) : write_(std::move(write)), thread_([this] { Run(); }) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SaveWriter::Submit(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bool merged = false;
        for (Job& waiting : queue_) {
            if (waiting.className != job.className) continue;
            // The newer text takes the older job's place: A, B, then A again writes the new A
            // before B.
            waiting.plain = std::move(job.plain);
            waiting.generation = job.generation;
            ++coalesced_;
            merged = true;
            break;
        }
        if (!merged) queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SaveWriter::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ covers the job already taken off the queue but still being written.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::vector<SaveWriter::Result> SaveWriter::TakeResults() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Result> out;
    out.swap(results_);
    return out;
}

uint64_t SaveWriter::Coalesced() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return coalesced_;
}

void SaveWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            // Stopping counts only once the queue is empty, so waiting jobs are still written.
            if (stopping_) return;
            continue;
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();

        Result result;
        result.className = job.className;
        result.generation = job.generation;
        bool recordWritten = false;
        try {
            write_(job, recordWritten);
        } catch (const engine::FileError& e) {
            result.ok = false;
            result.path = e.Path();
            result.message = e.what();
        } catch (const std::exception& e) {
            result.ok = false;
            result.message = e.what();
        }
        result.recordWritten = recordWritten;

        lock.lock();
        // Stored before busy_ clears, so TakeResults after WaitIdle includes it.
        results_.push_back(std::move(result));
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace Bramble
