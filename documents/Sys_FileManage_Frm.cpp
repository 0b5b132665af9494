/*
 * Runs the window that keeps files in a tree of folders: choosing a folder loads its files into
 * the list, and the root shows a welcome page instead. Files come in through the add dialog, by
 * dropping them or by pasting; the last two share storeFiles, which carries on past a failing file
 * and reports the failures together. Construction builds the widgets, connects them and then loads
 * the tree, in that order. The enabled state of the buttons follows the current node, the
 * selection and the number of items listed, so code that changes the list refreshes them
 * afterwards.
 */
#include "Sys_FileManage_Frm.h"

#include "Add_FileManage_Frm.h"
#include "CategoryTreeView.h"
#include "StoredFiles.h"
#include "app/ShowChildForm.h"
#include "platform/shell/FileLists.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ErrorReport.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

RegisteredWindow<TSys_FileManage_Form> Sys_FileManage_Form;

namespace {

const QString FileTable = u"Experience_File"_s;
// FillStoredFileList reads the three columns by these names, so both statements must go on
// selecting them. Sorting by extension first keeps files of one kind together.
const QString LoadFilesSql = u"select FileID, FileName, FileExt from Experience_File where CatalogID = :CatalogID "
                             u"order by FileExt, FileName"_s;
// Has no folder condition, so a search covers the files of all folders.
const QString FindFilesSql = u"select FileID, FileName, FileExt from Experience_File where FileName like :FileName "
                             u"order by FileExt, FileName"_s;

// Hands the events of a widget to a handler, which says whether it took them.
class EventHook : public QObject {
public:
    using Handler = std::function<bool(QEvent *)>;
    // The hook is a child of the widget it watches and is freed with it at the latest. The handler
    // may capture a window that dies sooner, in which case the hook must be deleted before that.
    EventHook(QObject *watched, Handler handler) : QObject(watched), handler_(std::move(handler))
    {
        watched->installEventFilter(this);
    }

protected:
    // True stops the event before the widget sees it. The handler is given every kind of event,
    // painting included, and must return false for those it does not deal with.
    bool eventFilter(QObject *, QEvent *event) override { return handler_(event); }

private:
    Handler handler_;
};

QToolButton *treeButton(QWidget *parent, const QString &name, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    // The button shows an icon without text, so the hint also serves as its name for screen
    // readers.
    b->setAccessibleName(hint);
    b->setAutoRaise(true);
    b->setFixedSize(24, 24);
    return b;
}

// Enter in the search box must not press a button of the window.
QPushButton *barButton(QWidget *parent, const QString &name, const QString &caption, QStyle::StandardPixmap icon)
{
    return mv::newBarButton(parent, name, caption, icon, false);
}

QLabel *headerStrip(QWidget *parent, const QString &caption)
{
    auto *strip = new QLabel(caption, parent);
    strip->setFixedHeight(26);
    strip->setAutoFillBackground(true);
    strip->setStyleSheet(u"background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fd, stop:1 #c9daf2);"
                         u"color: #1d3f73; font-weight: bold;"_s);
    return strip;
}

// The decorative pictures of the window, drawn rather than loaded.
QPixmap stripPicture(int width, int height)
{
    // Needs no transparent fill first, because the gradient covers the whole pixmap.
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width, 0);
    sky.setColorAt(0, QColor(0x2d, 0x5c, 0xa6));
    sky.setColorAt(1, QColor(0x9c, 0xc3, 0xf0));
    p.fillRect(pixmap.rect(), sky);
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    // Each wave starts a fifth of the height below the one before: at height 18 they begin at 6.3,
    // 9.9 and 13.5.
    for (int i = 0; i < 3; ++i) {
        QPainterPath wave;
        wave.moveTo(0, height * (0.35 + 0.2 * i));
        wave.cubicTo(width * 0.3, height * (0.1 + 0.2 * i), width * 0.6, height * (0.7 + 0.1 * i), width,
                     height * (0.3 + 0.2 * i));
        p.drawPath(wave);
    }
    return pixmap;
}

