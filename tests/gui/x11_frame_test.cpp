/*
 * Runs a real X11 frame against a virtual X server. The suite starts one Xvfb server, and each
 * test opens its own xcb connection and makes a mapped 400 x 300 parent window. X11Frame::create
 * then builds the frame's window under that parent on a separate connection to the same display.
 * Tests inject synthetic pointer, key and client-message events with xcb_send_event and let the
 * platform handle them through processEvents, with onTimer for painting. They read results back as
 * window pixels, geometry, properties, view values and listener events, so settle follows each
 * batch of sent events before anything is checked.
 */
#include "recording_listener.h"

#include "gui/lib/controls/knob.h"
#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/option_menu_popup.h"
#include "gui/lib/frame.h"
#include "gui/platform/linux/x11_frame.h"
#include "gui/platform/linux/xembed.h"
#include "tools/editor/xvfb_server.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

using namespace std::chrono_literals;

using Vantle::EditorHost::XvfbServer;
namespace XEmbed = VSTGUI::XEmbed;

class X11FrameTest : public ::testing::Test
{
protected:
    // Starts the server once for the whole suite; on failure the pointer stays null and
    // serverError holds the reason, which SetUp reports so each test fails with that message
    // instead of running against no display.
    static void SetUpTestSuite() { server = XvfbServer::start(serverError); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(server) << "cannot run X11 tests: " << serverError;
        // Connects to the Xvfb display by name; the frame later connects to the same name, so both
        // clients share one server.
        connection = xcb_connect(server->display().c_str(), nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        parent = xcb_generate_id(connection);
        // Parent at (0, 0), 400 x 300, border 0, no attribute values: big enough to hold the 200 x
        // 100 box frame even at zoom 2, which makes it 400 x 200.
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, parent, screen->root, 0, 0, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection, parent);
        // The window under test is made on another connection, which must find the parent.
        xcb_aux_sync();
    }
    void TearDown() override
    {
        // connection stays null when SetUp's assertion stopped it before connecting.
        if (connection) xcb_disconnect(connection);
    }

