// Whether the HUD's words read against what is behind them, judged from the frame as drawn: the
// letters found by their own colour in the text's box, and the band round them (a quarter of
// their height deep) taken as their backdrop.
#pragma once
#include <string>
#include <vector>

#include "view/layout.h"

namespace view {

// What a backdrop round a text's letters is like, its pixels against the letters' colour.
struct Backdrop {
    int pixels = 0;          // in the band round the letters
    float medianContrast = 0;  // luminance contrast ratio, 1 to 21
    float sameShare = 0;     // the share whose contrast is under 2:1: as dark, or as light, as the letters
};

// The backdrop round the letters of a text drawn in `colour` (0xRRGGBB) inside `box` (canvas
// pixels); none (0 pixels) where no letters of that colour are found.
Backdrop BackdropOf(const FramePixels& frame, CanvasShape canvas, const Box& box, uint32_t colour, float alpha);

// The overlay's texts that do not read (view/legibility.cpp): a median contrast with their
// backdrop under 3:1 (yellow on a cream wall), or, for a text on no card of its own, more than
// 4 % of the band round the letters as dark or as light as they are (a tree's outline through
// the line, a card's frame under a score's floating points).
std::vector<std::string> LegibilityFaults(const std::vector<Placed>& placed, CanvasShape canvas, const FramePixels& frame);

} // namespace view
