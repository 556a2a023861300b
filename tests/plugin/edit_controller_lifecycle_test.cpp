/*
 * Tests the edit controller's life across initialize and terminate, each through a ControllerHost
 * that owns a fresh controller and a private per-user folder. Before initialize every query
 * answers empty; initialize registers 193 parameters, 28 units and 4 note expressions, and a
 * second initialize without terminate is refused. Terminate clears parameters and units but keeps
 * MIDI assignments and note expressions, and a later initialize rebuilds byte-identical
 * parameters. Further tests cover the per-user files, the process-wide knob mode, recovery from
 * each failed allocation during initialize, and the interfaces and class names the object answers
 * to.
 */
#include "plugin/edit_controller.h"

#include "tests/plugin/controller_host.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/start_gate.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::ControllerHost;
using Vantle::Test::toU16String;

TEST(EditControllerLifecycle, BeforeInitializeThereIsNothingToAsk)
{
    ControllerHost host;
    EXPECT_EQ(host.edit->getParameterCount(), 0);
    EXPECT_EQ(host.units->getUnitCount(), 0);
    EXPECT_EQ(host.notes->getNoteExpressionCount(0, 0), 0);
    ParameterInfo info{};
    EXPECT_NE(host.edit->getParameterInfo(0, info), kResultOk);
    UnitInfo unit{};
    EXPECT_NE(host.units->getUnitInfo(0, unit), kResultOk);
    // Only the result is checked: before initialize no controller number maps to a parameter.
    ParamID id = 777;
    EXPECT_EQ(host.midi->getMidiControllerAssignment(0, 0, 64, id), kResultFalse);
    // The per-user files are opened by initialize, so before it the private folder holds no
    // preferences file.
    EXPECT_FALSE(std::filesystem::exists(host.home.file("preferences.txt")));
}

TEST(EditControllerLifecycle, TerminateAndInitializeAgainGiveTheSameController)
{
    ControllerHost host;
    ASSERT_EQ(host.initialize(), kResultOk);
    // Kept for the byte-wise comparison after each new initialize, so names, flags, units and
    // defaults must all come back the same.
    const std::vector<ParameterInfo> first = host.parameterInfos();
    // Moved off its default so the later cycles can show that a new initialize starts from fresh
    // parameters.
    host.edit->setParamNormalized(6, 0.25);

    // Initialize twice without terminate must not register everything again.
    EXPECT_EQ(host.initialize(), kResultFalse);
    // The refused second call leaves the one set of 193 parameters in place, none registered
    // twice.
    EXPECT_EQ(host.edit->getParameterCount(), 193);

    EXPECT_EQ(host.edit->terminate(), kResultOk);
    EXPECT_EQ(host.edit->getParameterCount(), 0);
    EXPECT_EQ(host.units->getUnitCount(), 0);
    // MIDI assignments and note expressions outlive terminate.
    ParamID id = 0;
    // Controller number 1 still resolves to a parameter after terminate.
    EXPECT_EQ(host.midi->getMidiControllerAssignment(0, 0, 1, id), kResultOk);
    EXPECT_EQ(host.notes->getNoteExpressionCount(0, 0), 4);

    for (int cycle = 0; cycle < 2; ++cycle)
    {
        SCOPED_TRACE(cycle);
        ASSERT_EQ(host.initialize(), kResultOk);
        const std::vector<ParameterInfo> again = host.parameterInfos();
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(std::memcmp(&again[i], &first[i], sizeof(ParameterInfo)), 0) << i;
        EXPECT_EQ(host.edit->getParamNormalized(6), 1.0); // fresh parameters, at default
        EXPECT_EQ(host.units->getUnitCount(), 28);
        EXPECT_EQ(host.notes->getNoteExpressionCount(0, 0), 4);
        // The pan expression follows the new Amp Pan parameter.
        String128 string{};
        // The text is made by the Amp Pan parameter registered in this cycle; value 0.0 is its
        // lowest end, shown as -100.0.
        EXPECT_EQ(host.notes->getNoteExpressionStringByValue(0, 0, kPanTypeID, 0.0, string),
                  kResultOk);
        EXPECT_EQ(toU16String(string), u"-100.0");
        EXPECT_EQ(host.edit->terminate(), kResultOk);
    }
}

