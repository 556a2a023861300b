#pragma once

// What a parameter's dependents receive is the changed object as an FUnknown;
// the sub-controllers act only on the parameter class they expect.

#include "base/source/fobject.h"

namespace Vantle
{

// The changed object as a C (a Parameter class), or null when it is not one.
template <class C>
C* changedParameter(Steinberg::FUnknown* changedUnknown)
{
    if (!changedUnknown) return nullptr;
    return Steinberg::FCast<C>(changedUnknown);
}

} // namespace Vantle
