// Checks the skin the build drew into the program folder: every window
// section and control the windows look up is there, every picture exists
// with its window's size, every button entry reads back into a rectangle
// inside its window, and the keyboard picture's keys are where Keyboard.ini
// says.
#include "config/skin/button_entry.hpp"
#include "config/skin/mask_region.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_image.hpp"
#include "core/profile_document.hpp"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <string>
#include <vector>

namespace zr::skin {
namespace {

// One section of the skin documents as the tests expect it. Keys in pictures are looked up with
// picturePath and keys in controls with button. Toggles lists the controls whose entry must read
// back with its toggle set; every other control must read back without it.
struct ExpectedSection {
    const char16_t* section;
    std::vector<const char16_t*> pictures;
    std::vector<const char16_t*> controls;
    std::vector<const char16_t*> toggles;
};

// The mask, normal and over backgrounds that most windows share.
const std::vector<const char16_t*> kWindowPictures{u"MAIN_MASK", u"MAIN_NORMAL", u"MAIN_OVER"};

// MAIN must stay first, because the page placement test takes the main window's buttons from
// kSections.front(). KEYBOARD_DLG, LOADING_DLG and PROGRESS_PIC have no controls, so only their
// pictures are checked. PROGRESS_PIC names its pictures NORMAL and MASK, which windowSize allows
// for.
const std::vector<ExpectedSection> kSections{
    {u"MAIN",
     kWindowPictures,
     {u"BUTTON_HELP", u"BUTTON_MIN", u"BUTTON_CLOSE", u"BUTTON_NORMAL", u"BUTTON_GAME", u"BUTTON_MACRO",
      u"BUTTON_ASSIGN", u"BUTTON_LIGHT", u"BUTTON_DEMO", u"PROFILE_1", u"PROFILE_2", u"PROFILE_3", u"BUTTON_IMPORT",
      u"BUTTON_EXPORT", u"BUTTON_LOAD", u"BUTTON_APPLY", u"BUTTON_OK", u"BUTTON_CANCEL", u"BUTTON_RESET"},
     {}},
    {u"KEYBOARD_DLG", {u"MAIN_MASK", u"MAIN_NORMAL", u"MAIN_OVER", u"MAIN_LIGHT_0", u"MAIN_LIGHT_100"}, {}, {}},
    {u"KEY_ASSIGN_DLG",
     kWindowPictures,
     {u"REFLECT_STR", u"OSD_STR", u"BTN_MODE", u"BTN_CHECK_KEY_1", u"BTN_CHECK_KEY_2", u"BTN_CHECK_KEY_3",
      u"BTN_KEY_CONTENT_1", u"BTN_KEY_CONTENT_2", u"BTN_KEY_CONTENT_3", u"BTN_OSD"},
     {u"BTN_CHECK_KEY_1", u"BTN_CHECK_KEY_2", u"BTN_CHECK_KEY_3", u"BTN_OSD"}},
    {u"MACRO_MANAGE",
     kWindowPictures,
     {u"BUTTON_G1",  u"BUTTON_G2",  u"BUTTON_G3",  u"BUTTON_G4",  u"BUTTON_G5",  u"BUTTON_G6",  u"BUTTON_G7",
      u"BUTTON_G8",  u"BUTTON_G9",  u"BUTTON_G10", u"BUTTON_G11", u"BUTTON_G12", u"BUTTON_G13", u"BUTTON_G14",
      u"BUTTON_G15", u"BUTTON_G16", u"BUTTON_G17", u"PIC_G1",     u"PIC_G2",     u"PIC_G3",     u"PIC_G4",
      u"PIC_G5",     u"PIC_G6",     u"PIC_G7",     u"PIC_G8",     u"PIC_G9",     u"PIC_G10",    u"PIC_G11",
      u"PIC_G12",    u"PIC_G13",    u"PIC_G14",    u"PIC_G15",    u"PIC_G16",    u"PIC_G17"},
     {}},
    {u"MACRO_EDIT_DLG",
     kWindowPictures,
     {u"BUTTON_APPLY", u"BUTTON_OK", u"BUTTON_CANCEL", u"BUTTON_RESET", u"BUTTON_NAME", u"BUTTON_RECORD",
      u"BUTTON_CHECK_TIME", u"BUTTON_CHECK_ONE_TIME", u"BUTTON_CHECK_PRESS_RUN", u"BUTTON_CHECK_CLICK_RUN",
      u"BUTTON_DELETE", u"LIST_MACRO", u"STR_KEY", u"STR_DELAY_TIME", u"STR_CHECK_TIME", u"STR_CHECK_ONE_TIME",
      u"STR_CHECK_PRESS_RUN", u"STR_CHECK_CLICK_RUN", u"STR_CAPTURE_NOTE"},
     {u"BUTTON_RECORD", u"BUTTON_CHECK_TIME"}},
    {u"MACRO_DELAY_EDIT", kWindowPictures, {u"BUTTON_EDIT", u"BUTTON_UP", u"BUTTON_DOWN"}, {}},
    {u"LIGHT_OPTION_DLG",
     kWindowPictures,
     {u"MODE_STR", u"AREA_STR", u"BTN_MODE", u"BTN_RECORD", u"BTN_LIGHT"},
     {u"BTN_RECORD"}},
    {u"DEMO_OPTION_DLG", kWindowPictures, {u"MODE_STR", u"LIGHT_STR", u"BTN_MODE", u"BTN_LIGHT"}, {}},
    {u"SWITCH_KEY_DLG",
     kWindowPictures,
     {u"BUTTON_SWITCH_KEY", u"BUTTON_OK", u"BUTTON_CANCEL", u"BUTTON_RESET", u"STR_SWITCH_KEY", u"STR_CAPTURE_NOTE"},
     {}},
    {u"LOAD_FINISH_DLG", kWindowPictures, {u"BUTTON_OK", u"STR_PROMPT", u"STR_LOAD_PROMPT", u"STR_SWITCH_KEY"}, {}},
    {u"LOADING_DLG", kWindowPictures, {}, {}},
    {u"LOAD_READ_DLG", kWindowPictures, {u"STR_PROMPT", u"BUTTON_OK", u"BUTTON_CANCEL"}, {}},
    {u"PROGRESS_PIC", {u"NORMAL", u"MASK", u"MAIN_OVER"}, {}, {}},
};

// Texts drawn into an entry's rectangle rather than clicked: they carry no
// tooltip and may share their rectangle.
bool isTextPlace(QStringView key) { return key.startsWith(u"STR_") || key.endsWith(u"_STR") || key == u"LIST_MACRO"; }

// Compares by content through QStringView rather than by pointer, so equal keys from different
// literals still match.
bool contains(const std::vector<const char16_t*>& keys, QStringView key) {
    for (const char16_t* k : keys)
        if (key == QStringView(k)) return true;
    return false;
}

// Each test gets its own fixture, which loads the skin documents from the program folder when it
// is built.
class GeneratedSkin : public ::testing::Test {
protected:
    const SkinDocuments& documents() const { return documents_; }

