// Puffs: emitted at the system's rate while it emits, drifting up and out, growing and fading.
// Stopping ends emission and lets the puffs already out fade away; a clear removes them at once.
#include "view/particle_view.h"

#include <algorithm>
#include <cmath>

#include "engine/particles.h"

namespace view {
namespace {
bool Contains(const std::string& s, const char* word) {
    std::string lower = s;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return lower.find(word) != std::string::npos;
}
} // namespace

ParticleView::ParticleView(const std::string& name, uint32_t seed) : rng(seed ? seed : 0x9e3779b9u) {
    // The gas stream is pale, the cloud and the blast are the colour of what they are: a
    // mustard that stands out on every shirt and place (green was lost on the hero's own).
    if (Contains(name, "gas"))
        tint = {0.98f, 0.90f, 0.50f, 1};
    else if (Contains(name, "blast") || Contains(name, "gameover") || Contains(name, "blow"))
        tint = {0.62f, 0.50f, 0.30f, 1};
    else
        tint = {0.91f, 0.78f, 0.24f, 1};
}

float ParticleView::Uniform(float lo, float hi) {
    // xorshift32: cheap, and private to this view.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return lo + (hi - lo) * static_cast<float>(rng >> 8) / 16777216.0f;
}

void ParticleView::Spawn(engine::Vector2 area) {
    if (particles.size() >= kMaxParticles) return;
    const float w = area.x > 0 ? area.x : 40;
    const float h = area.y > 0 ? area.y : 40;
    const float scale = std::clamp(std::min(w, h) / 120.0f, 0.4f, 2.5f);
    Particle p;
    p.position = {Uniform(-w, w) * 0.25f, Uniform(-h, h) * 0.25f};
    p.velocity = {Uniform(-45, 45) * scale, Uniform(25, 110) * scale};
    p.life = Uniform(0.8f, 1.6f);
    p.size = Uniform(18, 34) * scale;
    particles.push_back(p);
}

void ParticleView::Step(const engine::ParticleSystem& system, engine::Vector2 area, float dt) {
    if (first) {
        playSerial = system.playSerial;
        clearSerial = system.clearSerial;
        first = false;
    }
    if (system.clearSerial != clearSerial) {
        clearSerial = system.clearSerial;
        particles.clear();
        pending = 0;
    }
    if (system.playSerial != playSerial) {  // a (re)start begins a fresh stream
        playSerial = system.playSerial;
        pending = 0;
    }
    if (dt <= 0) return;
    for (Particle& p : particles) {
        p.age += dt;
        p.position += p.velocity * dt;
        p.velocity *= std::pow(0.55f, dt);  // the air slows a puff
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.life; }),
                    particles.end());
    if (system.isEmitting() && system.rateOverTime > 0) {
        pending += system.rateOverTime * dt;
        while (pending >= 1) {
            Spawn(area);
            pending -= 1;
        }
    }
}

float ParticleView::Alpha(const Particle& p) {
    const float t = p.life > 0 ? p.age / p.life : 1;
    const float in = std::min(1.0f, t * 8);  // a quick appearance, then a slow fade
    return std::clamp(in * (1 - t) * 0.85f, 0.0f, 1.0f);
}

float ParticleView::Diameter(const Particle& p) {
    const float t = p.life > 0 ? p.age / p.life : 1;
    return p.size * (1 + 0.9f * t);
}

} // namespace view
