/*
 * Converts whole texts between UTF-8 and UTF-16. Each input sequence is decoded to one code point,
 * then re-encoded with appendUtf16 or appendUtf8. classify supplies the rules a UTF-8 lead byte
 * sets for what follows it. Malformed input becomes U+FFFD instead of failing. The path helpers
 * pass the same bytes as char8_t, so std::filesystem reads them as UTF-8.
 */
#include "vst/utf8_text.h"

namespace PluginBase
{
namespace
{

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t codePoint)
{
    if (codePoint < 0x10000)
    {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // Example: U+1F600 minus 0x10000 is 0xF600. Its top ten bits, 0x3D, give 0xD83D, and its low
    // ten, 0x200, give 0xDE00.
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80)
    {
        out.push_back(static_cast<char>(codePoint));
    }
    else if (codePoint < 0x800)
    {
        // Example: U+00E9 gives 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else if (codePoint < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// What a lead byte promises: the count of continuation bytes and the range
// the first of them must fall in. The narrowed first range is what rules out
// overlong forms, UTF-16 surrogates and code points above U+10FFFF.
struct LeadByte
{
    int continuations; // -1: not a lead byte
    unsigned char firstLow, firstHigh;
};

constexpr LeadByte classify(unsigned char b)
{
    // 0xC0 and 0xC1 are left out because every two-byte form they start is overlong.
    if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF};
    if (b == 0xE0) return {2, 0xA0, 0xBF};
    // 0xED followed by 0xA0..0xBF would encode U+D800..U+DFFF, so its first continuation stops at
    // 0x9F.
    if (b == 0xED) return {2, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {2, 0x80, 0xBF};
    if (b == 0xF0) return {3, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {3, 0x80, 0xBF};
    // 0xF4 followed by 0x90 or more would pass U+10FFFF.
    if (b == 0xF4) return {3, 0x80, 0x8F};
    return {-1, 0, 0};
}

} // namespace

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n)
    {
        const auto lead = static_cast<unsigned char>(text[i++]);
        if (lead < 0x80)
        {
            out.push_back(lead);
            continue;
        }
        const LeadByte form = classify(lead);
        if (form.continuations < 0)
        {
            out.push_back(kReplacement);
            continue;
        }
        // Keeps the payload bits of the lead: one continuation gives 0x3F>>1 = 0x1F (five bits),
        // and three give 0x07 (three bits).
        char32_t codePoint = lead & (0x3F >> form.continuations);
        unsigned char low = form.firstLow, high = form.firstHigh;
        bool complete = true;
        for (int k = 0; k < form.continuations; ++k)
        {
            // A text ending mid-sequence fails the same test as a wrong byte.
            const auto b = i < n ? static_cast<unsigned char>(text[i]) : 0;
            if (i >= n || b < low || b > high)
            {
                // The offending byte is not consumed: it may start the next
                // character, so one replacement stands for the whole prefix.
                complete = false;
                break;
            }
            codePoint = (codePoint << 6) | (b & 0x3F);
            // Only the first continuation has a narrowed range; the later ones take any
            // 0x80..0xBF.
            low = 0x80;
            high = 0xBF;
            ++i;
        }
        // Example: the bytes E2 82 41 give one U+FFFD for E2 82, and 0x41 is then read again as
        // 'A'.
        appendUtf16(out, complete ? codePoint : kReplacement);
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // Three bytes per unit is the most needed: a BMP unit takes at most three, and a surrogate
    // pair's two units take four.
    out.reserve(text.size() * 3);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        else if (unit >= 0xD800 && unit <= 0xDFFF)
        {
            // A lone low surrogate, or a high one without a low after it, becomes U+FFFD and
            // consumes one unit.
            unit = kReplacement;
        }
        appendUtf8(out, unit);
    }
    return out;
}

std::filesystem::path pathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string pathToUtf8(const std::filesystem::path& path)
{
    // The copy only retypes char8_t as char; the bytes stay the same.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace PluginBase
