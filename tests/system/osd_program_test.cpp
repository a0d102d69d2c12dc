// OSD_PNG as a real program under Xvfb: a picture request maps its window,
// which unmaps by itself; a second start ends at once; WM_CLOSE ends it.
// Under a window manager the picture lies above the window in front, outside
// the manager's reach, lets clicks through to that window and leaves it the
// focus; without a compositor the picture's alpha cuts the window's shape.
#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "platform/xcb_property.hpp"
#include "tests/support/openbox_desktop.hpp"
#include "tests/support/process.hpp"
#include "tests/support/repeated_action.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"
#include "tests/support/wait_until.hpp"

#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zr {
namespace {

namespace fs = std::filesystem;
using platform::xcb::Reply;
const fs::path kBin(ZR_BIN_DIR);

bool sendPicture(const fs::path& picture) {
    return platform::sendCopyData(names::kTitleOsd, 0, platform::osdPathBlock(fs::canonical(picture).string()));
}

TEST(OsdProgram, APictureRequestMapsItsWindowUntilThePictureFades) {
    const auto xdotool = test::findOnPath("xdotool");
    if (!test::onPath("Xvfb") || !xdotool) GTEST_SKIP() << "Xvfb or xdotool missing";
    test::TempEnvironment environment;
    test::VirtualXServer server;
    ASSERT_TRUE(server.display());
    const test::ScopedEnvironment display("DISPLAY", *server.display());
    const test::ScopedEnvironment platformName("QT_QPA_PLATFORM", std::nullopt);
    const auto mapped = [&] {
        return !test::run(*xdotool, {"search", "--onlyvisible", "--name", std::string(names::kTitleOsd)}).out.empty();
    };

    test::Process osd(kBin / "OSD_PNG", {});
    ASSERT_TRUE(test::waitUntil([] { return platform::titlePresent(names::kTitleOsd); }));
    EXPECT_EQ(test::run(kBin / "OSD_PNG", {}).code, 0);
    EXPECT_FALSE(mapped());

    ASSERT_TRUE(sendPicture(kBin / "OSD/Profile_2.png"));
    EXPECT_TRUE(test::waitUntil(mapped, 3000));
    EXPECT_TRUE(test::waitUntil([&] { return !mapped(); }, 5000));

    ASSERT_TRUE(platform::post(names::kTitleOsd, msg::kClose));
    EXPECT_EQ(osd.wait(), 0);
}

// What the X server itself says about a window.
class XServerView {
public:
    XServerView() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    XServerView(const XServerView&) = delete;
    XServerView& operator=(const XServerView&) = delete;
    ~XServerView() { xcb_disconnect(connection_); }

    bool overrideRedirect(xcb_window_t window) const {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
        return attributes && attributes->override_redirect != 0;
    }

    // The child of the root window that holds `window`: its frame when a window manager framed it.
    xcb_window_t topLevel(xcb_window_t window) const {
        for (;;) {
            const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
            if (!tree || tree->parent == root_ || tree->parent == XCB_NONE) return window;
            window = tree->parent;
        }
    }

    // The root window's children from the bottom of the stack to its top.
    std::vector<xcb_window_t> stack() const {
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        if (!tree) return {};
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        return {children, children + xcb_query_tree_children_length(tree.get())};
    }

    std::vector<xcb_rectangle_t> shape(xcb_window_t window, xcb_shape_kind_t kind) const {
        const Reply<xcb_shape_get_rectangles_reply_t> shape(
            xcb_shape_get_rectangles_reply(connection_, xcb_shape_get_rectangles(connection_, window, kind), nullptr));
        if (!shape) return {};
        const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(shape.get());
        return {rectangles, rectangles + xcb_shape_get_rectangles_rectangles_length(shape.get())};
    }

    xcb_rectangle_t geometry(xcb_window_t window) const {
        const Reply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        const Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
        if (!size || !place) return {};
        return {place->dst_x, place->dst_y, size->width, size->height};
    }

