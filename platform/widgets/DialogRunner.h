#pragma once

#include <QList>
#include <functional>

class QDialog;

namespace mv {

// Every modal dialog of the program runs through here. In the program it is QDialog::exec();
// a test queues scripts: the next dialog is shown without a modal loop and handed to the script,
// which types and clicks as a user would. The result is the dialog's own when the script ended
// it (accept, reject, done), else Rejected after closing it.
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
};

} // namespace mv
