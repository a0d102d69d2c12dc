// OSD_PNG: the on-screen display. It holds the title "ZR440_OSD_PNG" and
// shows the pictures the device service sends it, from the OSD folder of
// the program folder. A second start ends at once.
#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "platform/qt/command_line.hpp"
#include "platform/qt/display.hpp"
#include "tools/osd/osd_window.hpp"
#include "tools/osd/overlay_choice.hpp"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace zr;
    if (const auto exitCode = platform::readQtCommandLine(
            argc, argv, "OSD_PNG",
            "The on-screen display of the ZR440 keyboard suite: shows, low on the screen for a moment,\n"
            "the pictures the device service sends it when the keyboard's own keys change the profile,\n"
            "the mode or the lighting."))
        return *exitCode;
    if (!platform::runtimeFolder()) {
        std::fprintf(stderr, "OSD_PNG: the runtime folder is missing or not private\n");
        return 1;
    }
    if (platform::titlePresent(names::kTitleOsd)) return 0;
    if (!platform::displayAvailable()) {
        std::fprintf(stderr, "OSD_PNG: no display to show pictures on\n");
        return 1;
    }
    osd::OverlayPlan plan = osd::planOverlay();
    QApplication app(argc, argv);
    // It has no entry of its own: should a desktop list its window, it shows the product's.
    QApplication::setDesktopFileName(QString::fromUtf8(names::kDesktopEntryConfig.data()));
    QApplication::setQuitOnLastWindowClosed(false);
    auto overlay = osd::makeOverlay(std::move(plan), [] {
        std::fprintf(stderr, "OSD_PNG: the connection to the compositor is lost\n");
        QApplication::exit(1);
    });
    osd::OsdWindow window(platform::resolveProgramPath("OSD\\"), std::move(overlay), [] { QApplication::quit(); }, {},
                          osd::PictureTexts(platform::programFolder() / "Strings.xml"));
    // Another copy may have taken the title while this one started.
    if (!window.titleHeld()) return 0;
    return QApplication::exec();
}
