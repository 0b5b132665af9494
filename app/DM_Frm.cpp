#include "DM_Frm.h"

#include "platform/db/DataSet.h"

#include <climits>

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
    return NextFieldValueWhere(*QueryID, field, table, QString());
}

void TDM_Form::CopyFieldValues(const mv::DataSet &source, mv::MemTable &destination)
{
    for (int i = 0; i < destination.fieldCount(); ++i) {
        const QString name = destination.field(i).name;
        destination.setValue(i, source.value(name));
    }
}

int NextFieldValueWhere(mv::DataSet &query, const QString &field, const QString &table, const QString &condition)
{
    QString sql = u"select "_s + field + u" from "_s + table;
    if (!condition.isEmpty())
        sql += u" WHERE "_s + condition;
    sql += query.connection().latestRowBy(field);
    query.close();
    query.setSql(sql);
    query.open();
    if (query.isEmpty())
        return 1;

    const QVariant top = query.value(0);
    bool ok = false;
    const qlonglong highest = top.isNull() ? 0 : top.toLongLong(&ok);
    if (!ok || highest >= INT_MAX || highest < INT_MIN)
        throw mv::DbError(mv::DbError::Kind::Other,
                          u"%1.%2的最大值“%3”不能转换为整数"_s.arg(table, field, top.isNull() ? u"Null"_s : top.toString()));
    return int(highest + 1);
}

int NextFieldValueWhere(const QString &field, const QString &table, const QString &condition)
{
    mv::DataSet query(mv::ConnectMain());
    return NextFieldValueWhere(query, field, table, condition);
}
