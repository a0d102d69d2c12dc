/*
 * Parses a Qt program's arguments with QCommandLineParser before any application object exists.
 * Qt's own options are registered hidden so they pass through untouched, while help and version
 * print and give 0. A parse error or an operand prints the usage line to standard error, and
 * nothing returned means the program should go on.
 */
#include "platform/qt/command_line.hpp"

#include "core/command_line.hpp"
#include "core/version.hpp"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

namespace zr::platform {

namespace {

// The options QGuiApplication and QApplication take off the command line.
void acceptQtOptions(QCommandLineParser& parser) {
    // Registering these lets "-platform offscreen" parse cleanly and keeps its value from being
    // taken as an operand.
    const char* withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
                               "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                               "geometry", "style", "stylesheet", "name", "title"};
    const char* flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), {}, QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

}  // namespace

std::optional<int> readQtCommandLine(int argc, char** argv, const char* name, const char* description) {
    QStringList arguments;
    // Arguments are decoded from the locale's encoding.
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const QString program = QString::fromUtf8(name);

    QCommandLineParser parser;
    // Read as long options, "-platform" means --platform rather than a cluster of single letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QString::fromUtf8(description));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    acceptQtOptions(parser);

    // parse, unlike process, never prints or exits by itself, so this function decides every
    // outcome.
    const bool parsed = parser.parse(arguments);
    // --help-all would add Qt's own options, which a user of these programs never needs.
    if (parsed && (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))) {
        // Without an application object Qt cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), program);
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parsed && parser.isSet(version)) {
        std::printf("%s\n", versionLine(program.toStdString()).c_str());
        return 0;
    }
    // errorText is empty after a clean parse; an operand then becomes the reason instead.
    QString why = parser.errorText();
    if (parsed && !parser.positionalArguments().isEmpty())
        why = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst());
    // With no reason to complain, nothing is returned and the program starts.
    if (why.isEmpty()) return std::nullopt;
    std::fputs(usageErrorText(program.toStdString(), "[--help] [--version]", why.toStdString()).c_str(), stderr);
    return kUsageExitCode;
}

}  // namespace zr::platform
