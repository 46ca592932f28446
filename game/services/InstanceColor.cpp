#include "game/services/InstanceColor.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"

namespace {

// One block for every instance: each ApplyColor reads its renderer's block into it, writes its
// own values and writes it back, so no instance holds a block of its own.
engine::MaterialPropertyBlock& SharedBlock() {
    static engine::MaterialPropertyBlock block;
    return block;
}

struct PropertyIds {
    int color = engine::MaterialPropertyBlock::PropertyToID("_Color");
    int fade = engine::MaterialPropertyBlock::PropertyToID("_Fade");
    int scaleTile = engine::MaterialPropertyBlock::PropertyToID("_ScaleTile");
    int emissive = engine::MaterialPropertyBlock::PropertyToID("_EmissiveIntensity");
};

const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

}  // namespace

void InstanceColor::Awake() {
    mr = GetComponent<engine::MeshRenderer>();
}

void InstanceColor::Start() {
    ApplyColor();
}

void InstanceColor::SetColor(const engine::Color& color) {
    instanceColor = color;
    ApplyColor();
}

void InstanceColor::ApplyColor() {
    if (!mr) mr = GetComponent<engine::MeshRenderer>();
    if (!mr) return;
    engine::MaterialPropertyBlock& block = SharedBlock();
    mr->GetPropertyBlock(block);
    block.SetColor(Ids().color, instanceColor);
    block.SetFloat(Ids().fade, fade);
    block.SetFloat(Ids().scaleTile, ScaleTile);
    block.SetFloat(Ids().emissive, Emissive);
    mr->SetPropertyBlock(block);
}
