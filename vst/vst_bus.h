#pragma once

// One bus as the audio component reports it to the host: name, bus type and
// direction, plus the speaker arrangement of an audio bus or the channel
// count of an event bus. Buses are made while the component initialises and
// never change afterwards. [ui]

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace VstImpl
{

class VstBus
{
public:
    VstBus(const VstBus&) = delete;
    VstBus& operator=(const VstBus&) = delete;
    virtual ~VstBus() = default;

    // Fills every field of info from this bus; kResultOk. Allocates nothing,
    // so a host's bus query never throws.
    virtual Steinberg::tresult getInfo(Steinberg::Vst::BusInfo& info) const noexcept;

    const std::string& getName() const noexcept { return name; }
    Steinberg::Vst::BusType getBusType() const noexcept { return busType; }
    Steinberg::Vst::BusDirection getDirection() const noexcept { return direction; }
    uint32_t getFlags() const noexcept { return flags; }

    bool isActive() const noexcept { return active; }
    void setActive(bool state) noexcept { active = state; }

protected:
    // The UTF-16 name is kept as UTF-8 and, ready for the host, as its
    // 128-unit field. May throw std::bad_alloc.
    VstBus(std::u16string_view busName, Steinberg::Vst::BusType type,
           Steinberg::Vst::BusDirection busDirection);

    virtual Steinberg::Vst::MediaType mediaType() const noexcept = 0;
    virtual int32_t channelCount() const noexcept = 0;

private:
    std::string name;
    Steinberg::Vst::String128 hostName{};
    Steinberg::Vst::BusType busType;
    uint32_t flags = Steinberg::Vst::BusInfo::kDefaultActive;
    bool active = false;
    Steinberg::Vst::BusDirection direction;
};

class VstAudioBus final : public VstBus
{
public:
    VstAudioBus(std::u16string_view busName, Steinberg::Vst::SpeakerArrangement arrangement,
                Steinberg::Vst::BusType type, Steinberg::Vst::BusDirection busDirection);

    Steinberg::Vst::SpeakerArrangement getArrangement() const noexcept { return arrangement; }

protected:
    Steinberg::Vst::MediaType mediaType() const noexcept override { return Steinberg::Vst::kAudio; }
    // One channel per speaker of the arrangement.
    int32_t channelCount() const noexcept override;

private:
    Steinberg::Vst::SpeakerArrangement arrangement;
};

class VstEventBus final : public VstBus
{
public:
    VstEventBus(std::u16string_view busName, int32_t numChannels, Steinberg::Vst::BusType type,
                Steinberg::Vst::BusDirection busDirection);

protected:
    Steinberg::Vst::MediaType mediaType() const noexcept override { return Steinberg::Vst::kEvent; }
    int32_t channelCount() const noexcept override { return channels; }

private:
    int32_t channels;
};

} // namespace VstImpl
