/*
 * Tests reading and writing the settings file. It stores a record as a Setting section plus one
 * GROUPn section of hex blocks per group. loadRecord reads over a default record and clamps it, so
 * any refused value keeps its default. Writes go through a temporary file beside the target, and
 * updates keep keys that the record does not own.
 */
#include "core/settings_file.hpp"

#include "core/bytes.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/default_record.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <memory>

namespace zr {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

using test::defaultRecord;

// Values that are bad or missing stay at their defaults because reading starts from a default
// record. clamp then deals with values that parse but are out of range.
std::unique_ptr<ConfigRecord> loadRecord(const std::filesystem::path& path) {
    auto record = defaultRecord();
    readRecord(*record, path);
    clamp(*record);
    return record;
}

// A record that uses every kind of field, with values that survive clamp.
std::unique_ptr<ConfigRecord> busyRecord(std::uint8_t seed) {
    auto record = defaultRecord();
    record->groupId = 2;
    record->keyboardMode = 1;
    // The remainder keeps the index inside the pattern row.
    record->normalLight.customPattern[1][seed % kKeyCount] = 1;
    for (int g = 0; g < kGroupCount; ++g) {
        GroupBlock& group = record->groups[g];
        group.buttonInfo[g + seed % 50] = static_cast<std::uint8_t>(4 + g);
        group.exKeyBtnFun[g] = kFunctionDisabled;
        group.instance[g][0] = {1, static_cast<std::uint8_t>(g)};
        group.light.effectMode = static_cast<std::uint8_t>((seed + g) % 5);
        for (int i = 0; i < kMacroKeyCount; ++i) {
            MacroSlot& slot = group.macros[i];
            slot.function = kFunctionMacro;
            slot.name[0] = u'M';
            slot.name[1] = static_cast<char16_t>(u'A' + i);
            // Every event carries the seed in its first and last fields, so records built from
            // different seeds differ in each macro.
            for (auto& event : slot.events) event = {static_cast<std::uint8_t>(seed & 1), 4, seed};
        }
    }
    return record;
}

std::u16string lineOf(const std::string& bytes, std::size_t index) {
    // Decodes the whole file, then skips index CR LF pairs and returns the following line without
    // its line end.
    const std::u16string text = decodeText({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}).text;
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) start = text.find(u"\r\n", start) + 2;
    return text.substr(start, text.find(u"\r\n", start) - start);
}

TEST(SettingsFile, DefaultRecordIsWrittenAsTheWindowsFunctionsWriteIt) {
    TempFolder folder;
    const auto path = folder / "config.ini";
    ASSERT_TRUE(writeRecord(*defaultRecord(), path));
    const std::string bytes = readBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    // The file starts with the UTF-16LE byte-order mark.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(lineOf(bytes, 0), u"[Setting]");
    EXPECT_EQ(lineOf(bytes, 1).substr(0, 12), u"normalLight=");
    // 432 hex digits hold 216 bytes: the 215 bytes of normalLight plus one checksum byte.
    EXPECT_EQ(lineOf(bytes, 1).size(), 12u + 432u);
    EXPECT_EQ(lineOf(bytes, 2), u"group_Id=0");
    EXPECT_EQ(lineOf(bytes, 3), u"tray_enabled=1");
    EXPECT_EQ(lineOf(bytes, 4), u"keyboardMode=0");
    EXPECT_EQ(lineOf(bytes, 5), u"[GROUP0]");
    // The 210 zeros are 104 zero bytes plus their zero checksum.
    EXPECT_EQ(lineOf(bytes, 6), u"BUTTON_INFO=" + std::u16string(210, u'0'));
    EXPECT_EQ(lineOf(bytes, 7), u"exKeyBtnFun=A0A0A0A0A020");
    // The skipped line holds light, which is written between exKeyBtnFun and instance.
    EXPECT_EQ(lineOf(bytes, 9), u"instance=00000001000200000001000200000001000209");
    EXPECT_EQ(lineOf(bytes, 10).substr(0, 20), u"MACRO_INFO0=A0000000");
    // 9858 hex digits are 4928 bytes, that is 4927 bytes of macro data and one checksum byte. The
    // twelve macro values run up to MACRO_INFO11.
    EXPECT_EQ(lineOf(bytes, 10).size(), 12u + 9858u);
    EXPECT_EQ(lineOf(bytes, 21).substr(0, 12), u"MACRO_INFO11");
    EXPECT_EQ(lineOf(bytes, 22), u"[GROUP1]");
    // 3 lines of header + 4 global values + 3 × (header + 16 values), each with CR LF.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + 4 + 3 * 17);
    // The file ends with CR LF encoded as UTF-16LE.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));
}

