// The start of the configuration program up to its main window: what keeps
// the window from opening is told in one box, and no other program reaches
// the window before it is whole.
#include "config/open_main_window.hpp"

#include "config/box_texts.hpp"
#include "config/skin/skin_documents.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/endpoint.hpp"
#include "support/config_harness.hpp"
#include "support/program_folder_copy.hpp"

#include <QBuffer>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace zr::config {
namespace {

// What the device service sends the window when the keyboard arrives, and
// when its own keys change something.
struct ServiceMessage {
    std::uint32_t number;
    std::int64_t wParam;
    std::int64_t lParam;
};
constexpr ServiceMessage kServiceMessages[] = {
    {msg::kUpload, msg::kUploadModeAndProfile, 0x10002}, {msg::kModeChanged, 0, 1},  {msg::kProfileChanged, 0, 2},
    {msg::kLevelChanged, 0, 3},                          {msg::kLightModeChanged, 1, 2},
};

// Answers every modal box that comes up while the window starts: notes its
// text (and, for the skin machinery's box, the detail below it) and whether
// the service's messages could reach the main window while it showed.
class StartBoxes : public QObject {
public:
    struct Box {
        QString text;
        QString detail;
        bool windowReachable = false;
    };

    StartBoxes() {
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
        timer_.start(5);
    }

    std::vector<Box> seen;

private:
    void answer() {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (modal == nullptr || modal == last_) return;
        last_ = modal;
        Box box;
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            box.text = message->text();
            box.detail = message->informativeText();
        } else if (auto* finish = dynamic_cast<CLoadFinishDlg*>(modal)) {
            box.text = finish->text();
        }
        for (const ServiceMessage& m : kServiceMessages)
            box.windowReachable = platform::post(names::kTitleConfig, m.number, m.wParam, m.lParam) || box.windowReachable;
        seen.push_back(box);
        modal->accept();
    }

    QTimer timer_;
    QWidget* last_ = nullptr;
};

// The window started on a program folder of its own, changed by `change`
// first, with the boxes that showed meanwhile.
struct StartOnChangedProgram {
    explicit StartOnChangedProgram(const std::function<void(test::ProgramFolderCopy&)>& change) {
        change(program);
        harness.programFolder = program.path();
        StartBoxes boxes;
        opened = harness.start();
        seen = boxes.seen;
    }

    test::ConfigHarness harness;
    test::ProgramFolderCopy program;
    bool opened = false;
    std::vector<StartBoxes::Box> seen;
};

// A picture whose header is sound and whose pixels cannot be read: a PNG
// with a damaged data chunk.
std::string damagedPicture() {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    std::string damaged = bytes.toStdString();
    damaged[damaged.size() - 20] ^= 0x5A;  // inside the last data chunk, before the end chunk
    return damaged;
}

// The picture file the skin document names, as the program folder holds it.
std::filesystem::path skinPicture(QStringView section, QStringView key) {
    const skin::SkinDocuments documents = skin::LoadSkinDocuments(ZR_BIN_DIR);
    return std::filesystem::path("skins") / documents.skin(section, key).toStdString();
}

