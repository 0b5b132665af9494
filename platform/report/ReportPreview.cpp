/*
 * Shows a prepared report one page at a time in a dialog and drives turning, zooming, finding,
 * saving, printing and page setup from it. A thread of its own fills the PreparedReport while
 * queued signals bring each new page and the end of the work to the dialog. Every change of page,
 * zoom or found text goes through showPage, which hands the page, scale and mark to the PageView
 * and then refreshes the label and buttons. Opening a file or changing the paper swaps the whole
 * PreparedReport through attach, which also resets the page and find position. The widgets must be
 * built before attach runs, since it may show a page at once.
 */
#include "ReportPreview.h"

#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mv::report {

// The paper of the current page, painted at the preview's scale, with the found text marked.
class PageView : public QWidget {
public:
    explicit PageView(QWidget *parent) : QWidget(parent)
    {
        setObjectName(u"PageView"_s);
        setAccessibleName(u"报表页面"_s);
    }

    // Sizes the widget to the paper, so the scroll area sees the page's true extent. At 4 pixels
    // per mm an A4 page becomes 842 x 1190: 840 x 1188 for the paper and one pixel on each side
    // for the grey edge.
    void setPage(const PreparedPage &page, double pxPerMm, const QRectF &mark)
    {
        page_ = page;
        pxPerMm_ = pxPerMm;
        mark_ = mark;
        // A page without a size falls back to A4, the same fallback pixelsPerMm uses, so scale and
        // widget size agree.
        const QSizeF paper = page.size.isEmpty() ? QSizeF(210, 297) : page.size;
        setFixedSize(int(paper.width() * pxPerMm) + 2, int(paper.height() * pxPerMm) + 2);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::gray);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // Moves the paper's corner inside the one-pixel edge, which the 2 extra pixels in setPage
        // leave room for.
        p.translate(1, 1);
        // The mark is filled before the page is painted, so the found text stays readable on top
        // of it. The painter itself is not scaled: the mark is converted from millimetres here,
        // and paintPage gets the scale as an argument.
        if (!mark_.isNull())
            p.fillRect(QRectF(mark_.topLeft() * pxPerMm_, mark_.size() * pxPerMm_), QColor(255, 230, 120));
        p.setRenderHint(QPainter::TextAntialiasing);
        paintPage(p, page_, pxPerMm_);
    }

private:
    PreparedPage page_;
    double pxPerMm_ = 1;
    // In millimetres from the paper's corner like the page items; null when nothing is marked.
    QRectF mark_;
};

