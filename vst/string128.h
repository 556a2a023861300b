#pragma once

// Texts between our UTF-8 strings and the host's fixed 128-unit UTF-16
// fields (titles, units, value texts). [ui] Nothing throws but
// std::bad_alloc.

#include "pluginterfaces/vst/vsttypes.h"

#include <string>
#include <string_view>

namespace VstImpl
{

// Converts and cuts to 127 units plus the terminator, never splitting a
// surrogate pair. A null dest is ignored.
void copyToString128(std::string_view utf8, Steinberg::Vst::String128 dest);

// The NUL-terminated UTF-16 text as UTF-8; empty for null.
std::string toUtf8(const Steinberg::Vst::TChar* text);

} // namespace VstImpl
