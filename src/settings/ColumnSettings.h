// What the settings keep of the QSO grid beside its looks, in the program's key:
//   "GridColumnOrder"    the field names in the order the columns were arranged last
//   "GridHiddenColumns"  the field names of the columns hidden
// each a text of names separated by commas ("CALL,QSO_DATE,BAND"). Read afresh by each
// reader; a value that is missing or unreadable reads as empty.
#pragma once

#include <QString>

#include "table/ColumnView.h"

ColumnArrangement ReadColumnArrangement();
// Writes both values in one rewrite of the key, creating it when needed; a name holding a
// comma cannot be kept and is left out. False, with the reason in `why`, when they could not
// be written.
bool StoreColumnArrangement(const ColumnArrangement& arrangement, QString* why = nullptr);
// Forgets both ("Reset columns"). False, with the reason, when the key could not be rewritten.
bool DeleteColumnArrangement(QString* why = nullptr);
