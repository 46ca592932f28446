#pragma once
// Base of everything that lives in a scene (game objects and components), and `Ref<T>`, the
// weak handle that reads as empty once its target is destroyed. Game code keeps Refs to other
// objects, never owning pointers: monsters, pieces and popups come and go all the time.
#include <cstdint>
#include <memory>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct Anchor {
    Object* target = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run, never reused.
    uint64_t GetInstanceID() const { return id_; }
    // For a kept object (a pool's). ReleaseRefs: every Ref taken to it so far reads empty, as
    // if it had been destroyed, while Refs taken from now on see it. Renumber: it takes a new
    // instance id, as a new object would, so work ordered by id sees it as the newest.
    void ReleaseRefs();
    void Renumber() { id_ = nextInstanceId_++; }
    const std::shared_ptr<detail::Anchor>& Anchor() const { return anchor_; }
    // Objects made and not yet deleted, in every scene or none (the monkey's leak check).
    static int64_t LiveCount();

private:
    std::shared_ptr<detail::Anchor> anchor_;
    uint64_t id_;
    static uint64_t nextInstanceId_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : anchor_(target ? target->Anchor() : nullptr), ptr_(target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : anchor_(other.get() ? other.get()->anchor() : nullptr), ptr_(other.get()) {}

    T* get() const { return anchor_ && anchor_->target ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        anchor_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace engine
