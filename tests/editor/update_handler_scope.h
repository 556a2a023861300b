#pragma once

// Parameters tell their dependents through the SDK's process-wide update
// handler, which a host module creates at entry; the tests make it here.

#include "base/source/updatehandler.h"

namespace Vantle::Test
{

inline Steinberg::UpdateHandler& updateHandler()
{
    return *Steinberg::UpdateHandler::instance();
}

// Dependents registered on object, for leak checks.
inline size_t dependentsOf(Steinberg::FObject* object)
{
    return updateHandler().countDependencies(object ? object->unknownCast() : nullptr);
}

} // namespace Vantle::Test
