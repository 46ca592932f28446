#include "game/ui/popups/PopupManager.h"

#include <algorithm>

#include "engine/assets/Template.h"

bool PopupManager::Empty() {
    std::erase_if(showing, [](const engine::Ref<Popup>& p) { return !p; });
    return showing.empty();
}

void PopupManager::Add(Popup& popup) {
    auto it = std::find_if(showing.begin(), showing.end(),
                           [&](const engine::Ref<Popup>& p) { return p == &popup; });
    if (it == showing.end()) showing.emplace_back(&popup);
}

void PopupManager::Remove(Popup& popup) {
    std::erase_if(showing, [&](const engine::Ref<Popup>& p) { return !p || p == &popup; });
}

bool PopupManager::TemplateHolds(const engine::TemplateRef& popup, TypeTest test) {
    if (!popup) return false;
    const auto types = popup->RootComponentTypes();
    return std::any_of(types.begin(), types.end(),
                       [test](const engine::ComponentType* t) { return t && test(*t); });
}

void PopupManager::LogMissing(const std::string& typeName) {
    engine::Log::Error("Can't find popup type=" + typeName);
}

void PopupManager::ShowCopy(Popup& copy) {
    copy.SetReuse(false);
    copy.Show();
    if (moveToSafeArea) moveToSafeArea->Move(copy.needInSafeZone.get());
}
