#pragma once

// Text to and from the UTF-16 strings of the VST3 interfaces (TChar is char16_t here and
// wchar_t on Windows; both hold UTF-16 units).

#include "pluginterfaces/vst/vsttypes.h"

#include <string>
#include <string_view>

namespace Vantle::VstHost
{

// Up to the terminator or the 128 units of a String128, whichever comes first; unpaired
// surrogates become U+FFFD.
std::string toUtf8(const Steinberg::Vst::TChar* text, std::size_t maxUnits = 128);

// Into a String128, cut to 127 units and terminated; invalid UTF-8 bytes become U+FFFD.
void toString128(std::string_view utf8, Steinberg::Vst::String128 out);
// Into a String128, cut to 127 units and terminated.
void toString128(std::u16string_view text, Steinberg::Vst::String128 out);

// Up to the terminator.
inline std::u16string toU16String(const Steinberg::Vst::TChar* text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

inline const Steinberg::Vst::TChar* asTChar(const char16_t* text)
{
    return reinterpret_cast<const Steinberg::Vst::TChar*>(text);
}

} // namespace Vantle::VstHost
