// A scene file (or, with a first byte of 'T', a template) through the compiler, with a loader
// that offers one small template and no assets. Errors are expected; crashes, leaks, stack
// overflows and runaway expansion are not.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/assets/internal/Compiler.h"

namespace {

using namespace engine::assets_internal;

class StubLoader : public Loader {
public:
    std::shared_ptr<const engine::Template> LoadTemplate(const std::string&,
                                                         std::vector<std::string>& errors) override {
        errors.push_back("templates are not offered here");
        return nullptr;
    }
    std::shared_ptr<const void> LoadAsset(const std::type_info&, const std::string&,
                                          std::vector<std::string>& errors) override {
        errors.push_back("assets are not offered here");
        return nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool isTemplate = data[0] == 'T';
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    StubLoader loader;
    std::vector<std::string> errors;
    auto bp = Compile(isTemplate ? FileKind::Template : FileKind::Scene,
                      isTemplate ? "templates/F.json" : "scenes/F.json", text, "F", loader, errors);
    if (bp && bp->nodes.size() > MAX_BLUEPRINT_OBJECTS) __builtin_trap();
    return 0;
}