    // Returns null when create fails, which each test asserts on; on success the window's first
    // events are handled before returning.
    std::unique_ptr<X11Frame> show(CFrame& frame)
    {
        auto platform = X11Frame::create(frame, parent, server->display().c_str());
        if (platform) settle(*platform);
        return platform;
    }
    // Lets the server deliver what is in flight, and the window handle it.
    void settle(X11Frame& platform)
    {
        xcb_flush(connection);
        // Ten rounds of round trip, event handling and a 5 ms pause, so that events the handling
        // itself causes, such as a resize after zoom or a repaint, also get delivered and handled;
        // about 50 ms per call in all.
        for (int i = 0; i < 10; ++i)
        {
            xcb_aux_sync();
            platform.processEvents();
            std::this_thread::sleep_for(5ms);
        }
    }
    // A round trip: everything sent before has reached the server.
    void xcb_aux_sync()
    {
        // GetInputFocus is used only because it has a reply; waiting for that reply is the round
        // trip, and the reply is freed at once.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    CColor pixel(uint32_t window, int x, int y)
    {
        // A 1 x 1 Z-pixmap image at (x, y) with every plane (~0u), waited for synchronously.
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x),
                          static_cast<int16_t>(y), 1, 1, ~0u),
            nullptr);
        // A failed request, such as a point outside the window, yields transparent, which differs
        // from every opaque colour the tests expect, so the check fails rather than crashes.
        if (!image) return kTransparentCColor;
        // Bytes 2, 1 and 0 are taken as red, green and blue; alpha is set to 255 so the result can
        // equal the opaque constants below.
        const uint8_t* bgrx = xcb_get_image_data(image);
        const CColor c(bgrx[2], bgrx[1], bgrx[0], 255);
        std::free(image);
        return c;
    }
    // The window paints on its own connection, so a loaded server may show the picture a
    // little later than this connection's round trip: wait for it, within reason.
    CColor settledPixel(X11Frame& platform, int x, int y, const CColor& expected)
    {
        CColor seen = pixel(platform.getWindow(), x, y);
        // At most 400 more tries 5 ms apart, about 2 s, stopping as soon as the expected colour
        // shows; the last colour seen is returned so a failure prints what was actually there.
        for (int i = 0; i < 400 && seen != expected; ++i)
        {
            std::this_thread::sleep_for(5ms);
            platform.processEvents();
            xcb_aux_sync();
            seen = pixel(platform.getWindow(), x, y);
        }
        return seen;
    }
    // Builds pointer and key events alike from the button-press struct, whose fields set here sit
    // where key-press and motion-notify events keep theirs too; root coordinates and time stay
    // zero.
    void send(uint32_t window, uint8_t type, uint8_t detail, int x, int y, uint16_t state)
    {
        xcb_button_press_event_t e{};
        e.response_type = type;
        e.detail = detail;
        e.event = window;
        e.event_x = static_cast<int16_t>(x);
        e.event_y = static_cast<int16_t>(y);
        e.state = state;
        e.same_screen = 1;
        // No propagation and an empty event mask, so the server delivers the event to the client
        // that created the window, which is the frame's own connection.
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&e));
    }

    // The server's keycode for a keysym (first column), 0 when it has none.
    xcb_keycode_t keycodeOf(uint32_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        // Keycodes run from min_keycode to max_keycode inclusive, so a range of 8 to 255 asks for
        // 248 rows.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            connection,
            xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)),
            nullptr);
        xcb_keycode_t found = 0;
        if (!map) return found;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        // The reply holds keysyms_per_keycode symbols per keycode in a row, so keycode min_keycode
        // + k starts at index k * keysyms_per_keycode; only that first symbol is compared, and the
        // first match wins.
        for (int k = 0; k < count && !found; ++k)
            if (syms[k * map->keysyms_per_keycode] == keysym)
                found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
        std::free(map);
        return found;
    }

    // Shared by every test of the suite, while connection and parent belong to one test at a time.
    static inline std::unique_ptr<XvfbServer> server;
    static inline std::string serverError;
    xcb_connection_t* connection = nullptr;
    xcb_window_t parent = 0;
};

// Two colours far enough apart that a pixel shows which of them was painted.
constexpr CColor kBack{0x30, 0x30, 0x30, 0xff};
constexpr CColor kBox{0x20, 0xc0, 0x60, 0xff};

// A 200 x 100 frame with a 50 x 50 box at (50, 20).
struct BoxScene
{
    BoxScene()
    {
        frame.setBackgroundColor(kBack);
        box->setBackgroundColor(kBox);
        frame.addView(box);
    }
    CFrame frame{CRect(0, 0, 200, 100)};
    // CRect takes left, top, right, bottom, so (50, 20, 100, 70) is the 50 x 50 box at (50, 20).
    CViewContainer* box = new CViewContainer(CRect(50, 20, 100, 70));
};

TEST_F(X11FrameTest, ShowsTheFrameAndRepaintsOnlyOnTheLoopsTurn)
{
    BoxScene scene;
    auto platform = show(scene.frame);
    ASSERT_TRUE(platform);
    const uint32_t window = platform->getWindow();
    // Pixel (60, 30) lies inside the box, (10, 10) outside it on the background.
    EXPECT_EQ(settledPixel(*platform, 60, 30, kBox), kBox);
    EXPECT_EQ(settledPixel(*platform, 10, 10, kBack), kBack);

    scene.box->setBackgroundColor(kWhiteCColor);
    // The round trip lets any paint already sent reach the server before the pixel is read.
    xcb_aux_sync();
    EXPECT_EQ(pixel(window, 60, 30), kBox) << "the setter only marks the area dirty";
    // onTimer stands for the run loop's turn here; only after it does the new colour reach the
    // window.
    platform->onTimer();
    xcb_aux_sync();
    EXPECT_EQ(settledPixel(*platform, 60, 30, kWhiteCColor), kWhiteCColor);
}

