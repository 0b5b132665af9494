/*
 * Runs a voucher window on three datasets: DSet_Edit lists the headers, MT_Content holds the one
 * header being shown or edited, and DSet_Detail holds that header's lines. A move in the list
 * reaches DS_EditDataChange, then ShowBrowseState, which settles unsaved edits, copies the row
 * into the buffer and loads the lines by the buffer's key. SaveInfo goes the other way: it checks
 * the entry, writes the buffer through engine_, reopens the list and loads the stored row back.
 * New lines need a saved header, because they are added under its key. What differs between the
 * ledgers comes from desc_.
 */
#include "TaiZhang_Base_Frm.h"

#include <utility>

#include "app/DM_Frm.h"
#include "app/EditDialogs.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Messages.h"
#include "Choose_DeliveryChengPin_Frm.h"
#include "Choose_DeliveryProduct_Frm.h"
#include "Choose_StockpileChengPinInfo_Frm.h"
#include "Choose_StockpileProductInfo_Frm.h"
#include "reference/Choose_ChengPinInfo_Frm.h"
#include "reference/Choose_ProductInfo_Frm.h"

#include <QEvent>
#include <utility>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QScopeGuard>
#include <QTabWidget>

using namespace Qt::StringLiterals;

TTaiZhang_Base_Form::TTaiZhang_Base_Form(TaiZhangKind kind, QWidget *parent)
    : TBase_MDI_Form(parent), desc_(TaiZhangDescriptorOf(kind))
{
    setObjectName(desc_.formName);
    setWindowTitle(desc_.caption);

    buildLists();
    buildLayout();
    // Comes last: it opens the list and, through DS_EditDataChange, sets the buttons, the tab text
    // and the line locks.
    FormCreate();
}

TTaiZhang_Base_Form::~TTaiZhang_Base_Form() = default;

// ---------------------------------------------------------------- creation, captions, lists

void TTaiZhang_Base_Form::FormCreate()
{
    // A failure here does not stop the set-up: the signal is still connected, and
    // DS_EditDataChange tests both datasets for being active before it uses them.
    guarded([this] {
        if (!DSet_Edit->isActive())
            DSet_Edit->open();
        if (!MT_Content->isActive()) {
            // The buffer has the columns of the header table.
            MT_Content->clearFields();
            for (int i = 0; i < DSet_Edit->fieldCount(); ++i) {
                mv::FieldDef def = DSet_Edit->field(i);
                def.originTable.clear();
                def.label.clear();
                // A size in the descriptor replaces the one the table reports; a size of 0 leaves
                // the table's own. Names are compared without regard to case.
                for (const HeaderField &f : desc_.fields) {
                    if (f.size > 0 && f.field.compare(def.name, Qt::CaseInsensitive) == 0)
                        def.size = f.size;
                }
                MT_Content->addField(def);
            }
            MT_Content->open();
            MT_Content->append();
            // The buffer starts with one posted blank row, so there is a row to show and
            // isEditing() is false, which means nothing to save.
            MT_Content->post();
        }
    });
    // Connected only now, so that the first display comes from the single call below and not from
    // the opening of the list.
    connect(DSet_Edit, &mv::DataSet::afterScroll, this, &TTaiZhang_Base_Form::DS_EditDataChange);
    DS_EditDataChange();
}

void TTaiZhang_Base_Form::FormShow()
{
    TBase_MDI_Form::FormShow();
    // The flag is set only once a frame is found. A later show tries again if there was none, and
    // a second show does not connect twice.
    if (!subWindowHooked_) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(mdiFrame())) {
            subWindowHooked_ = true;
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates before, Qt::WindowStates now) {
                        // Only the step from inactive to active counts; other state changes, such
                        // as maximizing an active window, do not reread the lists.
                        if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
                            FormActivate();
                    });
            // A window that is active already would get no state change for this activation, so it
            // is handled here.
            if (sub->isActiveWindow() && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
                FormActivate();
        }
    }
    RzPageControl_Content->setCurrentIndex(0);
    cxDBTxt_DanHao->setFocus();
    FormResize();
    RzPanel_ClientResize();
}

