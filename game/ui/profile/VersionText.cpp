/*
 * Writes the application's version into this object's text whenever the component is enabled.
 */
#include "game/ui/profile/VersionText.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void VersionText::OnEnable() {
    if (auto* label = GetComponent<engine::Text>())
        label->text = "Version " + engine::Device::ApplicationVersion();
}