QPixmap documentsPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0x7f, 0xa7, 0xd9), QColor(0xa8, 0xd0, 0x8d), QColor(0xf2, 0xf2, 0xf2)};
    // Each sheet lies a tenth of the size further right and higher, and covers part of the one
    // before. At size 96 the left edges are 11.52, 21.12 and 30.72, and the tops 28.8, 19.2 and
    // 9.6.
    for (int i = 0; i < 3; ++i) {
        const QRectF page(size * (0.12 + 0.1 * i), size * (0.3 - 0.1 * i), size * 0.5, size * 0.62);
        p.setPen(QPen(QColor(0x55, 0x66, 0x77), 1.5));
        p.setBrush(colours[i]);
        p.drawRect(page);
        p.setPen(QPen(QColor(0x88, 0x99, 0xaa), 1));
        for (int line = 1; line < 5; ++line)
            p.drawLine(QPointF(page.left() + size * 0.06, page.top() + line * size * 0.11),
                       QPointF(page.right() - size * 0.06, page.top() + line * size * 0.11));
    }
    return pixmap;
}

QPixmap folderPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9a, 0x6b, 0x12), 1.5));
    p.setBrush(QColor(0xf5, 0xc3, 0x4c));
    QPainterPath tab;
    tab.addRoundedRect(QRectF(size * 0.1, size * 0.22, size * 0.35, size * 0.2), 3, 3);
    // The tab is painted before the body, which starts at 0.3 of the size and hides the tab's
    // lower part, down to 0.42.
    p.drawPath(tab);
    p.setBrush(QColor(0xf9, 0xd7, 0x6e));
    p.drawRoundedRect(QRectF(size * 0.1, size * 0.3, size * 0.8, size * 0.52), 4, 4);
    return pixmap;
}

} // namespace

TSys_FileManage_Form::TSys_FileManage_Form(QWidget *parent) : TCategoryFiles_Form(u"新添目录"_s, parent)
{
    setObjectName(u"Sys_FileManage_Form"_s);
    setWindowTitle(u"配件管理"_s);
    setMdiChild(true);
    setMinimumSize(640, 480);
    resize(960, 640);
    // The widgets must exist before they are connected, and the connections come before the tree
    // is loaded, so a node made current during loading already shows its files.
    buildLayout();
    connectHandlers();
    // FormCreate.
    BuildCatalogTree();
    // Called outright because the buttons need their first state even if loading made no node
    // current.
    UpdateCatalogButtons();
    LV_ManageFile->setAcceptDrops(true);
    // Drag events are delivered to the viewport, the widget under the mouse, so it has to accept
    // drops as well as the list. The hook is placed on the viewport for the same reason.
    LV_ManageFile->viewport()->setAcceptDrops(true);
    hooks_.append(new EventHook(LV_ManageFile->viewport(), [this](QEvent *event) { return ListViewWindowProc(event); }));
}

// The hooks are held by guarded pointers: one that has already gone with its widget reads as null,
// and deleting null does nothing.
TSys_FileManage_Form::~TSys_FileManage_Form()
{
    // The hooks call into this window: they go before the widgets they watch, which still see
    // events while the bases take them down.
    for (const QPointer<QObject> &hook : std::as_const(hooks_))
        delete hook.data();
}

// ---------------------------------------------------------------- layout

void TSys_FileManage_Form::buildLayout()
{
    // Comes first because the tree panel and the page stack are both created as children of
    // cxSplitter_Main.
    buildSplitter();
    QWidget *left = buildTreePanel();
    RzPC_Main = new QStackedWidget(cxSplitter_Main);
    RzPC_Main->setObjectName(u"RzPC_Main"_s);
    TS_Welcome = buildWelcomePage();
    TS_File = buildFilePage();
    RzPC_Main->addWidget(TS_Welcome);
    RzPC_Main->addWidget(TS_File);
    // The two widths add up to 960, the width the constructor gives the window.
    placePanes(left, RzPC_Main, {231, 729}, u"目录"_s);

    // Pasting comes second in the document menu.
    BarBtn_Paste_ManageFile = new QAction(u"粘贴文件"_s, PopupMenu_ManageFile);
    BarBtn_Paste_ManageFile->setObjectName(u"BarBtn_Paste_ManageFile"_s);
    // insertAction puts the new action in front of the view action. The menu is its parent and
    // frees it.
    PopupMenu_ManageFile->insertAction(BarBtn_View_ManageFile, BarBtn_Paste_ManageFile);
}

