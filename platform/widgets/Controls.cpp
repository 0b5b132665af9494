/*
 * Provides a tree of check boxes, a bar of collapsible headers with buttons, a status bar of
 * panels, a splitter whose drag can be refused, and small helpers for buttons, menus and tree
 * icons. The two bars work by position: the index returned by addHeader() or addPanel() is what
 * their other methods take, and it stays good because entries are only appended. An unknown index
 * gives null, zero, false or an empty text, or the call does nothing.
 */
#include "Controls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitterHandle>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace mv {

// ================================================================ CheckTree

CheckTree::CheckTree(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QTreeWidgetItem *CheckTree::addNode(QTreeWidgetItem *parent, const QString &text, const QVariant &data)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, data);
    // Auto tri-state: a parent's state is worked out from its children, and setting a parent sets
    // its whole branch. A user's click on a partly checked node checks it.
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate) & ~Qt::ItemIsEditable);
    // The box is drawn only once a check state has been set, so even the unchecked state is set
    // explicitly.
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

void CheckTree::setChecked(QTreeWidgetItem *item, bool checked)
{
    if (item)
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Walks the tree from the top, each parent before its children. With one of three children
// checked, the list holds the parent, as partly checked, and then that child.
QList<QTreeWidgetItem *> CheckTree::checkedOrPartial() const
{
    QList<QTreeWidgetItem *> out;
    for (QTreeWidgetItemIterator it(const_cast<CheckTree *>(this)); *it; ++it) {
        if ((*it)->checkState(0) != Qt::Unchecked)
            out.append(*it);
    }
    return out;
}

QList<QTreeWidgetItem *> CheckTree::allNodes() const
{
    QList<QTreeWidgetItem *> out;
    for (QTreeWidgetItemIterator it(const_cast<CheckTree *>(this)); *it; ++it)
        out.append(*it);
    return out;
}

// ================================================================ OutlookBar

OutlookBar::OutlookBar(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget(scroll);
    layout_ = new QVBoxLayout(inner);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Takes the room the opened headers leave.
    layout_->addStretch(1);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
}

int OutlookBar::addHeader(const QString &caption, const QString &objectName)
{
    const int index = int(headers_.size());
    Header h;
    h.title = new QToolButton(this);
    h.title->setText(caption);
    if (!objectName.isEmpty())
        h.title->setObjectName(objectName);
    h.title->setToolButtonStyle(Qt::ToolButtonTextOnly);
    h.title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    h.title->setCheckable(true);
    h.title->setAutoRaise(false);
    h.title->setCursor(Qt::PointingHandCursor);

    h.page = new QWidget(this);
    h.layout = new QVBoxLayout(h.page);
    h.layout->setContentsMargins(4, 8, 4, 8);
    h.layout->setSpacing(8);

    // Before the closing stretch: title, then its page.
    const int at = layout_->count() - 1;
    // The stretch stays last, so `at` is the place just before it: the first header goes to 0 and
    // its page to 1, the second to 2 and 3.
    layout_->insertWidget(at, h.title);
    layout_->insertWidget(at + 1, h.page);
    headers_.append(h);
    // The click has already flipped the button's own checked state; setHeaderOpen() sets it again
    // from `open`, so the two agree. An index is captured because headers_ may move its entries
    // when it grows.
    connect(h.title, &QToolButton::clicked, this, [this, index] { setHeaderOpen(index, !headers_[index].open); });
    updateHeader(index);
    return index;
}

QToolButton *OutlookBar::addButton(int header, const QString &caption, const QIcon &icon, const QString &objectName)
{
    if (header < 0 || header >= headers_.size())
        return nullptr;
    Header &h = headers_[header];
    auto *b = new QToolButton(h.page);
    b->setText(caption);
    b->setIcon(icon);
    if (!objectName.isEmpty())
        b->setObjectName(objectName);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    b->setMinimumSize(60, 60);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    const int index = int(h.buttons.size());
    h.layout->addWidget(b, 0, Qt::AlignHCenter);
    h.buttons.append(b);
    // Both numbers are positions from 0, the second one counted within its header.
    connect(b, &QToolButton::clicked, this, [this, header, index] { Q_EMIT buttonClicked(header, index); });
    return b;
}

int OutlookBar::headerCount() const
{
    return int(headers_.size());
}

int OutlookBar::buttonCount(int header) const
{
    return (header >= 0 && header < headers_.size()) ? int(headers_[header].buttons.size()) : 0;
}

QToolButton *OutlookBar::headerButton(int header) const
{
    return (header >= 0 && header < headers_.size()) ? headers_[header].title : nullptr;
}

QToolButton *OutlookBar::button(int header, int index) const
{
    if (header < 0 || header >= headers_.size())
        return nullptr;
    // value() gives null for an index out of range, which setButtonVisible() and isButtonVisible()
    // rely on.
    return headers_[header].buttons.value(index);
}

void OutlookBar::setHeaderVisible(int header, bool visible)
{
    if (header < 0 || header >= headers_.size())
        return;
    headers_[header].visible = visible;
    updateHeader(header);
}

bool OutlookBar::isHeaderVisible(int header) const
{
    return header >= 0 && header < headers_.size() && headers_[header].visible;
}

void OutlookBar::setButtonVisible(int header, int index, bool visible)
{
    if (QToolButton *b = button(header, index))
        b->setVisible(visible);
}

bool OutlookBar::isButtonVisible(int header, int index) const
{
    const QToolButton *b = button(header, index);
    // isHidden() tells whether the button itself was hidden; isVisible() would also be false while
    // its header is closed or the window is not shown.
    return b && !b->isHidden();
}

void OutlookBar::setHeaderOpen(int header, bool open)
{
    if (header < 0 || header >= headers_.size())
        return;
    headers_[header].open = open;
    updateHeader(header);
}

bool OutlookBar::isHeaderOpen(int header) const
{
    return header >= 0 && header < headers_.size() && headers_[header].open;
}

// Brings the widgets in line with the flags and must follow each change of them. The index is not
// checked here, so callers do it. A hidden header keeps its open flag: shown again, it brings its
// page back.
void OutlookBar::updateHeader(int header)
{
    Header &h = headers_[header];
    h.title->setVisible(h.visible);
    h.title->setChecked(h.open);
    h.page->setVisible(h.visible && h.open);
}

// ================================================================ PanelStatusBar

PanelStatusBar::PanelStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    // One permanent strip takes the whole bar, so that the panels stand from the left edge and a
    // temporary status message never hides them.
    auto *strip = new QWidget(this);
    strip_ = new QHBoxLayout(strip);
    strip_->setContentsMargins(0, 0, 0, 0);
    strip_->setSpacing(0);
    // This stretch has no weight of its own: it takes the spare room only when no panel does, and
    // it stays last.
    strip_->addStretch(0);
    addPermanentWidget(strip, 1);
}

