// Settings and configuration files next to odd things: FIFOs, read-only
// files, links of all kinds, and temporary files of writers that were killed.
#include "core/config_files.hpp"
#include "core/settings_file.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/default_record.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace zr {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

using test::defaultRecord;

// A regression must fail the test, not hang the whole suite.
class FileSafety : public ::testing::Test {
protected:
    // alarm(20) raises SIGALRM after 20 seconds, and its default action ends the process, so a
    // blocked open fails the run instead of hanging it; TearDown cancels it with alarm(0).
    void SetUp() override { ::alarm(20); }
    void TearDown() override { ::alarm(0); }
    TempFolder folder;
};

TEST_F(FileSafety, AFifoIsRefusedWithoutWaitingForAWriter) {
    const auto fifo = folder / "config.ini";
    // Opening a FIFO blocks until its other end is opened, so every entry point must refuse it by
    // file type, both directly and through a symlink.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto link = folder / "link.conf";
    std::filesystem::create_symlink(fifo, link);
    for (const auto& path : {fifo, link}) {
        const FileResult written = writeRecord(*defaultRecord(), path);
        EXPECT_FALSE(written) << path;
        EXPECT_EQ(written.reason(), "not a regular file");
        std::string bytes;
        EXPECT_EQ(readRegularFile(path, bytes).reason(), "not a regular file");
        auto record = defaultRecord();
        // Import reports it as unreadable rather than as a file without configuration.
        EXPECT_EQ(importConfiguration(path, *record).refusal, ImportRefusal::unreadable);
    }
    // No write replaced the FIFO with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(FileSafety, AFileWithoutItsOwnersWritePermissionIsNeverReplaced) {
    // Even root, whom the system lets write anything, keeps off it.
    const auto path = folder / "config.ini";
    ASSERT_TRUE(writeDevicePlug(path, 1));
    ::chmod(path.c_str(), 0400);
    // 0400 leaves the owner only a read bit, and the write is refused on those mode bits alone.
    const std::string before = readBytes(path);
    const FileResult written = writeRecord(*defaultRecord(), path);
    EXPECT_FALSE(written);
    EXPECT_EQ(written.reason(), "the file is read-only");
    EXPECT_EQ(readBytes(path), before);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The bytes and mode bits are as before, so nothing wrote to or replaced the file.
    EXPECT_EQ(st.st_mode & 0777, 0400u);
}

TEST_F(FileSafety, LinksAreFollowedOnlyToFilesThatExistAndOnlyWhenTheyAreOurs) {
    const auto target = folder / "real.conf";
    writeBytes(target, "");
    const auto chain = folder / "chain.conf";
    // Relative link targets resolve in the link's own folder: chain.conf leads to middle.conf,
    // then to real.conf, where the value lands.
    std::filesystem::create_symlink("middle.conf", chain);
    std::filesystem::create_symlink("real.conf", folder / "middle.conf");
    ASSERT_TRUE(writeDevicePlug(chain, 1));
    EXPECT_TRUE(std::filesystem::is_symlink(chain)) << "a link to a regular file stays a link";
    EXPECT_EQ(readDevicePlug(target), 1);

    const auto dangling = folder / "dangling.ini";
    std::filesystem::create_symlink(folder / "gone" / "config.ini", dangling);
    // The target's folder is created after the link, so a file could now be made there; the write
    // must still refuse.
    std::filesystem::create_directory(folder / "gone");
    const FileResult written = writeDevicePlug(dangling, 1);
    EXPECT_FALSE(written);
    EXPECT_EQ(written.reason(), "a link to a missing file");
    EXPECT_TRUE(std::filesystem::is_symlink(dangling)) << "the link is not replaced by a file";
    EXPECT_FALSE(std::filesystem::exists(folder / "gone" / "config.ini")) << "its target is not created";

    // Giving a link to another user with lchown needs root, so the rest of the test is skipped
    // otherwise.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    // Someone else's link planted where we write, pointing at one of our files.
    const auto planted = folder / "x.conf";
    std::filesystem::create_symlink(target, planted);
    // lchown changes the owner of the link itself, and the target stays ours.
    ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
    const std::string before = readBytes(target);
    const FileResult refused = exportConfiguration(*defaultRecord(), planted);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.reason(), "a link owned by another user");
    EXPECT_EQ(readBytes(target), before);
}

TEST_F(FileSafety, TemporaryFilesOfKilledWritersAreRemovedWithTheNextWrite) {
    const auto path = folder / "config.ini";
    // Names made of config.ini, a dot and exactly six letters or digits count as stale temporary
    // files. A three- or five-character suffix, another base name or a dash keeps a file.
    const char* stale[] = {"config.ini.AbC123", "config.ini.zzzzzz"};
    const char* kept[] = {"config.ini.bak", "config.ini.AbC12", "other.ini.AbC123", "config.ini.AbC12-"};
    for (const char* name : stale) writeBytes(folder / name, std::string(1000, 'x'));
    for (const char* name : kept) writeBytes(folder / name, "mine");
    ASSERT_TRUE(writeDevicePlug(path, 1));
    for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const char* name : kept) EXPECT_EQ(readBytes(folder / name), "mine") << name;
}