TEST_F(X11FrameTest, ZoomResizesTheWindowAndScalesThePicture)
{
    BoxScene scene;
    auto platform = show(scene.frame);
    ASSERT_TRUE(platform);
    // At zoom 2 the 200 x 100 frame becomes 400 x 200 and the box spans x 100 to 200, y 40 to 140.
    scene.frame.setZoom(2.);
    settle(*platform);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, platform->getWindow()), nullptr);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->width, 400);
    EXPECT_EQ(geometry->height, 200);
    std::free(geometry);
    // (190, 130) is just inside the scaled box's lower right corner, (210, 150) just outside it;
    // at zoom 1 both would be background.
    EXPECT_EQ(settledPixel(*platform, 190, 130, kBox), kBox);
    EXPECT_EQ(settledPixel(*platform, 210, 150, kBack), kBack);
}

// A 200 x 200 frame in linear knob mode with a knob at (50, 50, 100, 100) at 0, default 0.5.
struct KnobScene
{
    KnobScene()
    {
        // In linear mode a vertical drag moves the value, which the drags below rely on.
        frame.setKnobMode(kLinearMode);
        knob->setValue(0.f);
        knob->setDefaultValue(0.5f);
        frame.addView(knob);
    }
    RecordingListener listener;
    CFrame frame{CRect(0, 0, 200, 200)};
    // The knob reports begin, value and end to listener under tag 3.
    CKnob* knob = new CKnob(CRect(50, 50, 100, 100), &listener, 3);
};

TEST_F(X11FrameTest, PointerEventsDragAKnobAndADoubleClickResetsIt)
{
    KnobScene scene;
    auto& [listener, frame, knob] = scene;
    auto platform = show(frame);
    ASSERT_TRUE(platform);
    const uint32_t window = platform->getWindow();

    send(window, XCB_BUTTON_PRESS, 1, 75, 75, 0);
    // Five motions from y 65 to y 25 with button 1 held, 50 pixels up from the press in all.
    for (int y = 65; y >= 25; y -= 10)
        send(window, XCB_MOTION_NOTIFY, 0, 75, y, XCB_BUTTON_MASK_1);
    send(window, XCB_BUTTON_RELEASE, 1, 75, 25, XCB_BUTTON_MASK_1);
    settle(*platform);
    EXPECT_NEAR(knob->getValue(), 0.25f, 1e-5f) << "50 pixels up of a 200-pixel sweep";
    ASSERT_FALSE(listener.events.empty());
    // Begin first and end last: the whole drag was one gesture.
    EXPECT_EQ(listener.events.front(), "begin");
    EXPECT_EQ(listener.events.back(), "end");

    std::this_thread::sleep_for(450ms); // the drag's press is no first click
    // A click at the centre, then after settle a second one a pixel away; only the pair counts as
    // a double click, which resets the value to the 0.5 default.
    send(window, XCB_BUTTON_PRESS, 1, 75, 75, 0);
    send(window, XCB_BUTTON_RELEASE, 1, 75, 75, XCB_BUTTON_MASK_1);
    settle(*platform);
    EXPECT_EQ(knob->getValue(), 0.25f) << "a single click leaves the value";
    send(window, XCB_BUTTON_PRESS, 1, 76, 75, 0);
    send(window, XCB_BUTTON_RELEASE, 1, 76, 75, XCB_BUTTON_MASK_1);
    settle(*platform);
    EXPECT_EQ(knob->getValue(), 0.5f);

    // Button 4 is the X11 wheel-up button, one notch here.
    send(window, XCB_BUTTON_PRESS, 4, 75, 75, 0);
    settle(*platform);
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-5f) << "wheel up, one step of 0.1";
}

