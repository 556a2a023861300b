/*
 * Tests how the edit controller loads the processor's saved state: an XML preset document holding
 * one plain value per stored parameter, keyed by the decimal tag. Document writes such a stream
 * with VstXmlPreset, and kEngineModules with findSpec mirror the engine's parameter tables, so
 * expected normalized values and texts come from the same converters the engine uses. The tests
 * cover a full document, a partial one, values that are not numbers, beyond float range or beyond
 * a parameter's range, unreadable streams, a foreign class id, failed allocations, and how often
 * an editor is notified of a load.
 */
#include "plugin/edit_controller.h"

#include "tests/plugin/controller_host.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/vst/state_stream_bytes.h"
#include "tools/vsthost/memory_stream.h"

#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "plugin/plugin_ids.h"
#include "vst/platform_helpers.h"
#include "vst/vst_xml_preset.h"

#include "base/source/fobject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::ControllerHost;
using Vantle::VstHost::MemoryStream;
namespace P = Tolvek::Parameter;

namespace
{

// Every module of the engine with its table, the routes the host never sees
// included: this is what the processor saves.
struct EngineModule
{
    // Module number, the low 16 bits of a tag.
    int32 id;
    // Table keyed by a parameter's index within the module, the high 16 bits of a tag.
    const P::ParameterTable& (*table)();
};

// Ids 12, 17, 18, 38 and 43 do not appear; several modules share one table, so an index means the
// same kind of parameter in each of them.
const EngineModule kEngineModules[] = {
    {1, &P::MultiOscParameters}, {2, &P::MultiOscParameters},  {3, &P::NoiseParameters},
    {4, &P::EnvelopeParameters}, {5, &P::EnvelopeParameters},  {6, &P::FilterParameters},
    {7, &P::LfoParameters},      {8, &P::AmplifierParameters}, {9, &P::MatrixParameters},
    {10, &P::MixerParameters},   {11, &P::LfoParameters},      {13, &P::VoiceMasterParameters},
    {14, &P::SlotParameters},    {15, &P::SlotParameters},     {16, &P::SlotParameters},
    {19, &P::SlotParameters},    {20, &P::SlotParameters},     {21, &P::SlotParameters},
    {22, &P::SlotParameters},    {23, &P::SlotParameters},     {24, &P::SlotParameters},
    {25, &P::SlotParameters},    {26, &P::SlotParameters},     {27, &P::SlotParameters},
    {28, &P::SlotParameters},    {29, &P::EnvelopeParameters}, {30, &P::SlotParameters},
    {31, &P::SlotParameters},    {32, &P::SlotParameters},     {33, &P::SlotParameters},
    {34, &P::SlotParameters},    {35, &P::SlotParameters},     {36, &P::DistortionParameters},
    {37, &P::DelayParameters},   {39, &P::SlotParameters},     {40, &P::SlotParameters},
    {41, &P::SlotParameters},    {42, &P::SlotParameters},     {44, &P::TGateParameters},
};

// Splits the tag as makeTag builds it: 0x10006 is index 1 of module 6. Null when the module or the
// index is unknown.
const P::ParameterSpec* findSpec(ParamID tag)
{
    for (const EngineModule& module : kEngineModules)
        if (module.id == int32(tag & 0xFFFF))
        {
            const auto& table = module.table();
            const auto row = table.find(int32(tag >> 16));
            return row == table.end() ? nullptr : &row->second;
        }
    return nullptr;
}

// Attribute keys are the tag in decimal, so Osc1 Pitch, 0x10001, is written as 65537, as the raw
// XML in a later test shows.
std::string key(ParamID tag)
{
    return std::to_string(tag);
}

// A state document as the processor writes it: its class id, its version,
// one entry per stored parameter.
class Document
{
public:
    // The class id and version are written into the document; a later test shows a document of
    // another class or version is read the same way.
    Document()
        : preset(owned(new VstImpl::VstXmlPreset(Vantle::kProcessorUID, "2023.10")))
    {
    }
    void set(ParamID tag, double plain)
    {
        EXPECT_EQ(preset->setFloat(key(tag).c_str(), plain), kResultOk);
    }
    // Returns a new stream over the written bytes, so the controller reads a stream of its own
    // rather than the one just written to.
    MemoryStream stream() const
    {
        MemoryStream out;
        EXPECT_EQ(preset->write(&out), kResultOk);
        return MemoryStream(out.bytes());
    }

private:
    IPtr<VstImpl::VstXmlPreset> preset;
};

class ControllerStateTest : public ::testing::Test
{
protected:
    // Each test starts from an initialized controller, every parameter at its default.
    void SetUp() override { ASSERT_EQ(host.initialize(), kResultOk); }

