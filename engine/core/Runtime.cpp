#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "engine/core/Component.h"
#include "engine/core/FrameSlices.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/seq/SequenceBlocks.h"
#include "engine/seq/SequenceScheduler.h"

namespace engine {
namespace {
// A long hitch (a breakpoint, a slow load) runs at most this many steps in one frame, 0.2 s of
// play at 60 Hz: enough for a phone at 10 frames a second and its jitter, while a frame that
// keeps getting slower cannot make the next one slower still. The rest of the lag is dropped.
constexpr int MAX_FIXED_STEPS_PER_FRAME = 12;

bool timeSlices = false;
double (*sliceNow)() = nullptr;
FrameSliceTimes lastSlices;

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Adds the time since the last mark to a slice; does nothing while slice timing is off.
class SliceClock {
public:
    explicit SliceClock(FrameSliceTimes& out) : on_(timeSlices), out_(out) {
        if (!on_) return;
        out_ = {};
        last_ = sliceNow();
    }
    void Mark(FrameSlice slice) {
        if (!on_) return;
        const double now = sliceNow();
        out_[slice] += now - last_;
        last_ = now;
    }

private:
    bool on_;
    FrameSliceTimes& out_;
    double last_ = 0;
};
}  // namespace

const char* FrameSliceName(FrameSlice slice) {
    static constexpr std::array<const char*, static_cast<size_t>(FrameSlice::COUNT)> NAMES = {
        "input",  "starts",    "physics", "fixed_update", "fixed_sequences", "update",  "frame_sequences",
        "tweens", "animators", "late",    "render",       "end_sequences",   "destroy", "end_actions"};
    size_t i = static_cast<size_t>(slice);
    return i < NAMES.size() ? NAMES[i] : "?";
}

void SetFrameSliceTiming(bool on, double (*now)()) {
    timeSlices = on;
    sliceNow = now ? now : SteadyMs;
}

bool FrameSliceTiming() {
    return timeSlices;
}

const FrameSliceTimes& LastFrameSlices() {
    return lastSlices;
}

Runtime& Runtime::I() {
    static Runtime runtime;
    return runtime;
}

namespace {
constexpr size_t DESTROY_QUEUE_ROOM = 64;  // destructions queued in one frame before the lists grow
}

Runtime::Runtime() {
    destroyQueue_.reserve(DESTROY_QUEUE_ROOM);
    destroyBatches_.Reserve(1, DESTROY_QUEUE_ROOM);
}

Scene& Runtime::ActiveScene() {
    if (!active_) active_ = std::make_unique<Scene>("Untitled", -1);
    return *active_;
}

Scene& Runtime::PersistentScene() {
    if (!persistent_) persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *persistent_;
}

std::vector<Scene*> Runtime::LoadedScenes() const {
    std::vector<Scene*> out;
    if (active_) out.push_back(active_.get());
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

Scene& Runtime::ReplaceActiveScene(const std::string& name, int buildIndex) {
    if (active_) {
        active_->DestroyAll();
        active_.reset();
    }
    active_ = std::make_unique<Scene>(name, buildIndex);
    return *active_;
}

void Runtime::Register(Component* c) {
    // It joins the per-frame lists when it starts (RunStarts): one that waits inactive (a
    // pool's, a kept popup's) costs the frame nothing until then, and steps after every
    // component that started before it, as one made then would.
    starts_.push_back(c);
    c->startQueued_ = true;
}

void Runtime::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_ || c->destroying_) return;
    c->startQueued_ = true;
    starts_.push_back(c);
}

void Runtime::Unregister(Component* c) {
    for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_, &starts_, &startsPending_}) {
        std::replace(list->begin(), list->end(), c, static_cast<Component*>(nullptr));
    }
}

void Runtime::RunStarts() {
    // Start may create components (their Start also runs in this pass) or destroy others: the
    // pass walks a list of its own, which Unregister nulls as it nulls the hook lists (no
    // handle per waiting component). A nested pass would find the list in use and leave the
    // work to the outer one.
    if (startsRunning_) return;
    startsRunning_ = true;
    struct Done {
        Runtime& rt;
        ~Done() {
            // Left behind by a Start that threw: enabling one again puts it back in line.
            for (Component* c : rt.startsPending_)
                if (c) c->startQueued_ = false;
            rt.startsPending_.clear();
            rt.startsRunning_ = false;
        }
    } done{*this};
    bool progress = true;
    while (progress) {
        progress = false;
        startsPending_.clear();
        for (Component* c : starts_) {
            if (c) startsPending_.push_back(c);
        }
        starts_.clear();
        for (size_t i = 0; i < startsPending_.size(); ++i) {
            Component* c = startsPending_[i];
            if (!c) continue;
            if (!c->IsActiveAndEnabled() || c->destroying_) {
                // It waits out of line (each pass would look at it again): enabling it puts it
                // back (QueueStart).
                c->startQueued_ = false;
                continue;
            }
            c->startQueued_ = false;
            c->started_ = true;
            progress = true;
            updates_.push_back(c);
            lateUpdates_.push_back(c);
            fixedUpdates_.push_back(c);
            c->Start();
        }
    }
}

