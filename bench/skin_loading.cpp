// Skinning the main window and the keyboard picture from the generated skin
// of the program folder: the MAIN section (mask, normal and over
// backgrounds), the KEYBOARD_DLG section (normal, over, unlit and lit
// pictures) and its 104 key buttons, each cutting its four state pictures
// and its two light pictures.
#include "config/skin/bitmap_btn_ex.hpp"
#include "config/skin/key_layout.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_image.hpp"
#include "config/skin/skin_window.hpp"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <array>

namespace {

using namespace zr::skin;

void BM_SkinMainAndKeyboard(benchmark::State& state) {
    const std::filesystem::path folder = ZR_BIN_DIR;
    const SkinDocuments documents = LoadSkinDocuments(folder);
    if (documents.skin(u"KEYBOARD_DLG", u"MAIN_NORMAL").isEmpty()) {
        state.SkipWithError("no generated skin in the program folder");
        return;
    }
    for (auto _ : state) {
        QWidget main;
        const WindowSkin mainSkin = SkinWindow(main, documents, u"MAIN");
        QWidget keyboard(&main);
        const WindowSkin keyboardSkin = SkinWindow(keyboard, documents, u"KEYBOARD_DLG", Shape::None);
        QImage unlit;
        QImage lit;
        LoadSkinImage(documents.picturePath(u"KEYBOARD_DLG", u"MAIN_LIGHT_0"), unlit);
        LoadSkinImage(documents.picturePath(u"KEYBOARD_DLG", u"MAIN_LIGHT_100"), lit);
        const KeyEntries entries = ReadKeyEntries(folder / "Keyboard.ini");
        const ImageSet images = keyboardSkin.buttonImages();
        std::array<CBitmapBtnEx, kKeyCount> keys;
        for (int i = 0; i < kKeyCount; ++i) {
            CBitmapBtnEx& key = keys[static_cast<std::size_t>(i)];
            const QRect rect = entries[static_cast<std::size_t>(i)].rect();
            key.setParent(&keyboard);
            key.setGeometry(rect);
            key.SetPictures(images.normal, images.hover, images.pressed, images.disabled, rect);
            key.SetLightPictures(lit, unlit, rect);
        }
        benchmark::DoNotOptimize(keys[kKeyCount - 1].litPicture.constBits());
        benchmark::DoNotOptimize(mainSkin.normal.constBits());
    }
}
BENCHMARK(BM_SkinMainAndKeyboard)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
