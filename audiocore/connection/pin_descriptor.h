#pragma once

// Declaration of one modulation pin of a processor.

#include <cstdint>

namespace Tolvek::AudioCore::Connection
{

inline constexpr int32_t kTargetDirection = 0;
inline constexpr int32_t kSourceDirection = 1;

struct PinDescriptor
{
    // Pin index within its module (sources and targets numbered separately);
    // a descriptor handed out by a dock holds the full pin id here instead.
    int32_t pin = 0;
    int32_t bipolar = 0;  // 1: values span -1..1, 0: 0..1
    int32_t isSource = 0; // non-zero: the module writes it; 0: it reads it
    int32_t combine = 0;  // targets only: 0 connections add, 1 they multiply
};

} // namespace Tolvek::AudioCore::Connection
