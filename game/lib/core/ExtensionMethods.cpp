#include "game/lib/core/ExtensionMethods.h"

#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/seq/Sequence.h"

namespace Bramble {
namespace {

using Action = ExtensionMethods::Action;

// A callback can dispose the handle, or deactivate or destroy the host; the engine then ends the
// sequence at its next wait, so the code between here and that wait must not run more callbacks.
bool StillWanted(const DisposableSequence& handle) {
    return !handle.IsDisposed() && handle.routine.IsRunning();
}

bool HostActive(const engine::Ref<engine::Component>& host) {
    return host && host->GetGameObject().ActiveInHierarchy();
}

// Parameters by value: the coroutine outlives the call that started it.
engine::Sequence DelayRoutine(float timeSec, Action action, bool realtime) {
    co_await engine::WaitSeconds(timeSec, realtime);
    action();
}

engine::Sequence RepeatRoutine(std::shared_ptr<DisposableSequence> handle, float timeSec, int count,
                               Action action, Action compeleteAction, bool realtime) {
    while (count != 0) {
        co_await engine::WaitSeconds(timeSec, realtime);
        if (count > 0) --count;
        action();
        if (!StillWanted(*handle)) co_return;
    }
    if (compeleteAction) compeleteAction();
}

// A handle in a recycled block (the sequences' own): a delay started in play allocates nothing.
std::shared_ptr<DisposableSequence> NewHandle(engine::Component* target) {
    return std::allocate_shared<DisposableSequence>(engine::detail::SequenceAllocator<DisposableSequence>(),
                                                    target);
}

// The handle for a started sequence, or null when it already ended.
std::shared_ptr<DisposableSequence> Started(const std::shared_ptr<DisposableSequence>& handle) {
    return handle->routine.IsRunning() ? handle : nullptr;
}

}  // namespace

std::shared_ptr<DisposableSequence> ExtensionMethods::Delay(engine::Component* target, float timeSec,
                                                            Action action, bool ignoreTimeScale) {
    if (!action) return nullptr;
    if (target == nullptr) throw engine::ArgumentNullException("target");
    if (!target->GetGameObject().ActiveInHierarchy() || timeSec < 0) return nullptr;
    if (engine::Mathf::Approximately(timeSec, 0)) {
        action();
        return nullptr;
    }
    auto handle = NewHandle(target);
    handle->routine = target->StartSequence(DelayRoutine(timeSec, std::move(action), ignoreTimeScale));
    return Started(handle);
}

std::shared_ptr<DisposableSequence> ExtensionMethods::RepeatAction(engine::Component* target, float timeSec,
                                                                   int count, Action action,
                                                                   Action compeleteAction, bool doOnStart,
                                                                   bool ignoreTimeScale) {
    if (!action) return nullptr;
    if (target == nullptr) throw engine::ArgumentNullException("target");
    engine::Ref<engine::Component> host(target);
    if (!HostActive(host)) return nullptr;

    if (count > 0 && engine::Mathf::Approximately(timeSec, 0)) {
        for (int i = 0; i < count; ++i) action();
        if (compeleteAction) compeleteAction();
        return nullptr;
    }
    if (!(timeSec > 0)) return nullptr;

    // The call on start is one of the `count` calls. A count of zero has none to give, and must
    // not slip below zero, where it would mean forever.
    if (doOnStart && count != 0) {
        action();
        if (count > 0) --count;
        if (!HostActive(host)) return nullptr;
    }
    auto handle = NewHandle(target);
    handle->routine = target->StartSequence(RepeatRoutine(handle, timeSec, count, std::move(action),
                                                          std::move(compeleteAction), ignoreTimeScale));
    return Started(handle);
}

std::shared_ptr<DisposableSequence> ExtensionMethods::RepeatAction(engine::Component* target, float timeSec,
                                                                   Action action, bool doOnStart,
                                                                   bool ignoreTimeScale) {
    return RepeatAction(target, timeSec, -1, std::move(action), Action(), doOnStart, ignoreTimeScale);
}

std::shared_ptr<DisposableSequence> ExtensionMethods::RepeatAction(engine::Component* target, float timeSec,
                                                                   Action action, Action compeleteAction,
                                                                   bool doOnStart, bool ignoreTimeScale) {
    return RepeatAction(target, timeSec, -1, std::move(action), std::move(compeleteAction), doOnStart,
                        ignoreTimeScale);
}

std::shared_ptr<DisposableSequence> ExtensionMethods::RepeatAction(engine::Component* target, float timeSec,
                                                                   int count, Action action, bool doOnStart,
                                                                   bool ignoreTimeScale) {
    return RepeatAction(target, timeSec, count, std::move(action), Action(), doOnStart, ignoreTimeScale);
}

}  // namespace Bramble
