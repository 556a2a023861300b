#pragma once

// The SDK's UTF-16 strings (TChar, String128) as test text, and back.

#include "pluginterfaces/vst/vsttypes.h"

#include <string>

namespace Vantle::Test
{

inline std::u16string text(const Steinberg::Vst::TChar* s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s));
}

inline const Steinberg::Vst::TChar* t(const char16_t* s)
{
    return reinterpret_cast<const Steinberg::Vst::TChar*>(s);
}

} // namespace Vantle::Test
