#pragma once
// The scene's popups: finds them by type, makes copies of templates, keeps the list of those
// open (in opening order) and tells whether any is open.
//
// Popups placed in the scene are reused (closing hides them); copies made from templates or
// button entries are destroyed when they close, except the one copy of a template that Keep
// made: it rests closed between showings and each Show reuses it.
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "game/lib/core/Singleton.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/SafeAreaAndAspectScaler.h"
#include "game/ui/popups/ScaleFromButtonPopup.h"

// One entry of the scene's popup list: a popup placed in the scene, or a template to copy.
// A live placed popup wins over the template; the template serves once the placed one is gone.
struct PopupEntry {
    engine::Ref<Popup> popup;
    engine::TemplateRef popupTemplate;
};

// A closed copy of a template, made once and shown again and again.
struct KeptPopup {
    engine::TemplateRef popupTemplate;
    engine::Ref<Popup> copy;
};

class PopupManager : public Bramble::Singleton<PopupManager> {
public:
    std::vector<PopupEntry> popups;
    std::vector<ScaleFromButtonPopupSetting> buttonPopups;
    engine::Ref<SafeAreaAndAspectScaler> moveToSafeArea;
    std::vector<engine::Ref<Popup>> showing;  // open popups, in opening order

    // The first listed popup of type T (or derived), shown; null (logged) when none is listed.
    template <class T>
    T* Show();
    // The open copy of `popup` brought to the front, or a new copy shown.
    template <class T>
    T* Show(const engine::TemplateRef& popup);
    // A new copy of the first button popup of type T, tied to its button; null (logged) when
    // none is listed. Every call makes another copy.
    template <class T>
    T* ShowBP();
    // Makes, once, a closed copy of the first listed template of type T, which Show<T> then
    // reuses: a popup that opens again and again in play (a level's skin offers) is built
    // while the level loads instead of at every showing. Nothing when T is placed in the
    // scene (already reused) or not listed.
    template <class T>
    void Keep();

    // True when no popup is open or still closing.
    bool Empty();

    // Kept up to date by Popup itself.
    void Add(Popup& popup);
    void Remove(Popup& popup);

private:
    using TypeTest = bool (*)(const engine::ComponentType&);
    static bool TemplateHolds(const engine::TemplateRef& popup, TypeTest test);
    template <class T>
    static bool Holds(const engine::ComponentType& type) {
        return type.IsA<T>();
    }
    static void LogMissing(const std::string& typeName);
    // Shows a fresh, not reusable copy and fits it to the safe area.
    void ShowCopy(Popup& copy);
    // The kept copy of `popup` when it is closed; null when there is none.
    Popup* IdleKeptCopy(const engine::TemplateRef& popup);
    void Keep(const engine::TemplateRef& popup);
    // Shows a kept copy again as a fresh copy would be shown.
    void ShowKept(Popup& kept);

    std::vector<KeptPopup> kept;
    // The open popup named `name` that is a T.
    template <class T>
    T* FindShowing(const std::string& name);
};

template <class T>
T* PopupManager::Show() {
    for (PopupEntry& entry : popups) {
        if (entry.popup) {
            T* placed = dynamic_cast<T*>(entry.popup.get());
            if (!placed) continue;
            // A placed popup keeps its state in its root and background; its own object
            // stays on, so one switched off in the scene is switched back on here.
            if (!placed->GetGameObject().ActiveSelf()) placed->GetGameObject().SetActive(true);
            placed->SetReuse(true);
            placed->Show();
            return placed;
        }
        if (TemplateHolds(entry.popupTemplate, &Holds<T>)) return Show<T>(entry.popupTemplate);
    }
    LogMissing(engine::ShortTypeName<T>());
    return nullptr;
}

template <class T>
T* PopupManager::Show(const engine::TemplateRef& popup) {
    if (!popup) {
        LogMissing(engine::ShortTypeName<T>());
        return nullptr;
    }
    const std::string& name = popup->RootName();
    if (T* open = FindShowing<T>(name)) {
        open->GetTransform().SetAsLastSibling();
        return open;
    }
    if (auto* idle = dynamic_cast<T*>(IdleKeptCopy(popup))) {
        ShowKept(*idle);
        return idle;
    }
    engine::GameObject* copy = engine::Instantiate(popup, &GetTransform());
    if (!copy) return nullptr;
    copy->SetName(name);
    T* shown = copy->GetComponent<T>();
    if (!shown) {
        engine::Destroy(copy);
        LogMissing(engine::ShortTypeName<T>());
        return nullptr;
    }
    ShowCopy(*shown);
    return shown;
}

template <class T>
T* PopupManager::ShowBP() {
    for (const ScaleFromButtonPopupSetting& entry : buttonPopups) {
        if (!TemplateHolds(entry.popup, &Holds<T>)) continue;
        engine::GameObject* copy = engine::Instantiate(entry.popup, &GetTransform());
        T* shown = copy ? copy->GetComponent<T>() : nullptr;
        if (!shown) break;
        // Named like a copy made by Show: scripts and the state dump find it by its own name.
        copy->SetName(entry.popup->RootName());
        shown->startButton = entry.button;
        ShowCopy(*shown);
        return shown;
    }
    LogMissing(engine::ShortTypeName<T>());
    return nullptr;
}

template <class T>
void PopupManager::Keep() {
    for (PopupEntry& entry : popups) {
        if (entry.popup) {
            if (dynamic_cast<T*>(entry.popup.get())) return;
            continue;
        }
        if (TemplateHolds(entry.popupTemplate, &Holds<T>)) {
            Keep(entry.popupTemplate);
            return;
        }
    }
}

template <class T>
T* PopupManager::FindShowing(const std::string& name) {
    for (const engine::Ref<Popup>& open : showing) {
        if (!open || open->GetGameObject().Name() != name) continue;
        if (T* typed = dynamic_cast<T*>(open.get())) return typed;
    }
    return nullptr;
}
