#include "form3.h"

#include "accessibility.h"
#include "announcement.h"
#include "characterdelegate.h"
#include "charactergrid.h"
#include "charactermodel.h"
#include "codetable.h"
#include "detailspanel.h"
#include "fonts.h"
#include "layout.h"
#include "pictures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

using CodeTable::CopyAs;

namespace {

// Each size of the window is this share of the one before it.
constexpr qreal step = 0.9;
// The smallest characters, in the screen's own pixels: 14 px (10.5 pt at 96 dpi), where
// diacritics stay clearly apart; the smallest texts and codes, 11 px and 9 px.
constexpr qreal smallestCharacter = 14, smallestText = 11, smallestCode = 9;
// The codes under the characters, at the desktop's usual 9 pt.
constexpr qreal codePoints = 7.5;
// The details beside the grid, so many average characters of the texts wide.
constexpr int detailsCharacters = 30;

// Points in the screen's own pixels.
qreal DevicePixels(qreal points, qreal ratio)
{
    return points * 96 / 72 * ratio;
}

// The desktop's font size in points, as the table's texts take it; 9 pt where it is smaller.
qreal DesktopPoints()
{
    return std::max<qreal>(9, QApplication::font().pointSizeF());
}

// "1 znak", "3 znaka", "12 znakova": Croatian counts take the singular after 1 (but not 11),
// the paucal after 2 to 4 (but not 12 to 14).
QString CountOfCharacters(int count)
{
    const int last = count % 10, lastTwo = count % 100;
    const bool teen = lastTwo >= 11 && lastTwo <= 14;
    const QString noun = last == 1 && !teen                ? u"znak"_s
                         : last >= 2 && last <= 4 && !teen ? u"znaka"_s
                                                           : u"znakova"_s;
    return QString::number(count) + u' ' + noun;
}

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

Form3::Form3(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Form3"_s);
    ShowAsWindowToScreenReaders(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Tablica znakova"_s);
    setWindowIcon(ProgramIcon());
    DropMaximiseButton(this);
    // The parts are made in the fields' font, set before any child is made: the application's
    // default family is a name that no installed font has, and Qt would search every
    // installed font for it. The main window has loaded the fields' font already; the
    // table's own fonts come with the size it is laid out at (SetSize), where the placement
    // beside the main window chooses it, so that no font of a size it does not take is loaded.
    setFont(FieldFont());

    {
        const ApplicationFontWhileMaking partsMade(font());
        search_ = new QLineEdit(this);
        search_->setObjectName(u"search"_s);
        search_->setPlaceholderText(u"ime, znak, broj ili zapis (Ctrl+F)"_s);
        search_->setAccessibleName(u"Traži"_s);
        // The caret placed now, not when the field first takes the focus: Qt would report that
        // first move ahead of the focus, and Orca then takes the field without a word.
        search_->selectAll();
        // The clear button's icon comes from the desktop's icon theme, whose index Qt reads at the
        // first look-up: a third of the table's cost to open. The button shows only while the
        // field holds text and takes no room before, so it is made when the field is first used.
        search_->installEventFilter(this);
        matches_ = new QLabel(this);
        matches_->setObjectName(u"matches"_s);
        // A long text (a garbling) takes the room beside the search field that there is: it would
        // widen the window of fixed size past the screen.
        matches_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

        model_ = new CharacterModel(this);
        grid_ = new CharacterGrid(this);
        grid_->setObjectName(u"grid"_s);
        grid_->setAccessibleName(u"Znakovi kodne stranice Windows-1250"_s);
        grid_->setAccessibleDescription(u"14 redaka po 16 znakova"_s);
        delegate_ = new CharacterDelegate(grid_);
        grid_->setItemDelegate(delegate_);
        grid_->setModel(model_);
        grid_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
        // The grid's size is its content's, asked for when the window is laid out (after the
        // style and fonts have polished the headers): see CharacterGrid::sizeHint.
        grid_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

        details_ = new DetailsPanel(this);
        details_->setObjectName(u"details"_s);

        collected_ = new QLineEdit(this);
        collected_->setObjectName(u"collected"_s);
        collected_->setAccessibleName(u"Znakovi za kopiranje"_s);
        collected_->setToolTip(u"Dvoklik, Enter ili Insert u tablici dodaje znak."_s);
        copyCollected_ = new QPushButton(u"&Kopiraj"_s, this);
        copyCollected_->setObjectName(u"copyCollected"_s);
        copyCollected_->setAutoDefault(false);

        announcement_ = new Announcement(this);

        auto* searchRow = new QHBoxLayout;
        searchRow->addWidget(Caption(u"&Traži:"_s, search_, this));
        searchRow->addWidget(search_, 1);
        searchRow->addWidget(matches_, 1);
        auto* collectRow = new QHBoxLayout;
        collectRow->addWidget(Caption(u"&Znakovi za kopiranje:"_s, collected_, this));
        collectRow->addWidget(collected_, 1);
        collectRow->addWidget(copyCollected_);
        layout_ = new QGridLayout(this);
        layout_->setSizeConstraint(QLayout::SetFixedSize);
        layout_->setContentsMargins(6, 6, 6, 6);
        layout_->addLayout(searchRow, 0, 0, 1, 2);
        layout_->addWidget(grid_, 1, 0);
        layout_->addWidget(details_, 1, 1);
        layout_->addLayout(collectRow, 3, 0, 1, 2);
        setTabOrder(search_, grid_);
        setTabOrder(grid_, details_);
    }

    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });
    addAction(find);
    auto* next = new QAction(this);
    next->setShortcuts(QKeySequence::FindNext);
    connect(next, &QAction::triggered, this, [this] { NextMatch(false); });
    addAction(next);
    auto* previous = new QAction(this);
    previous->setShortcuts(QKeySequence::FindPrevious);
    connect(previous, &QAction::triggered, this, [this] { NextMatch(true); });
    addAction(previous);
    auto* info = new QAction(this);
    info->setShortcut(Qt::Key_F1);
    connect(info, &QAction::triggered, this, &Form3::infoRequested);
    addAction(info);

