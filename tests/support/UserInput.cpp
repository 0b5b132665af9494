/*
 * Turns texts, keys and clicks into Qt test events sent to a widget or to the current focus. A
 * failed check returns from the helper alone, so the calling test function runs on after it.
 */
#include "UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace mvtest {

void typeKeys(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void typeIntoFocus(const QString &text)
{
    for (const QChar ch : text) {
        // The focus is looked up again for each character, since a key may move it, for instance
        // by opening an editor.
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        typeKeys(w, QString(ch));
    }
}

void typeWithInputMethod(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(w, char(ch.unicode()));
        } else {
            QInputMethodEvent e;
            // The character arrives as committed text with no key press, so key handlers do not
            // see it.
            e.setCommitString(QString(ch));
            QApplication::sendEvent(w, &e);
        }
    }
}

void pressFocusKey(Qt::Key key, Qt::KeyboardModifiers mods)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, key, mods);
    QCoreApplication::processEvents();
}

void clickButton(QWidget *w, const QString &name)
{
    auto *b = w->findChild<QPushButton *>(name);
    QVERIFY2(b, qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

void clickEnabledButton(QWidget *w, const QString &name)
{
    auto *b = w->findChild<QAbstractButton *>(name);
    QVERIFY2(b, qPrintable(name));
    // Without this check, a click on a disabled button would simply have no effect and the test
    // would go on.
    QVERIFY2(b->isEnabled(), qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace mvtest
