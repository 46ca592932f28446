#pragma once
// CPU particle effects from presets: the checkpoint firework, the win firework, the puff of
// a skin change and the confetti of a finish. Particles live in world space (they stay where they were born
// when the object moves) and advance with game time; the renderer draws them as soft glowing dots. Each
// effect draws from its own seeded generator, so effects never shift the game's random sequence and a run
// with the same seed looks the same.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

enum class ParticlePreset { CheckpointFirework = 0, WinFirework = 1, SkinChangePuff = 2, Confetti = 3 };

struct Particle {
    Vector3 position, velocity;  // metres, m/s
    Color color;
    float startSize = 0.1f, endSize = 0;  // metres across, over the life
    float life = 1, age = 0;              // seconds
    float drag = 0;                       // 1/s, velocity lost per second
    float gravity = 0;                    // m/s² along y
    bool additive = true;                 // glows (adds light) or covers (blends)
    bool rocket = false;                  // bursts into sparks when its life ends
    int burst = -1;                       // the burst a rocket carries
    float trailTimer = 0;

    float Progress() const { return life > 0 ? age / life : 1.0f; }
    float Size() const;
    Color CurrentColor() const;  // alpha fades out toward the end of the life
};

class ParticleEffect : public Component {
public:
    ParticlePreset preset = ParticlePreset::CheckpointFirework;
    bool playOnAwake = false;  // starts when the object first becomes active
    bool loop = false;         // starts again once everything has burnt out
    float sizeScale = 1;       // multiplies sizes, speeds and spread (a bigger or smaller show)
    uint32_t seed = 0;         // 0 picks one from the object's id

    void Play();
    // Stops emitting; live particles burn out unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // True from Play until it stops emitting and its last particle is gone.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }

    const std::vector<Particle>& Particles() const { return particles_; }
    // Advances the effect by `dt` seconds (Update does this with the game's frame time).
    void Simulate(float dt);

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Burst {
        float at;        // seconds after Play
        Vector3 offset;  // from the object, metres
        int count;
        float speedMin, speedMax;
        Color colorA, colorB;
        bool rocket;  // rises first, bursts at the top
        bool puff;
        bool confetti;  // thrown up in a cone, then drifts down slowly
    };
    void Schedule();
    void Emit(const Burst& b, const Vector3& at, std::vector<Particle>& out);
    float Next01();

    std::vector<Particle> particles_;
    std::vector<Burst> bursts_;
    // Scratch lists of one Simulate call, kept so their room is reused.
    std::vector<Particle> fresh_, born_;
    size_t nextBurst_ = 0;
    float elapsed_ = 0;
    bool playing_ = false, emitting_ = false, stopped_ = false;
    uint32_t rng_ = 0;
};

}  // namespace engine
