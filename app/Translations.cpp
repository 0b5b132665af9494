/*
 * Installs Qt's Chinese texts once for the whole application; the application object must exist
 * first, as it owns the translator.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool LoadQtTranslations()
{
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(u"translations"_s);
    for (const QString &dir : {beside, QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (t->load(u"qtbase_zh_CN"_s, dir)) {
            QCoreApplication::installTranslator(t);
            // Set only after a successful load, so a call after a failure searches the folders
            // again.
            translator = t;
            return true;
        }
    }
    delete t;
    return false;
}
