// `cmake --install` into throwaway prefixes: the program folder, the relative
// program links, the documents, and the files that name the installed program folder.
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace zr {
namespace {

namespace fs = std::filesystem;

// Runs `cmake --install` on the build tree into `prefix`, setting DESTDIR only while the command
// runs. An empty `destdir` leaves DESTDIR unset through `std::nullopt`. The output is read to its
// end before `wait()` collects the exit code.
test::Result install(const fs::path& prefix, const std::string& destdir = {}) {
    const test::ScopedEnvironment destination("DESTDIR", destdir.empty() ? std::nullopt : std::optional(destdir));
    test::Process cmake(ZR_CMAKE, {"--install", ZR_BUILD_DIR, "--prefix", prefix.string()}, false, true);
    std::string out = cmake.readAll();
    return {cmake.wait(), std::move(out)};
}

// Reads the whole file as bytes and reports whether `text` occurs anywhere in it.
bool contains(const fs::path& file, const std::string& text) {
    return test::readBytes(file).find(text) != std::string::npos;
}

TEST(Install, APrefixHoldsTheWholeSuiteAndEveryFileNamesThatPrefix) {
    const test::TempFolder root;
    const fs::path prefix = root / "suite";
    const test::Result result = install(prefix);
    ASSERT_EQ(result.code, 0) << result.out;

    // Every program and data file of the suite lives in lib/zr440 below the prefix.
    const fs::path programs = prefix / "lib/zr440";
    for (const char* file : {"Hid", "lantern", "OSD_PNG", "zr440ctl", "zr440-vkbd", "Strings.xml", "table.xml",
                             "Skins.xml", "Buttons.xml", "Keyboard.ini", "OSD/Profile_1.png", "res/129.png"})
        EXPECT_TRUE(fs::exists(programs / file)) << file;
    // Only the owner-execute bit is masked, so this checks that Hid can be run, whatever its other
    // bits are.
    EXPECT_EQ(fs::status(programs / "Hid").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // All permission bits are compared, so the library must be exactly rw-r--r--, with no execute
    // bit for anyone.
    EXPECT_EQ(fs::status(programs / "Pawl.so").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)
        << "a library that is loaded, never run";
    for (const char* tool : {"skin-preview", "screen-grab"})
        EXPECT_FALSE(fs::exists(programs / tool)) << tool << " serves the tests only";

    struct Link {
        const char* name;
        const char* program;
    };
    // Each public name in bin must be a relative symbolic link that resolves to its program in
    // lib/zr440. A relative target still points at the right file when the tree is staged under
    // DESTDIR.
    for (const Link l : {Link{"zr440-hid", "Hid"}, Link{"zr440-config", "Config"}, Link{"zr440ctl", "zr440ctl"},
                         Link{"zr440-vkbd", "zr440-vkbd"}}) {
        const fs::path link = prefix / "bin" / l.name;
        ASSERT_TRUE(fs::is_symlink(link)) << l.name;
        EXPECT_TRUE(fs::read_symlink(link).is_relative()) << l.name;
        // `equivalent` follows the link, so a link whose target is missing reports an error here
        // instead of passing.
        EXPECT_TRUE(fs::equivalent(link, programs / l.program)) << l.name;
    }
    EXPECT_FALSE(fs::exists(prefix / "bin/Hid")) << "no generic name on the PATH";
    for (const char* file : {"share/man/man1/zr440ctl.1.gz", "share/man/man8/zr440-hid.8.gz",
                             "share/man/man1/zr440-vkbd.1.gz", "share/bash-completion/completions/zr440ctl",
                             "share/zsh/vendor-completions/_zr440ctl", "share/fish/vendor_completions.d/zr440ctl.fish",
                             "share/metainfo/org.zr440.Config.metainfo.xml", "share/doc/zr440/copyright"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;

    // The generated service, desktop and autostart files must name this prefix's absolute program
    // folder. The trailing newline makes the match end at the program name, so "…/Hid\n" cannot be
    // satisfied by a longer name.
    const std::string programDir = programs.string();
    EXPECT_TRUE(contains(prefix / "lib/systemd/user/zr440-hid.service", "ExecStart=" + programDir + "/Hid\n"));
    EXPECT_TRUE(contains(prefix / "share/applications/org.zr440.Config.desktop", "Exec=" + programDir + "/Config\n"));
    EXPECT_TRUE(contains(prefix / "etc/xdg/autostart/org.zr440.Lantern.desktop", "Exec=" + programDir + "/lantern\n"));
    for (const char* size : {"16x16", "32x32", "48x48", "256x256"})
        EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor" / size / "apps/zr440.png")) << size;
    // udev reads nothing below a private prefix: the rule stays inside it, and the install says so.
    EXPECT_TRUE(fs::exists(prefix / "lib/udev/rules.d/70-zr440.rules"));
    // With a private prefix the rule stays inside it, and the install output must tell the user to
    // copy it.
    EXPECT_NE(result.out.find("copy 70-zr440.rules to /etc/udev/rules.d"), std::string::npos) << result.out;
}

// Installs for /usr/local, staged under DESTDIR. Program files land under destdir/usr/local, but
// the udev rule and the autostart entry go to destdir/etc, where the system reads them. The
// service still names the unstaged path /usr/local/lib/zr440/Hid, because DESTDIR is not part of
// any installed path.
TEST(Install, UnderUsrLocalTheRuleAndTheAutostartGoWhereTheSystemReadsThem) {
    const test::TempFolder destdir;
    const test::Result result = install("/usr/local", destdir.path().string());
    ASSERT_EQ(result.code, 0) << result.out;
    EXPECT_TRUE(fs::exists(destdir / "etc/udev/rules.d/70-zr440.rules"));
    EXPECT_TRUE(fs::exists(destdir / "etc/xdg/autostart/org.zr440.Lantern.desktop"));
    EXPECT_TRUE(fs::exists(destdir / "usr/local/lib/zr440/Hid"));
    EXPECT_TRUE(contains(destdir / "usr/local/lib/systemd/user/zr440-hid.service", "ExecStart=/usr/local/lib/zr440/Hid\n"));
    // The link climbs one level from bin and descends into lib/zr440, so it stays correct wherever
    // the tree is unpacked.
    EXPECT_EQ(fs::read_symlink(destdir / "usr/local/bin/zr440-hid"), "../lib/zr440/Hid");
}

}  // namespace
}  // namespace zr
