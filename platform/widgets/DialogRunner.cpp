/*
 * Runs a dialog modally or, once a script is queued or scripted mode is on, shows it without
 * blocking, lets the first queued script drive it and returns the outcome; queue and mode sit in
 * one static shared by all callers.
 */
#include "DialogRunner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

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
} // namespace

int DialogRunner::exec(QDialog *dialog)
{
    if (!state().scripted && state().scripts.isEmpty())
        return dialog->exec();
    QPointer<QDialog> guard(dialog);
    dialog->setResult(QDialog::Rejected);
    bool finished = false;
    int result = QDialog::Rejected;
    auto conn = QObject::connect(dialog, &QDialog::finished, dialog, [&](int r) {
        finished = true;
        result = r;
    });
    dialog->show();
    QApplication::processEvents();
    if (!state().scripts.isEmpty()) {
        // Taken off the queue before it runs, so a dialog that the script itself opens gets the
        // next script.
        Script s = state().scripts.takeFirst();
        s(dialog);
    }
    // The script may have deleted the dialog; the result caught by the lambda is then all that is
    // left.
    if (!guard)
        return result;
    QObject::disconnect(conn);
    if (!finished) {
        dialog->reject();
        return QDialog::Rejected;
    }
    return result;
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
