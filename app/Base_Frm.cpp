#include "Base_Frm.h"

#include "Main_Frm.h"
#include "platform/widgets/Controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace {

QList<TBase_Form *> &registry()
{
    static QList<TBase_Form *> forms;
    return forms;
}

} // namespace

// ---------------------------------------------------------------- KeyPreviewFilter

KeyPreviewFilter::KeyPreviewFilter(QWidget *window, Hook hook) : QObject(window), window_(window), hook_(std::move(hook))
{
    qApp->installEventFilter(this);
}

KeyPreviewFilter::~KeyPreviewFilter()
{
    // qApp is null once the application object is gone, which a window with a longer life can
    // meet.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyPreviewFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        // The pointer serves only as an identity, and a later event may reuse the same address;
        // clearing it on release keeps a new press from passing for the old one.
        current_ = nullptr;
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (w != window_ && !window_->isAncestorOf(w))
        return false;
    // A key press that the control left unhandled travels on to its parents: the window has
    // seen it already.
    if (event == current_ && currentReceiver_ && w != currentReceiver_ && w->isAncestorOf(currentReceiver_))
        return false;
    current_ = event;
    currentReceiver_ = w;
    if (!window_->isEnabled() || !hook_)
        return false;
    return hook_(static_cast<QKeyEvent *>(event));
}

// ---------------------------------------------------------------- TBase_Form

TBase_Form::TBase_Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"Base_Form"_s);
    setWindowTitle(u"Base_Form"_s);
    resize(292, 223);
    QFont f(u"宋体"_s);
    f.setPixelSize(15);
    setFont(f);
    setAttribute(Qt::WA_DeleteOnClose);
    // The lambda makes a virtual call when a key arrives, so an heir's FormKeyDown runs although
    // the filter is made in the base constructor.
    keyPreview_ = new KeyPreviewFilter(this, [this](QKeyEvent *e) { return FormKeyDown(e); });
    registry().append(this);
}

TBase_Form::~TBase_Form()
{
    registry().removeAll(this);
    delete keyPreview_;
    mv::detachFromChildren(this);
}

// A closing form stays registered until its deferred deletion, hence the test of closing_.
QList<TBase_Form *> TBase_Form::openForms()
{
    QList<TBase_Form *> out;
    for (TBase_Form *f : std::as_const(registry()))
        if (!f->closing_)
            out.append(f);
    return out;
}

QWidget *TBase_Form::mdiFrame() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void TBase_Form::showChild()
{
    if (mdiChild_ && Main_Form && Main_Form->MdiArea) {
        QMdiSubWindow *sub = Main_Form->MdiArea->addSubWindow(this);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        Main_Form->MdiArea->setActiveSubWindow(sub);
        return;
    }
    show();
    raise();
    activateWindow();
}

void TBase_Form::bringForward()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        else if (!sub->isVisible())
            sub->show();
        // The form can be hidden on its own while its frame is visible.
        if (isHidden())
            show();
        sub->raise();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        setFocus();
        return;
    }
    if (isMinimized())
        showNormal();
    else if (!isVisible())
        show();
    raise();
    activateWindow();
    setFocus();
}

void TBase_Form::FormClose()
{
    // A modal run's caller still reads the window after the run, and frees it itself.
    if (!modalRun_)
        setAttribute(Qt::WA_DeleteOnClose);
}

bool TBase_Form::FormKeyDown(QKeyEvent *)
{
    return false;
}

void TBase_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        closing_ = false; // shown again after a modal run
        // Enter in an editor must not press a button the window never made its default: the
        // windows give Enter its meaning themselves (next field, or their own save).
        const QList<QPushButton *> buttons = findChildren<QPushButton *>();
        for (QPushButton *b : buttons) {
            if (!b->isDefault())
                b->setAutoDefault(false);
        }
        FormShow();
    }
}

int TBase_Form::exec()
{
    // QDialog::exec frees a delete-on-close window when its loop ends, under the caller that
    // still reads the result from it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QScopedValueRollback modal(modalRun_, true);
    return QDialog::exec();
}

void TBase_Form::discard()
{
    closing_ = true;
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    releaseFrame();
    // The frame takes its child with it.
    if (frame)
        delete frame;
    else
        delete this;
}

void TBase_Form::done(int r)
{
    if (!inDone_) {
        if (!FormCloseQuery())
            return;
        FormClose();
        closing_ = goesOnClose();
    }
    QScopedValueRollback guard(inDone_, true);
    QDialog::done(r);
    if (closing_)
        releaseFrame();
}

void TBase_Form::closeEvent(QCloseEvent *event)
{
    if (!inDone_) {
        if (!FormCloseQuery()) {
            event->ignore();
            return;
        }
        FormClose();
    }
    QScopedValueRollback guard(inDone_, true);
    QDialog::closeEvent(event);
    if (event->isAccepted()) {
        closing_ = goesOnClose();
        if (closing_)
            releaseFrame();
    }
}

void TBase_Form::releaseFrame()
{
    // A child closed from within goes with its frame, as one closed by the frame's close box.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // The window that comes forward keeps the maximised state, as switching windows does.
        const bool maximised = sub->isMaximized();
        QMdiArea *area = sub->mdiArea();
        sub->hide();
        // Deletion is deferred because the frame owns this form, whose own close handling is still
        // running.
        sub->deleteLater();
        if (maximised && area) {
            const QList<QMdiSubWindow *> recent = area->subWindowList(QMdiArea::ActivationHistoryOrder);
            // The history list ends with the latest active window, so it is read backwards: with
            // A, B and this frame, the frame is skipped and B comes forward.
            for (auto it = recent.crbegin(); it != recent.crend(); ++it) {
                if (*it == sub || (*it)->isHidden())
                    continue;
                area->setActiveSubWindow(*it);
                (*it)->showMaximized();
                break;
            }
        }
    }
}

void TBase_Form::keyPressEvent(QKeyEvent *event)
{
    // Inside the main window Esc and Enter do not end the window as they end a dialog.
    if (!isWindow()) {
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->ignore();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}
