#pragma once

#include <QString>

namespace mv {
class Connection;
} // namespace mv

// Where a register keeps its records, their history and their attached files.
struct RegisterRecordTables {
    QString infoTable;
    QString keyField;       // ZhengShuID
    QString numberField;    // ZhengShuBianHao
    QString numberCheckSql; // the records holding a number (:<numberField>)
    QString historyTable;
    QString historyKeyField; // ZhengShuJiLuID
    QString fileTable;
};

// The tables of the two registers: certificates and standards.
const RegisterRecordTables &ZhengShuRecordTables();
const RegisterRecordTables &BiaoZhunRecordTables();

// What a register record is allowed and what goes with it: a number that is given and no other
// record's, and the delete of its history and attached files with it. The register window
// turns the answers into its prompts; database failures are thrown (mv::DbError).
class RegisterRecords {
public:
    enum class NumberCheck { Ok, Empty, Taken };

    RegisterRecords(RegisterRecordTables tables, mv::Connection &connection);

    // The number of a new record, or of an edited one that had `ownNumber`, which it may keep.
    NumberCheck checkNumber(const QString &number, bool newRecord, const QString &ownNumber) const;
    // Deletes the history and the files of record `id`, inside the caller's transaction, so that
    // the record itself can go (they refer to it).
    void deleteBelongings(int id);

private:
    RegisterRecordTables t_;
    mv::Connection &conn_;
};
