/*
 * Runs a register window from a TRegisterDesc, which supplies the tables, SQL, texts and dialogs,
 * so the handlers hold no register-specific branches. Selecting a category reloads DSet_Info with
 * the records of that category and its subcategories. Scrolling in that list then reloads the
 * history and the attached files of the current record. Buttons and menus take their state from
 * the loaded list, so it must be reloaded before they are updated. OpenOn has to run after
 * construction, because it creates TreeUtils and fills the tree. The two descriptors at the end
 * define the certificate and the standard register.
 */
#include "TaiZhang_Register_Frm.h"

#include "Add_BiaoZhunFile_Frm.h"
#include "Add_BiaoZhunInfo_Frm.h"
#include "Add_ZhengShuFile_Frm.h"
#include "Add_ZhengShuInfo_Frm.h"
#include "Modify_BiaoZhunInfo_Frm.h"
#include "Modify_ZhengShuInfo_Frm.h"
#include "CategoryTreeView.h"
#include "StoredFiles.h"
#include "platform/widgets/Controls.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/ErrorReport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using mv::newBarButton;

// Both grids are read-only and select whole rows: records are changed through the dialogs, and the
// delete buttons act on the current row.
mv::DataGrid *newGrid(QWidget *parent, const QString &name)
{
    auto *grid = new mv::DataGrid(parent);
    grid->setObjectName(name);
    grid->setGridReadOnly(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

} // namespace

TTaiZhang_Register_Form::TTaiZhang_Register_Form(const TRegisterDesc &desc, QWidget *parent)
    : TCategoryFiles_Form(u"新添分类"_s, parent), desc_(desc)
{
    setObjectName(desc_.formName);
    setWindowTitle(desc_.caption);
    setMdiChild(true);
    setMinimumSize(600, 500);
    resize(900, 620);

    DSet_Info = new mv::DataSet(mv::ConnectMain(), this);
    DSet_Info->setObjectName(desc_.infoDataSetName);
    // The %1 placeholder has to hold something for the SQL to be valid; LoadRecordsOfNode replaces
    // the 0 with the real category ids before it opens the list.
    DSet_Info->setSql(desc_.recordSql.arg(u"0"_s));
    DSet_Info->setUpdateTable(desc_.infoTable, desc_.keyField);
    DSet_JiLu = new mv::DataSet(mv::ConnectMain(), this);
    DSet_JiLu->setObjectName(desc_.historyDataSetName);
    DSet_JiLu->setSql(desc_.historySql);
    DSet_JiLu->setUpdateTable(desc_.historyTable, desc_.historyKeyField);
    // Record and history get the same field definitions, so labels and date formats agree in both
    // grids.
    for (const mv::FieldDef &f : std::as_const(desc_.fields)) {
        DSet_Info->addField(f);
        DSet_JiLu->addField(f);
    }
    // The number check hangs on the data set itself, so it applies to a post from any place,
    // including the one made while closing.
    DSet_Info->beforePost = [this](mv::DataSet &ds) { DSet_InfoBeforePost(ds); };

    // This comes last because the grids are attached to the data sets and take their names and
    // columns from desc_.
    buildLayout();
}

TTaiZhang_Register_Form::~TTaiZhang_Register_Form() = default;

void TTaiZhang_Register_Form::buildLayout()
{
    // The splitter must exist first, as the tree and the right-hand pane are both created as its
    // children.
    buildSplitter();
    RzTv_Catalog = NewCategoryTreeView(
        cxSplitter_Main, desc_.rootCaption,
        [this](QTreeWidgetItem *node, const QString &text) { RzTv_CatalogEdited(node, text); },
        [this](const QPoint &pos) { RzTv_CatalogContextPopup(pos); });
    RzTv_Catalog->setRootIsDecorated(false);

    auto *right = new QWidget(cxSplitter_Main);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    auto *bar = new QFrame(right);
    bar->setObjectName(u"RzToolbar"_s);
    bar->setFixedHeight(35);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    SpB_Add = newBarButton(bar, u"SpB_Add"_s, u"增加"_s, QStyle::SP_FileIcon);
    BitBtn_Modify = newBarButton(bar, u"BitBtn_Modify"_s, u"修改"_s, QStyle::SP_FileDialogDetailedView);
    SpB_Delete = newBarButton(bar, u"SpB_Delete"_s, u"删除"_s, QStyle::SP_TrashIcon);
    SpBt_Close = newBarButton(bar, u"SpBt_Close"_s, u"退出"_s, QStyle::SP_DialogCloseButton);
    for (QPushButton *b : {SpB_Add, BitBtn_Modify, SpB_Delete, SpBt_Close})
        barLayout->addWidget(b);
    barLayout->addStretch(1);
    rightLayout->addWidget(bar);

    DBG_List = newGrid(right, u"DBG_List"_s);
    DBG_List->setDataSet(DSet_Info);
    DBG_List->setColumns(desc_.recordColumns);
    rightLayout->addWidget(DBG_List, 1);

    auto *bottom = new QWidget(right);
    bottom->setFixedHeight(222);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    RzPC_List = new QTabWidget(bottom);
    RzPC_List->setObjectName(u"RzPC_List"_s);
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(u"TabSheet2"_s);
    auto *historyLayout = new QVBoxLayout(TabSheet2);
    historyLayout->setContentsMargins(2, 2, 2, 2);
    DBG_JiLu = newGrid(TabSheet2, desc_.historyGridName);
    DBG_JiLu->setDataSet(DSet_JiLu);
    DBG_JiLu->setColumns(desc_.historyColumns);
    historyLayout->addWidget(DBG_JiLu);
    RzPC_List->addTab(TabSheet2, desc_.historyPageCaption);

    TS_YiQiDocument = new QWidget;
    TS_YiQiDocument->setObjectName(u"TS_YiQiDocument"_s);
    auto *docLayout = new QHBoxLayout(TS_YiQiDocument);
    docLayout->setContentsMargins(2, 2, 2, 2);
    // buildFileList provides LV_ManageFile, so it has to run before the list is put into the
    // layout.
    buildFileList(TS_YiQiDocument, desc_.filePageCaption);
    docLayout->addWidget(LV_ManageFile, 1);
    auto *fileButtons = new QVBoxLayout;
    SpBt_Add_ManageFile = newBarButton(TS_YiQiDocument, u"SpBt_Add_ManageFile"_s, u"添加"_s, QStyle::SP_FileIcon);
    SpBt_View_ManageFile = newBarButton(TS_YiQiDocument, u"SpBt_View_ManageFile"_s, u"查看"_s,
                                     QStyle::SP_FileDialogContentsView);
    SpBt_Del_ManageFile = newBarButton(TS_YiQiDocument, u"SpBt_Del_ManageFile"_s, u"删除"_s, QStyle::SP_TrashIcon);
    fileButtons->addWidget(SpBt_Add_ManageFile);
    fileButtons->addWidget(SpBt_View_ManageFile);
    fileButtons->addWidget(SpBt_Del_ManageFile);
    fileButtons->addStretch(1);
    docLayout->addLayout(fileButtons);
    RzPC_List->addTab(TS_YiQiDocument, desc_.filePageCaption);
    // The page is chosen before currentChanged is connected, so RzPC_ListChange does not run while
    // the window is half built.
    RzPC_List->setCurrentWidget(TabSheet2);
    bottomLayout->addWidget(RzPC_List, 1);

    RzP_Btn = new QFrame(bottom);
    RzP_Btn->setObjectName(u"RzP_Btn"_s);
    RzP_Btn->setFixedWidth(80);
    auto *historyButtons = new QVBoxLayout(RzP_Btn);
    SpBt_Del = newBarButton(RzP_Btn, u"SpBt_Del"_s, u"删除"_s, QStyle::SP_TrashIcon);
    // Several buttons here carry the same caption 删除; the accessible name adds the page caption to
    // tell this one apart.
    SpBt_Del->setAccessibleName(desc_.historyPageCaption + u" 删除"_s);
    historyButtons->addWidget(SpBt_Del);
    historyButtons->addStretch(1);
    bottomLayout->addWidget(RzP_Btn);
    rightLayout->addWidget(bottom);
    placePanes(RzTv_Catalog, right, {200, 700}, u"分类"_s);

    // The signals are connected only after all the widgets exist. Handlers that can throw, as
    // DSet_InfoBeforePost does with mv::Abort, run through mv::Guarded, since Qt does not support
    // exceptions leaving a slot.
    connect(RzTv_Catalog, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { mv::Guarded([&] { RzTv_CatalogChange(current); }); });
    connect(PopupMenu_Catalog, &QMenu::aboutToShow, this, &TTaiZhang_Register_Form::PopupMenu_CatalogPopup);
    // This connection makes the lower pane follow the list: each move to another record refreshes
    // history, files and OldNumber.
    connect(DSet_Info, &mv::DataSet::afterScroll, this, [this] { mv::Guarded([&] { DS_InfoDataChange(); }); });
    connect(RzPC_List, &QTabWidget::currentChanged, this, [this](int page) { mv::Guarded([&] { RzPC_ListChange(page); }); });
    connect(SpB_Add, &QPushButton::clicked, this, [this] { mv::Guarded([&] { SpB_AddClick(); }); });
    connect(BitBtn_Modify, &QPushButton::clicked, this, [this] { mv::Guarded([&] { BitBtn_ModifyClick(); }); });
    connect(SpB_Delete, &QPushButton::clicked, this, [this] { mv::Guarded([&] { SpB_DeleteClick(); }); });
    connect(SpBt_Close, &QPushButton::clicked, this, &TTaiZhang_Register_Form::SpBt_CloseClick);
    connect(SpBt_Del, &QPushButton::clicked, this, [this] { mv::Guarded([&] { SpBt_DelClick(); }); });
    connect(SpBt_Add_ManageFile, &QPushButton::clicked, this, [this] { mv::Guarded([&] { BarBtn_Add_ManageFileClick(); }); });
    connect(SpBt_View_ManageFile, &QPushButton::clicked, this,
            [this] { mv::Guarded([&] { BarBtn_View_ManageFileClick(); }); });
    connect(SpBt_Del_ManageFile, &QPushButton::clicked, this, [this] { mv::Guarded([&] { BarBtn_Del_ManageFileClick(); }); });
    // The menu actions share the handlers of the buttons, so each handler checks its own
    // preconditions instead of relying on a disabled button.
    connect(BarBtn_Add_ManageFile, &QAction::triggered, this, [this] { mv::Guarded([&] { BarBtn_Add_ManageFileClick(); }); });
    connect(BarBtn_View_ManageFile, &QAction::triggered, this,
            [this] { mv::Guarded([&] { BarBtn_View_ManageFileClick(); }); });
    connect(BarBtn_Del_ManageFile, &QAction::triggered, this, [this] { mv::Guarded([&] { BarBtn_Del_ManageFileClick(); }); });
    connectFileList([this] { BarBtn_View_ManageFileClick(); });
    // Both signals are needed, because UpdateFileButtons looks at the current item and at whether
    // it is selected, and either can change without the other.
    connect(LV_ManageFile, &QListWidget::currentItemChanged, this, [this] { UpdateFileButtons(); });
    connect(LV_ManageFile, &QListWidget::itemSelectionChanged, this, [this] { UpdateFileButtons(); });
    connect(PopupMenu_ManageFile, &QMenu::aboutToShow, this, &TTaiZhang_Register_Form::PopupMenu_ManageFilePopup);
}

// ---------------------------------------------------------------- opening

void TTaiZhang_Register_Form::OpenOn(const TParaPack &pack)
{
    // The pack is kept because ShowRegister compares its RecordID with the next request to decide
    // whether this window can stay.
    Pack = pack;
    InitForm();
    // Selecting the node fires RzTv_CatalogChange, which loads the records; only then can locate
    // find the wanted one. If no node became current the list may still be closed, hence the
    // isActive test.
    SelectNodeById(RzTv_Catalog, pack.CatalogID);
    if (DSet_Info->isActive())
        DSet_Info->locate(desc_.keyField, pack.RecordID);
}

void TTaiZhang_Register_Form::InitForm()
{
    const TTreeFieldPack fieldPack = CategoryTreeFieldPack(desc_.rootCaption);
    TChildTablePack childPack;
    childPack.ChildTable = desc_.infoTable;
    childPack.ChildKeyField = u"CatalogID"_s;
    // The tree helper must be in place before the tree is loaded, and RzTv_CatalogEdited later
    // renames through the same object. The child table and its CatalogID field tell it which
    // records belong to a category.
    TreeUtils = std::make_unique<TFileManageTreeUtils>(RzTv_Catalog, childPack, fieldPack, desc_.treeTable,
                                                       mv::ConnectMain());
    LoadCategoryTree(*TreeUtils);
    // The right pane gets what the tree leaves, but at least 400: a width of 900 gives 700, while
    // the minimum width of 600 gives exactly 400.
    cxSplitter_Main->setSizes({200, std::max(width() - 200, 400)});
    // An explicit refresh also covers the case where no category was selected: history and files
    // are then queried with id 0 and the file buttons are set.
    RefreshDetails();
}

// ---------------------------------------------------------------- lists

bool TTaiZhang_Register_Form::hasRecords() const
{
    // isEmpty is asked only of an open data set, so a closed list counts as having no records.
    return DSet_Info->isActive() && !DSet_Info->isEmpty();
}

int TTaiZhang_Register_Form::CurrentID() const
{
    // 0 stands for "no record"; RefreshDetails passes it on to the history and file queries as it
    // is.
    return hasRecords() ? DSet_Info->asInt(desc_.keyField) : 0;
}

// Returns the ids of a node and everything below it, separated by commas, for the "in (%1)" of
// recordSql. For node 3 with children 5 and 6, where 5 has a child 7, the result is "3,7,5,6":
// descendants are written before their parent, which does not matter to the query. A null node
// gives an empty string, which would make that SQL invalid, so LoadRecordsOfNode returns before
// asking.
QString TTaiZhang_Register_Form::NodeIdList(QTreeWidgetItem *node) const
{
    if (!node)
        return {};
    QStringList ids{QString::number(TFileManageTreeFill::nodeData(node).ID)};
    // The lambda calls itself, so it needs a named std::function captured by reference. It adds
    // only what lies below its argument, which is why the list starts with the node's own id.
    std::function<void(QTreeWidgetItem *)> below = [&](QTreeWidgetItem *at) {
        for (int i = 0; i < at->childCount(); ++i) {
            below(at->child(i));
            ids << QString::number(TFileManageTreeFill::nodeData(at->child(i)).ID);
        }
    };
    below(node);
    return ids.join(u',');
}

// A list of ids cannot be bound as one parameter, so the SQL text is rebuilt from the template for
// every node. The reopened list does not keep the former row; a caller that needs it must locate
// it again. With no node the present list stays.
void TTaiZhang_Register_Form::LoadRecordsOfNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    DSet_Info->close();
    DSet_Info->setSql(desc_.recordSql.arg(NodeIdList(node)));
    DSet_Info->open();
}

