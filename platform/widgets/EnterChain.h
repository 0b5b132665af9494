#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace mv {

// The Enter key chain through a window's editors: Enter in a chained editor moves the focus to
// its successor. A successor that is disabled or hidden is passed over: the link's fallback
// takes its place when one is given ("next, or this one when the next is disabled"), else the
// successor's own successor, and so on. An editor may end the chain with an action (press OK).
// The chain sees the Enter key before the window does; a key that is not Enter, or Enter outside
// the chain, is left to the window.
class EnterChain : public QObject {
    Q_OBJECT
public:
    explicit EnterChain(QWidget *window);
    ~EnterChain() override;

    // Each editor's successor is the one after it; the last has none (see finish()).
    EnterChain &sequence(const QList<QWidget *> &editors);
    // `editor`'s successor is `next`, or `fallback` when `next` cannot take the focus.
    EnterChain &link(QWidget *editor, QWidget *next, QWidget *fallback = nullptr);
    // Enter in `editor` runs `action` instead of moving on.
    EnterChain &finish(QWidget *editor, std::function<void()> action);
    // The chained editors get `colour` while they hold the focus, and their own colour back after.
    EnterChain &colourFocus(const QColor &colour = QColor(255, 255, 0));

    // The chained editor that holds the focus (the box of a combo box's line edit), or null.
    QWidget *focusedEditor() const;
    // Where Enter in `editor` sends the focus (null: nowhere).
    QWidget *successor(QWidget *editor) const;
    // Enter in the focused editor; false when no chained editor has the focus.
    bool advance();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Link {
        QPointer<QWidget> next;
        QPointer<QWidget> fallback;
        std::function<void()> action;
    };
    bool canTakeFocus(const QWidget *w) const;
    void add(QWidget *editor);

    QWidget *window_;
    QList<QPointer<QWidget>> editors_;
    QHash<const QWidget *, Link> links_;
};

} // namespace mv
