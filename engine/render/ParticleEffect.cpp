/*
 * Runs firework, puff and confetti effects on the CPU. Play seeds the generator and has Schedule
 * turn the preset into a list of timed bursts; Simulate then walks that list, launching rockets or
 * calling Emit for sparks, and moves, bursts and removes particles. Rockets carry an index into
 * the burst list and set off their sparks when their life ends. The flags for emitting, playing
 * and stopped decide together when an effect is over and whether it loops. Random choices come
 * from Next01, so the order of the draws is part of what a seed reproduces.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

const Color PALETTE[] = {
    {1.0f, 0.84f, 0.22f},  // gold
    {0.25f, 0.88f, 1.0f},  // cyan
    {1.0f, 0.32f, 0.78f},  // pink
    {0.52f, 1.0f, 0.32f},  // lime
    {1.0f, 0.48f, 0.16f},  // orange
    {0.70f, 0.50f, 1.0f},  // violet
};
constexpr int PALETTE_SIZE = static_cast<int>(std::size(PALETTE));

constexpr float ROCKET_RISE = 0.55f;   // seconds from launch to burst
constexpr float TRAIL_EVERY = 0.022f;  // seconds between trail sparks
// Sparks beyond this are dropped: a runaway loop cannot eat the frame.
constexpr size_t MAX_PARTICLES = 4000;

}  // namespace

float Particle::Size() const {
    // The clamp matters because age can pass life within a step, and an unclamped blend would run
    // beyond endSize.
    return Mathf::LerpUnclamped(startSize, endSize, Mathf::Clamp01(Progress()));
}

Color Particle::CurrentColor() const {
    Color c = color;
    // The fade takes the last 45% of the life: at Progress 0.775 the ramp's input is 0.225 / 0.45
    // = 0.5, so half the alpha is left.
    c.a *= 1.0f - Mathf::SmoothStep(0, 1, (Progress() - 0.55f) / 0.45f);
    return c;
}

// Gives a value from 0 up to but not including 1. The state must not be 0, since xorshift would
// then return 0 for ever; Play sees to that before the first draw.
float ParticleEffect::Next01() {
    // xorshift32: small, fast and ours alone.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is just below 1 and cannot round
    // up to it.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::Start() {
    if (playOnAwake) Play();
}

void ParticleEffect::Play() {
    // Seeding happens once, so a replay or a loop carries on the sequence and looks different from
    // the round before. For the same reason a seed changed after the first Play has no effect. A
    // nonzero seed is used as it is: its upper half is 0, so the fold leaves 5 as 5.
    if (rng_ == 0) {
        uint64_t id = seed ? seed : GetInstanceID() * 2654435761u + 1;
        rng_ = static_cast<uint32_t>(id ^ (id >> 32));
        if (rng_ == 0) rng_ = 0x9E3779B9u;
    }
    elapsed_ = 0;
    nextBurst_ = 0;
    // Must come after the seeding, because Schedule draws colours and positions. Particles still
    // alive are left to burn out beside the new show.
    Schedule();
    playing_ = emitting_ = true;
    stopped_ = false;
}

// Rockets already in the air still burst after a stop without `clear`, since Simulate does not ask
// emitting_ before setting them off. The effect therefore counts as playing until the list is
// empty.
void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    stopped_ = true;  // a stopped effect does not loop back by itself
    if (clear) particles_.clear();
    playing_ = !particles_.empty();
}

void ParticleEffect::Clear() {
    particles_.clear();
    // While bursts are still due the effect goes on playing, and the next one fills the list
    // again.
    if (!emitting_) playing_ = false;
}

// Bursts must be added in rising order of `at`: Simulate looks only at the next one and would hold
// back an earlier burst listed behind a later one.
void ParticleEffect::Schedule() {
    bursts_.clear();
    float s = sizeScale > 0 ? sizeScale : 1.0f;
    // Next01 stays below 1, so the index runs from 0 to 5: a draw of 0.5 gives 3, lime.
    auto pick = [&] { return PALETTE[static_cast<int>(Next01() * PALETTE_SIZE) % PALETTE_SIZE]; };
    switch (preset) {
        case ParticlePreset::CheckpointFirework: {
            const Vector3 offsets[] = {{0, 3.3f, 0}, {-1.0f, 2.7f, 0.4f}, {1.0f, 3.0f, -0.4f}};
            for (int i = 0; i < 3; ++i) {
                bursts_.push_back(
                    {0.25f * i, offsets[i] * s, 55, 3.0f * s, 4.8f * s, pick(), pick(), true, false, false});
            }
            break;
        }
        case ParticlePreset::WinFirework: {
            // Seven rockets 0.38 s apart, the last at 2.28 s, bursting 4.5 to 7 metres up before
            // scaling.
            for (int i = 0; i < 7; ++i) {
                Vector3 at((Next01() * 2 - 1) * 4.5f, 4.5f + Next01() * 2.5f, (Next01() * 2 - 1) * 3.0f);
                bursts_.push_back(
                    {0.38f * i, at * s, 90, 4.5f * s, 7.5f * s, pick(), pick(), true, false, false});
            }
            break;
        }
        case ParticlePreset::SkinChangePuff:
            bursts_.push_back({0, Vector3(0, 1.0f, 0) * s, 34, 1.6f * s, 3.2f * s, Color(0.96f, 0.96f, 1.0f),
                               Color(1.0f, 0.9f, 0.62f), false, true, false});
            break;
        case ParticlePreset::Confetti:
            // Three volleys, each a mix of two colours, so the shower keeps going a while.
            for (int i = 0; i < 3; ++i) {
                bursts_.push_back({0.45f * i, Vector3(0, 0.2f, 0) * s, 120, 7.0f * s, 12.0f * s, pick(),
                                   pick(), false, false, true});
            }
            break;
    }
    // Room for every particle the schedule can have alive at once (each burst's sparks, and a
    // rocket with its trail), so a playing effect never grows its lists frame by frame.
    const float amount = QualitySettings::Current().particleAmount;
    // 0.55 / 0.022 gives 25 trail sparks for one flight, and the 8 are spare. For WinFirework at
    // amount 1 the sum is 7 * (90 + 1 + 33) = 868.
    const size_t trail = static_cast<size_t>(ROCKET_RISE / TRAIL_EVERY) + 8;
    size_t most = 0;
    for (const Burst& b : bursts_) {
        // Keep this the same as the count in Emit, or the reserved room no longer fits what is
        // emitted.
        most += static_cast<size_t>(std::max(1L, std::lround(b.count * amount)));
        if (b.rocket) most += 1 + trail;
    }
    most = std::min(most, MAX_PARTICLES);
    particles_.reserve(most);
    born_.reserve(most);
    fresh_.reserve(most);
}

// Appends to `out` and leaves particles_ alone, because Simulate calls this while looping over
// particles_, where growth could invalidate its iterators.
void ParticleEffect::Emit(const Burst& b, const Vector3& at, std::vector<Particle>& out) {
    float s = sizeScale > 0 ? sizeScale : 1.0f;
    auto pick = [&] { return PALETTE[static_cast<int>(Next01() * PALETTE_SIZE) % PALETTE_SIZE]; };
    // The quality preset thins the sparks out; every burst keeps at least one.
    float amount = QualitySettings::Current().particleAmount;
    int count = std::max(1, static_cast<int>(std::lround(b.count * amount)));
    // The cap counts both lists, as `out` is merged later: with 3990 live particles and an empty
    // `out`, a burst of 55 yields 10 sparks.
    for (int i = 0; i < count && particles_.size() + out.size() < MAX_PARTICLES; ++i) {
        // A direction spread evenly over the sphere.
        float z = Next01() * 2 - 1, phi = Next01() * 2 * Mathf::PI, r = std::sqrt(std::max(0.0f, 1 - z * z));
        // Drawing the height evenly is what spreads the sparks: slices of a sphere of equal height
        // have equal area, while an evenly drawn pitch would crowd the poles.
        Vector3 dir(r * std::cos(phi), z, r * std::sin(phi));
        Particle p;
        float speed = Mathf::LerpUnclamped(b.speedMin, b.speedMax, Next01());
        p.color = Next01() < 0.5f ? b.colorA : b.colorB;
        if (b.confetti) {
            // Up and outward, no lower than 55 degrees above the horizon.
            dir.y = 0.82f + 0.18f * std::fabs(dir.y);
            // The lowest case is a level direction: y becomes 0.82 beside a horizontal length of
            // 1, which is about 39 degrees up. Normalizing keeps `speed` the true launch speed.
            dir = dir.Normalized();
            // Replaces the even choice above: 40% colorA, half of the remaining 60% colorB, and
            // the last 30% any palette colour.
            p.color = Next01() < 0.4f ? b.colorA : Next01() < 0.5f ? b.colorB : pick();
            p.position = at + Vector3(dir.x, 0, dir.z) * (0.4f * s);
            p.velocity = dir * speed;
            p.life = 2.6f + 1.4f * Next01();
            p.startSize = p.endSize = (0.14f + 0.08f * Next01()) * s;
            p.drag = 1.6f;  // paper: it soon loses its speed and floats
            p.gravity = -2.2f;
            p.additive = false;
        } else if (b.puff) {
            // Folds the lower half of the sphere upward and keeps y at 0.2 or more, so the puff
            // rises from its centre.
            dir.y = std::fabs(dir.y) * 0.8f + 0.2f;
            p.position = at + dir * (0.3f * s * Next01());
            p.velocity = dir.Normalized() * speed;
            p.life = 0.5f + 0.35f * Next01();
            p.startSize = 0.32f * s;
            p.endSize = 0.95f * s;
            p.drag = 5.0f;
            p.gravity = 0.6f;
            p.additive = false;
            p.color.a = 0.9f;
        } else {
            // Sparks cover rather than add: a firework in daylight must keep its colours
            // against a bright sky.
            p.position = at;
            p.velocity = dir * speed;
            p.life = 1.0f + 0.6f * Next01();
            p.startSize = (0.26f + 0.1f * Next01()) * s;
            p.endSize = 0.05f * s;
            p.drag = 1.1f;
            p.gravity = -3.5f;
            p.additive = false;
            if (Next01() < 0.15f) p.color = Color(1, 1, 0.92f);  // a little white glitter
        }
        out.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    // NaN fails the `dt <= 0` test, so it needs the finite check; one such step would spoil ages
    // and positions for good.
    if (!playing_ || dt <= 0 || !std::isfinite(dt)) return;
    elapsed_ += dt;
    Vector3 origin = GetTransform().Position();
    // A loop, because one long step can pass several start times: a first step of 0.6 s launches
    // all three CheckpointFirework bursts (0, 0.25 and 0.5 s).
    while (emitting_ && nextBurst_ < bursts_.size() && bursts_[nextBurst_].at <= elapsed_) {
        const Burst& b = bursts_[nextBurst_];
        if (b.rocket && particles_.size() < MAX_PARTICLES) {
            // Launch so the rocket stops rising at the burst height after ROCKET_RISE seconds.
            Particle r;
            float h = std::max(0.5f, b.offset.y);
            // Constant braking from v0 to rest over the rise covers v0 * ROCKET_RISE / 2, hence
            // this speed. A height of 3.3 gives v0 = 12 and a gravity of about -21.8. It holds
            // only because a rocket keeps the default drag of 0.
            float v0 = 2.0f * h / ROCKET_RISE;
            r.position = origin + Vector3(b.offset.x, 0, b.offset.z);
            r.velocity = {0, v0, 0};
            r.gravity = -v0 / ROCKET_RISE;
            r.life = ROCKET_RISE;
            r.startSize = r.endSize = 0.16f * sizeScale;
            r.color = Color(1, 0.92f, 0.7f);
            r.rocket = true;
            r.burst = static_cast<int>(nextBurst_);
            particles_.push_back(r);
        } else {
            // Bursts without a rocket go off at once. A rocket burst also comes here when the list
            // is full, and Emit then adds nothing.
            fresh_.clear();
            Emit(b, origin + b.offset, fresh_);
            particles_.insert(particles_.end(), fresh_.begin(), fresh_.end());
        }
        ++nextBurst_;
    }
    // New particles wait in their own list, since adding to particles_ inside the loop over it
    // would invalidate the loop. They start moving in the next step.
    std::vector<Particle>& born = born_;
    born.clear();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += p.gravity * dt;
        // The exponential keeps the slowdown the same at any frame rate and cannot reverse the
        // motion: drag 5 over 0.25 s leaves 0.29 of the speed, where 1 - drag * dt would give
        // -0.25.
        p.velocity *= std::exp(-p.drag * dt);
        p.position += p.velocity * dt;
        if (p.rocket) {
            p.trailTimer += dt;
            // The remainder carries over, so the spacing does not depend on the frame rate: a step
            // of 0.05 s drops two sparks and keeps 0.006 s.
            while (p.trailTimer >= TRAIL_EVERY) {
                p.trailTimer -= TRAIL_EVERY;
                Particle t;
                t.position = p.position;
                t.velocity = {(Next01() - 0.5f) * 0.4f, -0.6f, (Next01() - 0.5f) * 0.4f};
                t.life = 0.35f + 0.2f * Next01();
                t.startSize = 0.09f * sizeScale;
                t.endSize = 0.01f;
                t.color = Color(1, 0.75f, 0.35f);
                born.push_back(t);
            }
        }
    }
    // Rockets that reached the top burst where they are.
    for (const Particle& p : particles_) {
        // Has to run before the erase below, which removes these same rockets. The index is
        // checked because Play rebuilds bursts_ and may leave it shorter.
        if (p.rocket && p.age >= p.life && p.burst >= 0 && p.burst < static_cast<int>(bursts_.size())) {
            Emit(bursts_[p.burst], p.position, born);
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    for (Particle& p : born) {
        if (particles_.size() >= MAX_PARTICLES) break;
        particles_.push_back(p);
    }
    // With the last burst launched, a rocket in flight still owes its sparks, so emitting ends
    // only when none is left.
    if (emitting_ && nextBurst_ >= bursts_.size()) {
        bool rocketsLeft = false;
        for (const Particle& p : particles_) rocketsLeft = rocketsLeft || p.rocket;
        if (!rocketsLeft) emitting_ = false;
    }
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
        // Play resets the clock and the burst index, so the new round's first burst goes off in
        // the next step.
        if (loop && !stopped_) Play();
    }
}

void ParticleEffect::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleEffect::OnEnable() {
    RenderRegistry<ParticleEffect>::Add(this);
}
void ParticleEffect::OnDisable() {
    RenderRegistry<ParticleEffect>::Remove(this);
}

}  // namespace engine
