#include "accessibility.h"

#include "announcement.h"
#include "gridaccessibility.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextLayout>
#include <QValidator>
#include <QWidget>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A picture (a label) that carries an action, the main window's "?", is a button to assistive
// technology, named by its accessible name; pressing it triggers the action, as a click on
// the picture does, and the action's shortcut is its key binding.
class PictureButton : public QAccessibleWidget {
public:
    explicit PictureButton(QWidget* picture) : QAccessibleWidget(picture, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            action()->trigger();
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        const QKeySequence shortcut = action()->shortcut();
        if (name != pressAction() || shortcut.isEmpty())
            return {};
        return {shortcut.toString(QKeySequence::NativeText)};
    }

private:
    QAction* action() const { return widget()->actions().constFirst(); }
};

QAccessibleInterface* PictureButtonInterface(const QString& className, QObject* object)
{
    if (className != u"QLabel"_s)
        return nullptr;
    auto* picture = static_cast<QLabel*>(object);
    return picture->actions().isEmpty() ? nullptr : new PictureButton(picture);
}

constexpr char hiddenProperty[] = "hiddenFromScreenReaders";
constexpr char windowProperty[] = "shownAsWindowToScreenReaders";
constexpr char readWholeProperty[] = "readWholeWhenShown";
constexpr char cellByCellProperty[] = "readCellByCell";

bool IsHidden(const QAccessibleInterface* control)
{
    return control->object() && control->object()->property(hiddenProperty).toBool();
}

// A window whose hidden controls are left out of its children. One to be read whole when it
// appears is an alert: Orca 43 says only the name and role of a frame or dialog as it
// appears, and of a dialog's labels it reads only those of three words or more, while it
// reads every label of an alert.
class WindowAccessibility : public QAccessibleWidget {
public:
    explicit WindowAccessibility(QWidget* window) : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    QAccessible::Role role() const override
    {
        return widget()->property(readWholeProperty).toBool() ? QAccessible::AlertMessage
                                                              : QAccessible::Window;
    }

    int childCount() const override { return Shown().size(); }
    QAccessibleInterface* child(int index) const override { return Shown().value(index); }
    int indexOfChild(const QAccessibleInterface* control) const override
    {
        const QList<QAccessibleInterface*> shown = Shown();
        const auto found = std::find(shown.begin(), shown.end(), control);
        return found == shown.end() ? -1 : int(found - shown.begin());
    }

private:
    QList<QAccessibleInterface*> Shown() const
    {
        QList<QAccessibleInterface*> shown;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* control = QAccessibleWidget::child(i);
            if (control && !IsHidden(control))
                shown.append(control);
        }
        return shown;
    }
};

// A line edit as Qt 6.4 presents it to screen readers, but for its text attributes: one
// run without attributes covers the whole text. Qt 6.4's own interface (QAccessibleLineEdit)
// answers attributes() at an offset with a run of no length there, "(0-0) … (7-7)", and
// Orca 43 builds the line it speaks from the runs, so it dropped each field's last
// character. The row "Qt's own line edit '200'" of tst_accessibility's
// oneAttributeRunCoversAFieldsText expects Qt's answer to fail: once a Qt upgrade makes that
// row pass, this class is no longer needed.
class LineEditAccessibility : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessibility(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(u"textChanged(QString)"_s);
        addControllingSignal(u"returnPressed()"_s);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override
    {
        QString text = which == QAccessible::Value ? edit()->displayText() : QString();
        if (text.isEmpty())
            text = QAccessibleWidget::text(which);
        if (text.isEmpty() && which == QAccessible::Description)
            text = edit()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text which, const QString& text) override
    {
        if (which != QAccessible::Value) {
            QAccessibleWidget::setText(which, text);
            return;
        }
        QString accepted = text;
        int position = 0;
        if (edit()->validator() &&
            edit()->validator()->validate(accepted, position) != QValidator::Acceptable)
            return;
        edit()->setText(accepted);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // Orca joins the runs into the line it speaks; runs of no length made it one character
    // short.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return edit()->displayText().mid(startOffset, endOffset - startOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(AtCursor(offset), boundary, startOffset,
                                                          endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        return QAccessibleTextInterface::textAfterOffset(AtCursor(offset), boundary, startOffset,
                                                         endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        return QAccessibleTextInterface::textAtOffset(AtCursor(offset), boundary, startOffset,
                                                      endOffset);
    }

    int characterCount() const override { return int(edit()->displayText().size()); }

    // Where the character's cell lies along the laid-out text, from the field's top-left
    // corner, as Qt's own line edit reports it.
    QRect characterRect(int offset) const override
    {
        const QString character = text(offset, offset + 1);
        if (character.isEmpty())
            return {};
        QTextLayout layout(edit()->displayText(), edit()->font());
        QTextOption option;
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        option.setTextDirection(edit()->layoutDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QFontMetrics metrics(edit()->font());
        const QPoint topLeft(int(line.cursorToX(offset)), edit()->textMargins().top());
        return {edit()->mapToGlobal(topLeft),
                QSize(metrics.horizontalAdvance(character), metrics.height())};
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index != 0)
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + int(edit()->selectedText().size());
    }

    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }

    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }

    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }

    void insertText(int offset, const QString& text) override
    {
        edit()->setText(edit()->text().insert(offset, text));
    }

    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    // Offset -2 stands for the cursor's position.
    int AtCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

// An announcement, which screen readers speak as it appears.
class AnnouncementAccessibility : public QAccessibleWidget {
public:
    explicit AnnouncementAccessibility(Announcement* announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text which) const override
    {
        if (which == QAccessible::Name)
            return static_cast<Announcement*>(widget())->text();
        return QAccessibleWidget::text(which);
    }
};

} // namespace

void RegisterAccessibility()
{
    QAccessible::installFactory([](const QString& className, QObject* object) {
        QAccessibleInterface* control = nullptr;
        if (object->isWidgetType() && object->property(windowProperty).toBool())
            control = new WindowAccessibility(static_cast<QWidget*>(object));
        else if (className == u"QLineEdit"_s)
            control = new LineEditAccessibility(static_cast<QLineEdit*>(object));
#if QT_CONFIG(accessibility_atspi_bridge)
        // qobject_cast, not static_cast: the grid is asked for again while it is destroyed,
        // when it is a QTableView no longer.
        else if (auto* grid = qobject_cast<QTableView*>(object);
                 grid && object->property(cellByCellProperty).toBool())
            control = GridInterface(grid);
#endif
        else if (className == u"Announcement"_s)
            control = new AnnouncementAccessibility(static_cast<Announcement*>(object));
        return control;
    });
    QAccessible::installFactory(PictureButtonInterface);
}

void ShowAsWindowToScreenReaders(QWidget* window)
{
    window->setProperty(windowProperty, true);
}

void HideFromScreenReaders(QWidget* control)
{
    control->setProperty(hiddenProperty, true);
}

void ReadCellByCell(QTableView* grid)
{
    grid->setProperty(cellByCellProperty, true);
}

void ReadWholeWhenShown(QWidget* window)
{
    window->setProperty(readWholeProperty, true);
}