void TTaiZhang_Register_Form::UpdateRecordButtons(QTreeWidgetItem *node)
{
    // Records belong to a category, and the root is not one, so nothing can be added there even
    // though its list shows the records of all categories below.
    SpB_Add->setEnabled(node && !isRoot(node));
    BitBtn_Modify->setEnabled(hasRecords());
    SpB_Delete->setEnabled(hasRecords());
}

void TTaiZhang_Register_Form::RzTv_CatalogChange(QTreeWidgetItem *node)
{
    // Qt reports a null current item when the tree is emptied; the list is then left alone.
    if (!node)
        return;
    // Loading comes first, because both the record buttons and the menu state depend on
    // hasRecords.
    LoadRecordsOfNode(node);
    UpdateRecordButtons(node);
    // F2 follows the selection without the menu being opened first.
    PopupMenu_CatalogPopup();
}

void TTaiZhang_Register_Form::DS_InfoDataChange()
{
    // During an edit OldNumber must keep the number the record had before, since the check in
    // DSet_InfoBeforePost compares against it; refreshing here would overwrite it with the typed
    // one.
    if (DSet_Info->isEditing())
        return;
    OldNumber = hasRecords() ? DSet_Info->asString(desc_.numberField) : QString();
    RefreshDetails();
}

void TTaiZhang_Register_Form::RefreshDetails()
{
    // The history query is closed before its parameter changes, so that open runs it for the new
    // record. The parameter goes by the name of keyField, and historySql in each descriptor must
    // therefore use that same name.
    const int id = CurrentID();
    DSet_JiLu->close();
    DSet_JiLu->setParam(desc_.keyField, id);
    DSet_JiLu->open();
    LoadAttachedFiles(id);
    UpdateFileButtons();
}

