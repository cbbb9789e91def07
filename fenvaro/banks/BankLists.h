// The lookup lists of the bank documents, the look-ups between a record's code and its
// key, and the amount in words, shared by the voucher, deposit and account-number screens.
#pragma once

#include <QDate>
#include <QString>
#include <vb/variant.h>

#include "forms/DataCombo.h"

namespace fenvaro::banks {

// Fills the combo from the rows of `sql` in the order the database gives them, `key`
// bound and `shown` shown; the choice and the text are emptied. Failures leave it as it was.
void FillList(forms::DataCombo& combo, const QString& sql, const char* key, const char* shown);

// The same for the list of one owner's rows (a bank's branches, a branch's accounts, a home's
// staff), `sql` naming the owner: with none chosen (0) the list is empty, without asking the
// database (no row belongs to no owner).
void FillListOf(long owner, forms::DataCombo& combo, const QString& sql, const char* key, const char* shown);

// The first row's column, "" when there is none or the query fails.
QString LookUp(const QString& sql, const char* column);

// The key of the row of `table` whose `codeColumn` is the typed code (and that meets
// `extra` when given), "0" when none. The code goes into the statement as a quoted literal.
QString KeyOfCode(const QString& table, const char* codeColumn, const char* keyColumn, const QString& code,
                  const QString& extra = {});

// True when no longer code of the table begins with `code`: typing can stop there, so the
// focus may move on without cutting off a longer code (with codes 1 and 12, "1" waits).
bool CodeIsWhole(const QString& table, const char* codeColumn, const QString& code, const QString& extra = {});

// The date a column holds; a null date for Null.
QDate DateOf(const vb::Variant& value);

// Whole number of a combo's key (0 for no choice).
long KeyOf(const forms::DataCombo& combo);

// The words of a typed amount as the receipts and vouchers show them: an amount read whole
// ("12,500" is twelve thousand five hundred) or, when it is no amount, no words at all.
QString AmountWords(const QString& typed);

}  // namespace fenvaro::banks
