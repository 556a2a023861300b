// The embedded UI description: its sections, templates, the names its views
// use, its sub-controllers, and every bound control against the controller's
// parameters.

#include "tests/plugin/controller_host.h"
#include "tests/resources/description_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

using Vantle::Test::JsonNode;
using Vantle::Test::ViewVisit;

namespace
{

// Splits on commas without trimming, so "A, B" gives "A" and " B". An empty string gives no items,
// and a trailing comma adds no empty item.
std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');)
        items.push_back(item);
    return items;
}

// A missing section gives an empty set.
std::set<std::string> sectionNames(const JsonNode& description, std::string_view section)
{
    std::set<std::string> names;
    if (const JsonNode* node = description.find(section))
        for (const auto& [name, value] : node->members)
            names.insert(name);
    return names;
}

// Maps each tag name to its number. std::stoi throws on text that is not a number, which ends the
// test with an exception.
std::map<std::string, int> controlTags(const JsonNode& description)
{
    std::map<std::string, int> tags;
    if (const JsonNode* node = description.find("control-tags"))
        for (const auto& [name, value] : node->members)
            tags[name] = std::stoi(value.text);
    return tags;
}

// Narrows each UTF-16 unit of the VST string to one char, stopping at the first NUL or after 128
// units. Only ASCII titles come through unchanged.
std::string utf8(const Steinberg::Vst::String128 text)
{
    std::string result;
    for (int i = 0; i < 128 && text[i]; ++i)
        result += static_cast<char>(text[i]);
    return result;
}

// Parses the attribute with std::stod, or returns `otherwise` when the key is absent.
double number(const JsonNode& attributes, std::string_view key, double otherwise)
{
    const auto text = attributes.string(key);
    return text ? std::stod(*text) : otherwise;
}

} // namespace

TEST(VantleDescription, SectionsComeInTheirOrder)
{
    const JsonNode& description = Vantle::Test::vantleDescription();
    std::vector<std::string> order;
    // members keeps document order, so this reads the sections in the order they appear in the
    // file.
    for (const auto& [name, value] : description.members)
        order.push_back(name);
    EXPECT_EQ(order,
              (std::vector<std::string>{"version", "variables", "bitmaps", "fonts", "colors",
                                        "gradients", "control-tags", "custom", "templates"}));
    EXPECT_EQ(description.string("version"), "1");
    EXPECT_TRUE(description.find("variables")->members.empty());
}

TEST(VantleDescription, TemplatesHaveTheirSizes)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Editor", "960, 600"},
        {"DisplayModTab", "416, 240"},
        {"DisplayStepSeqTab", "416, 240"},
        {"DisplayFxTab", "416, 240"},
        {"DisplayGlobalTab", "416, 240"},
        {"EnvAmp", "256, 64"},
        {"EnvAmpSync", "256, 64"},
        {"EnvFilt", "256, 64"},
        {"EnvMod", "256, 64"},
        {"EnvFiltTime", "256, 64"},
        {"EnvFiltSync", "256, 64"},
        {"EnvModTime", "256, 64"},
        {"EnvModSync", "256, 64"},
        {"EnvFiltSyncSwitch", "40, 20"},
        {"EnvModSyncSwitch", "40, 20"},
        {"LfoRate1", "64, 64"},
        {"LfoRate1*", "64, 64"},
        {"LfoRate2", "64, 64"},
        {"LfoRate2*", "64, 64"},
        {"SwitchHWOff", "16, 16"},
        {"SwitchHWOn", "16, 16"},
        {"DisplayOnOffIcon", "14, 14"},
        {"BurgerMenuIcon", "14, 10"},
        {"MagnifierHWicon", "20, 20"},
    };
    const JsonNode* templates = Vantle::Test::vantleDescription().find("templates");
    ASSERT_NE(templates, nullptr);
    // The count is checked first so the indexed loop cannot run past members.
    ASSERT_EQ(templates->members.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& [name, view] = templates->members[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(name, expected[i].first);
        const JsonNode* attributes = view.find("attributes");
        ASSERT_NE(attributes, nullptr);
        EXPECT_EQ(attributes->string("size"), expected[i].second);
    }
    // The first template was checked above to be Editor.
    const JsonNode& editor = *templates->members[0].second.find("attributes");
    EXPECT_EQ(editor.string("bitmap"), "dark_noise");
}