// The pointer leaves because another client grabbed it: the release will not come here, so
// the drag ends at once, its value back where the press found it.
TEST_F(X11FrameTest, APointerGrabElsewhereEndsADragInProgress)
{
    KnobScene scene;
    auto& [listener, frame, knob] = scene;
    auto platform = show(frame);
    ASSERT_TRUE(platform);
    const uint32_t window = platform->getWindow();

    send(window, XCB_BUTTON_PRESS, 1, 75, 75, 0);
    // One motion 40 pixels up leaves the drag open with a value above 0, since no release follows.
    send(window, XCB_MOTION_NOTIFY, 0, 75, 35, XCB_BUTTON_MASK_1);
    settle(*platform);
    ASSERT_GT(knob->getValue(), 0.f);
    xcb_leave_notify_event_t leave{};
    leave.response_type = XCB_LEAVE_NOTIFY;
    leave.event = window;
    // Grab mode marks the leave as caused by another client's grab, which the test expects to end
    // the drag and restore the value.
    leave.mode = XCB_NOTIFY_MODE_GRAB;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&leave));
    settle(*platform);
    EXPECT_EQ(listener.events.front(), "begin");
    EXPECT_EQ(listener.events.back(), "end");
    // Exactly one end: the gesture is closed once and not again.
    EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "end"), 1);
    EXPECT_EQ(knob->getValue(), 0.f);
}

TEST_F(X11FrameTest, KeysReachTheFocusedViewThroughTheServersKeymap)
{
    // Keysyms, not keycodes: the codes that produce them depend on the server's keymap, so press
    // looks them up first.
    constexpr uint32_t kReturn = 0xff0d, kDown = 0xff54, kEscape = 0xff1b;
    RecordingListener listener;
    CFrame frame(CRect(0, 0, 200, 200));
    auto* menu = new COptionMenu(CRect(10, 10, 80, 30), &listener, 5);
    menu->addEntry("one");
    menu->addEntry("two");
    frame.addView(menu);
    // Keys go to the focus view, so the menu must hold the focus before any key arrives.
    frame.setFocusView(menu);
    auto platform = show(frame);
    ASSERT_TRUE(platform);
    const uint32_t window = platform->getWindow();
    auto press = [&](uint32_t keysym)
    {
        const xcb_keycode_t code = keycodeOf(keysym);
        // An ASSERT inside the lambda leaves only the lambda, so a keysym the server lacks fails
        // the test while the remaining presses still run.
        ASSERT_NE(code, 0) << std::hex << keysym;
        // Sent at (5, 5), outside the menu's rectangle, since the test expects keys to follow the
        // focus rather than the position.
        send(window, XCB_KEY_PRESS, code, 5, 5, 0);
        settle(*platform);
    };
    // Return opens the popup as the frame's modal view.
    press(kReturn);
    auto* popup = dynamic_cast<COptionMenuPopup*>(frame.getModalView());
    ASSERT_NE(popup, nullptr);
    // Down moves the highlight from the first entry, index 0, to the second.
    press(kDown);
    EXPECT_EQ(popup->getHighlighted(), 1);
    // Escape closes the popup without choosing, so the listener records nothing for this round.
    press(kEscape);
    EXPECT_EQ(frame.getModalView(), nullptr);
    // Open again, move to "two" and confirm: the value becomes 1, the second entry's index.
    press(kReturn);
    press(kDown);
    press(kReturn);
    EXPECT_EQ(menu->getValue(), 1.f);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "value", "end"}));
}

TEST_F(X11FrameTest, CarriesXEmbedInfoWhenAHostFirstSeesItAndKeepsIt)
{
    // A host that reads the property when it learns of the new child, as XEmbed hosts do.
    const XEmbed::Atoms atoms = XEmbed::internAtoms(connection);
    // Substructure notify on the parent makes this connection receive CreateNotify for each child
    // made under it; the round trip puts the mask in place before the frame's window exists.
    const uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(connection, parent, XCB_CW_EVENT_MASK, mask);
    xcb_aux_sync();
    BoxScene scene;
    auto platform = show(scene.frame);
    ASSERT_TRUE(platform);
    std::optional<XEmbed::Info> seenAtCreation;
    // Drains every event queued so far; for the CreateNotify whose parent is the test's window,
    // the child's property is read.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
    {
        const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        // Masking with 0x7f clears the bit that marks events sent with SendEvent, so the type
        // compares either way.
        if ((event->response_type & 0x7f) == XCB_CREATE_NOTIFY && created->parent == parent)
            seenAtCreation = XEmbed::readInfo(connection, atoms, created->window);
        std::free(event);
    }
    ASSERT_TRUE(seenAtCreation);
    // Version 0 with the mapped flag set.
    EXPECT_EQ(seenAtCreation->version, 0u);
    EXPECT_EQ(seenAtCreation->flags, XEmbed::kMapped);

    // Mapped by itself for hosts that never map it, and the property kept through a resize.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, platform->getWindow()), nullptr);
    ASSERT_NE(attributes, nullptr);
    // Viewable although this test never maps it: the window maps itself.
    EXPECT_EQ(attributes->map_state, XCB_MAP_STATE_VIEWABLE);
    std::free(attributes);
    // Zoom resizes the window to 400 x 200 before the property is read again.
    scene.frame.setZoom(2.);
    settle(*platform);
    const auto later = XEmbed::readInfo(connection, atoms, platform->getWindow());
    ASSERT_TRUE(later);
    EXPECT_EQ(later->flags, XEmbed::kMapped);
}

