// A macro's whole journey under a private X server: chosen for G1 on the
// macro page, recorded from keys that xdotool types, renamed, kept and
// applied; then found in the virtual keyboard's memory and read back from
// it. And a built-in function chosen from a sub-list lands as its macro.
#include "config/config_dlg.hpp"
#include "config/pages/macro_edit_dlg.hpp"
#include "config/pages/macro_slot_text.hpp"
#include "core/config_files.hpp"
#include "hid/device/bus_client.hpp"
#include "hid/key_functions.hpp"
#include "hid/key_table.hpp"
#include "hid/macro_image.hpp"
#include "hid/memory_map.hpp"
#include "hid/virtual_key_codes.hpp"
#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "support/config_harness.hpp"
#include "support/process.hpp"
#include "support/virtual_x_server.hpp"

#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace zr::config {
namespace {

const std::filesystem::path kBin(ZR_BIN_DIR);

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30'000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

void click(QWidget& control) { QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(5, 5)); }

// What xdotool types, with the pauses (in 10 ms units) it waits after each key.
struct TypedKey {
    const char* action;
    const char* key;
    int pauseUnits;
};
constexpr TypedKey kTyped[] = {
    {"keydown", "shift", 30}, {"keydown", "h", 12}, {"keyup", "h", 20},
    {"keyup", "shift", 25},   {"keydown", "i", 10}, {"keyup", "i", 0},
};
constexpr std::uint8_t kUsageShift = 0xE1;
constexpr std::uint8_t kUsageH = 0x0B;
constexpr std::uint8_t kUsageI = 0x0C;

class MacroJourney : public ::testing::Test {
protected:
    void SetUp() override {
        xdotool_ = test::findOnPath("xdotool").value_or("");
        if (!test::onPath("Xvfb") || xdotool_.empty()) GTEST_SKIP() << "Xvfb or xdotool missing";
        server_ = std::make_unique<test::VirtualXServer>();
        ASSERT_TRUE(server_->display());
        display_.emplace("DISPLAY", *server_->display());
        hid_ = std::make_unique<test::Process>(kBin / "Hid", std::vector<std::string>{});
        ASSERT_TRUE(waitUntil([] { return std::filesystem::exists(*hid::busSocketPath()); }));
        keyboard_ = std::make_unique<test::Process>(
            kBin / "zr440-vkbd", std::vector<std::string>{"--memory", memoryFile().string()}, true);
        ASSERT_TRUE(waitUntil([] { return readDevicePlug(platform::settingsFile()) == 1; }));
        ASSERT_TRUE(harness_.start());
        harness_.click(MainButton::Game);
    }

    // The keyboard leaves, and with it the tray program the service started.
    void TearDown() override {
        if (keyboard_ && memory_.empty()) memoryAt(0, 0);
        if (!waitUntil([] { return !platform::titlePresent(names::kTitleLantern); }, 5000))
            platform::post(names::kTitleLantern, msg::kClose);
        waitUntil([] { return !platform::titlePresent(names::kTitleLantern); }, 5000);
    }

    std::filesystem::path memoryFile() const { return harness_.environment.folder().path() / "memory.bin"; }
    CMacroManageDlg& page() { return harness_.window->macroPage(); }
    GroupBlock& group() { return harness_.window->workingCopy().groups[0]; }

    // Types the keys with their pauses, while the test's event loop runs on.
    void type() {
        QStringList args;
        for (const TypedKey& typed : kTyped) {
            args << QString::fromLatin1(typed.action) << QString::fromLatin1(typed.key);
            if (typed.pauseUnits > 0) args << QStringLiteral("sleep") << QString::number(typed.pauseUnits / 100.0);
        }
        QProcess xdotool;
        xdotool.start(QString::fromStdString(xdotool_), args);
        ASSERT_TRUE(xdotool.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return xdotool.state() == QProcess::NotRunning; }));
        EXPECT_EQ(xdotool.exitCode(), 0);
    }

    // Records the keys in the macro editor that MACRO opened, names the macro and keeps it.
    void recordInEditor(CMacroEditDlg& editor) {
        click(editor.control(u"BUTTON_RECORD"));
        ASSERT_TRUE(waitUntil([&] { return editor.hookLibrary().loaded(); }));
        const auto started = std::chrono::steady_clock::now();
        type();
        ASSERT_TRUE(waitUntil([&] { return editor.recorder().count() == 6; }))
            << "recorded " << editor.recorder().count();
        // Every keystroke arrived within this time, so the pauses between them fit in it.
        typingUnits_ = static_cast<int>((std::chrono::steady_clock::now() - started) / std::chrono::milliseconds(10)) + 1;
        click(editor.control(u"BUTTON_RECORD"));
        click(editor.control(u"BUTTON_NAME"));
        ASSERT_NE(editor.nameEditor(), nullptr);
        QTest::keyClicks(editor.nameEditor()->editField(), QStringLiteral("Hi"));
        QTest::keyClick(editor.nameEditor()->editField(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return editor.nameEditor() == nullptr; }));
        click(editor.control(u"BUTTON_OK"));
    }

    // Chooses a function from G-key g's menu: a top item, or a sub-item of it.
    void choose(int g, int row, int subRow = -1) {
        click(page().button(g));
        skin::CBmpMenu* menu = harness_.window->menus().menu();
        ASSERT_NE(menu, nullptr);
        if (subRow < 0) {
            click(*menu->rowButton(row));
            return;
        }
        QWidget& item = *menu->rowButton(row);
        const QPoint at(5, 5);
        QMouseEvent move(QEvent::MouseMove, at, item.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&item, &move);
        ASSERT_TRUE(waitUntil([&] { return menu->openSubmenu() != nullptr; }));
        click(*menu->openSubmenu()->rowButton(subRow));
    }

    void apply() {
        test::BoxAnswerer boxes;
        harness_.click(MainButton::Apply);
        ASSERT_TRUE(waitUntil([&] { return boxes.progressBoxes == 1 && QApplication::activeModalWidget() == nullptr; }));
    }

    // The keyboard's memory as the virtual keyboard leaves it when it quits.
    std::string memoryAt(std::uint32_t address, std::size_t size) {
        if (memory_.empty()) {
            keyboard_->write("quit\n");
            EXPECT_EQ(keyboard_->wait(), 0);
            memory_ = test::readBytes(memoryFile());
        }
        return address + size <= memory_.size() ? memory_.substr(address, size) : std::string();
    }

    template <class Block>
    static std::string bytesOf(const Block& block) {
        return {reinterpret_cast<const char*>(&block), sizeof block};
    }

    test::ConfigHarness harness_;
    std::string xdotool_;
    std::unique_ptr<test::VirtualXServer> server_;
    std::optional<test::ScopedEnvironment> display_;
    test::ScopedEnvironment wayland_{"WAYLAND_DISPLAY", std::nullopt};
    test::ScopedEnvironment source_{"ZR440_PAWL_SOURCE", std::nullopt};
    std::unique_ptr<test::Process> hid_;
    std::unique_ptr<test::Process> keyboard_;
    std::string memory_;
    int typingUnits_ = 0;
};

