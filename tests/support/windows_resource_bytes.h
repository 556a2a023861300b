#pragma once

// A resource's bytes as a Windows program finds them through FindResourceW, with its size.

#include <string>

#include <windows.h>

namespace Vantle::Test
{

// "<none>" when the module has no such resource, "<unloadable>" when it cannot be loaded.
inline std::string resourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type)
{
    const HRSRC resource = FindResourceW(module, name, type);
    if (resource == nullptr) return "<none>";
    const HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data == nullptr) return "<unloadable>";
    return {static_cast<const char*>(data), SizeofResource(module, resource)};
}

} // namespace Vantle::Test