    // Moves some parameters away from their defaults, so a reset would show.
    void editSome()
    {
        // 0x2000D is Voice Sustain, which is never stored, so a load must bring it back to default
        // as well.
        for (const ParamID tag : {ParamID(6), ParamID(0x30001), ParamID(0x2000D), ParamID(23)})
            host.edit->setParamNormalized(tag, 0.4);
    }

    ControllerHost host;
};

// Counts the kChanged messages sent by the parameter it is attached to, one view per parameter.
class CountingDependent : public FObject
{
public:
    void PLUGIN_API update(FUnknown*, int32 message) override
    {
        if (message == kChanged) ++changes;
    }
    int changes = 0;
};

} // namespace

TEST_F(ControllerStateTest, TheEnginesSavedValuesReachEveryHostParameter)
{
    editSome();
    // A different, reproducible plain value for every persistent parameter
    // of every module, hidden and engine-only ones included.
    Document document;
    std::map<ParamID, float> stored;
    int n = 0;
    for (const EngineModule& module : kEngineModules)
        for (const auto& [index, spec] : module.table())
        {
            // Skipped specs stay out of stored and must come out at their defaults below.
            if (!(spec.flags & P::Persistent)) continue;
            // (n * 37) % 101 spreads values over 0.00 to 1.00 in hundredths: n = 3 gives 111 % 101
            // = 10, so 0.10.
            const auto normalized = float((n++ * 37) % 101) / 100.f;
            // Stored as plain values, as the engine saves them, so the controller must convert
            // each one back.
            const float plain = spec.converter->toPlain(normalized);
            const auto tag = ParamID(P::makeTag(index, module.id));
            document.set(tag, plain);
            stored[tag] = plain;
        }
    MemoryStream stream = document.stream();
    // Read in 7-byte pieces, so the loader must keep reading until it has the whole document.
    stream.setReadChunk(7); // hosts may hand out the stream in pieces
    ASSERT_EQ(host.edit->setComponentState(&stream), kResultOk);

    for (const ParameterInfo& info : host.parameterInfos())
    {
        SCOPED_TRACE(info.id);
        // Every host parameter must have an engine spec; the tables also hold parameters the host
        // never sees.
        const P::ParameterSpec* spec = findSpec(info.id);
        ASSERT_NE(spec, nullptr);
        const ParamValue value = host.edit->getParamNormalized(info.id);
        const auto found = stored.find(info.id);
        if (found == stored.end())
        {
            // Not persistent (Voice Sustain): the engine saves nothing, so
            // the controller shows the default.
            EXPECT_EQ(value, info.defaultNormalizedValue);
            continue;
        }
        const float plain = found->second;
        // Clamped because the inverse conversion can leave [0, 1]; compared exactly, so the
        // controller must convert in float as the engine does.
        const float expected = std::clamp(spec->converter->toNormalized(plain), 0.f, 1.f);
        EXPECT_EQ(value, double(expected));
        // The host and the engine read the same plain value and text.
        EXPECT_EQ(float(host.edit->normalizedParamToPlain(info.id, value)),
                  spec->converter->toPlain(expected));
        EXPECT_EQ(host.valueText(info.id, value), PluginBase::utf8ToUtf16(spec->converter->toString(
                                                      spec->converter->toPlain(expected))));
    }
    // Voice Sustain's default is 0.0: editSome set it to 0.4 and the load put it back.
    EXPECT_EQ(host.edit->getParamNormalized(0x2000D), 0.0);
}

