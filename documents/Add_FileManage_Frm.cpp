/*
 * Runs a small modal dialog that picks a file from disk, lets the user rename it and stores it
 * under an owner id. The choice fills the two edits, the OK button turns them into FileData, and
 * SaveFile hands that to StoreFileFromDisk with the table named in the descriptor. The outcome
 * travels back through the dialog result: runModal keeps it in confirmed_, and Run returns
 * FileData only when that is set. Derived dialogs reuse all of this by passing another descriptor
 * to the protected constructor.
 */
#include "Add_FileManage_Frm.h"

#include "StoredFiles.h"
#include "app/Main_Frm.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/ErrorReport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The last value switches off writesAddTime, which SaveFile passes on to StoreFileFromDisk.
TFileTableDesc experienceFileDesc()
{
    return {u"Add_FileManage_Form"_s, u"Experience_File"_s, false};
}

} // namespace

TAdd_FileManage_Form::TAdd_FileManage_Form(int ownerId, QWidget *parent)
    : TAdd_FileManage_Form(experienceFileDesc(), ownerId, parent)
{
}

// Run creates the dialog without a parent, so Main_Form is the usual one; runModal also centres on
// it. The layout has to be built before the connections, since it creates the buttons they use.
TAdd_FileManage_Form::TAdd_FileManage_Form(const TFileTableDesc &desc, int ownerId, QWidget *parent)
    : TBase_Form(parent ? parent : Main_Form), desc_(desc), ownerId_(ownerId)
{
    setObjectName(desc_.formName);
    setWindowTitle(u"添加文件"_s);
    // CustomizeWindowHint drops the default title bar hints, so the bar has just what is listed:
    // title, system menu and close button, with no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildLayout();
    connect(Choose_FilePath, &QToolButton::clicked, this, &TAdd_FileManage_Form::Choose_FilePathClick);
    connect(RzBt_Ok, &QPushButton::clicked, this, &TAdd_FileManage_Form::RzBt_OkClick);
    connect(RzBt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TAdd_FileManage_Form::~TAdd_FileManage_Form() = default;

void TAdd_FileManage_Form::buildLayout()
{
    setFixedSize(420, 190);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    auto *grid = new QGridLayout;
    RzLab_FilePath = new QLabel(u"文件路径："_s, this);
    RzLab_FilePath->setObjectName(u"RzLab_FilePath"_s);
    Ed_FilePath = new QLineEdit(this);
    Ed_FilePath->setObjectName(u"Ed_FilePath"_s);
    // The path cannot be typed: it is set by Choose_FilePathClick, which puts in the absolute path
    // of a file that existed at that moment.
    Ed_FilePath->setReadOnly(true);
    Choose_FilePath = new QToolButton(this);
    Choose_FilePath->setObjectName(u"Choose_FilePath"_s);
    Choose_FilePath->setText(u"…"_s);
    Choose_FilePath->setToolTip(u"原因"_s);
    Choose_FilePath->setAccessibleName(u"浏览"_s);
    RzLab_FilePath->setBuddy(Ed_FilePath);
    RzLab_FileName = new QLabel(u"文件名称："_s, this);
    RzLab_FileName->setObjectName(u"RzLab_FileName"_s);
    Ed_FileName = new QLineEdit(this);
    Ed_FileName->setObjectName(u"Ed_FileName"_s);
    RzLab_FileName->setBuddy(Ed_FileName);
    grid->addWidget(RzLab_FilePath, 0, 0, 1, 2);
    grid->addWidget(Ed_FilePath, 1, 0);
    grid->addWidget(Choose_FilePath, 1, 1);
    grid->addWidget(RzLab_FileName, 2, 0, 1, 2);
    grid->addWidget(Ed_FileName, 3, 0, 1, 2);
    outer->addLayout(grid);
    outer->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    RzBt_Ok = new QPushButton(u"确定"_s, this);
    RzBt_Ok->setObjectName(u"RzBt_Ok"_s);
    RzBt_Cancel = new QPushButton(u"取消"_s, this);
    RzBt_Cancel->setObjectName(u"RzBt_Cancel"_s);
    buttons->addWidget(RzBt_Ok);
    buttons->addWidget(RzBt_Cancel);
    outer->addLayout(buttons);
    setTabOrder(Ed_FilePath, Choose_FilePath);
    setTabOrder(Choose_FilePath, Ed_FileName);
    setTabOrder(Ed_FileName, RzBt_Ok);
    setTabOrder(RzBt_Ok, RzBt_Cancel);
}

void TAdd_FileManage_Form::runModal()
{
    // Centred on the main window.
    if (QWidget *over = parentWidget())
        move(over->mapToGlobal(over->rect().center()) - rect().center());
    // Any way of closing other than accept() leaves confirmed_ false, and Run then returns an
    // empty record even if FileData was partly filled.
    confirmed_ = mv::DialogRunner::exec(this) == QDialog::Accepted;
}

void TAdd_FileManage_Form::Choose_FilePathClick()
{
    QFileDialog dlg(this, u"浏览"_s);
    dlg.setObjectName(u"OpenDialog"_s);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters{u"所有支持 文件 (*.doc *.xls *.bmp *.jpg *.gif)"_s, u"Word 文件 (*.doc)"_s,
                              u"Excel 文件 (*.xls)"_s,                      u"BMP 文件 (*.bmp)"_s,
                              u"JPG 文件 (*.jpg)"_s,                        u"GIF 文件 (*.gif)"_s};
    dlg.setNameFilters(filters);
    dlg.selectNameFilter(filters.first());
    if (mv::DialogRunner::exec(&dlg) != QDialog::Accepted)
        return;
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty())
        return;
    const QFileInfo info(files.first());
    // Both edits change together or not at all: a cancelled dialog, an empty selection or a path
    // that is no regular file keeps the earlier choice.
    if (!info.isFile())
        return;
    Ed_FilePath->setText(info.absoluteFilePath());
    // The name offered loses just its last suffix: "plan.v2.doc" gives "plan.v2". Choosing another
    // file replaces a name the user has already edited.
    Ed_FileName->setText(info.completeBaseName());
}

void TAdd_FileManage_Form::RzBt_OkClick()
{
    if (Ed_FilePath->text().isEmpty()) {
        MsgWarning(u"请选择文件！"_s);
        Ed_FilePath->setFocus();
        return;
    }
    FileData.FilePath = Ed_FilePath->text();
    FileData.FileName = Ed_FileName->text();
    const QString suffix = QFileInfo(FileData.FilePath).suffix();
    // The extension is kept with its dot and in lower case, so "Plan.DOC" gives ".doc"; a file
    // without a suffix gets an empty string, not a lone dot.
    FileData.FileExt = suffix.isEmpty() ? QString() : u'.' + suffix.toLower();
    // A failed save closes the dialog as well; SaveFile has shown its message by then, and the
    // rejected result tells Run that nothing was stored.
    if (SaveFile())
        accept();
    else
        reject();
}

// FileID is assigned only after StoreFileFromDisk has returned, so an exception leaves it as it
// was. The exception ends here as a message and a false result and does not reach the click
// handler.
bool TAdd_FileManage_Form::SaveFile()
{
    try {
        FileData.FileID = StoreFileFromDisk(desc_.fileTable, ownerId_, FileData.FilePath, FileData.FileName.trimmed(),
                                            FileData.FileExt, desc_.writesAddTime);
    } catch (const std::exception &e) {
        mv::ErrorReport::saveFailed(e);
        return false;
    }
    return true;
}

TFileData ShowAddFileDialog(int folderId)
{
    return TAdd_FileManage_Form::Run<TAdd_FileManage_Form>(folderId);
}
