/*
 * Holds one menu entry: a title and a set of flag bits. Enabled, checked, separator and title each
 * read or write a single bit, and isSelectable combines three of them to decide what a pop-up may
 * choose.
 */
#pragma once

#include <cstdint>
#include <string>

namespace VSTGUI
{

class CMenuItem
{
public:
    enum Flags : int32_t
    {
        kNoFlags = 0,
        kDisabled = 1 << 0,
        kTitle = 1 << 1,
        kChecked = 1 << 2,
        kSeparator = 1 << 3,
    };

    explicit CMenuItem(std::string title, int32_t flags = kNoFlags)
        : title(std::move(title))
        , flags(flags)
    {
    }

    const std::string& getTitle() const { return title; }
    void setTitle(std::string value) { title = std::move(value); }
    int32_t getFlags() const { return flags; }
    bool isEnabled() const { return !(flags & kDisabled); }
    void setEnabled(bool state) { setFlag(kDisabled, !state); }
    // The masked bit converts to bool, so any non-zero result reads as true.
    bool isChecked() const { return flags & kChecked; }
    void setChecked(bool state) { setFlag(kChecked, state); }
    bool isSeparator() const { return flags & kSeparator; }
    bool isTitle() const { return flags & kTitle; }
    // Separators, titles and disabled entries cannot be chosen.
    bool isSelectable() const { return !(flags & (kDisabled | kTitle | kSeparator)); }

private:
    // Sets or clears only the given bits and leaves the others unchanged. For example,
    // setEnabled(false) sets kDisabled.
    void setFlag(int32_t flag, bool state) { flags = state ? (flags | flag) : (flags & ~flag); }

    std::string title;
    int32_t flags;
};

} // namespace VSTGUI
