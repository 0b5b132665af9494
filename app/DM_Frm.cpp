/*
 * Draws integer keys through one shared query and fills a one-record buffer by matching field
 * names.
 */
#include "DM_Frm.h"

#include "platform/db/DataSet.h"

using namespace Qt::StringLiterals;

TDM_Form::TDM_Form(QObject *parent) : QObject(parent)
{
    setObjectName(u"DM_Form"_s);
    QueryID = new mv::DataSet(mv::ConnectMain(), this);
    QueryID->setObjectName(u"QueryID"_s);
    DeleteInfo = new mv::DataSet(mv::ConnectMain(), this);
    DeleteInfo->setObjectName(u"DeleteInfo"_s);
}

TDM_Form::~TDM_Form() = default;

int TDM_Form::NextFieldValue(const QString &field, const QString &table)
{
    // Nothing is reserved here: with 41 the highest, two calls before a row is stored both give
    // 42.
    return NextFieldValueWhere(*QueryID, field, table, QString());
}

void TDM_Form::CopyFieldValues(const mv::DataSet &source, mv::MemTable &destination)
{
    // Extra source fields are ignored; a missing one throws midway, leaving earlier fields already
    // overwritten.
    for (int i = 0; i < destination.fieldCount(); ++i) {
        const QString name = destination.field(i).name;
        destination.setValue(i, source.value(name));
    }
}