TEST(SettingsFile, OneUpdateEqualsFiftyTwoSingleWrites) {
    TempFolder folder;
    // Both files start with foreign content: a comment, a DevicePlug value the record does not
    // own, a keyboardMode value it overwrites and a section it never touches.
    const std::string foreign = encodeText(u"; notes\r\n[Setting]\r\nDevicePlug=1\r\nkeyboardMode=0\r\n[Mine]\r\na=b\r\n",
                                           TextEncoding::Utf16Le);
    writeBytes(folder / "one.ini", foreign);
    writeBytes(folder / "many.ini", foreign);
    const auto record = busyRecord(7);

    ASSERT_TRUE(writeRecord(*record, folder / "one.ini"));

    const auto many = folder / "many.ini";
    // The 52 single writes follow the order writeRecord uses: four Setting values, then for each
    // group BUTTON_INFO, exKeyBtnFun, light, instance and twelve macros.
    ASSERT_TRUE(writeBlock(many, "Setting", "normalLight", asBytes(record->normalLight)));
    ASSERT_TRUE(writeInt(many, "Setting", "group_Id", record->groupId));
    // osdEnabled is stored under the tray_enabled key.
    ASSERT_TRUE(writeInt(many, "Setting", "tray_enabled", record->osdEnabled));
    ASSERT_TRUE(writeInt(many, "Setting", "keyboardMode", record->keyboardMode));
    for (int g = 0; g < kGroupCount; ++g) {
        const std::string section = "GROUP" + std::to_string(g);
        const GroupBlock& group = record->groups[g];
        ASSERT_TRUE(writeBlock(many, section, "BUTTON_INFO", asBytes(group.buttonInfo)));
        ASSERT_TRUE(writeBlock(many, section, "exKeyBtnFun", asBytes(group.exKeyBtnFun)));
        ASSERT_TRUE(writeBlock(many, section, "light", asBytes(group.light)));
        ASSERT_TRUE(writeBlock(many, section, "instance", asBytes(group.instance)));
        for (int i = 0; i < kMacroKeyCount; ++i)
            ASSERT_TRUE(writeBlock(many, section, "MACRO_INFO" + std::to_string(i), asBytes(group.macros[i])));
    }
    EXPECT_EQ(readBytes(folder / "one.ini"), readBytes(many));
    EXPECT_EQ(readDevicePlug(many), 1) << "keys the record does not own survive";
    // Reading the file back yields the same record.
    EXPECT_TRUE(*loadRecord(many) == *record);
}

