// The department's spending permission: its checks in order, what a save stores, the
// custody figures it shows, the custody it tests against while a permission is edited or
// moved, a failed write, and copies of the program spending one custody at once.
#include "CustodyFixture.h"
#include "FrmPermisionSafeSpendDep.h"
#include "ModDataBase.h"
#include "MainMenu.h"
#include "ModUserPermsion.h"
#include "forms/Form.h"

using namespace fenvaro::custody;
using fenvaro::custody::testing::CustodyRefusal;
using fenvaro::custody::testing::Staff;

namespace {

const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kNoBalance = QStringLiteral("عفوا رصيد الخزينة لا يسمح بخصم هذا المبلغ");
const QString kNumberUsed = QStringLiteral("عفوا لقد سبق تسجيل هذا الكود من قبل");

class SpendingPermission : public fenvaro::custody::testing::CustodyTest {
 protected:
  // A new permission of the department with its staff, the expense type and these lines.
  FrmPermisionSafeSpendDep& fill(long dep, std::initializer_list<const char*> amounts) {
    auto& f = open<FrmPermisionSafeSpendDep>();
    if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
    f.DCombHome.SetBoundText(QString::number(dep));
    f.DCEmp.SetBoundText(QString::number(Staff(dep, 1)));
    f.DCAccEmp.SetBoundText(QString::number(Staff(dep, 2)));
    f.DCMonyMang.SetBoundText(QString::number(Staff(dep, 3)));
    f.DCGenMang.SetBoundText(QString::number(Staff(dep, 4)));
    f.DCMsroofID.SetBoundText(QStringLiteral("901"));
    setLines(f, amounts);
    return f;
  }
  void setLines(FrmPermisionSafeSpendDep& f, std::initializer_list<const char*> amounts) {
    f.Flex.SetRows(1);
    int r = 1;
    for (const char* a : amounts) {
      f.Flex.SetRows(r + 1);
      f.Flex.SetTextMatrix(r, QStringLiteral("Value"), QString::fromUtf8(a));
      f.Flex.SetTextMatrix(r, QStringLiteral("Note"), QStringLiteral("بند %1").arg(r));
      ++r;
    }
  }
};

TEST_F(SpendingPermission, ChecksRunInOrderWithTheirMessages) {
  advance(1, QStringLiteral("500"));
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type) values ('77', 9), ('78', 14)"));
  using Break = std::function<void(FrmPermisionSafeSpendDep&)>;
  struct Case {
    const char* message;
    Break breakIt;
  };
  const Case cases[] = {
      {"عفوا يرجى إدخال رقم إذن الصرف", [](auto& f) { f.txtCode.SetText(QStringLiteral("  ")); }},
      {"عفوا يرجى إدخال رقم إذن الصرف بقيمة عددية", [](auto& f) { f.txtCode.SetText(QStringLiteral("1a2")); }},
      {"عفوا يرجى إدخال أسم ألادارة", [](auto& f) { f.DCombHome.SetText(QString()); }},
      {"عفوا يرجى إدخال أسم طالب الصرف", [](auto& f) { f.DCEmp.SetText(QString()); }},
      {"عفوا يرجى إدخال أسم مدير الحسابات", [](auto& f) { f.DCAccEmp.SetText(QString()); }},
      {"عفوا يرجى إدخال أسم المدير المالى", [](auto& f) { f.DCMonyMang.SetText(QString()); }},
      {"عفوا يرجى إدخال أسم المدير العام", [](auto& f) { f.DCGenMang.SetText(QString()); }},
      {"عفوا يرجى إدخال قيمة المنصرف ", [](auto& f) {
         f.Flex.SetTextMatrix(1, QStringLiteral("Value"), QStringLiteral("0"));
         f.Flex.SetTextMatrix(2, QStringLiteral("Value"), QStringLiteral("0.00"));
       }},
      {"عفوا يرجى تحديد نوع المصروف", [](auto& f) { f.DCMsroofID.SetText(QString()); }},
      {"عفوا لقد سبق تسجيل هذا الكود من قبل", [](auto& f) { f.txtCode.SetText(QStringLiteral(" 77 ")); }},
      // The custody is the database's rule, read once inside the save: it speaks last.
      {"عفوا رصيد الخزينة لا يسمح بخصم هذا المبلغ\r\nرصيد عهدة الإدارة المالية : 500.00",
       [](auto& f) { f.Flex.SetTextMatrix(1, QStringLiteral("Value"), QStringLiteral("500.0001")); }},
  };
  const int n = static_cast<int>(std::size(cases));
  for (int first = 0; first < n; ++first) {
    auto& f = fill(1, {"300", "200"});
    // Every check from this one on fails: the first of them speaks.
    for (int k = n - 1; k >= first; --k) cases[k].breakIt(f);
    EXPECT_EQ(save(f), QString::fromUtf8(cases[first].message)) << first + 1;
    EXPECT_EQ(answers->Messages().size(), 1u) << first + 1;
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << first + 1;
    if (first == 1) {
      EXPECT_TRUE(f.txtCode.Text().isEmpty()) << "a number with a letter in it is emptied";
    }
    f.CmdUndo_Click();
  }
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=9")), 1);
  // A typed name that is none of the list's rows names no one.
  auto& f = fill(1, {"100"});
  f.DCEmp.SetText(QStringLiteral("شخص لم يسجل"));
  EXPECT_EQ(save(f), QStringLiteral("عفوا يرجى إدخال أسم طالب الصرف"));
  // A number used by a document of another kind is free for a permission; the whole of the
  // custody may be spent.
  f.DCEmp.SetBoundText(QString::number(Staff(1, 1)));
  f.txtCode.SetText(QStringLiteral("78"));
  setLines(f, {"100", "-100"});
  EXPECT_EQ(save(f), QStringLiteral("عفوا يرجى إدخال قيمة المنصرف ")) << "no line spends less than nothing";
  advance(1, QStringLiteral("500"));
  setLines(f, {"1,000"});
  EXPECT_EQ(save(f), kSaved);
  EXPECT_EQ(currentValue(1), QStringLiteral("0"));
}