QWidget *TSys_FileManage_Form::buildTreePanel()
{
    auto *left = new QWidget(cxSplitter_Main);
    left->setObjectName(u"RzPanel_Left"_s);
    left->setMinimumWidth(160);
    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    Img_Strip = new QLabel(left);
    Img_Strip->setObjectName(u"Img_Strip"_s);
    // Drawn at the starting width of the pane; setScaledContents stretches it when the splitter is
    // moved.
    Img_Strip->setPixmap(stripPicture(231, 18));
    Img_Strip->setFixedHeight(18);
    Img_Strip->setScaledContents(true);
    layout->addWidget(Img_Strip);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(2, 0, 2, 0);
    SpBt_TreeAdd = treeButton(left, u"SpBt_TreeAdd"_s, u"添加目录"_s, QStyle::SP_FileDialogNewFolder);
    SpBt_TreeAddSub = treeButton(left, u"SpBt_TreeAddSub"_s, u"添加子目录"_s, QStyle::SP_FileDialogToParent);
    SpBt_TreeDel = treeButton(left, u"SpBt_TreeDel"_s, u"删除目录"_s, QStyle::SP_TrashIcon);
    SpBt_TreeReName = treeButton(left, u"SpBt_TreeReName"_s, u"重命名目录"_s, QStyle::SP_FileDialogDetailedView);
    for (QToolButton *b : {SpBt_TreeAdd, SpBt_TreeAddSub, SpBt_TreeDel, SpBt_TreeReName})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // An edited folder name arrives as text with its node and is handled by RzTv_CatalogEdited,
    // which decides whether it may be stored.
    RzTv_Catalog = NewCategoryTreeView(
        left, u"文件分类目录"_s, [this](QTreeWidgetItem *node, const QString &text) { RzTv_CatalogEdited(node, text); },
        [this](const QPoint &pos) { RzTv_CatalogContextPopup(pos); });
    layout->addWidget(RzTv_Catalog, 1);

    RzLab_Note = new QLabel(u"*可以直接用鼠标将文件拖曳至右边文件管理框中，或点击右键添加"_s, left);
    RzLab_Note->setObjectName(u"RzLab_Note"_s);
    RzLab_Note->setWordWrap(true);
    // The palette is changed on a copy and set back, as the label hands out its own as read-only.
    QPalette notePal = RzLab_Note->palette();
    notePal.setColor(QPalette::WindowText, Qt::red);
    RzLab_Note->setPalette(notePal);
    layout->addWidget(RzLab_Note);
    return left;
}

QWidget *TSys_FileManage_Form::buildWelcomePage()
{
    // Made without a parent; buildLayout adds the page to the stack, which then owns it.
    auto *page = new QWidget;
    page->setObjectName(u"TS_Welcome"_s);
    page->setAccessibleName(u"欢迎使用"_s);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    RzLab_Welcome = headerStrip(page, u" 欢迎使用"_s);
    RzLab_Welcome->setObjectName(u"RzLab_Welcome"_s);
    layout->addWidget(RzLab_Welcome);
    layout->addStretch(1);
    auto *pictures = new QHBoxLayout;
    auto *documents = new QLabel(page);
    documents->setObjectName(u"Img_Documents"_s);
    documents->setPixmap(documentsPicture(96));
    auto *folder = new QLabel(page);
    folder->setObjectName(u"Img_Folder"_s);
    folder->setPixmap(folderPicture(96));
    pictures->addWidget(documents);
    pictures->addStretch(1);
    pictures->addWidget(folder);
    layout->addLayout(pictures);

    // Placed by CentreWelcomeLabel, outside the layout.
    RzLab_Title = new QLabel(u"文件管理系统"_s, page);
    RzLab_Title->setObjectName(u"RzLab_Title"_s);
    QFont title(u"楷体_GB2312"_s);
    title.setPointSize(36);
    title.setBold(true);
    RzLab_Title->setFont(title);
    // No layout sizes this label, so it has to take the size of its text itself, after the font is
    // set.
    RzLab_Title->adjustSize();
    // Returns false so that the page still handles its own resize. CentreWelcomeLabel reads
    // TS_Welcome, which is assigned once this method has returned, so the page must not be resized
    // before then.
    hooks_.append(new EventHook(page, [this](QEvent *event) {
        if (event->type() == QEvent::Resize)
            CentreWelcomeLabel();
        return false;
    }));
    return page;
}

