/*
 * Resolves text addresses to parameter tags and text values to normalized values. A fixed table
 * pairs each module name with its module id and the function returning its parameter table.
 * findParameter sends an address with a colon to byNumber and one with a dot to byName; both
 * return the tag built by makeTag from index and module id, plus a pointer to the catalogue spec.
 * normalizedFromText then converts a value's text through that spec's converter, trying the labels
 * of stepped values before parsing a number.
 */
#include "tools/engine/parameter_directory.h"

#include "parameter/component_ids.h"
#include "parameter/module_tables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace Vantle::Tools
{

namespace
{
namespace Id = Tolvek::Parameter::ComponentId;
namespace Tables = Tolvek::Parameter;

// byName and moduleById each return the first matching entry. Several modules share one table
// function, so Osc1 and Osc2 offer the same parameter names under different ids.
constexpr std::array kModules{
    ModuleName{"Osc1", Id::kOsc1, &Tables::MultiOscParameters},
    ModuleName{"Osc2", Id::kOsc2, &Tables::MultiOscParameters},
    ModuleName{"Noise", Id::kNoise, &Tables::NoiseParameters},
    ModuleName{"AmpEnv", Id::kAmpEnv, &Tables::EnvelopeParameters},
    ModuleName{"FilterEnv", Id::kFilterEnv, &Tables::EnvelopeParameters},
    ModuleName{"ModEnv", Id::kModEnv, &Tables::EnvelopeParameters},
    ModuleName{"Filter", Id::kFilter, &Tables::FilterParameters},
    ModuleName{"Lfo1", Id::kLfo1, &Tables::LfoParameters},
    ModuleName{"Lfo2", Id::kLfo2, &Tables::LfoParameters},
    ModuleName{"Amp", Id::kAmp, &Tables::AmplifierParameters},
    ModuleName{"Matrix", Id::kModMatrix, &Tables::MatrixParameters},
    ModuleName{"Mixer", Id::kMixer, &Tables::MixerParameters},
    ModuleName{"Voice", Id::kVoice, &Tables::VoiceMasterParameters},
    ModuleName{"Distortion", Id::kDistortion, &Tables::DistortionParameters},
    ModuleName{"Delay", Id::kStereoDelay, &Tables::DelayParameters},
    ModuleName{"Gate", Id::kStepSeq, &Tables::TGateParameters},
    ModuleName{"Slot1", Id::kSlot1, &Tables::SlotParameters},
    ModuleName{"Slot2", Id::kSlot2, &Tables::SlotParameters},
    ModuleName{"Slot3", Id::kSlot3, &Tables::SlotParameters},
    ModuleName{"Slot4", Id::kSlot4, &Tables::SlotParameters},
    ModuleName{"Slot5", Id::kSlot5, &Tables::SlotParameters},
    ModuleName{"Slot6", Id::kSlot6, &Tables::SlotParameters},
    ModuleName{"Slot7", Id::kSlot7, &Tables::SlotParameters},
    ModuleName{"Slot8", Id::kSlot8, &Tables::SlotParameters},
    ModuleName{"Route14", Id::kAmpEnvToAmpVolume, &Tables::SlotParameters},
    ModuleName{"Route15", Id::kKeyTrackToOsc1Pitch, &Tables::SlotParameters},
    ModuleName{"Route16", Id::kKeyTrackToOsc2Pitch, &Tables::SlotParameters},
    ModuleName{"Route19", Id::kPitchBendToOsc2Pitch, &Tables::SlotParameters},
    ModuleName{"Route20", Id::kPitchBendToOsc1Pitch, &Tables::SlotParameters},
    ModuleName{"Route21", Id::kVelocityToAmpVolume, &Tables::SlotParameters},
    ModuleName{"Route22", Id::kFilterEnvToCutoff, &Tables::SlotParameters},
    ModuleName{"Route32", Id::kKeyTrackToCutoff, &Tables::SlotParameters},
    ModuleName{"Route33", Id::kMixerToOsc1Level, &Tables::SlotParameters},
    ModuleName{"Route34", Id::kMixerToOsc2Level, &Tables::SlotParameters},
    ModuleName{"Route35", Id::kMixerToNoiseLevel, &Tables::SlotParameters},
    ModuleName{"Route39", Id::kExpressionVolumeToAmpVolume, &Tables::SlotParameters},
    ModuleName{"Route40", Id::kExpressionPanToAmpPan, &Tables::SlotParameters},
    ModuleName{"Route41", Id::kExpressionTuningToOsc1Pitch, &Tables::SlotParameters},
    ModuleName{"Route42", Id::kExpressionTuningToOsc2Pitch, &Tables::SlotParameters},
};

std::optional<int32_t> parseInt(std::string_view text)
{
    int32_t value = 0;
    // from_chars takes a leading minus but no plus sign or leading space, and the end check
    // refuses trailing text, so "12x" and an empty string give nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const ModuleName* moduleById(int32_t id)
{
    const auto found = std::find_if(kModules.begin(), kModules.end(),
                                    [id](const ModuleName& m) { return m.id == id; });
    return found == kModules.end() ? nullptr : &*found;
}

std::optional<ParameterRef> byNumber(std::string_view moduleText, std::string_view indexText)
{
    const auto id = parseInt(moduleText);
    const auto index = parseInt(indexText);
    if (!id || !index) return std::nullopt;
    const ModuleName* module = moduleById(*id);
    if (!module) return std::nullopt;
    // The index must be a key of that module's table; a number that parses but is not catalogued
    // yields nothing.
    const auto& table = module->table();
    const auto row = table.find(*index);
    if (row == table.end()) return std::nullopt;
    return ParameterRef{Tolvek::Parameter::makeTag(*index, *id), &row->second};
}

std::optional<ParameterRef> byName(std::string_view moduleText, std::string_view parameterText)
{
    // Names are compared exactly, case included, so "filter.cutoff" matches nothing.
    const auto module = std::find_if(kModules.begin(), kModules.end(),
                                     [&](const ModuleName& m) { return m.name == moduleText; });
    if (module == kModules.end()) return std::nullopt;
    // The table is walked in its own order and the first spec with the name wins.
    for (const auto& [index, spec] : module->table())
    {
        if (spec.name == parameterText)
            return ParameterRef{Tolvek::Parameter::makeTag(index, module->id), &spec};
    }
    return std::nullopt;
}

} // namespace

std::span<const ModuleName> moduleNames()
{
    return kModules;
}

std::optional<ParameterRef> findParameter(std::string_view address)
{
    // The colon is checked first, so an address holding one goes by number even if it also holds a
    // dot.
    if (const auto colon = address.find(':'); colon != std::string_view::npos)
        return byNumber(address.substr(0, colon), address.substr(colon + 1));
    // Only the first dot splits, so everything after it, later dots included, is the parameter
    // name.
    const auto dot = address.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return byName(address.substr(0, dot), address.substr(dot + 1));
}

float normalizedFromPlain(const Tolvek::Parameter::ParameterSpec& spec, float plain) noexcept
{
    const float normalized = spec.converter->toNormalized(plain);
    // A NaN or infinite result from the converter becomes 0 rather than passing a non-finite value
    // on; any other result is pinned to 0..1.
    return std::isfinite(normalized) ? std::clamp(normalized, 0.f, 1.f) : 0.f;
}

std::optional<float> normalizedFromText(const Tolvek::Parameter::ParameterSpec& spec,
                                        std::string_view text)
{
    const Tolvek::Parameter::IConverter& converter = *spec.converter;
    // A stepped parameter (a list, a note value, a step count) is matched by the text of each
    // of its steps first.
    const int32_t steps = converter.stepCount();
    // With stepCount 3 the candidates are normalized 0, 1/3, 2/3 and 1, four in all, each turned
    // to plain and then to its label; stepCount 0 skips the loop.
    for (int32_t step = 0; step <= steps && steps > 0; ++step)
    {
        const float plain = converter.toPlain(static_cast<float>(step) / static_cast<float>(steps));
        // The label must equal the text exactly, and the first matching step wins.
        if (converter.toString(plain) == text) return normalizedFromPlain(spec, plain);
    }
    // Otherwise the text is parsed in plain units; a failed or non-finite parse yields nothing,
    // and an out-of-range number is clamped by normalizedFromPlain.
    const auto plain = converter.fromString(std::string(text));
    if (!plain || !std::isfinite(*plain)) return std::nullopt;
    return normalizedFromPlain(spec, *plain);
}

} // namespace Vantle::Tools
