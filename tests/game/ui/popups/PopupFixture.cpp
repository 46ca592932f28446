/*
 * Sets up and tears down the popup tests' shared surroundings. Set-up empties the component
 * registry before registering the engine, popup and probe types, since clearing it later would
 * lose them. Tear-down resets the tweens and drops the default content library before the base
 * class cleans up.
 */
#include "tests/game/ui/popups/PopupFixture.h"

#include "engine/app/EngineTypes.h"
#include "engine/core/Time.h"
#include "game/ui/popups/PopupTypes.h"

namespace popup_test {

REGISTER_COMPONENT(ProbePopup, inherits<ScalePopup>());
REGISTRATION_MODULE(RegisterPopupTestTypes, ProbePopup);

void PopupTest::SetUp() {
    RuntimeTest::SetUp();
    engine::TweenManager::I().Reset();
    engine::ComponentRegistry::I().Clear();
    engine::RegisterEngineTypes();
    RegisterPopupTypes();
    RegisterPopupTestTypes();
    library = std::make_shared<engine::ContentLibrary>(dir.Path());
    engine::ContentLibrary::SetDefault(library);
    canvas = engine::GameObject::Create("Canvas");
    manager = canvas->AddComponent<PopupManager>();
}

void PopupTest::TearDown() {
    engine::TweenManager::I().Reset();
    engine::ContentLibrary::SetDefault(nullptr);
    RuntimeTest::TearDown();
}

void PopupTest::Write(const std::string& relative, const std::string& text) {
    std::string path = dir.File(relative);
    // Creates the folder part first: "a/b.json" needs "a" to exist under the temporary directory.
    engine::AtomicFile::CreateDirectories(path.substr(0, path.rfind('/')));
    engine::AtomicFile::Write(path, text);
}

}  // namespace popup_test