QWidget *TSys_FileManage_Form::buildFilePage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TS_File"_s);
    page->setAccessibleName(u"文件"_s);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *bar = new QFrame(page);
    bar->setObjectName(u"RzToolbar"_s);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    SpBt_Add_ManageFile = barButton(bar, u"SpBt_Add_ManageFile"_s, u"添加"_s, QStyle::SP_FileIcon);
    SpBt_View_ManageFile = barButton(bar, u"SpBt_View_ManageFile"_s, u"查看"_s, QStyle::SP_FileDialogContentsView);
    SpBt_Del_ManageFile = barButton(bar, u"SpBt_Del_ManageFile"_s, u"删除"_s, QStyle::SP_TrashIcon);
    RzBitBtn_Paste = barButton(bar, u"RzBitBtn_Paste"_s, u"粘贴"_s, QStyle::SP_DialogApplyButton);
    for (QPushButton *b : {SpBt_Add_ManageFile, SpBt_View_ManageFile, SpBt_Del_ManageFile, RzBitBtn_Paste})
        barLayout->addWidget(b);
    barLayout->addSpacing(8);
    RzLab_FindName = new QLabel(u"文件名:"_s, bar);
    RzLab_FindName->setObjectName(u"RzLab_FindName"_s);
    Ed_FindName = new QLineEdit(bar);
    Ed_FindName->setObjectName(u"Ed_FindName"_s);
    // Room for a name of several characters even in the smallest main window: the buttons give
    // way down to their captions first.
    Ed_FindName->setMinimumWidth(Ed_FindName->fontMetrics().horizontalAdvance(u"中"_s) * 7 + 12);
    Ed_FindName->setMaximumWidth(220);
    RzLab_FindName->setBuddy(Ed_FindName);
    Btn_Find = barButton(bar, u"Btn_Find"_s, u"查询"_s, QStyle::SP_FileDialogContentsView);
    // The minimum is icon, caption and 16 pixels of margin: a 16 pixel icon with a 24 pixel
    // caption gives 56. Below that the caption would be cut.
    for (QPushButton *b : {SpBt_Add_ManageFile, SpBt_View_ManageFile, SpBt_Del_ManageFile, RzBitBtn_Paste, Btn_Find})
        b->setMinimumWidth(b->iconSize().width() + b->fontMetrics().horizontalAdvance(b->text()) + 16);
    barLayout->addWidget(RzLab_FindName);
    barLayout->addWidget(Ed_FindName);
    barLayout->addWidget(Btn_Find);
    barLayout->addStretch(1);
    layout->addWidget(bar);

    // LV_ManageFile is used from here on, so this call must come before the settings below, which
    // adapt the list to this window.
    buildFileList(page, u"文件管理"_s);
    LV_ManageFile->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Matches the larger of the two pictures FileExtIcon draws, and the grid grows with it to
    // leave room for the caption.
    LV_ManageFile->setIconSize(QSize(48, 48));
    LV_ManageFile->setGridSize(QSize(104, 88));
    layout->addWidget(LV_ManageFile, 1);
    // Nothing is selected yet, and itemSelectionChanged is not sent until something is.
    SpBt_View_ManageFile->setEnabled(false);
    SpBt_Del_ManageFile->setEnabled(false);
    return page;
}

