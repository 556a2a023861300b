/*
 * Turns UTF-8 into the host's 128-unit UTF-16 text field and back, going through the shared
 * UTF-8/UTF-16 converters. Text that is too long is cut, and the terminator is always written.
 */
#include "vst/string128.h"

#include "vst/platform_helpers.h"

#include <algorithm>

namespace VstImpl
{

using Steinberg::Vst::String128;
using Steinberg::Vst::TChar;

static_assert(sizeof(TChar) == sizeof(char16_t), "VST3 texts are UTF-16");

void copyToString128(std::string_view utf8, String128 dest)
{
    if (!dest) return;
    const std::u16string wide = PluginBase::utf8ToUtf16(utf8);
    // Keeping 127 units leaves index 127 for the terminator.
    constexpr std::size_t kMaxUnits = 127;
    // Example: with 200 units where unit 126 is a high surrogate, count goes from 127 to 126, and
    // the NUL lands at index 126.
    std::size_t count = std::min(wide.size(), kMaxUnits);
    // A high surrogate whose partner was cut off would be an unpaired half.
    if (count < wide.size() && count > 0 && wide[count - 1] >= 0xD800 && wide[count - 1] <= 0xDBFF)
        --count;
    for (std::size_t i = 0; i < count; ++i)
        dest[i] = static_cast<TChar>(wide[i]);
    dest[count] = 0;
}

std::string toUtf8(const TChar* text)
{
    if (!text) return {};
    std::size_t length = 0;
    while (text[length])
        ++length;
    return PluginBase::utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

} // namespace VstImpl
