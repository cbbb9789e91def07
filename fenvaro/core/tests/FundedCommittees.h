// Spending of the homes' committees written straight into a test's database meets the
// database's committee rule like any other writer: the test first hands every committee a
// cheque for the year, so that the rule stays on while the test looks at something else.
#pragma once

#include <QString>
#include <ado/ado.h>

namespace fenvaro::testing {

// One large cheque dated the year's first day to each department and home, for each
// governorate and for none: every committee of that year has money to spend.
inline void FundEveryCommittee(ado::Connection& conn, int year) {
  conn.Execute(QStringLiteral("insert into tblDep_Debits (Dep_ID, Place_ID, Check_NO, Check_Value, Check_Date) "
                              "select d.Dep_ID, p.Place_ID, '0', 1000000000, '%1-01-01' from tblDepartment d "
                              "cross join (select Place_ID from tblPlaces where ParentPlace_ID is null "
                              "union all select null) p")
                   .arg(year));
}

}  // namespace fenvaro::testing
