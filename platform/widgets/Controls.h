#pragma once

#include <QIcon>
#include <QList>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QLabel;
class QVBoxLayout;

namespace mv {

// Tree of check boxes (TRzCheckTree): a parent is checked when all its children are, partly
// checked when some are, and checking a parent checks or clears its whole branch.
class CheckTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CheckTree(QWidget *parent = nullptr);
    // A new node under `parent` (nullptr: top level) carrying `data` in Qt::UserRole.
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &text, const QVariant &data = {});
    static Qt::CheckState state(QTreeWidgetItem *item) { return item->checkState(0); }
    // Sets a node; parents and children follow the tri-state rules.
    void setChecked(QTreeWidgetItem *item, bool checked);
    // Every node whose state is checked or partly checked, in tree order.
    QList<QTreeWidgetItem *> checkedOrPartial() const;
    QList<QTreeWidgetItem *> allNodes() const;
};

// Navigation bar (TmxOutlookBarPro): headers, each over a column of large buttons (icon above
// caption). Every header starts opened; clicking a header opens or closes its buttons. The bar
// scrolls when the opened headers do not fit. Headers and buttons can be hidden one by one.
class OutlookBar : public QWidget {
    Q_OBJECT
public:
    explicit OutlookBar(QWidget *parent = nullptr);
    int addHeader(const QString &caption, const QString &objectName = {});
    QToolButton *addButton(int header, const QString &caption, const QIcon &icon = {}, const QString &objectName = {});
    int headerCount() const;
    int buttonCount(int header) const;
    QToolButton *headerButton(int header) const;
    QToolButton *button(int header, int index) const;
    void setHeaderVisible(int header, bool visible);
    bool isHeaderVisible(int header) const;
    void setButtonVisible(int header, int index, bool visible);
    bool isButtonVisible(int header, int index) const;
    void setHeaderOpen(int header, bool open);
    bool isHeaderOpen(int header) const;

Q_SIGNALS:
    void buttonClicked(int header, int index);

private:
    struct Header {
        QToolButton *title;
        QWidget *page;
        QVBoxLayout *layout;
        QList<QToolButton *> buttons;
        bool visible = true;
        bool open = true;
    };
    void updateHeader(int header);
    QList<Header> headers_;
    QVBoxLayout *layout_;
};

// Status bar with fixed panels (TdxStatusBar / TRzStatusBar): panel i shows a text.
class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit PanelStatusBar(QWidget *parent = nullptr);
    // width 0: the panel takes the remaining room.
    int addPanel(int width, const QString &objectName = {});
    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;
    int panelCount() const { return int(panels_.size()); }
    QLabel *panel(int i) const { return panels_.value(i); }

private:
    QList<QLabel *> panels_;
    QHBoxLayout *strip_;
};

// Splitter whose first pane's new size can be vetoed (TcxSplitter.OnCanResize): a drag to a size
// the hook refuses has no effect.
class Splitter : public QSplitter {
    Q_OBJECT
public:
    explicit Splitter(Qt::Orientation o, QWidget *parent = nullptr);
    std::function<bool(int newSize)> canResize;
    // Moves the handle as a drag would (the hook decides); returns whether the size was taken.
    bool dragTo(int newSize);

protected:
    QSplitterHandle *createHandle() override;
};

// A flat 70x25 tool button (icon beside text, hand cursor, no focus) named `name`, added to the end
// of `strip` with `parent` as its owner.
QToolButton *addStripButton(QWidget *parent, QHBoxLayout *strip, const QString &name, const QString &text,
                            const QIcon &icon);

// A menu command named `name` at the end of `menu`.
QAction *addMenuAction(QMenu *menu, const QString &name, const QString &caption);
// A push button named `name` with a standard icon beside its caption. Without `autoDefault`,
// Enter in an editor of the window never presses it.
QPushButton *newBarButton(QWidget *parent, const QString &name, const QString &caption, QStyle::StandardPixmap icon,
                          bool autoDefault = true);
// The selection of the view keeps its colours while the view has no focus.
void keepSelectionVisible(QAbstractItemView *view);

// Roles of the image indexes a tree node shows (normal, selected).
constexpr int TreeImageRole = Qt::UserRole + 1;
constexpr int TreeSelectedImageRole = Qt::UserRole + 2;

// Stores the image indexes of `item` and sets column 0's icon to iconOf(image), showing
// iconOf(selectedImage) while the item is selected.
void setTreeNodeImages(QTreeWidgetItem *item, int image, int selectedImage, QIcon (*iconOf)(int));

// For a destructor: takes every signal and event filter of the objects below `owner` off it. Qt
// takes them down after the destructor's body, and they still send while it does, when `owner` is
// no longer of its own class.
void detachFromChildren(QObject *owner);

} // namespace mv
