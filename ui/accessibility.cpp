#include "accessibility.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QLabel>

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

} // namespace

void RegisterWindowAccessibility()
{
    QAccessible::installFactory([](const QString& className, QObject* object) {
        QAccessibleInterface* window = nullptr;
        if ((className == u"Form1"_s || className == u"Form2"_s) && object->isWidgetType())
            window = new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
        return window;
    });
    QAccessible::installFactory(PictureButtonInterface);
}
