#pragma once

// What one modulation slot hands to the target pin it feeds: its current
// scale and its current source value. Target pins hold plain pointers to it
// and combine all connections when a module reads them. Written by the slot
// once per run, read in the same run on the same audio thread.

namespace Tolvek::Components::Modulation
{

struct Connection
{
    float amount = 1.f; // nominally -1..1
    float value = 0.f;  // 0..1 or -1..1, in the target's polarity
};

} // namespace Tolvek::Components::Modulation
