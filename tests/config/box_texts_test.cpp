/*
 * Checks each box-text situation against the skin documents shipped in the build folder: it must
 * have a non-empty text, the expected loading flag, and a text different from all the others.
 */
#include "config/box_texts.hpp"

#include <gtest/gtest.h>

#include <QStringList>

namespace zr::config {
namespace {

TEST(BoxTexts, EverySituationHasAShippedTextAndItsState) {
    const skin::SkinDocuments documents = skin::LoadSkinDocuments(ZR_BIN_DIR);
    const std::pair<BoxText, bool> cases[] = {{BoxText::DeviceNotFound, false},
                                              {BoxText::Download, true},
                                              {BoxText::Upload, true},
                                              {BoxText::UploadFinished, false},
                                              {BoxText::WriteFailed, false},
                                              {BoxText::SettingsNotWritable, false}};
    QStringList texts;
    for (const auto& [text, loading] : cases) {
        EXPECT_EQ(BoxTextEntryOf(text).loading, loading);
        texts << BoxTextString(documents, text);
        EXPECT_FALSE(texts.back().isEmpty()) << BoxTextEntryOf(text).key.toString().toStdString();
    }
    // Six texts must remain after duplicates are removed, so no two situations share a text.
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), 6);
    // The settings file's place and the reason go into their text.
    const QString notWritable = BoxTextString(documents, BoxText::SettingsNotWritable);
    // Both placeholders must be present so that both arguments can be filled in.
    EXPECT_TRUE(notWritable.contains(QStringLiteral("%1")) && notWritable.contains(QStringLiteral("%2")));
}

}  // namespace
}  // namespace zr::config