TEST(VantleDescription, EveryNameAViewUsesIsDefined)
{
    const JsonNode& description = Vantle::Test::vantleDescription();
    std::set<std::string> fonts = sectionNames(description, "fonts");
    // Names beginning with "~ " are toolkit built-ins that the description does not list.
    fonts.insert({"~ NormalFont", "~ SystemFont"});
    std::set<std::string> colours = sectionNames(description, "colors");
    colours.insert({"~ BlackCColor", "~ WhiteCColor", "~ TransparentCColor", "~ RedCColor",
                    "~ GreyCColor", "~ CyanCColor"});
    const std::set<std::string> gradients = sectionNames(description, "gradients");
    const std::set<std::string> bitmaps = sectionNames(description, "bitmaps");
    const std::set<std::string> templates = sectionNames(description, "templates");
    const std::map<std::string, int> tags = controlTags(description);

    std::vector<std::string> undefined;
    auto check = [&](const std::set<std::string>& known, const std::string& name,
                     const ViewVisit& view, const std::string& key)
    {
        if (!known.count(name)) undefined.push_back(view.path + " " + key + " '" + name + "'");
    };
    std::set<std::string> tagsUsed;
    Vantle::Test::forEachView(
        description,
        [&](const ViewVisit& view)
        {
            for (const auto& [key, value] : view.attributes.members)
            {
                const std::string& text = value.text;
                if (key == "font")
                    check(fonts, text, view, key);
                else if (key.find("color") != std::string::npos && text.rfind('#', 0) != 0)
                    check(colours, text, view, key);
                else if (key == "gradient" || key == "gradient-highlighted")
                    check(gradients, text, view, key);
                else if (key == "bitmap" || key == "handle-bitmap")
                    check(bitmaps, text, view, key);
                else if (key == "template")
                    check(templates, text, view, key);
                else if (key == "template-names")
                    for (const std::string& name : splitList(text))
                        check(templates, name, view, key);
                else if (key == "control-tag" || key == "template-switch-control")
                {
                    // Both control-tag and template-switch-control name a tag, and both are looked
                    // up in control-tags.
                    tagsUsed.insert(text);
                    if (!tags.count(text))
                        undefined.push_back(view.path + " " + key + " '" + text + "'");
                }
            }
        });
    EXPECT_TRUE(undefined.empty()) << ::testing::PrintToString(undefined);

    // Every bitmap is carried by the module under its file name.
    for (const auto& [name, bitmap] : description.find("bitmaps")->members)
    {
        const auto path = bitmap.string("path");
        ASSERT_TRUE(path) << name;
        EXPECT_FALSE(Vantle::Test::embeddedResource(*path).empty()) << *path;
    }
    // The slot-7 hold menu is the one view that names a slot by its second name.
    EXPECT_TRUE(tagsUsed.count("Slot7::Sync"));
    // Both names must map to the same numeric tag.
    EXPECT_EQ(tags.at("Slot7::Sync"), tags.at("Slot 7 Sync"));
}

TEST(VantleDescription, SubControllersAsTheEditorCountsThem)
{
    std::map<std::string, int> counts;
    Vantle::Test::forEachView(Vantle::Test::vantleDescription(),
                              [&](const ViewVisit& view)
                              {
                                  if (const auto name = view.attributes.string("sub-controller"))
                                      ++counts[*name];
                              });
    // Counts are per sub-controller name over every view of every template.
    EXPECT_EQ(counts, (std::map<std::string, int>{{"ParamGroupController", 72},
                                                  {"ParamDisplayController", 11},
                                                  {"PatternController", 2},
                                                  {"ViewSwitchController", 1},
                                                  {"ProductInfoController", 1}}));
}

class DescriptionAgainstController : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(host.initialize(), Steinberg::kResultOk);
        // Parameter infos are keyed by id, so a control tag can be looked up directly.
        for (const auto& info : host.parameterInfos())
            infos[static_cast<int>(info.id)] = info;
    }

    Vantle::Test::ControllerHost host;
    std::map<int, Steinberg::Vst::ParameterInfo> infos;
};

