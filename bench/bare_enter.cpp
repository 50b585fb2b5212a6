// The bare Qt Widgets reference for the Enter benchmark: four line edits where the main
// window has its fields, in the fields' font; Enter in the first sets the other three to the
// code of its first character in decimal, binary and hexadecimal, and nothing else.

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(401, 221);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(15.75);
    window.setFont(font);
    QLineEdit* edits[4];
    const QRect places[4] = {
        {32, 90, 39, 33}, {86, 90, 57, 33}, {156, 90, 115, 33}, {284, 90, 79, 33}};
    for (int i = 0; i < 4; ++i) {
        edits[i] = new QLineEdit(&window);
        edits[i]->setGeometry(places[i]);
    }
    QObject::connect(edits[0], &QLineEdit::returnPressed, [&edits] {
        const int code = edits[0]->text().isEmpty() ? 0 : edits[0]->text()[0].unicode();
        edits[1]->setText(QString::number(code));
        edits[2]->setText(QString::number(code, 2));
        edits[3]->setText(QString::number(code, 16).toUpper());
    });
    edits[0]->setFocus();
    window.show();
    return app.exec();
}
