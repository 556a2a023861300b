#pragma once

// The host's side of one edit controller: created as a factory would create
// it, reached only through the VST3 interfaces it answers, released at the
// end. Per-user files go to a temporary folder.

#include "plugin/edit_controller.h"

#include "tests/support/vst/host_application.h"
#include "tests/vst/config_home.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstnoteexpression.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VantleTest
{

inline std::u16string text(const Steinberg::Vst::TChar* s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s));
}

inline const Steinberg::Vst::TChar* t(const char16_t* s)
{
    return reinterpret_cast<const Steinberg::Vst::TChar*>(s);
}

class ControllerHost
{
public:
    ControllerHost()
        : unknown(static_cast<Steinberg::Vst::IEditController*>(new Vantle::EditController))
        , plugin(unknown)
        , edit(unknown)
        , units(unknown)
        , midi(unknown)
        , notes(unknown)
    {
    }

    ~ControllerHost()
    {
        plugin->terminate();
        plugin = nullptr;
        edit = nullptr;
        units = nullptr;
        midi = nullptr;
        notes = nullptr;
        unknown->release();
    }

    ControllerHost(const ControllerHost&) = delete;
    ControllerHost& operator=(const ControllerHost&) = delete;

    Steinberg::tresult initialize() { return plugin->initialize(&application); }

    std::vector<Steinberg::Vst::ParameterInfo> parameterInfos() const
    {
        std::vector<Steinberg::Vst::ParameterInfo> infos(
            static_cast<std::size_t>(edit->getParameterCount()));
        for (Steinberg::int32 i = 0; i < edit->getParameterCount(); ++i)
            EXPECT_EQ(edit->getParameterInfo(i, infos[static_cast<std::size_t>(i)]),
                      Steinberg::kResultOk);
        return infos;
    }

    std::vector<Steinberg::Vst::ParamValue> values() const
    {
        std::vector<Steinberg::Vst::ParamValue> result;
        for (const auto& info : parameterInfos())
            result.push_back(edit->getParamNormalized(info.id));
        return result;
    }

    std::u16string valueText(Steinberg::Vst::ParamID tag, Steinberg::Vst::ParamValue value) const
    {
        Steinberg::Vst::String128 string{};
        EXPECT_EQ(edit->getParamStringByValue(tag, value, string), Steinberg::kResultOk);
        return text(string);
    }

    const ConfigHome home;
    Vantle::Test::HostApplication application;
    Steinberg::FUnknown* unknown;
    Steinberg::FUnknownPtr<Steinberg::IPluginBase> plugin;
    Steinberg::FUnknownPtr<Steinberg::Vst::IEditController> edit;
    Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo> units;
    Steinberg::FUnknownPtr<Steinberg::Vst::IMidiMapping> midi;
    Steinberg::FUnknownPtr<Steinberg::Vst::INoteExpressionController> notes;
};

} // namespace VantleTest