TEST_F(SpendingPermission, ASaveStoresTheHeaderTheIssuingSideAndEveryLine) {
  advance(1, QStringLiteral("1000"));
  auto& f = fill(1, {"1,250.5", "", "49.5"});
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("1")) << "the first permission gets number 1";
  f.txtCode.SetText(QStringLiteral(" 12 "));
  f.DTDate.SetValue(QDate(2026, 3, 14));
  f.TxtNotes.SetText(QStringLiteral("  "));
  f.Flex.SetTextMatrix(2, QStringLiteral("Note"), QStringLiteral("   "));
  advance(1, QStringLiteral("500"));
  ASSERT_EQ(save(f), kSaved);
  auto h = conn().Execute(QStringLiteral("select * from tblTransHeaders where Trans_Type=9"));
  const long key = h("Trans_Head_ID").toString().toLong();
  EXPECT_EQ(h("Trans_Code").toString(), QStringLiteral("12"));
  EXPECT_EQ(h("Trans_Date").Value().toDateTime().date(), QDate(2026, 3, 14));
  EXPECT_EQ(h("Dep_ID").toString(), QStringLiteral("1"));
  EXPECT_EQ(h("User_ID").toString(), QStringLiteral("1"));
  EXPECT_EQ(h("MoneyType").toString(), QStringLiteral("1"));
  EXPECT_TRUE(h("HeadNotes").Value().isNull());
  EXPECT_TRUE(h("DailyCode").Value().isNull());
  EXPECT_TRUE(h("IsSk").Value().isNull());
  auto p = conn().Execute(QStringLiteral("select * from tblDetailsDep where Trans_Header_ID=%1").arg(key));
  EXPECT_EQ(p("Dep_Employee_ID").toString().toLong(), Staff(1, 1));
  EXPECT_EQ(p("Revisor_ID").toString().toLong(), Staff(1, 2));
  EXPECT_EQ(p("StoreKeeper_ID").toString().toLong(), Staff(1, 3));
  EXPECT_EQ(p("Dep_Manager_ID").toString().toLong(), Staff(1, 4));
  auto m = conn().Execute(
      QStringLiteral("select * from tblTransDetailsMoney where Trans_Header_ID=%1 order by Trans_Details_ID").arg(key));
  QStringList lines;
  for (; !m.Eof(); m.MoveNext()) {
    EXPECT_EQ(m("Msroof_ID").toString(), QStringLiteral("901"));
    EXPECT_EQ(m("Acc_Type").toString(), QStringLiteral("1"));
    EXPECT_TRUE(m("GiverAcc_ID").Value().isNull());
    EXPECT_TRUE(m("ReciverAcc_ID").Value().isNull());
    lines << (m("Donation_Money").Value().isNull() ? QStringLiteral("null") : m("Donation_Money").toString()) + u'/' +
                 (m("Notes").Value().isNull() ? QStringLiteral("null") : m("Notes").toString());
  }
  EXPECT_EQ(lines, (QStringList{QStringLiteral("1250.5/بند 1"), QStringLiteral("null/null"), QStringLiteral("49.5/بند 3")}));
  EXPECT_EQ(currentValue(1), QStringLiteral("200"));
  EXPECT_EQ(f.TxtCurValue.Text(), QStringLiteral("200.00")) << "the figures shown follow the save";
  EXPECT_EQ(f.TxtPrcent.Text(), QStringLiteral("86.67"));
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_TRUE(f.CmdEdit.Enabled()) << "the saved permission is the one shown";

  // Shown again: every field and line as stored, the previous value their sum.
  f.CmdFrist_Click();
  EXPECT_EQ(f.TxtID.Text().toLong(), key);
  EXPECT_EQ(f.txtHomeCode.Text(), QStringLiteral("11"));
  EXPECT_EQ(f.DCEmp.BoundText().toLong(), Staff(1, 1));
  EXPECT_EQ(f.DCGenMang.BoundText().toLong(), Staff(1, 4));
  EXPECT_EQ(f.Flex.Rows(), 4);
  EXPECT_EQ(f.Flex.TextMatrix(3, QStringLiteral("Ser")), QStringLiteral("3"));
  EXPECT_EQ(f.TxtTotal.Text(), QStringLiteral("1,300.00"));
  EXPECT_EQ(f.TxtOldValue.Text(), QStringLiteral("1,300.00"));
  // The same permission saved again unchanged passes: it gives back its own amount.
  f.CmdEdit_Click();
  EXPECT_EQ(save(f), kSaved);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney m join tblTransHeaders h on h.Trans_Head_ID=m.Trans_Header_ID "
                                 "where h.Trans_Type=9")),
            3);
  // Deleted, it takes its lines and its issuing side with it; the screen is left empty.
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تم حذف هذا السجل"));
  EXPECT_EQ(count(QStringLiteral("tblDetailsDep")), 0);
  EXPECT_TRUE(f.txtCode.Text().isEmpty());
  EXPECT_EQ(currentValue(1), QStringLiteral("1500"));
}