void TTaiZhang_Register_Form::LoadAttachedFiles(int id)
{
    // In the file table the CatalogID column holds the id of the record, not of a tree category;
    // the value comes from CurrentID.
    FillStoredFileList(LV_ManageFile,
                       u"select FileID, FileName, FileExt from "_s + desc_.fileTable + u" where CatalogID = :CatalogID"_s,
                       {{u"CatalogID"_s, id}});
}

void TTaiZhang_Register_Form::UpdateFileButtons()
{
    const bool canAdd = hasRecords() && !DSet_Info->isEditing();
    // A list widget can have a current item that is not selected, for example after the selection
    // was cleared, and such an item does not count as chosen.
    const bool fileChosen = LV_ManageFile->currentItem() && LV_ManageFile->currentItem()->isSelected();
    SpBt_Add_ManageFile->setEnabled(canAdd);
    SpBt_View_ManageFile->setEnabled(fileChosen);
    SpBt_Del_ManageFile->setEnabled(fileChosen);
}

void TTaiZhang_Register_Form::PopupMenu_ManageFilePopup()
{
    BarBtn_Add_ManageFile->setText(u"添加文件"_s);
    BarBtn_View_ManageFile->setText(u"查看文件"_s);
    BarBtn_Del_ManageFile->setText(u"删除文件"_s);
    // The buttons are brought up to date first, because the menu entries copy their enabled state.
    UpdateFileButtons();
    BarBtn_Add_ManageFile->setEnabled(SpBt_Add_ManageFile->isEnabled());
    BarBtn_View_ManageFile->setEnabled(SpBt_View_ManageFile->isEnabled());
    BarBtn_Del_ManageFile->setEnabled(SpBt_Del_ManageFile->isEnabled());
}

