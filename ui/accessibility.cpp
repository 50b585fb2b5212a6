#include "accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

using namespace Qt::StringLiterals;

void RegisterWindowAccessibility()
{
    QAccessible::installFactory([](const QString& className, QObject* object) {
        QAccessibleInterface* window = nullptr;
        if ((className == u"Form1"_s || className == u"Form2"_s) && object->isWidgetType())
            window = new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
        return window;
    });
}
