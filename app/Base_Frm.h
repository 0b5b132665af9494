#pragma once

#include "OpenWindows.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QKeyEvent;

// Key preview: lets a window see key presses before the control that has the focus, as the
// windows of this program expect for their Enter-to-next-field handling. The hook is called
// once per key press aimed at a widget inside `window` (or the window itself); returning true
// consumes the key.
class KeyPreviewFilter : public QObject {
    Q_OBJECT
public:
    using Hook = std::function<bool(QKeyEvent *)>;
    KeyPreviewFilter(QWidget *window, Hook hook);
    ~KeyPreviewFilter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    Hook hook_;
    const QEvent *current_ = nullptr;   // the key press being delivered (propagation to parents)
    QPointer<QWidget> currentReceiver_;
};

// Base of the program's windows: the common caption, size and font, key preview, and a window
// that frees itself when it is closed. Dialogs are made with `new` and run through
// mv::DialogRunner::exec; a window run modally is not freed by its run: the routine that runs it
// reads it and frees it. MDI children (see setMdiChild) are shown inside the main window.
//
// The window handlers of the layouts are virtual hooks here: FormShow (each time the window is
// shown), FormCloseQuery (may the window close? asked for the close box, close(), accept() and
// reject() alike), FormClose (the window is closing; frees it), FormKeyDown (key preview).
// Heirs that override one call the inherited hook where they add their own.
class TBase_Form : public QDialog {
    Q_OBJECT
public:
    explicit TBase_Form(QWidget *parent = nullptr);
    ~TBase_Form() override;

    // Shown inside the main window's MDI area rather than as a window of its own.
    bool isMdiChild() const { return mdiChild_; }
    // Shows a newly made window: MDI children in the main window (maximised), others as
    // modeless windows. ShowChildForm calls it.
    void showChild();
    // The window's MDI frame inside the main window, or null.
    QWidget *mdiFrame() const;
    // Brings an open window forward: restores it when minimised, shows it when hidden, raises
    // it and gives it the focus.
    void bringForward();

    // The open windows of this class family in the order they were made (closed ones left out).
    static QList<TBase_Form *> openForms();
    // Asks the window whether it may close, as its close would (a pending edit puts its
    // question), without closing it.
    bool CloseQuery() { return FormCloseQuery(); }
    bool isClosing() const { return closing_; }
    // Frees the window at once, without asking whether it may close, together with its MDI
    // frame; the window that comes forward keeps the maximised state.
    void discard();

    // Runs the window modally; it stays alive after the run (see above).
    int exec() override;
    void done(int r) override;

protected:
    void setMdiChild(bool on) { mdiChild_ = on; }

    virtual void FormShow() {}
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose();
    virtual bool FormKeyDown(QKeyEvent *event);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void releaseFrame();
    // Whether the window goes once it has closed: a modal run's caller frees it, or it frees itself.
    bool goesOnClose() const { return modalRun_ || testAttribute(Qt::WA_DeleteOnClose); }

    bool mdiChild_ = false;
    bool modalRun_ = false;
    bool closing_ = false;
    bool inDone_ = false;
    KeyPreviewFilter *keyPreview_;
};
