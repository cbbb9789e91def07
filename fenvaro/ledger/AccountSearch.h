#pragma once
// The account lists of the pickers: the accounts whose code and name hold the typed texts.

#include <QString>

namespace forms {
class FlexGrid;
}

namespace fenvaro::ledger {

// Where a picker looks for accounts, and the column that holds the name it shows.
struct AccountSource {
  QString table;       // "tblAccounts" or "VWLastAccountName"
  QString nameColumn;  // "Acc_Name" or "AccountName"
  bool withId;         // also fills the grid's hidden Acc_ID column
};

// Lays out a picker's grid: Ser, Acc_Code, Acc_Name and, when asked, a hidden Acc_ID;
// whole rows are picked.
void SetUpAccountGrid(forms::FlexGrid& grid, bool withId);

// Refills `grid` (columns Ser, Acc_Code, Acc_Name and, when asked, Acc_ID) with the accounts
// whose code contains `code` and whose name contains `name`; an empty text does not filter.
// A query that cannot run leaves the grid as it was.
void FillAccountSearch(forms::FlexGrid& grid, const AccountSource& source, const QString& code, const QString& name);

}  // namespace fenvaro::ledger