bool TTaiZhang_Base_Form::event(QEvent *e)
{
    // A window of its own (not inside the main window) hears of its activation directly.
    if (e->type() == QEvent::WindowActivate && !mdiFrame())
        FormActivate();
    return TBase_MDI_Form::event(e);
}

void TTaiZhang_Base_Form::FormActivate()
{
    // A message box shown while the lists are reread takes the activation and gives it back. That
    // nested activation is only noted, otherwise a failing database would bring up box after box.
    if (activating_) {
        activationSwallowed_ = true;
        return;
    }
    // Reading the flag also clears it, so exactly one activation is passed over.
    if (std::exchange(skipNextActivation_, false))
        return;
    activating_ = true;
    activationSwallowed_ = false;
    bool done = false;
    guarded([this, &done] {
        reopenLookupLists();
        done = true;
    });
    activating_ = false;
    // Where the box closed before the activation it gives back came, that one is passed over.
    skipNextActivation_ = !done && !activationSwallowed_;
    activatedOnce_ = true;
}

void TTaiZhang_Base_Form::reopenLookupLists()
{
    // Closing and opening runs each query again, so the boxes offer the entries as the database
    // has them now.
    for (mv::DataSet *list : {DSet_Type, DSet_Party, DSet_WareHouse, DSet_BalanceMode}) {
        list->close();
        list->open();
    }
}

void TTaiZhang_Base_Form::setHeaderCaption(const QString &state, bool blue)
{
    const int page = RzPageControl_Content->indexOf(RzTabSheet_Content);
    // The state word is more than decoration: DS_ContentDataChange reads it back from the tab text
    // to tell a new or changed header from a browsed one.
    RzPageControl_Content->setTabText(page, u"<"_s + desc_.caption + u"信息>"_s + state);
    RzPageControl_Content->tabBar()->setTabTextColor(
        page, blue ? QColor(Qt::blue) : RzPageControl_Content->palette().color(QPalette::ButtonText));
}

QString TTaiZhang_Base_Form::headerCaption() const
{
    return RzPageControl_Content->tabText(RzPageControl_Content->indexOf(RzTabSheet_Content));
}

void TTaiZhang_Base_Form::openList(const QString &sql)
{
    DSet_Edit->close();
    // The statement stays in DSet_Edit, and SaveInfo and the delete reopen the list with
    // DSet_Edit->sql(), which keeps the chosen sort.
    DSet_Edit->setSql(sql);
    DSet_Edit->open();
}

// ---------------------------------------------------------------- the header cycle

bool TTaiZhang_Base_Form::AskSaveChanges()
{
    const QMessageBox::StandardButton answer = MsgSaveChanges(this);
    if (answer == QMessageBox::Yes)
        return SaveInfo();
    // No lets the caller go on without saving. Any other answer, such as Cancel, gives false and
    // stops the caller, as does a save that failed after Yes.
    return answer == QMessageBox::No;
}

bool TTaiZhang_Base_Form::IsNoSaveInfo()
{
    // True means the caller may replace the buffer. After the answer No the buffer is still in
    // edit state, and it is the caller that discards it.
    if (!MT_Content->isEditing())
        return true;
    return AskSaveChanges();
}

void TTaiZhang_Base_Form::LoadHeaderFromList()
{
    MT_Content->close();
    MT_Content->open();
    MT_Content->append();
    // With an empty list the new row stays blank, its key included.
    if (DSet_Edit->isActive() && !DSet_Edit->isEmpty()) {
        for (int i = 0; i < MT_Content->fieldCount(); ++i) {
            const QString name = MT_Content->field(i).name;
            // Fields are matched by name, not by position; one the list does not have stays unset.
            if (DSet_Edit->hasField(name))
                MT_Content->setValue(i, DSet_Edit->value(name));
        }
    }
    // Posting ends the edit state, so a header just loaded does not count as unsaved.
    MT_Content->post();
}

void TTaiZhang_Base_Form::ShowBrowseState()
{
    // If the user cancels or the save fails, the buffer, the caption and the lines all stay as
    // they were.
    if (!IsNoSaveInfo())
        return;
    LoadHeaderFromList();
    setHeaderCaption(u"浏览"_s, false);
    // Must follow the header load, because the lines are looked up by the key in the buffer.
    LoadDetailLines();
}

