#pragma once
// A field that names a template (content/templates/NAME.json). Written in files as the
// template's name or null; resolved when the file that holds it loads.
#include <memory>
#include <string>

namespace engine {

class Template;

class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::shared_ptr<const Template> target) : target_(std::move(target)) {}
    // The named template of the content folder (logged and empty when it does not load).
    static TemplateRef Load(const std::string& name);

    const Template* get() const { return target_.get(); }
    const std::shared_ptr<const Template>& Shared() const { return target_; }
    explicit operator bool() const { return target_ != nullptr; }
    const Template* operator->() const { return target_.get(); }
    // The template's name; empty for an empty reference.
    const std::string& Name() const;

    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.target_ == b.target_; }

private:
    std::shared_ptr<const Template> target_;
};

}  // namespace engine
