/*
 * Answers questions about a template's root from its blueprint, and loads templates through the
 * default library. The two component calls work as a pair: the count is also the bounds check of
 * the type lookup, which gives null past the end.
 */
#include "engine/assets/Template.h"

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/TemplateRef.h"
#include "engine/assets/internal/Blueprint.h"
#include "engine/core/Log.h"

namespace engine {

const std::string& Template::RootName() const {
    return blueprint_->nodes[static_cast<size_t>(blueprint_->roots.front())].name;
}

std::shared_ptr<const Template> Template::Load(const std::string& name) {
    std::vector<std::string> errors;
    auto found = ContentLibrary::Default()->LoadTemplate(name, errors);
    if (!found) {
        Log::Error("Template '" + name + "' does not load");
        for (const std::string& e : errors) Log::Error(e);
    }
    return found;
}

TemplateRef TemplateRef::Load(const std::string& name) {
    return TemplateRef(Template::Load(name));
}

const std::string& TemplateRef::Name() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return target_ ? target_->Name() : none;
}

size_t Template::RootComponentCount() const {
    // A null blueprint or one without roots counts as 0, so RootComponentType returns before it
    // touches either.
    if (!blueprint_ || blueprint_->roots.empty()) return 0;
    return blueprint_->nodes.at(static_cast<size_t>(blueprint_->roots.front())).components.size();
}

const ComponentType* Template::RootComponentType(size_t i) const {
    if (i >= RootComponentCount()) return nullptr;
    return blueprint_->nodes[static_cast<size_t>(blueprint_->roots.front())].components[i].type;
}

}  // namespace engine
