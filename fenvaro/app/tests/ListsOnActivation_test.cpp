// The windows that read their lists again each time the user comes back to them: their opening
// reads each list once (the activation it brings finds what the loading has just read), the
// return shows the same lists and choices as the opening did, and a row another workstation
// added meanwhile is listed on the return with the user's choice kept.
#include <ado/testing.h>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "FrmBankMoneyRep.h"
#include "FrmMoneyTransfair.h"
#include "FrmPermisionSafeSpendDep.h"
#include "LoginState.h"
#include "TestDatabase.h"
#include "forms/Application.h"
#include "forms/DataCombo.h"
#include "forms/Form.h"
#include "frmAddToStore.h"
#include "frmOutCheqBook.h"

namespace {

using namespace fenvaro;

class ListsOnActivation : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    ASSERT_TRUE(startProgramDemoDatabase(QStringLiteral("demo.db")));
    core::CurrentUserID = QStringLiteral("1");
  }
};

// What the user sees of each lookup list: its rows, its choice and its text.
using Lists = std::map<QString, std::tuple<int, QString, QString>>;
Lists ListsOf(const forms::Form& f) {
  Lists lists;
  for (forms::Control* c : f.Controls())
    if (auto* combo = dynamic_cast<forms::DataCombo*>(c))
      lists[combo->Name()] = {combo->ListCount(), combo->BoundText(), combo->Text()};
  return lists;
}

// How many times the commands read `list`: its select as written, or followed by its order.
int TimesRead(const QStringList& commands, const QString& list) {
  int n = 0;
  for (const QString& c : commands)
    if (c == list || c.startsWith(list + QStringLiteral(" order by "))) ++n;
  return n;
}

struct Window {
  const char* name;
  QString level, department;  // the user's
  std::function<forms::Form&()> open;
  std::vector<std::pair<QString, int>> reads;  // lists the opening reads, and how many times
  QString choice;                              // a key the user chooses in `list` before leaving
  std::function<forms::DataCombo&(forms::Form&)> list;
  QStringList added;  // what another workstation adds to the list meanwhile
  std::function<void(forms::Form&)> first = {};  // what the user chooses before, when the list asks for it
};

template <class F>
std::function<forms::DataCombo&(forms::Form&)> Combo(forms::DataCombo F::*combo) {
  return [combo](forms::Form& f) -> forms::DataCombo& { return static_cast<F&>(f).*combo; };
}

