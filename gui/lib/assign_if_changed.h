#pragma once

#include <utility>

namespace VSTGUI
{

// Setters skip unchanged values so that only a real change marks a view dirty.
template <class T, class U>
bool assignIfChanged(T& member, U&& value)
{
    if (member == value) return false;
    member = std::forward<U>(value);
    return true;
}

} // namespace VSTGUI