TEST_F(X11FrameTest, FollowsTheEmbeddersMessagesAndAsksForTheFocusOnAClick)
{
    RecordingListener listener;
    CFrame frame(CRect(0, 0, 200, 200));
    auto* knob = new CKnob(CRect(50, 50, 100, 100), &listener, 3);
    frame.addView(knob);
    auto platform = show(frame);
    ASSERT_TRUE(platform);
    const uint32_t window = platform->getWindow();
    const XEmbed::Atoms atoms = XEmbed::internAtoms(connection);
    // Sends one XEmbed message to the frame's window as an embedder would, data1 carrying for
    // example the embedder's window, and lets the frame handle it.
    auto tell = [&](uint32_t message, uint32_t data1 = 0)
    {
        XEmbed::sendMessage(connection, atoms, window, XCB_CURRENT_TIME,
                            static_cast<XEmbed::Message>(message), 0, data1);
        settle(*platform);
    };
    // The focus requests the parent, as embedder, received since the last look.
    auto focusRequests = [&]
    {
        // The round trip pulls in the events the server queued for this connection before
        // answering.
        xcb_aux_sync();
        int requests = 0;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // Counts only XEmbed messages addressed to the parent whose message code in data32[1]
            // is a focus request; every other event is dropped and freed.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                message->type == atoms.message && message->window == parent &&
                message->data.data32[1] == XEmbed::kRequestFocus)
                ++requests;
            std::free(event);
        }
        return requests;
    };
    auto click = [&]
    {
        send(window, XCB_BUTTON_PRESS, 1, 75, 75, 0);
        send(window, XCB_BUTTON_RELEASE, 1, 75, 75, XCB_BUTTON_MASK_1);
        settle(*platform);
    };

    click();
    EXPECT_EQ(focusRequests(), 0) << "no embedder has announced itself";
    // Embedded notify names the parent as embedder, and the activation that follows marks the
    // window active.
    tell(XEmbed::kEmbeddedNotify, parent);
    tell(XEmbed::kWindowActivate);
    // A message this side does not know, and a client message of another protocol.
    tell(99);
    xcb_client_message_event_t other{};
    other.response_type = XCB_CLIENT_MESSAGE;
    other.format = 32;
    other.window = window;
    // A client message whose type is WM_NAME, not the XEmbed message atom, which the frame must
    // ignore.
    other.type = XCB_ATOM_WM_NAME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&other));
    settle(*platform);
    // With an embedder known and no focus yet, a click asks the embedder for the focus once.
    click();
    EXPECT_EQ(focusRequests(), 1);
    tell(XEmbed::kFocusIn);
    click();
    EXPECT_EQ(focusRequests(), 0) << "the focus is in the window already";
    // Focus out and deactivation return to the state where a click asks again.
    tell(XEmbed::kFocusOut);
    tell(XEmbed::kWindowDeactivate);
    click();
    EXPECT_EQ(focusRequests(), 1);
    // Every click still reached the knob as one gesture.
    EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "begin"), 4);
    EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "end"), 4);
}

} // namespace
} // namespace Vantle::Test