void TTaiZhang_Register_Form::RzPC_ListChange(int page)
{
    // The side panel holds only the history's delete button, so it disappears on the documents
    // page. Turning to that page also reads the files again, provided there is a record.
    const bool documents = RzPC_List->widget(page) == TS_YiQiDocument;
    RzP_Btn->setVisible(!documents);
    if (documents && hasRecords())
        LoadAttachedFiles(CurrentID());
    UpdateFileButtons();
}

// ---------------------------------------------------------------- categories

void TTaiZhang_Register_Form::PopupMenu_CatalogPopup()
{
    QTreeWidgetItem *node = RzTv_Catalog->currentItem();
    const bool category = node && !isRoot(node);
    TreeAddItem->setEnabled(true);
    TreeAddSubItem->setEnabled(true);
    // The list includes the records of all subcategories, so a category can be deleted only when
    // neither it nor anything below it holds a record. The answer is right only while the list
    // belongs to the current node.
    TreeDelItem->setEnabled(category && !hasRecords());
    TreeReNameItem->setEnabled(category);
}

void TTaiZhang_Register_Form::RzTv_CatalogEdited(QTreeWidgetItem *node, const QString &text)
{
    // The root caption comes from the descriptor and is not a stored category, so an edit of it is
    // ignored.
    if (!node || isRoot(node))
        return;
    // Text made only of spaces counts as empty; the name in the tree table is left unchanged.
    if (text.trimmed().isEmpty()) {
        MsgInfo(u"不能为空、请重新输入！"_s);
        return;
    }
    TreeUtils->RenameNode(node, text, QString());
}

