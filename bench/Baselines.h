#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <functional>

class QAbstractItemView;
struct sqlite3;

// What a user waits for, and what the database alone needs for the same rows: a statement read
// through the back end's C library (sqlite3 on the program's own SQLite connection, libpq on a
// connection of its own to the same PostgreSQL database), and a window timed from its command to
// its grid painted with rows and to its whole result held.
namespace bench {

// The sqlite3 handle under `c`, or null when `c` is not on SQLite.
sqlite3 *sqliteHandle(mv::Connection &c);

struct CRead {
    double firstRowMs = 0; // statement sent until its first row is read, every column of it
    double allRowsMs = 0;  // statement sent until every column of every row is read
    qint64 rows = 0;
    const char *allRowsWay = ""; // how the C library read all rows fastest
};

// The best of `repeat` of each, through the C library of the connection's back end. The named
// `:Name` parameters of `sql` are bound from `params`. libpq's first row is read in single-row
// mode; all its rows both in that mode and as one whole result, the faster counting.
CRead readWithCLibrary(mv::Connection &c, const QString &sql, const mv::SqlParams &params, int repeat);
// Closes the libpq connection readWithCLibrary keeps, so that its database can be dropped.
void closeCLibrary();

struct WindowTimes {
    double firstRowsMs = -1;  // the grid has rows and has painted them
    double wholeMs = -1;      // the grid holds `rows` rows and its footer is painted with them
    qint64 rows = 0;
    double longestTurnMs = 0; // the longest turn of the event loop from the first rows painted on
    double longestReadingTurnMs = 0; // the same after the turn that painted the first rows
    int paints = 0;           // paints of the grid's rows until then
};

// Runs `command`, shows the window of the grid that `grid` returns (once the command has made
// it) and runs the event loop, the grid reading on by itself as it does for a user, until the grid
// has painted rows, then until it holds `expectedRows`, `footerReady` says its footer is there and
// the footer has painted. Gives up after ten minutes (the time not reached stays -1 then).
WindowTimes timeWindow(const std::function<void()> &command, const std::function<QAbstractItemView *()> &grid,
                       qint64 expectedRows, const std::function<bool()> &footerReady);

// The best of `repeat` runs of timeWindow, each followed by `close`; the longest turn of all.
WindowTimes bestWindow(int repeat, const std::function<void()> &command,
                       const std::function<QAbstractItemView *()> &grid, qint64 expectedRows,
                       const std::function<bool()> &footerReady, const std::function<void()> &close);

// Resident memory of the process in MB: now (VmRSS) and its peak (VmHWM).
struct Memory {
    double rssMb = 0;
    double peakMb = 0;
};
Memory memory();

} // namespace bench
