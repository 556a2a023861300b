/*
 * Tests module entry and exit against initializers and terminators registered as static objects
 * with priorities. Entries and exits are counted: only the first entry runs the initializers and
 * only the exit that brings the count back to zero runs the terminators, each list in ascending
 * priority with registration order breaking ties. A shared journal records what ran and is cleared
 * before each test, and the tests pair their entries with exits so each starts from a module that
 * has been left. The handle passed to the first entry is available to initializers while they run
 * and is cleared by the last exit.
 */
#include "vst/module_entry.h"

#include "vst/module_init.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Each registered callback appends its label here; tests compare the whole list to check which
// callbacks ran and in what order.
std::vector<std::string> journal;
// Set during the priority-10 initializer, so a test can check the handle was already in place
// while the initializers ran.
void* handleSeenByInitializer = nullptr;

// Registered out of order on purpose: the run must sort by priority and keep
// registration order among equal priorities.
VstImpl::ModuleInitializer initLate([] { journal.push_back("init late"); }, 2000);
// Priority 10 is the lowest among the static initializers, so this one runs first.
VstImpl::ModuleInitializer initFirst(
    []
    {
        journal.push_back("init first");
        handleSeenByInitializer = VstImpl::platformModuleHandle();
    },
    10);
// No priority given; the journals place the default after 10 and before 1500.
VstImpl::ModuleInitializer initDefaultA([] { journal.push_back("init default a"); });
VstImpl::ModuleInitializer initDefaultB([] { journal.push_back("init default b"); });
// False by default, so initFailing appends nothing and throws nothing in the other tests; at
// priority 1500 its throw comes after the default-priority initializers and before initLate.
bool failInitializer = false;
VstImpl::ModuleInitializer initFailing(
    []
    {
        if (failInitializer) throw std::runtime_error("start-up failed");
    },
    1500);
VstImpl::ModuleTerminator exitLate([] { journal.push_back("exit late"); }, 2000);
// Terminators also run by ascending priority: priority 1 before priority 2000.
VstImpl::ModuleTerminator exitEarly([] { journal.push_back("exit early"); }, 1);

// Only its address is used, as a distinct non-null module handle.
int moduleToken = 0;

struct ModuleEntry : ::testing::Test
{
    void SetUp() override { journal.clear(); }
};

} // namespace

TEST_F(ModuleEntry, OnlyFirstEntryAndLastExitRunTheLists)
{
    EXPECT_TRUE(VstImpl::moduleEntry(&moduleToken));
    EXPECT_EQ(journal, (std::vector<std::string>{"init first", "init default a", "init default b",
                                                 "init late"}));
    EXPECT_EQ(handleSeenByInitializer, &moduleToken) << "initializers can ask for the handle";
    EXPECT_EQ(VstImpl::platformModuleHandle(), &moduleToken);

    journal.clear();
    // This entry and the exit after it only raise and lower the nesting count.
    EXPECT_TRUE(VstImpl::moduleEntry(nullptr));
    EXPECT_TRUE(VstImpl::moduleExit());
    EXPECT_TRUE(journal.empty()) << "nested entry and exit run nothing";
    EXPECT_EQ(VstImpl::platformModuleHandle(), &moduleToken) << "the first entry's handle stays";

    // The exit that matches the first entry runs the terminators and clears the handle.
    EXPECT_TRUE(VstImpl::moduleExit());
    EXPECT_EQ(journal, (std::vector<std::string>{"exit early", "exit late"}));
    EXPECT_EQ(VstImpl::platformModuleHandle(), nullptr);
}

TEST_F(ModuleEntry, ExitWithoutEntryFailsAndRunsNothing)
{
    // No entry is outstanding, so there is nothing to leave and the call reports false.
    EXPECT_FALSE(VstImpl::moduleExit());
    EXPECT_TRUE(journal.empty());
}

TEST_F(ModuleEntry, ReenteringAfterFullExitRunsTheListsAgain)
{
    // Two rounds show a run does not use up the lists; six entries are four journaling
    // initializers plus two terminators.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        journal.clear();
        ASSERT_TRUE(VstImpl::moduleEntry(&moduleToken));
        ASSERT_TRUE(VstImpl::moduleExit());
        EXPECT_EQ(journal.size(), 6u);
        EXPECT_EQ(journal.front(), "init first");
        EXPECT_EQ(journal.back(), "exit late");
    }
}

TEST_F(ModuleEntry, FailingInitializerIsReportedNotThrown)
{
    // The throw at priority 1500 comes back from moduleEntry as false, and initLate at 2000 never
    // runs; the flag is reset at once so later tests see a quiet initializer.
    failInitializer = true;
    EXPECT_FALSE(VstImpl::moduleEntry(&moduleToken));
    failInitializer = false;
    EXPECT_EQ(journal, (std::vector<std::string>{"init first", "init default a", "init default b"}))
        << "the run stops at the failure";
    // The failed entry still counts, which is why this exit finds one to balance.
    EXPECT_TRUE(VstImpl::moduleExit()) << "the host still leaves the module";
}

// A host may leave the module after its static objects, the registrations among them, are
// destroyed; a registration that is gone runs no more.
TEST_F(ModuleEntry, ARegistrationRunsOnlyWhileItExists)
{
    {
        // Priority 10 ties with initFirst and, registered later, runs after it; exitLocal takes
        // the default priority and lands between exit early and exit late.
        VstImpl::ModuleInitializer initLocal([] { journal.push_back("init local"); }, 10);
        VstImpl::ModuleTerminator exitLocal([] { journal.push_back("exit local"); });
        ASSERT_TRUE(VstImpl::moduleEntry(&moduleToken));
        ASSERT_TRUE(VstImpl::moduleExit());
        EXPECT_EQ(journal, (std::vector<std::string>{"init first", "init local", "init default a",
                                                     "init default b", "init late", "exit early",
                                                     "exit local", "exit late"}))
            << "equal priorities keep the order of registration";
    }
    // Leaving the scope destroyed both local registrations, so the journal below holds only the
    // static ones.
    journal.clear();
    ASSERT_TRUE(VstImpl::moduleEntry(&moduleToken));
    ASSERT_TRUE(VstImpl::moduleExit());
    EXPECT_EQ(journal, (std::vector<std::string>{"init first", "init default a", "init default b",
                                                 "init late", "exit early", "exit late"}));
}

#if SMTG_OS_WINDOWS
// DllMain hands the instance over at load; the host's InitDll enters the module with it and
// its ExitDll leaves.
TEST_F(ModuleEntry, InitDllEntersWithTheInstanceFromDllMainAndExitDllLeaves)
{
    // initDll enters with the instance set here, so initializers see it as the module handle.
    VstImpl::setDllInstance(&moduleToken);
    EXPECT_TRUE(VstImpl::initDll());
    EXPECT_EQ(journal, (std::vector<std::string>{"init first", "init default a", "init default b",
                                                 "init late"}));
    EXPECT_EQ(handleSeenByInitializer, &moduleToken);

    journal.clear();
    EXPECT_TRUE(VstImpl::exitDll());
    EXPECT_EQ(journal, (std::vector<std::string>{"exit early", "exit late"}));
    EXPECT_FALSE(VstImpl::exitDll()) << "one exit more than entries";
    // Clears the instance so later tests start without it.
    VstImpl::setDllInstance(nullptr);
}
#endif