int PanelStatusBar::addPanel(int width, const QString &objectName)
{
    auto *label = new QLabel(this);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setContentsMargins(3, 0, 3, 0);
    if (width > 0)
        label->setFixedWidth(width);
    // A panel without a fixed width gets stretch 1 and shares the spare room with others like it.
    // The first panel goes in at position 0, as the strip then holds only the stretch.
    strip_->insertWidget(strip_->count() - 1, label, width > 0 ? 0 : 1);
    panels_.append(label);
    return int(panels_.size()) - 1;
}

void PanelStatusBar::setPanelText(int panel, const QString &text)
{
    if (QLabel *l = panels_.value(panel))
        l->setText(text);
}

QString PanelStatusBar::panelText(int panel) const
{
    const QLabel *l = panels_.value(panel);
    return l ? l->text() : QString();
}

// ================================================================ Splitter

namespace {

// A handle whose drag asks the splitter's hook before the pane before it takes a new size.
class VetoHandle : public QSplitterHandle {
public:
    VetoHandle(Qt::Orientation o, Splitter *parent) : QSplitterHandle(o, parent), splitter_(parent) {}

protected:
    // These handlers do not call the base class, so its own drag does not run beside this one and
    // a drag moves the handle only with the hook's consent.
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton) {
            pressed_ = true;
            // Where in the handle the press fell. Taking it off each later position keeps the
            // handle from jumping to the pointer.
            offset_ = pick(e->position().toPoint());
        }
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!pressed_ || !(e->buttons() & Qt::LeftButton))
            return;
        // The splitter's coordinates are used because the handle itself moves during the drag.
        const QPoint inSplitter = splitter_->mapFromGlobal(e->globalPosition().toPoint());
        const int pos = pick(inSplitter) - offset_;
        const int idx = splitter_->indexOf(this);
        // Handle 0 has no pane before it; handle 1 follows pane 0, and so on.
        if (idx <= 0)
            return;
        const QWidget *pane = splitter_->widget(idx - 1);
        const int start = pick(pane->geometry().topLeft());
        // Pressed 2 pixels into the handle, with the pointer now at 152 and the pane starting at
        // 0, `pos` is 150 and so is the new size.
        const int newSize = pos - start;
        // Without a hook each size is allowed. A refused size leaves the pane as it is, and the
        // next move asks again; moveSplitter() may still hold an allowed one to the panes' limits.
        if (!splitter_->canResize || splitter_->canResize(newSize))
            moveSplitter(pos);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            pressed_ = false;
    }