    // The image starts null; callers check isNull or isEmpty on the result to see whether a
    // picture was found.
    QImage picture(QStringView section, QStringView key) const {
        QImage image;
        LoadSkinImage(documents().picturePath(section, key), image);
        return image;
    }

    // The window's size: that of its background.
    QSize windowSize(QStringView section) const {
        // PROGRESS_PIC has no MAIN_NORMAL, so its NORMAL picture gives its size.
        const QImage normal = picture(section, section == u"PROGRESS_PIC" ? u"NORMAL" : u"MAIN_NORMAL");
        return normal.size();
    }

    // Reads a control's entry as a rectangle for the overlap and placement checks. Only the
    // control test asserts that the entry text is not empty.
    QRect entry(QStringView section, QStringView key) const {
        return ParseButtonEntry(documents().button(section, key)).rect();
    }

private:
    SkinDocuments documents_ = LoadSkinDocuments(ZR_BIN_DIR);
};

// The ASSERT on the window size ends the test at the first section without a background, since
// every later size comparison would fail for that reason alone. Every key ending in MASK,
// including PROGRESS_PIC's MASK, must also give a non-empty region.
TEST_F(GeneratedSkin, EveryPictureOfEverySectionExistsWithItsWindowsSize) {
    for (const ExpectedSection& expected : kSections) {
        const QSize size = windowSize(expected.section);
        ASSERT_FALSE(size.isEmpty()) << QString::fromUtf16(expected.section).toStdString();
        for (const char16_t* key : expected.pictures) {
            SCOPED_TRACE(QString::fromUtf16(expected.section).toStdString() + "/" + QString::fromUtf16(key).toStdString());
            const QImage image = picture(expected.section, key);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), size);
            if (QStringView(key).endsWith(u"MASK")) {
                const auto region = RegionFromMask(image);
                ASSERT_TRUE(region.has_value());
                EXPECT_FALSE(region->isEmpty());
            }
        }
    }
}

