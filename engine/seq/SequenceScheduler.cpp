#include "engine/seq/SequenceScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

SequenceScheduler& SequenceScheduler::I() {
    static SequenceScheduler scheduler;
    return scheduler;
}

SequenceHandle SequenceScheduler::Start(Component& host, Sequence sequence) {
    if (!sequence.Valid()) return {};
    if (!host.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("Sequence not started: object '" + host.GetGameObject().Name() + "' is inactive");
        return {};
    }
    auto state = std::make_shared<SequenceState>();
    state->hostRaw = &host;
    state->host = Ref<Component>(&host);
    state->root = std::move(sequence);
    state->root.handle_.promise().state = state.get();
    state->leaf = state->root.handle_;
    states_.push_back(state);
    // Like any call, a started sequence runs at once up to its first wait.
    Resume(state);
    return SequenceHandle(state);
}

void SequenceScheduler::Stop(const SequenceHandle& handle) {
    const auto& s = handle.state_;
    if (!s || s->status != SequenceStatus::Running) return;
    if (s->running) {
        // Stopped from inside its own step: end it as soon as it suspends.
        s->status = SequenceStatus::Stopped;
        return;
    }
    End(s, SequenceStatus::Stopped);
}

void SequenceScheduler::StopAll(const Component& host) {
    auto snapshot = states_;
    for (auto& s : snapshot) {
        if (s->hostRaw == &host && s->status == SequenceStatus::Running) Stop(SequenceHandle(s));
    }
}

void SequenceScheduler::StopEverything() {
    auto snapshot = states_;
    for (auto& s : snapshot) Stop(SequenceHandle(s));
    Compact();
}

void SequenceScheduler::Suspend(SequenceState* state, std::coroutine_handle<> leaf, WaitKind kind,
                                double wakeAt, std::function<bool()> until) {
    if (!state) return;
    state->leaf = leaf;
    state->wait = kind;
    state->wakeAt = wakeAt;
    state->resumeFrame = Time::FrameCount() + 1;
    state->until = std::move(until);
}

bool SequenceScheduler::Due(const SequenceState& s, bool endOfFrame) const {
    if (endOfFrame) return s.wait == WaitKind::EndOfFrame;
    if (s.wait == WaitKind::EndOfFrame) return false;
    // A wait that began this frame is looked at from the next frame on.
    if (Time::FrameCount() < s.resumeFrame) return false;
    switch (s.wait) {
        case WaitKind::Seconds:
            return Time::TimeAsDouble() >= s.wakeAt;
        case WaitKind::RealSeconds:
            return Time::UnscaledTimeAsDouble() >= s.wakeAt;
        case WaitKind::Until:
            return s.until && s.until();
        case WaitKind::NextFrame:
        case WaitKind::None:
            return true;
        case WaitKind::EndOfFrame:
            return false;
    }
    return false;
}

void SequenceScheduler::Resume(const std::shared_ptr<SequenceState>& s) {
    s->running = true;
    s->wait = WaitKind::None;
    s->until = nullptr;
    s->leaf.resume();
    s->running = false;
    if (s->status == SequenceStatus::Stopped) {
        End(s, SequenceStatus::Stopped);
        return;
    }
    auto& root = s->root.handle_;
    if (root.done()) {
        if (root.promise().exception) {
            try {
                std::rethrow_exception(root.promise().exception);
            } catch (const std::exception& e) {
                Log::Exception(e);
            } catch (...) {
                Log::Error("Sequence ended by an unknown exception");
            }
            End(s, SequenceStatus::Failed);
        } else {
            End(s, SequenceStatus::Finished);
        }
    }
}

void SequenceScheduler::End(const std::shared_ptr<SequenceState>& s, SequenceStatus status) {
    s->status = status;
    s->until = nullptr;
    s->leaf = {};
    // Destroying the frames runs the locals' destructors, which may start or stop sequences.
    Sequence frames = std::move(s->root);
}

void SequenceScheduler::Compact() {
    states_.erase(std::remove_if(states_.begin(), states_.end(),
                                 [](const auto& s) { return s->status != SequenceStatus::Running; }),
                  states_.end());
}

void SequenceScheduler::ResumeDue(bool endOfFrame) {
    // Sequences started while these resume wait for the next pass: walk a snapshot, in a
    // buffer kept from pass to pass (a nested pass would just take a fresh one).
    std::vector<std::shared_ptr<SequenceState>> snapshot;
    snapshot.swap(spareSnapshot_);
    snapshot.assign(states_.begin(), states_.end());
    for (auto& s : snapshot) {
        if (s->status != SequenceStatus::Running || s->running) continue;
        if (!s->host) {
            End(s, SequenceStatus::Stopped);
            continue;
        }
        if (Due(*s, endOfFrame)) Resume(s);
    }
    snapshot.clear();
    spareSnapshot_.swap(snapshot);
    Compact();
}

void SequenceScheduler::ResumeFrameWaits() {
    ResumeDue(false);
}

void SequenceScheduler::ResumeEndOfFrame() {
    ResumeDue(true);
}

int SequenceScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(
        states_.begin(), states_.end(), [](const auto& s) { return s->status == SequenceStatus::Running; }));
}

}  // namespace engine
