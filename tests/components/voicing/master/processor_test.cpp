/*
 * Tests the voice master processor through a VoiceMasterRig: how it builds its voices, which slot
 * each note gets, and how notes are stolen and released. Notes go in through the rig's
 * noteOn/noteOff and send calls. Results are read back from the master's voice table, its note
 * stack and its queue of held note-offs, and from each voice's tone module and mod-matrix pins.
 * Most tests share one fixture rig. The note-id table test builds a fresh rig for every case so
 * that pin values cannot carry over between cases.
 */
#include "components/voicing/master/processor.h"

#include "audiocore/make_id.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/engine/voice_master_rig.h"

#include "pluginterfaces/vst/ivstnoteexpression.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <new>

using namespace Vantle::Test;
using namespace Tolvek::Components::Voicing::Master;
using Tolvek::AudioCore::makeId;
using Tolvek::AudioCore::pitchToKey;
using Tolvek::AudioCore::ProcessorEvent;
namespace Pins = Tolvek::Components::Modulation;
namespace Ids = Tolvek::Parameter::ComponentId;

namespace
{

struct VoiceMaster : ::testing::Test
{
    VoiceMasterRig rig;

    // Reads the source pin of the mod-matrix pin with the given id in voice slot `slot`, which is
    // where pressure and note-expression values end up.
    float matrixSource(int16_t slot, int32_t pin)
    {
        return rig.voice(slot).getPin(makeId(pin, Ids::kModMatrix), Pins::kSource)->getValue();
    }
    bool stackHolds(int16_t pitch) const
    {
        // Searches the note stack by pitch alone, so channel and note id play no part in the
        // match.
        const NoteStack& stack = rig.master->noteStack();
        for (std::size_t i = 0; i < stack.size(); ++i)
        {
            if (stack[i].pitch() == pitch) return true;
        }
        return false;
    }
    // Sixteen notes, pitch 40 + slot, in slot order.
    void fillVoices(int32_t firstNoteId = -1)
    {
        // With the default of -1 every note is sent without a note id; otherwise the ids count up
        // from firstNoteId, so fillVoices(1) gives ids 1..16.
        for (int16_t i = 0; i < 16; ++i)
            rig.noteOn(static_cast<int16_t>(40 + i), 1.f, firstNoteId < 0 ? -1 : firstNoteId + i);
    }
};

} // namespace

TEST_F(VoiceMaster, BuildsSixteenCompleteVoicesRunningAtTwiceTheHostRate)
{
    const Processor& master = *rig.master;
    EXPECT_EQ(master.getId(), Ids::kVoice);
    ASSERT_EQ(master.voiceCount(), Processor::kMaxVoices);
    EXPECT_EQ(master.size(), 16u);
    EXPECT_EQ(master.voiceTable().size(), 16);
    // Index 16 is one past the last slot, so the lookup returns null rather than a voice.
    EXPECT_EQ(master.voice(16), nullptr);
    EXPECT_FLOAT_EQ(master.sampleRate, 96000.f);
    EXPECT_TRUE(master.isIdle());

    // The module count of the component's first child is the yardstick that each voice's size is
    // compared against.
    const std::size_t modules = rig.component->children().front()->size();
    for (int16_t i = 0; i < 16; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(master.voice(i)->getId(), Ids::kModMatrix);
        EXPECT_EQ(master.voice(i)->size(), modules) << "every voice is a complete copy";
        EXPECT_FLOAT_EQ(rig.tone(i).sampleRate, 96000.f);
        EXPECT_EQ(rig.state(i), kFree);
        if (i > 0)
        {
            // Each voice must own its own tone module, not share one with the slot before it.
            EXPECT_NE(&rig.tone(i), &rig.tone(static_cast<int16_t>(i - 1)));
        }
    }
}

TEST_F(VoiceMaster, SeventeenthNoteStealsTheFirstPressedWhenEveryVoicePlays)
{
    // Polyphony is saved with the state but never limits the voices.
    rig.setMaster(Param::kPolyphony, 0.f);
    fillVoices();
    for (int16_t i = 0; i < 16; ++i)
    {
        EXPECT_EQ(rig.pitchOf(i), 40 + i);
        EXPECT_EQ(rig.state(i), kPlaying);
    }
    rig.run();

    // All sixteen slots are playing, so the new note has to steal one. Slot 0 holds the earliest
    // pressed note (pitch 40), so it is retargeted to 70.
    rig.noteOn(70);
    EXPECT_EQ(rig.pitchOf(0), 70);
    EXPECT_FLOAT_EQ(rig.voice(0).key, pitchToKey(70));
    // The stolen voice counts a second note-on, while the other voices keep their single one.
    EXPECT_EQ(rig.tone(0).noteOns, 2);
    EXPECT_EQ(rig.tone(0).noteOffs, 0) << "a stolen voice gets no note-off";
    for (int16_t i = 1; i < 16; ++i)
        EXPECT_EQ(rig.tone(i).noteOns, 1);
}

