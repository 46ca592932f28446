/*
 * Tracks the popups on screen and opens them from templates, either as a copy that is destroyed on
 * closing or as a kept copy that is hidden and shown again. Keep builds the hidden copy ahead of
 * time, IdleKeptCopy finds it when it is free, and ShowKept reopens it. Popups add themselves to
 * `showing` when they open and leave it when their hide animation ends.
 */
#include "game/ui/popups/PopupManager.h"

#include <algorithm>

#include "engine/assets/Template.h"

bool PopupManager::Empty() {
    // A popup destroyed without closing never removes itself, so dead references are dropped
    // before the test.
    std::erase_if(showing, [](const engine::Ref<Popup>& p) { return !p; });
    return showing.empty();
}

void PopupManager::Add(Popup& popup) {
    auto it = std::find_if(showing.begin(), showing.end(),
                           [&](const engine::Ref<Popup>& p) { return p == &popup; });
    // A popup reopened while still closing is already listed and must not be listed twice.
    if (it == showing.end()) showing.emplace_back(&popup);
}

void PopupManager::Remove(Popup& popup) {
    std::erase_if(showing, [&](const engine::Ref<Popup>& p) { return !p || p == &popup; });
}

bool PopupManager::TemplateHolds(const engine::TemplateRef& popup, TypeTest test) {
    if (!popup) return false;
    // Only the component types on the template's root are tested, so nothing has to be
    // instantiated to find out.
    for (size_t i = 0; i < popup->RootComponentCount(); ++i) {
        const engine::ComponentType* type = popup->RootComponentType(i);
        if (type && test(*type)) return true;
    }
    return false;
}

void PopupManager::LogMissing(const std::string& typeName) {
    engine::Log::Error("Can't find popup type=" + typeName);
}

void PopupManager::ShowCopy(Popup& copy) {
    // Must be set before the popup closes: it makes the end of the hide animation destroy the
    // copy.
    copy.SetReuse(false);
    copy.Show();
    if (moveToSafeArea) moveToSafeArea->Move(copy.needInSafeZone.get());
}

Popup* PopupManager::IdleKeptCopy(const engine::TemplateRef& popup) {
    for (KeptPopup& entry : kept) {
        if (!(entry.popupTemplate == popup) || !entry.copy) continue;
        Popup* copy = entry.copy.get();
        bool listed = std::any_of(showing.begin(), showing.end(),
                                  [copy](const engine::Ref<Popup>& p) { return p == copy; });
        // While its hide animation runs a copy is no longer open but still listed, so both are
        // checked; a busy copy gives null, just like a missing one.
        return copy->IsOpen() || listed ? nullptr : copy;
    }
    return nullptr;
}

void PopupManager::Keep(const engine::TemplateRef& popup) {
    // One live copy per template; an entry whose copy was destroyed does not count, and is cleared
    // out below.
    for (const KeptPopup& entry : kept)
        if (entry.popupTemplate == popup && entry.copy) return;
    engine::GameObject* copy = engine::Instantiate(popup, &GetTransform());
    if (!copy) return;
    // The popup's open and close events log the object's name, so the copy takes the template's.
    copy->SetName(popup->RootName());
    auto* shown = copy->GetComponent<Popup>();
    if (!shown) {
        engine::Destroy(copy);
        return;
    }
    shown->RestClosed();
    std::erase_if(kept, [](const KeptPopup& entry) { return !entry.copy; });
    kept.push_back({popup, shown});
    // Room in the open list for every listed popup at once, so that showing a kept copy adds
    // nothing there either.
    showing.reserve(popups.size() + buttonPopups.size() + kept.size());
}

void PopupManager::ShowKept(Popup& copy) {
    // Opened last, so drawn on top like a new copy.
    copy.GetTransform().SetAsLastSibling();
    // Before Show, so that what the last showing left behind is cleared before the popup opens.
    copy.Recycle();
    copy.SetReuse(true);
    copy.Show();
    if (moveToSafeArea) moveToSafeArea->Move(copy.needInSafeZone.get());
}
