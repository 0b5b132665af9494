#include "Translations.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// Texts of Qt's file dialogs that its Chinese translation of this Qt version does not hold: the
// kinds of entry of the file list (a folder showed as "Folder").
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const QHash<QByteArray, QString> kinds{
            {"Folder", u"文件夹"_s}, {"File Folder", u"文件夹"_s}, {"Drive", u"驱动器"_s},
            {"File", u"文件"_s},     {"%1 File", u"%1 文件"_s},     {"Shortcut", u"快捷方式"_s},
            {"Alias", u"别名"_s},    {"Unknown", u"未知"_s},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 && qstrcmp(context, "QFileSystemModel") != 0)
            return {};
        return kinds.value(QByteArray(sourceText));
    }
};

} // namespace

void UseChineseLocale()
{
    // Qt reads the system locale from these variables, LC_ALL first; the C library follows them
    // where the system has the locale, and stays as it was where not.
    qputenv("LC_ALL", "zh_CN.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

bool LoadQtTranslations()
{
    static QTranslator *translator = nullptr;
    static QTranslator *missing = nullptr;
    if (translator)
        return true;
    // Installed first, so that Qt's own translation, searched before it, wins where it has a text.
    if (!missing) {
        missing = new MissingQtTexts(QCoreApplication::instance());
        QCoreApplication::installTranslator(missing);
    }
    auto *t = new QTranslator(QCoreApplication::instance());
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(u"translations"_s);
    for (const QString &dir : {beside, QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (t->load(u"qtbase_zh_CN"_s, dir)) {
            QCoreApplication::installTranslator(t);
            translator = t;
            return true;
        }
    }
    delete t;
    return false;
}
