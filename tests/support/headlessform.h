#pragma once

#include "fieldconversions.h"
#include "fieldsinmemory.h"
#include "messages.h"

#include <QString>
#include <QStringList>

// The main window's logic on fields held in memory, with the boxes recorded.
class HeadlessForm : public InMemoryFieldModel {
public:
    void fill(const QStringList& texts)
    {
        InMemoryFieldModel::fill({texts.value(0).toStdString(), texts.value(1).toStdString(),
                                  texts.value(2).toStdString(), texts.value(3).toStdString()});
    }

    QStringList texts() const
    {
        QStringList list;
        for (int i = 0; i < 4; ++i)
            list << QString::fromStdString(text(Field(i)));
        return list;
    }

    // Every text set since the fill, as "TextN=value", in order.
    QStringList setLog() const
    {
        QStringList log;
        for (const auto& [field, text] : sets)
            log << QStringLiteral("Text%1=%2")
                       .arg(static_cast<int>(field) + 1)
                       .arg(QString::fromStdString(text));
        return log;
    }

    // Each box as its kind ("range", "tooBig" or its title) and the four fields as they
    // stood when it was shown: "range:|1000||".
    QStringList boxes() const
    {
        QStringList list;
        for (const auto& shown : messages.shown) {
            QString kind = QString::fromStdString(shown.message.title);
            if (shown.message == Messages::rangeWarning)
                kind = QStringLiteral("range");
            else if (shown.message == Messages::tooBigError)
                kind = QStringLiteral("tooBig");
            QStringList fields;
            for (const auto& text : shown.fields)
                fields << QString::fromStdString(text);
            list << kind + u':' + fields.join(u'|');
        }
        return list;
    }

    RecordingMessageSink messages{*this};
    FieldConversions conversions{*this, messages};
};
