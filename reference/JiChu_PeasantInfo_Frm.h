#pragma once

#include "JiChu_Base_Frm.h"
#include "platform/db/DataSet.h"

// The columns of sal_tCustomer, as the buyer dialogs' buffer holds them; the thirteen shown
// columns carry their titles.
QList<mv::FieldDef> PeasantInfoFields();
// The grid columns of the buyer list and of the buyer query, in order.
QList<JiChuColumn> PeasantInfoColumns();
