#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The category tree of a document window: no header, one node chosen at a time and shown so
// while the tree has no focus, labels edited only by the window (the text typed goes to
// `edited`, which stores it and renames the node), and a right click handed to `contextMenu`
// with its place in the tree's viewport.
QTreeWidget *NewCategoryTreeView(QWidget *parent, const QString &accessibleName,
                                 std::function<void(QTreeWidgetItem *node, const QString &text)> edited,
                                 std::function<void(const QPoint &pos)> contextMenu);

// The category menu: "添加<noun>(&A)", "添加子<noun>(&S)", a separator, "删除<noun>(&D)" and
// "重命名<noun>", the last also on F2 in the tree.
struct TCategoryMenu {
    QMenu *menu = nullptr;
    QAction *add = nullptr;
    QAction *addSub = nullptr;
    QAction *del = nullptr;
    QAction *rename = nullptr;
};
TCategoryMenu NewCategoryMenu(QWidget *owner, QTreeWidget *tree, const QString &noun);
