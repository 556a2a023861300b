/*
 * Tests UIDescription reading a description and its images from files served by ResourceFixture.
 * It covers lookups of named colours, fonts, gradients, tags and bitmaps, plus "~ " built-in names
 * and "#rrggbbaa" literals. A failed lookup is logged, and LogCapture collects those lines.
 * Templates are rendered offscreen and checked pixel by pixel. The error cases check that broken
 * text, a missing template, an unknown class or a template containing itself gives no view and a
 * log line.
 */
#include "description_test_support.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/draw_context.h"
#include "gui/lib/frame.h"
#include "gui/lib/gradient.h"
#include "gui/platform/offscreen_render.h"
#include "gui/platform/platform_factory.h"
#include "gui/uidescription/uidescription.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// kOrange has the same bytes as the description's "Orange", and kPaper is the Editor's background.
constexpr CColor kOrange{0xff, 0xa5, 0x55, 0xff};
constexpr CColor kPaper{0x20, 0x20, 0x20, 0xff};

// Fills a square of one colour offscreen and encodes it as PNG, so bitmap files can be served from
// memory.
std::vector<uint8_t> solidPng(int size, CColor color)
{
    auto surface = getPlatformFactory().createOffscreen(size, size, 1.);
    surface->getDrawContext().setFillColor(color);
    surface->getDrawContext().drawRect(CRect(0, 0, size, size), kDrawFilled);
    return surface->encodePng();
}

// "Bad" is neither a "#" literal nor a known name, and "Broken" is not a number. "lost.png" is
// never added, and dot_2x is marked with scale-factor 2.
constexpr const char* kResources = R"({"vstgui-ui-description": {
  "version": "1",
  "variables": {},
  "bitmaps": {
    "dot": {"path": "dot.png"},
    "dot_2x": {"path": "dot_2x.png", "scale-factor": "2"},
    "lost": {"path": "lost.png"}},
  "fonts": {
    "HardwareUnitLabel": {"font-name": "Arial", "size": "14", "bold": "true", "italic": "false"},
    "Plain": {"font-name": "Arial", "size": "10"}},
  "colors": {"Orange": "#ffa555ff", "HardwareUnitBackground": "#48484880", "Bad": "orange"},
  "gradients": {"HardwareCoronaOn": [
      {"rgba": "#ffa555ff", "start": "0.00263"}, {"rgba": "#f0a154ff", "start": "1"}]},
  "control-tags": {"Osc1::Pitch": "65537", "Zoom Factor": "-5", "Broken": "x"},
  "custom": {"UIEditController": {"attributes": {"Version": "1"}}},
  "templates": {
    "Editor": {"attributes": {"class": "CViewContainer", "size": "40, 30",
        "background-color": "#202020ff"},
      "children": {
        "CViewContainer": {"attributes": {"origin": "10, 5", "size": "10, 10",
            "background-color": "Orange"}},
        "CViewContainer": {"attributes": {"origin": "0, 20", "size": "40, 10",
            "background-color": "~ WhiteCColor", "opacity": "0.5"}},
        "CView": {"attributes": {"origin": "30, 0", "size": "4, 4", "bitmap": "dot"}}}},
    "Second": {"attributes": {"class": "CView", "size": "1, 1"}}
  }}})";

// Members are set up before the constructor body runs. So the log is already capturing, and the
// files are added, before parse() reads "test.uidesc".
struct ResourceDescription : ::testing::Test
{
    ResourceDescription()
    {
        resources.files["dot.png"] = solidPng(4, kRedCColor);
        resources.files["dot_2x.png"] = solidPng(8, kGreenCColor);
        resources.add("test.uidesc", kResources);
        EXPECT_TRUE(description->parse());
    }

    LogCapture log;
    ResourceFixture resources;
    std::shared_ptr<UIDescription> description = std::make_shared<UIDescription>("test.uidesc");
};

