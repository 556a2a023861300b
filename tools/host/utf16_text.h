#pragma once

// UTF-8 text to and from the UTF-16 strings of the VST3 interfaces.

#include "pluginterfaces/vst/vsttypes.h"

#include <string>
#include <string_view>

namespace Vantle::Host
{

// Up to the terminator or the 128 units of a String128, whichever comes first; unpaired
// surrogates become U+FFFD.
std::string toUtf8(const Steinberg::Vst::TChar* text, std::size_t maxUnits = 128);

// Into a String128, cut to 127 units and terminated; invalid UTF-8 bytes become U+FFFD.
void toString128(std::string_view utf8, Steinberg::Vst::String128 out);

} // namespace Vantle::Host
