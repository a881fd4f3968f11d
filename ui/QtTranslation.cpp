/*
 * Installs the framework's Russian catalogue once: it is parented to the application and
 * remembered, or, when it does not load, logged and deleted.
 */
#include "ui/QtTranslation.h"

#include "core/ConsoleOutput.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

bool QTE_InstallQtTranslation()
{
    // Lives as long as the process, so the application never points at a freed catalogue.
    static QPointer<QTranslator> translator;
    // The guarded pointer empties if the translator is ever destroyed, and a later call then loads
    // again.
    if (translator)
        return true;
    auto* catalogue = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!catalogue->load(QLocale(QLocale::Russian, QLocale::Russia), "qt", "_", folder))
    {
        QTE_Printf("QTE_InstallQtTranslation(): нет перевода Qt в %s\n", folder.toUtf8().constData());
        delete catalogue;
        return false;
    }
    QCoreApplication::installTranslator(catalogue);
    translator = catalogue;
    return true;
}