// ---------------------------------------------------------------- records

void TTaiZhang_Register_Form::SpB_AddClick()
{
    QTreeWidgetItem *node = RzTv_Catalog->currentItem();
    if (!node || isRoot(node))
        return;
    desc_.showAddDialog(TFileManageTreeFill::nodeData(node));
    // The dialog does not report whether it saved, so the list is reloaded in any case. Painting
    // is off meanwhile, which keeps the closed, empty list from flashing up.
    DBG_List->setUpdatesEnabled(false);
    LoadRecordsOfNode(RzTv_Catalog->currentItem());
    DBG_List->setUpdatesEnabled(true);
    UpdateRecordButtons(RzTv_Catalog->currentItem());
}

void TTaiZhang_Register_Form::BitBtn_ModifyClick()
{
    if (!hasRecords())
        return;
    // The id is taken before the reload, which loses the current row; locate then returns to the
    // same record, whose place may have moved if its number changed, as the list is sorted by
    // number.
    const int id = CurrentID();
    desc_.showModifyDialog(id);
    DBG_List->setUpdatesEnabled(false);
    LoadRecordsOfNode(RzTv_Catalog->currentItem());
    DSet_Info->locate(desc_.keyField, id);
    DBG_List->setUpdatesEnabled(true);
}

void TTaiZhang_Register_Form::SpB_DeleteClick()
{
    if (!hasRecords())
        return;
    if (!MsgConfirm(desc_.deleteQuestion + u'\r' + DSet_Info->asString(desc_.numberField) + u" 的记录吗?"_s))
        return;
    // The id is read before the deletion, since afterwards another row is current and CurrentID
    // would name the wrong record.
    const int id = CurrentID();
    // The record goes with its history and files, or nothing of it goes.
    RegisterRecords records(desc_, mv::ConnectMain());
    // The history and files are removed through the alsoDelete callback rather than by a separate
    // call, which ties them to the deletion of the row. The callback captures locals by reference,
    // so it is valid only during this call.
    mv::DeleteCurrentRow(*DSet_Info, {.keyField = desc_.keyField, .alsoDelete = [&] { records.deleteBelongings(id); }});
    // The current record is now a different one or none. After the last record is deleted, the
    // details are queried with id 0 and the modify and delete buttons go off.
    RefreshDetails();
    UpdateRecordButtons(RzTv_Catalog->currentItem());
}

