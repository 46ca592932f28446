#pragma once
// A field that names a reference asset (content/assets/NAME.json) of type T. Written in files
// as the asset's name or null; resolved (and cached) when the file that holds it loads.
#include <memory>
#include <string>

namespace engine {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string name, std::shared_ptr<const T> asset)
        : name_(std::move(name)), asset_(std::move(asset)) {}

    const T* get() const { return asset_.get(); }
    const std::shared_ptr<const T>& Shared() const { return asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    const std::string& Name() const { return name_; }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset_ == b.asset_; }

private:
    std::string name_;
    std::shared_ptr<const T> asset_;
};

}  // namespace engine
