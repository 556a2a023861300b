/*
 * Reads a JSON description into named tables of variables, bitmaps, fonts, colours, gradients,
 * control tags and templates, all taken from the "vstgui-ui-description" object. It then answers
 * lookups by name and builds views through UIViewBuilder. parseText empties every table first, so
 * a failed parse leaves them empty, and parse reads the resource before calling it. A bitmap loads
 * on its first request, and both the bitmap and a failure are cached. Base bitmaps collect their
 * higher-density variants during parsing and add them when loaded. getTagForName lets the
 * controller in charge adjust every tag it returns.
 */
#include "gui/uidescription/uidescription.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/controller.h"
#include "gui/lib/gradient.h"
#include "gui/platform/resource_reader.h"
#include "gui/uidescription/attribute_parsers.h"
#include "gui/uidescription/ui_json_node.h"
#include "gui/uidescription/ui_view_builder.h"
#include "gui/uidescription/ui_view_factory.h"
#include "gui/uidescription/uidescription_log.h"

#include <cmath>
#include <string>

namespace VSTGUI
{
namespace
{

constexpr std::string_view kRootName = "vstgui-ui-description";
// Densities beyond this are no display's.
constexpr double kMaxBitmapScale = 8.;

// Only text attributes are kept; null, object and array values are dropped. The "class" attribute
// overrides the name the parent listed. Members of "children" that are not objects are skipped,
// and recursion is bounded by the JSON depth limit.
UIViewNode readViewNode(const UIJsonNode& json, std::string_view listedName)
{
    UIViewNode node;
    if (const auto* attributes = json.find("attributes"); attributes && attributes->isObject())
        for (const auto& [name, value] : attributes->members)
            if (value->isText()) node.attributes.setAttribute(name, value->text);
    const auto* className = node.attributes.getAttributeValue("class");
    node.className = className ? *className : std::string(listedName);
    if (const auto* children = json.find("children"); children && children->isObject())
        for (const auto& [name, child] : children->members)
            if (child->isObject()) node.children.push_back(readViewNode(*child, name));
    return node;
}

// "knob_hw_2x" or "knob_hw#2x" with scale 2 names a sharper "knob_hw".
std::string baseNameOfDensity(std::string_view name, double scale)
{
    // With scale 2, factor is 2 and suffix is "2x". "knob_hw_2x" ends with it, and its mark is
    // '_', so the result is "knob_hw". A scale like 1.5 or 1 yields an empty string.
    const long factor = std::lround(scale);
    if (factor < 2 || std::abs(scale - static_cast<double>(factor)) > 1e-9) return {};
    const std::string suffix = std::to_string(factor) + "x";
    // The length check guarantees a non-empty base, so "_2x" alone is rejected.
    if (name.size() <= suffix.size() + 1 || !name.ends_with(suffix)) return {};
    const char mark = name[name.size() - suffix.size() - 1];
    if (mark != '_' && mark != '#') return {};
    return std::string(name.substr(0, name.size() - suffix.size() - 1));
}

} // namespace

UIDescription::UIDescription(std::string fileName, const UIViewFactory* factory)
    : fileName(std::move(fileName))
    , factory(factory ? factory : &UIViewFactory::standard())
{
}

UIDescription::~UIDescription() = default;

void UIDescription::clear()
{
    parsed = false;
    version.clear();
    bitmaps.clear();
    fonts.clear();
    colors.clear();
    gradients.clear();
    controlTags.clear();
    variables.clear();
    templates.clear();
}

bool UIDescription::parse()
{
    const auto bytes = readResource(fileName);
    if (!bytes)
    {
        clear();
        logUIDescription({"cannot read the description resource '", fileName, "'"});
        return false;
    }
    // The resource bytes are viewed as characters without being copied.
    return parseText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

bool UIDescription::parseText(std::string_view text)
{
    clear();
    auto result = parseUIJson(text);
    if (!result.root)
    {
        logUIDescription({"description '", fileName, "' is no JSON: ", result.error});
        return false;
    }
    // The top level must be an object holding the root name, and that member must itself be an
    // object.
    const UIJsonNode* root = result.root->isObject() ? result.root->find(kRootName) : nullptr;
    if (!root || !root->isObject())
    {
        logUIDescription({"description '", fileName, "' has no object '", kRootName, "'"});
        return false;
    }
    for (const auto& [name, section] : root->members)
    {
        // Sections are read in file order. A version is accepted only as text, other non-object
        // sections are skipped, and unknown names are ignored.
        if (name == "version" && section->isText())
            version = section->text;
        else if (!section->isObject())
            continue;
        else if (name == "variables")
            readVariables(*section);
        else if (name == "bitmaps")
            readBitmaps(*section);
        else if (name == "fonts")
            readFonts(*section);
        else if (name == "colors")
            readColors(*section);
        else if (name == "gradients")
            readGradients(*section);
        else if (name == "control-tags")
            readControlTags(*section);
        else if (name == "templates")
            readTemplates(*section);
    }
    parsed = true;
    return true;
}

void UIDescription::readVariables(const UIJsonNode& section)
{
    for (const auto& [name, value] : section.members)
    {
        // A variable is either plain text or an object with a text "value".
        if (value->isText())
            variables.emplace(name, value->text);
        else if (const auto* text = value->find("value"); text && text->isText())
            variables.emplace(name, text->text);
    }
}

void UIDescription::readBitmaps(const UIJsonNode& section)
{
    for (const auto& [name, value] : section.members)
    {
        const auto* path = value->find("path");
        if (!path || !path->isText()) continue;
        BitmapEntry entry;
        entry.path = path->text;
        // A scale factor that does not parse or lies outside (0, kMaxBitmapScale] is ignored.
        if (const auto* scale = value->find("scale-factor"); scale && scale->isText())
            if (auto factor = parseNumber(scale->text);
                factor && *factor > 0. && *factor <= kMaxBitmapScale)
                entry.scaleFactor = *factor;
        bitmaps.emplace(name, std::move(entry));
    }
    // This second pass runs after every entry is read, so a variant may appear before its base in
    // the file. Only a base of scale exactly 1 collects variants.
    for (const auto& [name, entry] : bitmaps)
    {
        if (entry.scaleFactor <= 1.) continue;
        auto base = bitmaps.find(baseNameOfDensity(name, entry.scaleFactor));
        if (base != bitmaps.end() && base->second.scaleFactor == 1.)
            base->second.densities.push_back(name);
    }
}

void UIDescription::readFonts(const UIJsonNode& section)
{
    for (const auto& [name, value] : section.members)
    {
        const auto* family = value->find("font-name");
        if (!family || !family->isText()) continue;
        const UIJsonNode& font = *value;
        auto flag = [&font](std::string_view key)
        {
            const auto* node = font.find(key);
            // A flag that is missing, not text or unparsable counts as off.
            return node && node->isText() && parseBoolean(node->text).value_or(false);
        };
        int32_t style = kNormalFace;
        if (flag("bold")) style |= kBoldFace;
        if (flag("italic")) style |= kItalicFace;
        if (flag("underline")) style |= kUnderlineFace;
        if (flag("strike-through")) style |= kStrikethroughFace;
        // The size defaults to 12, and only values in (0, 1000] replace it.
        double size = 12.;
        if (const auto* sizeNode = value->find("size"); sizeNode && sizeNode->isText())
            if (auto parsedSize = parseNumber(sizeNode->text);
                parsedSize && *parsedSize > 0. && *parsedSize <= 1000.)
                size = *parsedSize;
        fonts.emplace(name, makeOwned<CFontDesc>(family->text, size, style));
    }
}

void UIDescription::readColors(const UIJsonNode& section)
{
    for (const auto& [name, value] : section.members)
    {
        // A colour is either a text value or an object with "rgba"; blanks around the text are
        // trimmed.
        const UIJsonNode* text = value->isText() ? value.get() : value->find("rgba");
        if (!text || !text->isText()) continue;
        if (auto color = CColor::fromString(trimBlanks(text->text)))
            colors.emplace(name, *color);
        else
            logUIDescription({"colour '", name, "' has no colour value '", text->text, "'"});
    }
}

void UIDescription::readGradients(const UIJsonNode& section)
{
    for (const auto& [name, stops] : section.members)
    {
        if (!stops->isArray() && !stops->isObject()) continue;
        CGradient::ColorStopMap map;
        // Stops may come as an array or an object, and member names are ignored. A stop lacking
        // text "rgba" and "start" is skipped.
        for (const auto& [unused, stop] : stops->members)
        {
            const auto* rgba = stop->find("rgba");
            const auto* start = stop->find("start");
            if (!rgba || !start || !rgba->isText() || !start->isText()) continue;
            CColor color;
            auto position = parseNumber(start->text);
            // getColor here resolves names from this description, so a stop can name a colour only
            // if the colors section came earlier in the file. Standard colour names and literal
            // colour strings also work.
            if (!position || !getColor(rgba->text.c_str(), color)) continue;
            map.emplace(*position, color);
        }
        // A gradient with no usable stop is not created.
        if (!map.empty()) gradients.emplace(name, CGradient::create(map));
    }
}

void UIDescription::readControlTags(const UIJsonNode& section)
{
    for (const auto& [name, value] : section.members)
    {
        const UIJsonNode* text = value->isText() ? value.get() : value->find("tag");
        if (!text || !text->isText()) continue;
        if (auto tag = parseInteger(text->text))
            controlTags.emplace(name, *tag);
        else
            logUIDescription({"control tag '", name, "' has no number '", text->text, "'"});
    }
}

void UIDescription::readTemplates(const UIJsonNode& section)
{
    for (const auto& [name, value] : section.members)
    {
        // The first template of a name wins, and later duplicates are skipped.
        if (!value->isObject() || getTemplateNode(name)) continue;
        // An empty listed name means a template root's class comes only from its "class"
        // attribute.
        templates.emplace_back(name, readViewNode(*value, {}));
    }
}

CView* UIDescription::createView(UTF8StringPtr templateName, IController* controller) const
{
    // A null name is looked up as an empty name.
    const std::string_view name = templateName ? templateName : "";
    const UIViewNode* node = getTemplateNode(name);
    if (!node)
    {
        logUIDescription({"description '", fileName, "' has no template '", name, "'"});
        return nullptr;
    }
    return UIViewBuilder(*this).buildTemplate(name, *node, controller);
}

const UIAttributes* UIDescription::getViewAttributes(UTF8StringPtr templateName) const
{
    const UIViewNode* node = getTemplateNode(templateName ? templateName : "");
    return node ? &node->attributes : nullptr;
}

std::vector<std::string> UIDescription::getTemplateNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, node] : templates)
        names.push_back(name);
    return names;
}

