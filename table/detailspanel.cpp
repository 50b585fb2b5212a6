#include "detailspanel.h"

#include "codetable.h"
#include "fonts.h"
#include "systemcodepages.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// A notation's line: "UTF-8: C4 8D", which copies its text.
class NotationLine : public QPushButton {
public:
    explicit NotationLine(QWidget* parent) : QPushButton(parent)
    {
        setFlat(true);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setStyleSheet(u"text-align: left; padding: 0px 2px; border: none;"_s);
    }

    void Set(const QString& label, const QString& text)
    {
        label_ = label;
        text_ = text;
        // An ampersand in the text (the entities) is no access key.
        setText(label + u": "_s + QString(text).replace(u'&', u"&&"_s));
        setAccessibleName(label + u' ' + text);
        setToolTip(u"Kopiraj "_s + label + u" (klik)"_s);
    }

    const QString& label() const { return label_; }
    const QString& value() const { return text_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(u"&Kopiraj "_s + label_, this, [this] { click(); });
        menu->popup(event->globalPos());
    }

private:
    QString label_;
    QString text_;
};

} // namespace

// The character drawn large, in glyphs of the fields' face (see FieldFace): a font at each
// size the table tries would be matched anew. Screen readers read the label's text.
class DetailsPanel::Character : public QLabel {
public:
    using QLabel::QLabel;

    void SetFace(const QRawFont& face)
    {
        face_ = face;
        setFixedSize(LineHeight(face), LineHeight(face));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QList<quint32> glyphs = face_.glyphIndexesForString(text());
        QList<QPointF> positions;
        qreal x = 0;
        for (const QPointF& advance : face_.advancesForGlyphIndexes(glyphs)) {
            positions.append({x, 0});
            x += advance.x();
        }
        QGlyphRun run;
        run.setRawFont(face_);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawGlyphRun(
            QPointF(0, (height() - face_.ascent() - face_.descent()) / 2 + face_.ascent()), run);
    }

private:
    QRawFont face_;
};