TEST_F(ResourceDescription, ResolvesEveryNamedResource)
{
    EXPECT_EQ(description->getVersion(), "1");
    EXPECT_EQ(description->getTemplateNames(), (std::vector<std::string>{"Editor", "Second"}));
    ASSERT_TRUE(description->getViewAttributes("Editor"));
    EXPECT_EQ(description->getViewAttributes("Editor")->getPointAttribute("size"), CPoint(40, 30));

    CColor color;
    ASSERT_TRUE(description->getColor("HardwareUnitBackground", color));
    // The alpha byte 0x80 of the literal is kept.
    EXPECT_EQ(color, CColor(0x48, 0x48, 0x48, 0x80));
    ASSERT_TRUE(description->getColor("~ CyanCColor", color));
    EXPECT_EQ(color, kCyanCColor);
    ASSERT_TRUE(description->getColor("#362626ff", color));
    EXPECT_EQ(color, CColor(0x36, 0x26, 0x26));
    EXPECT_FALSE(description->getColor("Bad", color));
    EXPECT_TRUE(log.contains("'Bad'"));

    auto font = description->getFont("HardwareUnitLabel");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getName(), "Arial");
    EXPECT_EQ(font->getSize(), 14.);
    EXPECT_EQ(font->getStyle(), kBoldFace);
    EXPECT_EQ(description->getFont("Plain")->getStyle(), kNormalFace);
    // A "~ " font name yields the built-in kNormalFont object itself.
    EXPECT_EQ(description->getFont("~ NormalFont"), kNormalFont);
    EXPECT_FALSE(description->getFont("Missing"));

    const CGradient* gradient = description->getGradient("HardwareCoronaOn");
    ASSERT_TRUE(gradient);
    ASSERT_EQ(gradient->getColorStops().size(), 2u);
    // The stop position keeps its full written precision, 0.00263.
    EXPECT_DOUBLE_EQ(gradient->getColorStops().begin()->first, 0.00263);
    EXPECT_EQ(gradient->getColorStops().begin()->second, kOrange);

    EXPECT_EQ(description->getTagForName("Osc1::Pitch"), 65537);
    EXPECT_EQ(description->getTagForName("Zoom Factor"), -5);
    // Both a value that does not parse and an unknown name give -1.
    EXPECT_EQ(description->getTagForName("Broken"), -1);
    EXPECT_EQ(description->getTagForName("Missing"), -1);

    EXPECT_FALSE(description->getBitmap("lost"));
    EXPECT_TRUE(log.contains("lost.png"));
}

TEST_F(ResourceDescription, DoubleSizeBitmapDrawsAtTwoHundredPercent)
{
    CBitmap* dot = description->getBitmap("dot");
    ASSERT_TRUE(dot);
    // "dot" reports the 4 by 4 size of its own image, although an 8 by 8 copy is also listed.
    EXPECT_EQ(dot->getSize(), CPoint(4, 4)) << "the sharper copy keeps the view size";

    CFrame frame(CRect(0, 0, 10, 10));
    auto* view = new CView(CRect(0, 0, 4, 4));
    // setBackground takes shared ownership, so the bitmap is locked from the description's own
    // object.
    view->setBackground(dot->weak_from_this().lock());
    frame.addView(view);
    EXPECT_EQ(renderOffscreen(frame)->getPixel(2, 2), kRedCColor);
    frame.setZoom(2.);
    auto zoomed = renderOffscreen(frame);
    // At zoom 2 the 4 by 4 view covers 8 by 8 pixels, and all of them come from the green dot_2x
    // image rather than the red one.
    EXPECT_EQ(zoomed->getPixel(1, 1), kGreenCColor);
    EXPECT_EQ(zoomed->getPixel(7, 7), kGreenCColor);
}

