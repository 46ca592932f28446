// Sections: building | lending | giving back | internals.
#include "game/parkour/level/RunnerPool.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/render/PrimitiveCharacter.h"
#include "game/data/RefData.h"
#include "game/parkour/motor/AnimatorRootMotion.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/skins/CharacterSkin.h"

namespace {

// The kinds a runner wears a model of; its face is a material on the character model.
constexpr std::array<SkinType, 3> MODEL_KINDS = {SkinType::Character, SkinType::Backpack, SkinType::Pet};

size_t KindIndex(SkinType type) {
    return static_cast<size_t>(type);
}

// The shelf of skin `id` in a kind's shelves; null for an id the reference data does not list.
template <class Shelves>
auto* ShelfIn(Shelves& kind, int id) {
    return id >= 0 && static_cast<size_t>(id) < kind.size() ? &kind[static_cast<size_t>(id)] : nullptr;
}

// Parked and whole: a body that can be lent.
template <class Body>
bool IsFree(const Body& b) {
    return !b.out && b.object && b.ai;
}

// A template of the content library, or null; a failure is reported where the model is built
// in play, as it was before there was a pool.
std::shared_ptr<const engine::Template> QuietTemplate(const std::string& name) {
    if (name.empty()) return nullptr;
    std::vector<std::string> ignored;
    return engine::ContentLibrary::Default()->LoadTemplate(name, ignored);
}

}  // namespace

// ---- building ------------------------------------------------------------------------------

bool RunnerPool::Build(const std::string& name, int copies) {
    templateName = name;
    count = std::max(copies, 0);
    auto tpl = QuietTemplate(name);
    if (!tpl || count == 0) return false;
    holder = engine::GameObject::CreateIn(*GetGameObject().GetScene(), HOLDER_NAME);
    holder->SetActive(false);
    engine::Transform& parked = holder->GetTransform();

    bodies.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Under the inactive holder the copy does not wake: it draws its look when first lent.
        engine::GameObject* go = engine::Instantiate(*tpl, &parked);
        auto* ai = go ? go->GetComponent<BaseAIController>() : nullptr;
        if (!ai) {
            if (go) engine::DestroyImmediate(go);
            bodies.clear();
            return false;
        }
        // What the motor adds when it is bound, added now.
        if (!go->GetComponent<engine::InterpolatedTransform>())
            go->AddComponent<engine::InterpolatedTransform>();
        bodies.push_back({go, ai});
    }

    const BaseAIController::Look counts = BaseAIController::SkinCounts();
    for (SkinType type : MODEL_KINDS) {
        const size_t k = KindIndex(type);
        const int kinds = counts[k];
        shelves[k].assign(static_cast<size_t>(kinds), Shelf());
        homes[k].assign(static_cast<size_t>(kinds),
                        Pose{{}, engine::Quaternion::Identity(), engine::Vector3::One()});
        // A runner's backpack and pet are drawn from 1 up: 0 is none.
        for (int id = type == SkinType::Character ? 0 : 1; id < kinds; ++id) {
            Shelf& shelf = shelves[k][static_cast<size_t>(id)];
            shelf.reserve(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) {
                engine::GameObject* model = BuildModel(type, id);
                if (!model) break;
                const engine::Transform& t = model->GetTransform();
                homes[k][static_cast<size_t>(id)] = {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
                model->GetTransform().SetParent(&parked, false);
                shelf.emplace_back(model);
            }
        }
    }
    if (FirstKept(SkinType::Character) < 0) {
        // No skin to dress a body in: runners make their own looks as they always did.
        engine::DestroyImmediate(holder.get());
        bodies.clear();
        return false;
    }
    WarmUp();
    return true;
}