TEST(EditControllerLifecycle, PreferencesAreOpenedButNeverWritten)
{
    ControllerHost host;
    const auto preferences = host.home.file("preferences.txt");
    ASSERT_EQ(host.initialize(), kResultOk);
    // Initialize writes each missing per-user file as an empty JSON object.
    EXPECT_EQ(Vantle::Test::readFile(preferences), "{}\n");
    EXPECT_EQ(Vantle::Test::readFile(host.home.file("midimapping.txt")), "{}\n");
    // Neither a changed parameter nor terminate writes the preferences back.
    host.edit->setParamNormalized(6, 0.5);
    EXPECT_EQ(host.edit->terminate(), kResultOk);
    EXPECT_EQ(Vantle::Test::readFile(preferences), "{}\n");

    // What the user wrote is read at the next start, and left alone.
    Vantle::Test::writeFile(preferences, R"({"editor":{"zoomFactor":1.5}})");
    ASSERT_EQ(host.initialize(), kResultOk);
    EXPECT_EQ(host.edit->terminate(), kResultOk);
    EXPECT_EQ(Vantle::Test::readFile(preferences), R"({"editor":{"zoomFactor":1.5}})");
}

TEST(EditControllerLifecycle, KnobModeIsLinearAfterInitialize)
{
    ControllerHost host;
    // IEditController2 is reachable before initialize; the mode it sets is process-wide, read
    // through the static getHostKnobMode.
    FUnknownPtr<IEditController2> edit2(host.edit.get());
    ASSERT_TRUE(edit2);
    EXPECT_EQ(edit2->setKnobMode(kCircularMode), kResultOk);
    EXPECT_EQ(EditController::getHostKnobMode(), kCircularMode);
    ASSERT_EQ(host.initialize(), kResultOk);
    // Initialize puts the mode back to linear whatever the host set before.
    EXPECT_EQ(EditController::getHostKnobMode(), kLinearMode);
    // After initialize the host's own choice stands again.
    EXPECT_EQ(edit2->setKnobMode(kRelativCircularMode), kResultOk);
    EXPECT_EQ(EditController::getHostKnobMode(), kRelativCircularMode);
}

// Every initialize sets the process-wide knob mode; controllers that start
// together on several threads all write it at once.
TEST(EditControllerLifecycle, ControllersInitializedTogetherLeaveTheKnobModeLinear)
{
    constexpr int kThreads = 4;
    // One folder for all four controllers, made before any of them initializes.
    const Vantle::Test::ConfigHome home;
    std::vector<IPtr<Vantle::EditController>> controllers;
    for (int i = 0; i < kThreads; ++i)
        controllers.push_back(owned(new Vantle::EditController));
    // Started from circular, so linear at the end shows that the initialize calls wrote it.
    ASSERT_EQ(controllers.front()->setKnobMode(kCircularMode), kResultOk);
    Vantle::VstHost::HostApplication application{u"Vantle Test Host"};
    std::vector<tresult> results(kThreads, kInternalError);
    // Each thread waits at this gate before initializing, so the four initialize calls start
    // together and write the shared knob mode at once.
    Vantle::Test::StartGate ready(kThreads);
    {
        // The jthreads join as this scope closes, so every result is written before the checks
        // below read it.
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back(
                [&, i]
                {
                    ready.arriveAndWait();
                    results[static_cast<std::size_t>(i)] =
                        controllers[static_cast<std::size_t>(i)]->initialize(&application);
                });
    }
    EXPECT_EQ(EditController::getHostKnobMode(), kLinearMode);
    for (int i = 0; i < kThreads; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[static_cast<std::size_t>(i)], kResultOk);
        EXPECT_EQ(controllers[static_cast<std::size_t>(i)]->getParameterCount(), 193);
        // Terminated so no controller keeps its parameters once the test ends.
        controllers[static_cast<std::size_t>(i)]->terminate();
    }
}

