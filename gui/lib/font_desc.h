#pragma once

#include "gui/lib/point.h"
#include "gui/lib/shared_pointer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace VSTGUI
{

enum CTxtFace : int32_t
{
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
    kStrikethroughFace = 1 << 4,
};

// A font by family name, size in view units and face bits; the platform finds the face.
class CFontDesc
{
public:
    CFontDesc(std::string name = {}, CCoord size = 0., int32_t style = kNormalFace)
        : name(std::move(name))
        , size(size)
        , style(style)
    {
    }

    const std::string& getName() const { return name; }
    void setName(std::string value) { name = std::move(value); }
    CCoord getSize() const { return size; }
    void setSize(CCoord value) { size = value; }
    int32_t getStyle() const { return style; }
    void setStyle(int32_t value) { style = value; }
    bool operator==(const CFontDesc&) const = default;

private:
    std::string name;
    CCoord size;
    int32_t style;
};

using CFontRef = SharedPointer<CFontDesc>;

extern const CFontRef kSystemFont;
extern const CFontRef kNormalFontVeryBig;
extern const CFontRef kNormalFontBig;
extern const CFontRef kNormalFont;
extern const CFontRef kNormalFontSmall;
extern const CFontRef kNormalFontSmaller;
extern const CFontRef kNormalFontVerySmall;
extern const CFontRef kSymbolFont;

// The built-in fonts by their description names ("~ NormalFont"); null when unknown.
CFontRef findStandardFont(std::string_view name);

} // namespace VSTGUI