TEST_F(ListsOnActivation, TheOpeningReadsEachListOnceAndEachReturnReadsThemAgainKeepingTheChoice) {
  const QString cashiersOf = QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Emp_Position=11 and Dep_ID=%1");
  const QString cashier = text(QStringLiteral("select min(Emp_ID) from tblEmployees where Emp_Position=11 and Dep_ID=1"));
  ASSERT_FALSE(cashier.isEmpty());
  const QString newCashier = QStringLiteral(
      "insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values (%1, '0609%1', N'امين صندوق %1', 11, 1)");
  const std::vector<Window> windows = {
      {"outgoing cheque voucher", QStringLiteral("1"), QStringLiteral("0"),
       [this]() -> forms::Form& { return open<banks::frmOutCheqBook>(); },
       {{QStringLiteral("select distinct(Bank_Name) as BankName,Bank_ID from VWBankBranchDetails"), 1},
        {QStringLiteral("Select * from VWBankBranchDetails where Bank_ID=1"), 1},
        {QStringLiteral("select * from VWBanckAccountNoDetails where BankBranch_ID=1"), 1},
        {QStringLiteral("select * from tblCurrencies"), 1},
        {QStringLiteral("select * from tblDepartment"), 1},
        {QStringLiteral("select * from tblEmployees where Dep_ID = 2"), 1},
        {QStringLiteral("select * from tblEmployees where Dep_ID=2 AND Emp_Position=4"), 1},
        {QStringLiteral("select * from tblEmployees where Emp_Position=8"), 1},
        {QStringLiteral("select * from tblEmployees where Emp_Position=9"), 1},
        {QStringLiteral("select * from tblEmployees where Emp_Position=10"), 1}},
       QStringLiteral("1"), Combo(&banks::frmOutCheqBook::DCBankName),
       {QStringLiteral("insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (900, '900', N'بنك التجربة')"),
        QStringLiteral("insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values "
                      "(900, 900, '90001', N'فرع التجربة')")}},
      // The administrator chooses the giving side himself: the loading reads no staff.
      {"cash transfer, the administrator", QStringLiteral("1"), QStringLiteral("0"),
       [this]() -> forms::Form& { return open<custody::FrmMoneyTransfair>(); },
       {{QStringLiteral("select Dep_ID,Dep_Name from tblDepartment "), 2}, {cashiersOf.arg(0), 2}},
       cashier, Combo(&custody::FrmMoneyTransfair::DCDepFromEmp), {newCashier.arg(900)},
       [](forms::Form& f) { static_cast<custody::FrmMoneyTransfair&>(f).DCDepFrom.SetBoundText(QStringLiteral("1")); }},
      // A department's manager gives from his own department, whose staff the loading reads.
      {"cash transfer, a department's manager", QStringLiteral("2"), QStringLiteral("1"),
       [this]() -> forms::Form& { return open<custody::FrmMoneyTransfair>(); },
       {{cashiersOf.arg(1), 1}, {cashiersOf.arg(0), 1}},
       cashier, Combo(&custody::FrmMoneyTransfair::DCDepFromEmp), {newCashier.arg(901)}},
      // The opening lists the expense types of kind 0, every return those of every kind.
      {"department spending permission", QStringLiteral("1"), QStringLiteral("0"),
       [this]() -> forms::Form& { return open<custody::FrmPermisionSafeSpendDep>(); },
       {{QStringLiteral("select Dep_ID,Dep_Name from tblDepartment where Dep_Type=1"), 1},
        {QStringLiteral("select Msroof_ID,MsroofName from tblMsroofatType where  MsroofType=0"), 1},
        {QStringLiteral("select Msroof_ID,MsroofName from tblMsroofatType"), 1},
        {QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where  Dep_ID=0"), 1}},
       QStringLiteral("1"), Combo(&custody::FrmPermisionSafeSpendDep::DCombHome),
       {QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values "
                      "(900, '060900', N'ادارة التجربة', 1, -1)")}},
      {"addition to a store", QStringLiteral("1"), QStringLiteral("0"),
       [this]() -> forms::Form& { return open<stores::frmAddToStore>(); },
       {{QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"), 1}},
       QStringLiteral("2"), Combo(&stores::frmAddToStore::DCDestDep),
       {QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values "
                      "(901, '060901', N'دار التجربة', 2, 0)")}},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    core::CurrentSecLevel = w.level;
    core::CurrentDepID = w.department;

    QStringList commands;
    ado::onCommandForTests([&](const QString& command) { commands << command; });
    forms::Form& f = w.open();
    ado::onCommandForTests({});
    for (const auto& [list, times] : w.reads) EXPECT_EQ(TimesRead(commands, list), times) << list.toStdString();

    // A return with nothing added shows what the opening showed.
    const Lists opened = ListsOf(f);
    open<banks::FrmBankMoneyRep>();
    w.open();
    EXPECT_EQ(ListsOf(f), opened);

    if (w.first) w.first(f);
    forms::DataCombo& list = w.list(f);
    list.SetBoundText(w.choice);
    ASSERT_EQ(list.BoundText(), w.choice);
    const int rows = list.ListCount();
    ado::Connection other;
    other.Open(fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("demo.db"))));
    for (const QString& sql : w.added) other.Execute(sql);
    other.Close();
    open<banks::FrmBankMoneyRep>();
    w.open();
    EXPECT_EQ(list.ListCount(), rows + 1);
    EXPECT_EQ(list.BoundText(), w.choice);

    forms::Form::UnloadAll();
    forms::App::DoEvents();
    forms::App::DoEvents();
  }
  EXPECT_TRUE(answers->Empty()) << lastText().toStdString();
}

}  // namespace
