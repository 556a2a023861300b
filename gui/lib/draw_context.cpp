#include "gui/lib/draw_context.h"

#include <cmath>

namespace VSTGUI
{

CDrawContext::CDrawContext(const CRect& deviceBounds, double scaleFactor)
    : deviceBounds(deviceBounds)
{
    state.transform.scale(scaleFactor, scaleFactor);
    state.deviceClip = deviceBounds;
}

CDrawContext::Transform::Transform(CDrawContext& context, const CGraphicsTransform& transform)
    : context(context)
{
    context.stack.push_back(context.state);
    context.state.transform = context.state.transform * transform;
}

CDrawContext::Transform::~Transform()
{
    context.restoreGlobalState();
}

void CDrawContext::setClipRect(const CRect& clip)
{
    state.deviceClip = state.transform.transform(clip);
    state.deviceClip.bound(deviceBounds);
}

CRect CDrawContext::getClipRect() const
{
    return state.transform.inverse().transform(state.deviceClip);
}

void CDrawContext::resetClipRect()
{
    state.deviceClip = deviceBounds;
}

double CDrawContext::getScaleFactor() const
{
    return std::sqrt(std::abs(state.transform.m11 * state.transform.m22 -
                              state.transform.m12 * state.transform.m21));
}

void CDrawContext::saveGlobalState()
{
    stack.push_back(state);
}

void CDrawContext::restoreGlobalState()
{
    if (stack.empty()) return;
    state = stack.back();
    stack.pop_back();
}

} // namespace VSTGUI
