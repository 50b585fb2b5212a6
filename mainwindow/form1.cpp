#include "form1.h"

#include "accessibility.h"
#include "announcement.h"
#include "charactertip.h"
#include "coercions.h"
#include "fieldmenu.h"
#include "fonts.h"
#include "form2.h"
#include "form3.h"
#include "keycodes.h"
#include "keyhandlers.h"
#include "labels.h"
#include "layout.h"
#include "messages.h"
#include "openonce.h"
#include "palette.h"
#include "pictures.h"
#include "placement.h"
#include "typedkey.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

QLineEdit* MakeField(QWidget* parent, const QString& name, const QString& caption,
                     const QString& toolTip, QRect twips, const QColor& colour)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(FromTwips(twips));
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setAccessibleName(caption);
    edit->setToolTip(toolTip);
    // A light base under the fixed text colour, as the light picture around the field.
    edit->setPalette(WithTextColour(LightPalette(), colour));
    return edit;
}

QString DisplayText(const std::string& text)
{
    return QString::fromStdString(text).replace(u"\r\n"_s, u"\n"_s);
}

} // namespace

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    ShowAsWindowToScreenReaders(this);
    setObjectName(u"Form1"_s);
    setWindowTitle(u"ASCII tablica"_s);
    setWindowIcon(ProgramIcon());
    setFixedSize(FromTwips(QSize(6015, 3315)));
    DropMaximiseButton(this);
    background_ = PictureImage(u"background.jpg"_s, devicePixelRatioF());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    // The fields' font, set before any child is made so that each field is made with it.
    // The fields hold code page 1250 text, which the font covers: no fallback fonts needed.
    const QFont fieldFont = FieldFont();
    setFont(fieldFont);

    const QColor darkBlue(0, 0, 192), green(0, 128, 0), red(255, 0, 0), purple(192, 0, 192);
    // The captions' stand-in kerns none of their letter pairs, and one letter has no pair:
    // drawn without HarfBuzz, they look the same, and their faces' layout tables are never
    // loaded (a test compares them with their shaped drawing).
    QFont caption = NamedFont(u"Arial"_s, 12, true);
    caption.setStyleStrategy(QFont::PreferNoShaping);
    const QFont mark = NamedFont(u"Impact"_s, 9.75, false);

    // Labels first: later children lie above earlier ones, and the fields go on top.
    QLabel* label1 =
        MakeLabel(this, u"Label1"_s, u"Znak"_s, {480, 930, 885, 465}, caption, darkBlue);
    MakeLabel(this, u"Label2"_s, u"Broj"_s, {1320, 930, 885, 345}, caption, green);
    MakeLabel(this, u"Label3"_s, u"Binarni zapis"_s, {2370, 930, 1635, 345}, caption, red);
    MakeLabel(this, u"Label7"_s, u"Kraći zapis"_s, {4290, 930, 1425, 345}, caption, purple);
    // The maker's mark is drawn in three labels and read as one.
    QFont copyrightFont = NamedFont(u"Tahoma"_s, 9.75, true);
    copyrightFont.setStyleStrategy(QFont::PreferNoShaping);
    QLabel* copyright = MakeLabel(this, u"Label6"_s, u"©"_s, {2520, 2700, 225, 285}, copyrightFont,
                                  LightPalette().color(QPalette::ButtonText));
    copyright->setAccessibleName(u"© Znakovi"_s);
    HideFromScreenReaders(
        MakeLabel(this, u"Label4"_s, u"Zna"_s, {2760, 2700, 315, 255}, mark, QColor(255, 128, 0)));
    HideFromScreenReaders(
        MakeLabel(this, u"Label5"_s, u"kovi"_s, {3060, 2700, 525, 255}, mark, QColor(0, 0, 128)));

    const QString opensTable = u" Tablicu znakova otvara F2."_s;
    const QString codePage = u" Kodovi su iz kodne stranice Windows-1250."_s + opensTable;
    {
        const ApplicationFontWhileMaking fieldsMade(fieldFont);
        Text1 = MakeField(this, u"Text1"_s, u"Znak"_s, u"Znak."_s + codePage, {480, 1350, 585, 495},
                          darkBlue);
        Text2 =
            MakeField(this, u"Text2"_s, u"Broj"_s, u"ASCII broj znaka (32 do 255)."_s + codePage,
                      {1290, 1350, 855, 495}, green);
        Text3 = MakeField(this, u"Text3"_s, u"Binarni zapis"_s,
                          u"Binarni zapis ASCII broja."_s + codePage, {2340, 1350, 1725, 495}, red);
        Text4 = MakeField(this, u"Text4"_s, u"Kraći zapis"_s,
                          u"Heksadekadski (kraći) zapis ASCII broja."_s + codePage,
                          {4260, 1350, 1185, 495}, purple);
    }
    // The character's caption reaches under the top of the first two fields, where it draws
    // nothing: masked off there, it is not laid out and drawn again with each field's repaint.
    label1->setMask(QRect(0, 0, label1->width(), Text1->y() - label1->y()));
    for (QLineEdit* edit : {Text1, Text2, Text3, Text4})
        edit->installEventFilter(this);
    // The character field's tooltip names its character in the encodings people mix up;
    // while the field is empty it says what the field holds. Either way it names F2.
    connect(Text1, &QLineEdit::textChanged, this,
            [this, whatItHolds = Text1->toolTip(), opensTable](const QString& text) {
                Text1->setToolTip(text.isEmpty() ? whatItHolds
                                                 : QString::fromStdString(
                                                       CharacterInEncodings(text.toStdString())) +
                                                       u'.' + opensTable);
            });
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);

    Image1 = new QLabel(this);
    // F1 opens the Info window as a click on the "?" does; screen readers press it too. The
    // action comes first, since Qt may settle how screen readers see the picture as soon as
    // its properties are set.
    auto* openInfo = new QAction(u"Info"_s, Image1);
    openInfo->setShortcut(Qt::Key_F1);
    connect(openInfo, &QAction::triggered, this, &Form1::Image1Click);
    Image1->addAction(openInfo);
    Image1->setObjectName(u"Image1"_s);
    Image1->setGeometry(FromTwips(QRect(5640, 30, 360, 360)));
    Image1->setPixmap(Picture(u"question.png"_s, this));
    Image1->setAccessibleName(u"Info"_s);
    Image1->setToolTip(u"Info (F1)"_s);
    Image1->installEventFilter(this);

    // F2 opens the character table from any field, as the fields' context menus do; it types
    // no character, so no field's filter sees it.
    openTable_ = new QAction(u"Tablica znakova"_s, this);
    openTable_->setShortcut(Qt::Key_F2);
    connect(openTable_, &QAction::triggered, this, &Form1::OpenTable);
    addAction(openTable_);

    // A typed character that a field keeps out gets the desktop's usual answer.
    connect(this, &Form1::characterRefused, &QApplication::beep);

    results_ = new Announcement(this);

    Text1->setFocus();
}

