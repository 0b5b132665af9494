/*
 * Shows one picture in a modal window, zooms it and prints it. ShowPicture builds the form and
 * loads the picture before anything appears; if the load fails, it reports the reason and opens no
 * window. LoadPicture keeps the decoded image in picture_, and zooming and printing both work from
 * that, so neither needs the file again. Two labels share the scroll area, one with the picture at
 * its own size and one with the scaled copy, and a change of view shows one and hides the other.
 */
#include "ViewPic_Frm.h"

#include "platform/shell/AppFolder.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/ErrorReport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Nearest integer, halves to the even neighbour.
int roundEven(double v)
{
    // nearbyint follows the current rounding mode, which by default sends 2.5 to 2 and 3.5 to 4.
    return int(std::nearbyint(v));
}

// Whether the file lies inside the program's temporary folder.
bool inTempFolder(const QString &path)
{
    // A link named temp is no folder of the program's: what it leads to is never deleted.
    const QFileInfo tempInfo(mv::appPath(u"temp"_s));
    if (tempInfo.isSymLink())
        return false;
    const QString temp = tempInfo.canonicalFilePath();
    // Only the folder is resolved, not the file: removing a link takes away the link and not its
    // target, so what counts is where the link itself lies.
    const QString dir = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    // An empty temp means the folder does not exist; without that test the prefix would shrink to
    // a lone slash and match almost any absolute path. The added slash keeps a neighbour such as
    // temp2 from passing as temp.
    return !temp.isEmpty() && (dir == temp || dir.startsWith(temp + u'/'));
}

} // namespace

TViewPic_Form::TViewPic_Form(const TPicInfoPack &pack, QWidget *parent) : TBase_Form(parent), PicInfo(pack)
{
    setObjectName(u"ViewPic_Form"_s);
    setWindowTitle(u"预览图片"_s);
    setMinimumSize(696, 480);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BarM_Pic = new QToolBar(this);
    BarM_Pic->setObjectName(u"BarM_Pic"_s);
    BarM_Pic->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto action = [this](const QString &name, const QString &caption, QStyle::StandardPixmap icon) {
        QAction *a = BarM_Pic->addAction(style()->standardIcon(icon), caption);
        a->setObjectName(name);
        return a;
    };
    BarLBt_ZoonOut = action(u"BarLBt_ZoonOut"_s, u"缩小"_s, QStyle::SP_ArrowDown);
    BarLBt_ZoonIn = action(u"BarLBt_ZoonIn"_s, u"放大"_s, QStyle::SP_ArrowUp);
    BarLBt_View = action(u"BarLBt_View"_s, u"等大"_s, QStyle::SP_FileDialogContentsView);
    BarBt_Print_Pic = action(u"BarBt_Print_Pic"_s, u"打印"_s, QStyle::SP_DialogSaveButton);
    BarM_Pic->addSeparator();
    BarLBT_Close = action(u"BarLBT_Close"_s, u"关闭"_s, QStyle::SP_DialogCloseButton);
    layout->addWidget(BarM_Pic);

    ScrollBox_Pic = new QScrollArea(this);
    ScrollBox_Pic->setObjectName(u"ScrollBox_Pic"_s);
    // This widget has no layout, so nothing sizes it by itself. Code that changes the visible
    // label must also resize this widget, or the scroll bars keep the range of the earlier
    // picture.
    auto *area = new QWidget;
    Image_Pic = new QLabel(area);
    Image_Pic->setObjectName(u"Image_Pic"_s);
    Image_ZoonPic = new QLabel(area);
    Image_ZoonPic->setObjectName(u"Image_ZoonPic"_s);
    Image_ZoonPic->hide();
    ScrollBox_Pic->setWidget(area);
    ScrollBox_Pic->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(ScrollBox_Pic, 1);

    PopupMenu_Pic = new QMenu(this);
    PopupMenu_Pic->setObjectName(u"PopupMenu_Pic"_s);
    BarBt_Print_PicMenu = PopupMenu_Pic->addAction(u"打印图片"_s);
    BarBt_Print_PicMenu->setObjectName(u"BarBt_Print_PicMenu"_s);

    StatusBar_Pic = new QStatusBar(this);
    StatusBar_Pic->setObjectName(u"StatusBar_Pic"_s);
    layout->addWidget(StatusBar_Pic);

    connect(BarLBt_ZoonIn, &QAction::triggered, this, &TViewPic_Form::BarLBt_ZoonInClick);
    connect(BarLBt_ZoonOut, &QAction::triggered, this, &TViewPic_Form::BarLBt_ZoonOutClick);
    connect(BarLBt_View, &QAction::triggered, this, &TViewPic_Form::BarLBt_ViewClick);
    connect(BarBt_Print_Pic, &QAction::triggered, this, [this] { mv::Guarded([this] { BarBt_Print_PicClick(); }); });
    connect(BarBt_Print_PicMenu, &QAction::triggered, this,
            [this] { mv::Guarded([this] { BarBt_Print_PicClick(); }); });
    connect(BarLBT_Close, &QAction::triggered, this, &TViewPic_Form::BarLBT_CloseClick);
    connect(ScrollBox_Pic, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu_Pic->popup(ScrollBox_Pic->mapToGlobal(pos)); });
}

