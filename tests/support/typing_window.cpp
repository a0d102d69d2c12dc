// A window with one text field, titled by its argument, for the tests that
// send input through a compositor: it prints "click X Y" (window
// coordinates) for each press of the left button outside the field and
// "text TEXT" whenever the field's text changes.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

class TypingWindow : public QWidget {
public:
    explicit TypingWindow(const QString& title) {
        setWindowTitle(title);
        auto* layout = new QVBoxLayout(this);
        auto* field = new QLineEdit(this);
        layout->addWidget(field);
        layout->addStretch();
        resize(400, 300);
        connect(field, &QLineEdit::textChanged, this, [](const QString& text) { say("text " + text); });
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const QPoint at = event->position().toPoint();
        say(QString("click %1 %2").arg(at.x()).arg(at.y()));
    }

private:
    static void say(const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TypingWindow window(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("typing window"));
    window.show();
    return app.exec();
}
