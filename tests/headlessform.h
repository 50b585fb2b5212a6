#pragma once

#include "fieldconversions.h"
#include "messagesink.h"

#include <QString>
#include <QStringList>

// The main window's logic on fields held in memory, with the boxes recorded. Every text set
// is also logged as "TextN=value", in order.
class HeadlessForm : public InMemoryFieldModel {
public:
    void setText(Field field, const std::string& text) override
    {
        setLog << QStringLiteral("Text%1=%2")
                      .arg(static_cast<int>(field) + 1)
                      .arg(QString::fromStdString(text));
        InMemoryFieldModel::setText(field, text);
    }

    void fill(const QStringList& texts)
    {
        for (int i = 0; i < 4; ++i)
            InMemoryFieldModel::setText(Field(i), texts.value(i).toStdString());
    }

    QStringList texts() const
    {
        QStringList list;
        for (int i = 0; i < 4; ++i)
            list << QString::fromStdString(text(Field(i)));
        return list;
    }

    // Each box as its kind ("range", "tooBig" or its title) and the four fields as they
    // stood when it was shown: "range:|1000||".
    QStringList boxes() const
    {
        QStringList list;
        for (const auto& shown : messages.shown) {
            QString kind = QString::fromStdString(shown.message.title);
            if (shown.message == FieldConversions::rangeWarning)
                kind = QStringLiteral("range");
            else if (shown.message == FieldConversions::tooBigError)
                kind = QStringLiteral("tooBig");
            QStringList fields;
            for (const auto& text : shown.fields)
                fields << QString::fromStdString(text);
            list << kind + u':' + fields.join(u'|');
        }
        return list;
    }

    RecordingMessageSink messages{*this};
    FieldConversions form{*this, messages};
    QStringList setLog;
};
