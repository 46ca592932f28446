#include "game/lib/core/DisposableSequence.h"

namespace Bramble {

void DisposableSequence::Dispose() {
    disposed_ = true;
    if (routine.empty()) return;
    if (engine::Component* host = target.get()) {
        host->StopSequence(routine);
    } else {
        // The host took its sequences with it.
        routine.reset();
    }
}

}  // namespace Bramble
