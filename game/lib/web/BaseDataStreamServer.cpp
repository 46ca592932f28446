/*
 * Lets a tool on another thread's connection read and change game records while the records
 * themselves are touched on the main thread. The listener's callback checks a request with Admit,
 * puts it in the Queue and sleeps; Update takes the waiting jobs, answers them and wakes the
 * sleepers. Start sets up token, queue and listener in that order, and OnDestroy closes the queue
 * before stopping the listener. A job's flags and response are guarded by the queue's mutex.
 */
#include "game/lib/web/BaseDataStreamServer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Bramble {

namespace {

constexpr const char* ERROR_TEXT = "Error";

engine::HttpServerResponse Html(int status, std::string body) {
    return {status, std::move(body), BaseDataStreamServer::CONTENT_TYPE};
}

}  // namespace

// Requests handed from the listener's thread to the main thread and their answers back.
struct BaseDataStreamServer::Queue {
    struct Job {
        engine::HttpServerRequest request;
        engine::HttpServerResponse response;
        bool answered = false;
        bool abandoned = false;  // the listener stopped waiting: the main thread must not act
    };

    std::mutex mutex;
    std::condition_variable answered;
    std::deque<std::shared_ptr<Job>> jobs;
    bool closed = false;

    engine::HttpServerResponse Submit(engine::HttpServerRequest request) {
        // Shared between this waiting thread and the queue, so the job outlives whichever side
        // lets go first.
        auto job = std::make_shared<Job>();
        job->request = std::move(request);
        std::unique_lock<std::mutex> lock(mutex);
        // After Close no Update will come to answer, so a late request is turned away at once
        // instead of waiting out the full time.
        if (closed) return Html(503, ERROR_TEXT);
        jobs.push_back(job);
        // The wait releases the mutex, which lets Update take the job. One condition variable
        // serves all waiters, so each wakes on any notify and checks its own job's flag.
        bool done = answered.wait_for(lock, std::chrono::duration<float>(MAIN_THREAD_WAIT_SECONDS),
                                      [&] { return job->answered; });
        if (!done) {
            // The job may still sit in the queue; the flag makes the next Update skip it, so a
            // POST already answered with 503 is not saved afterwards.
            job->abandoned = true;
            return Html(503, ERROR_TEXT);
        }
        return job->response;
    }

    // Closes the queue; waiting requests are answered at once.
    void Close() {
        std::lock_guard<std::mutex> lock(mutex);
        closed = true;
        for (auto& job : jobs) {
            job->response = Html(503, ERROR_TEXT);
            job->answered = true;
        }
        jobs.clear();
        answered.notify_all();
    }
};

int BaseDataStreamServer::ListeningPort() const {
    // Asks the listener rather than the port field, because port 0 means that the system picks
    // one.
    return listener_ ? listener_->Port() : 0;
}

bool BaseDataStreamServer::IsServing() const {
    return listener_ && listener_->IsRunning() && !serverInfo.empty();
}

std::string BaseDataStreamServer::LabelText() const {
    return serverInfo + ":" + std::to_string(ListeningPort()) + "  token " + token_;
}

void BaseDataStreamServer::Start() {
    if (!engine::Settings::GetBool(ENABLE_SETTING, false)) {
        engine::Log::Warning(std::string("BaseDataStreamServer: off (setting ") + ENABLE_SETTING + ")");
        return;
    }
    // These pointers belong to the registry. Record types must be registered before this point:
    // later ones are not seen, and adding a name again destroys the RecordType pointed to here.
    for (const RecordType* type : RecordRegistry::All()) allDataType[type->name] = type;
    if (allDataType.empty()) return;

    bool network = engine::Settings::GetBool(NETWORK_SETTING, false);
    std::string address = "127.0.0.1";
    if (network) {
        std::string error;
        if (!engine::LocalAddressToward(PROBE_ADDRESS, PROBE_PORT, address, error)) {
            engine::Log::Error("BaseDataStreamServer: no local address: " + error);
            // With the network setting on, a failed address lookup leaves the server off; it does
            // not fall back to loopback.
            return;
        }
    }
    try {
        token_ = NewServerToken();
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
        return;
    }
    address_ = network ? address : "";
    queue_ = std::make_shared<Queue>();
    listener_ = std::make_unique<engine::HttpListener>();
    engine::HttpListenerOptions options;
    options.port = port;
    options.loopbackOnly = !network;
    options.maxBodyBytes = MAX_BODY_BYTES;
    // The callback runs on the listener's thread, so it captures copies and a shared queue and
    // never reads this component's members.
    std::shared_ptr<Queue> queue = queue_;
    std::string token = token_;
    std::string allowed = address_;
    std::string error;
    bool started = listener_->Start(
        options,
        [queue, token, allowed](const engine::HttpServerRequest& request) {
            engine::HttpServerResponse refusal;
            if (!Admit(request, token, allowed, refusal)) return refusal;
            return queue->Submit(request);
        },
        error);
    if (!started) {
        engine::Log::Error("BaseDataStreamServer: " + error);
        listener_.reset();
        return;
    }
    // Set after a successful start because IsServing takes an empty serverInfo as not serving;
    // LabelText needs it too, so the log line and the label follow.
    serverInfo = "Data host: " + address;
    engine::Log::Info("BaseDataStreamServer: " + LabelText());
    ShowLabel();
    engine::DontDestroyOnLoad(&GetGameObject());
}

void BaseDataStreamServer::ShowLabel() {
    engine::GameObject* holder = engine::GameObject::Create("DataServerLabel", &GetTransform());
    holder->AddComponent<engine::Canvas>()->sortingOrder = 32000;
    engine::GameObject* text = engine::GameObject::Create("Label", &holder->GetTransform());
    auto& rect = engine::RectTransform::Ensure(*text);
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.anchoredPosition = {15, -50};
    rect.sizeDelta = {300, 25};
    engine::Text* label = text->AddComponent<engine::Text>();
    label->bold = true;
    label->color = engine::Color(1, 0, 0, 1);
    label->fontSize = 25;
    label->wordWrap = false;
    label->richText = false;
    label->text = LabelText();
    label_ = label;
}

engine::HttpServerResponse BaseDataStreamServer::Answer(const engine::HttpServerRequest& request) {
    return AnswerRecordRequest(allDataType, request);
}

void BaseDataStreamServer::Update() {
    if (!queue_ || !runServer) return;
    std::deque<std::shared_ptr<Queue::Job>> jobs;
    {
        std::lock_guard<std::mutex> lock(queue_->mutex);
        // Taking the whole batch keeps the lock short. Requests that arrive while these are
        // answered wait for the next Update.
        jobs.swap(queue_->jobs);
    }
    for (auto& job : jobs) {
        {
            std::lock_guard<std::mutex> lock(queue_->mutex);
            if (job->abandoned) continue;
        }
        // Answered without the lock, so slow record work does not block the listener's thread in
        // Submit.
        engine::HttpServerResponse response = Answer(job->request);
        std::lock_guard<std::mutex> lock(queue_->mutex);
        // The wait may have run out while Answer was working; the 503 has then been returned and
        // nobody would read this response.
        if (job->abandoned) continue;
        job->response = std::move(response);
        job->answered = true;
        queue_->answered.notify_all();
    }
}

void BaseDataStreamServer::OnDestroy() {
    runServer = false;
    // Waiting requests get their answer before the listener's thread is joined.
    if (queue_) queue_->Close();
    if (listener_) listener_->Stop();
    listener_.reset();
}

}  // namespace Bramble
