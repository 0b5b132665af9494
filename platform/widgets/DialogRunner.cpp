#include "DialogRunner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace mv {

namespace {
struct RunnerState {
    QList<DialogRunner::Script> scripts;
    bool scripted = false;
};
RunnerState &state()
{
    static RunnerState s;
    return s;
}

// Gives the activation back to the window that had it before a dialog, as the window manager
// does when a dialog closes (the offscreen platform of the suites does not).
void giveActivationBack(QWidget *previous)
{
    if (!previous || !previous->isVisible() || QApplication::activeWindow() == previous)
        return;
    previous->activateWindow();
    QCoreApplication::processEvents();
}

// Hands the dialog to the script once its own modal loop runs (deeper than the caller's loop),
// it is the active window and nothing modal is above it (a box its show handler opened is
// answered first); then closes it when the script left it open.
void answerWhenRunning(QDialog *dialog, const DialogRunner::Script &script, int callerLevel,
                       QPointer<QWidget> previous)
{
    QTimer::singleShot(0, dialog, [dialog, script, callerLevel, previous]() mutable {
        if (!dialog->isVisible())
            return; // its run ended without the script
        if (QThread::currentThread()->loopLevel() <= callerLevel || QApplication::activeModalWidget() != dialog) {
            answerWhenRunning(dialog, script, callerLevel, previous);
            return;
        }
        if (QApplication::activeWindow() != dialog) {
            // A window activated in the meantime is the one the dialog came over.
            if (QApplication::activeWindow())
                previous = QApplication::activeWindow();
            dialog->activateWindow();
            answerWhenRunning(dialog, script, callerLevel, previous);
            return;
        }
        QPointer<QDialog> guard(dialog);
        if (script)
            script(dialog);
        if (guard && dialog->isVisible()) {
            dialog->reject();
            // A window that refuses to close (a pending edit) is closed as the test left it.
            if (guard && dialog->isVisible())
                dialog->QDialog::done(QDialog::Rejected);
        }
        giveActivationBack(previous);
    });
}
} // namespace

int DialogRunner::exec(QDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    if (state().scripted || !state().scripts.isEmpty())
        answerInsideLoop(dialog, state().scripts.isEmpty() ? Script() : state().scripts.takeFirst());
    return dialog->exec();
}

void DialogRunner::answerInsideLoop(QDialog *dialog, Script script)
{
    QWidget *previous = QApplication::activeWindow();
    if (!previous && dialog->parentWidget())
        previous = dialog->parentWidget()->window();
    answerWhenRunning(dialog, script, QThread::currentThread()->loopLevel(), previous);
}

void DialogRunner::push(Script script)
{
    state().scripts.append(std::move(script));
}

int DialogRunner::pending()
{
    return int(state().scripts.size());
}

void DialogRunner::clear()
{
    state().scripts.clear();
}

void DialogRunner::setScripted(bool on)
{
    state().scripted = on;
}

bool DialogRunner::scripted()
{
    return state().scripted;
}

} // namespace mv