void TSys_FileManage_Form::connectHandlers()
{
    // Wraps a member function into a slot that runs it under mv::Guarded. The outer lambda copies
    // the member pointer because it outlives this method; the inner one may use references because
    // it runs at once.
    auto guarded = [this](void (TSys_FileManage_Form::*handler)()) {
        return [this, handler] { mv::Guarded([&] { (this->*handler)(); }); };
    };
    // The signal also passes the previous node, which the lambda leaves out. The current node is
    // null when the tree loses its last one, and RzTv_CatalogChange allows for that.
    connect(RzTv_Catalog, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { mv::Guarded([&] { RzTv_CatalogChange(current); }); });
    connect(PopupMenu_Catalog, &QMenu::aboutToShow, this, &TSys_FileManage_Form::PopupMenu_CatalogPopup);
    connect(SpBt_TreeAdd, &QToolButton::clicked, this, guarded(&TSys_FileManage_Form::TreeAddItemClick));
    connect(SpBt_TreeAddSub, &QToolButton::clicked, this, guarded(&TSys_FileManage_Form::TreeAddSubItemClick));
    connect(SpBt_TreeDel, &QToolButton::clicked, this, guarded(&TSys_FileManage_Form::TreeDelItemClick));
    connect(SpBt_TreeReName, &QToolButton::clicked, this, guarded(&TSys_FileManage_Form::TreeReNameItemClick));

    connect(SpBt_Add_ManageFile, &QPushButton::clicked, this, guarded(&TSys_FileManage_Form::BarBtn_Add_ManageFileClick));
    connect(SpBt_View_ManageFile, &QPushButton::clicked, this,
            guarded(&TSys_FileManage_Form::BarBtn_View_ManageFileClick));
    connect(SpBt_Del_ManageFile, &QPushButton::clicked, this, guarded(&TSys_FileManage_Form::BarBtn_Del_ManageFileClick));
    connect(RzBitBtn_Paste, &QPushButton::clicked, this, guarded(&TSys_FileManage_Form::RzBitBtn_PasteClick));
    connect(Btn_Find, &QPushButton::clicked, this, guarded(&TSys_FileManage_Form::Btn_FindClick));
    // The menu actions and the bar buttons share the same handlers, so a change to one of those
    // methods acts on both.
    connect(BarBtn_Add_ManageFile, &QAction::triggered, this, guarded(&TSys_FileManage_Form::BarBtn_Add_ManageFileClick));
    connect(BarBtn_Paste_ManageFile, &QAction::triggered, this, guarded(&TSys_FileManage_Form::RzBitBtn_PasteClick));
    connect(BarBtn_View_ManageFile, &QAction::triggered, this,
            guarded(&TSys_FileManage_Form::BarBtn_View_ManageFileClick));
    connect(BarBtn_Del_ManageFile, &QAction::triggered, this, guarded(&TSys_FileManage_Form::BarBtn_Del_ManageFileClick));
    connectFileList([this] { BarBtn_View_ManageFileClick(); });
    // Connected without the guard, as it merely reads the list and sets two buttons.
    connect(LV_ManageFile, &QListWidget::itemSelectionChanged, this, &TSys_FileManage_Form::UpdateFileButtons);
    connect(PopupMenu_ManageFile, &QMenu::aboutToShow, this, &TSys_FileManage_Form::PopupMenu_ManageFilePopup);
}

// ---------------------------------------------------------------- folders

void TSys_FileManage_Form::BuildCatalogTree()
{
    TChildTablePack childPack;
    // Names the table and the column through which files refer to their folder; LoadFilesSql
    // filters on the same column.
    childPack.ChildTable = FileTable;
    childPack.ChildKeyField = u"CatalogID"_s;
    TreeUtils = std::make_unique<TFileManageTreeUtils>(RzTv_Catalog, childPack, CategoryTreeFieldPack(u"文件分类目录"_s),
                                                       u"Experience_Catalog"_s, mv::ConnectMain());
    // TreeUtils is set before this call, so anything the loading sets off in this window finds it
    // in place.
    LoadCategoryTree(*TreeUtils);
}

