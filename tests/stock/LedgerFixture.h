#pragma once

#include "LedgerRows.h"

#include "app/Commands.h"
#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "stock/StockWindows.h"
#include "stock/TaiZhang_Base_Frm.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDate>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// The six ledgers as a storekeeper meets them: their windows opened through the menu command
// and driven as a user does.
namespace mvledger {

using namespace Qt::StringLiterals;

template <class T = QWidget>
T *child(QWidget *w, const QString &name)
{
    return w->findChild<T *>(name);
}

inline void click(QWidget *w, const QString &name)
{
    auto *b = child<QToolButton>(w, name);
    // A failing QVERIFY2 returns from this helper only; the calling test runs on, though it is
    // already marked as failed. The same holds for pick().
    QVERIFY2(b, qPrintable(name));
    QVERIFY2(b->isEnabled(), qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Picks the entry shown as `text` in a lookup combo, as the mouse does in its list.
inline void pick(QComboBox *combo, const QString &text)
{
    QVERIFY(combo);
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setFocus();
    // Setting the index from code doesn't make QComboBox emit activated(), which it reserves for a
    // user's choice. It is therefore emitted by hand, after the index is set, so that handlers of
    // the signal read the new entry.
    combo->setCurrentIndex(i);
    Q_EMIT combo->activated(i);
}

using mvtest::clickRow;

// Chooses the command and returns the ledger it opened, shown and active.
inline TTaiZhang_Base_Form *openLedger(const Ledger &l)
{
    // Each stage can fail: the command, finding the window by its caption, and activating it. All
    // of them end in nullptr, so callers check the result before using it.
    if (!mvtest::runCommand(l.command))
        return nullptr;
    TTaiZhang_Base_Form *w = mvtest::openForm<TTaiZhang_Base_Form>(l.caption);
    if (!w)
        return nullptr;
    w->resize(1000, 700);
    return mvtest::activate(w) ? w : nullptr;
}

// The steps around every ledger test: the signed-in account and the data module before, the
// windows and the database gone after.
inline void beginLedgerTest()
{
    CurrentOperator.ZhangHao = u"tester"_s;
    // Created once and then kept for later tests; endLedgerTest doesn't delete it.
    if (!DM_Form)
        DM_Form = new TDM_Form();
}

inline void endLedgerTest(std::unique_ptr<mvtest::TestDb> &db)
{
    // Windows go first because they own data sets that work on the database; the connection is
    // released last.
    for (TBase_Form *f : TBase_Form::openForms())
        delete f;
    mv::DialogRunner::clear();
    db.reset();
}

inline QString headerCaption(TTaiZhang_Base_Form *w)
{
    // Tab 0 is the voucher page. Its text ends in 新增, 修改 or 浏览, which is how tests read the edit
    // state.
    return w->RzPageControl_Content->tabText(0);
}

} // namespace mvledger
