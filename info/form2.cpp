#include "form2.h"

#include "accessibility.h"
#include "fonts.h"
#include "labels.h"
#include "layout.h"
#include "palette.h"
#include "pictures.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

Form2::Form2(QWidget* parent) : QWidget(parent)
{
    ShowAsWindowToScreenReaders(this);
    // A screen reader says the title and the description as the window opens.
    ReadWholeWhenShown(this);
    setObjectName(u"Form2"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Info"_s);
    setWindowIcon(ProgramIcon());
    setFixedSize(FromTwips(QSize(4770, 3225)));
    DropMaximiseButton(this);
    // A white window whose texts and rule are drawn in the colours of a light palette.
    QPalette white = LightPalette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    const QColor buttonText = palette().color(QPalette::ButtonText);

    // From the bottom of the stacking order up: each child lies above those made before it.
    // The shadow, the rule and the covering layer are drawn or clicked, never read.
    HideFromScreenReaders(MakeLabel(this, u"Label2"_s, u"ASCII tablica"_s, {1080, 570, 3195, 525},
                                    NamedFont(u"Arial"_s, 20.25, true), QColor(192, 192, 192)));
    auto* image = new QLabel(this);
    image->setObjectName(u"Image1"_s);
    image->setGeometry(FromTwips(QRect(300, 270, 480, 480)));
    image->setPixmap(Picture(u"icon.png"_s, this));
    MakeLabel(this, u"Label1"_s, u"ASCII tablica"_s, {1050, 540, 3195, 525},
              NamedFont(u"Arial"_s, 20.25, true), QColor(0, 0, 255));
    MakeLabel(this, u"Label3"_s,
              u"Pogram za pretvaranje (konverziju) alfanumeričkog znaka u ASCII broj, binarni i "
              u"kraći zapis. Pretvorba radi u svim smjerovima.\n"
              u"Ograničenje: ASCII brojevi u rasponu 32 - 255."_s,
              {540, 1350, 3825, 1185}, NamedFont(u"Arial"_s, 8.25, false), buttonText);
    QLabel* credit = MakeLabel(this, u"Label4"_s, u"Znakovi © 2026"_s, {1260, 2760, 2235, 255},
                               NamedFont(u"Verdana"_s, 8.25, false), buttonText);
    credit->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* line = new QFrame(this);
    line->setObjectName(u"Line2"_s);
    line->setGeometry(FromTwips(QRect(870, 2580, 2910, 15)));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    SetTextColour(line, palette().color(QPalette::WindowText));
    HideFromScreenReaders(line);

    lblFolia = new QLabel(this);
    lblFolia->setObjectName(u"lblFolia"_s);
    lblFolia->setGeometry(FromTwips(QRect(120, 120, 4515, 2985)));
    lblFolia->installEventFilter(this);
    HideFromScreenReaders(lblFolia);
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the covering layer closes the window; a double click closes it with its
    // first click.
    if (watched == lblFolia && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            lblFolia->rect().contains(mouse->position().toPoint())) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form2::keyPressEvent(QKeyEvent* event)
{
    // No control takes the focus, so the window itself gets the keys.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