void TTaiZhang_Base_Form::NewVoucher()
{
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // Fetched before the buffer is closed, so a failure here leaves the shown header in place.
    const QString number = engine_->nextNumber(today.date());
    MT_Content->close();
    MT_Content->open();
    MT_Content->append();
    MT_Content->setValue(desc_.dateField, today);
    MT_Content->setValue(desc_.numberField, number);
    MT_Content->setValue(u"TransactorName"_s, CurrentOperator.ZhangHao);
    // Posted at once, so a new voucher nobody has touched can be left without a question. The
    // first change puts the buffer into edit state.
    MT_Content->post();
    RzPageControl_Content->setCurrentWidget(RzTabSheet_Content);
    cxDBTxt_DanHao->setFocus();
    setHeaderCaption(u"新增"_s, true);
    // The new row has no key yet, so the lines of the voucher shown before are replaced by those
    // of an empty key.
    LoadDetailLines();
}

bool TTaiZhang_Base_Form::refuse(QWidget *editor)
{
    // The editors are on this page, so it is brought to the front before one takes the focus. The
    // result is false in each case, which lets SaveInfo return the call itself.
    RzPageControl_Content->setCurrentWidget(RzTabSheet_Content);
    if (editor)
        editor->setFocus();
    return false;
}

bool TTaiZhang_Base_Form::SaveInfo()
{
    // A date still being typed is settled first; the lists are checked by the key they hold, as
    // a text that names no entry holds none.
    if (!mv::finishDateTyping(this))
        return refuse(DateEditor);
    // The number is taken as it stands in its box, the date from the buffer once typing is
    // settled, and the rest from the keys the boxes hold.
    const HeaderEntry entry{MT_Content->value(desc_.dateField), cxDBTxt_DanHao->text(), TypeCombo->keyValue(),
                            DBLCB_WareHouse->keyValue(), PartyCombo->keyValue(), PartyCombo->keyName()};
    switch (engine_->checkHeader(entry)) {
    case HeaderFault::None:
        break;
    case HeaderFault::DateMissing:
        MsgFieldEmpty(headerLabel(desc_.dateEditor)->text());
        return refuse(DateEditor);
    case HeaderFault::NumberMissing:
        MsgFieldEmpty(headerLabel(cxDBTxt_DanHao->objectName())->text());
        return refuse(cxDBTxt_DanHao);
    case HeaderFault::TypeMissing:
        MsgWarning(desc_.typeMissing);
        return refuse(TypeCombo);
    case HeaderFault::WareHouseMissing:
        MsgWarning(u"请选择仓库！"_s);
        return refuse(DBLCB_WareHouse);
    case HeaderFault::PartyMissing:
        MsgWarning(desc_.partyMissing);
        return refuse(PartyCombo);
    case HeaderFault::PartyUnknown:
        MsgWarning(u"请选择供应商！"_s);
        return refuse(PartyCombo);
    }
    // The checks above run even when nothing was changed. True here means there was nothing to
    // write, not that a row was stored, so the buffer may still lack a key.
    if (!MT_Content->isEditing())
        return true;

    // The buffer is posted only once the row is written, so that a failed write leaves the
    // user's edits in the buffer, still unsaved.
    QString key;
    try {
        // For a new voucher the returned key is the only way to find its row again in the reopened
        // list.
        key = engine_->saveHeader(*MT_Content, CurrentOperator.ZhangHao);
    } catch (const std::exception &e) {
        mv::ErrorReport::saveFailed(e);
        return false;
    }
    // Must come before the list is reopened: the move in the list leads to ShowBrowseState, which
    // would ask about unsaved changes if the buffer were still being edited.
    MT_Content->post();

    openList(DSet_Edit->sql());
    DSet_Edit->locate(desc_.keyField, key);
    // Puts the stored row and its key into the buffer before returning; SpBt_Add_DetailClick reads
    // that key next.
    LoadHeaderFromList();
    return true;
}

void TTaiZhang_Base_Form::DelEditInfo(const QString &item)
{
    // The question comes last in the test, so it is asked only when there is a row to delete.
    if (!DSet_Edit->isActive() || DSet_Edit->isEmpty() || !ConfirmDelete(item))
        return;
    if (mv::DeleteCurrentRow(*DSet_Edit, {desc_.keyField, {}, {}}))
        MsgDeleteOk();
}

