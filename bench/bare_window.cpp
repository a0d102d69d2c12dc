// The floor the configuration program's start and memory are measured
// against: a bare Qt window of the main window's size, shown and left alone.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(860, 505);
    window.show();
    return QApplication::exec();
}
