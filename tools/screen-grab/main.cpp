// Saves a picture of the X display, or of one of its windows, as PNG: what
// the screenshots of the running programs are taken with.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

namespace {

// Exit status for a wrong number of positional arguments, kept apart from the status 1 used when
// there is no screen or the file cannot be written.
constexpr int kUsageError = 2;

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Saves the screen or one window as a PNG picture."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the PNG file to write"));
    const QCommandLineOption windowOption(QStringLiteral("window"),
                                          QStringLiteral("The window to grab (an X window id, as xdotool prints it)."),
                                          QStringLiteral("ID"));
    parser.addOption(windowOption);
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return kUsageError;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        std::fputs("screen-grab: no screen\n", stderr);
        return 1;
    }
    // Without --window the id is 0, which QScreen::grabWindow takes as the whole desktop; an id
    // that does not parse as a number also comes out as 0 and grabs the whole desktop.
    const WId window = parser.isSet(windowOption) ? parser.value(windowOption).toULongLong() : 0;
    const QString file = parser.positionalArguments().constFirst();
    // No format is passed to save, so the picture's format follows from the file's suffix; any
    // failure to save falls through to the error message and status 1.
    if (screen->grabWindow(window).save(file)) return 0;
    std::fprintf(stderr, "screen-grab: cannot write %s\n", qPrintable(file));
    return 1;
}
