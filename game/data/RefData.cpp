/*
 * Loads the reference data from JSON, holds the one published copy and answers skin lookups by
 * kind and id. LoadAsset only builds the object; I() stays null until Init is called on it. The
 * lookups read the object's own lists, so they work before publishing too.
 */
#include "game/data/RefData.h"

#include <algorithm>

#include "engine/core/AtomicFile.h"
#include "engine/core/Errors.h"
#include "engine/core/Paths.h"
#include "game/lib/store/JsonWrapper.h"

namespace {

std::shared_ptr<const RefData>& Published() {
    static std::shared_ptr<const RefData> published;
    return published;
}

}  // namespace

const RefData* RefData::I() {
    return Published().get();
}

const RefData& RefData::Init() const {
    // Shares ownership with the caller's pointer, so the asset outlives it; a later Init on
    // another asset drops this share.
    Published() = shared_from_this();
    return *this;
}

const std::vector<SkinInfo>& RefData::GetSkinInfos(SkinType type) const {
    switch (type) {
        case SkinType::Character:
            return characterInfos;
        case SkinType::Backpack:
            return backInfos;
        case SkinType::Face:
            return faceInfos;
        case SkinType::Pet:
            return petInfos;
    }
    throw engine::ArgumentOutOfRangeException("type");
}

const SkinInfo& RefData::GetSkinInfo(SkinType type, int id) const {
    const auto& infos = GetSkinInfos(type);
    // With no entries the upper bound below would be -1, under the lower one, which std::clamp
    // does not allow. Given 5 skins, id 7 yields entry 4 and id -3 entry 0.
    if (infos.empty()) throw engine::IndexOutOfRangeException();
    return infos[static_cast<size_t>(std::clamp(id, 0, static_cast<int>(infos.size()) - 1))];
}

std::shared_ptr<RefData> RefData::LoadAsset(const std::string& path) {
    auto text = engine::AtomicFile::ReadText(path);
    if (!text) throw engine::FileError(path, "reference data not found");
    auto asset = std::make_shared<RefData>();
    try {
        Bramble::JsonWrapper::FromJson(*text, *asset);
    } catch (const Bramble::DataFormatError& e) {
        throw Bramble::DataFormatError(path + ": " + e.what());
    }
    return asset;
}

std::string RefData::AssetPath() {
    return engine::Paths::ContentPath() + "/assets/RefData.json";
}
