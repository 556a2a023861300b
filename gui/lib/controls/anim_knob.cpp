/*
 * Draws the knob as one frame of its background strip. The frame's offset comes from the
 * normalised value through the multi-bitmap control's helpers.
 */
#include "gui/lib/controls/anim_knob.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/draw_context.h"

namespace VSTGUI
{

CAnimKnob::CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag,
                     SharedPointer<CBitmap> background)
    : CKnobBase(size, listener, tag, std::move(background))
{
    // The frame height defaults to the whole view height. A background given here recomputes it
    // from the bitmap.
    heightOfOneImage = size.getHeight();
    if (getBackground()) autoComputeHeightOfOneImage(getBackground().get());
}

void CAnimKnob::setInverseBitmap(bool state)
{
    if (inverseBitmap == state) return;
    inverseBitmap = state;
    invalid();
}

void CAnimKnob::draw(CDrawContext* context)
{
    const auto& bitmap = getBackground();
    if (!bitmap) return;
    // A strip set after construction without a frame count still shows its frames.
    if (subPixmaps <= 0) autoComputeHeightOfOneImage(bitmap.get());
    // The frame is chosen from the normalised value, so a min and max other than 0 and 1 need no
    // handling here.
    const CPoint offset = subImageOffset(getValueNormalized(), inverseBitmap);
    context->drawBitmap(*bitmap, size, offset);
}

} // namespace VSTGUI