TEST_F(SpendingPermission, TheFiguresComeFromTheJournalThePermissionsAndTheTransfers) {
  advance(1, QStringLiteral("1000"));
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Dep_ID) values ('5', 9, 1)"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Acc_Type) "
                      "values ((select max(Trans_Head_ID) from tblTransHeaders), 600, 1)"));
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Dep_ID, Dest_ID) values ('1', 14, 1, 2)"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Acc_Type) "
                      "values ((select max(Trans_Head_ID) from tblTransHeaders), 150, 1)"));
  auto& f = open<FrmPermisionSafeSpendDep>();
  struct Case { long dep; const char* balance; const char* advance; const char* percent; };
  const Case cases[] = {
      {1, "250.00", "1,000.00", "75.00"},  // 1000 - 600 - 150
      {2, "150.00", "", ""},               // only a transfer received: no advance, no share
  };
  for (const Case& c : cases) {
    f.DCombHome.SetBoundText(QString::number(c.dep));
    EXPECT_EQ(f.TxtCurValue.Text(), QString::fromUtf8(c.balance)) << c.dep;
    EXPECT_EQ(f.TxtLoanPerm.Text(), QString::fromUtf8(c.advance)) << c.dep;
    EXPECT_EQ(f.TxtPrcent.Text(), QString::fromUtf8(c.percent)) << c.dep;
  }
  // Typing a department's code chooses it.
  f.txtHomeCode.SetText(QStringLiteral("11"));
  f.txtHomeCode_KeyUp();
  EXPECT_EQ(f.DCombHome.BoundText(), QStringLiteral("1"));
  EXPECT_EQ(f.TxtCurValue.Text(), QStringLiteral("250.00"));
}