void Runtime::RunHook(std::vector<Component*>& list, unsigned hook) {
    // Entries are nulled when a component is destroyed; components added during the pass have
    // not started and wait for the next frame.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
        switch (hook) {
            case Component::UPDATE:
                c->Update();
                break;
            case Component::LATE_UPDATE:
                c->LateUpdate();
                break;
            case Component::FIXED_UPDATE:
                c->FixedUpdate();
                break;
        }
        // The base version clears the bit: this class does not use the hook.
        if (list[i] == c && !(c->hooks_ & hook)) list[i] = nullptr;
    }
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

int Runtime::AddSystem(FramePhase phase, std::function<void()> step, int order) {
    int id = nextSystemId_++;
    // During a pass the list is being walked in place: a new system waits for the pass's end.
    std::vector<System>& into = systemPassDepth_ > 0 ? addedSystems_ : systems_;
    into.push_back({id, phase, order, std::move(step)});
    if (systemPassDepth_ == 0) SortSystems();
    return id;
}

void Runtime::RemoveSystem(int id) {
    auto matches = [id](const System& s) { return s.id == id; };
    addedSystems_.erase(std::remove_if(addedSystems_.begin(), addedSystems_.end(), matches),
                        addedSystems_.end());
    if (systemPassDepth_ > 0) {
        // The step may be the one running: it is skipped from now on and erased after the pass.
        for (System& s : systems_) {
            if (s.id == id) s.removed = true;
        }
        return;
    }
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(), matches), systems_.end());
}

void Runtime::SortSystems() {
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const System& a, const System& b) { return a.order < b.order; });
}

void Runtime::RunSystems(FramePhase phase) {
    // Walks the list in place (no copy per phase): steps that add or remove systems change it
    // only after the pass.
    ++systemPassDepth_;
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].phase == phase && !systems_[i].removed) systems_[i].step();
    }
    if (--systemPassDepth_ > 0) return;
    systems_.erase(
        std::remove_if(systems_.begin(), systems_.end(), [](const System& s) { return s.removed; }),
        systems_.end());
    if (!addedSystems_.empty()) {
        for (System& s : addedSystems_) systems_.push_back(std::move(s));
        addedSystems_.clear();
        SortSystems();
    }
}

void Runtime::AtEndOfFrame(std::function<void()> action) {
    if (!inFrame_ && !runningEndOfFrame_) {
        action();
        return;
    }
    endOfFrame_.push_back(std::move(action));
}

void Runtime::FlushDestroyQueue() {
    // Destroying can queue more destruction (OnDestroy handlers); drain until empty. A flush
    // from inside a flush works through a batch of its own depth; the batch and the queue trade
    // storage, so queuing a destruction in play reuses their room.
    NestedLists<Ref<Object>>::Lease lease(destroyBatches_);
    std::vector<Ref<Object>>& batch = lease.List();
    while (!destroyQueue_.empty()) {
        batch.swap(destroyQueue_);
        for (auto& ref : batch) {
            if (Object* o = ref.get()) DestroyNow(o);
        }
        batch.clear();
    }
}

void Runtime::RunEndOfFrameActions() {
    // Actions queued while these run belong to the next frame's end.
    std::vector<std::function<void()>> actions;
    actions.swap(endOfFrame_);
    runningEndOfFrame_ = true;
    for (auto& a : actions) a();
    runningEndOfFrame_ = false;
}

