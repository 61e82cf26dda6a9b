// A picture shelf with no pictures, for tests that walk a scene without a window: every pose
// falls back to its lean and word, and no control of a last frame is in the way.
#pragma once
#include <string>
#include <vector>

#include "view/scene_walk.h"

struct NoPictures : view::PictureShelf {
    bool HasPicture(const std::string&) override { return false; }
    const std::vector<Area>& ControlsLastFrame() const override { return none; }
    std::vector<Area> none;
};