// An edit gives back its own stored amount only to the custody it was stored against: moved
// to another department it is tested, and shown, against that one's own figures.
TEST_F(SpendingPermission, AnEditGivesBackItsAmountOnlyWhileItKeepsItsDepartment) {
  advance(1, QStringLiteral("300"));
  advance(2, QStringLiteral("100"));
  auto& f = fill(1, {"300"});
  ASSERT_EQ(save(f), kSaved);
  EXPECT_EQ(currentValue(1), QStringLiteral("0"));
  f.CmdEdit_Click();
  setLines(f, {"300", "0.0001"});
  EXPECT_EQ(save(f), CustodyRefusal(kNoBalance, "الإدارة المالية", "0.00"))
      << "the custody holds nothing more than the permission's own 300";
  setLines(f, {"299", "1"});
  EXPECT_EQ(save(f), kSaved);
  f.CmdEdit_Click();
  f.DCombHome.SetBoundText(QStringLiteral("2"));
  EXPECT_EQ(f.TxtCurValue.Text(), QStringLiteral("100.00")) << "the new department's own figures, while editing";
  f.DCEmp.SetBoundText(QString::number(Staff(2, 1)));
  f.DCAccEmp.SetBoundText(QString::number(Staff(2, 2)));
  f.DCMonyMang.SetBoundText(QString::number(Staff(2, 3)));
  f.DCGenMang.SetBoundText(QString::number(Staff(2, 4)));
  EXPECT_EQ(save(f), CustodyRefusal(kNoBalance, "إدارة المشتريات", "100.00")) << "300 is not given back to department 2";
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("E"));
  setLines(f, {"100"});
  EXPECT_EQ(save(f), kSaved);
  EXPECT_EQ(currentValue(1), QStringLiteral("300"));
  EXPECT_EQ(currentValue(2), QStringLiteral("0"));
  // A custody account its lines name stays the department's: taken away from it, its spent
  // advance would leave the department with money from nothing; the department has nothing more to spend.
  EXPECT_THROW(
      exec(QStringLiteral("update tblAccounts set RltedTblID='none' where RltedTblID='tblDepartment/2' and Parent_ID='010204'")),
      ado::Error);
  auto& g = fill(2, {"1"});
  EXPECT_EQ(g.TxtCurValue.Text(), QStringLiteral("0.00"));
  EXPECT_EQ(save(g), CustodyRefusal(kNoBalance, "إدارة المشتريات", "0.00"));
}

// A write the database refuses is told as a failed save; the permission stays on the screen
// in its state, nothing of it stored.
TEST_F(SpendingPermission, AFailedWriteSaysSoAndKeepsThePermission) {
  advance(1, QStringLiteral("1000"));
  addRefusal(QStringLiteral("refuse_staff"), QStringLiteral("tblDetailsDep"), QStringLiteral("insert"), QStringLiteral("refused"));
  auto& f = fill(1, {"100"});
  EXPECT_EQ(save(f), QStringLiteral("لقد فشلت عملية الحفظ"));
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("Value")), QStringLiteral("100"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=9")), 0);
  dropRefusal(QStringLiteral("refuse_staff"), QStringLiteral("tblDetailsDep"));
  EXPECT_EQ(save(f), kSaved);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=9")), 1);
}