    // Owns the selection that a compositing manager owns while it runs.
    void actAsCompositor() {
        const xcb_window_t owner = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, owner, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(connection_, owner, platform::xcb::internAtom(connection_, "_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
};

std::optional<xcb_window_t> windowNamed(const std::string& xdotool, const std::string& name) {
    const std::string found = test::run(xdotool, {"search", "--onlyvisible", "--name", "^" + name + "$"}).out;
    if (found.empty()) return std::nullopt;
    return static_cast<xcb_window_t>(std::stoul(found));
}

TEST(OsdProgram, UnderAWindowManagerThePictureIsOnTopUnmanagedAndLetsClicksAndTheFocusBe) {
    if (const auto missing = test::OpenboxDesktop::unavailable()) GTEST_SKIP() << *missing;
    test::TempEnvironment environment;
    const test::OpenboxDesktop desktop;
    ASSERT_TRUE(desktop.running());
    const std::string& xdotool = desktop.xdotool();
    const fs::path clicks = environment.folder().path() / "clicks.txt";

    // The window in front, over the whole screen: whatever the picture covers, it covers this.
    test::Process below(test::kShell, {"-c", "exec \"$0\" below Below > \"$1\"", ZR_TEST_WINDOW, clicks.string()});
    std::optional<xcb_window_t> belowWindow;
    ASSERT_TRUE(test::waitUntil([&] { return (belowWindow = windowNamed(xdotool, "Below")).has_value(); }));
    const std::string belowId = std::to_string(*belowWindow);
    test::run(xdotool, {"windowsize", belowId, "100%", "100%"});
    const auto active = [&] { return test::run(xdotool, {"getactivewindow"}).out == belowId + "\n"; };
    ASSERT_TRUE(test::waitUntil(active));

    test::Process osd(kBin / "OSD_PNG", {});
    ASSERT_TRUE(test::waitUntil([] { return platform::titlePresent(names::kTitleOsd); }));
    // Sent again and again, the picture stays while the test looks at it.
    const test::RepeatedAction kept([] { sendPicture(kBin / "OSD/Profile_2.png"); }, std::chrono::milliseconds(300));
    std::optional<xcb_window_t> picture;
    ASSERT_TRUE(test::waitUntil([&] { return (picture = windowNamed(xdotool, std::string(names::kTitleOsd))).has_value(); }));

    XServerView x;
    EXPECT_TRUE(x.overrideRedirect(*picture)) << "the window manager never sees it";
    const auto stack = x.stack();
    const auto at = [&](xcb_window_t w) { return std::find(stack.begin(), stack.end(), w) - stack.begin(); };
    EXPECT_GT(at(*picture), at(x.topLevel(*belowWindow))) << "above the window in front";
    EXPECT_TRUE(x.shape(*picture, XCB_SHAPE_SK_INPUT).empty()) << "no pixel of it takes the pointer";

    const xcb_rectangle_t place = x.geometry(*picture);
    const int centreX = place.x + place.width / 2;
    const int centreY = place.y + place.height / 2;
    test::run(xdotool, {"mousemove", "--sync", std::to_string(centreX), std::to_string(centreY), "click", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return test::readBytes(clicks).starts_with("press "); }, 5000))
        << "the click at the picture's centre reached the window below";
    EXPECT_TRUE(active()) << "the focus stayed where it was";
    EXPECT_TRUE(windowNamed(xdotool, std::string(names::kTitleOsd))) << "shown all along";

    // Without a compositor only the picture's own pixels are the window; with one the picture is blended whole.
    const auto bounding = x.shape(*picture, XCB_SHAPE_SK_BOUNDING);
    EXPECT_GT(bounding.size(), 1u);
    for (const xcb_rectangle_t& r : bounding) EXPECT_LT(r.width * r.height, place.width * place.height);
    x.actAsCompositor();
    EXPECT_TRUE(test::waitUntil([&] {
        const auto whole = x.shape(*picture, XCB_SHAPE_SK_BOUNDING);
        return whole.size() == 1 && whole[0].width == place.width && whole[0].height == place.height;
    }, 5000));

    ASSERT_TRUE(platform::post(names::kTitleOsd, msg::kClose));
    EXPECT_EQ(osd.wait(), 0);
}

}  // namespace
}  // namespace zr
