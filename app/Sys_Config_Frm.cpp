/*
 * Runs a two-page wizard that chooses the PostgreSQL server, account and database, and creates the
 * database when it does not exist. 下一步 signs in to the maintenance database and lists the
 * databases; 确定 signs in again, creates the database if wanted, tries the settings on a separate
 * connection, saves them and then reconnects the program. ADOConnection_PZ serves the maintenance
 * work only, and the fields are the single source of the values. The globals such as ServerName
 * fill the fields at the start and are changed only once the settings have been written.
 */
#include "Sys_Config_Frm.h"

#include "Sys_Connection.h"
#include "Sys_Functions.h"
#include "platform/db/SqlScript.h"
#include "platform/shell/AppFolder.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/ErrorReport.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The server's maintenance database: the wizard connects there to list and create databases.
const QString MaintenanceDatabase = u"postgres"_s;

// Templates are left out, but the maintenance database itself is still listed; isSystemDatabase
// refuses it when it is chosen.
const QString SqlListDatabases = u"select datname from pg_database where not datistemplate order by datname"_s;
// The comparison is case-sensitive, which fits createDatabase, where the quoted name keeps its
// case.
const QString SqlDatabaseExists = u"select datname from pg_database where datname = :Name"_s;

// Databases of the server itself, never the system's.
bool isSystemDatabase(const QString &name)
{
    // Lower case first, so that Postgres or TEMPLATE1 is refused as well.
    const QString n = name.toLower();
    return n == u"postgres" || n == u"template0" || n == u"template1";
}

// A database name as an identifier in SQL text (names cannot be bound as parameters).
QString quoteIdentifier(const QString &name)
{
    // Inner quotes are doubled: a"b becomes "a""b". The outer quotes also keep the case; without
    // them PostgreSQL would create korvane for Korvane, and opening the database under the typed
    // name would fail.
    QString q = name;
    q.replace(u'"', u"\"\""_s);
    return u'"' + q + u'"';
}

// Logs the database's own text (when there is one) and the message, then shows the message,
// whether or not the log could be written.
void reportFailure(const QString &message, const mv::DbError *error = nullptr)
{
    // `error` is null when the caller has only a result of false and no database text to log.
    if (error)
        mv::ErrorReport::logLine(error->text());
    mv::ErrorReport::logLine(message);
    MsgInfo(message);
}

// Opens the server's own maintenance database on `c`; false, after the failure message, when
// the server refuses.
bool openMaintenance(mv::Connection &c, const QString &server, const QString &account, const QString &password,
                     const QString &failure)
{
    try {
        // Declared inside the try, so its scope has ended before the handler shows the failure
        // message.
        TWaitCursor wait;
        // The same connection is used for both pages and for repeated tries, so a session from an
        // earlier step is ended before the current field values are used.
        c.close();
        c.open(ServerConnectionParams(server, MaintenanceDatabase, account, password));
    } catch (const mv::DbError &e) {
        reportFailure(failure, &e);
        return false;
    }
    return true;
}

// The servers offered: the local host, this computer and the server used before.
QStringList knownServers()
{
    QStringList servers{u"localhost"_s};
    // Empty names and repeats are skipped: with a computer named PC1 and localhost as the last
    // server, the list is localhost, PC1.
    for (const QString &s : {LocalComputerName(), ServerName.trimmed()}) {
        if (!s.isEmpty() && !servers.contains(s))
            servers << s;
    }
    return servers;
}

QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Keeps Enter in a field from pressing a button of the dialog by itself.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TSys_Config_Form::TSys_Config_Form(QWidget *parent) : TBase_Form(parent), ADOConnection_PZ(QString())
{
    setObjectName(u"Sys_Config_Form"_s);
    setWindowTitle(u"配置参数"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(337, 283);
    ADOConnection_PZ.setObjectName(u"ADOConnection_PZ"_s);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(PageControl);

    TabSheet_Server = new QWidget;
    TabSheet_Server->setObjectName(u"TabSheet_Server"_s);
    GroupBox_Server = new QGroupBox(u"数据库服务器连接"_s, TabSheet_Server);
    GroupBox_Server->setObjectName(u"GroupBox_Server"_s);
    RzCB_Server = new QComboBox(GroupBox_Server);
    RzCB_Server->setObjectName(u"RzCB_Server"_s);
    RzCB_Server->setEditable(true);
    // Typed text stays in the edit line and is not added to the list when Enter is pressed.
    RzCB_Server->setInsertPolicy(QComboBox::NoInsert);
    RzBt_Refresh = makeButton(u"RzBt_Refresh"_s, u"刷新"_s, GroupBox_Server);
    RzEd_UserName = new QLineEdit(GroupBox_Server);
    RzEd_UserName->setObjectName(u"RzEd_UserName"_s);
    RzEd_UserName->setMaxLength(50);
    RzEdi_PassWord = new QLineEdit(GroupBox_Server);
    RzEdi_PassWord->setObjectName(u"RzEdi_PassWord"_s);
    RzEdi_PassWord->setMaxLength(50);
    RzEdi_PassWord->setEchoMode(QLineEdit::Password);
    // The server box has a row of its own, the group's whole width: a socket folder with its
    // port is shown whole.
    auto *serverLabel = new QLabel(u"服务器:"_s);
    auto *userLabel = new QLabel(u"用户名:"_s);
    auto *passwordLabel = new QLabel(u"密　码:"_s);
    serverLabel->setBuddy(RzCB_Server);
    userLabel->setBuddy(RzEd_UserName);
    passwordLabel->setBuddy(RzEdi_PassWord);
    auto *grid = new QGridLayout(GroupBox_Server);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(serverLabel, 0, 0);
    grid->addWidget(RzBt_Refresh, 0, 1, 1, 2, Qt::AlignRight);
    grid->addWidget(RzCB_Server, 1, 0, 1, 3);
    grid->addWidget(userLabel, 2, 0);
    grid->addWidget(RzEd_UserName, 2, 1, 1, 2);
    grid->addWidget(passwordLabel, 3, 0);
    grid->addWidget(RzEdi_PassWord, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    RzBt_Next = makeButton(u"RzBt_Next"_s, u"下一步"_s, TabSheet_Server);
    RzBt_S_Cancel = makeButton(u"RzBt_S_Cancel"_s, u"取　消"_s, TabSheet_Server);
    auto *serverButtons = new QHBoxLayout;
    serverButtons->addStretch();
    serverButtons->addWidget(RzBt_Next);
    serverButtons->addWidget(RzBt_S_Cancel);
    auto *serverPage = new QVBoxLayout(TabSheet_Server);
    serverPage->setContentsMargins(6, 6, 6, 6);
    serverPage->addWidget(GroupBox_Server);
    serverPage->addStretch();
    serverPage->addLayout(serverButtons);
    PageControl->addTab(TabSheet_Server, u"请选择服务器"_s);

    TabSheet_Database = new QWidget;
    TabSheet_Database->setObjectName(u"TabSheet_Database"_s);
    RzCB_Database = new QComboBox(TabSheet_Database);
    RzCB_Database->setObjectName(u"RzCB_Database"_s);
    // Editable because the name of a database that does not exist yet can be typed, which is how a
    // new one is created.
    RzCB_Database->setEditable(true);
    RzCB_Database->setInsertPolicy(QComboBox::NoInsert);
    RzBt_Prior = makeButton(u"RzBt_Prior"_s, u"上一步"_s, TabSheet_Database);
    RzBt_OK = makeButton(u"RzBt_OK"_s, u"确　定"_s, TabSheet_Database);
    RzBt_D_Cancel = makeButton(u"RzBt_D_Cancel"_s, u"取　消"_s, TabSheet_Database);
    auto *dbRow = new QHBoxLayout;
    auto *databaseLabel = new QLabel(u"数据库:"_s);
    databaseLabel->setBuddy(RzCB_Database);
    dbRow->addWidget(databaseLabel);
    dbRow->addWidget(RzCB_Database, 1);
    auto *dbButtons = new QHBoxLayout;
    dbButtons->addWidget(RzBt_Prior);
    dbButtons->addStretch();
    dbButtons->addWidget(RzBt_OK);
    dbButtons->addWidget(RzBt_D_Cancel);
    auto *dbPage = new QVBoxLayout(TabSheet_Database);
    dbPage->addSpacing(40);
    dbPage->addLayout(dbRow);
    dbPage->addStretch();
    dbPage->addLayout(dbButtons);
    PageControl->addTab(TabSheet_Database, u"请选择数据库"_s);

    connect(RzBt_Refresh, &QPushButton::clicked, this, &TSys_Config_Form::RzBt_RefreshClick);
    connect(RzBt_Next, &QPushButton::clicked, this, &TSys_Config_Form::RzBt_NextClick);
    connect(RzBt_Prior, &QPushButton::clicked, this, &TSys_Config_Form::RzBt_PriorClick);
    connect(RzBt_OK, &QPushButton::clicked, this, &TSys_Config_Form::RzBt_OKClick);
    // Both cancel buttons end the dialog as rejected, so ShowConfigDialog returns false.
    connect(RzBt_S_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(RzBt_D_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last, since it uses the pages and fields built above.
    FormCreate();
}

TSys_Config_Form::~TSys_Config_Form() = default;

// Shows one page and hides the tab of the other, so the user changes pages through the buttons and
// their checks and not by clicking a tab. `page` must be one of the tabs: indexOf() gives -1 for
// another widget, and every tab would be hidden.
void TSys_Config_Form::showPage(QWidget *page)
{
    const int shown = PageControl->indexOf(page);
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, i == shown);
    // Set after the loop, because hiding the current tab can move the current index.
    PageControl->setCurrentIndex(shown);
}

void TSys_Config_Form::FormCreate()
{
    showPage(TabSheet_Server);
    bool configured = false;
    try {
        configured = ReadConnectionConfig();
    } catch (const std::exception &) {
        configured = false; // a settings file that cannot be read offers the defaults
    }
    // Saved settings fill only the edit lines. The server list stays empty until 刷新 is pressed,
    // and the database list until 下一步 has signed in.
    if (configured) {
        RzCB_Server->setEditText(ServerName);
        RzCB_Database->setEditText(DatabaseName);
        RzEd_UserName->setText(UserName);
        RzEdi_PassWord->setText(PassWord);
    } else {
        // The local host connects on a standard installation; this computer's name is listed.
        RzCB_Server->addItems(knownServers());
        RzCB_Server->setEditText(u"localhost"_s);
        RzCB_Database->setEditText(u"Korvane"_s);
        RzEd_UserName->setText(u"postgres"_s);
        RzEdi_PassWord->clear();
    }
}

void TSys_Config_Form::RzBt_RefreshClick()
{
    // In place of a network scan: this computer and the server used before.
    RzCB_Server->setEnabled(false);
    // The button is disabled before processEvents() below, so a second click handled there cannot
    // start this routine again.
    RzBt_Refresh->setEnabled(false);
    TWaitCursor wait;
    // clear() also empties the edit line of an editable box, so the typed server is kept here and
    // put back.
    const QString typed = RzCB_Server->currentText();
    // Lets the disabled state be painted before the list is rebuilt.
    QApplication::processEvents();
    RzCB_Server->clear();
    RzCB_Server->addItems(knownServers());
    RzCB_Server->setEditText(typed);
    RzCB_Server->setEnabled(true);
    RzBt_Refresh->setEnabled(true);
}

// Stops at the first empty field, so one message is shown at a time and the focus goes to that
// field. Blanks alone count as empty. The password is not checked, since a server may accept an
// account without one.
bool TSys_Config_Form::checkFilled(bool withDatabase)
{
    if (RzCB_Server->currentText().trimmed().isEmpty()) {
        MsgInfo(u"服务器不能为空！"_s);
        RzCB_Server->setFocus();
        return false;
    }
    // The first page passes false, because the database box is still hidden there and could not
    // take the focus.
    if (withDatabase && RzCB_Database->currentText().trimmed().isEmpty()) {
        MsgInfo(u"数据库不能为空！"_s);
        RzCB_Database->setFocus();
        return false;
    }
    if (RzEd_UserName->text().trimmed().isEmpty()) {
        MsgInfo(u"用户名不能为空！"_s);
        RzEd_UserName->setFocus();
        return false;
    }
    return true;
}

// Leaves the first page only when the account could sign in and the databases could be read; after
// a failure the page stays with its fields as typed.
void TSys_Config_Form::RzBt_NextClick()
{
    if (!checkFilled(false))
        return;
    const QString server = RzCB_Server->currentText().trimmed();
    const QString account = RzEd_UserName->text().trimmed();
    // The password is passed as typed, while server and account are trimmed, because blanks can
    // belong to a password.
    if (!openMaintenance(ADOConnection_PZ, server, account, RzEdi_PassWord->text(),
                         u"数据库服务器用户 "_s + account + u" 登录数据库失败！"_s))
        return;
    try {
        QSqlQuery q = ADOConnection_PZ.run(SqlListDatabases);
        // Filling the list would replace the name in the edit line, so it is kept and restored. A
        // name the server does not have, such as the default Korvane on a new server, therefore
        // survives and can be created with 确定.
        const QString current = RzCB_Database->currentText();
        RzCB_Database->clear();
        while (q.next())
            RzCB_Database->addItem(q.value(0).toString());
        RzCB_Database->setEditText(current);
    } catch (const mv::DbError &) {
        MsgInfo(u"添加数据库列表失败！"_s);
        WriteLog(u"添加数据库列表失败！"_s);
        return;
    }
    showPage(TabSheet_Database);
    RzCB_Database->setFocus();
}

void TSys_Config_Form::RzBt_PriorClick()
{
    // Nothing is cleared on the way back; both pages keep their values, and the next sign-in reads
    // the fields again.
    showPage(TabSheet_Server);
    RzCB_Server->setFocus();
}

// Needs ADOConnection_PZ open on the maintenance database, as RzBt_OKClick leaves it. False means
// that the creation or the loading failed; the reason is in the log, and the caller shows the
// message.
bool TSys_Config_Form::createDatabase(const QString &name)
{
    // All or nothing: a database whose schema did not load is dropped again.
    const QString server = RzCB_Server->currentText().trimmed();
    const QString account = RzEd_UserName->text().trimmed();
    TWaitCursor wait;
    try {
        // Run on its own, outside a transaction, as PostgreSQL demands for this statement.
        ADOConnection_PZ.execRaw(u"create database "_s + quoteIdentifier(name));
    } catch (const mv::DbError &e) {
        WriteLog(e.text());
        // No drop here: this call created nothing, and a database of that name could have been
        // made by someone else meanwhile.
        return false;
    }
    try {
        // A PostgreSQL session belongs to one database, so loading the schema into the new one
        // takes a second connection.
        mv::Connection load{QString()};
        load.open(ServerConnectionParams(server, name, account, RzEdi_PassWord->text()));
        mv::runSqlScriptFile(load, mv::programFile(u"schema/postgresql.sql"_s));
        load.close();
        return true;
    } catch (const mv::DbError &e) {
        // Falls through to the drop below. `load` has already been destroyed by then, as it was
        // local to the try.
        WriteLog(e.text());
    }
    try {
        // Sent from the maintenance session, since a database cannot be dropped from a session
        // connected to it. "with (force)" ends sessions still open on it, which would otherwise
        // block the drop.
        ADOConnection_PZ.execRaw(u"drop database if exists "_s + quoteIdentifier(name) + u" with (force)"_s);
    } catch (const mv::DbError &e) {
        WriteLog(e.text());
    }
    // Also reached when the drop itself failed; that is only logged, and the creation counts as
    // failed either way.
    return false;
}

// The steps depend on their order: the name is checked before anything is sent, the database
// exists before it is tried, the trial succeeds before the settings are saved, and the program
// reconnects only after that. Wrong input and a refused sign-in leave the wizard open, while a
// failed creation, trial or reconnection closes it as rejected.
void TSys_Config_Form::RzBt_OKClick()
{
    if (!checkFilled(true))
        return;
    const QString server = RzCB_Server->currentText().trimmed();
    const QString database = RzCB_Database->currentText().trimmed();
    const QString account = RzEd_UserName->text().trimmed();
    const QString password = RzEdi_PassWord->text();
    if (isSystemDatabase(database)) {
        MsgInfo(database + u"是系统数据库,请重新输入！"_s);
        RzCB_Database->setFocus();
        return;
    }

    const QString serverRefused = u"连接服务器失败，请检查指定的服务器实例及用户名和口令！"_s;
    // Signs in again although 下一步 already did, so that the work below uses a fresh session with
    // the values now in the fields.
    if (!openMaintenance(ADOConnection_PZ, server, account, password, serverRefused))
        return;

    bool exists = false;
    try {
        // A valid value means that a row with this name was found.
        exists = ADOConnection_PZ.scalar(SqlDatabaseExists, {{u"Name"_s, database}}).isValid();
    } catch (const mv::DbError &e) {
        reportFailure(serverRefused, &e);
        return;
    }
    if (!exists) {
        // Declining creates nothing and returns to the name, so another database can be chosen.
        if (!MsgYesNo(u"指定的数据库不存在，是否创建一个新的数据库？"_s)) {
            RzCB_Database->setFocus();
            return;
        }
        if (!createDatabase(database)) {
            reportFailure(u"系统初始化失败，请与软件提供商联系！"_s);
            ADOConnection_PZ.close();
            reject();
            return;
        }
    }
    ADOConnection_PZ.close();

    // Prove the new settings before writing them, and report success only once the program's own
    // connection works with them.
    const QString reconnectFailed = u"连接新配置的数据库失败，请退出重试！"_s;
    try {
        TWaitCursor wait;
        mv::Connection probe{QString()};
        probe.open(ServerConnectionParams(server, database, account, password));
    } catch (const mv::DbError &e) {
        reportFailure(reconnectFailed, &e);
        reject();
        return;
    }
    if (!SaveConnectionConfig()) {
        // The wizard stays open here, so saving can be tried again with 确定.
        reportFailure(u"系统异常：写入数据库登录参数失败！"_s);
        return;
    }
    // The block limits the wait object to the connection attempt, so it is gone before a message
    // is shown.
    bool connected = false;
    {
        TWaitCursor wait;
        connected = ConnectDatabase();
    }
    // The new settings are already written at this point; reject() does not take them back.
    if (!connected) {
        reportFailure(reconnectFailed);
        reject();
        return;
    }
    MsgInfo(u"成功配置数据库登录参数！"_s);
    WriteLog(u"成功配置数据库登录参数！"_s);
    accept();
}

// Reads the fields with the same trimming as RzBt_OKClick, so what is saved is what the trial
// connection used. An exception on the way is turned into false.
bool TSys_Config_Form::SaveConnectionConfig()
{
    try {
        const QString server = RzCB_Server->currentText().trimmed();
        const QString database = RzCB_Database->currentText().trimmed();
        const QString account = RzEd_UserName->text().trimmed();
        const QString password = RzEdi_PassWord->text();
        // The file is written first. When that fails the globals keep their old values and still
        // describe the settings the program was using.
        if (!WriteConfig(server, database, account, password))
            return false;
        DatabaseType = 1;
        ServerName = server;
        DatabaseName = database;
        UserName = account;
        PassWord = password;
        // Built from the same four values as the globals above, so the text and the separate
        // settings agree.
        ConnStr = ConnectionText(ServerConnectionParams(server, database, account, password));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// True only after the accept() at the end of RzBt_OKClick, that is, with the settings saved and
// the program connected; cancelling or a closing failure gives false.
bool ShowConfigDialog()
{
    // The guarded pointer keeps the delete below harmless if the window was already destroyed
    // during the modal run.
    QPointer<TSys_Config_Form> form = new TSys_Config_Form;
    const int result = mv::DialogRunner::exec(form);
    delete form.data(); // a modal run leaves the window to its caller
    return result == QDialog::Accepted;
}
