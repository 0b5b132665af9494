/*
 * Lays out a report template with its variables and rows as pages, and paints those pages on a
 * printer or into a PDF. Preparing runs the layout twice, once to count the pages and once to make
 * them, because a text may name the total. Positions are kept in millimetres until a page is
 * painted, so the same pages fit any resolution. Printing and PDF export first wait for the
 * preparation to finish, then share one painting loop.
 */
#include "ReportEngine.h"

#include "ReportExpression.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace mv::report {

// --- rows

ReportData ReportData::fromDataSet(const DataSet &ds, const QStringList &fields)
{
    // A field the dataset lacks is an empty column.
    QList<int> columns;
    for (const QString &f : fields)
        columns.append(ds.fieldIndex(f));
    ReportData data(fields);
    data.values_.reserve(ds.recordCount());
    data.texts_.reserve(ds.recordCount());
    for (int r = 0; r < ds.recordCount(); ++r) {
        QVariantList values;
        QStringList texts;
        values.reserve(columns.size());
        texts.reserve(columns.size());
        for (int c : std::as_const(columns)) {
            // A missing field still gets an entry in both lists, so that positions in a row keep
            // matching `fields`.
            values.append(c < 0 ? QVariant() : ds.value(r, c));
            texts.append(c < 0 ? QString() : ds.text(r, c));
        }
        data.values_.append(values);
        data.texts_.append(texts);
    }
    return data;
}

// The lists are stored unchecked; both must follow the order of the fields.
void ReportData::addRow(const QVariantList &values, const QStringList &texts)
{
    values_.append(values);
    texts_.append(texts);
}

// Names compare without regard to case and the first match wins; -1 means there is no such field.
int ReportData::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// --- preparing the pages

namespace {

// Reads just the number of characters after the first point: "#,##0.00" gives 2 decimals and "0"
// gives none, with Decimal::Scale as the upper bound. An empty format leaves the number in its own
// form.
QString formatDecimal(const Decimal &d, const QString &format)
{
    const qsizetype point = format.indexOf(u'.');
    if (format.isEmpty())
        return d.toString();
    if (point < 0)
        return d.toString(0);
    return d.toString(int(std::min<qsizetype>(format.size() - point - 1, Decimal::Scale)));
}

// Lays out the bands on pages; with `out` set it also makes the pages and hands them over.
class Layout {
public:
    // Keeps references to its arguments, and parsed_ is keyed by the address of each box, so the
    // template, variables and data must outlive the layout and stay unchanged.
    Layout(const ReportTemplate &t, const QHash<QString, QString> &vars, const ReportData &data,
           const QDate &date)
        : t_(t), vars_(vars), data_(data), date_(date)
    {
        top_ = t.margins.top();
        // The lower end of the body and also the top of the page footer: a 297 mm page with a 10
        // mm margin and an 8 mm footer gives 279.
        limit_ = t.pageSize.height() - t.margins.bottom();
        if (const Band *pf = t.band(BandKind::PageFooter))
            limit_ -= pf->height;
        for (const Band &band : t.bands)
            for (const TextBox &box : band.boxes)
                parsed_.insert(&box, parseBoxText(box.text));
    }

    // Page state is reset on entry so that one layout can run twice; the parsed boxes and the sums
    // carry over from the first run.
    int run(PreparedReport *out, int totalPages)
    {
        out_ = out;
        total_ = totalPages;
        pages_ = 0;
        const Band *md = t_.band(BandKind::MasterData);
        const Band *footer = t_.band(BandKind::Footer);
        startPage();
        if (md) {
            for (int r = 0; r < data_.rowCount(); ++r) {
                // The bodyUsed_ test puts a band taller than the page on a fresh page regardless,
                // where it overflows; breaking there as well would leave an empty page before it.
                if (!fits(md->height) && bodyUsed_) {
                    endPage();
                    startPage();
                }
                place(*md, r);
                bodyUsed_ = true;
            }
        }
        if (footer) {
            if (!fits(footer->height) && bodyUsed_) {
                endPage();
                startPage();
            }
            place(*footer, -1);
        }
        // Start and end run even without rows or bands, so a finished run has at least one page.
        endPage();
        return pages_;
    }

private:
    // The small allowance absorbs rounding in the summed heights, so a band that exactly fills the
    // page still fits.
    bool fits(double h) const { return y_ + h <= limit_ + 1e-6; }

