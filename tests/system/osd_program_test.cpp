// OSD_PNG as a real program under Xvfb: a picture request maps its window,
// which unmaps by itself; a second start ends at once; WM_CLOSE ends it.
#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"
#include "tests/support/wait_until.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace zr {
namespace {

const std::filesystem::path kBin(ZR_BIN_DIR);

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

    const auto picture = std::filesystem::canonical(kBin / "OSD/Profile_2.png");
    ASSERT_TRUE(platform::sendCopyData(names::kTitleOsd, 0, platform::osdPathBlock(picture.string())));
    EXPECT_TRUE(test::waitUntil(mapped, 3000));
    EXPECT_TRUE(test::waitUntil([&] { return !mapped(); }, 5000));

    ASSERT_TRUE(platform::post(names::kTitleOsd, msg::kClose));
    EXPECT_EQ(osd.wait(), 0);
}

}  // namespace
}  // namespace zr