TEST_F(MacroJourney, ARecordedMacroPlaysFromTheKeyboardsMemoryAsTyped) {
    // MACRO runs the editor modally; the test works in it from the event loop.
    bool recorded = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* editor = dynamic_cast<CMacroEditDlg*>(QApplication::activeModalWidget());
        if (editor == nullptr || recorded) return;
        recorded = true;
        recordInEditor(*editor);
    });
    driver.start(20);
    choose(0, 0);
    ASSERT_TRUE(waitUntil([&] { return group().macros[0].function == kFunctionMacro; }));
    driver.stop();

    const MacroSlot& slot = group().macros[0];
    EXPECT_EQ(MacroSlotName(slot), QStringLiteral("Hi"));
    EXPECT_EQ(page().button(0).toolTip(), QStringLiteral("Hi"));
    const std::uint8_t keys[] = {kUsageShift, kUsageH, kUsageH, kUsageShift, kUsageI, kUsageI};
    int typed = 0;
    int measured = 0;
    for (int i = 0; i < 6; ++i) {
        const MacroEvent& event = slot.events[i];
        EXPECT_EQ(event.key, keys[i]) << i;
        EXPECT_EQ(event.action, i == 2 || i == 3 || i == 5 ? 1 : 0) << i;
        // The pauses are measured where the keystrokes arrive, so a busy
        // machine moves each by a little; together they are at least what
        // xdotool waited and at most the time the typing took, each pause
        // rounded up to a whole unit.
        EXPECT_EQ(event.delay == 0, kTyped[i].pauseUnits == 0) << i;
        typed += kTyped[i].pauseUnits;
        measured += event.delay;
    }
    EXPECT_GE(measured, typed);
    EXPECT_LE(measured, typingUnits_ + 5) << "the typing took " << typingUnits_ << " units";
    EXPECT_EQ(slot.events[6].key, 0);

    apply();
    const MacroSlot kept = slot;
    const KeyTable table = encodeKeyTable(group(), VirtualKeyCodes::fromKeyCodeTable());

    // The keyboard's own copy, read back by the command line once the window is gone.
    harness_.window.reset();
    const auto loaded = harness_.environment.folder().path() / "loaded.conf";
    EXPECT_EQ(test::run(kBin / "zr440ctl", {"load", loaded.string()}).code, 0);
    const ConfigRecord back = importConfiguration(loaded);
    EXPECT_EQ(MacroSlotName(back.groups[0].macros[0]), QStringLiteral("Hi"));
    EXPECT_EQ(back.groups[0].macros[0].function, kFunctionMacro);
    EXPECT_EQ(std::memcmp(back.groups[0].macros[0].events, kept.events, sizeof kept.events), 0);

    MacroImage image{};
    ASSERT_TRUE(encodeMacroImage(kept, VirtualKeyCodes::fromKeyCodeTable(), image));
    EXPECT_EQ(memoryAt(macroImageAddress(0, 0), sizeof image), bytesOf(image));
    EXPECT_EQ(memoryAt(keyTableAddress(0), sizeof table), bytesOf(table));
    EXPECT_EQ(std::memcmp(table.macros[0].name, "H\0i\0", 4), 0);
}

TEST_F(MacroJourney, SaveAsFromTheOfficeListPutsItsBuiltInMacroOnTheKeyboard) {
    choose(2, 3, 95 - 81);
    ASSERT_TRUE(waitUntil([&] { return group().macros[2].function == 95; }));
    EXPECT_EQ(page().button(2).GetText(), FunctionText(harness_.window->documents(), 95));
    apply();

    const VirtualKeyCodes codes = VirtualKeyCodes::fromKeyCodeTable();
    MacroSlot builtIn{};
    buildBuiltInSlot(*builtInMacro(95), codes, builtIn);
    MacroImage image{};
    ASSERT_TRUE(encodeMacroImage(builtIn, codes, image));
    EXPECT_EQ(memoryAt(macroImageAddress(0, 2), sizeof image), bytesOf(image));
    EXPECT_NE(builtIn.events[0].key, 0);
}

}  // namespace
}  // namespace zr::config