    void startPage()
    {
        // The counting run has no `out` and cannot be stopped; the second one looks for a cancel
        // at each new page.
        if (out_ && out_->cancelled())
            throw Cancelled();
        ++pages_;
        page_ = PreparedPage();
        page_.size = t_.pageSize;
        y_ = top_;
        bodyUsed_ = false;
        // The title stands above the page header on the first page and counts as body; a header
        // alone does not, so a page holding nothing else is not broken again.
        if (pages_ == 1)
            if (const Band *title = t_.band(BandKind::ReportTitle)) {
                place(*title, -1);
                bodyUsed_ = true;
            }
        if (const Band *header = t_.band(BandKind::PageHeader))
            place(*header, -1);
    }

    void endPage()
    {
        if (const Band *pf = t_.band(BandKind::PageFooter)) {
            // The footer goes to its fixed place however full the page is. Its height was taken
            // off limit_, so it ends at the bottom margin.
            y_ = limit_;
            place(*pf, -1);
        }
        if (out_)
            out_->addPage(page_);
    }

    void place(const Band &band, int row)
    {
        // The counting run skips the texts but still adds the height below. Heights come from the
        // template and not from the texts, so both runs break pages at the same rows.
        if (out_) {
            for (const TextBox &box : band.boxes) {
                PageItem item;
                // In millimetres from the corner of the paper: the left margin is already included
                // here, and y_ started from the top margin.
                item.rect = QRectF(t_.margins.left() + box.left, y_ + box.top, box.width, box.height);
                item.text = evaluate(box, row);
                item.fontFamily = box.fontFamily;
                item.pointSize = box.pointSize;
                item.bold = box.bold;
                item.hAlign = box.hAlign;
                item.frames = box.frames;
                page_.items.append(item);
            }
        }
        y_ += band.height;
    }

    // The sum covers all the rows, not those of the current page, and is worked out once per
    // column. Nulls are skipped.
    Decimal sumOf(int field)
    {
        auto it = sums_.constFind(field);
        if (it != sums_.constEnd())
            return *it;
        Decimal total;
        for (int r = 0; r < data_.rowCount(); ++r) {
            const QVariant v = data_.value(r, field);
            if (v.isValid() && !v.isNull())
                total += Decimal::fromVariant(v);
        }
        sums_.insert(field, total);
        return total;
    }

    // One pass over the parts: a substituted value is never read again as template text.
    QString evaluate(const TextBox &box, int row)
    {
        using K = TextPart::Kind;
        QString result;
        for (const TextPart &p : parsed_.value(&box)) {
            switch (p.kind) {
            case K::Literal: result += p.text; break;
            // Row indexes start at 0 and line numbers at 1; the count runs on across pages. A band
            // without a row, passed as -1, prints nothing here.
            case K::Line: result += row >= 0 ? QString::number(row + 1) : QString(); break;
            case K::Page: result += QString::number(pages_); break;
            // The total of the counting run, which is why the pages cannot be made in one run.
            case K::TotalPages: result += QString::number(total_); break;
            case K::Date: result += date_.toString(box.format.isEmpty() ? u"yyyy-MM-dd"_s : box.format); break;
            case K::Year: result += QString::number(date_.year()); break;
            case K::Month: result += QString::number(date_.month()); break;
            case K::Day: result += QString::number(date_.day()); break;
            case K::Sum: {
                const int f = data_.fieldIndex(p.text);
                // An unknown field is printed as its placeholder, so that a mistake in the
                // template shows on paper.
                result += f < 0 ? u"[Sum("_s + p.text + u")]"_s : formatDecimal(sumOf(f), box.format);
                break;
            }
            case K::Name: {
                // Variables come before fields of the same name. The name is lowered because
                // Report::setVariable stores its keys that way.
                const auto v = vars_.constFind(p.text.toLower());
                if (v != vars_.constEnd()) {
                    result += *v;
                    break;
                }
                const int f = data_.fieldIndex(p.text);
                if (f < 0) {
                    // A known field in a band without a row, such as a title, prints nothing,
                    // while an unknown name stays in its brackets.
                    result += u'[' + p.text + u']';
                } else if (row >= 0) {
                    const QVariant value = data_.value(row, f);
                    // The box's format applies to these number types; nulls and other values use
                    // the text stored beside the value.
                    const bool number = value.typeId() == qMetaTypeId<Decimal>() || value.typeId() == QMetaType::Double
                                        || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
                    result += !box.format.isEmpty() && number && !value.isNull()
                                  ? formatDecimal(Decimal::fromVariant(value), box.format)
                                  : data_.text(row, f);
                }
                break;
            }
            }
        }
        return result;
    }