const UIViewNode* UIDescription::getTemplateNode(std::string_view name) const
{
    for (const auto& [templateName, node] : templates)
        if (templateName == name) return &node;
    return nullptr;
}

const std::string* UIDescription::getVariable(std::string_view name) const
{
    auto it = variables.find(name);
    return it != variables.end() ? &it->second : nullptr;
}

SharedPointer<CBitmap> UIDescription::loadBitmap(const BitmapEntry& entry,
                                                 std::string_view name) const
{
    // A cached bitmap returns at once. After a failure, loadFailed makes every later call return
    // null without reading the resource again.
    if (entry.bitmap || entry.loadFailed) return entry.bitmap;
    const auto bytes = readResource(entry.path);
    if (bytes) entry.bitmap = CBitmap::fromPng(bytes->data(), bytes->size(), entry.scaleFactor);
    if (!entry.bitmap)
    {
        entry.loadFailed = true;
        logUIDescription({"bitmap '", name, "': resource '", entry.path,
                          bytes ? "' is no PNG" : "' is missing"});
        return nullptr;
    }
    // Variants have a scale above 1 and so never collect variants themselves, which keeps this
    // recursion one level deep.
    for (const auto& densityName : entry.densities)
    {
        auto density = bitmaps.find(densityName);
        if (density == bitmaps.end()) continue;
        if (auto sharper = loadBitmap(density->second, densityName))
            entry.bitmap->addBitmap(sharper->getPlatformBitmap());
    }
    return entry.bitmap;
}

