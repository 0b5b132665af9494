#pragma once

#include "OpenWindows.h"
#include "core/RuleFunctions.h"

#include <QObject>
#include <QString>

namespace mv {
class DataSet;
class MemTable;
} // namespace mv

// The data module: integer keys drawn as the highest value in use plus one, and the copy of a
// dataset's current record into a dialog's one-record buffer. One instance, DM_Form, made by
// the program body after the main window.
class TDM_Form : public QObject {
    Q_OBJECT
public:
    explicit TDM_Form(QObject *parent = nullptr);
    ~TDM_Form() override;

    // Highest value of an integer column of the whole table plus one; 1 for an empty table.
    // `field` and `table` are fixed names of the schema, never user input.
    int NextFieldValue(const QString &field, const QString &table);
    // Every field of `destination`, in field order, takes the value (null included) of the
    // field of the same name on `source`'s current record; throws mv::DbError when `source`
    // has no such field.
    void CopyFieldValues(const mv::DataSet &source, mv::MemTable &destination);

    // On ConnectMain; used by NextFieldValue only.
    mv::DataSet *QueryID = nullptr;
    // A second query on ConnectMain that the module declares; no routine uses it.
    mv::DataSet *DeleteInfo = nullptr;
};

inline RegisteredWindow<TDM_Form> DM_Form;
