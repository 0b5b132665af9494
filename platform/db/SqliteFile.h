#pragma once

#include "Connection.h"

#include <QString>
#include <QStringList>

// Whole-file work on SQLite databases: checking a file before it is trusted, and putting the
// content of one file into a live database that other programs may hold open.
namespace mv::sqlite {

// What a check of an SQLite file found.
struct FileCheck {
    enum class State { Whole, Damaged, NotADatabase };
    State state = State::NotADatabase;
    QString detail;     // SQLite's own words for what is wrong
    QStringList tables; // the names of its tables, in lower case (a whole file only)
};

// Opens the file by itself and runs PRAGMA quick_check over it. For a private copy only: the file
// is opened for writing, so that one kept in write-ahead-log form can be read without its -shm.
FileCheck checkFile(const QString &path);

// PRAGMA quick_check over the database of the open connection: empty when it is whole, else
// what SQLite found. Throws DbError when the check cannot run.
QString damageOf(Connection &c);

// Replaces the whole content of the SQLite database of `c` with that of the file `source`, in one
// write transaction of SQLite's online backup: other connections to the database go on and see
// the new content once it is done; a failure leaves the database as it was. The connection's own
// reads are ended first. `source` must be a private copy: it is rewritten when its page size
// differs from that of a database in write-ahead-log form. Throws DbError (Kind::Busy when
// another writer held the database past the busy timeout).
void replaceContent(Connection &c, const QString &source);

// Copies the pages of the database of `c` as they are into the existing file `target` (empty and
// made owner-only by the caller), through SQLite's online backup, which reads pages without
// walking their content: a damaged database is copied with its damage, for a copy to salvage
// from. Throws DbError.
void copyPagesTo(Connection &c, const QString &target);

} // namespace mv::sqlite
