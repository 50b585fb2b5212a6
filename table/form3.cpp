#include "form3.h"

#include "accessibility.h"
#include "characterdelegate.h"
#include "charactergrid.h"
#include "charactermodel.h"
#include "codetable.h"
#include "fonts.h"
#include "layout.h"
#include "pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using CodeTable::CopyAs;

Form3::Form3(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Form3"_s);
    ShowAsWindowToScreenReaders(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Tablica znakova"_s);
    setWindowIcon(ProgramIcon());
    DropMaximiseButton(this);
    // The headers and the details line in the fields' face too, set before any child is made:
    // the application's default family is a name that no installed font has, and Qt would
    // search every installed font for it.
    setFont(NamedFont(u"Verdana"_s, 9, false));

    model_ = new CharacterModel(this);
    grid_ = new CharacterGrid(this);
    grid_->setObjectName(u"grid"_s);
    grid_->setAccessibleName(u"Znakovi kodne stranice Windows-1250"_s);
    auto* delegate = new CharacterDelegate(grid_);
    grid_->setItemDelegate(delegate);
    grid_->setModel(model_);
    const QSize cell = delegate->cellSize();
    for (QHeaderView* header : {grid_->horizontalHeader(), grid_->verticalHeader()}) {
        // The window's font, not a platform's font for item views (Windows has one), and
        // polished now: the grid's size is taken from the headers' sizes below.
        header->setFont(font());
        header->ensurePolished();
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsClickable(false);
        header->setHighlightSections(true);
    }
    grid_->horizontalHeader()->setDefaultSectionSize(cell.width());
    grid_->verticalHeader()->setDefaultSectionSize(cell.height());
    grid_->horizontalHeader()->setMinimumSectionSize(cell.width());
    grid_->verticalHeader()->setMinimumSectionSize(cell.height());
    grid_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The grid's size is its content's, asked for when the window is laid out (after the
    // style and fonts have polished the headers): see CharacterGrid::sizeHint.
    grid_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    details_ = new QLabel(this);
    details_->setObjectName(u"details"_s);
    details_->setWordWrap(true);
    details_->setFixedWidth(grid_->sizeHint().width());
    details_->setMinimumHeight(2 * details_->fontMetrics().lineSpacing());
    details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(grid_);
    layout->addWidget(details_);

    connect(grid_, &CharacterGrid::chosen, this,
            [this](const QModelIndex& index) { emit codeChosen(CharacterModel::codeOf(index)); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &Form3::ShowDetails);
    connect(grid_, &CharacterGrid::characterRefused, this, &Form3::characterRefused);
    connect(this, &Form3::characterRefused, &QApplication::beep);
    connect(grid_, &CharacterGrid::copyRequested, this, [this] { Copy(CopyAs::Character); });
    connect(grid_, &CharacterGrid::menuRequested, this, &Form3::ShowMenu);
    ShowDetails();
    grid_->setFocus();
}

void Form3::ShowCode(int code)
{
    const QModelIndex index = model_->indexOf(code);
    if (index.isValid())
        grid_->ShowCurrent(index);
}

int Form3::CurrentCode() const
{
    return CharacterModel::codeOf(grid_->currentIndex());
}

void Form3::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form3::ShowDetails()
{
    const int code = CurrentCode();
    details_->setText(code < 0 ? u"Odaberite znak u tablici."_s
                               : grid_->currentIndex().data(Qt::ToolTipRole).toString());
}

void Form3::Copy(CopyAs what)
{
    const auto text = CodeTable::CopyText(CurrentCode(), what);
    if (!text) {
        QApplication::beep();
        return;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
}

void Form3::ShowMenu(const QPoint& globalPosition)
{
    const int code = CurrentCode();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto copyText = [code](CopyAs what) { return CodeTable::CopyText(code, what); };
    const std::pair<QString, CopyAs> commands[] = {
        {u"Kopiraj znak"_s, CopyAs::Character},
        {u"Kopiraj broj"_s, CopyAs::Decimal},
        {u"Kopiraj binarni zapis"_s, CopyAs::Binary},
        {u"Kopiraj kraći zapis"_s, CopyAs::Hexadecimal},
        {u"Kopiraj Unicode"_s, CopyAs::CodePoint},
    };
    for (const auto& [name, what] : commands) {
        const auto text = copyText(what);
        QString shown = name;
        if (text && what != CopyAs::Character)
            shown += u" ("_s + QString::fromStdString(*text) + u')';
        QAction* action = menu->addAction(shown, this, [this, what] { Copy(what); });
        action->setEnabled(text.has_value());
        if (what == CopyAs::Character)
            action->setShortcut(QKeySequence::Copy);
    }
    menu->popup(globalPosition);
}
