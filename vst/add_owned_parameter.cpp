#include "vst/add_owned_parameter.h"

namespace VstImpl
{

void addOwnedParameter(Steinberg::Vst::ParameterContainer& container,
                       const Steinberg::IPtr<Steinberg::Vst::Parameter>& parameter)
{
    // A reference of its own for the container, so the caller's stay valid
    // whichever way the container fails.
    const Steinberg::int32 callers = parameter->getRefCount();
    parameter->addRef();
    try
    {
        container.addParameter(parameter.get());
    }
    catch (...)
    {
        // The container's reference is still there: it failed before taking it.
        if (parameter->getRefCount() > callers) parameter->release();
        throw;
    }
}

} // namespace VstImpl
