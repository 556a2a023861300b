#pragma once

#include "gui/lib/point.h"

#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg::Vst
{
class EditController;
}

namespace VSTGUI
{

// Names the edit-controller parameter shown at a point of an editor's window. [ui]
class IParameterFinder
{
public:
    virtual ~IParameterFinder() = default;
    // pos is in the frame's pixels, as the window sees it (view units times zoom). True with
    // paramID and controller set when a parameter is shown there.
    virtual bool findParameter(const CPoint& pos, Steinberg::Vst::ParamID& paramID,
                               Steinberg::Vst::EditController*& controller) = 0;
};

} // namespace VSTGUI