void RunnerPool::WarmUp() {
    // Every place a part goes on every character model holds one once, so a part put on in
    // play does not grow a list.
    for (Shelf& shelf : shelves[KindIndex(SkinType::Character)]) {
        for (engine::Ref<engine::GameObject>& model : shelf) {
            auto* skin = model ? model->GetComponent<CharacterSkin>() : nullptr;
            if (!skin) continue;
            for (SkinType part : {SkinType::Backpack, SkinType::Pet}) {
                const int id = FirstKept(part);
                engine::GameObject* kept = id > 0 ? Take(part, id) : nullptr;
                if (!kept) continue;
                skin->PutOn(part, id, *kept);
                if (engine::GameObject* worn = skin->TakeOff(part)) Keep(part, id, *worn);
            }
        }
    }
    // Every body comes into play once, all of them together, and is parked again: it wakes,
    // its motor is bound, and the lists a runner joins in play (the physics world's, the
    // animators', the motor's locks) get their room for a full crowd now.
    BaseAIController::Look look{};
    look[KindIndex(SkinType::Backpack)] = std::max(FirstKept(SkinType::Backpack), 0);
    look[KindIndex(SkinType::Pet)] = std::max(FirstKept(SkinType::Pet), 0);
    for (size_t i = 0; i < bodies.size(); ++i) Lend(look, engine::Vector3(), engine::Quaternion::Identity());
    // Parked last first: lists that fill a gap with their last entry keep their order.
    for (size_t i = bodies.size(); i-- > 0;) Park(i);
}

int RunnerPool::FirstKept(SkinType type) const {
    const auto& kind = shelves[KindIndex(type)];
    for (size_t id = type == SkinType::Character ? 0 : 1; id < kind.size(); ++id)
        if (!kind[id].empty()) return static_cast<int>(id);
    return -1;
}

engine::GameObject* RunnerPool::BuildModel(SkinType type, int id) {
    const RefData* ref = RefData::I();
    if (!ref) return nullptr;
    auto tpl = QuietTemplate(ref->GetSkinInfo(type, id).model);
    if (!tpl) return nullptr;
    // Built active, at the scene's root, as a runner's would be: a figure makes its parts when
    // it wakes. Parking it then puts it to sleep.
    if (type == SkinType::Character) {
        CharacterSkin* skin = CharacterSkin::Create(std::vector<int>{id, 0, 0, 0}, nullptr, true);
        if (!skin) return nullptr;
        engine::GameObject& model = skin->GetGameObject();
        auto* anim = model.GetComponentInChildren<engine::Animator>(true);
        engine::GameObject& animated = anim ? anim->GetGameObject() : model;
        if (!animated.GetComponent<AnimatorRootMotion>()) animated.AddComponent<AnimatorRootMotion>();
        return &model;
    }
    engine::GameObject* part = engine::Instantiate(*tpl);
    if (!part) return nullptr;
    // Runners' parts stay still, as CharacterSkin builds them for runners.
    for (engine::Animator* animator : part->GetComponentsInChildren<engine::Animator>(true))
        engine::DestroyImmediate(animator);
    return part;
}

// ---- lending -------------------------------------------------------------------------------

bool RunnerPool::HasFreeBody() const {
    return std::any_of(bodies.begin(), bodies.end(), IsFree<Body>);
}

BaseAIController* RunnerPool::Lend(const BaseAIController::Look& look, const engine::Vector3& position,
                                   const engine::Quaternion& rotation) {
    auto free = std::find_if(bodies.begin(), bodies.end(), IsFree<Body>);
    if (free == bodies.end()) return nullptr;
    Body& body = *free;
    engine::GameObject& go = *body.object;
    BaseAIController& ai = *body.ai;
    engine::Transform& root = go.GetTransform();
    // It comes into play as the newest runner, as a copy made now would.
    go.Renumber();
    for (const auto& component : go.Components()) component->Renumber();

    const int characterId = look[KindIndex(SkinType::Character)];
    CharacterSkin* skin = nullptr;
    if (engine::GameObject* model = Take(SkinType::Character, characterId)) {
        skin = model->GetComponent<CharacterSkin>();
        bool missing = false;
        for (SkinType part : {SkinType::Backpack, SkinType::Pet}) {
            const int id = look[KindIndex(part)];
            if (id <= 0) continue;
            engine::GameObject* kept = Take(part, id);
            if (!kept || !skin->PutOn(part, id, *kept)) missing = true;
        }
        // A part the pool has none of left is built the way a new runner's is.
        if (missing) skin->ChangeSubParts(std::vector<int>(look.begin(), look.end()), true);
        const Pose& home = homes[KindIndex(SkinType::Character)][static_cast<size_t>(characterId)];
        model->GetTransform().SetParent(&root, false);
        model->GetTransform().SetLocalPosition(home.position);
        model->GetTransform().SetLocalRotation(home.rotation);
        model->GetTransform().SetLocalScale(home.scale);
        if (auto* anim = model->GetComponentInChildren<engine::Animator>(true)) anim->Rebind();
        if (auto* figure = model->GetComponentInChildren<engine::PrimitiveCharacter>(true))
            figure->ResetPose();
    } else {
        // A character the pool has none of left: built at the root, awake, then worn.
        skin = CharacterSkin::Create(std::vector<int>(look.begin(), look.end()), nullptr, true);
        if (!skin) return nullptr;
        skin->GetTransform().SetParent(&root, false);
    }

    BaseAIController::NameAfter(go, look);
    ai.Wear(skin, body.used);
    root.SetPositionAndRotation(position, rotation);
    body.used = true;
    body.out = true;
    // Into play: a root of the scene, awake and enabled as a new copy would be.
    root.SetParent(nullptr, true);
    return &ai;
}

