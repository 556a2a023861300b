/*
 * Wraps an edit controller and asks it once, at construction, for its unit, MIDI-mapping,
 * note-expression and connection interfaces, each null when it does not answer one. Tests call
 * initialize first, handing it this object's host application, then read parameters through
 * parameterInfos, values and valueText, where gtest records each failed call.
 */
#pragma once

// The host's side of one edit controller, whoever made it (the linked plug-in or the loaded
// bundle's factory): reached only through the VST3 interfaces it answers, terminated at the
// end.

#include "tests/plugin/hosted_processor.h"
#include "tools/vsthost/host_application.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstnoteexpression.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Vantle::Test
{

class HostedController
{
public:
    // Takes over the one reference the creator handed out; null when it refused.
    explicit HostedController(Steinberg::IPtr<Steinberg::Vst::IEditController> instance)
        : edit(std::move(instance))
        , units(Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo>(edit))
        , midi(Steinberg::FUnknownPtr<Steinberg::Vst::IMidiMapping>(edit))
        , notes(Steinberg::FUnknownPtr<Steinberg::Vst::INoteExpressionController>(edit))
        , connection(Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint>(edit))
    {
    }
    ~HostedController()
    {
        if (edit) edit->terminate();
    }
    // Copies are refused because each copy would terminate the same controller.
    HostedController(const HostedController&) = delete;
    HostedController& operator=(const HostedController&) = delete;

    // The destructor body calls terminate before any member is destroyed, so application outlives
    // the controller's use of it.
    Steinberg::tresult initialize() { return edit->initialize(&application); }

    std::vector<Steinberg::Vst::ParameterInfo> parameterInfos() const
    {
        // A negative count is clamped, so -1 yields an empty list rather than a huge allocation.
        std::vector<Steinberg::Vst::ParameterInfo> infos(
            static_cast<std::size_t>(std::max(edit->getParameterCount(), Steinberg::int32{0})));
        // A failed index is recorded but leaves a default info in its slot, and the loop goes on.
        for (std::size_t i = 0; i < infos.size(); ++i)
            EXPECT_EQ(edit->getParameterInfo(static_cast<Steinberg::int32>(i), infos[i]),
                      Steinberg::kResultOk);
        return infos;
    }

    std::vector<Steinberg::Vst::ParamValue> values() const
    {
        std::vector<Steinberg::Vst::ParamValue> result;
        // Values follow parameterInfos order, so values()[i] belongs to parameterInfos()[i]; each
        // call queries the infos again.
        for (const auto& info : parameterInfos())
            result.push_back(edit->getParamNormalized(info.id));
        return result;
    }

    std::u16string valueText(Steinberg::Vst::ParamID tag, Steinberg::Vst::ParamValue value) const
    {
        // It is zero-filled, so the text stays terminated when the controller writes nothing.
        Steinberg::Vst::String128 string{};
        EXPECT_EQ(edit->getParamStringByValue(tag, value, string), Steinberg::kResultOk);
        return toU16String(string);
    }

    // It is declared before edit, so it is constructed before the controller and destroyed after
    // it.
    Vantle::VstHost::HostApplication application{u"Vantle Test Host"};
    Steinberg::IPtr<Steinberg::Vst::IEditController> edit;
    Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo> units;
    Steinberg::FUnknownPtr<Steinberg::Vst::IMidiMapping> midi;
    Steinberg::FUnknownPtr<Steinberg::Vst::INoteExpressionController> notes;
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> connection;
};

} // namespace Vantle::Test
