/*
 * Tests Dependent, a reference-counted object that forwards change notifications to an optional
 * callback. The tests check that it deletes itself when its last reference is released, that its
 * queryInterface answers only IDependent and FUnknown, and that updates from a Vst::Parameter
 * reach the callback while it is a dependent of that parameter and stop once it is removed.
 * dependentsOf counts a parameter's dependents, so the last test can see its own registration come
 * and go.
 */
#include "editor/dependent.h"

#include "tests/editor/update_handler_scope.h"

#include "public.sdk/source/vst/vstparameters.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Steinberg;

namespace Vantle::Test
{
namespace
{

// Counts its own destruction through the caller's int, so a test can see the exact release that
// deleted it.
class CountedDependent : public Dependent
{
public:
    explicit CountedDependent(int& deaths)
        : deaths(deaths)
    {
    }
    ~CountedDependent() override { ++deaths; }

private:
    // A reference, so the counter must outlive the object; each test keeps it on its own stack.
    int& deaths;
};

TEST(Dependent, DeletesItselfWithTheLastReference)
{
    int deaths = 0;
    auto* dependent = new CountedDependent(deaths);
    // The object starts with one reference from new, so the first addRef returns 2.
    EXPECT_EQ(dependent->addRef(), 2u);
    EXPECT_EQ(dependent->release(), 1u);
    EXPECT_EQ(deaths, 0);
    // The release that reaches zero runs the destructor, which is what moves deaths to 1.
    EXPECT_EQ(dependent->release(), 0u);
    EXPECT_EQ(deaths, 1);
}

TEST(Dependent, AnswersOnlyFUnknownAndIDependent)
{
    IPtr<Dependent> dependent = owned(new Dependent);
    void* obj = nullptr;
    // A successful query adds a reference, which the release on the next line hands back.
    ASSERT_EQ(dependent->queryInterface(IDependent::iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IDependent*>(dependent.get()));
    dependent->release();
    ASSERT_EQ(dependent->queryInterface(FUnknown::iid, &obj), kResultOk);
    dependent->release();

    // obj is made non-null first, so the check below shows that a failed query clears it.
    obj = &obj;
    EXPECT_EQ(dependent->queryInterface(FObject::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(dependent->addRef(), 2u); // the failed queries took no reference
    dependent->release();
}

TEST(Dependent, ForwardsAParameterChangeUntilRemoved)
{
    updateHandler();
    IPtr<Vst::Parameter> parameter = owned(new Vst::Parameter(STR16("Gain"), 7));
    std::vector<FUnknown*> seen;
    IPtr<Dependent> dependent =
        owned(new Dependent([&](FUnknown* changed, int32) { seen.push_back(changed); }));

    // Without a callback an update is simply dropped.
    owned(new Dependent)->update(parameter->unknownCast(), IDependent::kChanged);

    // Counted relative to before, because the parameter may already have other dependents.
    const size_t before = dependentsOf(parameter);
    parameter->addDependent(dependent);
    EXPECT_EQ(dependentsOf(parameter), before + 1);
    parameter->setNormalized(0.5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(FObject::unknownToObject(seen[0]), parameter.get());

    parameter->removeDependent(dependent);
    EXPECT_EQ(dependentsOf(parameter), before);
    // Once removed, a change no longer reaches the callback, so seen stays at one entry.
    parameter->setNormalized(0.25);
    EXPECT_EQ(seen.size(), 1u);
}

} // namespace
} // namespace Vantle::Test
