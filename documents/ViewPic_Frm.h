#pragma once

#include "app/Base_Frm.h"
#include "app/Sys_Functions.h"

#include <QImage>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QStatusBar;
class QToolBar;

// The picture viewer: one picture at its own size, zoomed in tenths, back to its size, and
// printed on one page.
class TViewPic_Form : public TBase_Form {
    Q_OBJECT
public:
    explicit TViewPic_Form(const TPicInfoPack &pack, QWidget *parent = nullptr);

    // The zoom stays within these bounds.
    static constexpr float MinScale = 0.0f;
    static constexpr float MaxScale = 10.0f;

    QToolBar *BarM_Pic = nullptr;
    QAction *BarLBt_ZoonOut = nullptr;
    QAction *BarLBt_ZoonIn = nullptr;
    QAction *BarLBt_View = nullptr;
    QAction *BarBt_Print_Pic = nullptr;
    QAction *BarLBT_Close = nullptr;
    QScrollArea *ScrollBox_Pic = nullptr;
    QLabel *Image_Pic = nullptr;
    QLabel *Image_ZoonPic = nullptr;
    QMenu *PopupMenu_Pic = nullptr;
    QAction *BarBt_Print_PicMenu = nullptr;
    QStatusBar *StatusBar_Pic = nullptr;

    TPicInfoPack PicInfo;
    float Scale = 1.0f;

    // Loads the pack's picture file; false (the file kept) when it cannot be read.
    bool LoadPicture(QString *error);
    const QImage &picture() const { return picture_; }

    void BarLBt_ZoonInClick();
    void BarLBt_ZoonOutClick();
    void BarLBt_ViewClick();
    void ZoomTo(float scale);
    void BarBt_Print_PicClick();
    void BarLBT_CloseClick();

    // Where a picture of `picture` pixels is printed on a page of `page` dots: doubled while
    // both sides stay below half the page, centred. Empty for an empty picture.
    static QRect PrintRect(const QSize &picture, const QSize &page);

protected:
    // Freed by ShowPicture, not by closing.
    void FormClose() override {}

private:
    QImage picture_;
};

// Shows the picture of the pack in the viewer, modally; a picture file of the program's
// temporary folder is deleted once it has been read.
void ShowPicture(const TPicInfoPack &pack);
