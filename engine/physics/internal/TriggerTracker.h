#pragma once
// Trigger events. After every physics step the tracker finds the trigger pairs that overlap
// now, compares them with the last step's and delivers, in this order, OnTriggerExit for pairs
// that parted, OnTriggerEnter for new ones and OnTriggerStay for every pair that overlaps
// (new ones included), to the components of both objects. A collider that leaves the world
// (disabled, deactivated, destroyed) gets its exits at once.
// The lists it works with are kept from step to step, so a steady step allocates nothing.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/NestedLists.h"

#include "engine/core/Object.h"

namespace engine {
class Collider;
}

namespace engine::detail {

class PhysicsWorld;

class TriggerTracker {
public:
    void Update(PhysicsWorld& world);
    // Delivers the exits of every pair the collider is in and forgets them.
    void Remove(const Collider& collider);
    // How many pairs overlap now (tests and the console).
    size_t ContactCount() const { return contacts_.size(); }

private:
    using Key = std::pair<uint64_t, uint64_t>;  // instance ids, smaller first
    struct Contact {
        Ref<Collider> a, b;
        // Each side's enter went out: that side is owed an exit.
        bool enteredA = false, enteredB = false;
    };
    enum class Event { Enter, Stay, Exit };

    struct Entry {
        Key key;
        Contact contact;
    };

    static Key KeyOf(const Collider& a, const Collider& b);
    Contact* Find(const Key& key);
    void CollectTouching(PhysicsWorld& world);
    // Enter or stay for a current pair, one side at a time; a handler may end the pair midway.
    void DeliverCurrent(const Key& key, Event e);
    static void DeliverExit(const Contact& c);
    static void DeliverTo(Collider& self, Collider& other, Event e);
    // Gives the kept lists their room once, before the first step.
    void Reserve();

    std::vector<Entry> contacts_;  // sorted by key
    // Working lists of Update, kept for their capacity.
    std::vector<Entry> next_;
    std::vector<std::pair<Collider*, Collider*>> touching_;
    std::vector<std::pair<int, int>> parts_;
    std::vector<Contact> exits_;
    std::vector<Key> current_;
    // The exits Remove delivers, one list per depth of nested removals (a handler may remove
    // another collider).
    NestedLists<Contact> removedExits_;
    bool reserved_ = false;
};

}  // namespace engine::detail