TEST_F(ControllerStateTest, APartialDocumentLeavesTheRestAtDefaults)
{
    editSome();
    Document document;
    document.set(6, 664.0784);    // Filter Cutoff at its mid point
    document.set(0x30001, 2.0);   // Osc1 Wave "Sine"
    document.set(8, -6.0206);     // Amp Volume, half the amplitude
    document.set(10, -50.0);      // Mixer O1:O2 "75:25"
    document.set(0x42002C, 0.25); // StepSeq Contour at its mid point
    document.set(7, 1.0);         // Lfo1 Rate at its mid point
    document.set(13, 4.0);        // Voice Polyphony: hidden, ignored
    document.set(999, 5.0);       // no such parameter
    MemoryStream stream = document.stream();
    ASSERT_EQ(host.edit->setComponentState(&stream), kResultOk);

    struct Case
    {
        ParamID tag;
        double normalized, tolerance;
        std::u16string text;
    };
    // Each row gives the normalized value, a tolerance for float rounding and the display text:
    // wave 2.0 is the third of four entries, 2/3, and the mixer's -50 maps exactly to 0.25, hence
    // tolerance 0.
    const Case loaded[] = {
        {6, 0.5, 1e-6, u"664.1"},  {0x30001, 2.0 / 3.0, 1e-7, u"Sine"}, {8, 0.5, 1e-6, u"-6.0"},
        {10, 0.25, 0.0, u"75:25"}, {0x42002C, 0.5, 1e-6, u"0.250"},     {7, 0.5, 1e-6, u"1.00"},
    };
    for (const Case& c : loaded)
    {
        SCOPED_TRACE(c.tag);
        const ParamValue value = host.edit->getParamNormalized(c.tag);
        EXPECT_NEAR(value, c.normalized, c.tolerance);
        // The loaded value is a float widened to double, the engine's single precision.
        EXPECT_EQ(value, double(float(value))); // single precision, like the engine
        EXPECT_EQ(host.valueText(c.tag, value), c.text);
    }
    // Every other parameter, editSome's included, is back at default: a load resets what the
    // document does not carry, and the hidden and unknown tags change nothing.
    for (const ParameterInfo& info : host.parameterInfos())
    {
        if (std::any_of(std::begin(loaded), std::end(loaded),
                        [&](const Case& c) { return c.tag == info.id; }))
            continue;
        SCOPED_TRACE(info.id);
        EXPECT_EQ(host.edit->getParamNormalized(info.id), info.defaultNormalizedValue);
    }
}

TEST_F(ControllerStateTest, AValueThatIsNotANumberLeavesThatParameterAtDefault)
{
    editSome();
    // "loud" is not a number and 1e999 overflows a double, so both stay at default; 50 on Slot1
    // Depth's -100 to 100 range gives (50 + 100) / 200 = 0.75.
    const std::string xml = "<attributes>\n"
                            "    <attribute id=\"6\" value=\"loud\"/>\n"
                            "    <attribute id=\"65537\" value=\"1e999\"/>\n"
                            "    <attribute id=\"23\" value=\"50\"/>\n"
                            "</attributes>\n";
    MemoryStream stream(Vantle::Test::stateStreamBytes(xml));
    ASSERT_EQ(host.edit->setComponentState(&stream), kResultOk);
    EXPECT_EQ(host.edit->getParamNormalized(6), 1.0);     // default
    EXPECT_EQ(host.edit->getParamNormalized(65537), 0.5); // Osc1 Pitch default
    EXPECT_EQ(host.edit->getParamNormalized(23), 0.75);   // Slot1 Depth 50 %
}

TEST_F(ControllerStateTest, AValueNoFloatCanHoldLeavesThatParameterAtDefaultAsTheProcessorDoes)
{
    editSome();
    Document document;
    // 1e300 fits a double but not a float, and -1e39 is just past the float range; both stay at
    // default instead of clamping, while the in-range Lfo value still loads.
    document.set(65537, 1e300); // Osc1 Pitch
    document.set(23, -1e39);    // Slot1 Depth, just past the float range
    document.set(7, 1.0);       // Lfo1 Rate at its mid point
    MemoryStream stream = document.stream();
    ASSERT_EQ(host.edit->setComponentState(&stream), kResultOk);
    EXPECT_EQ(host.edit->getParamNormalized(65537), 0.5); // default
    EXPECT_EQ(host.edit->getParamNormalized(23), 0.5);    // default 0 %
    EXPECT_NEAR(host.edit->getParamNormalized(7), 0.5, 1e-6);
}

TEST_F(ControllerStateTest, PlainValuesBeyondTheRangeSettleAtItsEnds)
{
    Document document;
    // Inside the float range but past the parameter's range, values clamp: the cutoff goes to 1.0
    // and the depth to 0.0.
    document.set(6, 1e9);      // Filter Cutoff far above 22050 Hz
    document.set(23, -1000.0); // Slot1 Depth far below -100 %
    MemoryStream stream = document.stream();
    ASSERT_EQ(host.edit->setComponentState(&stream), kResultOk);
    EXPECT_EQ(host.edit->getParamNormalized(6), 1.0);
    EXPECT_EQ(host.edit->getParamNormalized(23), 0.0);
}