void Runtime::Frame(float unscaledDeltaTime) {
    inFrame_ = true;
    SliceClock clock(lastSlices);
    Time::BeginFrame(unscaledDeltaTime);
    RunSystems(FramePhase::Input);
    clock.Mark(FrameSlice::Input);

    RunStarts();
    clock.Mark(FrameSlice::Starts);
    int steps = 0;
    while (Time::FixedStepDue()) {
        if (steps++ == MAX_FIXED_STEPS_PER_FRAME) {
            Time::SkipFixedLag();
            break;
        }
        Time::BeginFixedStep();
        InterpolatedTransform::BeginStep();
        RunSystems(FramePhase::PhysicsStep);
        clock.Mark(FrameSlice::PhysicsStep);
        RunHook(fixedUpdates_, Component::FIXED_UPDATE);
        clock.Mark(FrameSlice::FixedUpdate);
        SequenceScheduler::I().ResumeFixedStepWaits();
        InterpolatedTransform::EndStep();
        clock.Mark(FrameSlice::FixedSequences);
    }
    Time::EndFixedSteps();
    if (timeSlices) lastSlices.fixedSteps = std::min(steps, MAX_FIXED_STEPS_PER_FRAME);

    RunStarts();
    clock.Mark(FrameSlice::Starts);
    RunHook(updates_, Component::UPDATE);
    clock.Mark(FrameSlice::Update);
    SequenceScheduler::I().ResumeFrameWaits();
    clock.Mark(FrameSlice::FrameSequences);
    RunSystems(FramePhase::Tweens);
    clock.Mark(FrameSlice::Tweens);
    RunSystems(FramePhase::Animators);
    clock.Mark(FrameSlice::Animators);
    // From here to the end of rendering the simulated objects stand where this frame's time
    // lies between their last two steps: the camera follows that and the renderer draws it.
    InterpolatedTransform::Present(Time::InterpolationAlpha());
    RunHook(lateUpdates_, Component::LATE_UPDATE);
    clock.Mark(FrameSlice::LateUpdate);
    RunSystems(FramePhase::Render);
    InterpolatedTransform::Restore();
    clock.Mark(FrameSlice::Render);
    SequenceScheduler::I().ResumeEndOfFrame();
    clock.Mark(FrameSlice::EndSequences);
    FlushDestroyQueue();
    clock.Mark(FrameSlice::Destroy);
    inFrame_ = false;
    RunEndOfFrameActions();
    detail::RefillDrySequenceBlocks(detail::SEQUENCE_BLOCKS_PER_CLASS);
    clock.Mark(FrameSlice::EndActions);
}

void Runtime::Quit() {
    for (Scene* scene : LoadedScenes()) {
        for (GameObject* o : scene->AllObjects()) {
            for (auto& c : o->Components()) c->OnApplicationQuit();
        }
    }
}

void Runtime::Reset() {
    inFrame_ = false;
    runningEndOfFrame_ = false;
    if (active_) active_->DestroyAll();
    if (persistent_) persistent_->DestroyAll();
    active_.reset();
    persistent_.reset();
    SequenceScheduler::I().StopEverything();
    updates_.clear();
    lateUpdates_.clear();
    fixedUpdates_.clear();
    starts_.clear();
    destroyQueue_.clear();
    endOfFrame_.clear();
    Time::Reset();
}

void Runtime::MarkForDestroy(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->pendingDestroy_) return;
        go->pendingDestroy_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroying_) return;
        c->destroying_ = true;
    }
    destroyQueue_.emplace_back(object);
}

void Runtime::DestroyComponentNow(Component& c) {
    Ref<Component> alive(&c);
    if (c.enableSent_) {
        c.enableSent_ = false;
        c.OnDisable();
    }
    if (!alive) return;
    SequenceScheduler::I().StopAll(c);
    c.destroying_ = true;
    // A component that never woke (its object never active) never set anything up to undo.
    if (c.awoken_) c.OnDestroy();
    if (!alive) return;
    SequenceScheduler::I().StopAll(c);  // OnDestroy may have started one
    Unregister(&c);
}

void Runtime::DestroyNow(Object* object) {
    if (!object) return;
    if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject& owner = c->GetGameObject();
        DestroyComponentNow(*c);
        owner.RemoveComponent(c);
        return;
    }
    auto* go = dynamic_cast<GameObject*>(object);
    if (!go) return;
    Ref<GameObject> self(go);
    go->pendingDestroy_ = true;
    // Children first, so a parent's OnDestroy still sees a consistent (shrinking) tree.
    while (self && !go->transform_.children_.empty())
        DestroyNow(&go->transform_.children_.back()->GetGameObject());
    if (!self) return;
    for (size_t i = go->components_.size(); i-- > 0 && self;) {
        if (i < go->components_.size()) DestroyComponentNow(*go->components_[i]);
    }
    if (!self) return;
    // Searched from the end: children and roots go last first, so this is O(1) per object
    // when a whole tree or scene is closed.
    auto& siblings = go->transform_.Siblings();
    if (auto it = std::find(siblings.rbegin(), siblings.rend(), &go->transform_); it != siblings.rend())
        siblings.erase(std::next(it).base());
    std::unique_ptr<GameObject> owned = go->scene_->Release(*go);
    // `owned` frees the object and its components here.
}

void Runtime::KeepAcrossLoads(GameObject* object) {
    if (!object) return;
    if (object->GetTransform().Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object->Path());
        return;
    }
    Scene& persistent = PersistentScene();
    Scene* from = object->GetScene();
    if (from == &persistent) return;
    auto& roots = from->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &object->GetTransform()), roots.end());
    from->MoveSubtreeTo(*object, persistent);
    persistent.roots_.push_back(&object->GetTransform());
}

}  // namespace engine
