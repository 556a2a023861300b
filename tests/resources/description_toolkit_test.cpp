// The embedded description read and built by the editor toolkit: every
// template builds without a complaint, and the described view switches follow
// their controls (power icons, display tabs, envelope and LFO sync).

#include "tests/resources/description_file.h"

#include "gui/lib/controller.h"
#include "gui/lib/controls/control.h"
#include "gui/lib/controls/text_label.h"
#include "gui/lib/frame.h"
#include "gui/platform/offscreen_render.h"
#include "gui/platform/platform_factory.h"
#include "gui/platform/timer_queue.h"
#include "gui/platform/resource_reader.h"
#include "gui/uidescription/ui_view_switch_container.h"
#include "gui/uidescription/uidescription.h"
#include "gui/uidescription/uidescription_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace VSTGUI;

// Depth-first over the live view tree, each view before its children.
void collect(CView* view, const std::function<void(CView*)>& visit)
{
    visit(view);
    if (auto* container = view->asViewContainer())
        container->forEachChild([&](CView* child) { collect(child, visit); });
}

// dynamic_cast filters by type, and an empty predicate accepts every view of type T.
template <typename T>
std::vector<T*> findAll(CView* root, const std::function<bool(T&)>& matches = {})
{
    std::vector<T*> found;
    collect(root,
            [&](CView* view)
            {
                if (auto* typed = dynamic_cast<T*>(view); typed && (!matches || matches(*typed)))
                    found.push_back(typed);
            });
    return found;
}

std::vector<std::string> labelTexts(CView* root)
{
    std::vector<std::string> texts;
    for (auto* label : findAll<CTextLabel>(root))
        texts.push_back(label->getText());
    return texts;
}

// Leaves every control to itself: the described switches follow control
// values without any parameter behind them.
class PlainController : public IController
{
public:
    void valueChanged(CControl*) override {}
};

class ToolkitDescription : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Serves the toolkit the module's embedded bytes, and nullopt for unknown names, so
        // bitmaps resolve as they do in the module.
        setResourceReader(
            [](std::string_view name) -> std::optional<std::vector<uint8_t>>
            {
                const std::string_view bytes = Vantle::Test::embeddedResource(name);
                if (bytes.empty()) return std::nullopt;
                return std::vector<uint8_t>(bytes.begin(), bytes.end());
            });
        // Every complaint the toolkit logs is collected. TearDown requires the log to be empty, so
        // any complaint fails the test.
        setUIDescriptionLogger([this](std::string_view line) { log.emplace_back(line); });
        // Parsing comes after the reader and logger are installed, so parse-time complaints are
        // caught.
        ASSERT_TRUE(description->parse());
    }

    void TearDown() override
    {
        // The frame is released before the logger is cleared, so anything logged while views are
        // torn down still lands in the log.
        frame.reset();
        setUIDescriptionLogger({});
        setResourceReader({});
        EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
    }

    // The editor in a frame of its own, as VST3Editor shows it.
    CFrame& openEditor()
    {
        // The frame is created even if the editor failed, so later lookups still have a tree to
        // search.
        CView* editor = description->createView("Editor", &controller);
        EXPECT_NE(editor, nullptr);
        frame = std::make_unique<CFrame>(CRect(0, 0, 960, 600));
        if (editor) frame->addView(editor);
        return *frame;
    }

    int32_t tag(const char* name) const { return description->getTagForName(name); }

    CControl* control(const char* tagName)
    {
        // Several views may share a tag. front() is the first one met in pre-order.
        const auto controls =
            findAll<CControl>(frame.get(), [&](CControl& c) { return c.getTag() == tag(tagName); });
        EXPECT_FALSE(controls.empty()) << tagName;
        return controls.empty() ? nullptr : controls.front();
    }

    UIViewSwitchContainer* switchOn(const char* tagName)
    {
        const auto found = findAll<UIViewSwitchContainer>(
            frame.get(), [&](auto& s) { return s.getSwitchControlTag() == tag(tagName); });
        EXPECT_FALSE(found.empty()) << tagName;
        return found.empty() ? nullptr : found.front();
    }

    std::vector<std::string> log;
    // Constructed with the fixture. It is parsed in SetUp, before any test body runs.
    std::shared_ptr<UIDescription> description =
        std::make_shared<UIDescription>("vantle_desktop.uidesc");
    PlainController controller;
    std::unique_ptr<CFrame> frame;
};

} // namespace

TEST_F(ToolkitDescription, EveryTemplateBuildsAtItsSize)
{
    const auto names = description->getTemplateNames();
    // Matches the 24 templates listed in the description test.
    EXPECT_EQ(names.size(), 24u);
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        std::unique_ptr<CView> view(description->createView(name.c_str(), &controller));
        ASSERT_NE(view, nullptr);
        const UIAttributes* attributes = description->getViewAttributes(name.c_str());
        ASSERT_NE(attributes, nullptr);
        // The size attribute declared in the template is the size the built view must have.
        const auto size = attributes->getPointAttribute("size");
        ASSERT_TRUE(size);
        EXPECT_EQ(view->getViewSize().getWidth(), size->x);
        EXPECT_EQ(view->getViewSize().getHeight(), size->y);
    }
}

