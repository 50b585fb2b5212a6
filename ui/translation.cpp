#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

void InstallQtTranslation()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
#ifdef Q_OS_WIN
    // No Qt is installed beside the Windows program: its texts are built into it.
    const QString folder = u":/translations"_s;
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    if (translator->load(u"qtbase_hr"_s, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
