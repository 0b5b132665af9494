#pragma once

// The main window on a fresh database of the current backend row: SQLite through the default
// database file (no settings file), PostgreSQL through a settings file naming the test server.

#include "app/Login_Frm.h"
#include "app/Main_Frm.h"
#include "app/Sys_Functions.h"
#include "app/UserPassword.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DialogRunner.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace mvframe {

using namespace Qt::StringLiterals;

inline void writePgSettings(const mvtest::TestDb &db)
{
    QSettings ini(db.appDir() + u"/ConfigParam.ini"_s, QSettings::IniFormat);
    ini.beginGroup(u"DataBaseConnect"_s);
    ini.setValue(u"DatabaseType"_s, u"1"_s);
    const QString server = qEnvironmentVariable("MARVESTA_PG_HOST") + u':' + qEnvironmentVariable("MARVESTA_PG_PORT");
    ini.setValue(u"ServerName"_s, server);
    ini.setValue(u"DatabaseName"_s, db.pgDatabase());
    ini.setValue(u"UserName"_s, qEnvironmentVariable("MARVESTA_PG_USER"));
    ini.endGroup();
    ini.sync();
}

// Makes the main window as the program body does; the sign-in timer is held back.
inline std::unique_ptr<TMain_Form> makeMainWindow(const mvtest::TestDb &db, bool show = true)
{
    if (db.backend() == mv::Backend::PostgreSQL)
        writePgSettings(db);
    auto main = std::make_unique<TMain_Form>();
    if (show) {
        main->resize(1100, 850);
        main->show();
        main->Timer_Login->stop();
    }
    return main;
}

inline void resetProgramState()
{
    CurrentOperator = TCaoZuoYuanInfo();
    ExitAsk = false;
    ResetApplicationTerminated();
    mv::DialogRunner::clear();
    mv::DialogRunner::setScripted(true);
}

// The stored hash of a test account's password, made once per password for the whole suite:
// hashing is deliberately slow, and the accounts of one suite share a few passwords.
inline QString testPasswordHash(const QString &password)
{
    static QHash<QString, QString> hashes;
    auto it = hashes.constFind(password);
    if (it == hashes.cend())
        it = hashes.insert(password, HashUserPassword(password));
    return *it;
}

inline void addUser(mv::Connection &c, int id, const QString &account, const QString &password, const QVariant &state,
                    bool changPass, const QList<int> &grants)
{
    c.exec(u"insert into Sys_Users (UserID, UserZhangHao, UserName, UserPass, UserState, ChangPass) "
           u"values (:id, :acc, :name, :pass, :state, :cp)"_s,
           {{u"id"_s, id},
            {u"acc"_s, account},
            {u"name"_s, account},
            {u"pass"_s, testPasswordHash(password)},
            {u"state"_s, state},
            {u"cp"_s, changPass}});
    for (int g : grants)
        c.exec(u"insert into Staff_Privilege (PARTY_ROLE_ID, PRIVILEGE_ID) values (:u, :p)"_s, {{u"u"_s, id}, {u"p"_s, g}});
}

// The privilege ids granted to an account, in order.
inline QList<int> grantsOf(int userId)
{
    QList<int> out;
    QSqlQuery q = mv::ConnectMain().run(
        u"select PRIVILEGE_ID from Staff_Privilege where PARTY_ROLE_ID = :u order by PRIVILEGE_ID"_s, {{u"u"_s, userId}});
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

inline TLogin_Form *loginForm(QDialog *d)
{
    auto *f = qobject_cast<TLogin_Form *>(d);
    if (!f)
        qFatal("the dialog shown is not the sign-in dialog");
    return f;
}

// Types an account and a password into the sign-in dialog as a user would.
inline void typeCredentials(TLogin_Form *f, const QString &account, const QString &password)
{
    QLineEdit *accountEdit = f->cxLCB_UserName->lineEdit();
    f->cxLCB_UserName->setFocus();
    accountEdit->selectAll();
    QTest::keyClick(accountEdit, Qt::Key_Delete);
    QTest::keyClicks(accountEdit, account);
    f->cxMaskEdit_Password->setFocus();
    f->cxMaskEdit_Password->clear();
    QTest::keyClicks(f->cxMaskEdit_Password, password);
}

inline void clickOk(TLogin_Form *f)
{
    QTest::mouseClick(f->GBt_Ok, Qt::LeftButton);
}

// Queues a sign-in: types and confirms each password in turn (the account stays); cancels
// when the dialog is still open afterwards.
inline void pushSignIn(const QString &account, const QStringList &passwords)
{
    mv::DialogRunner::push([account, passwords](QDialog *d) {
        TLogin_Form *f = loginForm(d);
        for (const QString &p : passwords) {
            if (!f->isVisible())
                return;
            typeCredentials(f, account, p);
            clickOk(f);
        }
        if (f->isVisible())
            QTest::mouseClick(f->GBt_Cancel, Qt::LeftButton);
    });
}

inline void pushCancel()
{
    mv::DialogRunner::push([](QDialog *d) { QTest::mouseClick(loginForm(d)->GBt_Cancel, Qt::LeftButton); });
}

// Navigation elements by name.
inline bool headerVisible(TMain_Form *m, const QString &name)
{
    mv::OutlookBar *bar = m->mxOutlookBar_Main;
    for (int h = 0; h < bar->headerCount(); ++h)
        if (bar->headerButton(h)->objectName() == name)
            return bar->isHeaderVisible(h);
    qFatal("no navigation header %s", qPrintable(name));
    return false;
}

inline bool buttonVisible(TMain_Form *m, const QString &name)
{
    mv::OutlookBar *bar = m->mxOutlookBar_Main;
    for (int h = 0; h < bar->headerCount(); ++h)
        for (int i = 0; i < bar->buttonCount(h); ++i)
            if (bar->button(h, i)->objectName() == name)
                return bar->isButtonVisible(h, i);
    qFatal("no navigation button %s", qPrintable(name));
    return false;
}

} // namespace mvframe
