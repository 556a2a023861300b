/*
 * Checks VstImpl::addOwnedParameter from two sides: the container ends up with the parameter's
 * only remaining reference, and an add that fails on allocation leaves no extra parameter alive
 * and frees none early. CountedParameter keeps gLiveParameters up to date, so a count above zero
 * after removeAll means a leak. The second test arms an AllocationFailure at allocation 0, 1, 2
 * and so on until an add gets through, and checks the live count after each attempt.
 */
#include "vst/add_owned_parameter.h"

#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <new>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Raised in the constructor and lowered in the destructor; every test expects it back at zero once
// the container has let go.
int gLiveParameters = 0;

class CountedParameter : public Parameter
{
public:
    explicit CountedParameter(ParamID id)
        : Parameter(makeInfo(id))
    {
        ++gLiveParameters;
    }
    ~CountedParameter() override { --gLiveParameters; }

private:
    static ParameterInfo makeInfo(ParamID id)
    {
        ParameterInfo info{};
        info.id = id;
        return info;
    }
};

IPtr<CountedParameter> makeParameter(ParamID id)
{
    // owned adopts the reference that new gives, so the returned IPtr is the one reference.
    return owned(new CountedParameter(id));
}

} // namespace

TEST(AddOwnedParameter, TheContainerHoldsTheOnlyReference)
{
    ParameterContainer container;
    {
        const IPtr<CountedParameter> parameter = makeParameter(7);
        VstImpl::addOwnedParameter(container, parameter);
        EXPECT_EQ(container.getParameter(7), parameter.get());
    }
    // The caller's IPtr has gone out of scope by now, so one reference left means the container
    // holds exactly one.
    EXPECT_EQ(container.getParameter(7)->getRefCount(), 1);
    container.removeAll();
    EXPECT_EQ(gLiveParameters, 0);
}

// The container's index and its storage each fail in turn; the eleventh
// parameter makes the storage grow past its first reservation.
TEST(AddOwnedParameter, AFailedAddNeitherLeaksNorFreesTooEarly)
{
    int failures = 0;
    // failAt picks which allocation inside the add fails; the loop ends at the first index the add
    // never reaches.
    for (std::size_t failAt = 0;; ++failAt)
    {
        SCOPED_TRACE(failAt);
        ParameterContainer container;
        for (ParamID id = 0; id < 10; ++id)
            VstImpl::addOwnedParameter(container, makeParameter(id));
        bool failed = false;
        {
            // Held as its own type, so handing it over makes a second reference.
            const IPtr<CountedParameter> parameter = makeParameter(10);
            const Vantle::Test::AllocationFailure failure(failAt);
            try
            {
                // May throw std::bad_alloc from either the index or the storage.
                VstImpl::addOwnedParameter(container, parameter);
            }
            catch (const std::bad_alloc&)
            {
                failed = true;
            }
            EXPECT_EQ(failed, failure.failed());
            // The caller's reference is still good either way.
            EXPECT_EQ(parameter->getInfo().id, 10u);
        }
        // The caller's IPtr is gone here, so a failed add must have given back the container's
        // share, leaving only the ten earlier parameters alive.
        EXPECT_EQ(gLiveParameters, failed ? 10 : 11);
        container.removeAll();
        EXPECT_EQ(gLiveParameters, 0);
        if (!failed) break;
        ++failures;
    }
    // At least two failing indices are needed, one for the index and one for the storage.
    EXPECT_GE(failures, 2) << "both the index and the storage failed";
}