TEST_F(VoiceMaster, StealsTheVoiceReleasedFirstBeforeAnyPlayingOne)
{
    fillVoices();
    // Pitch 45 sits in slot 5 and pitch 42 in slot 2, so slot 5 is the first one released.
    rig.noteOff(45);
    rig.noteOff(42);

    rig.noteOn(70);
    rig.noteOn(71);
    rig.noteOn(72);
    // Released slots are stolen in the order they were released: 5, then 2. Only after that is a
    // playing slot taken.
    EXPECT_EQ(rig.pitchOf(5), 70);
    EXPECT_EQ(rig.pitchOf(2), 71);
    EXPECT_EQ(rig.pitchOf(0), 72) << "then the oldest playing voice";
    EXPECT_EQ(rig.state(5), kPlaying);
}

TEST_F(VoiceMaster, ANewNoteGoesToTheVoiceAfterTheLastOneUsed)
{
    for (int16_t pitch = 60; pitch < 64; ++pitch)
        rig.noteOn(pitch);
    for (int16_t pitch = 60; pitch < 64; ++pitch)
        rig.noteOff(pitch);
    // Renders long enough for the four released voices to reach kFree, which the assertions below
    // rely on.
    rig.render(0.05);
    for (int16_t i = 0; i < 4; ++i)
        ASSERT_EQ(rig.state(i), kFree);

    rig.noteOn(70);
    // The search for a free slot starts after slot 3, the last one used, so slot 4 is chosen even
    // though slot 0 is free.
    EXPECT_EQ(rig.state(4), kPlaying);
    EXPECT_EQ(rig.pitchOf(4), 70);
    EXPECT_EQ(rig.state(0), kFree);
}

TEST_F(VoiceMaster, SameKeyTwiceGetsTwoVoicesReleasedOldestFirst)
{
    rig.noteOn(60);
    rig.noteOn(60);
    EXPECT_EQ(rig.state(0), kPlaying);
    EXPECT_EQ(rig.state(1), kPlaying);

    // The first note-off for a key releases the older of its two voices. A second note-off is
    // needed to release the other.
    rig.noteOff(60);
    EXPECT_EQ(rig.state(0), kReleased);
    EXPECT_EQ(rig.state(1), kPlaying);
    EXPECT_EQ(rig.tone(0).noteOffs, 1);
    EXPECT_EQ(rig.tone(1).noteOffs, 0);

    rig.noteOff(60);
    EXPECT_EQ(rig.state(1), kReleased);
    EXPECT_EQ(rig.tone(1).noteOffs, 1);
}

TEST_F(VoiceMaster, NoteOffWithoutAPlayingVoiceOnlyLeavesTheNoteStack)
{
    fillVoices();
    // Pitch 40 loses its voice but stays on the note stack, so its later note-off finds no voice
    // to release.
    rig.noteOn(70); // steals pitch 40's voice; 40 is still held
    ASSERT_TRUE(stackHolds(40));

    rig.noteOff(40);
    rig.noteOff(99); // never pressed
    EXPECT_FALSE(stackHolds(40));
    // Seventeen notes were pressed and one was removed from the stack; the note-off for 99 changes
    // nothing.
    EXPECT_EQ(rig.master->noteStack().size(), 16u);
    for (int16_t i = 0; i < 16; ++i)
    {
        EXPECT_EQ(rig.state(i), kPlaying);
        EXPECT_EQ(rig.tone(i).noteOffs, 0);
    }
}