// Grey when the unit is off, orange when on: the ring's rightmost point.
TEST_F(ToolkitDescription, PowerIconsTurnOrangeWhenTheirUnitIsOn)
{
    openEditor();
    for (const char* active : {"Osc1::Active", "Osc2::Active", "Noise::Active"})
    {
        SCOPED_TRACE(active);
        UIViewSwitchContainer* icon = switchOn(active);
        CControl* button = control(active);
        ASSERT_TRUE(icon && button);
        // The sample point lies inside the icon's ring. It is converted to frame coordinates
        // because the offscreen render covers the whole frame.
        CPoint ring(icon->getViewSize().left + 13.5, icon->getViewSize().top + 8.5);
        icon->localToFrame(ring);
        for (const auto& [value, expected] :
             {std::pair{1.f, CColor(0xff, 0xa5, 0x55)}, std::pair{0.f, CColor(0x6f, 0x6f, 0x6f)}})
        {
            button->setValue(value);
            // int(value) maps on (1) and off (0) to the view indexes the icon must show.
            EXPECT_EQ(icon->getCurrentViewIndex(), int(value));
            getPlatformFactory().getTimerQueue().advance(200); // past the 120 ms fade
            const auto surface = renderOffscreen(*frame);
            const CColor pixel = surface->getPixel(int(ring.x), int(ring.y));
            // A tolerance of 24 per channel allows for antialiasing at the sampled pixel.
            EXPECT_NEAR(pixel.red, expected.red, 24) << "value " << value;
            EXPECT_NEAR(pixel.green, expected.green, 24) << "value " << value;
            EXPECT_NEAR(pixel.blue, expected.blue, 24) << "value " << value;
        }
    }
}

TEST_F(ToolkitDescription, EachDisplayTabShowsItsPage)
{
    openEditor();
    CControl* tabs = control("Display Tab");
    UIViewSwitchContainer* display = switchOn("Display Tab");
    ASSERT_TRUE(tabs && display);
    // Indexed by page number, so titles[page] is a label expected on that page.
    const char* titles[] = {"MATRIX SLOTS", "STEP SEQUENCER", "STEREO DELAY", "GLIDE"};
    for (int page : {1, 2, 3, 0})
    {
        SCOPED_TRACE(titles[page]);
        tabs->setValue(float(page));
        ASSERT_EQ(display->getCurrentViewIndex(), page);
        ASSERT_NE(display->getCurrentView(), nullptr);
        const auto texts = labelTexts(display->getCurrentView());
        EXPECT_NE(std::find(texts.begin(), texts.end(), titles[page]), texts.end());
    }
}

// Each envelope page binds its own envelope; SYNC swaps in the starred knobs.
TEST_F(ToolkitDescription, SyncSwapsEnvelopeAndLfoRatePages)
{
    openEditor();
    struct Case
    {
        int envelopeTab;
        const char* sync;
        const char* attackFree;
        const char* attackSynced;
        const char* rateLabel;
    };
    // The mod envelope's page is envelope tab 1, while the other envelopes use tab 0. The LFO
    // cases set tab 0 as well.
    const Case cases[] = {
        {0, "AmpEnv::Sync", "AmpEnv::Attack", "AmpEnv::Attack*", "ATTACK*"},
        {0, "FilterEnv::Sync", "FilterEnv::Attack", "FilterEnv::Attack*", "ATTACK*"},
        {1, "ModEnv::Sync", "ModEnv::Attack", "ModEnv::Attack*", "ATTACK*"},
        {0, "Lfo1::Sync", "Lfo1::Rate", "Lfo1::Rate*", "RATE*"},
        {0, "Lfo2::Sync", "Lfo2::Rate", "Lfo2::Rate*", "RATE*"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sync);
        control("Envelope Tab")->setValue(float(c.envelopeTab));
        CControl* sync = control(c.sync);
        ASSERT_NE(sync, nullptr);
        // Off, on and off again checks the swap in both directions. The hidden knob must be absent
        // from the live tree, not just invisible, since findAll walks the tree.
        for (float value : {0.f, 1.f, 0.f})
        {
            sync->setValue(value);
            const char* shown = value > 0.f ? c.attackSynced : c.attackFree;
            const char* hidden = value > 0.f ? c.attackFree : c.attackSynced;
            EXPECT_NE(findAll<CControl>(frame.get(),
                                        [&](CControl& k) { return k.getTag() == tag(shown); })
                          .size(),
                      0u)
                << shown;
            EXPECT_EQ(findAll<CControl>(frame.get(),
                                        [&](CControl& k) { return k.getTag() == tag(hidden); })
                          .size(),
                      0u)
                << hidden;
        }
        // Sync is turned on so the synced page's label shows, then turned off again before the
        // next case.
        sync->setValue(1.f);
        const auto texts = labelTexts(switchOn(c.sync));
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.rateLabel), texts.end());
        sync->setValue(0.f);
    }
}
