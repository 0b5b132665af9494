/*
 * Applies a schema plan while a small modal window shows the progress. RunSchemaUpdate shows the
 * window, then runs the plan on a worker thread with its own connection and waits in a local event
 * loop. Each step reported by the worker is posted to the GUI thread, where setStep changes the
 * labels and the bar. A failure is carried back from the worker and thrown again in the caller
 * once the thread has ended.
 */
#include "SchemaUpdate_Frm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>
#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

TSchemaUpdate_Form::TSchemaUpdate_Form(bool fills, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"SchemaUpdate_Frm"_s);
    setWindowTitle(u"更新数据库"_s);
    setWindowModality(Qt::ApplicationModal);
    Lbl_Task = new QLabel(fills ? u"正在根据已有单据计算库存余额，单据多时需要一些时间，请稍候……"_s
                                : u"正在把数据库更新到本版本的结构，请稍候……"_s,
                          this);
    Lbl_Task->setObjectName(u"Lbl_Task"_s);
    Lbl_Task->setWordWrap(true);
    Lbl_Step = new QLabel(u"正在准备"_s, this);
    Lbl_Step->setObjectName(u"Lbl_Step"_s);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(u"ProgressBar"_s);
    ProgressBar->setAccessibleName(u"进度"_s);
    ProgressBar->setRange(0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Lbl_Task);
    layout->addWidget(Lbl_Step);
    layout->addWidget(ProgressBar);
    setMinimumWidth(420);
}

// With done 2 of total 5 the bar reads 2/5 and shows `text`; with done 5 it reads 5/5 and the
// label says 完成.
void TSchemaUpdate_Form::setStep(int done, int total, const QString &text)
{
    // A single step tells nothing of how far it is: the bar runs as a busy sign instead.
    if (total < 2) {
        ProgressBar->setRange(0, 0);
    } else {
        ProgressBar->setRange(0, total);
        ProgressBar->setValue(done);
        ProgressBar->setFormat(u"%1/%2"_s.arg(done).arg(total));
    }
    Lbl_Step->setText(done >= total ? u"完成"_s : text);
}

// The work cannot be stopped halfway: the window goes when it ends.
void TSchemaUpdate_Form::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

// Escape reaches a QDialog through reject() and not through closeEvent, so both have to be
// blocked.
void TSchemaUpdate_Form::reject() {}

QStringList RunSchemaUpdate(mv::Connection &connection, const mv::SchemaPlan &plan)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return mv::applySchemaUpdate(connection, plan);

    TSchemaUpdate_Form window(plan.fills());
    window.show();
    // Painted once before the work starts, so that it shows from the first moment.
    QElapsedTimer shown;
    shown.start();
    // Ends once the window is on screen, or after about 500 ms where the platform never reports it
    // exposed.
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && shown.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    window.repaint();

    const mv::ConnectionParams params = connection.params();
    QStringList did;
    std::exception_ptr failure;
    // `params` is copied, while `plan`, `did`, `failure` and `window` are used by reference; they
    // stay valid because this function does not return before the thread has ended.
    std::unique_ptr<QThread> worker(QThread::create([&, params] {
        try {
            mv::Connection own(u"schema-update"_s);
            own.open(params);
            did = mv::applySchemaUpdate(own, plan, [&window](int done, int total, const QString &text) {
                // Widgets may be touched on the GUI thread only, hence the queued call.
                QMetaObject::invokeMethod(&window, [&window, done, total, text] { window.setStep(done, total, text); },
                                          Qt::QueuedConnection);
            });
        } catch (...) {
            // An exception leaving the thread function would end the program.
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Connected before start(), so that even a very short run ends the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Input waits until the database is ready; the window is repainted meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // After wait() the worker no longer writes `did` or `failure`, so both can be read here.
    worker->wait();
    window.hide();
    if (failure)
        std::rethrow_exception(failure);
    return did;
}