// ---- giving back ---------------------------------------------------------------------------

bool RunnerPool::GiveBack(BaseAIController& ai) {
    for (size_t i = 0; i < bodies.size(); ++i) {
        Body& body = bodies[i];
        if (body.ai.get() != &ai || !body.out) continue;
        if (!body.returning) {
            body.returning = true;
            StartSequence(ParkAtEndOfFrame(i));
        }
        return true;
    }
    return false;
}

engine::Sequence RunnerPool::ParkAtEndOfFrame(size_t body) {
    co_await engine::EndOfFrame();
    Park(body);
}

void RunnerPool::Park(size_t index) {
    Body& body = bodies[index];
    body.returning = false;
    body.out = false;
    if (!body.object || !body.ai || !holder) return;
    // Asleep first: its sequences end, its capsule leaves the world, its model stops drawing.
    body.object->GetTransform().SetParent(&holder->GetTransform(), true);
    BaseAIController& ai = *body.ai;
    if (CharacterSkin* skin = ai.skin.get()) {
        auto shown = [skin](SkinType type) {
            auto it = skin->ids.find(type);
            return it == skin->ids.end() ? 0 : it->second;
        };
        for (SkinType part : {SkinType::Backpack, SkinType::Pet}) {
            const int id = shown(part);
            if (engine::GameObject* worn = skin->TakeOff(part)) Keep(part, id, *worn);
        }
        Keep(SkinType::Character, shown(SkinType::Character), skin->GetGameObject());
    }
    ai.skin.reset();
    if (CharacterMotor* motor = ai.Motor()) motor->Unbind();
    ai.ForgetRun();
    // Whoever held on to the runner (a zipline's rider, a platform's passenger) lets go, as of
    // a destroyed one: its root and the root's components, what others find and hold of a
    // runner (its model is its own and is dressed anew).
    engine::GameObject& go = *body.object;
    go.ReleaseRefs();
    for (const auto& component : go.Components()) component->ReleaseRefs();
    body.object = &go;
    body.ai = &ai;
    ai.Motor();  // looked up again: its old handle lets go of the released anchor
}

int RunnerPool::FreeBodies() const {
    return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), IsFree<Body>));
}

int RunnerPool::FreeModels(SkinType type, int id) const {
    const Shelf* shelf = ShelfIn(shelves[KindIndex(type)], id);
    if (!shelf) return 0;
    return static_cast<int>(
        std::count_if(shelf->begin(), shelf->end(), [](const auto& m) { return bool(m); }));
}

// ---- internals -----------------------------------------------------------------------------

void RunnerPool::Keep(SkinType type, int id, engine::GameObject& model) {
    Shelf* shelf = ShelfIn(shelves[KindIndex(type)], id);
    if (shelf) std::erase_if(*shelf, [](const auto& m) { return !m; });
    // A model built in play because a shelf was empty goes when its shelf is full again.
    if (!shelf || !holder || shelf->size() >= static_cast<size_t>(count)) {
        engine::Destroy(&model);
        return;
    }
    model.GetTransform().SetParent(&holder->GetTransform(), false);
    shelf->emplace_back(&model);
}

engine::GameObject* RunnerPool::Take(SkinType type, int id) {
    Shelf* shelf = ShelfIn(shelves[KindIndex(type)], id);
    if (!shelf) return nullptr;
    while (!shelf->empty()) {
        engine::GameObject* model = shelf->back().get();
        shelf->pop_back();
        if (model) return model;
    }
    return nullptr;
}
