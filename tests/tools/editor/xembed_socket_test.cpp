// The strict host's XEmbed side against windows made by hand: it embeds only a window that
// carries _XEMBED_INFO, maps it by the property's flag and tells it so.

#include "tests/support/xvfb_suite.h"
#include "tools/editor/xembed_socket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace Vantle::Test
{
namespace
{

using namespace Vantle::EditorHost;
namespace XEmbed = VSTGUI::XEmbed;

// Each test gets a fresh 200 x 100 host window with an XEmbedSocket on it. A second xcb connection
// to the suite's Xvfb plays the embedded client, creating windows and reading the messages sent to
// them.
class XEmbedSocketTest : public XvfbSuite<>
{
protected:
    void SetUp() override
    {
        XvfbSuite::SetUp();
        // When the X server could not start, the base SetUp has already failed. Stopping here
        // keeps the null xvfb from being used below.
        if (HasFatalFailure()) return;
        std::string error;
        host = HostWindow::create(200, 100, error);
        ASSERT_TRUE(host) << error;
        socket = std::make_unique<XEmbedSocket>(*host);
        client = xcb_connect(xvfb->display().c_str(), nullptr);
        atoms = XEmbed::internAtoms(client);
    }
    void TearDown() override
    {
        // Only the client connection needs closing by hand. socket and host are owned members and
        // go with the fixture.
        if (client) xcb_disconnect(client);
    }

    // An unmapped child of the host window from another client, with _XEMBED_INFO if given.
    xcb_window_t makeChild(std::optional<XEmbed::Info> info)
    {
        const xcb_window_t window = xcb_generate_id(client);
        xcb_create_window(client, XCB_COPY_FROM_PARENT, window, host->id(), 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (info) XEmbed::publishInfo(client, atoms, window, *info);
        // A round trip: the focus reply arrives only after the server has handled the window
        // creation and property sent before it, so the socket can see them. std::free releases the
        // reply that xcb allocated.
        std::free(xcb_get_input_focus_reply(client, xcb_get_input_focus(client), nullptr));
        return window;
    }

    // The _XEMBED messages the client's window received, in order.
    std::vector<uint32_t> messagesReceived()
    {
        // A round trip first, so events the server queued for this client before the reply are
        // there for the poll loop below.
        std::free(xcb_get_input_focus_reply(client, xcb_get_input_focus(client), nullptr));
        std::vector<uint32_t> messages;
        while (xcb_generic_event_t* event = xcb_poll_for_event(client))
        {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // The top bit of response_type marks an event sent by another client, as XEmbed
            // messages are, so it is masked off before comparing. data32[1] carries the XEmbed
            // message code.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                message->type == atoms.message)
                messages.push_back(message->data.data32[1]);
            std::free(event);
        }
        return messages;
    }

    std::unique_ptr<HostWindow> host;
    std::unique_ptr<XEmbedSocket> socket;
    xcb_connection_t* client = nullptr;
    XEmbed::Atoms atoms;
};

TEST_F(XEmbedSocketTest, RefusesAWindowWithoutXEmbedInfo)
{
    std::string error;
    EXPECT_FALSE(socket->embed(error));
    EXPECT_EQ(error, "no window was embedded");
    const xcb_window_t plain = makeChild(std::nullopt);
    EXPECT_FALSE(socket->embed(error));
    // A child now exists but lacks _XEMBED_INFO, so the error moves from finding no window to
    // reading the property. The window stays unmapped and is sent nothing.
    EXPECT_EQ(error, "XGetWindowProperty for _XEMBED_INFO failed");
    EXPECT_FALSE(host->isViewable(plain));
    EXPECT_TRUE(messagesReceived().empty());
}

TEST_F(XEmbedSocketTest, MapsByTheFlagAndTellsTheWindowItIsEmbedded)
{
    struct Case
    {
        const char* name;
        uint32_t flags;
        bool mapped;
    };
    const Case cases[] = {{"mapped", XEmbed::kMapped, true}, {"not_mapped", 0, false}};
    // Both cases share one fixture, so the second embeds a new child while the first still exists;
    // client() must name the new one. messagesReceived drains the queue each time, so each case
    // sees only its own three messages.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const xcb_window_t window = makeChild(XEmbed::Info{0, c.flags});
        std::string error;
        ASSERT_TRUE(socket->embed(error)) << error;
        EXPECT_EQ(socket->client(), window);
        EXPECT_EQ(socket->clientInfo().flags, c.flags);
        EXPECT_EQ(host->isViewable(window), c.mapped);
        EXPECT_EQ(messagesReceived(),
                  (std::vector<uint32_t>{XEmbed::kEmbeddedNotify, XEmbed::kWindowActivate,
                                         XEmbed::kFocusIn}));
    }
}

} // namespace
} // namespace Vantle::Test