TEST_F(VoiceMaster, SustainHoldsNoteOffsAndReplaysThemInOrderWhenReleased)
{
    rig.setMaster(Param::kSustain, 1.f);
    for (int16_t pitch : {60, 62, 64})
        rig.noteOn(pitch);
    // Renders between the note-ons and the note-offs so that the three voices are already playing
    // when the note-offs arrive.
    rig.render(0.02);
    for (int16_t pitch : {62, 60, 64})
        rig.noteOff(pitch);
    rig.run();

    // While sustain is on, every note-off is queued: the notes stay on the stack and no voice
    // hears a note-off.
    EXPECT_EQ(rig.master->heldNoteOffs(), 3u);
    EXPECT_EQ(rig.master->noteStack().size(), 3u);
    for (int16_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(rig.state(i), kPlaying);
        EXPECT_EQ(rig.tone(i).noteOffs, 0);
    }

    rig.setMaster(Param::kSustain, 0.f);
    EXPECT_EQ(rig.state(0), kPlaying) << "replayed at the start of the next process call";
    // The queued note-offs are replayed during this process call, which empties both the queue and
    // the note stack.
    rig.run();
    EXPECT_EQ(rig.master->heldNoteOffs(), 0u);
    EXPECT_TRUE(rig.master->noteStack().empty());
    const VoiceTable& table = rig.master->voiceTable();
    for (int16_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(rig.state(i), kReleased);
        EXPECT_EQ(rig.tone(i).noteOffs, 1);
    }
    // Released in arrival order: 62 (slot 1), 60 (slot 0), 64 (slot 2).
    EXPECT_LT(table[1].age, table[0].age);
    EXPECT_LT(table[0].age, table[2].age);
}

TEST_F(VoiceMaster, AFullSustainQueueLetsANoteOffActAtOnce)
{
    rig.setMaster(Param::kSustain, 1.f);
    rig.noteOn(60);
    // Fills the queue with note-offs for pitch 90, which was never pressed, so every place in the
    // queue is used up.
    for (std::size_t i = 0; i < Processor::kSustainCapacity; ++i)
        rig.noteOff(90);
    ASSERT_EQ(rig.master->heldNoteOffs(), Processor::kSustainCapacity);

    // The counter covers only the note-off, so it shows that nothing is allocated when the queue
    // is full.
    AllocationCounter allocations;
    // With the queue full, this note-off is not queued. It releases slot 0 and leaves the stack at
    // once, and the queue keeps its count.
    rig.noteOff(60);
    EXPECT_EQ(allocations.count(), 0u) << "the queue does not grow on the audio thread";
    EXPECT_EQ(rig.state(0), kReleased);
    EXPECT_FALSE(stackHolds(60));
    EXPECT_EQ(rig.master->heldNoteOffs(), Processor::kSustainCapacity);
}

TEST(VoiceMasterWithoutPrototype, MakesNoVoicesAndNotesFindNone)
{
    Vantle::registerModules();
    auto component = Tolvek::AudioCore::ComponentRegistry::instance().create(
        "VoiceMaster", Ids::kVoice, Tolvek::Parameter::VoiceMasterParameters());
    // This component is taken straight from the registry with no voice module under it, so the
    // master has nothing to build its voices from.
    auto master = std::static_pointer_cast<GlideProcessor>(component->createProcessor());
    EXPECT_EQ(master->voiceCount(), 0);
    EXPECT_EQ(master->voiceTable().size(), 0);

    ProcessorEvent note = noteOnEvent(60, 1.f);
    master->handleEvent(note);
    // The note still goes onto the note stack, but no slot becomes active.
    EXPECT_EQ(master->noteStack().size(), 1u);
    EXPECT_FALSE(master->voiceTable().isActive());
}