private:
    int pick(const QPoint &p) const { return orientation() == Qt::Horizontal ? p.x() : p.y(); }
    Splitter *splitter_;
    bool pressed_ = false;
    int offset_ = 0;
};

} // namespace

Splitter::Splitter(Qt::Orientation o, QWidget *parent) : QSplitter(o, parent)
{
    setOpaqueResize(true);
    setChildrenCollapsible(false);
}

QSplitterHandle *Splitter::createHandle()
{
    return new VetoHandle(orientation(), this);
}

// Does from code what dragging the first handle does, with the same question to the hook. False
// means fewer than two panes or a refusal; true does not promise the exact size, since
// moveSplitter() keeps to the panes' limits.
bool Splitter::dragTo(int newSize)
{
    if (count() < 2)
        return false;
    if (canResize && !canResize(newSize))
        return false;
    const QWidget *pane = widget(0);
    const int start = orientation() == Qt::Horizontal ? pane->geometry().left() : pane->geometry().top();
    moveSplitter(start + newSize, 1);
    return true;
}

// ================================================================ strip buttons

QToolButton *addStripButton(QWidget *parent, QHBoxLayout *strip, const QString &name, const QString &text,
                            const QIcon &icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setIcon(icon);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFixedSize(70, 25);
    b->setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    strip->addWidget(b);
    return b;
}

QAction *addMenuAction(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// `parent` must not be null, as its style supplies the icon. Passing true for `autoDefault` leaves
// Qt's own setting, which is on inside a dialog.
QPushButton *newBarButton(QWidget *parent, const QString &name, const QString &caption, QStyle::StandardPixmap icon,
                          bool autoDefault)
{
    auto *b = new QPushButton(parent->style()->standardIcon(icon), caption, parent);
    b->setObjectName(name);
    if (!autoDefault)
        b->setAutoDefault(false);
    return b;
}

// Gives the inactive state the selection colours of the active one, so that a selected row looks
// the same when the window loses focus. The colours are copied at the call and do not follow a
// later change of the active ones.
void keepSelectionVisible(QAbstractItemView *view)
{
    QPalette pal = view->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(pal);
}

// ================================================================ tree node icons

namespace {

// The icon of a node showing `image`, and `selectedImage` while selected, as iconOf draws them.
QIcon nodeIcon(int image, int selectedImage, QIcon (*iconOf)(int))
{
    const QIcon normal = iconOf(image);
    const QIcon selected = iconOf(selectedImage);
    QIcon icon;
    for (const QSize &size : normal.availableSizes())
        icon.addPixmap(normal.pixmap(size), QIcon::Normal);
    for (const QSize &size : selected.availableSizes())
        icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    // With no pixmaps to copy, the unselected icon serves for both states.
    if (icon.isNull())
        icon = normal;
    return icon;
}

} // namespace

void setTreeNodeImages(QTreeWidgetItem *item, int image, int selectedImage, QIcon (*iconOf)(int))
{
    item->setData(0, TreeImageRole, image);
    item->setData(0, TreeSelectedImageRole, selectedImage);
    // Made once per pair of pictures: a tree shows thousands of nodes with a handful of pairs,
    // and combining the pictures again for each node cost more than making the nodes.
    struct Made {
        QIcon (*iconOf)(int);
        int image;
        int selectedImage;
        QIcon icon;
    };
    static QList<Made> made;
    // The function is part of the key, since the same numbers can stand for other pictures in
    // another one. The list is shared by all trees and only grows, by one entry per combination.
    for (const Made &m : std::as_const(made)) {
        if (m.iconOf == iconOf && m.image == image && m.selectedImage == selectedImage) {
            item->setIcon(0, m.icon);
            return;
        }
    }
    made.append({iconOf, image, selectedImage, nodeIcon(image, selectedImage, iconOf)});
    item->setIcon(0, made.last().icon);
}

// findChildren() goes down all levels, so children of children are reached too. Their connections
// into `owner` are cut, whatever the signal, and so is its event filter on them; connections to
// other objects stay, and children added later are not covered.
void detachFromChildren(QObject *owner)
{
    const QList<QObject *> below = owner->findChildren<QObject *>();
    for (QObject *child : below) {
        QObject::disconnect(child, nullptr, owner, nullptr);
        child->removeEventFilter(owner);
    }
}

} // namespace mv