int TTaiZhang_Base_Form::NextFieldValue(const QString &field, const QString &table)
{
    return NextFieldValueWhere(*QueryID, field, table, QString());
}

QString TTaiZhang_Base_Form::MakeVoucherNumber(const TDanJuBianHaoPara &p)
{
    // The leading :: is needed: the member hides the free function of the same name, and an
    // unqualified call would find only the member.
    return ::MakeVoucherNumber(*QueryID, p);
}

void TTaiZhang_Base_Form::DeleteRecordByKey(const QString &table, const QString &keyField, const QString &value)
{
    ::DeleteRecordByKey(engine_->connection(), table, keyField, value);
}

// ---------------------------------------------------------------- lines

void TTaiZhang_Base_Form::LoadDetailLines()
{
    // The key is the buffer's, not the list's, so the lines belong to the header on show even
    // while the list stands on another row.
    engine_->openLines(*DSet_Detail, MT_Content->asString(desc_.keyField));
    applyLineLocks();
}

void TTaiZhang_Base_Form::applyLineLocks()
{
    // The warehouse can be changed only while the voucher has no lines: the first line disables
    // the box, and deleting the last one enables it again. Where lockParty is set, the party
    // follows the same rule.
    const bool free = !DSet_Detail->isActive() || DSet_Detail->isEmpty();
    DBLCB_WareHouse->setEnabled(free);
    if (desc_.lockParty) {
        PartyCombo->setEnabled(free);
        PartyButton->setEnabled(free);
    }
}

bool TTaiZhang_Base_Form::PostDetailEdits()
{
    // True when no line is being edited or the post succeeded. A failed post is reported here, and
    // callers need only stop.
    return !DSet_Detail->isEditing() || mv::Guarded([this] { engine_->postLine(*DSet_Detail); }, mv::SaveFailedText);
}

void TTaiZhang_Base_Form::SpBt_Save_DetailClick()
{
    PostDetailEdits();
}

void TTaiZhang_Base_Form::DSet_DetailCalcFields()
{
    engine_->calcLineAmount(*DSet_Detail);
}

void TTaiZhang_Base_Form::DSet_DetailBeforePost()
{
    engine_->prepareLinePost(*DSet_Detail);
}

bool TTaiZhang_Base_Form::AddDetailLine(const QString &itemKey, const QString &scopeKey, const QString &factoryNumber)
{
    // The count is of rows that no longer exist, so 0 means that the one line was added. Other
    // failures arrive as exceptions.
    return AddDetailLines({VoucherLineSource{itemKey, scopeKey, factoryNumber}}) == 0;
}

int TTaiZhang_Base_Form::AddDetailLines(const QList<VoucherLineSource> &rows)
{
    // The guard runs on an exception too, so lines added before the failure still lock the boxes.
    const auto locks = qScopeGuard([this] { applyLineLocks(); });
    return engine_->addLines(*DSet_Detail, MT_Content->asString(desc_.keyField), rows, CurrentOperator.ZhangHao).gone;
}

