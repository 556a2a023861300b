/*
 * verifyView fills each option menu it sees: link rows first, then a separator and a disabled
 * version row. valueChanged maps the chosen row to a target through getLinkTarget and hands it to
 * the shell. The product page is built from the homepage and the product name. The licence page is
 * looked up in the bundle's resources first, then in the product-files folder.
 */
#include "editor/product_info_controller.h"

#include "gui/lib/controls/option_menu.h"
#include "vst/platform_helpers.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace VSTGUI
{

namespace
{

// Indexed by row, and sized by kLinkCount so the titles match the cases in getLinkTarget.
constexpr const char* kLinkTitles[ProductInfoController::kLinkCount] = {
    "Check For Updates...",
    "Visit Homepage...",
    "Visit KVR Audio...",
    "Third-party Licenses...",
};

constexpr const char* kLicenseFolder = "license";
constexpr const char* kLicenseFile = "third-party_licenses.html";

} // namespace

ProductInfoController::ProductInfoController(Info info)
    : info(std::move(info))
{
}

CView* ProductInfoController::verifyView(CView* view, const UIAttributes& /*attributes*/,
                                         const IUIDescription* /*description*/)
{
    auto* menu = dynamic_cast<COptionMenu*>(view);
    if (!menu) return view;
    for (int32_t row = 0; row < kLinkCount; ++row)
        menu->addEntry(kLinkTitles[row], row);
    menu->addSeparator(-1);
    // Example: version "1.4" shows as "v1.4".
    menu->addEntry("v" + info.version, -1, CMenuItem::kDisabled);
    menu->setListener(this);
    return view;
}

void ProductInfoController::valueChanged(CControl* control)
{
    if (!control) return;
    // A negative value (no choice) wraps far past the links.
    const auto index = static_cast<uint64_t>(static_cast<int64_t>(control->getValue()));
    if (index >= static_cast<uint64_t>(kLinkCount)) return;
    PluginBase::openWithShell(getLinkTarget(static_cast<int32_t>(index)));
}

std::string ProductInfoController::getLinkTarget(int32_t index) const
{
    switch (index)
    {
    case 0:
        return getProductPageUrl();
    case 1:
        return info.homepageUrl;
    case 2:
        return info.directoryUrl;
    case 3:
        return getLicenseFilePath();
    default:
        return {};
    }
}

std::string ProductInfoController::getProductPageUrl() const
{
    // Example: product "Abc" gives homepage + "/abc".
    return info.homepageUrl + "/" + PluginBase::toLower(info.product);
}

std::string ProductInfoController::getLicenseFilePath() const
{
    // Through the UTF-8 helpers: a narrow path would take the system's code page on
    // Windows, where a user's or a bundle's folder name may hold any character.
    const auto pageIn = [](const std::string& folder)
    { return PluginBase::pathFromUtf8(folder) / kLicenseFolder / kLicenseFile; };
    // An empty resources folder means no bundle, so the check goes straight to the fallback.
    if (const std::string resources = PluginBase::getBundleResourcesFolder(); !resources.empty())
    {
        const std::filesystem::path page = pageIn(resources);
        std::error_code error;
        // The error_code overload turns an unreadable path into false instead of an exception.
        if (std::filesystem::is_regular_file(page, error)) return PluginBase::pathToUtf8(page);
    }
    // This path is returned without a check that the file exists.
    return PluginBase::pathToUtf8(
        pageIn(PluginBase::getProductFilesFolder(info.maker, info.product)));
}

} // namespace VSTGUI
