#pragma once

// Class ids of the module's two classes (hosts store them in projects and the
// processor writes its id into every saved state, so they never change), and
// the names and addresses the product shows.

#include "pluginterfaces/base/funknown.h"

namespace Vantle
{

// The audio processor component ("Audio Module Class").
inline const Steinberg::FUID kProcessorUID(0x5A1C7E03, 0x9B2D4F61, 0xA83E0C57, 0x16D4B9F2);

// The edit controller ("Component Controller Class").
inline const Steinberg::FUID kControllerUID(0x3E8F1B6A, 0x47C25D09, 0xB1E6A374, 0x0D95C8E1);

// The maker and the product as the factory, the editor's product menu and the
// per-user folders name them.
inline constexpr const char* kVendor = "Tolvek";
inline constexpr const char* kProductName = "Vantle";
inline constexpr const char* kVendorUrl = "https://www.tolvek.com";
inline constexpr const char* kVendorEmail = "mailto:support@tolvek.com";
// The maker's page on a plug-in directory site.
inline constexpr const char* kDirectoryPageUrl = "https://www.kvraudio.com/developer/tolvek";

} // namespace Vantle