TEST_F(FileSafety, FailuresNameTheSystemsReason) {
    const FileResult written = writeDevicePlug(folder / "no" / "such" / "config.ini", 1);
    EXPECT_FALSE(written);
    // A failed write passes on the system's own error text.
    EXPECT_EQ(written.reason(), "No such file or directory");
    std::string bytes;
    const FileResult read = readRegularFile(folder / "missing.conf", bytes);
    // A missing file is a case of its own, told apart by missing() rather than by a reason, while
    // a directory is refused by its type.
    EXPECT_TRUE(read.missing());
    EXPECT_EQ(readRegularFile(folder.path(), bytes).reason(), "not a regular file");
}

// What a program says about a file it has not written yet (the settings file
// the device service could not write) must be what a write would meet.
TEST_F(FileSafety, TheCheckBeforeAWriteTellsWhatTheWriteWouldMeet) {
    writeBytes(folder / "plain.ini", "");
    writeBytes(folder / "read-only.ini", "");
    ::chmod((folder / "read-only.ini").c_str(), 0400);
    ASSERT_EQ(::mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "gone.ini", folder / "dangling.ini");
    std::filesystem::create_directory(folder / "folder.ini");
    // Each name meets checkUpdatable and then writeDevicePlug, and both must give the same reason,
    // an empty reason meaning success.
    const struct {
        const char* name;
        const char* reason;  // "" when the write succeeds
    } cases[] = {
        {"new.ini", ""},
        {"plain.ini", ""},
        {"read-only.ini", "the file is read-only"},
        {"fifo.ini", "not a regular file"},
        {"dangling.ini", "a link to a missing file"},
        {"folder.ini", "Is a directory"},
        {"no/such/config.ini", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / c.name;
        const auto state = [&] {
            // state records a regular file's bytes, "?" for anything else that exists and "-" for
            // nothing, to show that the check left each path as it was.
            return std::filesystem::is_regular_file(path) ? readBytes(path) : std::filesystem::exists(path) ? "?" : "-";
        };
        const std::string before = state();
        EXPECT_EQ(checkUpdatable(path).reason(), c.reason);
        EXPECT_EQ(state(), before) << "the check writes nothing";
        EXPECT_EQ(writeDevicePlug(path, 1).reason(), c.reason);
    }
    // Even after the write attempt, the dangling link's target was never created.
    EXPECT_FALSE(std::filesystem::exists(folder / "gone.ini"));
}

TEST(ConfigurationImport, AFileWithoutAnyKeyOfTheRecordIsNoConfiguration) {
    TempFolder folder;
    auto full = defaultRecord();
    full->groupId = 2;
    ASSERT_TRUE(exportConfiguration(*full, folder / "full.conf"));
    const std::string whole = readBytes(folder / "full.conf");
    // None of these holds a readable key of the record: DevicePlug alone does not count, nor does
    // group_Id in a foreign section. The ten-byte length keeps the embedded zero byte in the
    // garbage string.
    const std::pair<const char*, std::string> refused[] = {
        {"empty", ""},
        {"byte-order mark only", "\xFF\xFE"},
        {"garbage", std::string("\x13\x9A\x00\x41\x0D\x0A[x]\x0A", 10)},
        {"cut inside its first value", whole.substr(0, 200)},
        {"other keys only", "[Setting]\r\nDevicePlug=1\r\n[Other]\r\ngroup_Id=1\r\n"},
        {"a number that is not one", "[Setting]\r\ngroup_Id=two\r\n"},
    };
    for (const auto& [what, bytes] : refused) {
        writeBytes(folder / "f.conf", bytes);
        auto record = defaultRecord();
        // keyboardMode 1 marks the record, so the refusal can be seen to leave it untouched.
        record->keyboardMode = 1;
        EXPECT_EQ(importConfiguration(folder / "f.conf", *record).refusal, ImportRefusal::notConfiguration) << what;
        EXPECT_EQ(record->keyboardMode, 1) << what << ": the record is unchanged";
    }

    auto record = defaultRecord();
    // A missing file is unreadable, not a file without configuration.
    EXPECT_EQ(importConfiguration(folder / "missing.conf", *record).refusal, ImportRefusal::unreadable);

    // One readable key makes a configuration file: the rest are defaults.
    writeBytes(folder / "one.conf", "[Setting]\r\ngroup_Id=1\r\n");
    EXPECT_TRUE(importConfiguration(folder / "one.conf", *record));
    auto expected = defaultRecord();
    expected->groupId = 1;
    EXPECT_TRUE(*record == *expected);
    EXPECT_TRUE(importConfiguration(folder / "full.conf", *record));
    // A full export imports back whole over the one-key record.
    EXPECT_TRUE(*record == *full);
}

}  // namespace
}  // namespace zr
