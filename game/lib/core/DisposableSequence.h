#pragma once
// A handle on a timed sequence started by ExtensionMethods::Delay or RepeatAction: Dispose()
// stops it, and none of its pending callbacks run after that.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

namespace Bramble {

class DisposableSequence {
public:
    explicit DisposableSequence(engine::Component* target) : target(target) {}

    // Stops the sequence on its host; safe to call more than once, from inside a callback of the
    // sequence, and after the host is gone.
    void Dispose();

    // True until the sequence ends, is stopped or is disposed.
    bool IsRunning() const { return !disposed_ && routine.IsRunning(); }
    bool IsDisposed() const { return disposed_; }

    // The host component; reads as empty once it is destroyed.
    engine::Ref<engine::Component> target;
    // The running sequence; empty once disposed.
    engine::SequenceHandle routine;

private:
    bool disposed_ = false;
};

}  // namespace Bramble
