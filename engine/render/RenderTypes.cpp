// What scene files can say about rendering: meshes, materials, cameras, lights, characters,
// particles and labels.
#include "engine/render/RenderTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/AnimatorPoseSource.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PrimitiveCharacter.h"
#include "engine/render/WorldLabel.h"

namespace engine {

// Only the enumerators listed here are registered, so one added to an enum has to be added to its
// list as well. The names are also the enum's own identifiers, and renaming one there means
// renaming it here.
REGISTER_ENUM(MeshKind, Box, Sphere, Capsule, Cylinder, Plane, Wedge, Custom, Cone);
REGISTER_ENUM(DepthTextureMode, None, Depth);
REGISTER_ENUM(TilePattern, Tiles, Planks, Bricks, Stripes, Mottled, Windows, Lava, Water);
REGISTER_ENUM(ParticlePreset, CheckpointFirework, WinFirework, SkinChangePuff, Confetti);

// Each field pairs the key used in content with a pointer to the member that receives the value.
// The two are independent: a renamed member stops the build until its pointer is corrected, while
// a changed key compiles and alters what content has to write.
REGISTER_ASSET(Material, field("name", &Material::name), field("color", &Material::color),
               field("fade", &Material::fade), field("scaleTile", &Material::scaleTile),
               field("emissiveIntensity", &Material::emissiveIntensity),
               field("tileContrast", &Material::tileContrast), field("tilePattern", &Material::tilePattern),
               field("flowSpeed", &Material::flowSpeed), field("smoothness", &Material::smoothness),
               field("transparent", &Material::transparent), field("unlit", &Material::unlit));

// The key "material" fills the member materialAsset, the one pair in these registrations whose two
// names differ. Content has to use the key, not the member's name.
REGISTER_COMPONENT(MeshRenderer, field("meshKind", &MeshRenderer::meshKind),
                   field("material", &MeshRenderer::materialAsset),
                   field("castShadows", &MeshRenderer::castShadows),
                   field("receiveShadows", &MeshRenderer::receiveShadows));

// The keys match fields of RenderSettings, but not all of those have one here: the fog and shadow
// switches, shadowDistance, cloudSpeed and sunDirection cannot be given as part of a look.
REGISTER_STRUCT(AtmosphereLook, field("skyTopColor", &AtmosphereLook::skyTopColor),
                field("skyHorizonColor", &AtmosphereLook::skyHorizonColor),
                field("skyGroundColor", &AtmosphereLook::skyGroundColor),
                field("fogColor", &AtmosphereLook::fogColor),
                field("fogStartDistance", &AtmosphereLook::fogStartDistance),
                field("fogEndDistance", &AtmosphereLook::fogEndDistance),
                field("ambientSkyColor", &AtmosphereLook::ambientSkyColor),
                field("ambientGroundColor", &AtmosphereLook::ambientGroundColor),
                field("ambientIntensity", &AtmosphereLook::ambientIntensity),
                field("cloudCover", &AtmosphereLook::cloudCover),
                field("cloudColor", &AtmosphereLook::cloudColor),
                field("cloudScale", &AtmosphereLook::cloudScale),
                field("sunColor", &AtmosphereLook::sunColor),
                field("sunIntensity", &AtmosphereLook::sunIntensity));
// Ties a look to a position. Like AtmosphereLook it is registered as a struct and not as a
// component, being a value that belongs to an Atmosphere.
REGISTER_STRUCT(AtmosphereAnchor, field("position", &AtmosphereAnchor::position),
                field("look", &AtmosphereAnchor::look));
// Looks and anchors are separate keys, with one blendTime for the whole component and none for a
// single look.
REGISTER_COMPONENT(Atmosphere, field("looks", &Atmosphere::looks), field("anchors", &Atmosphere::anchors),
                   field("blendTime", &Atmosphere::blendTime));

// The modes registered above for depthTextureMode are None and Depth. No default or range is given
// in these lines, here or for the other types.
REGISTER_COMPONENT(Camera, field("fieldOfView", &Camera::fieldOfView),
                   field("nearClipPlane", &Camera::nearClipPlane),
                   field("farClipPlane", &Camera::farClipPlane),
                   field("depthTextureMode", &Camera::depthTextureMode));

// There is no key for a direction, so these fields set only the light's colour, its strength and
// its shadows.
REGISTER_COMPONENT(Light, field("color", &Light::color), field("intensity", &Light::intensity),
                   field("shadows", &Light::shadows), field("shadowStrength", &Light::shadowStrength));

// Six colours, one for each kind of part, come first; stateName and speed can be given in content
// as well.
REGISTER_COMPONENT(PrimitiveCharacter, field("bodyColor", &PrimitiveCharacter::bodyColor),
                   field("skinColor", &PrimitiveCharacter::skinColor),
                   field("legColor", &PrimitiveCharacter::legColor),
                   field("shoeColor", &PrimitiveCharacter::shoeColor),
                   field("eyeColor", &PrimitiveCharacter::eyeColor),
                   field("hairColor", &PrimitiveCharacter::hairColor),
                   field("poseBlendTime", &PrimitiveCharacter::poseBlendTime),
                   field("stateName", &PrimitiveCharacter::stateName),
                   field("speed", &PrimitiveCharacter::speed));

// The effect itself is picked by preset, from the four names registered in ParticlePreset; the
// other keys only adjust how that preset plays.
REGISTER_COMPONENT(ParticleEffect, field("preset", &ParticleEffect::preset),
                   field("playOnAwake", &ParticleEffect::playOnAwake), field("loop", &ParticleEffect::loop),
                   field("sizeScale", &ParticleEffect::sizeScale), field("seed", &ParticleEffect::seed));

// No key chooses a camera, since the render system draws all labels with the main one.
REGISTER_COMPONENT(WorldLabel, field("text", &WorldLabel::text), field("fontSize", &WorldLabel::fontSize),
                   field("color", &WorldLabel::color), field("bold", &WorldLabel::bold),
                   field("maxDistance", &WorldLabel::maxDistance), field("outline", &WorldLabel::outline),
                   field("outlineColor", &WorldLabel::outlineColor),
                   field("minPixelSize", &WorldLabel::minPixelSize),
                   field("maxPixelSize", &WorldLabel::maxPixelSize));

REGISTER_COMPONENT(AnimatorPoseSource, field("speedParameter", &AnimatorPoseSource::speedParameter));

// Gathers the registrations above under RegisterRenderTypes, the function declared in the header.
// All fifteen types appear here once, though not in the order of the blocks above; a type
// registered in this file should be added to the list too.
REGISTRATION_MODULE(RegisterRenderTypes, AnimatorPoseSource, MeshKind, DepthTextureMode, TilePattern,
                    ParticlePreset, Material, MeshRenderer, AtmosphereLook, AtmosphereAnchor, Atmosphere,
                    Camera, Light, PrimitiveCharacter, ParticleEffect, WorldLabel);

}  // namespace engine
