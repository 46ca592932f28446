/*
 * On waking, gives the mask's object a RectTransform if it has none.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask2D::Awake() {
    RectTransform::Ensure(GetGameObject());
}

}  // namespace engine
