#include "engine/physics/internal/TriggerTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine::detail {
namespace {

// Collects the compound children (or -1) of each overlapping point pair; touching counts.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* first;
    std::vector<std::pair<int, int>> parts;

    explicit OverlapCallback(const btCollisionObject* a) : first(a) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool straight = w0->getCollisionObject() == first;
        std::pair<int, int> p = straight ? std::make_pair(index0, index1) : std::make_pair(index1, index0);
        if (std::find(parts.begin(), parts.end(), p) == parts.end()) parts.push_back(p);
        return 0;
    }
};

}  // namespace

TriggerTracker::Key TriggerTracker::KeyOf(const Collider& a, const Collider& b) {
    uint64_t x = a.GetInstanceID(), y = b.GetInstanceID();
    return x < y ? Key{x, y} : Key{y, x};
}

void TriggerTracker::CollectTouching(PhysicsWorld& world,
                                     std::vector<std::pair<Collider*, Collider*>>& out) const {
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
        OverlapCallback cb(o0);
        bt.contactPairTest(o0, o1, cb);
        for (auto [i0, i1] : cb.parts) {
            Collider* c0 = world.ResolveCollider(o0, i0);
            Collider* c1 = world.ResolveCollider(o1, i1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (world.IsIgnored(c0, c1)) continue;
            out.emplace_back(c0, c1);
        }
    }
}

void TriggerTracker::Update(PhysicsWorld& world) {
    std::vector<std::pair<Collider*, Collider*>> touching;
    CollectTouching(world, touching);

    std::map<Key, Contact> now;
    for (auto [a, b] : touching) {
        Key key = KeyOf(*a, *b);
        if (now.count(key)) continue;
        if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
        Contact c;
        c.a = a;
        c.b = b;
        auto old = contacts_.find(key);
        if (old != contacts_.end()) {
            c.enteredA = old->second.enteredA;
            c.enteredB = old->second.enteredB;
        }
        now.emplace(key, c);
    }

    std::vector<Contact> exits;
    for (auto& [key, c] : contacts_) {
        if (!now.count(key)) exits.push_back(c);
    }
    std::vector<Key> current;
    current.reserve(now.size());
    for (auto& [key, c] : now) current.push_back(key);
    contacts_ = std::move(now);

    // Handlers may disable or destroy colliders while events go out: every delivery looks its
    // pair up again and checks that both sides still exist.
    for (const Contact& c : exits) DeliverExit(c);
    for (const Key& key : current) DeliverCurrent(key, Event::Enter);
    for (const Key& key : current) DeliverCurrent(key, Event::Stay);
}

void TriggerTracker::DeliverCurrent(const Key& key, Event e) {
    for (int side = 0; side < 2; ++side) {
        auto it = contacts_.find(key);
        if (it == contacts_.end()) return;
        Contact& c = it->second;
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
    std::vector<Contact> exits;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->second.a.get() == &collider || it->second.b.get() == &collider) {
            exits.push_back(it->second);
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
    std::vector<Ref<Component>> targets;
    targets.reserve(go.Components().size());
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
