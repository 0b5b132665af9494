/*
 * Catches Enter through an event filter on the whole application and moves the focus along links
 * stored per editor. A key press goes from the filter to advance(), which finds the chained editor
 * around the focus widget and then either runs its action or focuses its successor. Editors are
 * held by guarded pointers, so one that was destroyed counts as unable to take the focus.
 */
#include "EnterChain.h"

#include "DataEditors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace mv {

EnterChain::EnterChain(QWidget *window) : QObject(window), window_(window)
{
    qApp->installEventFilter(this);
}

EnterChain::~EnterChain()
{
    // The application object may already be gone when a late window is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

void EnterChain::add(QWidget *editor)
{
    if (editor && !editors_.contains(editor))
        editors_.append(editor);
}

EnterChain &EnterChain::sequence(const QList<QWidget *> &editors)
{
    for (qsizetype i = 0; i < editors.size(); ++i) {
        add(editors[i]);
        // Only the successor is written, so a fallback or action set earlier on the same editor
        // survives.
        if (i + 1 < editors.size())
            links_[editors[i]].next = editors[i + 1];
    }
    return *this;
}

EnterChain &EnterChain::link(QWidget *editor, QWidget *next, QWidget *fallback)
{
    add(editor);
    add(next);
    add(fallback);
    // Both targets are overwritten: leaving out the fallback clears an earlier one, while an
    // action stays.
    Link &l = links_[editor];
    l.next = next;
    l.fallback = fallback;
    return *this;
}

EnterChain &EnterChain::finish(QWidget *editor, std::function<void()> action)
{
    add(editor);
    links_[editor].action = std::move(action);
    return *this;
}

EnterChain &EnterChain::colourFocus(const QColor &colour)
{
    QList<QWidget *> editors;
    for (const QPointer<QWidget> &e : std::as_const(editors_))
        if (e)
            editors << e;
    // The list is a snapshot, so editors chained after this call are not in it. The chain becomes
    // the parent of the colouring object, which therefore goes away with it.
    if (QObject *colourer = installFocusColouring(window_, colour, editors))
        colourer->setParent(this);
    return *this;
}

bool EnterChain::canTakeFocus(const QWidget *w) const
{
    // Visibility is asked relative to the window, so the answer also holds before the window is
    // shown.
    return w && w->isEnabled() && w->isVisibleTo(window_) && w->focusPolicy() != Qt::NoFocus;
}

QWidget *EnterChain::focusedEditor() const
{
    // The focus may sit in a part of the editor (the line edit of a combo box).
    for (QWidget *w = QApplication::focusWidget(); w && w != window_; w = w->parentWidget()) {
        if (editors_.contains(w))
            return window_->isAncestorOf(w) ? w : nullptr;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool EnterChain::eventFilter(QObject *watched, QEvent *event)
{
    // Seen once, at the widget that holds the focus, before the window's own key handling.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return advance();
    }
    return false;
}

QWidget *EnterChain::successor(QWidget *editor) const
{
    const auto first = links_.constFind(editor);
    if (first == links_.cend())
        return nullptr;
    QWidget *candidate = first->next;
    if (!canTakeFocus(candidate) && canTakeFocus(first->fallback))
        candidate = first->fallback;
    // Pass over editors that cannot take the focus, once round the chain at most.
    for (qsizetype steps = 0; candidate && !canTakeFocus(candidate) && steps < editors_.size(); ++steps) {
        const auto l = links_.constFind(candidate);
        if (l == links_.cend())
            return nullptr;
        // The fallback is followed only when it can take the focus and the next cannot; otherwise
        // the walk goes on along the next links. With A to B to C and B disabled without a
        // fallback, Enter in A lands on C.
        candidate = canTakeFocus(l->next) || !canTakeFocus(l->fallback) ? l->next.data() : l->fallback.data();
    }
    return canTakeFocus(candidate) ? candidate : nullptr;
}

bool EnterChain::advance()
{
    QWidget *editor = focusedEditor();
    if (!editor)
        return false;
    // A copy, so the action stays alive even if it relinks the editor or destroys the chain.
    const Link l = links_.value(editor);
    if (l.action) {
        l.action();
        return true;
    }
    if (QWidget *next = successor(editor))
        next->setFocus(Qt::TabFocusReason);
    // Enter counts as handled even when there is nowhere to go, so the window does not act on it.
    return true;
}

} // namespace mv
