#pragma once

#include <memory>
#include <utility>

namespace VSTGUI
{

// Styles (bitmaps, fonts, gradients) are shared by every view that names them.
template <class T>
using SharedPointer = std::shared_ptr<T>;

template <class T, class... Args>
SharedPointer<T> makeOwned(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

} // namespace VSTGUI
