#pragma once

// The texts of every list parameter, index 0 first. List converters copy them
// when they are built; the lists are built on first use and never change.

#include <array>
#include <string>

namespace Tolvek::Parameter
{

template <int K>
using TextList = std::array<std::string, K>;

const TextList<2>& OffOnList();
const TextList<2>& MonoStereoList();
// Shortest to longest note: T marks a triplet, D a dotted value.
const TextList<21>& NoteValueList();
// "Instant" followed by NoteValueList.
const TextList<22>& InstantNoteValueList();
const TextList<9>& FadeValueList();
const TextList<15>& FilterTypeList();
// Straight values, then triplets, then dotted ones.
const TextList<24>& StepSpeedList();
// After "---" (none), index for index the modulation slot's source pins.
const TextList<14>& ModSourceList();
// After "---" (none), index for index the modulation slot's target pins.
const TextList<33>& ModTargetList();
const TextList<3>& LfoSyncModeList();
const TextList<6>& LfoWaveList();
const TextList<4>& OscWaveList();

} // namespace Tolvek::Parameter