namespace {

// Asks for the text to find; empty when cancelled.
QString askFindText(QWidget *parent, const QString &last)
{
    QDialog dialog(parent);
    dialog.setObjectName(u"FindDialog"_s);
    dialog.setWindowTitle(u"查找"_s);
    auto *layout = new QVBoxLayout(&dialog);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(u"查找内容(&N)："_s, &dialog);
    auto *edit = new QLineEdit(last, &dialog);
    edit->setObjectName(u"Edit_FindText"_s);
    label->setBuddy(edit);
    row->addWidget(label);
    row->addWidget(edit, 1);
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(u"查找"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取消"_s);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // The last text comes selected: typing replaces it, and accepting it unchanged lets findText
    // go on to the next place.
    edit->selectAll();
    if (DialogRunner::exec(&dialog) != QDialog::Accepted)
        return {};
    return edit->text();
}

// Asks for a report file to open or a name to save under; empty when cancelled. PDF is offered
// only for saving, as loading reads prepared report files.
QString askFile(QWidget *parent, bool save)
{
    QFileDialog dialog(parent, save ? u"保存报表"_s : u"打开报表"_s);
    dialog.setObjectName(save ? u"SaveReportDialog"_s : u"OpenReportDialog"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters{u"报表文件 (*.mrp)"_s};
    if (save)
        filters.append(u"PDF 文件 (*.pdf)"_s);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(u"mrp"_s);
    if (DialogRunner::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString path = dialog.selectedFiles().constFirst();
    if (save && dialog.selectedNameFilter().contains(u"*.pdf"_s) && !path.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        path += u".pdf"_s;
    return path;
}

QPageLayout pageLayoutOf(const ReportTemplate &t)
{
    return pageLayoutFor(t.pageSize, t.margins);
}

} // namespace

// Keeps its own copy of the report, so page setup can change the template and prepare again
// without touching the caller's. The copy shares the data rows through their shared pointer.
ReportPreview::ReportPreview(const Report &report, QWidget *parent)
    : QDialog(parent), report_(std::make_unique<Report>(report)), printer_(QPrinter::HighResolution)
{
    build();
    printer_.setPageLayout(pageLayoutOf(report_->reportTemplate()));
    attach(report_->prepare());
}

// Leaves report_ null, which is what disables page setup in updateState and makes applyPageLayout
// return at once.
ReportPreview::ReportPreview(std::shared_ptr<PreparedReport> prepared, QWidget *parent)
    : QDialog(parent), printer_(QPrinter::HighResolution)
{
    build();
    attach(std::move(prepared));
}

// prepared() hands out shared ownership, so the pages may outlive the dialog; their signals are
// cut before the dialog's members go.
ReportPreview::~ReportPreview()
{
    for (const auto &c : std::as_const(conns_))
        disconnect(c);
}

int ReportPreview::showReport(const Report &report, QWidget *parent)
{
    auto *preview = new ReportPreview(report, parent);
    const int result = DialogRunner::exec(preview);
    // Deleted here rather than left to the parent, which would keep the preview and its pages
    // until it is destroyed itself.
    delete preview;
    return result;
}

void ReportPreview::build()
{
    setObjectName(u"ReportPreview"_s);
    setWindowTitle(u"报表预览"_s);
    resize(900, 760);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    // Adds each button to the bar as it is made, so the order of the calls below is the order on
    // screen.
    auto button = [this, bar](const QString &name, const QString &text, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    auto *zoomLabel = new QLabel(u"缩放(&Z)："_s, this);
    ZoomBox = new QComboBox(this);
    ZoomBox->setObjectName(u"ZoomBox"_s);
    ZoomBox->setAccessibleName(u"缩放"_s);
    for (int z : {50, 75, 100, 150, 200})
        ZoomBox->addItem(u"%1%"_s.arg(z), z);
    // The item data is the zoom value itself: 0 and -1 are the two fitting modes that pixelsPerMm
    // tells apart from a percentage.
    ZoomBox->addItem(u"页宽"_s, 0);
    ZoomBox->addItem(u"整页"_s, -1);
    // Matches the initial zoom_ of 0, so the box and the first page shown agree.
    ZoomBox->setCurrentIndex(ZoomBox->findData(0));
    zoomLabel->setBuddy(ZoomBox);
    bar->addWidget(zoomLabel);
    bar->addWidget(ZoomBox);
    Btn_First = button(u"Btn_First"_s, u"首页"_s, u"第一页"_s);
    Btn_Prior = button(u"Btn_Prior"_s, u"上页"_s, u"上一页"_s);
    Lab_Page = new QLabel(this);
    Lab_Page->setObjectName(u"Lab_Page"_s);
    bar->addWidget(Lab_Page);
    Btn_Next = button(u"Btn_Next"_s, u"下页"_s, u"下一页"_s);
    Btn_Last = button(u"Btn_Last"_s, u"末页"_s, u"最后一页"_s);
    bar->addSpacing(12);
    Btn_Load = button(u"Btn_Load"_s, u"打开"_s, u"打开报表文件"_s);
    Btn_Save = button(u"Btn_Save"_s, u"保存"_s, u"保存报表文件或PDF"_s);
    Btn_Print = button(u"Btn_Print"_s, u"打印"_s, u"打印"_s);
    Btn_Find = button(u"Btn_Find"_s, u"查找"_s, u"查找文字"_s);
    Btn_PageSetup = button(u"Btn_PageSetup"_s, u"页面设置"_s, u"页面设置"_s);
    Btn_Close = button(u"Btn_Close"_s, u"关闭"_s, u"关闭预览"_s);
    bar->addStretch(1);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(u"PageArea"_s);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(scroll_);
    // The scroll area does not resize its widget by default, so the fixed size set in setPage
    // decides when scroll bars appear.
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);

    // activated comes only from the user's choice, so setZoom can set the box's index without
    // being called again through zoomChosen.
    connect(ZoomBox, &QComboBox::activated, this, &ReportPreview::zoomChosen);
    connect(Btn_First, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(Btn_Prior, &QToolButton::clicked, this, [this] { showPage(current_ - 1); });
    connect(Btn_Next, &QToolButton::clicked, this, [this] { showPage(current_ + 1); });
    // Goes to the last page ready so far, which during preparation may be well before the report's
    // last.
    connect(Btn_Last, &QToolButton::clicked, this, [this] { showPage(prepared_->pageCount() - 1); });
    connect(Btn_Load, &QToolButton::clicked, this, &ReportPreview::loadClicked);
    connect(Btn_Save, &QToolButton::clicked, this, &ReportPreview::saveClicked);
    connect(Btn_Print, &QToolButton::clicked, this, &ReportPreview::printClicked);
    connect(Btn_Find, &QToolButton::clicked, this, &ReportPreview::findClicked);
    connect(Btn_PageSetup, &QToolButton::clicked, this, &ReportPreview::pageSetupClicked);
    connect(Btn_Close, &QToolButton::clicked, this, &QDialog::accept);
}

// Makes another prepared report the one shown. Dropping the old pointer frees the old pages if
// nobody else holds them, which also stops a preparation still running.
void ReportPreview::attach(std::shared_ptr<PreparedReport> prepared)
{
    for (const auto &c : std::as_const(conns_))
        disconnect(c);
    conns_.clear();
    prepared_ = std::move(prepared);
    current_ = 0;
    // A find position indexes the old report's pages, so it is cleared; lastFind_ stays and is
    // offered again in the find dialog.
    findPage_ = 0;
    findItem_ = -1;
    setWindowTitle(prepared_->title().isEmpty() ? u"报表预览"_s : prepared_->title());
    // The signals may be emitted in the preparing thread; queueing runs the slots in the dialog's
    // thread, where widgets may be touched.
    conns_.append(connect(prepared_.get(), &PreparedReport::pageAdded, this, &ReportPreview::pageArrived,
                          Qt::QueuedConnection));
    conns_.append(connect(prepared_.get(), &PreparedReport::finished, this, &ReportPreview::preparationFinished,
                          Qt::QueuedConnection));
    // Connected first, looked at second: a page added in between is either counted here or
    // signalled. Pages made before the connection, as in a loaded file, send no signal and are
    // picked up only here.
    if (prepared_->pageCount() > 0)
        showPage(0);
    if (prepared_->isFinished())
        preparationFinished();
    updateState();
}

// Screen pixels per millimetre of paper. At 96 dpi, 100% gives 96 / 25.4 = 3.78, and 150% gives
// 5.67. The fitting modes use the viewport less 24 pixels: one 864 wide leaves 840, so A4 width
// gets 840 / 210 = 4. The floor of 0.5 keeps a page visible in a very small window.
double ReportPreview::pixelsPerMm() const
{
    const double screen = logicalDpiX() / 25.4;
    const QSizeF paper = paper_.isEmpty() ? QSizeF(210, 297) : paper_;
    const QSize room = scroll_->viewport()->size() - QSize(24, 24);
    if (zoom_ == 0)
        return std::max(0.5, room.width() / paper.width());
    if (zoom_ < 0)
        return std::max(0.5, std::min(room.width() / paper.width(), room.height() / paper.height()));
    return screen * zoom_ / 100.0;
}

// Any index may be passed: it is clamped to the pages ready, so with 3 pages 3 becomes 2 and -1
// becomes 0. The clamp also keeps page() from being asked for one still in preparation, where it
// would wait.
void ReportPreview::showPage(int index)
{
    const int count = prepared_->pageCount();
    if (count == 0)
        return;
    current_ = std::clamp(index, 0, count - 1);
    const PreparedPage page = prepared_->page(current_);
    // Must be set before pixelsPerMm is called below, which fits the zoom to this paper.
    paper_ = page.size;
    QRectF mark;
    // The mark shows only on the page of the last find, so turning away hides it and coming back
    // shows it again.
    if (findItem_ >= 0 && findPage_ == current_ && findItem_ < page.items.size())
        mark = page.items[findItem_].rect;
    view_->setPage(page, pixelsPerMm(), mark);
    updateState();
}

void ReportPreview::setZoom(int percent)
{
    zoom_ = percent;
    // A percentage missing from the list is still applied; the box then keeps its former choice.
    const int i = ZoomBox->findData(percent);
    if (i >= 0)
        ZoomBox->setCurrentIndex(i);
    showPage(current_);
}

void ReportPreview::zoomChosen(int index)
{
    setZoom(ZoomBox->itemData(index).toInt());
}

void ReportPreview::updateState()
{
    const int count = prepared_->pageCount();
    const int total = prepared_->totalPages();
    // The total is -1 until announced, so the larger of total and ready pages is shown. With 3 of
    // 12 pages ready the first page reads 1 / 12; with none, 0 / 0.
    Lab_Page->setText(u"第 %1 页 / 共 %2 页"_s.arg(count ? current_ + 1 : 0).arg(std::max(total, count)));
    Btn_First->setEnabled(current_ > 0);
    Btn_Prior->setEnabled(current_ > 0);
    Btn_Next->setEnabled(current_ + 1 < count);
    Btn_Last->setEnabled(current_ + 1 < count);
    const bool done = prepared_->isFinished() && prepared_->error().isEmpty();
    Btn_Save->setEnabled(done);
    Btn_Print->setEnabled(done && count > 0);
    Btn_Find->setEnabled(done);
    // Does not ask for an empty error as the others do: a failed report can still be prepared
    // again on other paper.
    Btn_PageSetup->setEnabled(report_ != nullptr && prepared_->isFinished());
}

// Page 0 fills the empty view. It shows current_ rather than 0, so a signal delivered late does
// not turn the reader back. Later pages usually change just the count and the buttons.
void ReportPreview::pageArrived(int index)
{
    if (index == 0 || index == current_)
        showPage(current_);
    else
        updateState();
}

void ReportPreview::preparationFinished()
{
    // setPage makes the view wider than 2 pixels, so a smaller width means no page has been shown
    // yet.
    if (prepared_->pageCount() > 0 && view_->width() <= 2)
        showPage(0);
    updateState();
    const QString error = prepared_->error();
    if (!error.isEmpty())
        failed(u"报表生成出错：\n"_s + error);
}

void ReportPreview::failed(const QString &text)
{
    MessageService::show({text, u"报表"_s, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok}, this);
}

// Searches item by item without regard to case, from the start position to the last page, and does
// not wrap round. After a hit on page 2, item 5, the same text resumes at page 2, item 6, even if
// another page is shown by then. The comparison with lastFind_ does regard case, so "abc" after
// "ABC" counts as a new text.
bool ReportPreview::findText(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Blocks a direct caller until all pages exist; the find button is enabled only once they do.
    prepared_->waitFinished();
    const int count = prepared_->pageCount();
    // A new text starts at the page shown; the same text goes on after the last place found.
    int pageIndex = text == lastFind_ && findItem_ >= 0 ? findPage_ : current_;
    int itemIndex = text == lastFind_ && findItem_ >= 0 ? findItem_ + 1 : 0;
    lastFind_ = text;
    // Only the first page searched may begin in the middle; itemIndex returns to 0 for each page
    // after it.
    for (; pageIndex < count; ++pageIndex, itemIndex = 0) {
        const PreparedPage page = prepared_->page(pageIndex);
        for (; itemIndex < page.items.size(); ++itemIndex) {
            if (page.items[itemIndex].text.contains(text, Qt::CaseInsensitive)) {
                findPage_ = pageIndex;
                findItem_ = itemIndex;
                showPage(pageIndex);
                return true;
            }
        }
    }
    // Clears the mark, and lets the same text start again from the page shown next time.
    findItem_ = -1;
    showPage(current_);
    return false;
}

void ReportPreview::findClicked()
{
    const QString text = askFindText(this, lastFind_);
    if (text.isEmpty())
        return;
    if (!findText(text))
        MessageService::show({u"没有找到“%1”。"_s.arg(text), u"查找"_s, QMessageBox::Information,
                              QMessageBox::Ok, QMessageBox::Ok}, this);
}

bool ReportPreview::saveTo(const QString &path)
{
    QString error;
    const bool ok = path.endsWith(u".pdf"_s, Qt::CaseInsensitive) ? exportPdf(*prepared_, path, &error)
                                                                    : prepared_->save(path, &error);
    if (!ok)
        failed(u"无法保存报表到 %1：\n%2"_s.arg(path, error));
    return ok;
}

bool ReportPreview::loadFrom(const QString &path)
{
    QString error;
    // A file that cannot be read leaves the report shown now untouched.
    std::shared_ptr<PreparedReport> loaded = PreparedReport::load(path, &error);
    if (!loaded) {
        failed(u"无法打开报表文件 %1：\n%2"_s.arg(path, error));
        return false;
    }
    // Reset before attach, whose updateState then turns page setup off: a loaded file has pages
    // but no template to prepare again.
    report_.reset();
    attach(std::move(loaded));
    return true;
}

void ReportPreview::loadClicked()
{
    const QString path = askFile(this, false);
    if (!path.isEmpty())
        loadFrom(path);
}

void ReportPreview::saveClicked()
{
    const QString path = askFile(this, true);
    if (!path.isEmpty())
        saveTo(path);
}

void ReportPreview::printClicked()
{
    QPrintDialog dialog(&printer_, this);
    dialog.setObjectName(u"PrintDialog"_s);
    dialog.setWindowTitle(u"打印"_s);
    dialog.setMinMax(1, prepared_->pageCount());
    if (DialogRunner::exec(&dialog) != QDialog::Accepted)
        return;
    // 0 and 0 mean all pages to printReport, and stay so unless a range or the current page is
    // chosen. Printed pages count from 1, so current_ 4 prints page 5.
    int from = 0;
    int to = 0;
    if (printer_.printRange() == QPrinter::PageRange) {
        from = printer_.fromPage();
        to = printer_.toPage();
    } else if (printer_.printRange() == QPrinter::CurrentPage) {
        from = to = current_ + 1;
    }
    if (!printReport(*prepared_, printer_, from, to))
        failed(u"打印失败。"_s);
}

// Puts the new paper and margins into the report's template and prepares all pages again; the
// preview returns to the first page.
void ReportPreview::applyPageLayout(const QPageLayout &layout)
{
    if (!report_)
        return;
    ReportTemplate t = report_->reportTemplate();
    // The full rectangle has the orientation applied: landscape A4 gives 297 x 210, from whose
    // sides pageLayoutFor finds the orientation again.
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    t.pageSize = paper.size();
    t.margins = layout.margins(QPageLayout::Millimeter);
    report_->setTemplate(t);
    printer_.setPageLayout(pageLayoutOf(t));
    attach(report_->prepare());
}

void ReportPreview::pageSetupClicked()
{
    QPageSetupDialog dialog(&printer_, this);
    dialog.setObjectName(u"PageSetupDialog"_s);
    dialog.setWindowTitle(u"页面设置"_s);
    if (DialogRunner::exec(&dialog) != QDialog::Accepted)
        return;
    // The dialog writes the accepted choice into printer_, so the layout is read back from there.
    applyPageLayout(printer_.pageLayout());
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_PageDown) {
        showPage(current_ + 1);
        return;
    }
    if (event->key() == Qt::Key_PageUp) {
        showPage(current_ - 1);
        return;
    }
    // Obeys the button's state, so the shortcut cannot block the window in findText while pages
    // are being prepared.
    if (event->matches(QKeySequence::Find) && Btn_Find->isEnabled()) {
        findClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only the fitting modes depend on the window's size. A resize may come before attach has set
    // prepared_, hence the null test.
    if (zoom_ <= 0 && prepared_ && prepared_->pageCount() > 0)
        showPage(current_);
}

} // namespace mv::report
