#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace mv {

// The balance rows behind the stock and delivery views, kept by the database itself. A database
// made before them is brought up to date when it is opened.

// Whether the database holds the balance tables in their present form.
bool hasStockBalances(Connection &c);
// Brings the database up to the shipped schema when that adds the balance tables, their
// triggers and the views over them, filled from the lines already stored (in place of balances
// of an older form); does nothing when they are there. Returns whether it added them; throws
// DbError (and changes nothing) when the database refuses.
bool ensureStockBalances(Connection &c);
// Takes the database back to before the balances: their tables, triggers and the views over
// them are dropped (the tests and benchmarks of the fill start from here).
void dropStockBalances(Connection &c);

} // namespace mv
