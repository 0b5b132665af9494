#pragma once

#include <QColor>

#include "platform/db/DataSet.h"

#include <QAbstractTableModel>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QLabel;

namespace mv {

class GridFooter;

// What the status bar says while a grid shows a list whose reading failed midway.
inline const QString IncompleteListText = QStringLiteral("列表不完整：读取中途出错，未列出全部记录");

// One column of a data grid. Titles may hold "\n" for several lines.
struct GridColumn {
    enum class Footer { None, Text, Sum, Count };
    QString field;
    QString title;                 // empty: the field's label
    int width = 0;                 // 0: fitted
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool readOnly = false;
    bool visible = true;
    Footer footer = Footer::None;
    QString footerText;            // Footer::Text; Footer::Count: put after the number
    QString displayFormat;         // as FieldDef::displayFormat, for this column only
    QStringList pickList;          // editable column: a drop-down of these texts
    bool sortable = true;          // a click on the title marks the sort
    Qt::Alignment footerAlignment; // empty: as the column
    QColor background;             // invalid: the grid's (or the row colour hook's)
    bool bold = false;             // the cells' text in bold
    QColor titleColour;            // invalid: the header's own
};

// Item model over a dataset with the grid's columns; the rows are the dataset's records.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);
    void setDataSet(DataSet *ds);
    DataSet *dataSet() const { return ds_; }
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return columns_; }
    void setReadOnly(bool ro) { readOnly_ = ro; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // A column's title without its sort marker.
    QString title(int section) const;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The rows of a dataset read in chunks come as the views ask for them.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Per-row colours (striping): background and text colour for a row; invalid = default.
    std::function<void(int row, QColor &background, QColor &text)> rowColour;
    // Errors of edits written into the dataset (refused post and the like).
    std::function<void(const std::exception &)> onError;
    // Checks a value typed into a cell before it is written (dataset row, field index, value);
    // throws UserError to refuse it with that text.
    std::function<void(int row, int field, const QVariant &value)> checkEntry;
    // Sort markers shown in the titles: column -> ascending (true) / descending (false).
    QList<QPair<int, bool>> markers;
    // While set, edits from the views are dropped (the grid follows a record moved by code).
    bool blockWrites = false;

    // Dataset row shown in a model row (they differ only while a row insert or remove is reported).
    int dataSetRow(int row) const;
    int modelRow(int dataSetRow) const;
    // Field index of a column in the dataset (-1 none).
    int fieldOf(int column) const { return columnField(column); }
    // Tells the views that the titles (sort markers) changed.
    void titlesChanged();
    bool hasOwnColumns() const { return ownColumns_; }
    // Tells the views now of the rows the dataset has read since the last report (which they
    // otherwise hear of at the end of the frame).
    void reportFetched();

protected:
    void timerEvent(QTimerEvent *e) override;

private:
    static constexpr qint64 FrameMs = 16;
    int columnField(int column) const;
    bool validIndex(const QModelIndex &index) const;
    void attach();
    void resetFromDataSet();
    QPointer<DataSet> ds_;
    QList<GridColumn> columns_;
    bool readOnly_ = true;
    bool ownColumns_ = false;   // false: one column per visible field, rebuilt at each open
    int rows_ = 0;              // rows as last reported to the views
    int pendingInsert_ = -1;    // dataset row being reported as inserted
    int pendingRemove_ = -1;    // dataset row being reported as removed
    bool resetting_ = false;    // a reset is being reported
    QBasicTimer frame_;         // the end of the frame in which rows were last reported
    QElapsedTimer lastReport_;
    QList<QMetaObject::Connection> conns_;
};