TEST(SettingsFile, RefusedValuesKeepTheirDefaults) {
    TempFolder folder;
    const auto path = folder / "config.ini";
    const auto record = busyRecord(3);
    ASSERT_TRUE(writeRecord(*record, path));

    ProfileDocument document = loadProfile(path);
    std::u16string macro(*document.value("GROUP1", "MACRO_INFO4"));
    // Flipping the last digit between 0 and 1 always changes the value, which breaks the block's
    // checksum.
    macro.back() = macro.back() == u'0' ? u'1' : u'0';  // break the checksum
    std::u16string light(*document.value("GROUP0", "light"));
    // Cutting the value short makes it refused.
    light.resize(430);
    document.set("GROUP1", "MACRO_INFO4", std::string(macro.begin(), macro.end()));
    document.set("GROUP0", "light", std::string(light.begin(), light.end()));
    document.set("Setting", "group_Id", "258");
    writeBytes(path, document.serialize());

    const auto loaded = loadRecord(path);
    const auto defaults = defaultRecord();
    // Each refused block falls back to its default, while the neighbouring macro keeps the value
    // that was written.
    EXPECT_TRUE(sameBytes(loaded->groups[1].macros[4], defaults->groups[1].macros[4]));
    EXPECT_TRUE(sameBytes(loaded->groups[0].light, defaults->groups[0].light));
    EXPECT_TRUE(sameBytes(loaded->groups[1].macros[5], record->groups[1].macros[5]));
    EXPECT_EQ(loaded->groupId, 2) << "258 keeps its low 8 bits";

    ASSERT_TRUE(writeInt(path, "Setting", "group_Id", 5));
    // Unlike 258, which keeps 2 as its low byte, 5 reads back as 0.
    EXPECT_EQ(loadRecord(path)->groupId, 0);
}

TEST(SettingsFile, UnusableFilesReadAsDefaults) {
    TempFolder folder;
    const auto defaults = defaultRecord();
    // Covers an empty file, a lone mark, random bytes, UTF-16 with an odd byte count and a single
    // 10 MiB line. Each of these must read as defaults.
    const std::pair<const char*, std::string> contents[] = {
        {"empty", ""},
        {"lone mark", "\xFF\xFE"},
        {"random", std::string("\x13\x9A\xFF\x00\xFE\x41\x0D", 7)},
        {"odd UTF-16", std::string("\xFF\xFE[\0S", 5)},
        {"long line", "\xFF\xFE" + std::string(10 << 20, 'A')},
    };
    for (const auto& [what, bytes] : contents) {
        writeBytes(folder / "f.ini", bytes);
        EXPECT_TRUE(*loadRecord(folder / "f.ini") == *defaults) << what;
    }
    EXPECT_TRUE(*loadRecord(folder / "missing.ini") == *defaults);
    EXPECT_TRUE(*loadRecord(folder.path()) == *defaults) << "a folder";
    // Writing to a folder's own path fails.
    EXPECT_FALSE(writeRecord(*defaults, folder.path()));
}

TEST(SettingsFile, FailedWritesLeaveTheFileAlone) {
    TempFolder folder;
    // No temporary file can be made beside a file whose name is already as
    // long as names go, so its updates fail, even for root.
    const auto path = folder / std::string(255, 'c');
    writeBytes(path, encodeText(u"[Setting]\r\nDevicePlug=1\r\n", TextEncoding::Utf16Le));
    const std::string before = readBytes(path);
    EXPECT_FALSE(writeDevicePlug(path, 0));
    EXPECT_FALSE(writeRecord(*defaultRecord(), path));
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(readDevicePlug(path), 1);

    if (::geteuid() == 0) return;  // root reads and writes whatever the mode says
    ::chmod(path.c_str(), 0);
    EXPECT_EQ(readDevicePlug(path), 0) << "unreadable reads as the default";
    ::chmod(path.c_str(), 0600);
}

