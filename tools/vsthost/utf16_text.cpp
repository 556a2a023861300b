/*
 * Converts between UTF-8 and the UTF-16 text of the VST3 interfaces. toUtf8 walks UTF-16 units,
 * joins surrogate pairs and encodes each code point with appendUtf8. The UTF-8 toString128 decodes
 * with decodeUtf8 and writes UTF-16 units, splitting code points above U+FFFF into pairs. Both
 * toString128 overloads terminate within the 128-unit buffer.
 */
#include "tools/vsthost/utf16_text.h"

namespace Vantle::VstHost
{

namespace
{

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c)
{
    // The branch is chosen by code point range. U+00E9 is below 0x800, so it becomes the bytes
    // 0xC3 0xA9.
    if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of utf8 from i, advancing i; kReplacement for a malformed sequence.
char32_t decodeUtf8(std::string_view utf8, std::size_t& i)
{
    // i moves past the lead byte even when the sequence is rejected, so the caller's loop always
    // makes progress.
    const auto lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, c = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, c = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, c = lead & 0x07;
    else
        return kReplacement;
    for (int k = 0; k < extra; ++k)
    {
        // A missing or non-continuation byte gives kReplacement. i stays on that byte, so the next
        // call decodes it as a lead.
        if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
    }
    // Values above U+10FFFF and those in the surrogate range D800 to DFFF become kReplacement.
    return c > 0x10FFFF || (c >= 0xD800 && c < 0xE000) ? kReplacement : c;
}

} // namespace

std::string toUtf8(const Steinberg::Vst::TChar* text, std::size_t maxUnits)
{
    std::string out;
    if (!text) return out;
    for (std::size_t i = 0; i < maxUnits && text[i] != 0; ++i)
    {
        const auto unit = static_cast<char16_t>(text[i]);
        char32_t c = unit;
        // A high surrogate is joined only when its partner lies within maxUnits. A high surrogate
        // in the last allowed unit falls to the branch below and becomes U+FFFD.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < maxUnits)
        {
            const auto low = static_cast<char16_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000)
            {
                // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and i
                // skips the low unit.
                c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
            else
            {
                c = kReplacement;
            }
        }
        else if (unit >= 0xD800 && unit < 0xE000)
        {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

void toString128(std::string_view utf8, Steinberg::Vst::String128 out)
{
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < utf8.size() && n < 127)
    {
        const char32_t c = decodeUtf8(utf8, i);
        if (c >= 0x10000)
        {
            // A pair that would not fit in the 127 units stops the copy, so no lone high surrogate
            // is written.
            if (n + 2 > 127) break;
            // For 0x1F600 the offset 0xF600 gives 0xD800 + 0x3D and then 0xDC00 + 0x200.
            out[n++] = static_cast<Steinberg::Vst::TChar>(0xD800 + ((c - 0x10000) >> 10));
            out[n++] = static_cast<Steinberg::Vst::TChar>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        else
        {
            out[n++] = static_cast<Steinberg::Vst::TChar>(c);
        }
    }
    // n is at most 127, so the terminator always lands inside the 128-unit buffer.
    out[n] = 0;
}

void toString128(std::u16string_view text, Steinberg::Vst::String128 out)
{
    std::size_t n = 0;
    // Units are copied without decoding, cut at 127 units like the UTF-8 overload.
    for (; n < text.size() && n < 127; ++n)
        out[n] = static_cast<Steinberg::Vst::TChar>(text[n]);
    out[n] = 0;
}

} // namespace Vantle::VstHost