QLineEdit* Form1::field(Field which) const
{
    switch (which) {
    case Field::Text1:
        return Text1;
    case Field::Text2:
        return Text2;
    case Field::Text3:
        return Text3;
    case Field::Text4:
        return Text4;
    }
    return nullptr;
}

std::string Form1::text(Field which) const
{
    return field(which)->text().toStdString();
}

void Form1::setText(Field which, const std::string& text)
{
    // A written field shows its text from the first character, as a freshly filled field
    // does; the handlers never write the field being typed in, except to empty it.
    QLineEdit* edit = field(which);
    edit->setText(QString::fromStdString(text));
    edit->setCursorPosition(0);
}

void Form1::setText3FontSize(float points)
{
    QFont font = Text3->font();
    font.setPointSizeF(points);
    Text3->setFont(font);
}

void Form1::showMessage(const Message& message)
{
    const auto icon =
        message.icon == Message::Icon::Error ? QMessageBox::Critical : QMessageBox::Warning;
    QMessageBox box(icon, QString::fromStdString(message.title), DisplayText(message.text),
                    QMessageBox::Ok, this);
    box.exec();
}

bool Form1::DeliverKeyPress(Field which, std::int16_t& keyAscii, bool announce)
{
    // A failure ends the cascade where it arose; the fields keep what it had done, and the
    // user is told why. It must not travel on into Qt's event loop.
    const bool enter = keyAscii == KeyCode::enter;
    try {
        FieldKeyPress(which, *this, conversions_, keyAscii);
    } catch (const ConversionFailure& failure) {
        showMessage(FailureMessage(failure.reason()));
        keyAscii = 0;
    }
    if (enter && announce)
        AnnounceResults(which);
    if (enter) {
        if (const auto code = CodeInBroj())
            emit codeShown(*code);
    }
    return keyAscii != 0;
}

bool Form1::FilterKey(Field which, QKeyEvent* event)
{
    const TypedKey typed = TypedKeyOf(*event);
    std::int16_t keyAscii = typed.code;
    switch (typed.kind) {
    case TypedKey::Kind::NoCharacter:
        return false;
    case TypedKey::Kind::ControlKey:
        return !DeliverKeyPress(which, keyAscii);
    case TypedKey::Kind::Character:
        if (DeliverKeyPress(which, keyAscii))
            return false;
        break;
    case TypedKey::Kind::OutsideCodePage:
        break;
    }
    emit characterRefused();
    return true;
}

