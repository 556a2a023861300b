// The resource script generated from a list of files (cmake/WindowsResources.cmake): each
// file under its upper-cased name, PNG files as "PNG" resources and others as "DATA", every
// byte kept, and the module's own resources beside them.

#include "tests/support/windows_resource_bytes.h"
#include "vst/platform_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace
{

// The resource's bytes from this program's resource section; "<none>" when it has none.
std::string resourceBytes(const wchar_t* name, const wchar_t* type)
{
    return Vantle::Test::resourceBytes(GetModuleHandleW(nullptr), name, type);
}

} // namespace

TEST(WindowsResources, EachFileIsFoundByItsNameWithEveryByte)
{
    // all_bytes.bin: 0..255, then 0, 1, 2.
    std::string allBytes;
    for (int i = 0; i < 259; ++i)
        allBytes.push_back(static_cast<char>(i % 256));
    for (const wchar_t* name : {L"ALL_BYTES.BIN", L"all_bytes.bin", L"All_Bytes.Bin"})
        EXPECT_EQ(resourceBytes(name, L"DATA"), allBytes);
    EXPECT_EQ(resourceBytes(L"ALL_BYTES.BIN", L"PNG"), "<none>");

    const PluginBase::DataResource data = PluginBase::loadDataResource("all_bytes.bin");
    ASSERT_NE(data.data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data), data.size), allBytes);
}

TEST(WindowsResources, PngFilesArePngResources)
{
    const std::string png = resourceBytes(L"pixel.png", L"PNG");
    ASSERT_EQ(png.size(), 69u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(resourceBytes(L"PIXEL.PNG", L"DATA"), "<none>");
    EXPECT_EQ(PluginBase::loadDataResource("pixel.png").data, nullptr) << "not a DATA resource";
}