    connect(grid_, &CharacterGrid::chosen, this,
            [this](const QModelIndex& index) { emit codeChosen(CharacterModel::codeOf(index)); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &Form3::ShowDetails);
    connect(grid_, &CharacterGrid::characterRefused, this, &Form3::characterRefused);
    connect(this, &Form3::characterRefused, &QApplication::beep);
    connect(grid_, &CharacterGrid::copyRequested, this, [this] { Copy(CopyAs::Character); });
    connect(grid_, &CharacterGrid::menuRequested, this, &Form3::ShowMenu);
    connect(grid_, &CharacterGrid::collected, this,
            [this](const QModelIndex& index) { Collect(CharacterModel::codeOf(index)); });
    connect(details_, &DetailsPanel::copyRequested, this, &Form3::CopyText);
    connect(details_, &DetailsPanel::linkFollowed, this, [this](int code) {
        grid_->setFocus();
        grid_->Choose(model_->indexOf(code));
    });
    connect(search_, &QLineEdit::textChanged, this, &Form3::Search);
    connect(search_, &QLineEdit::returnPressed, this, [this] { NextMatch(false); });
    connect(copyCollected_, &QPushButton::clicked, this, [this] {
        if (collected_->text().isEmpty())
            QApplication::beep();
        else
            CopyText(u"znakovi"_s, collected_->text());
    });

    ShowDetails();
    grid_->setFocus();
}

void Form3::setVisible(bool visible)
{
    if (visible && !laidOut_)
        SetSize(0);
    QWidget::setVisible(visible);
}

int Form3::Sizes() const
{
    // The characters as large as the fields' where the desktop's font is the usual 9 pt, and
    // smaller by a step at each size until they would be too small to read.
    const qreal largest = DevicePixels(fieldFontPoints * DesktopPoints() / 9, devicePixelRatioF());
    int scales = 1;
    while (largest * std::pow(step, scales) >= smallestCharacter)
        ++scales;
    return 2 * scales;
}

Form3::Measures Form3::MeasuresAt(int size) const
{
    size = std::clamp(size, 0, Sizes() - 1);
    const qreal scale = std::pow(step, size / 2);
    const qreal points = DesktopPoints(), ratio = devicePixelRatioF();
    const auto atLeast = [ratio](qreal points, qreal pixels) {
        return std::max(points, pixels / DevicePixels(1, ratio));
    };
    return {atLeast(points * scale, smallestText), fieldFontPoints * points / 9 * scale,
            atLeast(codePoints * points / 9 * scale, smallestCode), size % 2 == 1};
}

QSize Form3::SizeAtLeast(int size) const
{
    const Measures at = MeasuresAt(size);
    const QSize cell = delegate_->cellSizeAt(at.character, at.code);
    QSize least(model_->columnCount() * cell.width(), model_->rowCount() * cell.height());
    // Beside the grid, the details: the texts' face is the fields', here at the texts' size
    // (less a pixel a character for rounding).
    if (!at.below) {
        const int average = qRound(FieldFace(at.text).averageCharWidth());
        least.rwidth() += detailsCharacters * std::max(0, average - 1);
    }
    return least.grownBy(layout_->contentsMargins());
}

void Form3::SetSize(int size)
{
    const Measures at = MeasuresAt(size);
    // The window is measured at several sizes before it is shown: laid out at one already, it
    // stays as it is.
    if (laidOut_ == at)
        return;
    laidOut_ = at;
    const auto [text, character, code, below] = at;
    const QFont font = NamedFont(u"Verdana"_s, text, false);
    setFont(font);
    delegate_->SetSizes(character, code);
    const QSize cell = delegate_->cellSize();
    for (QHeaderView* header : {grid_->horizontalHeader(), grid_->verticalHeader()}) {
        // The window's font, not a platform's font for item views (Windows has one), and
        // polished now: the grid's size is taken from the headers' sizes.
        header->setFont(font);
        header->ensurePolished();
    }
    grid_->horizontalHeader()->setMinimumSectionSize(cell.width());
    grid_->verticalHeader()->setMinimumSectionSize(cell.height());
    grid_->horizontalHeader()->setDefaultSectionSize(cell.width());
    grid_->verticalHeader()->setDefaultSectionSize(cell.height());
    grid_->updateGeometry();
    details_->SetSizes(text, 2 * character, below ? 3 : 1);
    layout_->removeWidget(details_);
    if (below) {
        layout_->addWidget(details_, 2, 0, 1, 2);
        details_->setFixedSize(grid_->sizeHint().width(), details_->PartsSize().height());
    } else {
        layout_->addWidget(details_, 1, 1);
        details_->setFixedSize(QFontMetrics(font).averageCharWidth() * detailsCharacters,
                               grid_->sizeHint().height());
    }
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

bool Form3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_ && event->type() == QEvent::FocusIn)
        EnableClearButton();
    return QWidget::eventFilter(watched, event);
}

