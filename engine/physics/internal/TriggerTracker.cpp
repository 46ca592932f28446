#include "engine/physics/internal/TriggerTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/NestedLists.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine::detail {
namespace {

// Collects the compound children (or -1) of each overlapping point pair; touching counts.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* first;
    std::vector<std::pair<int, int>>& parts;

    OverlapCallback(const btCollisionObject* a, std::vector<std::pair<int, int>>& out)
        : first(a), parts(out) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool straight = w0->getCollisionObject() == first;
        std::pair<int, int> p = straight ? std::make_pair(index0, index1) : std::make_pair(index1, index0);
        if (std::find(parts.begin(), parts.end(), p) == parts.end()) parts.push_back(p);
        return 0;
    }
};

// The components of an object told of a trigger event, as handles: a handler may destroy any
// of them. A handler may cause deliveries of its own (it removes a collider, which owes exits),
// so each depth of nesting has a list of its own, reused from step to step.
NestedLists<Ref<Component>>& DeliveryTargets() {
    static NestedLists<Ref<Component>> lists;
    return lists;
}
// Depths and room reserved before the first step: what one object's components or one
// collider's pairs come to in a level.
constexpr size_t KEPT_DEPTHS = 8;
constexpr size_t KEPT_ROOM = 16;
constexpr size_t PAIR_ROOM = 64;  // trigger pairs overlapping at once in a level with its runners

}  // namespace

TriggerTracker::Key TriggerTracker::KeyOf(const Collider& a, const Collider& b) {
    uint64_t x = a.GetInstanceID(), y = b.GetInstanceID();
    return x < y ? Key{x, y} : Key{y, x};
}

TriggerTracker::Contact* TriggerTracker::Find(const Key& key) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Entry& e, const Key& k) { return e.key < k; });
    return it != contacts_.end() && it->key == key ? &it->contact : nullptr;
}

void TriggerTracker::CollectTouching(PhysicsWorld& world) {
    btDiscreteDynamicsWorld& bt = world.Bt();
    btBroadphasePairArray& pairs = bt.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        Link* l0 = LinkOf(o0);
        Link* l1 = LinkOf(o1);
        if (!l0 || !l1 || !(l0->trigger || l1->trigger)) continue;
        // The cache may still hold a pair whose filter answer changed since it was made.
        if (!world.PairWanted(*l0, *l1)) continue;
        parts_.clear();
        OverlapCallback cb(o0, parts_);
        bt.contactPairTest(o0, o1, cb);
        for (auto [i0, i1] : parts_) {
            Collider* c0 = world.ResolveCollider(o0, i0);
            Collider* c1 = world.ResolveCollider(o1, i1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (world.IsIgnored(c0, c1)) continue;
            touching_.emplace_back(c0, c1);
        }
    }
}

void TriggerTracker::Reserve() {
    if (reserved_) return;
    reserved_ = true;
    DeliveryTargets().Reserve(KEPT_DEPTHS, KEPT_ROOM);
    removedExits_.Reserve(KEPT_DEPTHS, KEPT_ROOM);
    contacts_.reserve(PAIR_ROOM);
    next_.reserve(PAIR_ROOM);
    touching_.reserve(PAIR_ROOM);
    parts_.reserve(KEPT_ROOM);
    exits_.reserve(PAIR_ROOM);
    current_.reserve(PAIR_ROOM);
}

void TriggerTracker::Update(PhysicsWorld& world) {
    Reserve();
    touching_.clear();
    CollectTouching(world);

    // The pairs overlapping now, one entry per pair, in key order.
    next_.clear();
    for (auto [a, b] : touching_) {
        if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
        Entry e;
        e.key = KeyOf(*a, *b);
        e.contact.a = a;
        e.contact.b = b;
        next_.push_back(std::move(e));
    }
    auto byKey = [](const Entry& x, const Entry& y) { return x.key < y.key; };
    std::sort(next_.begin(), next_.end(), byKey);
    next_.erase(std::unique(next_.begin(), next_.end(),
                            [](const Entry& x, const Entry& y) { return x.key == y.key; }),
                next_.end());
    for (Entry& e : next_) {
        if (const Contact* old = Find(e.key)) {
            e.contact.enteredA = old->enteredA;
            e.contact.enteredB = old->enteredB;
        }
    }

    exits_.clear();
    size_t n = 0;
    for (const Entry& old : contacts_) {
        while (n < next_.size() && next_[n].key < old.key) ++n;
        if (n == next_.size() || !(next_[n].key == old.key)) exits_.push_back(old.contact);
    }
    current_.clear();
    for (const Entry& e : next_) current_.push_back(e.key);
    contacts_.swap(next_);

    // Handlers may disable or destroy colliders while events go out: every delivery looks its
    // pair up again and checks that both sides still exist.
    for (const Contact& c : exits_) DeliverExit(c);
    for (const Key& key : current_) DeliverCurrent(key, Event::Enter);
    for (const Key& key : current_) DeliverCurrent(key, Event::Stay);
}

void TriggerTracker::DeliverCurrent(const Key& key, Event e) {
    for (int side = 0; side < 2; ++side) {
        Contact* found = Find(key);
        if (!found) return;
        Contact& c = *found;
        if (!c.a || !c.b) return;
        bool& entered = side == 0 ? c.enteredA : c.enteredB;
        if (e == Event::Enter) {
            if (entered) continue;
            entered = true;
        } else if (!entered) {
            continue;
        }
        Ref<Collider> self = side == 0 ? c.a : c.b;
        Ref<Collider> other = side == 0 ? c.b : c.a;
        DeliverTo(*self, *other, e);
    }
}

void TriggerTracker::DeliverExit(const Contact& c) {
    Ref<Collider> a = c.a, b = c.b;
    if (c.enteredA && a && b) DeliverTo(*a, *b, Event::Exit);
    if (c.enteredB && a && b) DeliverTo(*b, *a, Event::Exit);
}

void TriggerTracker::Remove(const Collider& collider) {
    NestedLists<Contact>::Lease lease(removedExits_);
    std::vector<Contact>& exits = lease.List();
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->contact.a.get() == &collider || it->contact.b.get() == &collider) {
            exits.push_back(it->contact);
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Contact& c : exits) DeliverExit(c);
}

void TriggerTracker::DeliverTo(Collider& self, Collider& other, Event e) {
    GameObject& go = self.GetGameObject();
    // An object on its way out hears nothing more; its partner still gets the exit.
    if (go.IsBeingDestroyed()) return;
    NestedLists<Ref<Component>>::Lease lease(DeliveryTargets());
    std::vector<Ref<Component>>& targets = lease.List();
    for (const auto& c : go.Components()) targets.emplace_back(c.get());
    Ref<Collider> otherAlive(&other);
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->IsActiveAndEnabled() || !otherAlive) continue;
        switch (e) {
            case Event::Enter:
                c->OnTriggerEnter(other);
                break;
            case Event::Stay:
                c->OnTriggerStay(other);
                break;
            case Event::Exit:
                c->OnTriggerExit(other);
                break;
        }
    }
}

}  // namespace engine::detail
