#pragma once

#include "Connection.h"

#include <QString>
#include <QStringList>

// Whole-file work on SQLite databases: checking a file before it is trusted.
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

} // namespace mv::sqlite
