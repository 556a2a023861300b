/*
 * Defines each process-wide converter as a function-local static, built thread-safely on its first
 * call. Every later call returns a reference to the same object, so the pointers that table rows
 * store stay valid until the program exits. List converters copy their texts from the string lists
 * when built. Each StringList size must equal the length of the list it reads, since both are
 * std::array<std::string, K>; a mismatch fails to compile.
 */
#include "parameter/shared_converters.h"

#include "parameter/string_lists.h"

namespace Tolvek::Parameter
{

const Linear<0>& detuneConverter()
{
    static const Linear<0> instance(-100.f, 100.f);
    return instance;
}

const Linear<0>& pitchConverter()
{
    static const Linear<0> instance(-48.f, 48.f);
    return instance;
}

const Linear<0>& polyphonyConverter()
{
    // The lower bound 1 means no setting asks for zero voices.
    static const Linear<0> instance(1.f, 16.f);
    return instance;
}

const Linear<0>& pitchBendRangeConverter()
{
    static const Linear<0> instance(1.f, 64.f);
    return instance;
}

const Linear<0>& stepLengthConverter()
{
    // The TGate table's plain default of 8 steps lies inside this 2..32 range.
    static const Linear<0> instance(2.f, 32.f);
    return instance;
}

const Linear<1>& percentConverter()
{
    static const Linear<1> instance(0.f, 100.f);
    return instance;
}

const Linear<1>& bipolarPercentConverter()
{
    static const Linear<1> instance(-100.f, 100.f);
    return instance;
}

const Linear<1>& oscSyncConverter()
{
    static const Linear<1> instance(0.f, 48.f);
    return instance;
}

const Linear<1>& pulseWidthConverter()
{
    static const Linear<1> instance(50.f, 99.f);
    return instance;
}

const Linear<1>& delayTimeConverter()
{
    static const Linear<1> instance(1.f, 1500.f);
    return instance;
}

const Linear<1>& tuningConverter()
{
    static const Linear<1> instance(-120.f, 120.f);
    return instance;
}

const Linear<2>& densityConverter()
{
    static const Linear<2> instance(1.f, 9.f);
    return instance;
}

const Linear<3>& glideTimeConverter()
{
    // The lower end is 0.001 s rather than 0, so the shortest glide is one millisecond.
    static const Linear<3> instance(0.001f, 1.f);
    return instance;
}

const Exponential<1>& cutoffConverter()
{
    static const Exponential<1> instance(20.f, 22050.f, 664.0784f);
    return instance;
}

const Exponential<1>& loCutConverter()
{
    static const Exponential<1> instance(20.f, 1000.f, 141.42134f);
    return instance;
}

const Exponential<1>& hiCutConverter()
{
    static const Exponential<1> instance(1000.f, 22050.f, 4695.7427f);
    return instance;
}

const Exponential<2>& spreadConverter()
{
    static const Exponential<2> instance(0.f, 200.f, 25.f);
    return instance;
}

const Exponential<2>& lfoRateConverter()
{
    static const Exponential<2> instance(0.01f, 30.f, 1.f);
    return instance;
}

const Exponential<3>& envelopeTimeConverter()
{
    static const Exponential<3> instance(0.f, 32.f, 1.f);
    return instance;
}

const Exponential<3>& contourConverter()
{
    // Minimum and maximum are given in falling order: normalized 0 is the 4 s end and 1 the 0.001
    // s end, so higher settings give shorter times.
    static const Exponential<3> instance(4.f, 0.001f, 0.25f);
    return instance;
}

const Dezibel<1>& volumeDbConverter()
{
    // The top end is 0 dB, so no setting maps above unity gain.
    static const Dezibel<1> instance(-96.f, 0.f);
    return instance;
}

const Ratio& ratioConverter()
{
    static const Ratio instance(-100.f, 100.f);
    return instance;
}

const NoiseColor& noiseColorConverter()
{
    // The range is centred on 0, the plain value that NoiseColor shows as "White".
    static const NoiseColor instance(-100.f, 100.f);
    return instance;
}

const StringList<2, 0>& offOnConverter()
{
    // Two entries give a step count of 1, so the host shows a two-state switch.
    static const StringList<2, 0> instance(OffOnList());
    return instance;
}

const StringList<2, 0>& monoStereoConverter()
{
    static const StringList<2, 0> instance(MonoStereoList());
    return instance;
}

const StringList<3, 0>& lfoSyncModeConverter()
{
    static const StringList<3, 0> instance(LfoSyncModeList());
    return instance;
}

const StringList<4, 0>& oscWaveConverter()
{
    static const StringList<4, 0> instance(OscWaveList());
    return instance;
}

const StringList<6, 0>& lfoWaveConverter()
{
    static const StringList<6, 0> instance(LfoWaveList());
    return instance;
}

const StringList<9, 0>& fadeValueConverter()
{
    static const StringList<9, 0> instance(FadeValueList());
    return instance;
}

const StringList<14, 0>& modSourceConverter()
{
    static const StringList<14, 0> instance(ModSourceList());
    return instance;
}

const StringList<15, 0>& filterTypeConverter()
{
    static const StringList<15, 0> instance(FilterTypeList());
    return instance;
}

const StringList<21, 0>& noteValueConverter()
{
    static const StringList<21, 0> instance(NoteValueList());
    return instance;
}

const StringList<21, 1>& reversedNoteValueConverter()
{
    // Built from the same NoteValueList as noteValueConverter; Reversed = 1 flips only this copy
    // in the constructor, and the shared list keeps its order.
    static const StringList<21, 1> instance(NoteValueList());
    return instance;
}

const StringList<22, 0>& instantNoteValueConverter()
{
    // Holds 22 entries, so note value i of noteValueConverter sits at index i + 1 here.
    static const StringList<22, 0> instance(InstantNoteValueList());
    return instance;
}

const StringList<24, 0>& stepSpeedConverter()
{
    static const StringList<24, 0> instance(StepSpeedList());
    return instance;
}

const StringList<33, 0>& modTargetConverter()
{
    // Holds 33 entries, one per target text, and modulation slot rows choose among them.
    static const StringList<33, 0> instance(ModTargetList());
    return instance;
}

} // namespace Tolvek::Parameter
