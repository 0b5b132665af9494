/*
 * Makes the tree widget and the popup menu of a category pane, leaving what they do to the caller.
 * The tree comes first, since the menu function adds its rename action to it. Typed labels and
 * right clicks reach the caller's callbacks through mv::Guarded, while the menu's actions are
 * returned unconnected.
 */
#include "CategoryTreeView.h"

#include "StoredFiles.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ErrorReport.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

QTreeWidget *NewCategoryTreeView(QWidget *parent, const QString &accessibleName,
                                 std::function<void(QTreeWidgetItem *node, const QString &text)> edited,
                                 std::function<void(const QPoint &pos)> contextMenu)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(u"RzTv_Catalog"_s);
    tree->setAccessibleName(accessibleName);
    tree->setHeaderHidden(true);
    tree->setIconSize(QSize(18, 18));
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // With no edit triggers, neither a double click nor a key opens an editor; only a call to
    // editItem does.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    mv::keepSelectionVisible(tree);
    // The tree is the delegate's parent, so the delegate and the callback it holds live as long as
    // the tree.
    tree->setItemDelegate(new TLabelEditDelegate(
        [tree, edited = std::move(edited)](const QModelIndex &index, const QString &text) {
            mv::Guarded([&] { edited(tree->itemFromIndex(index), text); });
        },
        tree));
    QObject::connect(tree, &QWidget::customContextMenuRequested, tree,
                     [contextMenu = std::move(contextMenu)](const QPoint &pos) { mv::Guarded([&] { contextMenu(pos); }); });
    return tree;
}

TCategoryMenu NewCategoryMenu(QWidget *owner, QTreeWidget *tree, const QString &noun)
{
    TCategoryMenu m;
    m.menu = new QMenu(owner);
    m.menu->setObjectName(u"PopupMenu_Catalog"_s);
    m.add = mv::addMenuAction(m.menu, u"TreeAddItem"_s, u"添加"_s + noun + u"(&A)"_s);
    m.addSub = mv::addMenuAction(m.menu, u"TreeAddSubItem"_s, u"添加子"_s + noun + u"(&S)"_s);
    m.menu->addSeparator();
    m.del = mv::addMenuAction(m.menu, u"TreeDelItem"_s, u"删除"_s + noun + u"(&D)"_s);
    m.rename = mv::addMenuAction(m.menu, u"TreeReNameItem"_s, u"重命名"_s + noun);
    m.rename->setShortcut(QKeySequence(Qt::Key_F2));
    m.rename->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // An action held only by a closed popup would not answer its key. Adding it to the tree makes
    // F2 work while the tree or a child of it has the focus.
    tree->addAction(m.rename);
    return m;
}