// Both boxes that may show before the pages exist: the keyboard is not
// connected, and a mask picture whose body is damaged (the skin's "error").
// The user plugging the keyboard in meanwhile makes the service send its
// messages; they must find no window rather than one without pages.
TEST(MainWindowStart, NoMessageOfAnotherProgramReachesTheWindowBeforeItsPagesExist) {
    const struct {
        const char* name;
        std::function<void(test::ProgramFolderCopy&)> prepare;
        bool opens;
    } cases[] = {
        {"keyboard not connected",
         [](test::ProgramFolderCopy&) { ASSERT_TRUE(writeDevicePlug(test::ConfigHarness::settingsFile(), 0)); }, false},
        {"mask that gives no shape",
         [](test::ProgramFolderCopy& program) {
             const auto mask = skinPicture(u"MAIN", u"MAIN_MASK");
             program.replace(mask, damagedPicture());
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnChangedProgram start(c.prepare);
        EXPECT_EQ(start.opened, c.opens);
        ASSERT_EQ(start.seen.size(), 1u);
        EXPECT_FALSE(start.seen[0].windowReachable);
        if (!c.opens) continue;
        EXPECT_EQ(start.seen[0].text, "error");
        test::ConfigHarness& harness = start.harness;
        ASSERT_TRUE(harness.window->holdsTitle());
        EXPECT_EQ(harness.window->windowTitle(), "ZR440 Gaming Keyboard");
        ASSERT_TRUE(harness.post(msg::kUpload, msg::kUploadModeAndProfile, 0x10002));
        EXPECT_EQ(harness.window->workingCopy().groupId, 2);
        EXPECT_EQ(harness.window->savedCopy().keyboardMode, 1);
    }
}

// Without a whole skin the window would open with no size, or with no
// buttons to close it, and stay behind the boxes for ever.
TEST(MainWindowStart, AMissingOrBrokenSkinFileIsNamedInOneBoxAndTheProgramEnds) {
    const auto background = skinPicture(u"MAIN", u"MAIN_NORMAL");
    const auto boxBackground = skinPicture(u"LOAD_FINISH_DLG", u"MAIN_NORMAL");
    const struct {
        const char* name;
        std::function<void(test::ProgramFolderCopy&)> spoil;
        std::filesystem::path named;  // the file the box must name
    } cases[] = {
        {"Skins.xml missing", [](auto& p) { p.remove("Skins.xml"); }, "Skins.xml"},
        {"Skins.xml cut short", [](auto& p) { p.replace("Skins.xml", p.original("Skins.xml").substr(0, 200)); },
         "Skins.xml"},
        {"Skins.xml without the main background",
         [](auto& p) { p.replace("Skins.xml", "<SKINS><MAIN><MAIN_MASK>x.bmp</MAIN_MASK></MAIN></SKINS>"); },
         "Skins.xml"},
        {"Buttons.xml missing", [](auto& p) { p.remove("Buttons.xml"); }, "Buttons.xml"},
        {"Buttons.xml not XML", [](auto& p) { p.replace("Buttons.xml", "MAIN BUTTON_CLOSE 1,2,3,4"); }, "Buttons.xml"},
        {"main background missing", [&](auto& p) { p.remove(background); }, background},
        {"box background empty", [&](auto& p) { p.replace(boxBackground, ""); }, boxBackground},
        {"box background not a picture", [&](auto& p) { p.replace(boxBackground, "GIF89a and then nothing"); },
         boxBackground},
        {"Enter key's mask missing", [](auto& p) { p.remove("skins/EnterMask.bmp"); }, "skins/EnterMask.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnChangedProgram start(c.spoil);
        EXPECT_FALSE(start.opened);
        ASSERT_EQ(start.seen.size(), 1u);
        EXPECT_EQ(start.seen[0].text, "error");
        const QString detail = start.seen[0].detail;
        EXPECT_TRUE(detail.startsWith(QString::fromStdString((start.program.path() / c.named).string() + ": ")))
            << detail.toStdString();
        EXPECT_TRUE(start.harness.desktop.started.empty()) << "nothing else is started";
        EXPECT_FALSE(platform::titlePresent(names::kTitleConfig));
    }
}

// A window whose skin leaves out its close button is still closed by the
// tray's "Exit" and by the desktop.
TEST(MainWindowStart, AWindowWithoutItsCloseButtonStillCloses) {
    const std::pair<const char*, std::function<void(test::ConfigHarness&)>> closers[] = {
        {"tray", [](test::ConfigHarness& h) { ASSERT_TRUE(h.post(msg::kClose)); }},
        {"desktop", [](test::ConfigHarness& h) { h.window->close(); }},
    };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        StartOnChangedProgram start([](test::ProgramFolderCopy& program) {
            std::string buttons = program.original("Buttons.xml");
            const std::string entryEnd = "</BUTTON_CLOSE>";
            const auto from = buttons.find("<BUTTON_CLOSE>", buttons.find("<MAIN>"));
            const auto to = buttons.find(entryEnd, from);
            ASSERT_NE(to, std::string::npos);
            buttons.erase(from, to + entryEnd.size() - from);
            program.replace("Buttons.xml", buttons);
        });
        test::ConfigHarness& harness = start.harness;
        ASSERT_TRUE(start.opened);
        EXPECT_TRUE(harness.window->button(MainButton::Close).geometry().isEmpty());
        close(harness);
        EXPECT_FALSE(harness.window->isVisible());
        EXPECT_EQ(harness.window->result(), QDialog::Rejected);
    }
}

// The device service writes "DevicePlug" 1 when the keyboard arrives; into a
// settings file it cannot write, it cannot, and the keyboard looks absent.
TEST(MainWindowStart, ASettingsFileThatCannotBeWrittenIsToldInsteadOfAMissingKeyboard) {
    const skin::SkinDocuments documents = skin::LoadSkinDocuments(ZR_BIN_DIR);
    const struct {
        const char* name;
        mode_t mode;
        std::function<QString(const std::filesystem::path&)> text;
    } cases[] = {
        {"writable", 0600, [&](const auto&) { return BoxTextString(documents, BoxText::DeviceNotFound); }},
        {"read-only", 0400,
         [&](const std::filesystem::path& settings) {
             return BoxTextString(documents, BoxText::SettingsNotWritable)
                 .arg(QString::fromStdString(settings.string()), QStringLiteral("the file is read-only"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ConfigHarness harness;
        const auto settings = test::ConfigHarness::settingsFile();
        ASSERT_TRUE(writeDevicePlug(settings, 0));
        ASSERT_EQ(::chmod(settings.c_str(), c.mode), 0);
        StartBoxes boxes;
        EXPECT_FALSE(harness.start());
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, c.text(settings));
        EXPECT_EQ(boxes.seen[0].text.contains(QString::fromStdString(settings.string())), c.mode == 0400);
        EXPECT_TRUE(harness.desktop.started.empty());
    }
}

}  // namespace
}  // namespace zr::config
