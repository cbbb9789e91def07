// Persons found by a part of their name, as "Person_Name like '%part%'" finds them, through
// the index of the names' letters where it can answer.
#pragma once

#include <QString>

namespace fenvaro::core {

// The condition that the person whose key is in `personColumn` has a name holding `part`
// (letter case ignored, `part` taken as LIKE reads it, each alef read as the plain alef):
// "<personColumn> in (select Person_ID from tblSuppClientDonator where ...)". The persons
// are found first, by the index of every three letters of the names, and then compared with
// LIKE; a part of fewer than three letters, or one with LIKE's wildcards, which that index
// cannot answer, is compared with every name.
QString PersonNameHolds(const QString& personColumn, const QString& part);

// A name as the index holds it: the alef forms, teh marbuta and alef maksura folded.
QString FoldedName(const QString& name);

// A name with each alef with hamza or madda (أ إ آ ٱ) written as the plain alef, the one a
// name box types: the names are compared so, "احمد" finds "أحمد".
QString PlainAlefName(const QString& name);
// The same of a column, as the database works it out. The lists of persons look a typed
// start up through it, and the indexes of the persons' names hold this very expression, so
// that the engine reads the start there.
QString PlainAlefSql(const QString& column);

}  // namespace fenvaro::core