void TTaiZhang_Register_Form::DSet_InfoBeforePost(mv::DataSet &ds)
{
    const RegisterRecords records(desc_, mv::ConnectMain());
    // The check needs to know whether the row is new and which number it had before, so that a
    // changed record can be told from a duplicate. Returning normally lets the post go on;
    // mv::Abort stops it after the message.
    switch (records.checkNumber(ds.asString(desc_.numberField), ds.state() == mv::DataSet::State::Insert, OldNumber)) {
    case RegisterRecords::NumberCheck::Ok:
        return;
    case RegisterRecords::NumberCheck::Empty:
        MsgInfo(desc_.emptyNumberMessage);
        DBG_List->setFocus();
        // The cursor goes back to the row at fault. recNo can be negative, and std::max turns -1
        // into row 0; an empty grid has no row to select.
        if (DBG_List->dataModel()->rowCount() > 0)
            DBG_List->setCurrentIndex(DBG_List->dataModel()->index(std::max(ds.recNo(), 0), 0));
        throw mv::Abort();
    case RegisterRecords::NumberCheck::Taken:
        MsgInfo(desc_.numberTakenMessage);
        throw mv::Abort();
    }
}

void TTaiZhang_Register_Form::SpBt_DelClick()
{
    // With a closed or empty history there is no row to delete, and no question is asked.
    if (!DSet_JiLu->isActive() || DSet_JiLu->isEmpty())
        return;
    if (!MsgConfirm(desc_.historyDeleteQuestion))
        return;
    mv::DeleteCurrentRow(*DSet_JiLu, {.keyField = desc_.historyKeyField,
                                      .referencedText = u"该信息已被引用，不能删除！"_s});
}

void TTaiZhang_Register_Form::SpBt_CloseClick()
{
    close();
}

bool TTaiZhang_Register_Form::FormCloseQuery()
{
    // Only an edit with changed values raises the question; one that was merely started does not.
    if (DSet_Info->isEditing() && DSet_Info->isModified()) {
        if (MsgConfirm(u"数据已更改，是/否保存？"_s)) {
            mv::Guarded([&] {
                DSet_JiLu->post();
                DSet_Info->post();
            });
        } else {
            DSet_JiLu->cancel();
            DSet_Info->cancel();
        }
    }
    return TBase_Form::FormCloseQuery();
}

// ---------------------------------------------------------------- attached documents

void TTaiZhang_Register_Form::BarBtn_Add_ManageFileClick()
{
    if (!hasRecords() || DSet_Info->isEditing())
        return;
    TFileData file;
    desc_.showAddFileDialog(CurrentID(), file);
    // An empty FilePath means the dialog delivered no file. Otherwise the new file is added to the
    // list directly, without another query.
    if (!file.FilePath.isEmpty())
        AddFileItem(LV_ManageFile, file);
    UpdateFileButtons();
}

void TTaiZhang_Register_Form::BarBtn_View_ManageFileClick()
{
    QListWidgetItem *item = LV_ManageFile->currentItem();
    if (!item || !item->isSelected())
        return;
    ViewStoredFile(this, desc_.fileTable, FileItemId(item));
}

void TTaiZhang_Register_Form::BarBtn_Del_ManageFileClick()
{
    QListWidgetItem *item = LV_ManageFile->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!ConfirmDelete(item->text()))
        return;
    // The entry leaves the list only when the stored file was really deleted. Deleting a
    // QListWidgetItem also takes it out of its widget, so no separate removal is needed.
    if (DeleteStoredFile(desc_.fileTable, FileItemId(item)))
        delete item;
    UpdateFileButtons();
}

void TTaiZhang_Register_Form::LV_ManageFileEdited(QListWidgetItem *item, const QString &text)
{
    if (!item)
        return;
    // The stored name changes first; if that throws, the list keeps showing the old one.
    RenameStoredFile(desc_.fileTable, FileItemId(item), text);
    item->setText(text);
}

// ---------------------------------------------------------------- the two registers

