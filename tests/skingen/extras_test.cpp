// The menu pictures, on-screen display pictures, icons and help page that
// the build draws into the program folder.
#include "config/skin/bmp_menu.hpp"
#include "config/skin/skin_documents.hpp"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QString>

namespace zr::skin {
namespace {

SkinDocuments programFolder() { return {{}, {}, {}, ZR_BIN_DIR}; }

QImage load(const std::filesystem::path& path) { return QImage(QString::fromStdString(path.string())); }

QString inProgramFolder(const QString& relative) { return QStringLiteral(ZR_BIN_DIR "/") + relative; }

// Each menu base with the most rows its page shows at once.
struct MenuUse {
    const char* base;
    int rows;
};
constexpr MenuUse kMenus[] = {
    {"KA_ProfileList", 2}, {"KA_INSTKEY", 6},  {"LO_ModeOption", 2}, {"LO_AreaLight", 4},
    {"DO_ModeList", 5},    {"DO_ModeOptionLight", 4}, {"DownList_1_", 9}, {"DownList_2_", 17},
};

TEST(MenuPictures, EveryMenuHasSameSizedPicturesWithRowsOf25PixelsForAllItsItems) {
    const SkinDocuments documents = programFolder();
    for (const MenuUse& menu : kMenus) {
        SCOPED_TRACE(menu.base);
        // Found the way the pages ask for them: "Skins\Menu\" + base + ...
        const MenuPicturePaths paths = MenuPictures(documents, QString::fromLatin1(menu.base));
        const QImage normal = load(paths[0]);
        const QImage over = load(paths[1]);
        const QImage mask = load(paths[4]);
        ASSERT_FALSE(normal.isNull());
        ASSERT_FALSE(over.isNull());
        ASSERT_FALSE(mask.isNull());
        EXPECT_EQ(over.size(), normal.size());
        EXPECT_EQ(mask.size(), normal.size());
        // Two pixels above the first row and below the last, as the pages open them.
        EXPECT_EQ((normal.height() - 4) % 25, 0);
        EXPECT_GE((normal.height() - 4) / 25, menu.rows);
        // The mask's white is outside the shape: the rounded bottom corner is cut, the middle kept.
        EXPECT_EQ(mask.pixel(0, mask.height() - 1), qRgb(255, 255, 255));
        EXPECT_NE(mask.pixel(mask.width() / 2, mask.height() / 2), qRgb(255, 255, 255));
    }
}

TEST(OsdPictures, EveryPictureTheServiceSendsExistsAsATranslucentPng) {
    QStringList names = {"Normal_mode.png",        "Gamming_mode.png",       "Led_Mode_Default.png",
                         "Led_Mode_SINGLE_LIGHT.png", "Led_Mode_SINGLE_BLACK.png", "Led_Mode_PULSE.png",
                         "Led_Mode_MARQUEE.png",   "Led_Mode_CM1.png",       "Led_Mode_CM2.png",
                         "Led_Mode_CM1_Record.png", "Led_Mode_CM2_Record.png", "Led_Mode_CM_RecordStop.png",
                         "Led_0%.png",             "Led_25%.png",            "Led_50%.png",
                         "Led_75%.png",            "Led_100%.png"};
    for (int n = 1; n <= 3; ++n) names << QStringLiteral("Profile_%1.png").arg(n);
    for (int g = 1; g <= 12; ++g) names << QStringLiteral("Macro-G%1.png").arg(g);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(inProgramFolder(QStringLiteral("OSD/") + name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));
        const QImage picture(file.fileName());
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.hasAlphaChannel());
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
        EXPECT_GT(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 150);
    }
}

// Width of the non-black run in a row of an arrow icon.
int litWidth(const QImage& icon, int y) {
    int width = 0;
    for (int x = 0; x < icon.width(); ++x) width += (icon.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    return width;
}

TEST(Icons, TheMacroListArrowsAreRedDownAndGreenUpOnBlack) {
    const QImage down(inProgramFolder(QStringLiteral("res/131.bmp")));
    const QImage up(inProgramFolder(QStringLiteral("res/132.bmp")));
    for (const QImage* icon : {&down, &up}) {
        ASSERT_EQ(icon->size(), QSize(16, 16));
        // Only the top-left 13 × 13 pixels are drawn; the rest is transparent black.
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(icon->pixel(13 + i % 3, i), qRgb(0, 0, 0));
            EXPECT_EQ(icon->pixel(i, 13 + i % 3), qRgb(0, 0, 0));
        }
        EXPECT_EQ(icon->pixel(0, 0), qRgb(0, 0, 0));
    }
    const QColor red = down.pixelColor(6, 6);
    const QColor green = up.pixelColor(6, 6);
    EXPECT_TRUE(red.hue() < 15 || red.hue() > 345) << red.hue();
    EXPECT_GT(red.saturation(), 150);
    EXPECT_TRUE(green.hue() > 90 && green.hue() < 160) << green.hue();
    EXPECT_GT(green.saturation(), 150);
    // The head is the wide end: at the bottom of the down arrow, at the top of the up arrow.
    EXPECT_GT(litWidth(down, 8), litWidth(down, 3));
    EXPECT_GT(litWidth(up, 4), litWidth(up, 9));
}

TEST(Icons, TheApplicationAndTrayIconsAreTranslucentSquares) {
    const QImage application(inProgramFolder(QStringLiteral("res/128.png")));
    const QImage tray(inProgramFolder(QStringLiteral("res/129.png")));
    EXPECT_EQ(application.size(), QSize(256, 256));
    EXPECT_EQ(tray.size(), QSize(64, 64));
    for (const QImage* icon : {&application, &tray}) {
        EXPECT_TRUE(icon->hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon->pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon->pixel(icon->width() / 2, icon->height() / 2)), 255);
    }
}

TEST(HelpPage, ShipsInTheHelpFolder) {
    QFile page(inProgramFolder(QStringLiteral("Help/ZR440 html.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(text.contains(QStringLiteral("charset=\"utf-8\"")));
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("</html>")));
}

}  // namespace
}  // namespace zr::skin