// The window rectangle starts at the origin, so contains checks entries in the window's own
// coordinates. For example, a 100 × 20 button at x 950 fails in a 1000-pixel-wide window, because
// its right edge lands at 1049.
TEST_F(GeneratedSkin, EveryControlHasAnEntryInsideItsWindowWithItsToggleWordAndTooltip) {
    for (const ExpectedSection& expected : kSections) {
        const QRect window(QPoint(0, 0), windowSize(expected.section));
        for (const char16_t* key : expected.controls) {
            SCOPED_TRACE(QString::fromUtf16(expected.section).toStdString() + "/" + QString::fromUtf16(key).toStdString());
            const QString text = documents().button(expected.section, key);
            ASSERT_FALSE(text.isEmpty());
            const ButtonEntry parsed = ParseButtonEntry(text);
            EXPECT_FALSE(parsed.rect().isEmpty());
            EXPECT_TRUE(window.contains(parsed.rect()));
            EXPECT_EQ(parsed.toggle, contains(expected.toggles, key));
            // A missing final comma would make the tooltip a number or the toggle word.
            bool number = false;
            // The ok flag, not the returned value, tells whether the tooltip parsed as a number. A
            // tooltip of "12" sets number to true.
            parsed.tooltip.toInt(&number);
            EXPECT_FALSE(number);
            EXPECT_NE(parsed.tooltip, QStringLiteral("TRUE"));
            // Text places may leave the tooltip empty. Every clickable control needs one.
            if (!isTextPlace(key)) {
                EXPECT_FALSE(parsed.tooltip.isEmpty());
            }
        }
    }
}

// Each unordered pair is tried once, with b after a. MACRO_MANAGE's 34 controls give 34 × 33 / 2 =
// 561 pairs. A pair is skipped when either side is a text place, because texts may share their
// rectangle.
TEST_F(GeneratedSkin, ClickableControlsOfAWindowDoNotOverlap) {
    for (const ExpectedSection& expected : kSections) {
        for (std::size_t a = 0; a < expected.controls.size(); ++a) {
            for (std::size_t b = a + 1; b < expected.controls.size(); ++b) {
                if (isTextPlace(expected.controls[a]) || isTextPlace(expected.controls[b])) continue;
                EXPECT_FALSE(entry(expected.section, expected.controls[a]).intersects(entry(expected.section, expected.controls[b])))
                    << QString::fromUtf16(expected.section).toStdString() << ": "
                    << QString::fromUtf16(expected.controls[a]).toStdString() << " and "
                    << QString::fromUtf16(expected.controls[b]).toStdString();
            }
        }
    }
}

// The main window places its pages and the keyboard picture at fixed points:
// each must fit in the main window, cover none of its own buttons, and not
// run into the other child shown on the same page.
TEST_F(GeneratedSkin, PagesAndKeyboardFitTheirPlacesInTheMainWindow) {
    // The main window and each child are rectangles in main-window coordinates. Each child is its
    // window's size placed at a fixed point. The keyboard appears twice because it sits at one
    // point on the key page and at another on the light and demo pages.
    const QRect main(QPoint(0, 0), windowSize(u"MAIN"));
    const QSize keyboard = windowSize(u"KEYBOARD_DLG");
    const QRect keyboardOnKeyPage(QPoint(63, 156), keyboard);
    const QRect keyboardOnLightPages(QPoint(64, 236), keyboard);
    const QRect macroPage(QPoint(37, 106), windowSize(u"MACRO_MANAGE"));
    const QRect keyPage(QPoint(71, 371), windowSize(u"KEY_ASSIGN_DLG"));
    const QRect lightPage(QPoint(64, 126), windowSize(u"LIGHT_OPTION_DLG"));
    const QRect demoPage(QPoint(85, 124), windowSize(u"DEMO_OPTION_DLG"));
    // Every child is checked against every button of MAIN, because a child covering a button would
    // hide it.
    for (const QRect& child : {keyboardOnKeyPage, keyboardOnLightPages, macroPage, keyPage, lightPage, demoPage}) {
        EXPECT_TRUE(main.contains(child));
        for (const char16_t* key : kSections.front().controls)
            EXPECT_FALSE(child.intersects(entry(u"MAIN", key))) << QString::fromUtf16(key).toStdString();
    }
    // Only children shown together on a page are compared. The key page is compared with the
    // keyboard at its key-page point, and the light and demo pages with the keyboard at its
    // light-page point.
    EXPECT_FALSE(keyPage.intersects(keyboardOnKeyPage));
    EXPECT_FALSE(lightPage.intersects(keyboardOnLightPages));
    EXPECT_FALSE(demoPage.intersects(keyboardOnLightPages));
}

// The progress picture at (15, 100) with size 416 × 46 covers x 15 to 430 and y 100 to 145. The
// loading box must therefore be at least 431 × 146, and the load prompt must lie outside that
// band. LOADING_DLG must match LOAD_FINISH_DLG's size.
TEST_F(GeneratedSkin, ProgressPictureFitsItsPlaceInTheLoadingBox) {
    EXPECT_EQ(windowSize(u"PROGRESS_PIC"), QSize(416, 46));
    const QSize box = windowSize(u"LOAD_FINISH_DLG");
    EXPECT_EQ(windowSize(u"LOADING_DLG"), box);
    EXPECT_TRUE(QRect(QPoint(0, 0), box).contains(QRect(QPoint(15, 100), QSize(416, 46))));
    EXPECT_FALSE(entry(u"LOAD_FINISH_DLG", u"STR_LOAD_PROMPT").intersects(QRect(QPoint(15, 100), QSize(416, 46))));
}

