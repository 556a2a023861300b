#pragma once

#include "gui/uidescription/iuidescription.h"
#include "gui/uidescription/ui_attributes.h"
#include "gui/uidescription/ui_view_node.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VSTGUI
{

class UIViewFactory;
struct UIJsonNode;

// A JSON UI description: named bitmaps, fonts, colours, gradients and control
// tags, and view templates built on demand. The text is read whole when
// parsed; bitmaps are decoded from their resources the first time a view asks.
//
// The format is an object "vstgui-ui-description" with the sections "version",
// "variables", "bitmaps" (name: {"path", optional "scale-factor"}), "fonts"
// (name: {"font-name", "size", "bold", "italic", "underline",
// "strike-through"}), "colors" (name: "#rrggbbaa"), "gradients" (name: [{"rgba",
// "start"}, ...]), "control-tags" (name: "tag"), "custom" (ignored) and
// "templates" (name: {"attributes": {...}, "children": {class: {...}, ...}}).
// A bitmap with scale factor N named like another one plus "_Nx" or "#Nx" is
// also that bitmap's sharper copy, drawn when the zoom asks for it.
class UIDescription : public IUIDescription, public std::enable_shared_from_this<UIDescription>
{
public:
    // fileName is the resource parse() reads; factory defaults to the
    // toolkit's creators and must outlive the description.
    explicit UIDescription(std::string fileName = {}, const UIViewFactory* factory = nullptr);
    ~UIDescription() override;
    UIDescription(const UIDescription&) = delete;
    UIDescription& operator=(const UIDescription&) = delete;

    // Reads the resource and parses it; false, with a log line, when it cannot.
    bool parse();
    // Parses a description's text; false, with a log line, when it is none. A
    // failed parse leaves the description empty.
    bool parseText(std::string_view text);
    bool isParsed() const { return parsed; }
    const std::string& getFileName() const { return fileName; }
    const std::string& getVersion() const { return version; }

    CView* createView(UTF8StringPtr templateName, IController* controller) const override;
    const UIAttributes* getViewAttributes(UTF8StringPtr templateName) const override;
    CBitmap* getBitmap(UTF8StringPtr name) const override;
    CFontRef getFont(UTF8StringPtr name) const override;
    bool getColor(UTF8StringPtr name, CColor& color) const override;
    CGradient* getGradient(UTF8StringPtr name) const override;
    int32_t getTagForName(UTF8StringPtr name) const override;
    IController* getController() const override { return currentController; }

    // Template names in description order.
    std::vector<std::string> getTemplateNames() const;
    const UIViewNode* getTemplateNode(std::string_view name) const;
    // A variable's value text, null when it has none.
    const std::string* getVariable(std::string_view name) const;
    const UIViewFactory& getViewFactory() const { return *factory; }

private:
    friend class UIViewBuilder;

    struct BitmapEntry
    {
        std::string path;
        double scaleFactor = 1.;
        // Sharper copies of the same picture, by entry name.
        std::vector<std::string> densities;
        mutable SharedPointer<CBitmap> bitmap;
        mutable bool loadFailed = false;
    };

    void clear();
    void readBitmaps(const UIJsonNode& section);
    void readFonts(const UIJsonNode& section);
    void readColors(const UIJsonNode& section);
    void readGradients(const UIJsonNode& section);
    void readControlTags(const UIJsonNode& section);
    void readVariables(const UIJsonNode& section);
    void readTemplates(const UIJsonNode& section);
    SharedPointer<CBitmap> loadBitmap(const BitmapEntry& entry, std::string_view name) const;

    std::string fileName;
    const UIViewFactory* factory;
    bool parsed = false;
    std::string version;
    std::map<std::string, BitmapEntry, std::less<>> bitmaps;
    std::map<std::string, CFontRef, std::less<>> fonts;
    std::map<std::string, CColor, std::less<>> colors;
    std::map<std::string, SharedPointer<CGradient>, std::less<>> gradients;
    std::map<std::string, int32_t, std::less<>> controlTags;
    std::map<std::string, std::string, std::less<>> variables;
    std::vector<std::pair<std::string, UIViewNode>> templates;

    // While a tree is built: the controller in charge and the templates being
    // expanded (a template that names itself, directly or not, is refused).
    mutable IController* currentController = nullptr;
    mutable std::vector<std::string> templatesInProgress;
    mutable size_t viewsBuilt = 0;
};

} // namespace VSTGUI
