/*
 * Tests the MIDI controller mapping built from the built-in table: which controllers answer with
 * which parameter ids, which numbers count as invalid, how a user's midimapping.txt adds
 * assignments, and how the object answers interface queries and reference counts. Each test first
 * creates a ConfigHome, and any mapping file is written into it before the mapping is built.
 * Queries take a bus, a channel, a controller and an id to fill, and the answer never depends on
 * bus or channel in these cases.
 */
#include "vst/midi_mapping.h"
#include "vst/built_in_midi_table.h"

#include "tests/vst/config_home.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using Vantle::Test::writeFile;

namespace
{

// The host's view: an IMidiMapping it releases when done.
struct MappingRef
{
    // Starts the mapping with one reference, which the destructor gives back; copying is deleted
    // so that reference is released exactly once.
    MappingRef()
        : mapping(new VstImpl::MidiMapping(VstImpl::builtInMidiTable()))
    {
    }
    ~MappingRef() { mapping->release(); }
    MappingRef(const MappingRef&) = delete;
    MappingRef& operator=(const MappingRef&) = delete;

    // Always asks on bus 0, channel 0.
    tresult ask(int16 controller, Vst::ParamID& id) const
    {
        return mapping->getMidiControllerAssignment(0, 0, controller, id);
    }

    VstImpl::MidiMapping* mapping;
};

} // namespace

TEST(VstMidiMapping, AnswersTheFourBuiltInAssignments)
{
    const Vantle::Test::ConfigHome home;
    const MappingRef ref;
    struct Case
    {
        const char* name;
        int16 controller;
        tresult result;
        Vst::ParamID id;
    };
    // Controller 5, which the factory map assigns, stays free here, as do 0 and 127; kAfterTouch
    // and kPitchBend are the SDK's pseudo-controller numbers above 127.
    constexpr Case cases[] = {
        {"mod_wheel", 1, kResultOk, 0x10009},
        {"sustain", 64, kResultOk, 0x2000D},
        {"aftertouch", Vst::kAfterTouch, kResultOk, 0x30009},
        {"pitch_bend", Vst::kPitchBend, kResultOk, 0x9},
        {"bank_select_free", 0, kResultFalse, Vst::kNoParamId},
        {"factory_map_not_active", 5, kResultFalse, Vst::kNoParamId},
        {"last_cc_free", 127, kResultFalse, Vst::kNoParamId},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // id starts at a sentinel so the cases show a free controller writes kNoParamId instead of
        // leaving id untouched.
        Vst::ParamID id = 12345;
        EXPECT_EQ(ref.ask(c.controller, id), c.result);
        EXPECT_EQ(id, c.id);
    }
}

TEST(VstMidiMapping, ControllerNumbersOutsideTheTableAreInvalid)
{
    const Vantle::Test::ConfigHome home;
    const MappingRef ref;
    // Valid numbers run from 0 to 129 (kPitchBend); 130, negatives and the int16 extremes answer
    // kInvalidArgument and leave id at its prior value, whatever bus and channel are given.
    for (const int16 controller : {int16(130), int16(-1), int16(32767), int16(-32768)})
    {
        SCOPED_TRACE(controller);
        Vst::ParamID id = 12345;
        EXPECT_EQ(ref.mapping->getMidiControllerAssignment(3, 15, controller, id),
                  kInvalidArgument);
        EXPECT_EQ(id, 12345u);
    }
}

TEST(VstMidiMapping, UserAssignmentsFillFreeControllersOnly)
{
    const Vantle::Test::ConfigHome home;
    // The file tries controllers 1, 64 and 129, which the built-in table already holds, and
    // assigns free 74 and 75; the cases show the built-in ids win and only 74 and 75 take the
    // file's values.
    writeFile(home.file("midimapping.txt"),
              R"({"controllers": {"1": 123, "64": 8, "74": 6, "75": 65542, "129": 7}})");
    const MappingRef ref;
    struct Case
    {
        int16 controller;
        Vst::ParamID id;
    };
    constexpr Case cases[] = {{1, 0x10009}, {64, 0x2000D}, {129, 0x9}, {74, 6}, {75, 65542}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.controller);
        Vst::ParamID id = 0;
        EXPECT_EQ(ref.ask(c.controller, id), kResultOk);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(ref.mapping->getMidiControllerAssignment(1, 9, c.controller, id), kResultOk)
            << "bus and channel do not matter";
        EXPECT_EQ(id, c.id);
    }
}

TEST(VstMidiMapping, QueryInterfaceAndReferenceCounting)
{
    const Vantle::Test::ConfigHome home;
    // Held by a raw pointer so every change of the reference count can be checked by hand.
    auto* mapping = new VstImpl::MidiMapping(VstImpl::builtInMidiTable());
    void* obj = nullptr;
    EXPECT_EQ(mapping->queryInterface(Vst::IMidiMapping::iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<Vst::IMidiMapping*>(mapping));
    EXPECT_EQ(mapping->queryInterface(FUnknown::iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<FUnknown*>(mapping));
    // obj is made non-null first, so the test shows a refused query clears it.
    obj = mapping;
    EXPECT_EQ(mapping->queryInterface(Vst::IUnitInfo::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(mapping->queryInterface(Vst::IMidiMapping::iid, nullptr), kInvalidArgument);

    // Created with one reference, two added by the successful queries.
    EXPECT_EQ(mapping->addRef(), 4u);
    // Each release lowers the count by one until it reaches zero, after which the pointer is not
    // used again.
    EXPECT_EQ(mapping->release(), 3u);
    EXPECT_EQ(mapping->release(), 2u);
    EXPECT_EQ(mapping->release(), 1u);
    EXPECT_EQ(mapping->release(), 0u);
}