// The data grid (TDBGridEh): columns with titles, widths and alignment; read-only or editable
// (edits go into the dataset; leaving a changed row posts it); a footer row with static texts,
// sums and counts; sort marking by title click (plain click marks that column alone, first
// descending - the marker points down - then toggling; Ctrl-click adds a column descending,
// toggles it to ascending, and removes it at the third click; Ctrl-click changes are reported
// when Ctrl is released or the grid loses the focus); a row colouring hook; the find dialog
// (Ctrl+F); double click on a title border fits the column.
// The current row follows the dataset's current record both ways.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataSet(DataSet *ds);
    DataSet *dataSet() const;
    // Columns; without a call, every visible field with its label.
    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const;
    int columnOf(const QString &field) const;
    // A column's title as set or labelled, without the sort marker the header shows.
    QString columnTitle(int column) const { return model_->title(column); }
    // What the user may do through the grid itself: type into cells (Edit), add rows with Insert
    // or Down from the last row (Insert), delete the current row with Ctrl+Delete after the grid's
    // own question (Delete). Read-only is none of them, editable all of them.
    enum class Operation { Insert = 0x1, Edit = 0x2, Delete = 0x4 };
    Q_DECLARE_FLAGS(Operations, Operation)
    void setAllowedOperations(Operations ops);
    Operations allowedOperations() const { return ops_; }
    bool allows(Operation op) const { return ops_.testFlag(op); }
    void setGridReadOnly(bool readOnly);
    bool isGridReadOnly() const { return readOnly_; }

    // A new row the user leaves (or would add another to) without having changed anything after
    // its insert defaults is dropped instead of posted.
    void setDropUntouchedNewRow(bool on) { dropUntouched_ = on; }
    bool isUntouchedNewRow() const;
    // Drops the new row and makes the row `target` current (an index among the rows that stay,
    // kept within them).
    void dropNewRow(int target);

    void setFooterVisible(bool on);
    bool isFooterVisible() const;
    // As shown once every row is read (which it makes sure of): sums exact, counts of records.
    QString footerText(int column) const;
    GridFooter *footer() const { return footer_; }

    void setSortMarking(bool on) { sortMarking_ = on; }
    bool isSortMarking() const { return sortMarking_; }
    // The marked columns in marking order: (field, ascending).
    QList<QPair<QString, bool>> sortMarkers() const;
    void setSortMarkers(const QList<QPair<QString, bool>> &markers);
    void clearSortMarkers();
    // Simulates a click on a title (tests and keyboard), with or without Ctrl.
    void clickTitle(int column, bool ctrl);

    void setRowColour(std::function<void(int row, QColor &background, QColor &text)> hook);
    void setErrorHandler(std::function<void(const std::exception &)> handler);

    // Find: the next record from the current one whose column text matches; false when none.
    bool findNext(const QString &text, int column = -1, bool wholeCell = false, bool caseSensitive = false);
    void showFindDialog();

    DataSetModel *dataModel() const { return model_; }
    // Dataset row of the view's current index (-1 none).
    int currentRecord() const;
    // Keeps the row clear of the footer too.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

Q_SIGNALS:
    void sortMarkingChanged();
    void recordDoubleClicked(int row);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void doItemsLayout() override;

private:
    void syncFromDataSet();
    // Down or Tab past the last row: appends a record where the grid allows it, unless a blank
    // new one is already there; true when a record was appended.
    bool appendAtEnd();
    void applyWidths();
    void placeFooter();
    void reportError(const std::exception &e);
    void flushSortMarking();
    void dataChangedInSet();
    // A dataset read in chunks is read on between other events, so that the window answers
    // while the footer waits for the last row.
    void readOn();
    void allRead();
    void readFailed(const DbError &error, bool thrown);
    // Reads the rest for a move to the end (Ctrl+End, the scroll bar), which allRead then makes.
    void awaitLastRow();
    // Says in the nearest status bar that the list is incomplete, or takes that back.
    void showIncomplete(bool on);
    // Runs a dataset operation, giving a failure to the error handler; false when it failed.
    bool guarded(const std::function<void()> &op);
    DataSetModel *model_;
    GridFooter *footer_;
    bool readOnly_ = true;
    Operations ops_;
    bool dropUntouched_ = false;
    bool sortMarking_ = true;
    bool syncing_ = false;
    bool sortPending_ = false;  // Ctrl-click markings are reported when Ctrl is released
    bool resync_ = false;       // a refused move: the view goes back to the dataset's record
    bool newRowFresh_ = false;  // a new record still taking its insert defaults
    bool newRowTouched_ = false; // the new record was changed after its defaults
    bool appendedOutOfSight_ = false; // the rows just reported are all below the view
    bool scrollToEnd_ = false;        // the scroll bar went to its end before the last row was read
    std::vector<std::unique_ptr<QKeyEvent>> heldKeys_; // typed while Ctrl+End waits for the last row
    QPointer<QLabel> notice_;         // the status bar panel telling that the list is incomplete
    QString noticeBefore_;
    QString noticeText_;
    std::function<void(const std::exception &)> errorHandler_;
    QList<QMetaObject::Connection> dsConns_;
    void deleteCurrentRow();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DataGrid::Operations)

} // namespace mv