void TTaiZhang_Base_Form::SpBt_Add_DetailClick()
{
    // A line that fails to post ends the command; the lines added before it stay.
    mv::Guarded(
        [this] {
            // The order matters: the open line is posted first, because saving the header reopens
            // the list and can reload the lines.
            if (!PostDetailEdits() || !SaveInfo())
                return;
            // SaveInfo also succeeds when it had nothing to write, so the key has to be tested on
            // its own.
            if (MT_Content->asString(desc_.keyField).isEmpty()) {
                MsgInfo(desc_.enterVoucherFirst);
                cxDBTxt_DanHao->setFocus();
                return;
            }
            // The chosen rows travel as values, so a factory number holding "," or "|" stays whole.
            TChosenStockRows rows;
            if (desc_.linesFromStock()) {
                const QString warehouse = DBLCB_WareHouse->keyValue().toString();
                const QString party = PartyCombo->keyValue().toString();
                // Two kinds choose from the stock of the voucher's warehouse; PeiJianTuiKu and the
                // default choose from what was delivered to its party.
                switch (desc_.kind) {
                case TaiZhangKind::PeiJianChuKu:
                    rows = ChooseStockpileProducts(warehouse);
                    break;
                case TaiZhangKind::PeiJianTuiKu:
                    rows = ChooseDeliveredProducts(party);
                    break;
                case TaiZhangKind::ChengPinChuKu:
                    rows = ChooseStockpileChengPin(warehouse);
                    break;
                default:
                    rows = ChooseDeliveredChengPin(party);
                    break;
                }
            } else {
                const QString keys = desc_.finished ? ChooseChengPinInfo(true) : ChooseProductInfo();
                // Catalogue choices come as one comma-separated text: "A,B" becomes two rows, each
                // with an item key and an empty scope key and factory number.
                for (const QString &key : SplitString(keys, u','))
                    rows << TChosenStockRow{key, {}, {}};
            }
            if (rows.isEmpty())
                return;
            QList<VoucherLineSource> sources;
            for (const TChosenStockRow &r : std::as_const(rows))
                sources << VoucherLineSource{r.ItemKeyID, r.ScopeKeyID, r.FactoryNumber};
            int gone = 0;
            try {
                // If this throws, the command ends in the handler below and no count of missing
                // rows is shown.
                gone = AddDetailLines(sources);
            } catch (...) {
                mv::ErrorReport::failedNow(mv::SaveFailedText);
                return;
            }
            // Missing rows are not a failure: with five rows chosen and two gone, the other three
            // are handled as usual and the message names 2.
            if (gone > 0)
                MsgWarning(u"所选记录中有%1条已不存在，未能添加！"_s.arg(gone));
        },
        mv::SaveFailedText);
}

void TTaiZhang_Base_Form::SpBt_Delete_DetailClick()
{
    if (!DSet_Detail->isActive() || DSet_Detail->isEmpty())
        return;
    const QString word = desc_.finished ? u"成品"_s : u"原材料"_s;
    if (!MsgConfirm(u"确定要删除"_s + word + u"名称（"_s + DSet_Detail->text(u"ProductName"_s) + u"）的记录吗？"_s))
        return;
    mv::DeleteCurrentRow(*DSet_Detail, {desc_.lineKeyField, u"该"_s + word + u"信息已被引用，不能删除！"_s, {}});
    // Deleting the last line is what frees the warehouse and party boxes again.
    applyLineLocks();
}

// ---------------------------------------------------------------- commands

void TTaiZhang_Base_Form::guarded(const std::function<void()> &op)
{
    // A failure is reported here and goes no further. A caller that must know the outcome sets a
    // flag as the last step of op, as FormActivate and FormCloseQuery do.
    mv::Guarded(op);
}

void TTaiZhang_Base_Form::SpBt_AddClick()
{
    guarded([this] {
        // A return inside the block ends the whole command, since nothing follows the guarded
        // call.
        if (!IsNoSaveInfo())
            return;
        if (!PostDetailEdits())
            return;
        NewVoucher();
    });
}

void TTaiZhang_Base_Form::SpB_CancelClick()
{
    guarded([this] {
        // Cancelled first, so that ShowBrowseState finds nothing unsaved and asks no question. A
        // new voucher gives way to the list's current row.
        MT_Content->cancel();
        ShowBrowseState();
    });
}

void TTaiZhang_Base_Form::SpBt_SaveClick()
{
    guarded([this] {
        // A line that cannot be posted stops the command before the header is written.
        if (!PostDetailEdits())
            return;
        SaveInfo();
    });
}