bool TViewPic_Form::LoadPicture(QString *error)
{
    // Any other mode, or an empty path, counts as success with nothing loaded: picture_ stays null
    // and the viewer opens empty.
    if (PicInfo.PicMode != 2 || PicInfo.PicPath.isEmpty())
        return true;
    QImageReader reader(PicInfo.PicPath, QFileInfo(PicInfo.PicPath).suffix().toLower().toLatin1());
    QImage image = reader.read();
    if (image.isNull()) {
        // The extension may not name the type of the bytes: let the reader look at them.
        QImageReader guess(PicInfo.PicPath);
        image = guess.read();
        // The message is taken from the first reader, which tried the format named by the
        // extension, not from the second attempt.
        if (image.isNull()) {
            *error = PicInfo.PicPath + u": "_s + reader.errorString();
            return false;
        }
    }
    // From here on the pixels are held in memory, which is what allows the file to be removed at
    // the end.
    picture_ = image;
    Image_Pic->setPixmap(QPixmap::fromImage(picture_));
    Image_Pic->resize(picture_.size());
    Image_Pic->parentWidget()->resize(picture_.size());
    // Only the program's own temporary copies go; a file of the user's stays where it is.
    if (inTempFolder(PicInfo.PicPath))
        QFile::remove(PicInfo.PicPath);
    return true;
}

void TViewPic_Form::BarLBt_ZoonInClick()
{
    Scale = std::min(Scale + 0.1f, MaxScale);
    ZoomTo(Scale);
}

void TViewPic_Form::BarLBt_ZoonOutClick()
{
    // About ten steps down from 1.0 reach the lower bound. The clamp also catches the small
    // rounding error of repeated float subtraction, which could otherwise leave Scale just below
    // zero.
    Scale = std::max(Scale - 0.1f, MinScale);
    ZoomTo(Scale);
}

// Scales from picture_ each time and not from the last scaled copy, so zooming out and in again
// loses no sharpness. It does not touch Scale; the callers set and clamp that first.
void TViewPic_Form::ZoomTo(float scale)
{
    // A picture of 303 x 200 at scale 1.5 becomes 454 x 300, because 454.5 goes to its even
    // neighbour.
    const QSize size(roundEven(picture_.width() * double(scale)), roundEven(scale * double(picture_.height())));
    QPixmap zoomed;
    if (!size.isEmpty() && !picture_.isNull())
        zoomed = QPixmap::fromImage(picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    Image_ZoonPic->setPixmap(zoomed);
    // At scale 0, or with no picture loaded, the pixmap is null; the label and the area around it
    // then shrink to nothing instead of keeping their earlier size.
    Image_ZoonPic->resize(zoomed.isNull() ? QSize(0, 0) : size);
    Image_ZoonPic->parentWidget()->resize(Image_ZoonPic->size());
    Image_ZoonPic->raise();
    Image_ZoonPic->show();
    Image_Pic->hide();
}

// Zooming leaves the pixmap of Image_Pic alone, so going back needs no scaling. Clearing the other
// label frees the scaled copy, which at scale 10 has a hundred times the pixels of the picture.
void TViewPic_Form::BarLBt_ViewClick()
{
    Scale = 1.0f;
    Image_ZoonPic->hide();
    Image_ZoonPic->clear();
    Image_Pic->parentWidget()->resize(Image_Pic->size());
    Image_Pic->raise();
    Image_Pic->show();
}

QRect TViewPic_Form::PrintRect(const QSize &picture, const QSize &page)
{
    if (picture.isEmpty() || page.isEmpty())
        return {};
    int w = picture.width();
    int h = picture.height();
    // A side below half the page is still below the whole page once doubled, so enlarging never
    // overshoots. A 600 x 400 picture on a 4800 x 6800 page grows to 1200 x 800 and then 2400 x
    // 1600, where the width is no longer below 2400; it lands at (1200, 2600).
    while (h < page.height() / 2 && w < page.width() / 2) {
        w *= 2;
        h *= 2;
    }
    return {(page.width() - w) / 2, (page.height() - h) / 2, w, h};
}

void TViewPic_Form::BarBt_Print_PicClick()
{
    // An empty picture has no size to print at.
    if (picture_.isNull())
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(u"PrintDialog_Pic"_s);
    if (mv::DialogRunner::exec(&dialog) != QDialog::Accepted)
        return;
    // Read only after the dialog is accepted, since the user can change paper, margins and
    // resolution there. The size is that of the printable area in printer dots, which is also
    // where the painter has its origin.
    const QRect target = PrintRect(picture_.size(), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    if (target.isEmpty())
        return;
    QPainter painter(&printer);
    painter.drawImage(target, picture_);
    painter.end();
}

void TViewPic_Form::BarLBT_CloseClick()
{
    close();
}

void ShowPicture(const TPicInfoPack &pack)
{
    // Created without a parent, so no other widget frees it: both ways out of this function have
    // to delete it.
    auto *form = new TViewPic_Form(pack);
    QString error;
    if (!form->LoadPicture(&error)) {
        delete form;
        mv::ErrorReport::failed(std::runtime_error(error.toStdString()), mv::OperationFailedText);
        return;
    }
    form->setWindowState(Qt::WindowMaximized);
    mv::DialogRunner::exec(form);
    delete form;
}
