/*
 * Tests reading the three skin documents from a program folder and looking texts up by section and
 * key. Absent documents or keys answer empty. DisplayName turns numeric display codes into
 * string-table texts.
 */
#include "config/skin/skin_documents.hpp"

#include "config/skin/display_name.hpp"

#include "skin_fixture.hpp"

#include <gtest/gtest.h>

namespace zr::skin {
namespace {

TEST(SkinDocuments, LoadsTheThreeDocumentsOfTheProgramFolder) {
    const test::TempFolder folder;
    // The file names differ in letter case, and Strings.xml starts with a UTF-8 byte-order mark
    // and holds non-ASCII text. All three must still be found and read.
    test::writeBytes(folder / "Skins.xml", "<Skin><MAIN><MAIN_NORMAL>main.bmp</MAIN_NORMAL></MAIN></Skin>");
    test::writeBytes(folder / "buttons.XML", "<Buttons><MAIN><BUTTON_OK>OK,1,2,3,4,Tip,</BUTTON_OK></MAIN></Buttons>");
    test::writeBytes(folder / "Strings.xml",
                     "\xEF\xBB\xBF<Strings><GLOBAL><FONT>Liberation Sans</FONT></GLOBAL>"
                     "<MAIN><BUTTON_OK>\xC3\x9C" "bernehmen</BUTTON_OK></MAIN></Strings>");

    const SkinDocuments documents = LoadSkinDocuments(folder.path());
    EXPECT_EQ(documents.skin(u"MAIN", u"MAIN_NORMAL"), "main.bmp");
    EXPECT_EQ(documents.button(u"MAIN", u"BUTTON_OK"), "OK,1,2,3,4,Tip,");
    EXPECT_EQ(documents.string(u"MAIN", u"BUTTON_OK"), QString::fromUtf8("\xC3\x9C" "bernehmen"));
    EXPECT_EQ(documents.string(u"GLOBAL", u"FONT"), "Liberation Sans");
    EXPECT_TRUE(documents.string(u"MAIN", u"MISSING").isEmpty());
    // picturePath joins the folder, "skins" and the skin document's text.
    EXPECT_EQ(documents.picturePath(u"MAIN", u"MAIN_NORMAL"), folder.path() / "skins" / "main.bmp");
}

TEST(SkinDocuments, MissingDocumentsAnswerEmptyTexts) {
    const test::TempFolder folder;
    // An empty folder and a default-built SkinDocuments both answer every lookup with empty text
    // rather than failing.
    const SkinDocuments documents = LoadSkinDocuments(folder.path());
    EXPECT_TRUE(documents.skin(u"MAIN", u"MAIN_NORMAL").isEmpty());
    EXPECT_TRUE(documents.button(u"MAIN", u"BUTTON_OK").isEmpty());
    EXPECT_TRUE(SkinDocuments{}.string(u"GLOBAL", u"FONT").isEmpty());
}

// Menu items show the texts of their display codes.
TEST(SkinDocuments, GiveTheTextsOfDisplayCodes) {
    const test::SkinFolder folder;
    const SkinDocuments documents = folder.documents({}, {},
                                                     {{{u"LIGHT_OPTION_DLG", u"MODE_CM2"}, u"Custom 2"},
                                                      {{u"LIGHT_OPTION_DLG", u"PERCENT_100"}, u"100%"},
                                                      {{u"FUNCTION", u"DISABLED"}, u"Off"}});
    // Three codes are answered from the in-memory strings. 0x5004 gives "R-CTRL" though no
    // document holds it, and 0x3001 + 255 answers empty.
    EXPECT_EQ(DisplayName(documents, 0x2002), "Custom 2");
    EXPECT_EQ(DisplayName(documents, 0x3005), "100%");
    EXPECT_EQ(DisplayName(documents, 176), "Off");
    EXPECT_EQ(DisplayName(documents, 0x5004), "R-CTRL");
    EXPECT_TRUE(DisplayName(documents, 0x3001 + 255).isEmpty());
}

}  // namespace
}  // namespace zr::skin