// The database itself refuses a permission, a line or a move that leaves a custody below
// nothing, whoever writes it.
TEST_F(SpendingPermission, TheDatabaseKeepsEveryCustodyAboveNothing) {
  advance(1, QStringLiteral("100"));
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Dep_ID) values (500, '1', 9, 1)"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Acc_Type) values (500, 60, 1)"));
  const char* refused[] = {
      "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Acc_Type) values (500, 40.0001, 1)",
      "update tblTransDetailsMoney set Donation_Money=100.5 where Trans_Header_ID=500",
      "update tblTransHeaders set Dep_ID=2 where Trans_Head_ID=500",
  };
  for (const char* sql : refused) {
    EXPECT_THROW(exec(QString::fromUtf8(sql)), ado::Error) << sql;
  }
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Acc_Type) values (500, 40, 1)"));
  EXPECT_EQ(currentValue(1), QStringLiteral("0"));
}

// The database keeps the number once among the permissions too: its refusal (of a row the
// save's own test could not see) is told as the test tells it, and nothing of the permission stays.
TEST_F(SpendingPermission, ANumberTheDatabaseRefusesIsToldAsTheChecksOwnMessage) {
  advance(1, QStringLiteral("1000"));
  addRefusal(QStringLiteral("number_rule"), QStringLiteral("tblTransHeaders"), QStringLiteral("insert"), kNumberUsed);
  auto& f = fill(1, {"100"});
  EXPECT_EQ(save(f), kNumberUsed);
  EXPECT_EQ(answers->Messages().size(), 1u) << "the refusal alone";
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=9")), 0);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << "the permission stays on screen";
  dropRefusal(QStringLiteral("number_rule"), QStringLiteral("tblTransHeaders"));
}

TEST_F(SpendingPermission, TheMenuCommandOpensScreen41) {
  const auto* entry = fenvaro::core::FindMenuEntry("mnuDepSpends");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->screen, 41);
  ASSERT_TRUE(fenvaro::core::CheckPermission(3, 41, false));
  auto& f = forms::Form::Instance<FrmPermisionSafeSpendDep>();
  EXPECT_TRUE(f.IsVisible());
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << "a user who may add starts a new permission at once";
  EXPECT_EQ(f.DCMsroofID.ListCount(), count(QStringLiteral("tblMsroofatType"))) << "after the first activation every expense type is listed";
}

// Eight copies each spend 200 of a custody of 1000 at the same moment: five are saved,
// three told the custody does not allow it, and the custody ends at 0.
TEST_F(SpendingPermission, CopiesSpendingOneCustodyAtOnceNeverOverdrawIt) {
  advance(1, QStringLiteral("1000"));
  const auto [saved, refused] = savedAndRefusedAtOnce<FrmPermisionSafeSpendDep>(
      [&](int copy) -> FrmPermisionSafeSpendDep& {
        auto& f = fill(1, {"200"});
        f.txtCode.SetText(QString::number(100 + copy));
        return f;
      },
      kNoBalance);
  EXPECT_EQ(saved, 5);
  EXPECT_EQ(refused, 3);
  EXPECT_EQ(currentValue(1), QStringLiteral("0"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=9")), 5);
}

// Eight copies each save a permission under the number their screen proposed, the same on
// every copy: one stores it, the others are told the number is taken, whatever the custody holds.
TEST_F(SpendingPermission, CopiesSavingOneNumberAtOnceStoreItOnce) {
  advance(1, QStringLiteral("10000"));
  const auto [saved, refused] = savedAndRefusedAtOnce<FrmPermisionSafeSpendDep>(
      [&](int) -> FrmPermisionSafeSpendDep& { return fill(1, {"100"}); }, kNumberUsed);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(refused, 7);
  EXPECT_EQ(text(QStringLiteral("select Trans_Code from tblTransHeaders where Trans_Type=9")), QStringLiteral("1"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=9")), 1);
  EXPECT_EQ(currentValue(1), QStringLiteral("9900"));
}

}  // namespace
