/*
 * Drives the real ledger windows through simulated clicks and typing, then checks the grid, the
 * recorded messages and the rows stored in the database against each other. Each test first stores
 * the lookups, items or vouchers it needs, opens a window with openLedger, and acts through small
 * helpers such as startVoucher, addLines and typeCell. Dialogs are answered by functions queued in
 * DialogRunner before the click that opens them, while a MessageRecorder collects what the user
 * would be told. All tests share one database member, opened in init and handed to endLedgerTest
 * in cleanup, so a test must bring its own data.
 */
#include "LedgerFixture.h"
#include "PickerInput.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QPointer>

using namespace Qt::StringLiterals;
using namespace mvledger;

// The lines of the six ledgers: adding through the pickers, quantities, prices and exact amounts,
// deleting, and the warehouse and party locks.
class TestVoucherLines : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // Dereferences db, so it may only be used between init and cleanup.
    mv::Connection &conn() { return db->connection(); }

    // Types a text into a cell of the line grid.
    static void typeCell(mv::DataGrid *g, int row, const QString &field, const QString &text)
    {
        // Typing needs the window active to receive the keys. If activation fails, QVERIFY returns
        // from this helper only: nothing is typed and the calling test goes on to its next check.
        QVERIFY(mvtest::activate(g->window()));
        mvtest::typeCell(g, row, g->columnOf(field), text);
    }

    // Returns the text as the grid shows it, which may carry digit grouping. Compare with the
    // database when the stored value matters.
    static QString cell(mv::DataGrid *g, int row, const QString &field)
    {
        return mvtest::cell(g, row, g->columnOf(field));
    }

    // A new voucher with its type, warehouse and party, through the header page.
    static void startVoucher(TTaiZhang_Base_Form *w)
    {
        // Add comes first because the picks fill the new voucher. The three names are fixed, so a
        // test must have stored a type 采购, a warehouse 一号库 and a party 东方 that the opened ledger
        // offers.
        click(w, u"SpBt_Add"_s);
        pick(w->TypeCombo, u"采购"_s);
        pick(w->DBLCB_WareHouse, u"一号库"_s);
        pick(w->PartyCombo, u"东方"_s);
    }

    // Adds lines by ticking the named rows of the picker, in that order.
    static void addLines(TTaiZhang_Base_Form *w, const QString &searchText, const QStringList &names)
    {
        // Queued before the click, since the click does not return until the dialog has been dealt
        // with. The search precedes the ticks because a row has to be listed before it can be
        // ticked.
        mv::DialogRunner::push([=](QDialog *d) {
            mvpick::search(d, searchText);
            for (const QString &n : names)
                mvpick::clickTick(d, n);
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        click(w, u"SpBt_Add_Detail"_s);
        // Zero pending shows that the picker did open and used up the queued function. Otherwise
        // it would stay queued and answer some later dialog.
        QCOMPARE(mv::DialogRunner::pending(), 0);
    }

    // Stores one item in the ledger's own item table and returns its key. Every item gets the
    // model 'M', which is why the tests search the pickers for "M" to list them all; the number is
    // "N" plus the name, so it differs per name.
    QString insertItem(const Ledger &l, const QString &name)
    {
        const QString key = NewGuidString();
        conn().exec(u"insert into %1 (%2, ProductNumber, ProductName, ProductModel, MeasureUnitName, Sequence) "
                    u"values (:k, :n, :m, 'M', :u, 1)"_s.arg(l.itemTable, l.itemKey),
                    {{u"k"_s, key}, {u"n"_s, QString(u"N"_s + name)}, {u"m"_s, name}, {u"u"_s, u"件"_s}});
        return key;
    }

    // The ledger opened on a stored voucher, complete in its header, with one line of no quantity.
    QPointer<TTaiZhang_Base_Form> openVoucherWithOneLine(const Ledger &l)
    {
        // The lookup rows go in first because the voucher header is pointed at their keys below.
        // Type and party columns differ between ledgers, so their names come from the Ledger
        // description, while WareHouseKeyID is the same for all.
        const Lookups k = insertLookups(conn(), l);
        const QString voucher = insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1);
        conn().exec(u"update %1 set %2 = :t, WareHouseKeyID = :w, %3 = :p where %4 = :k"_s.arg(l.header, l.typeKey,
                                                                                              l.partyField, l.key),
                    {{u"t"_s, k.type}, {u"w"_s, k.wareHouse}, {u"p"_s, k.party}, {u"k"_s, voucher}});
        // The line is stored before the window opens, so the window finds it while loading and no
        // picker is needed. Callers check the returned pointer before using it.
        insertLine(conn(), l, voucher);
        return openLedger(l);
    }

    // Reads the stock from the view instead of adding up lines, so the view itself is under test.
    // Going through Decimal gives text that can be compared directly with the typed quantities.
    QString onHand(const QString &item)
    {
        return mv::Decimal::fromVariant(conn().scalar(u"select StockpileProductAmount from view_StockpileProductInfo "
                                                      u"where ProductInfoKeyID = :i"_s,
                                                      {{u"i"_s, item}}))
            .toString();
    }

private Q_SLOTS:
    // Rows added here form Qt Test's global data table, so every test function runs once per
    // backend, multiplied by its own data rows.
    void initTestCase_data() { mvtest::addBackendRows(); }
    void initTestCase()
    {
        // The windows are registered once for the whole run, before any test opens a ledger.
        // Scripted mode lets the queued functions answer the dialogs, so no user is needed.
        RegisterStockWindows();
        mv::DialogRunner::setScripted(true);
    }
    // Qt Test calls this before every test function and every data row, so rows of the same test
    // do not see each other's vouchers. The database has to be open before the ledger fixture
    // starts.
    void init()
    {
        MV_OPEN_TEST_DB(db);
        beginLedgerTest();
    }
    void cleanup() { endLedgerTest(db); }

    // Three raw materials taken in, two of them issued from that warehouse, one returned by the
    // production department: the stock view follows, and lines keep the picker's order.
    void stockInOutAndReturn()
    {
        const Ledger &in = ledger(u"BarBt_PeiJianRuKu"_s);
        const Ledger &out = ledger(u"BarBt_PeiJianChuKu"_s);
        const Ledger &back = ledger(u"BarBt_PeiJianTuiKu"_s);
        const Lookups k = insertLookups(conn(), in);
        // The stock-out and return ledgers pick from their own type lists and the departments.
        const QString dept = NewGuidString();
        // The department bears the same name 东方 as the party that startVoucher picks, so that one
        // helper serves all three ledgers.
        conn().exec(u"insert into sal_tCustomer (CustomerKeyID, OwnerType, UnitNum, UnitName, Sequence) values (:k, 2, '01', :n, 1)"_s,
                    {{u"k"_s, dept}, {u"n"_s, u"东方"_s}});
        // mid(5) drops the prefix "sal_t", leaving the stem of the column names: sal_tDeliveryType
        // gives DeliveryTypeKeyID, DeliveryTypeNumber and DeliveryTypeName. Both types are called
        // 采购 because startVoucher picks that name.
        for (const QString &t : {u"sal_tDeliveryType"_s, u"sal_tRetreatLibraryType"_s})
            conn().exec(u"insert into %1 (%2KeyID, %2Number, %2Name, Sequence) values (:k, '01', :n, 1)"_s.arg(t, t.mid(5)),
                        {{u"k"_s, NewGuidString()}, {u"n"_s, u"采购"_s}});
        Q_UNUSED(k);
        const QString a = insertItem(in, u"螺栓"_s);
        const QString b = insertItem(in, u"轴承"_s);
        const QString c = insertItem(in, u"齿轮"_s);
        mv::MessageRecorder rec;

        QPointer<TTaiZhang_Base_Form> w = openLedger(in);
        QVERIFY(w);
        startVoucher(w);
        QStringList listOrder;
        // Not done with addLines, because the order in which the picker lists its rows must be
        // captured while it is open. Capturing by reference works since the click below returns
        // only after this function has run.
        mv::DialogRunner::push([&](QDialog *d) {
            mvpick::search(d, u"M"_s);
            // Read after the search, so it holds the rows as they stand when they are ticked. The
            // ticks follow a fixed order of their own, and the stored lines are later compared
            // with this list, not with the ticks.
            listOrder = mvpick::listed(d);
            for (const QString &n : {u"齿轮"_s, u"螺栓"_s, u"轴承"_s})
                mvpick::clickTick(d, n);
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        click(w, u"SpBt_Add_Detail"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        // The new header was saved first and the lines carry its key.
        const QString voucher = w->MT_Content->asString(in.key);
        // 36 characters is the length of a GUID written with hyphens and without braces; an
        // unsaved header would leave the key empty.
        QCOMPARE(voucher.size(), 36);
        QSqlQuery lines = conn().run(u"select ProductName, Sequence, %1 from sal_tWareHousingProduct order by Sequence"_s.arg(in.key));
        QStringList names;
        int lastSequence = 0;
        while (lines.next()) {
            names << lines.value(0).toString();
            // Strictly rising from 0, so the first sequence is at least 1 and no two lines share a
            // number.
            QVERIFY(lines.value(1).toInt() > lastSequence);
            lastSequence = lines.value(1).toInt();
            QCOMPARE(lines.value(2).toString(), voucher);
        }
        // One line per chosen row, in the picker's order.
        QCOMPARE(names, listOrder);
        QVERIFY(!w->DBLCB_WareHouse->isEnabled());
        const QStringList amounts{u"10"_s, u"5"_s, u"2.5"_s};
        for (int r = 0; r < 3; ++r)
            typeCell(w->DBG_Detail, r, u"ProductAmount"_s, amounts[r]);
        click(w, u"SpBt_Save"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        // Quantities were typed by grid row, and row r holds the r-th listed name, so the name's
        // index finds its quantity. If 齿轮 is listed second, it was given 5.
        const auto amountOf = [&](const QString &name) { return amounts[listOrder.indexOf(name)]; };
        QCOMPARE(onHand(c), amountOf(u"齿轮"_s));
        QCOMPARE(onHand(a), amountOf(u"螺栓"_s));
        QCOMPARE(onHand(b), amountOf(u"轴承"_s));

        QPointer<TTaiZhang_Base_Form> o = openLedger(out);
        QVERIFY(o);
        startVoucher(o);
        addLines(o, u"M"_s, {u"螺栓"_s, u"齿轮"_s});
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(o->DSet_Detail->recordCount(), 2);
        QVERIFY(!o->DBLCB_WareHouse->isEnabled());
        QVERIFY(!o->PartyCombo->isEnabled());
        QVERIFY(!o->PartyButton->isEnabled());
        // The issue picker may list the two items either way round, so the bolt's row is looked
        // up. With exactly two lines the other row is 1 - first.
        const int first = o->DSet_Detail->value(0, o->DSet_Detail->fieldIndex(u"ProductName"_s)) == u"螺栓"_s ? 0 : 1;
        typeCell(o->DBG_Detail, first, u"ProductAmount"_s, u"4"_s);
        typeCell(o->DBG_Detail, 1 - first, u"ProductAmount"_s, u"3"_s);
        click(o, u"SpBt_Save"_s);
        // Decimal arithmetic keeps the expected stock exact. If 螺栓 was taken in as 10, issuing 4
        // leaves 6, and the return of 1.5 further down brings it to 7.5.
        const mv::Decimal a0 = mv::Decimal::fromString(amountOf(u"螺栓"_s));
        const mv::Decimal c0 = mv::Decimal::fromString(amountOf(u"齿轮"_s));
        QCOMPARE(onHand(a), (a0 - mv::Decimal(4)).toString());
        QCOMPARE(onHand(c), (c0 - mv::Decimal(3)).toString());

        QPointer<TTaiZhang_Base_Form> r = openLedger(back);
        QVERIFY(r);
        startVoucher(r);
        addLines(r, u"M"_s, {u"螺栓"_s});
        QCOMPARE(r->DSet_Detail->recordCount(), 1);
        typeCell(r->DBG_Detail, 0, u"ProductAmount"_s, u"1.5"_s);
        click(r, u"SpBt_Save"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(onHand(a), (a0 - mv::Decimal(4) + mv::Decimal::fromString(u"1.5"_s)).toString());
        // The bearing was never issued and the gear not returned, so their stock must not move
        // when the return is saved.
        QCOMPARE(onHand(b), amountOf(u"轴承"_s));
        QCOMPARE(onHand(c), (c0 - mv::Decimal(3)).toString());
    }

    void money_data()
    {
        QTest::addColumn<QString>("command");
        addLedgerRows();
    }

    // Quantity 3 at 12.345 gives 37.04 in the grid, its footer and the stored amount; clearing the
    // quantity clears both.
    void money()
    {
        QFETCH(QString, command);
        const Ledger &l = ledger(command);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openVoucherWithOneLine(l);
        QVERIFY(w);
        // The ledgers whose header table name contains WareHousing keep stock prices, the others
        // sales prices. In the grid the amount column is called Cal_StockTotalPrice for both
        // kinds; only the stored column differs.
        const QString price = l.header.contains(u"WareHousing"_s) ? u"StockUnitPrice"_s : u"SalesUnitPrice"_s;
        const QString total = l.header.contains(u"WareHousing"_s) ? u"StockTotalPrice"_s : u"SalesTotalPrice"_s;
        mv::DataGrid *g = w->DBG_Detail;
        QCOMPARE(g->model()->headerData(g->columnOf(u"Cal_StockTotalPrice"_s), Qt::Horizontal).toString(), u"金额(元)"_s);
        QCOMPARE(g->footerText(0), u"合 计"_s);
        // Read-only cells shaded, the amount bold, blue titles on what the user fills in.
        const QColor shade(227, 232, 242);
        const auto at = [g](const QString &field) { return g->model()->index(0, g->columnOf(field)); };
        const auto titleColour = [g](const QString &field) {
            return g->model()->headerData(g->columnOf(field), Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
        };
        // Taking in stock is where price and remark are for the user to fill in, so only there are
        // those two titles expected in blue. The quantity title is blue in every ledger.
        const bool stockIn = price == u"StockUnitPrice"_s;
        for (const QString &f : {u"ProductName"_s, u"ProductModel"_s, u"MeasureUnitName"_s, u"Cal_StockTotalPrice"_s})
            QCOMPARE(at(f).data(Qt::BackgroundRole).value<QColor>(), shade);
        QVERIFY(!at(u"ProductAmount"_s).data(Qt::BackgroundRole).isValid());
        QCOMPARE(at(u"Cal_StockTotalPrice"_s).data(Qt::FontRole).value<QFont>().bold(), true);
        QCOMPARE(titleColour(u"ProductAmount"_s), QColor(Qt::blue));
        QCOMPARE(titleColour(price) == QColor(Qt::blue), stockIn);
        QCOMPARE(titleColour(u"Remark"_s) == QColor(Qt::blue), stockIn);
        QVERIFY(!titleColour(u"ProductName"_s).isValid());
        typeCell(g, 0, u"ProductAmount"_s, u"3"_s);
        // 3 × 12.345 is 37.035, which rounds up to 37.04. The product lies exactly halfway between
        // two cents, so binary arithmetic that came out slightly below would show 37.03.
        typeCell(g, 0, price, u"12.345"_s);
        click(w, u"SpBt_Save"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(cell(g, 0, u"Cal_StockTotalPrice"_s), u"37.04"_s);
        QCOMPARE(g->footerText(g->columnOf(u"Cal_StockTotalPrice"_s)), u"37.04"_s);
        QCOMPARE(g->footerText(g->columnOf(u"ProductAmount"_s)), u"3"_s);
        const QString stored = u"select %1 from %2"_s.arg(total, l.lineTable);
        QCOMPARE(mv::Decimal::fromVariant(conn().scalar(stored)).toString(), u"37.04"_s);

        typeCell(g, 0, u"ProductAmount"_s, QString());
        click(w, u"SpBt_Save"_s);
        QCOMPARE(cell(g, 0, u"Cal_StockTotalPrice"_s), QString());
        // The stored amount has to become null, not 0: a line without a quantity has no amount.
        QVERIFY(conn().scalar(stored).isNull());
        QVERIFY(rec.isEmpty());
    }

    void numbersBeyondWhatIsKept_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");       // empty: both taken
        QTest::addColumn<QStringList>("stored");    // quantity, price, amount as stored afterwards
        const QString digits = u"“%1”超出范围：整数部分最多 14 位，小数部分最多 6 位。"_s;
        for (const Ledger &l : ledgers()) {
            // Prefixes the caption so that row names stay distinct across ledgers. The returned
            // byte array is a temporary, but it lives to the end of the statement, and newRow
            // copies the name.
            const auto row = [&](const char *name) { return (l.caption + u": "_s + QString::fromUtf8(name)).toUtf8(); };
            // Both numbers have 14 integer digits and are allowed alone, but their product has
            // about 28. Only the quantity, typed last, is refused; the price stays and there is no
            // amount.
            QTest::newRow(row("amount beyond").constData()) << l.command << u"99999999999999"_s << u"99999999999999"_s
                                                << u"金额超出范围：数量×单价的整数部分最多 14 位。"_s
                                                << QStringList{QString(), u"99999999999999"_s, QString()};
            QTest::newRow(row("fifteen digits").constData()) << l.command << u"999999999999999"_s << u"2"_s << digits.arg(u"999999999999999"_s)
                                                 << QStringList{QString(), u"2"_s, QString()};
            // 11 digits before the point and 6 after make 17, more than a double reliably holds.
            // Half of it is 6172839450.6172835, stored as 6172839450.62.
            QTest::newRow(row("seventeen digits kept").constData()) << l.command << u"12345678901.234567"_s << u"0.5"_s << QString()
                                                        << QStringList{u"12345678901.234567"_s, u"0.5"_s, u"6172839450.62"_s};
            QTest::newRow(row("lone minus").constData()) << l.command << u"-"_s << u"2"_s << u"“-”不是有效的数值。"_s
                                             << QStringList{QString(), u"2"_s, QString()};
        }
    }

    // A quantity or price the columns cannot keep, or whose amount they cannot, is refused as it
    // is typed with a message naming the limit; what is taken is stored and read back exactly.
    void numbersBeyondWhatIsKept()
    {
        QFETCH(QString, command);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        const Ledger &l = ledger(command);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openVoucherWithOneLine(l);
        QVERIFY(w);
        const bool stockIn = l.header.contains(u"WareHousing"_s);
        const QString priceField = stockIn ? u"StockUnitPrice"_s : u"SalesUnitPrice"_s;
        const QString totalField = stockIn ? u"StockTotalPrice"_s : u"SalesTotalPrice"_s;
        mv::DataGrid *g = w->DBG_Detail;
        typeCell(g, 0, priceField, price);
        // The order decides which value is refused: the price is already on the line, so it
        // survives while the quantity is rejected.
        typeCell(g, 0, u"ProductAmount"_s, quantity); // the quantity that makes the amount too large
        click(w, u"SpBt_Save"_s);
        // Compares the whole list after saving, so a refusal is told exactly once and the save
        // adds no second message.
        QCOMPARE(rec.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QSqlQuery q = conn().run(u"select ProductAmount, %1, %2 from %3"_s.arg(priceField, totalField, l.lineTable));
        QVERIFY(q.next());
        QStringList now;
        // Nulls become an empty string, which is how the expected lists mark a value that was not
        // stored.
        for (int i = 0; i < 3; ++i)
            now << (q.value(i).isNull() ? QString() : mv::Decimal::fromVariant(q.value(i)).toString());
        QCOMPARE(now, stored);
        // The grid may group digits with commas, so they are removed before comparing. A refused
        // entry must also be gone from the cell, not just from the database.
        QCOMPARE(cell(g, 0, u"ProductAmount"_s).remove(u','), stored[0]);
    }

    void olderDatabaseLimitIsRefusedInTheCell_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message"); // on a database that keeps numbers as binary doubles
        for (const Ledger &l : ledgers()) {
            const auto row = [&](const char *name) { return (l.caption + u": "_s + QString::fromUtf8(name)).toUtf8(); };
            // The price is left empty here, so the 17 digits of the quantity alone cause the
            // refusal.
            QTest::newRow(row("seventeen digits").constData())
                << l.command << u"12345678901.234567"_s << QString()
                << u"“12345678901.234567”超出范围：此数据库的数值最多保存 15 位有效数字。"_s;
            // The factors have 9 and 10 digits and both fit. Their product is about 15.2 million
            // million, so 14 integer digits plus 2 decimals make 16, one over the limit.
            QTest::newRow(row("amount of sixteen digits").constData())
                << l.command << u"12345678.5"_s << u"1234567.123"_s << u"金额超出范围：此数据库的数值最多保存 15 位有效数字。"_s;
        }
    }

    // A database made before decimals were kept as text holds 15 significant digits: more are
    // refused when the cell is left, naming the limit, before the line is posted, and the line
    // can be left and saved at once. PostgreSQL keeps them exactly.
    void olderDatabaseLimitIsRefusedInTheCell()
    {
        QFETCH(QString, command);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, message);
        // Done before the window opens, so the ledger meets the columns as they will be. The
        // result tells whether this backend now holds binary numbers; if not, the same input must
        // be accepted without a message.
        const bool older = db->makeDecimalsBinary();
        const Ledger &l = ledger(command);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openVoucherWithOneLine(l);
        QVERIFY(w);
        const QString priceField = l.header.contains(u"WareHousing"_s) ? u"StockUnitPrice"_s : u"SalesUnitPrice"_s;
        mv::DataGrid *g = w->DBG_Detail;
        if (!price.isEmpty())
            typeCell(g, 0, priceField, price);
        typeCell(g, 0, u"ProductAmount"_s, quantity);
        // Checked before Save is clicked, which proves that the refusal comes from leaving the
        // cell and not from storing the line.
        QCOMPARE(rec.texts(), older ? QStringList{message} : QStringList());
        rec.clear();
        click(w, u"SpBt_Save"_s); // nothing refused is left on the line
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QVERIFY(!w->DSet_Detail->isEditing());
        const QVariant stored = conn().scalar(u"select ProductAmount from "_s + l.lineTable);
        if (older)
            QVERIFY(stored.isNull());
        else
            QCOMPARE(mv::Decimal::fromVariant(stored).toString(), quantity);
    }

    void deleteLastLineUnlocks_data()
    {
        QTest::addColumn<QString>("command");
        addLedgerRows();
    }

    // The line delete asks with the item's name; the last line gone frees the warehouse (and party).
    void deleteLastLineUnlocks()
    {
        QFETCH(QString, command);
        const Ledger &l = ledger(command);
        const QString voucher = insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1);
        insertLine(conn(), l, voucher);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        QVERIFY(!w->DBLCB_WareHouse->isEnabled());
        // Existing lines always lock the warehouse, but the party only in ledgers that require
        // one.
        QCOMPARE(w->PartyCombo->isEnabled(), !l.partyRequired);
        // The grid's own insert keys add no line.
        w->DBG_Detail->setFocus();
        // Insert, and Down on the last row, are the usual grid keys for appending a record.
        // Neither may add a line or leave the dataset in edit mode, since lines come from the
        // picker.
        QTest::keyClick(w->DBG_Detail, Qt::Key_Insert);
        QTest::keyClick(w->DBG_Detail, Qt::Key_Down);
        QCOMPARE(w->DSet_Detail->recordCount(), 1);
        QVERIFY(!w->DSet_Detail->isEditing());
        const QString word = l.itemTable == u"sal_tProductInfo"_s ? u"原材料"_s : u"成品"_s;
        // The answer is set before the click because the question is answered during it. No must
        // keep the line; the recorder is then cleared so that the count after Yes covers just the
        // second question.
        rec.answer(QMessageBox::No);
        click(w, u"SpBt_Delete_Detail"_s);
        QCOMPARE(rec.lastText(), u"确定要删除"_s + word + u"名称（螺栓）的记录吗？"_s);
        QCOMPARE(w->DSet_Detail->recordCount(), 1);
        rec.clear();
        rec.answer(QMessageBox::Yes);
        click(w, u"SpBt_Delete_Detail"_s);
        QCOMPARE(rec.count(), 1);
        QCOMPARE(conn().scalar(u"select count(*) from "_s + l.lineTable).toInt(), 0);
        QVERIFY(w->DBLCB_WareHouse->isEnabled());
        QVERIFY(w->PartyCombo->isEnabled());
        QVERIFY(w->PartyButton->isEnabled());
        // Nothing to delete now: no question.
        click(w, u"SpBt_Delete_Detail"_s);
        // Still 1, the question counted before, so the click on the empty grid asked nothing.
        QCOMPARE(rec.count(), 1);
    }

    // A machine without a factory number (stored empty or null) and one whose number holds "," and
    // "|" are issued and returned whole.
    void machinesByFactoryNumber()
    {
        const Ledger &in = ledger(u"BarBt_ChengPinRuKu"_s);
        const Ledger &out = ledger(u"BarBt_ChengPinChuKu"_s);
        const Ledger &back = ledger(u"BarBt_ChengPinTuiKu"_s);
        const Lookups k = insertLookups(conn(), out);
        // insertLookups was given the issue ledger, so the return ledger's type is added here
        // under the name startVoucher picks.
        for (const QString &t : {u"sal_tRetreatLibraryType"_s})
            conn().exec(u"insert into %1 (%2KeyID, %2Number, %2Name, Sequence) values (:k, '01', :n, 1)"_s.arg(t, t.mid(5)),
                        {{u"k"_s, NewGuidString()}, {u"n"_s, u"采购"_s}});
        const QString item = insertItem(in, u"旋耕机"_s);
        // The receipt is booked into the same warehouse that startVoucher picks, so its machines
        // are there to be issued.
        const QString stockIn = insertVoucher(conn(), in, u"IN-1"_s, QDate(2024, 5, 1), 1, u"WareHouseKeyID"_s, k.wareHouse);
        // A null string, an empty string and a number containing both separators. Each goes in as
        // one machine, giving three received lines.
        const QVariant numbers[] = {QVariant(QMetaType::fromType<QString>()), QVariant(u""_s), QVariant(u"A,1|2"_s)};
        int seq = 0;
        for (const QVariant &fn : numbers)
            conn().exec(u"insert into sal_tChengPinWareHousingProduct (ChengPinWareHousingProductKeyID, "
                        u"ChengPinWareHousingManageKeyID, ChengPinInfoKeyID, FactoryNumber, ProductName, ProductAmount, Sequence) "
                        u"values (:l, :v, :i, :f, :n, 1, :s)"_s,
                        {{u"l"_s, NewGuidString()}, {u"v"_s, stockIn}, {u"i"_s, item}, {u"f"_s, fn}, {u"n"_s, u"旋耕机"_s},
                         {u"s"_s, ++seq}});
        mv::MessageRecorder rec;
        for (const Ledger *l : {&out, &back}) {
            QPointer<TTaiZhang_Base_Form> w = openLedger(*l);
            QVERIFY(w);
            startVoucher(w);
            // The picker names a machine as product name, slash, factory number. "旋耕机/" therefore
            // stands for a machine without a number, whether it was stored as null or empty.
            addLines(w, u"M"_s, {u"旋耕机/"_s, u"旋耕机/A,1|2"_s});
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
            QStringList got;
            for (int r = 0; r < w->DSet_Detail->recordCount(); ++r)
                got << w->DSet_Detail->value(r, w->DSet_Detail->fieldIndex(u"FactoryNumber"_s)).toString();
            // A number split at "," or "|" would show up here as a shortened value or as extra
            // lines. QCOMPARE treats null and empty strings as equal, so either form passes for
            // the first line.
            QCOMPARE(got, (QStringList{QString(), u"A,1|2"_s}));
            for (int r = 0; r < w->DSet_Detail->recordCount(); ++r)
                typeCell(w->DBG_Detail, r, u"ProductAmount"_s, u"1"_s);
            click(w, u"SpBt_Save"_s);
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        }
        QCOMPARE(conn().scalar(u"select count(*) from sal_tChengPinRetreatLibraryProduct where FactoryNumber = 'A,1|2'"_s).toInt(), 1);
    }

    // A chosen row whose source went meanwhile is told after the others are added.
    void goneRowsAreReported()
    {
        const Ledger &l = ledger(u"BarBt_PeiJianRuKu"_s);
        insertLookups(conn(), l);
        insertItem(l, u"螺栓"_s);
        const QString gone = insertItem(l, u"轴承"_s);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        startVoucher(w);
        mv::DialogRunner::push([&](QDialog *d) {
            mvpick::search(d, u"M"_s);
            mvpick::clickTick(d, u"螺栓"_s);
            mvpick::clickTick(d, u"轴承"_s);
            // Deleted after ticking and before OK, so the picker still holds the key of a row that
            // no longer exists. Of the two ticked rows one is added and one is counted in the
            // message.
            conn().exec(u"delete from sal_tProductInfo where ProductInfoKeyID = :k"_s, {{u"k"_s, gone}});
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        click(w, u"SpBt_Add_Detail"_s);
        QCOMPARE(rec.texts(), QStringList{u"所选记录中有1条已不存在，未能添加！"_s});
        QCOMPARE(w->DSet_Detail->recordCount(), 1);
        QCOMPARE(conn().scalar(u"select count(*) from sal_tWareHousingProduct"_s).toInt(), 1);
    }

    // A line the database refuses to store is reported; the window stays usable.
    void failedLinePost()
    {
        const Ledger &l = ledger(u"BarBt_PeiJianRuKu"_s);
        insertLookups(conn(), l);
        insertItem(l, u"螺栓"_s);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        startVoucher(w);
        // Saves the header on its own first, so that the failure provoked below can only concern
        // the line.
        click(w, u"SpBt_Save"_s);
        mv::DialogRunner::push([&](QDialog *d) {
            mvpick::search(d, u"M"_s);
            mvpick::clickTick(d, u"螺栓"_s);
            // Renaming the table while the picker is open makes the insert fail after the user has
            // chosen. The name is restored right after the click, because the second attempt and
            // the final count need it.
            conn().exec(u"alter table sal_tWareHousingProduct rename to mv_moved"_s);
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        click(w, u"SpBt_Add_Detail"_s);
        conn().exec(u"alter table mv_moved rename to sal_tWareHousingProduct"_s);
        QCOMPARE(rec.texts(), QStringList{u"保存出错！"_s});
        rec.clear();
        // The failed line must not linger: the dataset is out of edit mode and, with no line
        // present, the warehouse stays unlocked. The final count of 1 confirms that only the
        // second attempt was stored.
        QVERIFY(!w->DSet_Detail->isEditing());
        QVERIFY(w->DBLCB_WareHouse->isEnabled());
        addLines(w, u"M"_s, {u"螺栓"_s});
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(conn().scalar(u"select count(*) from sal_tWareHousingProduct"_s).toInt(), 1);
    }

    // Lines need a stored header: an incomplete new voucher stops at its check, before any picker.
    void headerFirst()
    {
        const Ledger &l = ledger(u"BarBt_PeiJianChuKu"_s);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        // No voucher exists yet, so the header check stops at the date. After Add the date no
        // longer stands in the way and the missing type is reported instead.
        click(w, u"SpBt_Add_Detail"_s);
        QCOMPARE(rec.texts().first().contains(u"日期不能为空"_s), true);
        rec.clear();
        click(w, u"SpBt_Add"_s);
        click(w, u"SpBt_Add_Detail"_s);
        QCOMPARE(rec.texts(), QStringList{u"请选择出库类型！"_s});
        QCOMPARE(mv::DialogRunner::pending(), 0);
        // The menu is opened first so that its text is read as the user would see it, with the
        // word for raw materials that fits this ledger.
        w->BarPM_MDI->popup(QPoint(0, 0));
        QCOMPARE(w->BarBt_Del_Edit->text(), u"删除原材料"_s);
        w->BarPM_MDI->hide();
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestVoucherLines)
#include "tst_voucher_lines.moc"