DetailsPanel::DetailsPanel(QWidget* parent) : QWidget(parent)
{
    character_ = new Character(this);
    character_->setObjectName(u"character"_s);
    names_ = new QLabel(this);
    names_->setObjectName(u"names"_s);
    names_->setWordWrap(true);
    names_->setTextFormat(Qt::RichText);
    names_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notes_ = new QLabel;
    notes_->setObjectName(u"notes"_s);
    notes_->setWordWrap(true);
    notes_->setTextFormat(Qt::RichText);
    notes_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(notes_, &QLabel::linkActivated, this, [this](const QString& link) {
        bool ok = false;
        const int code = link.toInt(&ok);
        if (ok)
            emit linkFollowed(code);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->addWidget(character_);
    top->addWidget(names_, 1);
    layout->addLayout(top);
    linesLayout_ = new QGridLayout;
    linesLayout_->setSpacing(0);
    layout->addLayout(linesLayout_);
    // A line for each notation a character has, kept in place while a code has fewer: the
    // panel's size does not change with the current cell.
    // Every character has them all (the space as any): undefined codes have fewer.
    const std::size_t most = CodeTable::Notations(CodeTable::firstCode, SystemCodePages()).size();
    for (std::size_t i = 0; i < most; ++i) {
        auto* line = new NotationLine(this);
        line->setObjectName(u"line"_s);
        QSizePolicy policy = line->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        line->setSizePolicy(policy);
        connect(line, &QPushButton::clicked, this,
                [this, line] { emit copyRequested(line->label(), line->value()); });
        linesLayout_->addWidget(line, int(i) / columns_, int(i) % columns_);
        lines_.append(line);
    }
    // Below the lines (and after them for Tab), the notes take the panel's height that is
    // left, and scroll where they need more.
    auto* notes = new QScrollArea(this);
    notesArea_ = notes;
    notes->setObjectName(u"notesArea"_s);
    notes->setWidget(notes_);
    notes->setWidgetResizable(true);
    notes->setFrameShape(QFrame::NoFrame);
    notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes->setBackgroundRole(QPalette::Window);
    notes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // No stop for Tab of its own: the notes' links are, where there are any.
    notes->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(notes, 1);
    Show(-1);
}

void DetailsPanel::SetSizes(qreal textPoints, qreal characterPoints, int columns)
{
    if (columns != columns_) {
        columns_ = columns;
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            linesLayout_->removeWidget(lines_[i]);
            linesLayout_->addWidget(lines_[i], int(i) / columns_, int(i) % columns_);
        }
    }
    character_->SetFace(FieldFace(characterPoints));
    QFont text = font();
    text.setPointSizeF(textPoints);
    setFont(text);
    // A widget with a style sheet takes its parent's font once, when it is polished, and not
    // at the parent's later changes (Qt 6.4): the lines are told.
    for (QPushButton* line : std::as_const(lines_))
        line->setFont(text);
    // The notes at least a line high (they scroll where they need more).
    notesArea_->setMinimumHeight(QFontMetrics(text).lineSpacing());
    // A character's names take two lines, the first in bold, the prompt to choose one a line:
    // the panel keeps room for two, so that it is measured as it shows a character. They are
    // measured as the label lays them out, in a document of its own: the label's own text
    // would be parsed twice at each size.
    if (namesSample_.isEmpty()) {
        namesSample_.setDocumentMargin(0);
        namesSample_.setHtml(u"<b>X</b><br>X"_s);
    }
    namesSample_.setDefaultFont(text);
    names_->setMinimumHeight(qCeil(namesSample_.size().height()));
    // The panel's layout and the rows within it keep their last measure until the panel is
    // laid out again, whatever size its parts take: the table measures the panel at several
    // sizes before it is laid out.
    layout()->invalidate();
    for (int i = 0; QLayoutItem* item = layout()->itemAt(i); ++i) {
        if (QLayout* row = item->layout())
            row->invalidate();
    }
}

QSize DetailsPanel::PartsSize() const
{
    // The notes ask for no height (they take what is left) but need their least: the
    // parts' wishes and their least sizes together.
    return layout()->totalSizeHint().expandedTo(layout()->totalMinimumSize());
}

QSize DetailsPanel::sizeHint() const
{
    return minimumSize() == maximumSize() ? minimumSize() : QWidget::sizeHint();
}

bool DetailsPanel::hasHeightForWidth() const
{
    return minimumSize() != maximumSize() && QWidget::hasHeightForWidth();
}

void DetailsPanel::Show(int code)
{
    const std::vector<CodeTable::Notation> notations =
        code < 0 ? std::vector<CodeTable::Notation>()
                 : CodeTable::Notations(code, SystemCodePages());
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        auto* line = static_cast<NotationLine*>(lines_[i]);
        const bool used = i < qsizetype(notations.size());
        if (used)
            line->Set(Text(notations[i].label), Text(notations[i].text));
        line->setVisible(used);
    }
    if (code < 0) {
        character_->clear();
        names_->setText(u"Odaberite znak u tablici."_s);
        notes_->clear();
        notes_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        return;
    }
    character_->setText(Text(CodeTable::CellText(code)));
    const QStringList names = Text(CodeTable::Names(code)).split(u'\n');
    names_->setText(u"<b>"_s + names.value(0).toHtmlEscaped() + u"</b><br>"_s +
                    names.value(1).toHtmlEscaped());
    QStringList notes;
    for (const std::string& note : CodeTable::Notes(code))
        notes.append(Text(note).toHtmlEscaped());
    QStringList links;
    for (const int other : CodeTable::SeeAlso(code)) {
        links.append(u"<a href=\"%1\">%2</a>"_s.arg(other).arg(
            Text(CodeTable::AccessibleName(other)).toHtmlEscaped()));
    }
    if (!links.isEmpty())
        notes.append(u"Vidi i: "_s + links.join(u"; "_s));
    notes_->setText(notes.join(u"<br>"_s));
    // Tab reaches the links (Enter follows one); notes without links are no stop for Tab.
    notes_->setTextInteractionFlags(links.isEmpty() ? Qt::LinksAccessibleByMouse
                                                    : Qt::LinksAccessibleByMouse |
                                                          Qt::LinksAccessibleByKeyboard);
}
