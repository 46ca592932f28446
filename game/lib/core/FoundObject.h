#pragma once
// The one object of a kind that game code asks for again and again (the level, its HUD): the
// first request searches the scenes, and the answer is kept while its component stays active
// and enabled, so the search runs again only once it has gone. An answer that is not a
// component is not kept.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

namespace Bramble {

template <class T>
class FoundObject {
public:
    T* Get() {
        if (owner_ && owner_->IsActiveAndEnabled()) return found_;
        T* found = engine::FindObjectOfType<T>();
        owner_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(found));
        found_ = owner_ ? found : nullptr;
        return found;
    }

private:
    engine::Ref<engine::Component> owner_;
    T* found_ = nullptr;
};

}  // namespace Bramble
