#pragma once

// The editor's pixel art, drawn from code so every build makes the same files.

#include "resources/bitmaps/image.h"

namespace Vantle::Bitmaps
{

inline constexpr int kKnobFrames = 101;
inline constexpr int kKnobSize = 48; // one frame at scale 1
inline constexpr int kBackgroundWidth = 1885;
inline constexpr int kBackgroundHeight = 897;
inline constexpr int kWordMarkWidth = 202;
inline constexpr int kWordMarkHeight = 16;

// The editor background: a fine noise of two near-black greys.
IndexedImage darkNoise();

// The knob film strip: kKnobFrames frames of kKnobSize * scale pixels
// stacked vertically, the pointer turning in even steps from about seven
// o'clock through twelve to about five o'clock.
Image knobStrip(int scale);

// The product's word mark at kWordMarkWidth x kWordMarkHeight times scale.
Image wordMark(int scale);

} // namespace Vantle::Bitmaps