namespace {

mv::FieldDef field(const QString &name, mv::FieldKind kind, int size = 0, const QString &label = {})
{
    mv::FieldDef d;
    d.name = name;
    d.kind = kind;
    d.size = size;
    d.label = label;
    // Every date field shows the day only, including AddTime; the time part stays in the value but
    // is not displayed.
    if (kind == mv::FieldKind::DateTime)
        d.displayFormat = u"yyyy-MM-dd"_s;
    return d;
}

// The validity, note and audit columns both register tables end with.
QList<mv::FieldDef> registerTailFields()
{
    using K = mv::FieldKind;
    // Ext, Operator and AddTime have no label, as neither register shows them in a grid column.
    return {
        field(u"YouXiaoRiQi"_s, K::DateTime, 0, u"有效日期"_s),
        field(u"HuanZhengRiQi"_s, K::DateTime, 0, u"换证日期"_s),
        field(u"BeiZhu"_s, K::String, 255, u"备注"_s),
        field(u"Ext"_s, K::String, 50),
        field(u"Operator"_s, K::String, 50),
        field(u"AddTime"_s, K::DateTime),
    };
}

} // namespace

QList<mv::FieldDef> ZhengShuInfoFields()
{
    using K = mv::FieldKind;
    QList<mv::FieldDef> fields{
        field(u"ZhengShuID"_s, K::Integer),
        field(u"CatalogID"_s, K::Integer),
        field(u"ZhengShuBianHao"_s, K::String, 50, u"证书/报告编号"_s),
        field(u"ZhengShuName"_s, K::String, 200, u"型号名称"_s),
        field(u"FaZhengDanWei"_s, K::String, 200, u"发证单位"_s),
        field(u"FaZhengRiQi"_s, K::DateTime, 0, u"发证日期"_s),
    };
    fields += registerTailFields();
    // The product key follows the shared tail here but stands before the name in the standards'
    // list, so the two lists cannot be treated as one order.
    fields += field(u"ChengPinInfoKeyID"_s, K::String, 50);
    return fields;
}

// The standards reuse column names of the certificates with other labels: FaZhengDanWei is 备案单位
// here and 发证单位 there. The tail also brings in HuanZhengRiQi, which the standards' grids do not
// show.
QList<mv::FieldDef> BiaoZhunInfoFields()
{
    using K = mv::FieldKind;
    QList<mv::FieldDef> fields{
        field(u"BiaoZhunID"_s, K::Integer),
        field(u"CatalogID"_s, K::Integer),
        field(u"BiaoZhunBianHao"_s, K::String, 50, u"标准号"_s),
        field(u"BeiAnHao"_s, K::String, 50, u"备案号"_s),
        field(u"ChengPinInfoKeyID"_s, K::String, 50),
        field(u"BiaoZhunName"_s, K::String, 200, u"标准名称"_s),
        field(u"FaZhengDanWei"_s, K::String, 200, u"备案单位"_s),
        field(u"FaZhengRiQi"_s, K::DateTime, 0, u"备案日期"_s),
    };
    fields += registerTailFields();
    return fields;
}

const TRegisterDesc &ZhengShuRegisterDesc()
{
    // The descriptor is built once, on the first call, and lives until the program ends, so the
    // returned reference stays valid. Each window works on its own copy in desc_.
    static const TRegisterDesc d = [] {
        TRegisterDesc s;
        // This assigns only the base part, the record tables and keys; the window's own members
        // are filled in below.
        static_cast<RegisterRecordTables &>(s) = ZhengShuRecordTables();
        s.formName = u"TaiZhang_ZhengShuManage_Form"_s;
        s.caption = u"鉴定证书管理"_s;
        s.infoDataSetName = u"DSet_ZhengShuInfo"_s;
        s.infoSourceName = u"DS_ZhengShuInfo"_s;
        s.historyDataSetName = u"DSet_ZhengShu_JiLu"_s;
        s.historyGridName = u"DBG_ZhengShu_JiLu"_s;
        // With NodeIdList returning "3,7,5,6" the condition becomes "CatalogID in (3,7,5,6)".
        s.recordSql = u"select * from D_ZhengShuInfo where CatalogID in (%1) order by ZhengShuBianHao"_s;
        // Sorting by the history key in descending order puts the highest id on top.
        s.historySql = u"select * from C_ZhengShu_JiLu where ZhengShuID = :ZhengShuID ORDER BY ZhengShuJiLuID DESC"_s;
        s.fields = ZhengShuInfoFields();
        s.recordColumns = {{u"ZhengShuName"_s, {}, 200},  {u"ZhengShuBianHao"_s, {}, 150}, {u"FaZhengDanWei"_s, {}, 200},
                           {u"FaZhengRiQi"_s, {}, 110},   {u"YouXiaoRiQi"_s, {}, 110},     {u"HuanZhengRiQi"_s, {}, 110},
                           {u"BeiZhu"_s, {}, 250}};
        s.historyColumns = {{u"ZhengShuBianHao"_s, {}, 150}, {u"FaZhengDanWei"_s, {}, 200}, {u"FaZhengRiQi"_s, {}, 110},
                            {u"YouXiaoRiQi"_s, {}, 110},     {u"HuanZhengRiQi"_s, {}, 110}};
        s.treeTable = u"J_ZhengShuType"_s;
        s.rootCaption = u"证书类别目录"_s;
        s.historyPageCaption = u"历史鉴定记录"_s;
        s.filePageCaption = u"证书相关文档"_s;
        s.emptyNumberMessage = u"证书/报告编号不能为空！"_s;
        s.numberTakenMessage = u"该证书/报告编号已存在,请重新输入!"_s;
        s.deleteQuestion = u"确定要删除证书/报告编号为: "_s;
        s.historyDeleteQuestion = u"确定要删除当前选择的历史鉴定记录吗？"_s;
        // All three dialog pointers must be set, because the click handlers call them without a
        // null test.
        s.showAddDialog = &ShowAddZhengShuInfoDialog;
        s.showModifyDialog = &ShowModifyZhengShuInfoDialog;
        s.showAddFileDialog = &ShowAddZhengShuFileDialog;
        return s;
    }();
    return d;
}