bool Form1::FilterCommit(Field which, QInputMethodEvent* event)
{
    // Composed characters (dead keys, compose, input methods) pass the same handler, one
    // character at a time; those that it swallows are taken out of the commit.
    QString admitted;
    bool refused = false;
    const QList<uint> committed = event->commitString().toUcs4();
    for (const char32_t character : committed) {
        const TypedKey typed = TypedCharacter(character);
        std::int16_t keyAscii = typed.code;
        if (typed.kind == TypedKey::Kind::Character && DeliverKeyPress(which, keyAscii))
            admitted += QString::fromUcs4(&character, 1);
        else if (typed.code != KeyCode::enter)
            refused = true;
    }
    if (admitted.size() != event->commitString().size())
        event->setCommitString(admitted, event->replacementStart(), event->replacementLength());
    if (refused)
        emit characterRefused();
    return false;
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                Image1->rect().contains(mouse->position().toPoint()))
                Image1Click();
        }
        return false;
    }
    for (const Field which : {Field::Text1, Field::Text2, Field::Text3, Field::Text4}) {
        if (watched != field(which))
            continue;
        QLineEdit* edit = field(which);
        if (event->type() == QEvent::KeyPress &&
            IsContextMenuKey(*static_cast<QKeyEvent*>(event))) {
            OpenContextMenuAt(edit,
                              edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            const auto letsThrough = [this, which](QKeyCombination keys) {
                return LetsThrough(which, *this, conversions_, keys);
            };
            ShowFieldMenu(edit, static_cast<QContextMenuEvent*>(event)->globalPos(), openTable_,
                          which == Field::Text1 ? KeyFilter() : letsThrough);
            return true;
        }
        if (event->type() == QEvent::KeyPress)
            return FilterKey(which, static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::InputMethod)
            return FilterCommit(which, static_cast<QInputMethodEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::paintEvent(QPaintEvent* event)
{
    // Rectangle by rectangle: Qt hands the copy of many rows to its thread pool, and a
    // field's repaint would wait for those threads.
    const qreal ratio = background_.devicePixelRatio();
    const QRect picture(QPoint(0, 0), background_.deviceIndependentSize().toSize());
    QPainter painter(this);
    for (const QRect& rect : event->region()) {
        const QRect part = rect & picture;
        painter.drawImage(part, background_,
                          QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    }
}

void Form1::Image1Click()
{
    OpenOnce(
        info_, [] { return new Form2; }, ShowCentred);
}

void Form1::OpenTable()
{
    OpenOnce(
        table_, [] { return new Form3; },
        [this](Form3* table) {
            // The table has nothing to drive without the main window.
            CloseWith(table, this);
            connect(table, &Form3::codeChosen, this, &Form1::EnterCode);
            connect(table, &Form3::infoRequested, this, &Form1::Image1Click);
            connect(this, &Form1::codeShown, table, &Form3::ShowCode);
            // When the table closes, the keyboard goes back to the main window, not to
            // whatever the window manager picks.
            connect(table, &QObject::destroyed, this, [this] {
                if (isVisible())
                    activateWindow();
            });
            if (const auto code = CodeInBroj())
                table->ShowCode(*code);
            // The four fields stay in sight beside the table, which takes the size that
            // fits there.
            ShowBeside(table, this, Text1->geometry() | Text4->geometry(),
                       {table->Sizes(), [table](int size) { table->SetSize(size); }, 2,
                        [table](int size) { return table->SizeAtLeast(size); }});
            table->activateWindow();
        });
}

void Form1::EnterCode(int code)
{
    // The code typed into Broj (over what it held), then Enter there. The table speaks for
    // itself, so the results are not announced.
    setText(Field::Text2, std::to_string(code));
    std::int16_t keyAscii = KeyCode::enter;
    DeliverKeyPress(Field::Text2, keyAscii, false);
}

std::optional<int> Form1::CodeInBroj() const
{
    const std::string broj = text(Field::Text2);
    if (broj.empty())
        return std::nullopt;
    try {
        if (conversions_.CodeOutOfRange())
            return std::nullopt;
        return ToLong(broj);
    } catch (const ConversionFailure&) {
        return std::nullopt;
    }
}

void Form1::AnnounceResults(Field entered)
{
    // Screen readers do not speak the changes of fields that lack the focus, and the focus
    // stays in the field where Enter was pressed: "Broj 200, binarni zapis 11001000, kraći
    // zapis C8."
    QStringList results;
    for (const Field other : {Field::Text1, Field::Text2, Field::Text3, Field::Text4}) {
        const QLineEdit* edit = field(other);
        if (other == entered || edit->text().isEmpty())
            continue;
        QString caption = edit->accessibleName();
        if (!results.isEmpty())
            caption[0] = caption[0].toLower();
        results.append(caption + u' ' + edit->text());
    }
    results_->Announce(results.isEmpty() ? u"Ostala polja su prazna."_s
                                         : results.join(u", "_s) + u'.');
}
