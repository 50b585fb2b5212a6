#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

void InstallQtTranslation()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(u"qtbase_hr"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
