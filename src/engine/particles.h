// Particle systems: whether they play and emit, and the emission rate over time. The front
// end runs a small simulation from this state.
#pragma once
#include <cstdint>

#include "engine/object.h"

namespace engine {

class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    float rateOverTime = 10;

    void Play() {
        playing = true;
        emitting = true;
        ++playSerial;
    }
    // Stopping ends emission at once; without clearing, the particles already out fade away.
    void Stop(StopBehavior how = StopBehavior::StopEmitting) {
        emitting = false;
        playing = false;
        if (how == StopBehavior::StopEmittingAndClear) ++clearSerial;
    }
    void Clear() { ++clearSerial; }
    bool isPlaying() const { return playing; }
    bool isEmitting() const { return emitting; }
    uint32_t playSerial = 0;
    uint32_t clearSerial = 0;

    const char* TypeName() const override { return "ParticleSystem"; }

private:
    bool playing = false;
    bool emitting = false;
};

} // namespace engine