// Reads the 104 key entries of Keyboard.ini's KEYS section, where index i holds the value stored
// under the number i + 20. Index 0 is read from "20" and index 103 from "123". A fatal failure
// here stops the test before its body runs.
class KeyboardLayoutFile : public GeneratedSkin {
protected:
    void SetUp() override {
        QFile file(QStringLiteral(ZR_BIN_DIR "/Keyboard.ini"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const ProfileDocument ini =
            ProfileDocument::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        for (int index = 0; index < 104; ++index) {
            const auto value = ini.value("KEYS", std::to_string(index + 20));
            ASSERT_TRUE(value.has_value()) << "key index " << index;
            entries.push_back(ParseButtonEntry(QStringView(value->data(), static_cast<qsizetype>(value->size()))));
        }
        // The Enter mask gives the L shape inside Enter's bounding rectangle.
        LoadSkinImage(documents().programPath(QStringLiteral("skins\\EnterMask.bmp")), enterMask);
    }

    // Whether a point of the picture belongs to the L-shaped Enter key.
    bool insideEnter(QPoint point) const {
        // Moves a point of the keyboard picture into the mask's coordinates by subtracting Enter's
        // top-left corner. If Enter starts at (400, 100), the point (402, 102) becomes (2, 2).
        // Points outside the mask are outside Enter, and so are white mask pixels.
        const QPoint local = point - entries[70].rect().topLeft();
        return enterMask.valid(local) && (enterMask.pixel(local) & 0xFFFFFFu) != 0xFFFFFFu;
    }

    std::vector<ButtonEntry> entries;
    QImage enterMask;
};

// Every key must have a non-empty rectangle inside the keyboard picture, be a push button rather
// than a toggle, and carry a name. Three fixed indices pin the order of the list.
TEST_F(KeyboardLayoutFile, HoldsAllKeysInsideThePictureAsPushButtonsWithTheirNames) {
    const QRect picture(QPoint(0, 0), windowSize(u"KEYBOARD_DLG"));
    for (std::size_t index = 0; index < entries.size(); ++index) {
        SCOPED_TRACE("key index " + std::to_string(index));
        EXPECT_FALSE(entries[index].rect().isEmpty());
        EXPECT_TRUE(picture.contains(entries[index].rect()));
        EXPECT_FALSE(entries[index].toggle);
        EXPECT_FALSE(entries[index].tooltip.isEmpty());
    }
    EXPECT_EQ(entries[0].tooltip, QStringLiteral("Escape"));
    EXPECT_EQ(entries[70].tooltip, QStringLiteral("Enter"));
    EXPECT_EQ(entries[94].tooltip, QStringLiteral("Space"));
}

TEST_F(KeyboardLayoutFile, EnterIsAnLWhoseMaskKeepsItOffItsNeighbours) {
    // The mask must match Enter's rectangle exactly so that insideEnter indexes it pixel for
    // pixel.
    ASSERT_EQ(enterMask.size(), entries[70].rect().size());
    const QRect enter = entries[70].rect();
    EXPECT_FALSE(insideEnter(enter.topLeft() + QPoint(2, 2)));     // the notch above the foot
    EXPECT_TRUE(insideEnter(enter.bottomLeft() + QPoint(4, -4)));  // the foot
    EXPECT_TRUE(insideEnter(enter.topRight() + QPoint(-4, 4)));    // the upright
    for (std::size_t a = 0; a < entries.size(); ++a) {
        // Enter is the only key whose rectangle may overlap another key's. Inside each such
        // overlap, every pixel must fall outside the L, so a neighbouring key can only sit in the
        // notch.
        for (std::size_t b = a + 1; b < entries.size(); ++b) {
            const QRect overlap = entries[a].rect().intersected(entries[b].rect());
            if (overlap.isEmpty()) continue;
            ASSERT_TRUE(a == 70 || b == 70) << "keys " << a << " and " << b << " overlap";
            // The loops include bottom() and right() because a QRect's bottom and right edges are
            // part of the rectangle.
            for (int y = overlap.top(); y <= overlap.bottom(); ++y)
                for (int x = overlap.left(); x <= overlap.right(); ++x)
                    ASSERT_FALSE(insideEnter({x, y})) << "Enter covers key " << (a == 70 ? b : a);
        }
    }
}

}  // namespace
}  // namespace zr::skin