TEST(EditControllerLifecycle, FailedAllocationsDuringInitializeLeaveItEmptyAndRetryable)
{
    // Find how many allocations a full initialize makes.
    std::size_t allocations = 0;
    {
        ControllerHost host;
        // Counts only allocations made while it lives; the host is built first so its own
        // allocations stay out of the count.
        const Vantle::Test::AllocationCounter counter;
        ASSERT_EQ(host.initialize(), kResultOk);
        allocations = counter.count();
    }
    // More than one allocation per parameter, a floor that shows the counter saw the whole
    // initialize.
    ASSERT_GT(allocations, 193u);

    // Fail each allocation in turn.
    int failures = 0;
    for (std::size_t failAt = 0; failAt < allocations; ++failAt)
    {
        SCOPED_TRACE(failAt);
        ControllerHost host;
        tresult result = kResultOk;
        bool failed = false;
        {
            // Fails the allocation numbered failAt while it lives; failed() tells whether that
            // allocation was reached at all.
            const Vantle::Test::AllocationFailure failure(failAt);
            result = host.initialize();
            failed = failure.failed();
        }
        // A run can make fewer allocations than the counted one, leaving nothing to check.
        if (!failed) continue;
        ++failures;
        // An out-of-memory initialize must leave nothing half-registered.
        if (result == kOutOfMemory)
        {
            EXPECT_EQ(host.edit->getParameterCount(), 0);
            EXPECT_EQ(host.units->getUnitCount(), 0);
            EXPECT_EQ(host.notes->getNoteExpressionCount(0, 0), 0);
        }
        else
        {
            // Some allocations are optional (a per-user file that could not
            // be read leaves its settings out); the controller is whole.
            EXPECT_EQ(result, kResultOk);
        }
        // The same controller must accept a retry after a failed initialize and end up whole.
        if (result != kResultOk)
        {
            EXPECT_EQ(host.initialize(), kResultOk);
        }
        EXPECT_EQ(host.edit->getParameterCount(), 193);
        EXPECT_EQ(host.units->getUnitCount(), 28);
        EXPECT_EQ(host.notes->getNoteExpressionCount(0, 0), 4);
    }
    // At least one injected failure must have hit, or the loop checked nothing.
    EXPECT_GT(failures, 0);
}

TEST(EditControllerIdentity, AnswersItsInterfacesAndClassNames)
{
    ControllerHost host;
    const FUID expected[] = {
        INoteExpressionController::iid, IMidiMapping::iid,     IUnitInfo::iid,
        IEditController::iid,           IEditController2::iid, IPluginBase::iid,
        IConnectionPoint::iid,          FUnknown::iid,         IDependent::iid};
    for (const FUID& iid : expected)
    {
        void* obj = nullptr;
        EXPECT_EQ(host.edit->queryInterface(iid, &obj), kResultOk);
        ASSERT_NE(obj, nullptr);
        // Each successful query adds a reference, released here so the host can destroy the
        // controller.
        static_cast<FUnknown*>(obj)->release();
    }
    // Seeded non-null to show that a refused query clears the out pointer.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(host.edit->queryInterface(IAudioProcessor::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(host.edit->queryInterface(IEditController::iid, nullptr), kInvalidArgument);

    // No editor of its own.
    EXPECT_EQ(host.edit->createView(ViewType::kEditor), nullptr);

    auto* object = FCast<FObject>(host.edit.get());
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->isA(), "EditController");
    for (const char* name : {"EditController", "EditControllerEx1", "ComponentBase", "FObject"})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(object->isTypeOf(name));
    }
    // With false, isTypeOf checks only the class itself and not its bases, so a base class name is
    // refused.
    EXPECT_FALSE(object->isTypeOf("EditControllerEx1", false));
}