int TSys_FileManage_Form::selectedFolderId() const
{
    QTreeWidgetItem *node = RzTv_Catalog->currentItem();
    // Without a current node the id is 0. Adding, dropping and pasting pass this value on as the
    // folder of the new file, and deleting uses it to choose what to reload.
    return node ? TFileManageTreeFill::nodeData(node).ID : 0;
}

void TSys_FileManage_Form::RzTv_CatalogChange(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The files are loaded first, because UpdateCatalogButtons at the end counts the items of the
    // list. If the loading throws, the page and the buttons stay as they were.
    ShowFolderFiles(node);
    if (isRoot(node)) {
        RzPC_Main->setCurrentWidget(TS_Welcome);
        // The label is placed again here as well as on resize, so it is centred whenever the page
        // comes to the front.
        CentreWelcomeLabel();
    } else {
        RzPC_Main->setCurrentWidget(TS_File);
    }
    UpdateCatalogButtons();
}

void TSys_FileManage_Form::ShowFolderFiles(QTreeWidgetItem *node)
{
    LoadFiles(TFileManageTreeFill::nodeData(node).ID);
}

void TSys_FileManage_Form::UpdateCatalogButtons()
{
    QTreeWidgetItem *node = RzTv_Catalog->currentItem();
    const bool folder = node && !isRoot(node);
    // Deleting is offered while a folder other than the root is current and the list shows no
    // items. The count is taken from the list on screen, so this method has to run after the list
    // has changed, not before.
    const bool canDelete = folder && LV_ManageFile->count() == 0;
    TreeDelItem->setEnabled(canDelete);
    SpBt_TreeDel->setEnabled(canDelete);
    TreeReNameItem->setEnabled(folder);
    SpBt_TreeReName->setEnabled(folder);
}

void TSys_FileManage_Form::PopupMenu_CatalogPopup()
{
    UpdateCatalogButtons();
}

bool TSys_FileManage_Form::RzTv_CatalogEditing(QTreeWidgetItem *node) const
{
    // The root is not a folder of the user's and keeps its name; a null node is refused too.
    return node && !isRoot(node);
}

void TSys_FileManage_Form::RzTv_CatalogEdited(QTreeWidgetItem *node, const QString &text)
{
    // The editor may have been opened on the root, so the test is made again when the text arrives
    // and before anything is stored.
    if (!RzTv_CatalogEditing(node))
        return;
    TreeUtils->RenameNode(node, text, QString());
}

// ---------------------------------------------------------------- welcome page

void TSys_FileManage_Form::CentreWelcomeLabel()
{
    RzLab_Title->adjustSize();
    const int left = (TS_Welcome->width() - RzLab_Title->width()) / 2;
    // Sits 50 pixels above the middle. On a page of 729 by 600 a label of 300 by 50 goes to left
    // 214 and top 225.
    const int top = (TS_Welcome->height() - RzLab_Title->height()) / 2 - 50;
    RzLab_Title->move(left, top);
}

// ---------------------------------------------------------------- file list

void TSys_FileManage_Form::fillList(const QString &sql, const mv::SqlParams &params)
{
    FillStoredFileList(LV_ManageFile, sql, params);
    // Refilling drops the old selection without itemSelectionChanged being sent, so the view and
    // delete buttons would otherwise stay enabled with nothing chosen.
    UpdateFileButtons();
}

void TSys_FileManage_Form::LoadFiles(int folderId)
{
    fillList(LoadFilesSql, {{u"CatalogID"_s, folderId}});
}

void TSys_FileManage_Form::FindFiles(const QString &text)
{
    // The text may stand anywhere in the name: "合同" is searched as "%合同%". An empty box gives
    // "%%", which matches every name that is not null.
    fillList(FindFilesSql, {{u"FileName"_s, QString(u'%' + text + u'%')}});
}

