#pragma once

#include <QApplication>

// The program's application object: an exception that escapes an event handler ends that
// handler only; it is reported as a failed operation (mv::ErrorReport), and the program goes on.
class MarvestaApplication : public QApplication {
    Q_OBJECT
public:
    MarvestaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Ends the program (Application.Terminate): stops the message loop, or, before it runs, tells
// the program body not to start it.
void ApplicationTerminate();
bool ApplicationTerminated();
// Tests: forget a previous termination.
void ResetApplicationTerminated();

// Maps the fonts the windows name (宋体, 黑体, 楷体_GB2312) to the installed CJK font.
void InstallFontSubstitutions();