    // Thrown from startPage and caught in prepare, so a cancel leaves the loops of run() without a
    // test at each level.
    struct Cancelled {};

public:
    static int prepare(Layout &layout, PreparedReport &out)
    {
        const int total = layout.run(nullptr, 0);
        // The total is announced before the first page is made, so it is known while pages are
        // still being added.
        out.announceTotal(total);
        // A cancel ends the run quietly: pages already handed over stay in `out`, and the total
        // returned is still the counted one.
        try {
            layout.run(&out, total);
        } catch (const Cancelled &) {
        }
        return total;
    }

private:
    const ReportTemplate &t_;
    const QHash<QString, QString> &vars_;
    const ReportData &data_;
    QDate date_;
    QHash<const TextBox *, QList<TextPart>> parsed_;
    QHash<int, Decimal> sums_;
    PreparedReport *out_ = nullptr;
    PreparedPage page_;
    double top_ = 0;
    double limit_ = 0;
    double y_ = 0;
    int pages_ = 0;
    int total_ = 0;
    bool bodyUsed_ = false;
};

} // namespace

// Stored in lower case, which makes names case-insensitive both here and in the layout.
void Report::setVariable(const QString &name, const QString &value)
{
    variables_.insert(name.toLower(), value);
}

QString Report::variable(const QString &name) const
{
    return variables_.value(name.toLower());
}

void Report::setDataSet(const DataSet &ds)
{
    QStringList fields = template_.referencedNames();
    // Names that are variables by now get no column, since a variable would hide the field anyway.
    fields.removeIf([this](const QString &name) { return variables_.contains(name.toLower()); });
    setData(ReportData::fromDataSet(ds, fields));
}

// The report returned may still be filling; printReport and exportPdf wait for it before they read
// pages.
std::shared_ptr<PreparedReport> Report::prepare() const
{
    auto out = std::make_shared<PreparedReport>();
    out->setTitle(title_);
    // The worker owns copies: the caller may change or drop this report meanwhile.
    auto t = std::make_shared<const ReportTemplate>(template_);
    auto vars = std::make_shared<const QHash<QString, QString>>(variables_);
    // Fixed once here, so a report made across midnight carries one date on all its pages.
    const QDate date = date_.isValid() ? date_ : QDate::currentDate();
    // The lambda holds the shared copies for as long as it runs, which keeps the references inside
    // Layout valid.
    out->startPreparing([t, vars, data = data_, date](PreparedReport &report) {
        Layout layout(*t, *vars, *data, date);
        Layout::prepare(layout, report);
    });
    return out;
}

// --- painting

QPageLayout pageLayoutFor(const QSizeF &paper, const QMarginsF &margins)
{
    // The page size is given upright and turned by the orientation: 297 x 210 becomes 210 x 297
    // with Landscape. A square sheet counts as portrait.
    const bool landscape = paper.width() > paper.height();
    const QSizeF portrait = landscape ? paper.transposed() : paper;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       margins, QPageLayout::Millimeter);
}

