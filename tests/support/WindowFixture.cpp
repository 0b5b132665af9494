/*
 * Drives windows and grids through the same events a user causes, and reads back what they show.
 * Cell editing relies on the keyboard helpers, which follow the focus, so the window should be
 * active first.
 */
#include "WindowFixture.h"

#include "UserInput.h"
#include "platform/widgets/DataGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace mvtest {

bool activate(QWidget *w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

void clickToolButton(QWidget *w, const QString &name)
{
    auto *b = w->findChild<QToolButton *>(name);
    QVERIFY2(b, qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

void clickRow(mv::DataGrid *g, int row)
{
    const QRect r = g->visualRect(g->model()->index(row, 0));
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the grid
    // itself.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

void typeCell(mv::DataGrid *g, int row, int column, const QString &text)
{
    g->setFocus();
    g->setCurrentIndex(g->model()->index(row, column));
    pressFocusKey(Qt::Key_F2);
    auto *ed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // F2 must have opened a line edit that took the focus; a read-only cell, for example, fails
    // here.
    QVERIFY(ed);
    ed->selectAll();
    if (text.isEmpty())
        QTest::keyClick(ed, Qt::Key_Delete);
    else
        typeIntoFocus(text);
    pressFocusKey(Qt::Key_Return);
}

QString cell(mv::DataGrid *g, int row, int column)
{
    return g->model()->index(row, column).data(Qt::DisplayRole).toString();
}

QString focusName(QWidget *w)
{
    QWidget *f = w->focusWidget();
    // Climbs from an unnamed inner widget to the nearest named ancestor.
    while (f && f->objectName().isEmpty() && f->parentWidget())
        f = f->parentWidget();
    return f ? f->objectName() : QString();
}

} // namespace mvtest
