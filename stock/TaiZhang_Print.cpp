// The print command of the voucher frame: the shown voucher through its ledger's template.
#include "TaiZhang_Base_Frm.h"

#include "StockReports.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/DataEditors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// What an editor shows at this moment, saved or not.
QString shownText(const QWidget *editor)
{
    if (const auto *date = qobject_cast<const mv::DBDateEdit *>(editor))
        return date->isEmpty() ? QString() : date->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(editor))
        return combo->currentText();
    if (const auto *edit = qobject_cast<const QLineEdit *>(editor))
        return edit->text();
    return {};
}

} // namespace

void TTaiZhang_Base_Form::SpBt_PrintClick()
{
    DSet_Detail->disableControls();
    const int mark = DSet_Detail->recNo();
    const auto back = qScopeGuard([this, mark] {
        if (mark >= 0 && mark < DSet_Detail->recordCount())
            DSet_Detail->moveTo(mark);
        DSet_Detail->enableControls();
    });
    guarded([this] {
        // TaiZhang_PeiJianRuKu_Form prints with the template TaiZhang_PeiJianRuKu.
        QString name = desc_.formName;
        name.chop(int(qstrlen("_Form")));
        mv::report::Report report(StockReportTemplate(name));
        report.setTitle(windowTitle());
        const bool contact = desc_.layout == HeaderLayout::C;
        const auto text = [this](const QString &editor) { return shownText(headerEditor(editor)); };
        // Literal values: the template prints whatever they hold.
        report.setVariable(u"DanName"_s, windowTitle());
        report.setVariable(u"DanBianHao"_s, shownText(cxDBTxt_DanHao));
        report.setVariable(u"TaiZhangRiQi"_s, shownText(DateEditor));
        report.setVariable(u"SupplierName"_s, shownText(PartyCombo));
        report.setVariable(u"DanJuLeiBie"_s, shownText(TypeCombo));
        report.setVariable(u"WareHouse"_s, shownText(DBLCB_WareHouse));
        report.setVariable(u"FaPiaoHao"_s, text(contact ? u"cxDBTxt_InvoiceNumber"_s : u"cxDBTxt_FaPiaoHao"_s));
        report.setVariable(u"BalanceMode"_s, shownText(cxDBLCB_BalanceMode));
        report.setVariable(u"TransactorName"_s, text(u"cxDBTxt_TransactorName"_s));
        report.setVariable(u"Remark"_s, text(u"cxDBTxt_Remark"_s));
        if (contact) {
            report.setVariable(u"Linkman"_s, text(u"cxDBTxt_Linkman"_s));
            report.setVariable(u"LinkmanTel"_s, text(u"cxDBTxt_LinkmanTel"_s));
            report.setVariable(u"LinkmanAddress"_s, text(u"cxDBTxt_LinkmanAddress"_s));
        }
        report.setVariable(u"ZhiDanRen"_s, CurrentOperator.ZhangHao);
        // A new voucher before its first save has no lines: the table prints empty, sums of nothing.
        report.setDataSet(*DSet_Detail);
        mv::report::ReportPreview::showReport(report, this);
    });
}
