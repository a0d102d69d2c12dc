// A bare Qt window for the tests that follow the window in front under
// Wayland: its app id and title come from the command line, so one program
// stands for as many different applications.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    QApplication app(argc, argv);
    // Qt hands the desktop file name to the compositor as the app id.
    QGuiApplication::setDesktopFileName(QString::fromLocal8Bit(argv[1]));
    QWidget window;
    window.setWindowTitle(QString::fromLocal8Bit(argv[2]));
    window.resize(240, 160);
    window.show();
    return QApplication::exec();
}
