#pragma once
// Runs every started sequence: resumes those whose wait is over, once per frame (and at the
// end of the frame for EndOfFrame), and ends them with their hosts.
//
// A wait begun inside a fixed step (by the simulation: a motor's move, a trigger's reaction)
// is looked at in the fixed steps that follow, against the fixed clock, so what the simulation
// times does not depend on the frame rate; NextFixedStep moves a sequence there on purpose.
// Every other wait is looked at once per frame, after Update.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

namespace engine {

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, NextFixedStep, EndOfFrame, Until };

struct SequenceState {
    Component* hostRaw = nullptr;
    Ref<Component> host;
    Sequence root;
    std::coroutine_handle<> leaf;  // the innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    int resumeFrame = 0;
    bool inFixedSteps = false;  // the wait is looked at in fixed steps, not frames
    int resumeStep = 0;
    SequenceCondition until;  // true when the wait is over (false, with untilNegated)
    bool untilNegated = false;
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

    // Frame steps: after Update, and after rendering; and after FixedUpdate in each fixed step.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();
    void ResumeFixedStepWaits();

    int RunningCount() const;

    // Used by the awaitables: the sequence the given coroutine belongs to now waits.
    static void Suspend(SequenceState* state, std::coroutine_handle<> leaf, WaitKind kind, double wakeAt,
                        SequenceCondition until = {}, bool negated = false);

private:
    SequenceScheduler();
    static constexpr size_t STATES_ROOM = 64;  // sequences running at once before the list grows
    enum class Pass { Frame, EndOfFrame, FixedStep };
    void ResumeDue(Pass pass);
    void Resume(const std::shared_ptr<SequenceState>& s);
    void End(const std::shared_ptr<SequenceState>& s, SequenceStatus status);
    void Compact();
    bool Due(const SequenceState& s, Pass pass) const;

    std::vector<std::shared_ptr<SequenceState>> states_;
};

}  // namespace engine