// Every allocation of creating and binding a master (queues, voice table,
// render and sum buses) can fail: the failure comes out as std::bad_alloc and
// whatever was made before it is freed (the sanitizer build's leak check sees
// what is not).
TEST(VoiceMasterWithoutPrototype, AFailedAllocationWhileBindingThrowsBadAlloc)
{
    Vantle::registerModules();
    auto component = Tolvek::AudioCore::ComponentRegistry::instance().create(
        "VoiceMaster", Ids::kVoice, Tolvek::Parameter::VoiceMasterParameters());
    std::size_t allocations = 0;
    {
        // A first, clean createProcessor counts the allocations it makes; that count sets how many
        // failure points the loop below tries.
        AllocationCounter counter;
        auto probe = component->createProcessor();
        allocations = counter.count();
    }
    ASSERT_GE(allocations, 10u) << "two buses of four channels at least";

    // Each pass sets the failure at a different allocation index below the measured count. It
    // expects that the failure really fired and that it came out of createProcessor as
    // std::bad_alloc.
    for (std::size_t failAt = 0; failAt < allocations; ++failAt)
    {
        SCOPED_TRACE(failAt);
        bool threw = false;
        bool failed = false;
        {
            AllocationFailure failure(failAt);
            try
            {
                component->createProcessor();
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            failed = failure.failed();
        }
        EXPECT_TRUE(failed);
        EXPECT_TRUE(threw);
    }
}

TEST_F(VoiceMaster, PressureAndExpressionReachOnlyTheVoiceOfTheirNoteId)
{
    using namespace Steinberg::Vst;
    struct Case
    {
        const char* name;
        std::array<int32_t, 3> noteIds; // of pitches 60, 64, 67
        ProcessorEvent event;
        // A value of -1 means no voice should receive the event, so every slot is expected to read
        // zero.
        int16_t voice; // -1: dropped
        int32_t pin;
        float value;
    };
    const Case cases[] = {
        {"pressure by note id",
         {100, 200, 300},
         polyPressureEvent(0.7f, 200),
         1,
         Pins::MatrixPin::kPolyPressure,
         0.7f},
        {"tuning by note id",
         {100, 200, 300},
         noteExpressionEvent(kTuningTypeID, 0.75, 300),
         2,
         Pins::MatrixPin::kExpressionTuning,
         0.9375f},
        {"pan by note id",
         {100, 200, 300},
         noteExpressionEvent(kPanTypeID, 1.0, 100),
         0,
         Pins::MatrixPin::kExpressionPan,
         1.f},
        {"pressure for an id nobody holds",
         {100, 200, 300},
         polyPressureEvent(0.7f, 999),
         -1,
         Pins::MatrixPin::kPolyPressure,
         0.f},
        {"expression for an id nobody holds",
         {100, 200, 300},
         noteExpressionEvent(kPanTypeID, 1.0, 7),
         -1,
         Pins::MatrixPin::kExpressionPan,
         0.f},
        {"no note ids: the earliest held note",
         {-1, -1, -1},
         polyPressureEvent(0.4f),
         0,
         Pins::MatrixPin::kPolyPressure,
         0.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        VoiceMasterRig fresh;
        const int16_t pitches[] = {60, 64, 67};
        // The three notes take slots 0, 1 and 2 in order, so note ids 100, 200 and 300 belong to
        // voices 0, 1 and 2.
        for (std::size_t i = 0; i < 3; ++i)
            fresh.noteOn(pitches[i], 1.f, c.noteIds[i]);
        fresh.run();
        fresh.send(c.event);
        for (int16_t v = 0; v < 3; ++v)
        {
            const float pin =
                fresh.voice(v).getPin(makeId(c.pin, Ids::kModMatrix), Pins::kSource)->getValue();
            // Only the target voice carries the value; every other voice, and every voice in the
            // dropped cases, must still read zero.
            EXPECT_FLOAT_EQ(pin, v == c.voice ? c.value : 0.f) << "voice " << v;
        }
    }
}

TEST_F(VoiceMaster, PressureForAHeldNoteWhoseVoiceWasStolenIsDropped)
{
    fillVoices(1);           // note ids 1..16
    rig.noteOn(70, 1.f, 17); // takes note 1's voice; note 1 is still held
    // Note id 1 is still held but has lost its voice to note 17, so pressure sent for it reaches
    // no slot.
    rig.send(polyPressureEvent(0.5f, 1));
    for (int16_t i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(matrixSource(i, Pins::MatrixPin::kPolyPressure), 0.f);

    rig.send(polyPressureEvent(0.5f, 17));
    // The stealing note's own id, 17, finds slot 0.
    EXPECT_FLOAT_EQ(matrixSource(0, Pins::MatrixPin::kPolyPressure), 0.5f);
}

TEST_F(VoiceMaster, SwitchingProcessingOffForgetsEveryVoiceAndHeldNote)
{
    rig.setMaster(Param::kSustain, 1.f);
    rig.noteOn(60);
    rig.noteOn(62);
    rig.noteOff(60);
    rig.run();

    // Turning processing off clears the voice table, the note stack and the sustain queue, and is
    // passed on to each voice's tone module.
    rig.master->setProcessing(false);
    EXPECT_FALSE(rig.master->voiceTable().isActive());
    EXPECT_TRUE(rig.master->noteStack().empty());
    EXPECT_EQ(rig.master->heldNoteOffs(), 0u);
    EXPECT_FALSE(rig.tone(0).processing) << "the voices hear it too";

    rig.master->setProcessing(true);
    const int32_t runs = rig.tone(0).runs;
    rig.run();
    // After processing is turned back on, the cleared slot is neither rendered nor sent the
    // note-off that was still held.
    EXPECT_EQ(rig.tone(0).runs, runs) << "a forgotten voice is not rendered";
    EXPECT_EQ(rig.tone(0).noteOffs, 0) << "and got no note-off";
}