void Form3::EnableClearButton()
{
    if (search_->isClearButtonEnabled())
        return;
    search_->setClearButtonEnabled(true);
#ifdef __GLIBC__
    // The theme's index is read into memory that is freed at once, and that nothing the table
    // does later needs: its pages go back to the system (0.7 MiB).
    malloc_trim(0);
#endif
}

void Form3::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // A search is cleared first; the next Escape closes the table.
        if (!search_->text().isEmpty()) {
            search_->clear();
            grid_->setFocus();
            return;
        }
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form3::ShowDetails()
{
    details_->Show(CurrentCode());
}

void Form3::Search(const QString& query)
{
    EnableClearButton(); // text dropped into the field without its focus
    const CodeTable::Found found = CodeTable::Search(query.toStdString());
    const std::vector<int>* before = model_->Matches();
    const bool sameMatches = before && *before == found.codes;
    const QString saidBefore = matches_->text();
    model_->SetMatches(query.trimmed().isEmpty() ? nullptr : &found.codes);
    QString said;
    if (query.trimmed().isEmpty())
        said.clear();
    else if (!found.garbled.empty())
        said = QString::fromStdString(found.garbled);
    else if (!found.codes.empty())
        said = CountOfCharacters(int(found.codes.size()));
    else
        said = u"Nema takvog znaka"_s;
    matches_->setText(said);
    // Cut at the window's edge, it is read whole in its tooltip.
    const bool fits = matches_->fontMetrics().horizontalAdvance(said) <= matches_->width();
    matches_->setToolTip(fits ? QString() : said);
    // A letter more that finds the same characters ("kvacic", then "kvacica") is not told
    // again: screen readers would say the same count at each key.
    if (!said.isEmpty() && !(sameMatches && said == saidBefore))
        announcement_->Announce(said + u'.');
}

void Form3::NextMatch(bool backwards)
{
    const std::vector<int>* matches = model_->Matches();
    if (!matches || matches->empty()) {
        QApplication::beep();
        return;
    }
    const int current = CurrentCode();
    int code = backwards ? matches->back() : matches->front();
    if (backwards) {
        for (auto it = matches->rbegin(); it != matches->rend(); ++it) {
            if (*it < current) {
                code = *it;
                break;
            }
        }
    } else {
        const auto after = std::upper_bound(matches->begin(), matches->end(), current);
        if (after != matches->end())
            code = *after;
    }
    grid_->Choose(model_->indexOf(code));
}

void Form3::Collect(int code)
{
    const auto text = CodeTable::CopyText(code, CopyAs::Character);
    if (!text) {
        QApplication::beep();
        return;
    }
    collected_->insert(QString::fromStdString(*text));
}

void Form3::Copy(CopyAs what)
{
    const auto text = CodeTable::CopyText(CurrentCode(), what);
    if (!text) {
        QApplication::beep();
        return;
    }
    const QString names[] = {u"znak"_s, u"broj"_s, u"binarni zapis"_s, u"kraći zapis"_s,
                             u"Unicode"_s};
    CopyText(names[int(what)], QString::fromStdString(*text));
}

void Form3::CopyText(const QString& what, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    announcement_->Announce(u"Kopirano: "_s + what + u' ' + text + u'.');
}

void Form3::ShowMenu(const QPoint& globalPosition)
{
    const int code = CurrentCode();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto copyText = [code](CopyAs what) { return CodeTable::CopyText(code, what); };
    const std::pair<QString, CopyAs> commands[] = {
        {u"Kopiraj &znak"_s, CopyAs::Character},
        {u"Kopiraj &broj"_s, CopyAs::Decimal},
        {u"Kopiraj b&inarni zapis"_s, CopyAs::Binary},
        {u"Kopiraj k&raći zapis"_s, CopyAs::Hexadecimal},
        {u"Kopiraj &Unicode"_s, CopyAs::CodePoint},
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
    menu->addSeparator();
    menu->addAction(u"&Dodaj u znakove za kopiranje"_s, this, [this, code] { Collect(code); })
        ->setShortcut(Qt::Key_Insert);
    menu->popup(globalPosition);
}
