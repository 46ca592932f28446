#pragma once
// Runs every started sequence: resumes those whose wait is over, once per frame (and at the
// end of the frame for EndOfFrame), and ends them with their hosts.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

namespace engine {

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct SequenceState {
    Component* hostRaw = nullptr;
    Ref<Component> host;
    Sequence root;
    std::coroutine_handle<> leaf;  // the innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    int resumeFrame = 0;
    std::function<bool()> until;  // true when the wait is over
    bool running = false;
    SequenceStatus status = SequenceStatus::Running;
};

class SequenceScheduler {
public:
    static SequenceScheduler& I();

    SequenceHandle Start(Component& host, Sequence sequence);
    void Stop(const SequenceHandle& handle);
    void StopAll(const Component& host);
    void StopEverything();

    // Frame steps: after Update, and after rendering.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();

    int RunningCount() const;

    // Used by the awaitables: the sequence the given coroutine belongs to now waits.
    static void Suspend(SequenceState* state, std::coroutine_handle<> leaf, WaitKind kind, double wakeAt,
                        std::function<bool()> until = {});

private:
    void ResumeDue(bool endOfFrame);
    void Resume(const std::shared_ptr<SequenceState>& s);
    void End(const std::shared_ptr<SequenceState>& s, SequenceStatus status);
    void Compact();
    bool Due(const SequenceState& s, bool endOfFrame) const;

    std::vector<std::shared_ptr<SequenceState>> states_;
    std::vector<std::shared_ptr<SequenceState>> spareSnapshot_;  // ResumeDue's, for its capacity
};

}  // namespace engine
