// Skinning the main window and the keyboard picture from the program folder:
// the MAIN section (mask, normal and over backgrounds, JPEG), the
// KEYBOARD_DLG section (normal, over, unlit and lit pictures) and its 104 key
// buttons, each cutting its four state pictures and its two light pictures.
#include "config/skin/bitmap_btn_ex.hpp"
#include "config/skin/create_skin_button.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_image.hpp"
#include "config/skin/skin_window.hpp"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace zr::skin;

constexpr int kKeys = 104;
constexpr QSize kMainSize(1000, 720);
constexpr QSize kKeyboardSize(940, 320);

QRect keyRect(int index) { return {10 + (index % 20) * 46, 10 + (index / 20) * 52, 42, 46}; }

QImage picture(QSize size, QRgb base) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(base);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    for (int i = 0; i < kKeys; ++i) painter.drawRoundedRect(keyRect(i), 5, 5);
    return image;
}

void writeText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// A program folder holding the two sections' pictures and documents.
class SkinFixture {
public:
    SkinFixture() {
        char pattern[] = "/tmp/zr440-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        folder_ = pattern;
        const auto skins = folder_ / "skins";
        std::filesystem::create_directories(skins);
        auto save = [&](const char* name, const QImage& image) {
            image.save(QString::fromStdString((skins / name).string()));
        };
        QImage mask(kMainSize, QImage::Format_RGB32);
        mask.fill(Qt::white);
        QPainter(&mask).fillRect(QRect(QPoint(12, 12), kMainSize - QSize(24, 24)), Qt::black);
        save("main_mask.bmp", mask);
        save("main_normal.jpg", picture(kMainSize, 0xFF202028));
        save("main_over.jpg", picture(kMainSize, 0xFF402028));
        save("kb_normal.jpg", picture(kKeyboardSize, 0xFF181818));
        save("kb_over.jpg", picture(kKeyboardSize, 0xFF303040));
        save("kb_light0.jpg", picture(kKeyboardSize, 0xFF101010));
        save("kb_light100.jpg", picture(kKeyboardSize, 0xFF40C0FF));

        writeText(folder_ / "Skins.xml",
                  "<Skins><MAIN><MAIN_MASK>main_mask.bmp</MAIN_MASK><MAIN_NORMAL>main_normal.jpg</MAIN_NORMAL>"
                  "<MAIN_OVER>main_over.jpg</MAIN_OVER></MAIN><KEYBOARD_DLG><MAIN_NORMAL>kb_normal.jpg</MAIN_NORMAL>"
                  "<MAIN_OVER>kb_over.jpg</MAIN_OVER><MAIN_LIGHT_0>kb_light0.jpg</MAIN_LIGHT_0>"
                  "<MAIN_LIGHT_100>kb_light100.jpg</MAIN_LIGHT_100></KEYBOARD_DLG></Skins>");
        std::string buttons = "<Buttons><KEYBOARD_DLG>";
        for (int i = 0; i < kKeys; ++i) {
            const QRect r = keyRect(i);
            buttons += "<KEY_" + std::to_string(i) + ">K," + std::to_string(r.x()) + "," + std::to_string(r.y()) + "," +
                       std::to_string(r.width()) + "," + std::to_string(r.height()) + ",,</KEY_" + std::to_string(i) + ">";
        }
        writeText(folder_ / "Buttons.xml", buttons + "</KEYBOARD_DLG></Buttons>");
        writeText(folder_ / "Strings.xml", "<Strings><GLOBAL><FONT>Arial</FONT></GLOBAL></Strings>");
    }
    ~SkinFixture() { std::filesystem::remove_all(folder_); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

void BM_SkinMainAndKeyboard(benchmark::State& state) {
    const SkinFixture fixture;
    const SkinDocuments documents = LoadSkinDocuments(fixture.folder());
    for (auto _ : state) {
        QWidget main;
        const WindowSkin mainSkin = SkinWindow(main, documents, u"MAIN");
        QWidget keyboard(&main);
        const WindowSkin keyboardSkin = SkinWindow(keyboard, documents, u"KEYBOARD_DLG", Shape::None);
        QImage unlit;
        QImage lit;
        LoadSkinImage(documents.picturePath(u"KEYBOARD_DLG", u"MAIN_LIGHT_0"), unlit);
        LoadSkinImage(documents.picturePath(u"KEYBOARD_DLG", u"MAIN_LIGHT_100"), lit);
        std::array<CBitmapBtnEx, kKeys> keys;
        for (int i = 0; i < kKeys; ++i) {
            const QString key = QStringLiteral("KEY_%1").arg(i);
            CreateSkinButton(keys[static_cast<std::size_t>(i)], documents, u"KEYBOARD_DLG", key,
                             keyboardSkin.buttonImages(), &keyboard);
            keys[static_cast<std::size_t>(i)].SetLightPictures(lit, unlit, keys[static_cast<std::size_t>(i)].geometry());
        }
        benchmark::DoNotOptimize(keys[kKeys - 1].litPicture.constBits());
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