// The leading :: picks the function from StoredFiles.h, as the bare name would find this method.
// The item goes to the end of the list and takes its sorted place at the next load.
void TSys_FileManage_Form::AddFileItem(const TFileData &file)
{
    ::AddFileItem(LV_ManageFile, file);
}

QListWidgetItem *TSys_FileManage_Form::firstSelectedItem() const
{
    // Goes by position in the list, not by the order in which the items were clicked. With several
    // selected, viewing therefore opens the topmost in the list order.
    for (int i = 0; i < LV_ManageFile->count(); ++i)
        if (LV_ManageFile->item(i)->isSelected())
            return LV_ManageFile->item(i);
    return nullptr;
}

void TSys_FileManage_Form::UpdateFileButtons()
{
    // Serves the bar buttons; the menu actions are set separately, each time the menu opens.
    const bool chosen = firstSelectedItem() != nullptr;
    SpBt_View_ManageFile->setEnabled(chosen);
    SpBt_Del_ManageFile->setEnabled(chosen);
}

void TSys_FileManage_Form::PopupMenu_ManageFilePopup()
{
    BarBtn_Add_ManageFile->setText(u"添加文件"_s);
    BarBtn_View_ManageFile->setText(u"查看文件"_s);
    BarBtn_Del_ManageFile->setText(u"删除文件"_s);
    // Read when the menu is about to show, since the selection may have changed since it was last
    // open.
    const bool chosen = firstSelectedItem() != nullptr;
    BarBtn_View_ManageFile->setEnabled(chosen);
    BarBtn_Del_ManageFile->setEnabled(chosen);
}

void TSys_FileManage_Form::Btn_FindClick()
{
    // The current folder stays marked in the tree while the list holds matches from all folders.
    // Choosing another node or deleting files brings a folder's own list back.
    FindFiles(Ed_FindName->text());
    UpdateCatalogButtons();
}

void TSys_FileManage_Form::BarBtn_Add_ManageFileClick()
{
    const TFileData file = ShowAddFileDialog(selectedFolderId());
    // An empty FilePath means the dialog brought back no file, and no item is added.
    if (!file.FilePath.isEmpty())
        AddFileItem(file);
    UpdateCatalogButtons();
}

void TSys_FileManage_Form::BarBtn_View_ManageFileClick()
{
    if (QListWidgetItem *item = firstSelectedItem())
        ViewStoredFile(this, FileTable, FileItemId(item));
}

void TSys_FileManage_Form::BarBtn_Del_ManageFileClick()
{
    // The items are collected first and deleted later. Deleting an item takes it out of the list
    // and moves the following rows up, so deleting inside the counting loop would skip some.
    QList<QListWidgetItem *> chosen;
    for (int i = 0; i < LV_ManageFile->count(); ++i)
        if (LV_ManageFile->item(i)->isSelected())
            chosen << LV_ManageFile->item(i);
    if (chosen.isEmpty() || !ConfirmDelete(u"所选的文件"_s))
        return;
    // Each file is tried once; the ones the database keeps are named together afterwards.
    QStringList failed;
    for (QListWidgetItem *item : std::as_const(chosen)) {
        // An item goes once its row is gone. For a row that stays, the caption is copied now,
        // because the reload at the end frees the remaining items.
        if (RemoveStoredFile(FileTable, FileItemId(item)))
            delete item;
        else
            failed << item->text();
    }
    if (!failed.isEmpty())
        MsgWarning(u"删除文件出错！"_s + u'\n' + failed.join(u'\n'));
    // Shows what the database really holds after the attempts. If the list held search results, it
    // returns to the files of the current folder.
    LoadFiles(selectedFolderId());
    UpdateCatalogButtons();
}

void TSys_FileManage_Form::LV_ManageFileEdited(QListWidgetItem *item, const QString &text)
{
    if (!item)
        return;
    try {
        // The row is changed before the caption. The editor has not touched the item, so on a
        // failure there is nothing to undo.
        RenameStoredFile(FileTable, FileItemId(item), text);
    } catch (const std::exception &e) {
        // The item keeps the name that is stored.
        mv::ErrorReport::saveFailed(e);
        return;
    }
    // The item stays where it is; the order by name is restored at the next load.
    item->setText(text);
}

