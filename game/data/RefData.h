#pragma once
// The parkour game's reference data: every template, clip, level and skin it needs, loaded
// from content/assets/RefData.json and read-only at run time. That file is assembled by
// tools/content/make_lists.py from its hand-written part (tools/content/lists/RefData.json) and
// the levels and skins the generators make. Templates, clips and pictures are referred to by name.
#include <memory>
#include <string>
#include <vector>

#include "game/data/AudioData.h"
#include "game/data/LevelInfo.h"
#include "game/data/SkinInfo.h"
#include "game/data/SkinType.h"
#include "game/lib/store/RecordFields.h"

class RefData : public std::enable_shared_from_this<RefData> {
public:
    std::string sceneTransition;
    AudioData audio;
    std::string debugConsole;
    std::vector<LevelInfo> levels;
    std::string goal;
    std::string lava;
    std::string checkpointFirework;
    std::string winFirework;
    std::vector<SkinInfo> characterInfos;
    std::vector<SkinInfo> backInfos;
    std::vector<SkinInfo> petInfos;
    std::vector<SkinInfo> faceInfos;
    std::string playerTemplate;
    std::string followStepAITemplate;
    std::string colorBlockAITemplate;
    std::string charItem;
    std::string petItem;
    std::string wingItem;
    std::string defaultAIBehavior;

    BRAMBLE_FIELDS(sceneTransition, audio, debugConsole, levels, goal, lava, checkpointFirework, winFirework,
                   characterInfos, backInfos, petInfos, faceInfos, playerTemplate, followStepAITemplate,
                   colorBlockAITemplate, charItem, petItem, wingItem, defaultAIBehavior)

    // The published asset; null until Init.
    static const RefData* I();
    // Publishes this asset as I() and returns it. The asset must be owned by a shared_ptr
    // (as LoadAsset makes it), so the published asset cannot outlive its owner.
    const RefData& Init() const;

    // The skin list of a kind; throws engine::ArgumentOutOfRangeException ("type") for any
    // other value.
    const std::vector<SkinInfo>& GetSkinInfos(SkinType type) const;
    // The entry at `id` clamped into the list; throws engine::IndexOutOfRangeException when the
    // list is empty.
    const SkinInfo& GetSkinInfo(SkinType type, int id) const;

    // Reads a reference-data JSON file. Throws engine::FileError when it cannot be read and
    // Bramble::DataFormatError naming the file and the member when its content does not fit.
    static std::shared_ptr<RefData> LoadAsset(const std::string& path);
    // content/assets/RefData.json in the content folder.
    static std::string AssetPath();
};
