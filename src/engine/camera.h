// The camera (orthographic size: half the visible height in world units) and lights.
#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Camera : public ComponentOf<Camera> {
public:
    float orthographicSize = 5.05f;
    // The active scene's first shown camera, or nullptr.
    static Camera* main();
    const char* TypeName() const override { return "Camera"; }
};

class Light : public ComponentOf<Light> {
public:
    float intensity = 1;
    Color color;
    const char* TypeName() const override { return "Light"; }
};

} // namespace engine
