#include "Application.h"

#include <QIcon>

#include "Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

#include <QFont>

using namespace Qt::StringLiterals;

static void initResources()
{
    // The pictures live in the app library's resources; a static library needs them named.
    Q_INIT_RESOURCE(resources);
}

MarvestaApplication::MarvestaApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    initResources();
    setWindowIcon(QIcon(u":/icons/marvesta.png"_s));
}

bool MarvestaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const mv::SilentAbort &) {
    } catch (const mv::Abort &) {
    } catch (const mv::DbError &e) {
        MsgError(e.text());
    } catch (const std::exception &e) {
        MsgError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void InstallFontSubstitutions()
{
    const QString installed = u"WenQuanYi Zen Hei"_s;
    for (const QString &family : {u"宋体"_s, u"黑体"_s, u"楷体_GB2312"_s})
        QFont::insertSubstitution(family, installed);
}