void TTaiZhang_Base_Form::SpBt_DeleteClick()
{
    if (!DSet_Edit->isActive() || DSet_Edit->isEmpty())
        return;
    // Read before anything is settled: saving the header reopens the list and may move it to
    // another row, while the delete must hit the voucher named in the question.
    const QString key = DSet_Edit->asString(desc_.keyField);
    const QString question = desc_.deleteBefore + DSet_Edit->text(desc_.numberField) + desc_.deleteAfter;
    if (!MsgConfirm(question))
        return;
    // The unsaved header is settled before the delete begins, so no transaction waits on the user.
    bool settled = false;
    guarded([&] {
        settled = IsNoSaveInfo();
        // After the answer No the edits are dropped here, otherwise reopening the list during the
        // delete would ask about them again.
        if (settled && MT_Content->isEditing())
            MT_Content->cancel();
    });
    if (!settled)
        return;
    try {
        // The engine is handed the reopening of the list as a callback; the list keeps its present
        // statement and sort.
        engine_->deleteVoucher(key, [this] { openList(DSet_Edit->sql()); });
        MsgDeleteOk();
    } catch (const std::exception &e) {
        // A refused delete goes to the log as well; the report then only shows its box, which a
        // log that cannot be written does not hide.
        if (!mv::ErrorReport::isSilent(e))
            mv::ErrorReport::logOnly(e);
        mv::ErrorReport::deleteFailed(e, u"这条记录信息已被引用，不能删除！"_s, {.log = false});
        guarded([this] {
            // The list shows what the database kept.
            const QString shown = MT_Content->asString(desc_.keyField);
            openList(DSet_Edit->sql());
            if (!shown.isEmpty())
                DSet_Edit->locate(desc_.keyField, shown);
        });
    }
}

void TTaiZhang_Base_Form::SpB_PriorClick()
{
    guarded([this] {
        // Moving loads another voucher's lines, so the open line is posted first. An unsaved
        // header is asked about after the move, in ShowBrowseState.
        if (!PostDetailEdits())
            return;
        if (DSet_Edit->bof())
            MsgInfo(u"已经是第一条记录！"_s);
        else
            DSet_Edit->prior();
    });
}

void TTaiZhang_Base_Form::SpB_NextClick()
{
    guarded([this] {
        if (!PostDetailEdits())
            return;
        if (DSet_Edit->eof())
            MsgInfo(u"已经是最后一条记录！"_s);
        else
            DSet_Edit->next();
    });
}

void TTaiZhang_Base_Form::SpBt_CloseClick()
{
    close();
}

bool TTaiZhang_Base_Form::FormCloseQuery()
{
    // Stays false if the save throws, so an error keeps the window open just as Cancel does.
    bool ok = false;
    guarded([&] { ok = IsNoSaveInfo(); });
    if (!ok)
        return false;
    if (DSet_Detail->isEditing()) {
        // Yes posts the open line, and a failed post keeps the window open; otherwise the line's
        // edits are dropped and the window may close.
        if (MsgConfirm(desc_.pendingLines)) {
            bool posted = false;
            guarded([&] {
                engine_->postLine(*DSet_Detail);
                posted = true;
            });
            if (!posted)
                return false;
        } else {
            DSet_Detail->cancel();
        }
    }
    return true;
}

// ---------------------------------------------------------------- list and header events

void TTaiZhang_Base_Form::DS_EditDataChange()
{
    const bool rows = DSet_Edit->isActive() && !DSet_Edit->isEmpty();
    SpBt_Print->setEnabled(rows);
    SpBt_Delete->setEnabled(rows);
    // The buffer may not be open if FormCreate failed; then only the buttons are set.
    if (MT_Content->isActive())
        guarded([this] { ShowBrowseState(); });
}

void TTaiZhang_Base_Form::DBG_EditCellClick()
{
    // A click that moved to another row has shown it already.
    if (DSet_Edit->recNo() != pressRow_)
        return;
    guarded([this] { ShowBrowseState(); });
}

void TTaiZhang_Base_Form::DS_ContentDataChange()
{
    // Filling the buffer after append() is not a change by the user; only the Edit state marks the
    // header as changed.
    if (MT_Content->state() != mv::DataSet::State::Edit)
        return;
    const QString caption = headerCaption();
    // A new voucher keeps its 新增 mark while it is edited, and a header already marked as changed
    // is not marked again.
    if (!caption.contains(u"新增"_s) && !caption.contains(u"修改"_s))
        setHeaderCaption(u"修改"_s, true);
}

void TTaiZhang_Base_Form::comboPicked(mv::DBLookupComboBox *combo)
{
    if (combo == TypeCombo)
        TypeComboClick();
    else if (combo == DBLCB_WareHouse)
        DBLCB_WareHouseClick();
    else if (combo == cxDBLCB_BalanceMode)
        cxDBLCB_BalanceModeClick();
    else if (combo == PartyCombo)
        PartyComboClick();
}