TEST_F(ControllerStateTest, UnreadableStreamsChangeNothing)
{
    editSome();
    const std::vector<ParamValue> before = host.values();

    // Joins a length word with a body, for streams whose length word does not match what follows.
    auto bytes = [](std::vector<char> head, const std::string& tail)
    {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::string valid =
        "<attributes>\n    <attribute id=\"6\" value=\"100\"/>\n</attributes>\n";
    std::vector<char> truncated = Vantle::Test::stateStreamBytes(valid);
    // Cut at half, so the document ends partway through.
    truncated.resize(truncated.size() / 2);
    // The length is given so the embedded zero byte and what follows it stay in the string.
    const std::string garbage("\x01\xFF\x7Fnot xml at all<<>>\x00\x02", 22);

    struct Case
    {
        const char* name;
        std::vector<char> stream;
    };
    const Case cases[] = {
        {"empty_stream", {}},
        {"short_length_word", {'\x10', '\x00'}},
        {"zero_length", Vantle::Test::lengthWordBytes(0)},
        {"negative_length", bytes(Vantle::Test::lengthWordBytes(-8), valid)},
        {"oversized_length", bytes(Vantle::Test::lengthWordBytes(0x7FFFFFFF), valid)},
        {"length_beyond_stream",
         bytes(Vantle::Test::lengthWordBytes(int32(valid.size()) + 100), valid)},
        {"truncated_document", truncated},
        {"garbage", Vantle::Test::stateStreamBytes(garbage)},
        {"text_without_element", Vantle::Test::stateStreamBytes("just some words")},
        {"unclosed_root",
         Vantle::Test::stateStreamBytes("<attributes><attribute id=\"6\" value=\"100\"/>")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MemoryStream stream(c.stream);
        // Each unreadable stream is refused and leaves every value as it was, so nothing may be
        // applied until the whole document has been read.
        EXPECT_EQ(host.edit->setComponentState(&stream), kResultFalse);
        EXPECT_EQ(host.values(), before);
    }
    // A null stream is an invalid argument and also changes nothing.
    EXPECT_EQ(host.edit->setComponentState(nullptr), kInvalidArgument);
    EXPECT_EQ(host.values(), before);
}

TEST_F(ControllerStateTest, ADocumentFromAnotherClassOrVersionIsReadTheSameWay)
{
    // A foreign class id and an old version are both ignored; 20 Hz is the bottom of the cutoff
    // range, so 0.0.
    const auto preset = owned(new VstImpl::VstXmlPreset(FUID(1, 2, 3, 4), "1999.1"));
    ASSERT_EQ(preset->setFloat("6", 20.0), kResultOk);
    MemoryStream written;
    ASSERT_EQ(preset->write(&written), kResultOk);
    MemoryStream stream(written.bytes());
    ASSERT_EQ(host.edit->setComponentState(&stream), kResultOk);
    EXPECT_EQ(host.edit->getParamNormalized(6), 0.0);
}

TEST_F(ControllerStateTest, FailedAllocationChangesNothing)
{
    editSome();
    const std::vector<ParamValue> before = host.values();
    Document document;
    document.set(6, 20.0);
    const MemoryStream source = document.stream();
    // Fails each of the first eight allocations of the load in turn, stopping once failAt is past
    // the last allocation the load makes.
    for (std::size_t failAt = 0; failAt < 8; ++failAt)
    {
        SCOPED_TRACE(failAt);
        MemoryStream stream(source.bytes());
        tresult result = kResultOk;
        bool failed = false;
        {
            const Vantle::Test::AllocationFailure failure(failAt);
            result = host.edit->setComponentState(&stream);
            failed = failure.failed();
        }
        if (!failed) break;
        // An out-of-memory load must leave every value as before.
        EXPECT_EQ(result, kOutOfMemory);
        EXPECT_EQ(host.values(), before);
    }
}

TEST_F(ControllerStateTest, TheEditorSeesEachChangedParameterOnce)
{
    auto* controller = FCast<Vantle::EditController>(host.edit.get());
    ASSERT_NE(controller, nullptr);
    Parameter* cutoff = controller->getParameterObject(6);
    // 0x10006 is index 1 of module 6, which the document does not carry.
    Parameter* resonance = controller->getParameterObject(0x10006);
    ASSERT_NE(cutoff, nullptr);
    ASSERT_NE(resonance, nullptr);
    CountingDependent cutoffView;
    CountingDependent resonanceView;
    cutoff->addDependent(&cutoffView);
    resonance->addDependent(&resonanceView);

    // Only cutoff is in the document, and resonance is already at its default.
    Document document;
    document.set(6, 1000.0);
    MemoryStream stream = document.stream();
    EXPECT_EQ(host.edit->setComponentState(&stream), kResultOk);
    cutoff->removeDependent(&cutoffView);
    resonance->removeDependent(&resonanceView);

    // Once, though the load both resets parameters and sets the stored ones; a parameter that
    // stays at its default is not reported at all.
    EXPECT_EQ(cutoffView.changes, 1);
    EXPECT_EQ(resonanceView.changes, 0); // stayed at its default
}
