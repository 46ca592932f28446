/*
 * Runs HTTP requests on one background thread and lets callers poll for the outcome. Send puts a
 * State into the worker's queue; Run turns it into a curl transfer, the curl callbacks fill in
 * headers and body, and Finish publishes the result. The caller's HttpOperation and the worker
 * share that State, whose own mutex guards the answer, while the worker's mutex guards the queue,
 * the stop flag and the curl handle that other threads may wake.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace engine {

// Shared by the caller's operation and the worker. `request` is set before the hand-over and only
// read afterwards, so the worker reads it without the lock; the answer fields need `mutex`.
struct HttpOperation::State {
    mutable std::mutex mutex;
    HttpRequest request;
    HttpResult result = HttpResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    bool bodyTooLong = false;
    // Atomic so that Cancel can set it and Run can test it without taking the lock.
    std::atomic<bool> cancelled{false};
};

namespace {

using State = HttpOperation::State;

// One worker thread drives every transfer through curl's multi interface: many requests at
// once, none on the main thread.
class Worker {
public:
    static Worker& I() {
        static Worker worker;
        return worker;
    }

    void Add(std::shared_ptr<State> state) {
        std::lock_guard<std::mutex> lock(mutex_);
        // True on the first request and again after a Shutdown, whose join leaves the thread not
        // joinable; `stop_` must be cleared or the new thread would quit at once.
        if (!thread_.joinable()) {
            stop_ = false;
            thread_ = std::thread([this] { Run(); });
        }
        incoming_.push_back(std::move(state));
        // Counted while the lock still keeps the worker from taking the request, so Finish cannot
        // decrement first.
        ++pending_;
        // Null while a new thread is still setting up. No wake is needed then, because Run reads
        // the queue after it publishes the handle.
        if (multi_) curl_multi_wakeup(multi_);
    }

    int Pending() const { return pending_.load(); }

    void Shutdown() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!thread_.joinable()) return;
            stop_ = true;
            if (multi_) curl_multi_wakeup(multi_);
        }
        // Joined after the lock is released: Run needs `mutex_` to see `stop_`, so holding it here
        // would deadlock.
        thread_.join();
    }

    void Wake() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (multi_) curl_multi_wakeup(multi_);
    }

    // Destroying a std::thread that is still joinable would terminate the program.
    ~Worker() { Shutdown(); }

private:
    // Owns what curl only points to while the transfer runs: the header list and, through `state`,
    // the request body and the callback target. They stay valid even if the caller drops its
    // operation.
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::shared_ptr<State> state;
    };

    // Appends a chunk if the total stays within the limit. With a limit of 1000, 900 bytes held
    // and 200 arriving end the transfer, and the 900 stay in `body`.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* state = static_cast<State*>(user);
        size_t bytes = size * count;
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->body.size() + bytes > state->request.maxBodyBytes) {
            state->bodyTooLong = true;
            return 0;  // ends the transfer with CURLE_WRITE_ERROR
        }
        state->body.append(data, bytes);
        return bytes;
    }

    static std::string Lower(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    // One header line of the answer ("Name: value\r\n"); the status line and the blank line
    // have no colon and are skipped.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* state = static_cast<State*>(user);
        size_t bytes = size * count;
        std::string line(data, bytes);
        size_t colon = line.find(':');
        if (colon == std::string::npos) return bytes;
        std::string name = Lower(line.substr(0, colon));
        size_t start = line.find_first_not_of(" \t", colon + 1);
        size_t end = line.find_last_not_of(" \t\r\n");
        // For "X-A:\r\n" the colon is at 3, `start` stops on the carriage return at 4 and `end`
        // falls back to 3, so the value is empty.
        std::string value =
            start == std::string::npos || end < start ? "" : line.substr(start, end - start + 1);
        std::lock_guard<std::mutex> lock(state->mutex);
        state->headers[name] = value;
        return bytes;
    }

    // Configures an easy handle from the request and adds it to the multi handle. Nothing is sent
    // until Run next calls curl_multi_perform.
    static Transfer Start(CURLM* multi, std::shared_ptr<State> state) {
        Transfer t;
        t.state = std::move(state);
        t.easy = curl_easy_init();
        const HttpRequest& r = t.state->request;
        // curl reads 0 as "no limit": every request keeps one, from 1 ms to a day; a timeout
        // that is no positive number (a setting of 0, -1 or nan) gets the default.
        double seconds = r.timeoutSeconds;
        if (!std::isfinite(seconds) || seconds <= 0) seconds = HttpRequest{}.timeoutSeconds;
        // Rounded up before clamping: 0.0004 s is 0.4 ms and becomes 1, where truncation would
        // give 0. 2.5 s gives 2500.
        const long timeoutMs = static_cast<long>(std::clamp(std::ceil(seconds * 1000.0), 1.0, 86400000.0));
        curl_easy_setopt(t.easy, CURLOPT_URL, r.url.c_str());
        // Signals would reach the game's threads; timeouts work without them.
        curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 0L);
        if (r.method == HttpMethod::Head) curl_easy_setopt(t.easy, CURLOPT_NOBODY, 1L);
        if (r.method == HttpMethod::Post || r.method == HttpMethod::Put) {
            // curl keeps only this pointer, so the body must stay unchanged in State until the
            // transfer ends. The explicit size lets it contain zero bytes.
            curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            // A Put takes the same route as a Post with only the method name replaced.
            if (r.method == HttpMethod::Put) curl_easy_setopt(t.easy, CURLOPT_CUSTOMREQUEST, "PUT");
        }
        curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
        curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, t.state.get());
        curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
        curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, t.state.get());
        for (const auto& [name, value] : r.headers)
            t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
        if (t.headers) curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
        curl_easy_setopt(t.easy, CURLOPT_PRIVATE, t.state.get());
        curl_multi_add_handle(multi, t.easy);
        return t;
    }

    // Ends a transfer for good, whether completed or cancelled. The response code is read first
    // because cleanup destroys the handle, which must leave the multi handle before that.
    void Finish(CURLM* multi, Transfer& t, HttpResult result, const std::string& error) {
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        curl_slist_free_all(t.headers);
        {
            // Code, result and error change under one lock, so a caller that sees the request as
            // done also finds the other two set.
            std::lock_guard<std::mutex> lock(t.state->mutex);
            t.state->responseCode = code;
            t.state->result = result;
            t.state->error = error;
        }
        // Comes after the result is published, so PendingCount may briefly include a request that
        // already reads as done.
        --pending_;
    }

    // The order matters: an oversized body makes curl report a write error, which would read as
    // ConnectionError if `code` were tested before `bodyTooLong`. A 204 is Success; a 302 is a
    // ProtocolError.
    static HttpResult Classify(CURLcode code, long status, bool bodyTooLong) {
        if (code == CURLE_OPERATION_TIMEDOUT) return HttpResult::Timeout;
        if (bodyTooLong) return HttpResult::ProtocolError;
        if (code != CURLE_OK) return HttpResult::ConnectionError;
        return status >= 200 && status < 300 ? HttpResult::Success : HttpResult::ProtocolError;
    }

    // Each round takes new requests, drops cancelled ones, lets curl work, collects finished
    // transfers and then sleeps. The multi handle belongs to this thread; others only wake it.
    void Run() {
        // Once per process, since this function runs again when a request follows a Shutdown.
        static std::once_flag curlReady;
        std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        CURLM* multi = curl_multi_init();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            multi_ = multi;
        }
        std::vector<Transfer> transfers;
        for (;;) {
            std::deque<std::shared_ptr<State>> fresh;
            bool stopping;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Swapping empties the queue in one short step, so Add is not held up while the
                // transfers are set up.
                fresh.swap(incoming_);
                stopping = stop_;
            }
            for (auto& state : fresh) transfers.push_back(Start(multi, std::move(state)));
            for (auto it = transfers.begin(); it != transfers.end();) {
                // On a stop, requests taken in this same round are finished too, so their callers
                // see Cancelled instead of waiting forever.
                if (stopping || it->state->cancelled) {
                    Finish(multi, *it, HttpResult::Cancelled, "cancelled");
                    it = transfers.erase(it);
                } else {
                    ++it;
                }
            }
            if (stopping) break;

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                for (auto it = transfers.begin(); it != transfers.end(); ++it) {
                    if (it->easy != message->easy_handle) continue;
                    long status = 0;
                    curl_easy_getinfo(it->easy, CURLINFO_RESPONSE_CODE, &status);
                    bool tooLong;
                    {
                        std::lock_guard<std::mutex> lock(it->state->mutex);
                        tooLong = it->state->bodyTooLong;
                    }
                    // Copied before Finish, because removing the handle from the multi invalidates
                    // `message`.
                    CURLcode code = message->data.result;
                    HttpResult result = Classify(code, status, tooLong);
                    std::string error =
                        result == HttpResult::Success ? std::string() : curl_easy_strerror(code);
                    // A bad status is no error to curl, whose text would read "No error"; a 404 is
                    // reported as "HTTP 404". An oversized body keeps curl's write error text.
                    if (result == HttpResult::ProtocolError && !tooLong)
                        error = "HTTP " + std::to_string(status);
                    Finish(multi, *it, result, error);
                    transfers.erase(it);
                    break;
                }
            }
            // Sleeps until a socket is ready, a wakeup arrives or 100 ms pass. A wakeup sent just
            // before this call still ends it at once.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Cleared under the lock before cleanup, so Add, Wake and Shutdown cannot wake a
            // destroyed handle.
            multi_ = nullptr;
        }
        curl_multi_cleanup(multi);
    }

    std::mutex mutex_;
    std::deque<std::shared_ptr<State>> incoming_;
    std::thread thread_;
    CURLM* multi_ = nullptr;
    bool stop_ = false;
    std::atomic<int> pending_{0};
};

}  // namespace

const char* HttpResultName(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress:
            return "InProgress";
        case HttpResult::Success:
            return "Success";
        case HttpResult::ConnectionError:
            return "ConnectionError";
        case HttpResult::ProtocolError:
            return "ProtocolError";
        case HttpResult::Timeout:
            return "Timeout";
        case HttpResult::Cancelled:
            return "Cancelled";
    }
    return "Unknown";
}

bool HttpOperation::IsDone() const {
    return Result() != HttpResult::InProgress;
}

HttpResult HttpOperation::Result() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->result;
}

long HttpOperation::ResponseCode() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->responseCode;
}

std::string HttpOperation::Error() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->error;
}

// Returns a copy, which may hold only part of the answer while the request is in progress.
std::string HttpOperation::Body() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->body;
}

std::string HttpOperation::Header(const std::string& name) const {
    std::string key = name;
    // OnHeader stores names in lower case, so the key must be lowered to match.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto it = state_->headers.find(key);
    return it == state_->headers.end() ? std::string() : it->second;
}

void HttpOperation::Cancel() {
    // Set before the wake, so the woken loop finds it. A finished request has left the transfer
    // list, so the flag then changes nothing.
    state_->cancelled = true;
    Worker::I().Wake();
}

// The operation takes its share of `state` before the rest is moved to the worker. Dropping the
// returned operation does not cancel the request.
std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request) {
    auto state = std::make_shared<State>();
    state->request = std::move(request);
    auto operation = std::make_shared<HttpOperation>(state);
    Worker::I().Add(std::move(state));
    return operation;
}

int HttpClient::PendingCount() {
    return Worker::I().Pending();
}

void HttpClient::Shutdown() {
    Worker::I().Shutdown();
}

}  // namespace engine