void TTaiZhang_Base_Form::TypeComboClick()
{
    guarded([this] {
        if (!MT_Content->isEditing())
            MT_Content->edit();
        // The header stores the name beside the key, so a pick must update both or they would
        // disagree.
        MT_Content->setValue(desc_.typeNameField, TypeCombo->keyName());
    });
}

void TTaiZhang_Base_Form::DBLCB_WareHouseClick()
{
    guarded([this] {
        if (!MT_Content->isEditing())
            MT_Content->edit();
        MT_Content->setValue(u"WareHouseName"_s, DBLCB_WareHouse->keyName());
    });
}

void TTaiZhang_Base_Form::cxDBLCB_BalanceModeClick()
{
    guarded([this] {
        if (!MT_Content->isEditing())
            MT_Content->edit();
        MT_Content->setValue(u"BalanceModeName"_s, cxDBLCB_BalanceMode->keyName());
    });
}

void TTaiZhang_Base_Form::copyCustomer(const QVariant &customerKey)
{
    // Closed first so that the query runs with the new key. The buffer must already be in edit
    // state, which both callers see to.
    DSet_GetCustomer->close();
    DSet_GetCustomer->setParam(u"CustomerKeyID"_s, customerKey.toString());
    DSet_GetCustomer->open();
    if (!DSet_GetCustomer->isEmpty()) {
        // Each pair is a customer field and the header field that receives it.
        const std::pair<const char16_t *, const char16_t *> copies[] = {
            {u"UnitName", u"CustomerName"},
            {u"Linkman", u"Linkman"},
            {u"LinkmanTel", u"LinkmanTel"},
            {u"UnitAddress", u"LinkmanAddress"},
        };
        for (const auto &[from, to] : copies) {
            const QVariant v = DSet_GetCustomer->value(QString::fromUtf16(from));
            // A blank customer field does not erase the header: without a LinkmanTel there, the
            // number already typed stays.
            if (!isBlankValue(v))
                MT_Content->setValue(QString::fromUtf16(to), v);
        }
    }
    DSet_GetCustomer->close();
}

void TTaiZhang_Base_Form::PartyComboClick()
{
    guarded([this] {
        if (!MT_Content->isEditing())
            MT_Content->edit();
        if (desc_.customerContact) {
            const QVariant key = PartyCombo->keyValue();
            // Text that names no entry gives a blank key, and the contact fields are then left
            // alone.
            if (!isBlankValue(key))
                copyCustomer(key);
        } else {
            MT_Content->setValue(desc_.partyNameField, PartyCombo->keyName());
        }
    });
}

void TTaiZhang_Base_Form::PartyButtonClick()
{
    guarded([this] {
        const QString key = desc_.chooseParty(PartyCombo->currentText().trimmed());
        // Reopened before the key is set, so that a party added in the chooser is in the list when
        // the box looks up its text, which is copied below.
        DSet_Party->close();
        DSet_Party->open();
        if (!key.isEmpty()) {
            if (!MT_Content->isEditing())
                MT_Content->edit();
            MT_Content->setValue(desc_.partyKeyField, key);
            if (desc_.customerContact)
                copyCustomer(key);
            else
                MT_Content->setValue(desc_.partyNameField, PartyCombo->currentText());
        }
        RzPageControl_Content->setCurrentWidget(RzTabSheet_Content);
        PartyCombo->setFocus();
    });
}

void TTaiZhang_Base_Form::DBG_EditSortMarkingChanged()
{
    const QString order = DSet_Edit->connection().orderBy(DBG_Edit->sortMarkers());
    // The sorted statement becomes the list's own, so later reopenings keep the order.
    guarded([&] { openList(u"select * from "_s + desc_.headerTable + order); });
}

void TTaiZhang_Base_Form::BarPM_MDIPopup()
{
    const bool rows = DSet_Edit->isActive() && !DSet_Edit->isEmpty();
    BarBt_Modify_Edit->setEnabled(rows);
    BarBt_Del_Edit->setEnabled(rows);
}