// ---------------------------------------------------------------- files from the desktop

bool TSys_FileManage_Form::ListViewWindowProc(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The enter event derives from the move event, so one cast serves both. Both have to be
        // accepted, or the drop would not be delivered.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // A drag without local files, such as plain text, is left to the list's own handling.
        if (mv::localFilesFromMime(drag->mimeData()).isEmpty())
            return false;
        // Copy is set whatever the source proposed: with a move the source might remove its
        // original after the drop. accept() keeps this choice, while acceptProposedAction() would
        // bring the proposed one back.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (mv::localFilesFromMime(drop->mimeData()).isEmpty())
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Qt calls the event filter and does not support exceptions passing through it, so the
        // work is wrapped like that of the connected handlers. It is done before returning,
        // because the mime data lasts no longer than the event.
        mv::Guarded([&] { HandleDroppedFiles(drop->mimeData()); });
        return true;
    }
    default:
        return false;
    }
}

void TSys_FileManage_Form::HandleDroppedFiles(const QMimeData *mime)
{
    // Dropping and pasting differ only in where the paths come from; from storeFiles on they are
    // treated alike.
    storeFiles(mv::localFilesFromMime(mime));
}

void TSys_FileManage_Form::RzBitBtn_PasteClick()
{
    storeFiles(mv::clipboardFiles());
}

void TSys_FileManage_Form::storeFiles(const QStringList &paths)
{
    QStringList failed;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // Folders and paths that no longer exist are passed over and do not count as failures. A
        // dropped folder is therefore not searched for files.
        if (!info.exists() || info.isDir())
            continue;
        // A failure returned as false is noted and the loop goes on. An exception, which
        // InsertFileRecord lets through for silent errors, ends the loop, while the files stored
        // before it stay stored.
        if (!AddFileFromPath(path))
            failed << QDir::toNativeSeparators(path);
    }
    if (!failed.isEmpty())
        MsgError(mv::SaveFailedText + u'\n' + failed.join(u'\n'));
}

bool TSys_FileManage_Form::AddFileFromPath(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // Lower case is needed for the icon lookup, which compares exactly. "Report.DOC" gives the
    // extension ".doc", and "archive.tar.gz" gives ".gz".
    const QString ext = suffix.isEmpty() ? u""_s : u'.' + suffix.toLower();
    // Cuts off as many characters as the extension has, dot included: "Report.DOC" has 10, less 4
    // leaves "Report". Without an extension nothing is cut. ExtractStoredFile joins the two parts
    // again.
    const QString name = info.fileName().chopped(ext.size());
    const int id = InsertFileRecord(selectedFolderId(), path, name, ext);
    if (id <= 0)
        return false;
    // Added straight to the list without a new query, so pasting many files does not reload the
    // folder for each.
    AddFileItem({id, path, name, ext});
    // The list is no longer empty, so the current folder can no longer be offered for deletion.
    UpdateCatalogButtons();
    return true;
}

int TSys_FileManage_Form::InsertFileRecord(int folderId, const QString &path, const QString &name, const QString &ext)
{
    try {
        return StoreFileFromDisk(FileTable, folderId, path, name, ext);
    } catch (const std::exception &e) {
        // Silent errors are passed on unchanged, to be dealt with by the guard around the drop or
        // paste handler instead of being listed as a failed file.
        if (mv::ErrorReport::isSilent(e))
            throw;
        // The failure is shown after the last file, whether or not its line reached the log.
        mv::ErrorReport::logOnly(e);
        // AddFileFromPath takes 0 or less as failure, and storeFiles then adds the path to its
        // message.
        return 0;
    }
}

// ---------------------------------------------------------------- opening

void ShowFileManage()
{
    ShowChildForm(Sys_FileManage_Form);
}