const TRegisterDesc &BiaoZhunRegisterDesc()
{
    static const TRegisterDesc d = [] {
        TRegisterDesc s;
        static_cast<RegisterRecordTables &>(s) = BiaoZhunRecordTables();
        s.formName = u"TaiZhang_BiaoZhunManage_Form"_s;
        s.caption = u"标准管理"_s;
        s.infoDataSetName = u"DSet_BiaoZhunInfo"_s;
        s.infoSourceName = u"DS_BiaoZhunInfo"_s;
        s.historyDataSetName = u"DSet_BiaoZhun_JiLu"_s;
        s.historyGridName = u"DBG_BiaoZhun_JiLu"_s;
        s.recordSql = u"select * from D_BiaoZhunInfo where CatalogID in (%1) order by BiaoZhunBianHao"_s;
        // The parameter :BiaoZhunID has to match the keyField of the standards' tables, as
        // RefreshDetails sets it by that name.
        s.historySql = u"select * from C_BiaoZhun_JiLu where BiaoZhunID = :BiaoZhunID ORDER BY BiaoZhunJiLuID DESC"_s;
        s.fields = BiaoZhunInfoFields();
        // Each column name must occur in BiaoZhunInfoFields, which also supplies its label; a
        // column added here needs its field there.
        s.recordColumns = {{u"BiaoZhunName"_s, {}, 200}, {u"BiaoZhunBianHao"_s, {}, 150}, {u"BeiAnHao"_s, {}, 150},
                           {u"FaZhengRiQi"_s, {}, 110},  {u"YouXiaoRiQi"_s, {}, 110},     {u"FaZhengDanWei"_s, {}, 200},
                           {u"BeiZhu"_s, {}, 250}};
        s.historyColumns = {{u"BiaoZhunBianHao"_s, {}, 150}, {u"BeiAnHao"_s, {}, 150},     {u"FaZhengRiQi"_s, {}, 110},
                            {u"YouXiaoRiQi"_s, {}, 110},     {u"FaZhengDanWei"_s, {}, 200}};
        s.treeTable = u"J_BiaoZhunType"_s;
        s.rootCaption = u"标准类别目录"_s;
        s.historyPageCaption = u"历史备案记录"_s;
        s.filePageCaption = u"标准相关文档"_s;
        s.emptyNumberMessage = u"标准号不能为空！"_s;
        s.numberTakenMessage = u"该标准号已存在,请重新输入!"_s;
        // SpB_DeleteClick appends a carriage return, the number and the closing words, so this
        // text is only the first half of the question.
        s.deleteQuestion = u"确定要删除标准号为: "_s;
        s.historyDeleteQuestion = u"确定要删除当前选择的历史备案记录吗？"_s;
        s.showAddDialog = &ShowAddBiaoZhunInfoDialog;
        s.showModifyDialog = &ShowModifyBiaoZhunInfoDialog;
        s.showAddFileDialog = &ShowAddBiaoZhunFileDialog;
        return s;
    }();
    return d;
}