void paintPage(QPainter &painter, const PreparedPage &page, double pixelsPerMm)
{
    painter.save();
    QPen pen(Qt::black);
    // 0.2 mm is about 4.7 pixels at 600 dpi but 0.76 at 96 dpi, where the minimum of one pixel
    // takes over.
    pen.setWidthF(std::max(1.0, 0.2 * pixelsPerMm));
    painter.setPen(pen);
    const double pad = 0.6 * pixelsPerMm;
    for (const PageItem &item : page.items) {
        const QRectF r(item.rect.left() * pixelsPerMm, item.rect.top() * pixelsPerMm,
                       item.rect.width() * pixelsPerMm, item.rect.height() * pixelsPerMm);
        if (item.frames & FrameLeft)
            painter.drawLine(r.topLeft(), r.bottomLeft());
        if (item.frames & FrameTop)
            painter.drawLine(r.topLeft(), r.topRight());
        if (item.frames & FrameRight)
            painter.drawLine(r.topRight(), r.bottomRight());
        if (item.frames & FrameBottom)
            painter.drawLine(r.bottomLeft(), r.bottomRight());
        // Tested after the frames are drawn, so an empty cell keeps its borders.
        if (item.text.isEmpty())
            continue;
        QFont font(item.fontFamily);
        // Points go to millimetres and then to pixels: 10 pt at 600 dpi is 10 * 25.4 / 72 * 23.62,
        // or 83 pixels. A pixel size keeps the text in scale with the boxes whatever resolution
        // the device reports.
        int pixels = std::max(1, qRound(item.pointSize * 25.4 / 72.0 * pixelsPerMm));
        font.setPixelSize(pixels);
        font.setBold(item.bold);
        // A text wider than its box (a long line number in a narrow column) is set smaller
        // rather than cut.
        const QRectF room = r.adjusted(pad, 0, -pad, 0);
        const double wide = QFontMetricsF(font, painter.device()).horizontalAdvance(item.text);
        // A box narrower than its two pads leaves no room to scale to, so its text keeps the full
        // size.
        if (wide > room.width() && room.width() > 0) {
            // First scaled in proportion: 83 pixels with a text 400 wide in a room of 300 gives
            // 62. Widths do not follow the size exactly, so the loop then takes off single pixels
            // until the text fits or the size is 1.
            pixels = std::max(1, int(pixels * room.width() / wide));
            font.setPixelSize(pixels);
            while (pixels > 1 && QFontMetricsF(font, painter.device()).horizontalAdvance(item.text) > room.width())
                font.setPixelSize(--pixels);
        }
        painter.setFont(font);
        painter.drawText(room, int(item.hAlign) | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
    }
    painter.restore();
}

namespace {

// The margins are zero because the items' positions already include those of the template; others
// would shift the content twice.
QPageLayout layoutOf(const QSizeF &mm)
{
    return pageLayoutFor(mm, QMarginsF(0, 0, 0, 0));
}

// Pages count from 1 and both ends are included; 0 or less stands for the first or the last page.
// Of 10 pages, from 3 to 0 paints 3 to 10.
bool paintAll(const PreparedReport &report, QPagedPaintDevice &device, QPainter &painter, int dpi, int from, int to)
{
    const int count = report.pageCount();
    from = from <= 0 ? 1 : from;
    to = to <= 0 || to > count ? count : to;
    const double pxPerMm = dpi / 25.4;
    for (int n = from; n <= to; ++n) {
        const PreparedPage page = report.page(n - 1);
        // The first page exists as soon as the painter begins, so the caller sets its layout. For
        // later pages the layout comes before newPage(), which makes the page with it.
        if (n > from) {
            device.setPageLayout(layoutOf(page.size));
            if (!device.newPage())
                return false;
        }
        paintPage(painter, page, pxPerMm);
    }
    return true;
}

} // namespace

bool printReport(const PreparedReport &report, QPrinter &printer, int fromPage, int toPage)
{
    report.waitFinished();
    if (report.pageCount() == 0)
        return false;
    // Puts the origin at the corner of the paper instead of the printable area, which is where the
    // items' positions are measured from.
    printer.setFullPage(true);
    // Set before the painter begins, because the first sheet takes its size from here.
    printer.setPageLayout(layoutOf(report.page(std::max(fromPage, 1) - 1).size));
    printer.setDocName(report.title());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool ok = paintAll(report, printer, painter, printer.resolution(), fromPage, toPage);
    painter.end();
    return ok;
}

// `error` must point to a string: it is written on failure without a test for null, and left alone
// on success.
bool exportPdf(const PreparedReport &report, const QString &path, QString *error)
{
    report.waitFinished();
    // Tested before a writer exists, so a report that failed to prepare leaves the file at `path`
    // untouched.
    if (!report.error().isEmpty()) {
        *error = report.error();
        return false;
    }
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(report.title());
    writer.setCreator(u"Marvesta"_s);
    // A report without pages has no size to take, so the writer keeps its default.
    if (report.pageCount() > 0)
        writer.setPageLayout(layoutOf(report.page(0).size));
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = u"无法写入文件 "_s + path;
        return false;
    }
    const bool ok = paintAll(report, writer, painter, writer.resolution(), 0, 0);
    painter.end();
    if (!ok)
        *error = u"无法写入文件 "_s + path;
    return ok;
}

} // namespace mv::report
