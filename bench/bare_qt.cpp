// The bare Qt Widgets reference for the start-up benchmark: a 401 x 221 window with four
// line edits and four labels, and nothing else.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(401, 221);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QStringLiteral("Label"), &window);
        label->setGeometry(32 + 90 * i, 62, 80, 23);
        auto* edit = new QLineEdit(&window);
        edit->setGeometry(32 + 90 * i, 90, 80, 33);
    }
    window.show();
    return app.exec();
}
