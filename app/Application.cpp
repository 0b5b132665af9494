#include "Application.h"

#include "platform/db/StoredValues.h"

#include <QIcon>

#include "platform/widgets/ErrorReport.h"

#include <QFont>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

static void initResources()
{
    // The pictures live in the app library's resources; a static library needs them named.
    Q_INIT_RESOURCE(resources);
}

MarvestaApplication::MarvestaApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    mv::stored::holdSystemZone();
    initResources();
    setWindowIcon(QIcon(u":/icons/marvesta.png"_s));
}

bool MarvestaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        mv::ErrorReport::failed(e, mv::OperationFailedText);
    }
    return false;
}

namespace {

bool &terminatedFlag()
{
    static bool terminated = false;
    return terminated;
}

} // namespace

void ApplicationTerminate()
{
    terminatedFlag() = true;
    // exit(), not quit(): quit() first asks every window to close, so the main window would put
    // the exit question and could refuse; the program ends without it.
    QCoreApplication::exit(0);
}

bool ApplicationTerminated()
{
    return terminatedFlag();
}

void ResetApplicationTerminated()
{
    // exit() outside a running loop stays pending on the thread, and every modal run after it
    // would end at once; a message loop that starts and ends clears it.
    if (terminatedFlag() && QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    terminatedFlag() = false;
}

void InstallFontSubstitutions()
{
    const QString installed = u"WenQuanYi Zen Hei"_s;
    for (const QString &family : {u"宋体"_s, u"黑体"_s, u"楷体_GB2312"_s})
        QFont::insertSubstitution(family, installed);
}
