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

SequenceScheduler::SequenceScheduler() {
    states_.reserve(STATES_ROOM);
}

SequenceHandle SequenceScheduler::Start(Component& host, Sequence sequence) {
    if (!sequence.Valid()) return {};
    if (!host.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("Sequence not started: object '" + host.GetGameObject().Name() + "' is inactive");
        return {};
    }
    auto state = std::allocate_shared<SequenceState>(detail::SequenceAllocator<SequenceState>());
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
    // Most components end with nothing running: only then is the list copied (stopping one may
    // start or end others).
    auto runsHere = [&host](const auto& s) {
        return s->hostRaw == &host && s->status == SequenceStatus::Running;
    };
    if (std::none_of(states_.begin(), states_.end(), runsHere)) return;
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
                                double wakeAt, SequenceCondition until, bool negated) {
    if (!state) return;
    state->leaf = leaf;
    state->wait = kind;
    state->wakeAt = wakeAt;
    state->resumeFrame = Time::FrameCount() + 1;
    state->inFixedSteps =
        kind == WaitKind::NextFixedStep || (kind != WaitKind::EndOfFrame && Time::InFixedTimeStep());
    state->resumeStep = Time::FixedStepCount() + 1;
    state->until = std::move(until);
    state->untilNegated = negated;
}

bool SequenceScheduler::Due(const SequenceState& s, Pass pass) const {
    if (pass == Pass::EndOfFrame) return s.wait == WaitKind::EndOfFrame;
    if (s.wait == WaitKind::EndOfFrame) return false;
    if (s.inFixedSteps != (pass == Pass::FixedStep)) return false;
    // A wait that began in this frame (step) is looked at from the next one on.
    if (pass == Pass::FixedStep ? Time::FixedStepCount() < s.resumeStep : Time::FrameCount() < s.resumeFrame)
        return false;
    switch (s.wait) {
        case WaitKind::Seconds:
            return Time::TimeAsDouble() >= s.wakeAt;
        case WaitKind::RealSeconds:
            return Time::UnscaledTimeAsDouble() >= s.wakeAt;
        case WaitKind::Until:
            return s.until && s.until() != s.untilNegated;
        case WaitKind::NextFrame:
        case WaitKind::NextFixedStep:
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

void SequenceScheduler::ResumeDue(Pass pass) {
    // Sequences started while these run wait for the next pass. The list only grows meanwhile
    // (Compact runs at the end), so the first `count` entries stay where they are; a state is
    // held by a copy of its pointer only while it runs.
    const size_t count = states_.size();
    for (size_t i = 0; i < count; ++i) {
        SequenceState& state = *states_[i];
        if (state.status != SequenceStatus::Running || state.running) continue;
        if (!state.host) {
            std::shared_ptr<SequenceState> s = states_[i];
            End(s, SequenceStatus::Stopped);
            continue;
        }
        if (!Due(state, pass)) continue;
        std::shared_ptr<SequenceState> s = states_[i];
        Resume(s);
    }
    Compact();
}

void SequenceScheduler::ResumeFrameWaits() {
    ResumeDue(Pass::Frame);
}

void SequenceScheduler::ResumeEndOfFrame() {
    ResumeDue(Pass::EndOfFrame);
}

void SequenceScheduler::ResumeFixedStepWaits() {
    ResumeDue(Pass::FixedStep);
}

int SequenceScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(
        states_.begin(), states_.end(), [](const auto& s) { return s->status == SequenceStatus::Running; }));
}

}  // namespace engine
