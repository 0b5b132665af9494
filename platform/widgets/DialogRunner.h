#pragma once

#include <QList>
#include <functional>

class QDialog;

namespace mv {

// Every modal dialog of the program runs through here: QDialog::exec(), with the dialog kept
// alive after its run whatever its attributes, so that the caller can read it; the caller frees it.
// A test queues scripts: the next dialog runs its real exec and the script is handed the dialog
// from inside that modal loop, where it types and clicks as a user would. The result is the
// dialog's own when the script ended it (accept, reject, done), else Rejected after closing it.
class DialogRunner {
public:
    using Script = std::function<void(QDialog *)>;

    static int exec(QDialog *dialog);

    // Tests: queue the script for the next dialog.
    static void push(Script script);
    static int pending();
    static void clear();
    // Tests: whether scripted mode is on (dialogs without a script are rejected at once).
    static void setScripted(bool on);
    static bool scripted();
    // Tests: hands the dialog to the script from inside its modal loop once it runs (call it
    // just before the dialog's exec); the dialog is closed when the script leaves it open.
    static void answerInsideLoop(QDialog *dialog, Script script);
};

} // namespace mv
