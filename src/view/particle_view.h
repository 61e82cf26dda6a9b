// The picture of a particle system: a small CPU simulation of soft puffs, driven by the
// engine's state (playing, emitting, the rate over time, restarts and clears). Each system
// has one view, owned by the renderer, keyed by the system's identity.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {
class ParticleSystem;
}

namespace view {

class ParticleView {
public:
    struct Particle {
        engine::Vector2 position;  // in the emitter's local space, canvas units
        engine::Vector2 velocity;
        float age = 0;
        float life = 1;
        float size = 20;
    };

    // `seed` picks this view's own random stream: the game's random generator is never touched.
    ParticleView(const std::string& name, uint32_t seed);

    // Follows the system's state for one frame of `dt` scaled seconds; `area` is the emitter's
    // rectangle (its size), from which particles start.
    void Step(const engine::ParticleSystem& system, engine::Vector2 area, float dt);

    const std::vector<Particle>& Particles() const { return particles; }
    // Alpha of a particle, 0..1: it fades over its life.
    static float Alpha(const Particle& p);
    // Drawn diameter of a particle: it grows as it drifts.
    static float Diameter(const Particle& p);
    engine::Color Tint() const { return tint; }

    static constexpr size_t kMaxParticles = 400;

private:
    float Uniform(float lo, float hi);
    void Spawn(engine::Vector2 area);

    std::vector<Particle> particles;
    engine::Color tint;
    uint32_t rng;
    uint32_t playSerial = 0;
    uint32_t clearSerial = 0;
    float pending = 0;  // fraction of a particle owed by the emission rate
    bool first = true;
};

} // namespace view
