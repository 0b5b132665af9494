/*
 * Holds the load settings and hands them to a new TPrivilegeTreeFill on each FillTree call, so no
 * state from one load reaches the next.
 */
#include "PrivilegeTreeUtils.h"

TPrivilegeTreeUtils::TPrivilegeTreeUtils(mv::CheckTree *tree, const QString &rootCaption, const QString &nameField,
                                         const QString &parentField, const QString &keyField, int userId,
                                         const QString &tableName, mv::Connection &connection)
    : tree_(tree), rootCaption_(rootCaption), nameField_(nameField), parentField_(parentField), keyField_(keyField),
      userId_(userId), tableName_(tableName), conn_(connection)
{
}

void TPrivilegeTreeUtils::FillTree()
{
    // The caption comes fifth here but second in this class's constructor; the compiler cannot
    // catch swapped strings.
    TPrivilegeTreeFill fill(tree_, nameField_, parentField_, keyField_, rootCaption_, userId_, tableName_, conn_);
    fill.Execute();
}
