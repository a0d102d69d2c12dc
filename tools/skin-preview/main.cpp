// Shows one skinned window or drop-down menu of the program folder's skin in
// a real window, or saves it as a PNG picture.
#include "platform/folders.hpp"
#include "tools/skin-preview/preview_dialogs.hpp"
#include "tools/skin-preview/preview_menu.hpp"
#include "tools/skin-preview/preview_window.hpp"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

namespace {

// Exit code for bad arguments; Save returns 1 when writing fails, and 0 means success.
constexpr int kUsageError = 2;

// Menu rows shown when --items is not given.
QStringList DefaultItems() {
    return {QStringLiteral("Profile 1"), QStringLiteral("Profile 2"), QStringLiteral("Profile 3"),
            QStringLiteral("Breathing"), QStringLiteral("Wave")};
}

// Empty entries are dropped, so "a,,b" gives two items and an empty value gives none.
QStringList SplitList(const QString& list) { return list.split(QLatin1Char(','), Qt::SkipEmptyParts); }

// Returns the process exit code directly, so main can return it.
int Save(const QImage& picture, const QString& file) {
    if (picture.save(file)) return 0;
    std::fprintf(stderr, "skin-preview: cannot write %s\n", qPrintable(file));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows a skinned window (SECTION of Skins.xml) or a drop-down menu."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("SECTION"), QStringLiteral("MAIN, KEYBOARD_DLG, LOAD_FINISH_DLG, ..."));
    const QCommandLineOption menuOption(QStringLiteral("menu"), QStringLiteral("Show the menu with picture base BASE."),
                                        QStringLiteral("BASE"));
    const QCommandLineOption itemsOption(QStringLiteral("items"), QStringLiteral("Comma-separated menu items."),
                                         QStringLiteral("LIST"));
    const QCommandLineOption submenuOption(QStringLiteral("submenu"),
                                           QStringLiteral("Open a submenu on menu row ROW."), QStringLiteral("ROW"));
    // This option has a default, so the submenu always has items even when --subitems is absent.
    const QCommandLineOption subItemsOption(QStringLiteral("subitems"),
                                            QStringLiteral("Comma-separated items of the submenu."),
                                            QStringLiteral("LIST"), QStringLiteral("First,Second,Third"));
    const QCommandLineOption submenuBaseOption(QStringLiteral("submenu-base"),
                                               QStringLiteral("Picture base of the submenu (default: BASE)."),
                                               QStringLiteral("BASE"));
    // Defaults to "0", which leaves the keys unlit; a value that is not a number also gives 0.
    const QCommandLineOption lightOption(QStringLiteral("light"),
                                         QStringLiteral("Light level 0..100 of the keyboard picture's keys."),
                                         QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption pageOption(QStringLiteral("page"),
                                        QStringLiteral("With MAIN: show page N (0 macros, 1 keys, 2 custom lighting, 3 effects)."),
                                        QStringLiteral("N"));
    const QCommandLineOption saveOption(QStringLiteral("save"), QStringLiteral("Save a PNG picture and quit."),
                                        QStringLiteral("FILE"));
    parser.addOptions({menuOption, itemsOption, submenuOption, subItemsOption, submenuBaseOption, lightOption, pageOption, saveOption});
    parser.process(app);

    const bool showMenu = parser.isSet(menuOption);
    // Exactly one mode must be chosen: --menu without a section, or one section without --menu.
    // For example, "--menu X MAIN" and a bare call both print the help and exit with 2.
    if (showMenu == (parser.positionalArguments().size() == 1)) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return kUsageError;
    }
    // Both modes use the skin documents loaded here from the program folder.
    const auto documents = zr::skin::LoadSkinDocuments(zr::platform::programFolder());
    const QString saveTo = parser.value(saveOption);

    if (showMenu) {
        // A plain 600 by 400 window is shown for the menu to open over; the menu's corner is at
        // (40, 40) inside it, mapped to screen coordinates.
        QWidget owner;
        owner.resize(600, 400);
        owner.show();
        zr::skin::MenuSlot slot;
        zr::preview::MenuPreview preview;
        preview.base = parser.value(menuOption);
        preview.submenuBase = parser.isSet(submenuBaseOption) ? parser.value(submenuBaseOption) : preview.base;
        preview.items = parser.isSet(itemsOption) ? SplitList(parser.value(itemsOption)) : DefaultItems();
        // -1 means no submenu.
        preview.submenuRow = parser.isSet(submenuOption) ? parser.value(submenuOption).toInt() : -1;
        preview.subItems = SplitList(parser.value(subItemsOption));
        auto& menu = zr::preview::OpenPreviewMenu(slot, owner, documents, preview, owner.mapToGlobal(QPoint(40, 40)));
        // With --save the picture is grabbed and the program quits without running the event loop.
        if (!saveTo.isEmpty()) return Save(zr::preview::GrabMenu(menu), saveTo);
        return app.exec();
    }

    const QString section = parser.positionalArguments().front();
    // Sections this call does not build come back empty and fall through to the generic preview
    // window.
    std::unique_ptr<QWidget> window = zr::preview::MakeDialogPreview(documents, section);
    const int lightLevel = parser.value(lightOption).toInt();
    if (!window) window = std::make_unique<zr::preview::PreviewWindow>(documents, section, lightLevel);
    // The page is shown on whichever window was built, with the same light level.
    if (parser.isSet(pageOption)) zr::preview::ShowPage(*window, documents, parser.value(pageOption).toInt(), lightLevel);
    window->show();
    // The window is grabbed right after show, before the event loop has run.
    if (!saveTo.isEmpty()) return Save(window->grab().toImage(), saveTo);
    return app.exec();
}