TEST_F(ResourceDescription, RendersTheDescribedTemplate)
{
    std::unique_ptr<CView> editor(description->createView("Editor", nullptr));
    ASSERT_TRUE(editor);
    CFrame frame(editor->getViewSize());
    frame.addView(editor.release());
    auto surface = renderOffscreen(frame);
    // (5,5) is background only. The orange child covers x 10 to 19 and y 5 to 14, so (10,5) and
    // (19,14) are its corners and (20,15) lies just outside it.
    EXPECT_EQ(surface->getPixel(5, 5), kPaper);
    EXPECT_EQ(surface->getPixel(10, 5), kOrange);
    EXPECT_EQ(surface->getPixel(19, 14), kOrange);
    EXPECT_EQ(surface->getPixel(20, 15), kPaper);
    const CColor veil = surface->getPixel(5, 25);
    // The band at y 20 to 29 is white at 0.5 opacity over 0x20, which gives (0x20 + 0xff) / 2 =
    // 143, within 2.
    EXPECT_NEAR(veil.red, (0x20 + 0xff) / 2, 2) << "white at half opacity over the paper";
    // (32,2) lies inside the 4 by 4 "dot" view at 30,0.
    EXPECT_EQ(surface->getPixel(32, 2), kRedCColor);
}

TEST(UIDescriptionErrors, GiveNoViewAndALogLine)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* templateName;
        const char* logged;
    };
    // A null templateName still builds "Editor" but skips the no-view check, so only the logged
    // line is tested.
    const Case cases[] = {
        {"no_json", R"({"vstgui-ui-description": {"templates": )", "Editor", "is no JSON"},
        {"no_root_object", R"({"templates": {}})", "Editor", "vstgui-ui-description"},
        {"missing_template",
         R"({"vstgui-ui-description": {"templates": {"Other": {"attributes": {"class": "CView"}}}}})",
         "Editor", "no template 'Editor'"},
        {"unknown_class",
         R"({"vstgui-ui-description": {"templates": {"Editor": {"attributes": {"class": "CFancy"}}}}})",
         "Editor", "unknown view class 'CFancy'"},
        {"template_names_itself",
         R"({"vstgui-ui-description": {"templates": {"Editor": {"attributes": {"class": "CViewContainer"},
             "children": {"CView": {"attributes": {"template": "Editor"}}}}}}})",
         nullptr, "contains itself"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own log and description, so messages from one case cannot satisfy
        // another.
        LogCapture log;
        UIDescription description("case.uidesc");
        description.parseText(c.text);
        std::unique_ptr<CView> view(
            description.createView(c.templateName ? c.templateName : "Editor", nullptr));
        if (c.templateName)
        {
            EXPECT_FALSE(view);
        }
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines.empty() ? "" : log.lines.front());
    }
}

TEST(UIDescriptionErrors, UnknownChildIsLeftOutOfItsParent)
{
    LogCapture log;
    UIDescription description;
    ASSERT_TRUE(description.parseText(R"({"vstgui-ui-description": {"templates": {
      "Editor": {"attributes": {"class": "CViewContainer", "size": "10, 10"},
        "children": {"CView": {}, "CFancy": {}, "CView": {}}}}}})"));
    std::unique_ptr<CView> view(description.createView("Editor", nullptr));
    ASSERT_TRUE(view);
    // The CFancy node is dropped, and the CView on each side of it is kept.
    EXPECT_EQ(view->asViewContainer()->getNbViews(), 2u);
    EXPECT_TRUE(log.contains("CFancy"));
}

TEST(UIDescriptionErrors, UnreadableResourceParsesToNothing)
{
    LogCapture log;
    ResourceFixture resources;
    UIDescription description("absent.uidesc");
    // No resource has this name, so parse fails and the description stays unparsed.
    EXPECT_FALSE(description.parse());
    EXPECT_FALSE(description.isParsed());
    EXPECT_TRUE(log.contains("absent.uidesc"));
}

} // namespace
} // namespace Vantle::Test