CBitmap* UIDescription::getBitmap(UTF8StringPtr name) const
{
    auto it = bitmaps.find(std::string_view(name ? name : ""));
    // The raw pointer stays valid while the entry keeps its shared pointer.
    return it != bitmaps.end() ? loadBitmap(it->second, it->first).get() : nullptr;
}

CFontRef UIDescription::getFont(UTF8StringPtr name) const
{
    const std::string_view key = name ? name : "";
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    // A name missing from the description falls back to the standard fonts.
    return findStandardFont(key);
}

bool UIDescription::getColor(UTF8StringPtr name, CColor& color) const
{
    const std::string_view key = name ? name : "";
    if (auto it = colors.find(key); it != colors.end())
    {
        color = it->second;
        return true;
    }
    // Lookup order is the description's colours, then the standard colours, then the name parsed
    // as a colour literal.
    auto found = findStandardColor(key);
    if (!found) found = CColor::fromString(trimBlanks(key));
    if (found) color = *found;
    return found.has_value();
}

CGradient* UIDescription::getGradient(UTF8StringPtr name) const
{
    auto it = gradients.find(std::string_view(name ? name : ""));
    return it != gradients.end() ? it->second.get() : nullptr;
}

int32_t UIDescription::getTagForName(UTF8StringPtr name) const
{
    const std::string_view key = name ? name : "";
    auto it = controlTags.find(key);
    const int32_t tag = it != controlTags.end() ? it->second : -1;
    // The controller in charge receives the found tag, or -1, as its default and may return
    // another.
    return currentController ? currentController->getTagForName(name ? name : "", tag) : tag;
}

} // namespace VSTGUI
