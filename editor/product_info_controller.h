#pragma once

// Turns the header's option menu into the product menu: four links (updates
// page, homepage, directory page, the licences shipped with the product), a
// separator and the version, disabled. Choosing a link opens it with the
// user's default handler; nothing is reported back. [ui]

#include "gui/lib/controller.h"

#include <string>

namespace VSTGUI
{

class ProductInfoController : public IController
{
public:
    struct Info
    {
        std::string maker;        // "Tolvek"
        std::string product;      // as users see it: "Vantle"
        std::string version;      // "2023.10"
        std::string homepageUrl;  // the maker's homepage
        std::string directoryUrl; // the maker's page on a plug-in directory site
    };

    // The four link rows, in menu order; the separator and version follow.
    static constexpr int32_t kLinkCount = 4;

    explicit ProductInfoController(Info info);

    // Opens the link of the chosen row; the separator, the version and any
    // other value open nothing.
    void valueChanged(CControl* control) override;
    // Fills an option menu and listens to it; every other view is left alone.
    // Never passed on.
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;

    // homepage + "/" + the lower-case product name.
    std::string getProductPageUrl() const;
    // The licence page: the one in the bundle this module was loaded from, else the one
    // an installer put under the program-files folder (which may be missing too).
    std::string getLicenseFilePath() const;
    // The target of link row index (0..kLinkCount-1); empty for any other.
    std::string getLinkTarget(int32_t index) const;

private:
    Info info;
};

} // namespace VSTGUI