TEST(SettingsFile, ModesOfNewAndExistingFiles) {
    TempFolder folder;
    const auto fresh = folder / "fresh.ini";
    // A newly created file gets mode 0600.
    ASSERT_TRUE(writeDevicePlug(fresh, 1));
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const auto shared = folder / "shared.conf";
    writeBytes(shared, "");
    ::chmod(shared.c_str(), 0644);
    // An existing file keeps its own mode, 0644 here.
    ASSERT_TRUE(writeRecord(*defaultRecord(), shared));
    ASSERT_EQ(::stat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    const auto link = folder / "link.ini";
    std::filesystem::create_symlink(shared, link);
    // The write reaches the link's target instead of replacing the link with a regular file.
    ASSERT_TRUE(writeDevicePlug(link, 1));
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "writing through a link keeps the link";
    EXPECT_EQ(readDevicePlug(shared), 1);
}

TEST(SettingsFile, ConcurrentWritersNeverMixRecords) {
    TempFolder folder;
    const auto path = folder / "config.ini";
    const auto a = busyRecord(1);
    const auto b = busyRecord(2);
    // Each round forks two children, and each child writes its own record four times while the
    // other writes too. Afterwards the file must hold one record whole.
    for (int round = 0; round < 5; ++round) {
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = ::fork();
            if (children[c] == 0) {
                bool ok = true;
                // The write comes before && so that one failed write does not skip the later ones.
                for (int i = 0; i < 4; ++i) ok = writeRecord(c == 0 ? *a : *b, path) && ok;
                ::_exit(ok ? 0 : 1);
            }
        }
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const auto loaded = loadRecord(path);
        EXPECT_TRUE(*loaded == *a || *loaded == *b) << "round " << round;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename(), "config.ini") << "no temporary file is left behind";
}

TEST(SettingsFile, UpdateRecordChangesWhatTheFileHoldsNow) {
    TempFolder folder;
    const auto path = folder / "config.ini";
    auto stored = busyRecord(3);
    stored->osdEnabled = 0;
    stored->normalLight.effectMode = 3;
    ASSERT_TRUE(writeRecord(*stored, path));
    ASSERT_TRUE(writeDevicePlug(path, 1));
    // The callback gets the record read from the file, changes it and returns which keys to store,
    // here the Setting ones.
    ASSERT_TRUE(updateRecord(path, [](ConfigRecord& record) {
        EXPECT_EQ(record.osdEnabled, 0) << "the change starts from the file's record";
        record.groupId = 1;
        return RecordKeys::settings;
    }));
    auto expected = std::make_unique<ConfigRecord>(*stored);
    expected->groupId = 1;
    // Only groupId differs from what was stored. DevicePlug, written after the record, survives
    // the update.
    EXPECT_TRUE(*loadRecord(path) == *expected);
    EXPECT_EQ(readDevicePlug(path), 1);
}

TEST(SettingsFile, SingleValuesReadFromTheFile) {
    TempFolder folder;
    const auto path = folder / "single.ini";
    // The file has no byte-order mark, and its names and values carry spaces and mixed case.
    writeBytes(path, "[GROUP1]\r\nexKeyBtnFun = a0a0a0a0b030 \r\nlight=00\r\n");
    std::array<std::uint8_t, 5> keys{};
    EXPECT_TRUE(readBlock(path, "group1", "EXKEYBTNFUN", keys));
    // The checksum 30 matches: four 0xA0 bytes plus 0xB0 sum to 816, which is 0x330.
    EXPECT_EQ(keys, (std::array<std::uint8_t, 5>{160, 160, 160, 160, 176}));
    // Two digits are too short for five bytes and a checksum, so the read is refused.
    EXPECT_FALSE(readBlock(path, "GROUP1", "light", keys));
    EXPECT_FALSE(readBlock(path, "GROUP1", "missing", keys));
    EXPECT_EQ(keys[4], 176) << "a refused block leaves the bytes alone";
    EXPECT_EQ(readInt(path, "GROUP1", "missing", 42), 42);
}

TEST(SettingsFile, StringsAreCutAt4095Characters) {
    TempFolder folder;
    const auto path = folder / "keyboard.ini";
    writeBytes(path, encodeText(u"[KEY]\r\nshort= hello \r\nlong=" + std::u16string(5000, u'x') + u"\r\n",
                                TextEncoding::Utf16Le));
    // Values are trimmed, names match regardless of case, and a missing key gives the fallback.
    EXPECT_EQ(readString(path, "key", "SHORT", u"-"), u"hello");
    // The 5000 characters are cut to 4095.
    EXPECT_EQ(readString(path, "key", "long", u"-").size(), 4095u);
    EXPECT_EQ(readString(path, "key", "none", u"fallback"), u"fallback");
}

}  // namespace
}  // namespace zr
