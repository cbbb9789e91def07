// A database with two departments of the administration, each with its custody account,
// the staff a spending permission names and a transfer hands over, and an expense type;
// advances are put into a custody through the journal, as the accounts department does.
#pragma once

#include <cstdio>

#include <db/database.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "CopiesAtOnce.h"
#include "ModDataBase.h"

#include "CustodyWindows.h"
#include "LoginState.h"
#include "TestDatabase.h"

namespace fenvaro::custody::testing {

// The staff of department d (1 or 2): paid-to 10d+1, accounts manager 10d+2 (position 8),
// financial manager 10d+3 (9), general manager 10d+4 (4), cash hand-over 10d+5 (11).
inline long Staff(long dep, int which) { return dep * 10 + which; }

// A custody's refusal as a save shows it: the screen's words, then whose custody it is and
// what it holds.
inline QString CustodyRefusal(const QString& words, const char* department, const char* holds) {
  return words + QStringLiteral("\r\nرصيد عهدة ") + QString::fromUtf8(department) + QStringLiteral(" : ") +
         QString::fromLatin1(holds);
}

class CustodyTest : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    startFromPreparedDatabase(QStringLiteral("test.db"));
    openDatabase(QStringLiteral("test.db"));
    db::prepare(conn());
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values "
                        "(1, '11', 'الإدارة المالية', 1), (2, '12', 'إدارة المشتريات', 1), (3, '21', 'دار الأمل', 2)"));
    const int positions[] = {1, 8, 9, 4, 11};
    for (long dep : {1, 2})
      for (int which = 1; which <= 5; ++which)
        exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values "
                            "(%1, '%1', 'موظف %1', %2, %3)")
                 .arg(Staff(dep, which))
                 .arg(positions[which - 1])
                 .arg(dep));
    exec(QStringLiteral("insert into tblMsroofatType (Msroof_ID, MsroofName, MsroofType) values (901, 'أدوات مكتبية', 0), "
                        "(902, 'صيانة', 1)"));
    loginAdministrator();
    core::CurrentSecLevel = QStringLiteral("1");
    core::CurrentEmpID = QStringLiteral("0");
    RegisterCustodyWindows();
  }

  // A journal entry that puts `amount` into the department's custody (its permanent advance).
  void advance(long dep, const QString& amount) {
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, MoneyType) "
                        "values ('9', '2026-01-01', 16, 2)"));
    exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, ReciverAcc_ID, Donation_Money, "
                        "Currency_Type_ID) select (select max(Trans_Head_ID) from tblTransHeaders), Acc_ID, 1, Acc_Code, %1, 1 "
                        "from tblAccounts where RltedTblID='tblDepartment/%2' and Parent_ID='010204'")
             .arg(amount)
             .arg(dep));
  }
  template <class F>
  QString save(F& f) {
    answers->Clear();
    f.cmdSave_Click();
    return lastText();
  }
  // Eight copies of the program, each with its own connection on the test's database and its
  // document made ready by `prepare(copy)`, save at the same moment. Answers how many were
  // saved and how many were told `refusal` (the balance named after it or not); a copy that showed a box while it held its write
  // transaction counts as neither.
  template <class F>
  std::pair<long, long> savedAndRefusedAtOnce(const std::function<F&(int)>& prepare, const QString& refusal) {
    F* f = nullptr;
    std::shared_ptr<const bool> boxInTransaction;
    const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
        8, dir.filePath(QStringLiteral("test.db")),
        [&](int copy) {
          boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
          f = &prepare(copy);
        },
        [&](int) {
          const QString said = save(*f);
          if (*boxInTransaction) return 4;
          // A balance's refusal may go on to name the balance and what it holds.
          if (said == QStringLiteral("لقد تمت عملية الحفظ بنجاح")) return 1;
          if (said.startsWith(refusal)) return 2;
          // Only the copy sees what else it was told: the test's failure alone would not say.
          std::fprintf(stderr, "a copy was told: %s\n", said.toUtf8().constData());
          return 3;
        });
    return {std::count(statuses.begin(), statuses.end(), 1), std::count(statuses.begin(), statuses.end(), 2)};
  }
  QString currentValue(long dep) {
    return text(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=%1").arg(dep));
  }
};

}  // namespace fenvaro::custody::testing