// A list control runs over the entry indexes and starts at the default
// entry; any other control runs 0..1 from the normalized default.
TEST_F(DescriptionAgainstController, EveryBoundControlMatchesItsParameter)
{
    const JsonNode& description = Vantle::Test::vantleDescription();
    const std::map<std::string, int> tags = controlTags(description);
    // Negative tags are not host parameters. Each maps to the last entry index its control must
    // reach, for example tag -4 expects max-value 1.
    const std::map<int, int> uiOnlyLastEntry = {{-3, 3}, {-4, 1}, {-5, 4}};
    int bound = 0;
    Vantle::Test::forEachView(
        description,
        [&](const ViewVisit& view)
        {
            const auto tagName = view.attributes.string("control-tag");
            if (!tagName || !tags.count(*tagName)) return;
            SCOPED_TRACE(view.path + " on " + *tagName);
            ++bound;
            const int tag = tags.at(*tagName);
            const double min = number(view.attributes, "min-value", 0.);
            const double max = number(view.attributes, "max-value", 1.);
            const double fallback = -1.;
            // A missing default-value reads as -1, which fails every default check below, since no
            // expected default is negative.
            const double defaultValue = number(view.attributes, "default-value", fallback);
            EXPECT_EQ(min, 0.);
            if (tag < 0)
            {
                ASSERT_TRUE(uiOnlyLastEntry.count(tag)) << "not a UI-only parameter";
                EXPECT_EQ(max, uiOnlyLastEntry.at(tag));
                EXPECT_EQ(defaultValue, 0.);
                return;
            }
            ASSERT_TRUE(infos.count(tag)) << "no host parameter " << tag;
            const Steinberg::Vst::ParameterInfo& info = infos.at(tag);
            // A list parameter has more than one step. For example, stepCount 4 with a normalized
            // default of 0.5 expects max-value 4 and default entry round(2.0) = 2. A stepCount of
            // 1 is checked like a continuous parameter.
            if (info.stepCount > 1)
            {
                EXPECT_EQ(max, info.stepCount);
                EXPECT_EQ(defaultValue, std::round(info.defaultNormalizedValue * info.stepCount));
            }
            else
            {
                EXPECT_EQ(max, 1.);
                EXPECT_NEAR(defaultValue, info.defaultNormalizedValue, 1e-5);
            }
        });
    // The lower bound shows that the walk really found bound controls, so the checks above were
    // not skipped.
    EXPECT_GT(bound, 200);
}

// A group writes the upper-case title of its parameter (or the name-map
// entry) into its label; the description's label already says the same.
TEST_F(DescriptionAgainstController, GroupLabelsShowTheNamesTheGroupsWrite)
{
    // Tags whose label is not their upper-cased title. These are looked up before the host title.
    const std::map<int, std::string> nameMap = {
        {22, "ENVAMT"}, {32, "KEYTRK"}, {21, "VELAMT"}, {0x40009, "TIME"}, {0x20009, "RANGE"}};
    const JsonNode& description = Vantle::Test::vantleDescription();
    const std::map<std::string, int> tags = controlTags(description);
    auto groupName = [&](int tag)
    {
        if (nameMap.count(tag)) return nameMap.at(tag);
        // An unknown tag (-1, or no host parameter) gives an empty name, which fails the non-empty
        // check below.
        std::string name = infos.count(tag) ? utf8(infos.at(tag).title) : std::string();
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };

    int groups = 0;
    // Held in a std::function so the lambda can call itself by name.
    std::function<void(const JsonNode&, const std::string&, const std::string&)> findGroups =
        [&](const JsonNode& view, const std::string& cls, const std::string& path)
    {
        const JsonNode* attributes = view.find("attributes");
        if (attributes && attributes->string("sub-controller") == "ParamGroupController")
        {
            ++groups;
            std::string name;
            std::optional<std::string> labelTitle;
            // Children come first, and subtrees with their own sub-controller are skipped. A CKnob
            // always overwrites the name, while a menu, segment button or animated knob fills it
            // only while it is empty. So a group with a knob and a menu takes the knob's name in
            // either order, and the last label visited gives the title.
            Vantle::Test::forEachViewChildrenFirst(
                view, cls,
                [&](const ViewVisit& child)
                {
                    const auto tagName = child.attributes.string("control-tag");
                    const int tag = tagName && tags.count(*tagName) ? tags.at(*tagName) : -1;
                    if (child.cls == "CKnob")
                        name = groupName(tag);
                    else if (child.cls == "COptionMenu" || child.cls == "CSegmentButton" ||
                             child.cls == "CAnimKnob")
                    {
                        if (name.empty()) name = groupName(tag);
                    }
                    else if (child.cls == "CTextLabel")
                        labelTitle = child.attributes.string("title");
                },
                true);
            EXPECT_FALSE(name.empty()) << path;
            EXPECT_EQ(labelTitle, name) << path;
        }
        // The search continues below a group as well, so a group nested in another is found and
        // counted here, even though the outer group's walk left it out.
        if (const JsonNode* children = view.find("children"))
            for (const auto& [childClass, child] : children->members)
                findGroups(child, childClass, path + " / " + childClass);
    };
    // Template roots are passed as CViewContainer whatever their class attribute says.
    for (const auto& [name, view] : description.find("templates")->members)
        findGroups(view, "CViewContainer", name);
    // Matches the ParamGroupController count in the sub-controller test.
    EXPECT_EQ(groups, 72);
}
