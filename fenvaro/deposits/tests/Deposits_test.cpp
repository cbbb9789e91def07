// Time deposits: the save's checks in their order, the periods through renewal, breaking,
// expiry and removal, the deposit's ledger account through saves, a change of bank and the
// delete, and eight new deposits saved at once.
#include <algorithm>
#include <set>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "CopiesAtOnce.h"
#include "DepositPeriods.h"
#include "DepositsFixture.h"
#include "FrmMoneyExchange.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/MsgBox.h"
#include "frmDeposits.h"

using namespace fenvaro::deposits;

namespace {

const QString kSavedDeposits = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

QString Day(int daysFromToday) { return QDate::currentDate().addDays(daysFromToday).toString(kDateShown); }

class Deposits : public DepositsTest {
 protected:
  // A new deposit, filled in, with its first period from 01/03/2024 to 31/08/2024.
  frmDeposits& newDeposit(const QString& code = QStringLiteral("7"), long bank = 1) {
    auto& f = open<frmDeposits>();
    f.cmdNew_Click();
    f.txtDepositsCode.SetText(code);
    f.DCombDepositor.SetBoundText(QStringLiteral("1"));
    f.txtDepositValue.SetText(QStringLiteral("100,000"));
    f.txtDepositPercentage.SetText(QStringLiteral("12.5"));
    f.txtDepositReturn.SetText(QStringLiteral("6,250"));
    f.OptRuningAcc.SetValue(true);
    f.DCBankName.SetBoundText(QString::number(bank));
    f.DCombBankBranch.SetBoundText(QString::number(bank));
    f.DCBankAccount.SetBoundText(QString::number(bank));
    f.DTStart.SetValue(QDate(2024, 3, 1));
    f.DTEnd.SetValue(QDate(2024, 8, 31));
    f.cmdApply_Click();
    return f;
  }
  // The deposit's periods in their order, "start-end:status" with the dates day first.
  QString periods(const QString& id) {
    QStringList all;
    for (auto rs = conn().Execute(QStringLiteral("select Deposit_Start_Date, Deposit_End_Date, Deposit_Status from "
                                                 "tblDepositsTime where Deposit_ID=%1 order by DepositTime_ID")
                                      .arg(id));
         !rs.Eof(); rs.MoveNext())
      all << rs.Fields(0).Value().toDate().toString(kDateShown) + u'-' + rs.Fields(1).Value().toDate().toString(kDateShown) +
                 u':' + rs.Fields(2).Value().toString();
    return all.join(u';');
  }
};

TEST_F(Deposits, ChecksRefuseInTheirOrderWithNothingWritten) {
  struct Case { const char* what; std::function<void(frmDeposits&)> change; QString message; bool emptied; };
  const Case cases[] = {
      {"no number", [](frmDeposits& f) { f.txtDepositsCode.SetText(QString()); f.txtDepositValue.SetText(QString()); }, QStringLiteral("يرجى ادخال رقم الوديعة"), false},
      {"number 12a", [](frmDeposits& f) { f.txtDepositsCode.SetText(QStringLiteral("12a")); }, QStringLiteral("يرجى ادخال رقم الوديعة بقيمة عددية"), true},
      {"no depositor", [](frmDeposits& f) { f.DCombDepositor.SetBoundText(QString()); }, QStringLiteral("يرجى اختيار اسم المودع"), false},
      {"no value, no bank", [](frmDeposits& f) { f.txtDepositValue.SetText(QString()); f.DCBankName.SetBoundText(QString()); }, QStringLiteral("يرجى ادخال قيمة الوديعة"), false},
      {"value 1,00", [](frmDeposits& f) { f.txtDepositValue.SetText(QStringLiteral("1,00")); }, QStringLiteral("يرجى ادخال قيمة الوديعة بقيمة عددية"), false},
      {"no rate", [](frmDeposits& f) { f.txtDepositPercentage.SetText(QString()); }, QStringLiteral("يرجى ادخال نسبة الفائدة على الوديعة"), false},
      {"rate 1x", [](frmDeposits& f) { f.txtDepositPercentage.SetText(QStringLiteral("1x")); }, QStringLiteral("يرجى ادخال نسبة الفائدة على الوديعة بقيمة عددية"), false},
      {"no return", [](frmDeposits& f) { f.txtDepositReturn.SetText(QString()); }, QStringLiteral("يرجى ادخال قيمة عائد الوديعة"), false},
      {"return a", [](frmDeposits& f) { f.txtDepositReturn.SetText(QStringLiteral("a")); }, QStringLiteral("يرجى ادخال قيمة عائد الوديعة بقيمة عددية"), false},
      {"no return kind", [](frmDeposits& f) { f.OptRuningAcc.SetValue(false); }, QStringLiteral("يرجى اختيار نوع عائد الوديعة"), false},
      {"no bank", [](frmDeposits& f) { f.DCBankName.SetBoundText(QString()); }, QStringLiteral("يرجى اختيار اسم البنك"), false},
      {"no branch", [](frmDeposits& f) { f.DCombBankBranch.SetBoundText(QString()); }, QStringLiteral("يرجى اختيار اسم فرع البنك"), false},
      {"no account", [](frmDeposits& f) { f.DCBankAccount.SetBoundText(QString()); }, QStringLiteral("يرجى اختيار رقم حساب البنك"), false},
      {"no start", [](frmDeposits& f) { f.FlexGrid.SetTextMatrix(1, QStringLiteral("DepositStartDate"), QString()); }, QStringLiteral("يرجى ادخال تاريخ بداية الوديعة"), false},
      {"no end", [](frmDeposits& f) { f.FlexGrid.SetTextMatrix(1, QStringLiteral("DepositEndDate"), QString()); }, QStringLiteral("يرجى ادخال تاريخ نهاية الوديعة"), false},
      {"break before the start above", [](frmDeposits& f) {
         f.SetGridPeriods({{"01/03/2024", "31/08/2024", ""}, {"28/02/2024", "28/02/2024", "1"}});
       }, kBreakBeforeStart, false},
  };
  for (const Case& c : cases) {
    auto& f = newDeposit();
    c.change(f);
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), c.message) << c.what;
    EXPECT_EQ(answers->Messages().size(), 1u) << c.what;
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << c.what;
    if (c.emptied) {
      EXPECT_TRUE(f.txtDepositsCode.Text().isEmpty()) << c.what;
    }
    f.CmdUndo_Click();
  }
  EXPECT_EQ(count(QStringLiteral("tblDeposits")), 0);
  EXPECT_EQ(count(QStringLiteral("tblAccounts where Parent_ID='1202'")), 0);
}

TEST_F(Deposits, SavesTheDepositItsAccountAndItsPeriodsDayFirst) {
  auto& f = newDeposit(QStringLiteral("007"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedDeposits);
  const QString id = f.TxtID.Text();
  EXPECT_EQ(rows(QStringLiteral("select Deposit_Code, Deposit_Value, Deposit_Percentage, Deposit_Returns, Deposit_Returns_Type "
                                "from tblDeposits where Deposit_ID=") + id),
            QStringLiteral("7/100000/12.5/6250/0"));
  EXPECT_EQ(periods(id), QStringLiteral("01/03/2024-31/08/2024:"));
  EXPECT_EQ(rows(QStringLiteral("select Acc_Code, Acc_Name, Sec_Level, Acc_Level from tblAccounts "
                                "where RltedTblID='tblDeposits/") + id + "'"),
            QStringLiteral("120201/007Bank A/2/4"));
  // Shown again, the period that has run out is closed; the next save stores the mark.
  f.FindRec(id.toLong());
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("DepositStatus")), QStringLiteral("1"));
  f.CmdEdit_Click();
  f.cmdSave_Click();
  EXPECT_EQ(periods(id), QStringLiteral("01/03/2024-31/08/2024:1"));
}

TEST_F(Deposits, TheAccountKeepsItsCodeAndFollowsTheBankAndGoesWithTheDeposit) {
  auto& f = newDeposit();
  f.cmdSave_Click();
  const QString id = f.TxtID.Text();
  const QString accId = text(QStringLiteral("select Acc_ID from tblAccounts where RltedTblID='tblDeposits/") + id + "'");
  // Another screen made a child ending in 09: the next deposit's account ends in 10.
  exec(QStringLiteral("insert into tblAccounts (Acc_Code, Parent_ID, Acc_Name) values ('120209', '1202', N'x')"));
  f.CmdEdit_Click();
  f.DCBankName.SetBoundText(QStringLiteral("2"));
  f.DCombBankBranch.SetBoundText(QStringLiteral("2"));
  f.DCBankAccount.SetBoundText(QStringLiteral("2"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedDeposits);
  EXPECT_EQ(rows(QStringLiteral("select Acc_ID, Acc_Code, Acc_Name from tblAccounts where RltedTblID='tblDeposits/") + id + "'"),
            accId + QStringLiteral("/120201/7Bank B"));
  auto& g = newDeposit(QStringLiteral("7"));
  g.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedDeposits);
  EXPECT_EQ(count(QStringLiteral("tblDeposits where Deposit_Code=7")), 2) << "two deposits may share a number";
  EXPECT_EQ(text(QStringLiteral("select Acc_Code from tblAccounts where RltedTblID='tblDeposits/") + g.TxtID.Text() + "'"),
            QStringLiteral("120210"));
  const QString second = g.TxtID.Text();
  answers->Answer(forms::vbYes);
  g.CmdDelete_Click();
  EXPECT_EQ(count(QStringLiteral("tblAccounts where RltedTblID='tblDeposits/") + second + "'"), 0);
  EXPECT_EQ(g.TxtID.Text(), id) << "the last deposit left is shown";
  EXPECT_EQ(count(QStringLiteral("tblDepositsTime where Deposit_ID not in (select Deposit_ID from tblDeposits)")), 0);
  EXPECT_EQ(count(QStringLiteral("tblDeposits")), 1);
}

// An account that cannot be written fails the whole save.
TEST_F(Deposits, AnAccountThatCannotBeWrittenFailsTheSave) {
  addRefusal(QStringLiteral("RefuseDepositAccounts"), QStringLiteral("tblAccounts"), QStringLiteral("insert"),
             QStringLiteral("no account"), QStringLiteral("new.Parent_ID='1202'"));
  auto& f = newDeposit();
  f.cmdSave_Click();
  EXPECT_NE(lastText(), kSavedDeposits);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(count(QStringLiteral("tblDeposits")), 0);
  EXPECT_EQ(count(QStringLiteral("tblDepositsTime")), 0);
}

// Whichever of its rows the database refuses (on the server some are sent without waiting for
// their answers, which come later), nothing of the deposit stays; the same deposit saves once
// nothing refuses it, and the screen then walks the deposits stored, not a row refused.
TEST_F(Deposits, ARowTheDatabaseRefusesFailsTheWholeSaveAndLeavesNoRowOnTheScreen) {
  const struct {
    const char* table;
    const char* condition;
  } cases[] = {
      {"tblDeposits", ""},
      {"tblAccounts", "new.Parent_ID='1202'"},
      {"tblDepositsTime", "new.Deposit_End_Date >= '2024-08-01'"},
  };
  auto& f = newDeposit();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    addRefusal(QStringLiteral("refuse_row"), QString::fromLatin1(c.table), QStringLiteral("insert"), QStringLiteral("refused"),
               QString::fromLatin1(c.condition));
    answers->Clear();
    f.cmdSave_Click();
    // The screen's box of a failed save, with the database's own words.
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("عفوا لقد حدث خطأ ما يرجى"))) << lastText().toStdString();
    EXPECT_TRUE(lastText().contains(QStringLiteral("refused"))) << lastText().toStdString();
    EXPECT_EQ(answers->Messages().size(), 1u);
    EXPECT_FALSE(conn().InTransaction());
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
    EXPECT_EQ(count(QStringLiteral("tblDeposits")), 0);
    EXPECT_EQ(count(QStringLiteral("tblDepositsTime")), 0);
    EXPECT_EQ(count(QStringLiteral("tblAccounts where Parent_ID='1202'")), 0);
    dropRefusal(QStringLiteral("refuse_row"), QString::fromLatin1(c.table));
  }
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedDeposits);
  const QString id = text(QStringLiteral("select Deposit_ID from tblDeposits"));
  EXPECT_EQ(f.TxtID.Text(), id);
  EXPECT_FALSE(periods(id).isEmpty());
  // One deposit to walk, from either end.
  f.CmdFrist_Click();
  EXPECT_EQ(f.TxtID.Text(), id);
  f.CmdNext_Click();
  EXPECT_EQ(f.TxtID.Text(), id);
  f.CmdLast_Click();
  EXPECT_EQ(f.TxtID.Text(), id);
  f.CmdPrevious_Click();
  EXPECT_EQ(f.TxtID.Text(), id);
}

// With 98 accounts under "1202" already, the 99th deposit takes the last two-digit code and
// the 100th and 101st wider ones; each stays under "1202", after it in code order, and no
// code of a child begins another's.
TEST_F(Deposits, TheHundredthDepositGetsAnAccountCodeOfItsOwn) {
  for (int i = 1; i <= 98; ++i)
    exec(QStringLiteral("insert into tblAccounts (Acc_Code, Parent_ID, Acc_Name, Sec_Level) values ('1202%1', '1202', N'x', 2)")
             .arg(i, 2, 10, QChar('0')));
  QStringList codes;
  for (int i = 99; i <= 101; ++i) {
    auto& f = newDeposit(QString::number(i));
    f.cmdSave_Click();
    ASSERT_EQ(lastText(), kSavedDeposits) << i;
    codes << text(QStringLiteral("select Acc_Code from tblAccounts where RltedTblID='tblDeposits/") + f.TxtID.Text() + "'");
  }
  EXPECT_EQ(codes, (QStringList{QStringLiteral("120299"), QStringLiteral("1202000100"), QStringLiteral("1202000101")}));
  EXPECT_EQ(count(QStringLiteral("tblAccounts where Parent_ID='1202'")), 101);
  EXPECT_EQ(count(QStringLiteral("tblAccounts a join tblAccounts b on b.Parent_ID='1202' and a.Parent_ID='1202' and "
                                 "a.Acc_ID<>b.Acc_ID and left(b.Acc_Code, len(a.Acc_Code))=a.Acc_Code")),
            0);
  // In code order the parent comes first and its children follow it before any other account.
  const QStringList order = rows(QStringLiteral("select Acc_Code from tblAccounts order by Acc_Code")).split(' ');
  const qsizetype parent = order.indexOf(QStringLiteral("1202"));
  ASSERT_GE(parent, 0);
  for (qsizetype i = parent + 1; i <= parent + 101; ++i) EXPECT_TRUE(order.value(i).startsWith(QStringLiteral("1202"))) << i;
  EXPECT_FALSE(order.value(parent + 102).startsWith(QStringLiteral("1202")));
}

TEST_F(Deposits, PeriodsKeepTheirOrderAndIncompleteOnesAreDropped) {
  auto& f = newDeposit();
  f.SetGridPeriods({{"01/03/2024", "31/08/2024", ""}, {"01/09/2024", Day(30), "0"}, {Day(31), "", "0"}});
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedDeposits);
  EXPECT_EQ(periods(f.TxtID.Text()), QStringLiteral("01/03/2024-31/08/2024:;01/09/2024-") + Day(30) + ":0");
  EXPECT_EQ(f.FlexGrid.Rows(), 3);
}

// The rules of the period rows, without the window.
TEST(DepositPeriodRules, RenewBreakApplyRemoveAndExpire) {
  const QDate today = QDate::currentDate();
  const QString yesterday = today.addDays(-1).toString(kDateShown), todayText = today.toString(kDateShown);
  const QString tomorrow = today.addDays(1).toString(kDateShown);
  struct Case { const char* what; Periods periods; QString renew, brk; };
  const Case cases[] = {
      {"only an empty row", {{}}, "", kBreakBeforeRenew},
      {"first period, running", {{"01/01/2024", tomorrow, ""}}, "", ""},
      {"renewal ending tomorrow", {{"01/01/2024", "01/02/2024", ""}, {"02/02/2024", tomorrow, "0"}}, kRenewNotYet, ""},
      {"renewal ending today", {{"01/01/2024", "01/02/2024", ""}, {"02/02/2024", todayText, "0"}}, "", ""},
      {"closed", {{"01/01/2024", "01/02/2024", ""}, {"10/01/2024", "10/01/2024", "1"}}, "", kAlreadyBroken},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenewalRefusal(c.periods, today), c.renew) << c.what;
    EXPECT_EQ(BreakRefusal(c.periods), c.brk) << c.what;
  }
  Periods p{{"01/01/2024", yesterday, ""}};
  EXPECT_TRUE(MarkExpiredPeriod(p, today));
  EXPECT_EQ(p.back().status, QStringLiteral("1"));
  Periods ends{{"01/01/2024", todayText, "0"}};
  EXPECT_FALSE(MarkExpiredPeriod(ends, today)) << "not expired on its own end date";

  // Renewal prepares one blank row however often it is chosen; apply fills it.
  Periods r{{"01/01/2024", "01/02/2024", ""}};
  PrepareBlankPeriod(r);
  PrepareBlankPeriod(r);
  ASSERT_EQ(r.size(), 2u);
  ApplyPeriod(r, PeriodChoice::Renew, QDate(2024, 2, 2), QDate(2024, 1, 1), {}, false);
  EXPECT_EQ(r.back(), (Period{"02/02/2024", "01/01/2024", "0"})) << "dates kept as chosen";
  // A break: status 1, start and end the closing date.
  PrepareBlankPeriod(r);
  ApplyPeriod(r, PeriodChoice::Break, {}, {}, QDate(2024, 5, 5), true);
  EXPECT_EQ(r.back(), (Period{"05/05/2024", "05/05/2024", "1"}));
  EXPECT_EQ(BreakDateRefusal(r), QString());
  r.back() = {"01/02/2024", "01/02/2024", "1"};
  EXPECT_EQ(BreakDateRefusal(r), kBreakBeforeStart);
  r.back() = {"02/02/2024", "02/02/2024", "1"};
  EXPECT_EQ(BreakDateRefusal(r), QString()) << "the same date passes";
  EXPECT_EQ(BreakDateRefusal({{"01/01/2024", "01/01/2024", "1"}}), QString()) << "a single row has no row above";
  // Removal: a middle row goes; the only row is emptied in place and filled again by apply.
  RemovePeriod(r, 1);
  EXPECT_EQ(r.size(), 2u);
  Periods one{{"01/01/2024", "01/02/2024", "0"}};
  RemovePeriod(one, 0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], Period{});
  ApplyPeriod(one, PeriodChoice::None, QDate(2024, 3, 1), QDate(2024, 8, 31), {}, false);
  EXPECT_EQ(one[0], (Period{"01/03/2024", "31/08/2024", ""}));
  // Apply with no choice changes a filled grid not at all.
  ApplyPeriod(r, PeriodChoice::None, QDate(2024, 3, 1), QDate(2024, 8, 31), {}, false);
  EXPECT_EQ(r.size(), 2u);
}

// On the screen: an edit renews a deposit, then breaks it; the rows show their colours.
TEST_F(Deposits, RenewalAndBreakOnTheScreen) {
  auto& f = newDeposit();
  f.SetGridPeriods({{"01/03/2024", Day(-1), ""}});
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedDeposits);
  f.CmdEdit_Click();
  f.ChkDepositProperties.SetValue(1);
  answers->Answer(forms::vbYes);
  f.OptRenewDeposit.SetValue(true);
  f.DTStart.SetValue(QDate::currentDate());
  f.DTEnd.SetValue(QDate::currentDate().addDays(90));
  f.cmdApply_Click();
  EXPECT_EQ(f.ChkDepositProperties.Value(), 0);
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedDeposits);
  EXPECT_EQ(periods(f.TxtID.Text()), QStringLiteral("01/03/2024-") + Day(-1) + ":;" + Day(0) + "-" + Day(90) + ":0");
  // Renewing the running renewal is refused; breaking it is not.
  f.CmdEdit_Click();
  f.ChkDepositProperties.SetValue(1);
  f.OptRenewDeposit.SetValue(true);
  EXPECT_EQ(lastText(), kRenewNotYet);
  EXPECT_EQ(f.ChkDepositProperties.Value(), 0);
  f.ChkDepositProperties.SetValue(1);
  f.OptEndDeposit.SetValue(true);
  EXPECT_TRUE(f.FrameEndDeposit.Visible());
  f.DTPickCloseDeposit.SetValue(QDate::currentDate().addDays(10));
  f.cmdApply_Click();
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedDeposits);
  EXPECT_EQ(periods(f.TxtID.Text()).section(';', 2), Day(10) + "-" + Day(10) + ":1");
  // Shown again, the rows carry the colours of their statuses.
  f.FindRec(f.TxtID.Text().toLong());
  EXPECT_EQ(f.FlexGrid.CellBackColor(1, 1), 0x00FF00u);
  EXPECT_EQ(f.FlexGrid.CellBackColor(2, 1), 0x00FFFFu);
  EXPECT_EQ(f.FlexGrid.CellBackColor(3, 1), 0x0000FFu);
}

// A period must end after it starts: one that starts and ends on one day, or ends before,
// is refused and adds no row; the grid's heading is Arabic, and the depositors' list shows
// each one's code beside the name.
TEST_F(Deposits, APeriodOfOneDayIsRefusedAndTheScreenTellsDepositorsApart) {
  struct Case {
    const char* what;
    QDate end;
    bool added;
  } const cases[] = {
      {"ends the day it starts", QDate(2024, 3, 1), false},
      {"ends before it starts", QDate(2024, 2, 1), false},
      {"ends the next day", QDate(2024, 3, 2), true},
  };
  for (const Case& c : cases) {
    auto& f = open<frmDeposits>();
    f.cmdNew_Click();
    answers->Clear();
    f.DTStart.SetValue(QDate(2024, 3, 1));
    f.DTEnd.SetValue(c.end);
    answers->Clear();
    f.cmdApply_Click();
    EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("DepositStartDate")).isEmpty(), !c.added) << c.what;
    EXPECT_EQ(answers->Texts().contains(kPeriodOfOneDay), !c.added) << c.what;
    EXPECT_EQ(f.FlexGrid.TextMatrix(0, 3), QStringLiteral("حالة الوديعة"));
    for (int r = 0; r < f.DCombDepositor.ListCount(); ++r) {
      const QString code = text(QStringLiteral("select Person_Code from tblSuppClientDonator where Person_ID=%1")
                                    .arg(f.DCombDepositor.ListKey(r)));
      if (!code.isEmpty()) {
        EXPECT_TRUE(f.DCombDepositor.ListRowText(r).contains(code)) << f.DCombDepositor.ListRowText(r).toStdString();
      }
    }
    f.TxtModFlag.SetText(QStringLiteral("R"));
    f.Unload();
  }
}

// The end date typed digit by digit passes through dates before the start without a warning
// at each digit; one that stays before the start is warned of on leaving the box. The
// calendar opens and chooses a day by keys.
TEST_F(Deposits, TheEndDateIsTypedAndChosenOnTheCalendarByKeys) {
  auto& f = open<frmDeposits>();
  f.cmdNew_Click();
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.DTStart.SetValue(QDate(2024, 3, 1));
  f.DTEnd.SetValue(QDate(2024, 3, 1));
  const QString warning = QStringLiteral("عفوا لا يجوز ادخال قيمة تاريخ نهاية الوديعة أقل من قيمة تاريخ بداية الوديعة");
  struct Case {
    const char* typed;
    QDate end;
    bool warned;
  } const cases[] = {
      {"20/02/2025", QDate(2025, 2, 20), false},
      {"٢٠/٠٢/٢٠٢٤", QDate(2024, 2, 20), true},
  };
  for (const Case& c : cases) {
    f.DTEnd.SetValue(QDate(2024, 3, 1));
    f.DTEnd.SetFocus();
    ASSERT_TRUE(f.DTEnd.HasFocus());
    answers->Clear();
    forms::keyboard::TypeArabic(QString::fromUtf8(c.typed));
    EXPECT_EQ(f.DTEnd.Value(), c.end) << c.typed;
    EXPECT_FALSE(answers->Texts().contains(warning)) << c.typed << ": no warning while typing";
    forms::keyboard::PressFocused(Qt::Key_Tab);
    EXPECT_EQ(answers->Texts().count(warning), c.warned ? 1 : 0) << c.typed;
  }

  auto* edit = f.DTEnd.widget()->findChild<QDateEdit*>();
  ASSERT_NE(edit, nullptr);
  f.DTEnd.SetValue(QDate(2024, 9, 10));
  f.DTEnd.SetFocus();
  forms::keyboard::PressFocused(Qt::Key_F4);
  QCalendarWidget* calendar = edit->calendarWidget();
  ASSERT_TRUE(calendar->isVisible()) << "F4 opens the calendar";
  QWidget* days = QApplication::focusWidget();
  ASSERT_TRUE(days && (days == calendar || calendar->isAncestorOf(days)));
  QTest::keyClick(days, Qt::Key_Down);
  QTest::keyClick(days, Qt::Key_Return);
  EXPECT_EQ(f.DTEnd.Value(), QDate(2024, 9, 17)) << "a week on, chosen with Enter";
  f.TxtModFlag.SetText(QStringLiteral("R"));
}

// An end date before the start, refused as Tab leaves its box, keeps the keyboard in that box:
// the next digits, of either kind as the X server sends them (an Arabic layout's with the
// group switch, on the Latin digit's key code), type the date afresh.
TEST_F(Deposits, AnEndDateRefusedOnLeavingIsTypedAgainAtOnce) {
  auto& f = open<frmDeposits>();
  f.cmdNew_Click();
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  const QString warning = QStringLiteral("عفوا لا يجوز ادخال قيمة تاريخ نهاية الوديعة أقل من قيمة تاريخ بداية الوديعة");
  const auto typeAtTheFocus = [](const QString& digits, Qt::KeyboardModifiers mods) {
    for (const QChar ch : digits) {
      QWidget* w = QApplication::focusWidget();
      ASSERT_NE(w, nullptr);
      const int key = Qt::Key_0 + ch.digitValue();
      QKeyEvent press(QEvent::KeyPress, key, mods, QString(ch));
      QApplication::sendEvent(w, &press);
      QKeyEvent release(QEvent::KeyRelease, key, mods, QString(ch));
      QApplication::sendEvent(QApplication::focusWidget(), &release);
      QApplication::processEvents();
    }
  };
  struct Case {
    const char* what;
    QString typed;
    Qt::KeyboardModifiers mods;
  } const cases[] = {
      {"Latin digits", QStringLiteral("15092024"), Qt::NoModifier},
      {"Arabic-Indic digits", QStringLiteral("١٥٠٩٢٠٢٤"), Qt::GroupSwitchModifier},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.DTStart.SetValue(QDate(2024, 3, 1));
    f.DTEnd.SetValue(QDate(2024, 3, 1));
    f.DTEnd.SetFocus();
    answers->Clear();
    typeAtTheFocus(QStringLiteral("20022024"), c.mods);
    ASSERT_EQ(f.DTEnd.Value(), QDate(2024, 2, 20));
    forms::keyboard::PressFocused(Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(answers->Texts().count(warning), 1);
    EXPECT_TRUE(f.DTEnd.HasFocus()) << "the keyboard is back in the refused box";
    typeAtTheFocus(c.typed, c.mods);
    EXPECT_EQ(f.DTEnd.Value(), QDate(2024, 9, 15));
    // Left again with a date after the start, the box lets the keyboard go on.
    forms::keyboard::PressFocused(Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(f.cmdApply.HasFocus());
    EXPECT_EQ(answers->Texts().count(warning), 1);
  }
  f.TxtModFlag.SetText(QStringLiteral("R"));
}

// Eight copies save a new deposit at once: eight deposits, eight different account codes, and
// no copy is shown a box while holding the write lock.
TEST_F(Deposits, EightNewDepositsAtOnceGetEightAccountCodes) {
  const QString connection = fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("test.db")));
  fenvaro::core::Conn.Close();
  frmDeposits* f = nullptr;
  const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
      8,
      [&](int copy) {
        fenvaro::testing::OpenCopyConnection(connection);
        f = &newDeposit(QString::number(20 + copy));
      },
      [&](int) {
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        answers->Clear();
        f->cmdSave_Click();
        if (*boxInTransaction) return 4;
        return lastText() == kSavedDeposits ? 1 : 3;
      });
  fenvaro::core::Conn = ado::Connection();
  fenvaro::core::Conn.Open(connection);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 1), 8);
  EXPECT_EQ(count(QStringLiteral("tblDeposits")), 8);
  EXPECT_EQ(scalar(QStringLiteral("select count(distinct Acc_Code) from tblAccounts where Parent_ID='1202'")).toLongLong(), 8);
}

}  // namespace

#include "FrmBankIncome.h"

namespace {

// The bank incomes offer the deposits saved here by their numbers.
TEST_F(Deposits, BankIncomesListADepositSavedHere) {
  auto& f = newDeposit(QStringLiteral("41"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedDeposits);
  auto& income = open<fenvaro::incomes::FrmBankIncome>();
  bool listed = false;
  for (int i = 0; i < income.DCombDepositCode.ListCount(); ++i)
    listed = listed || (income.DCombDepositCode.ListText(i) == QStringLiteral("41") &&
                        income.DCombDepositCode.ListKey(i) == f.TxtID.Text());
  EXPECT_TRUE(listed);
}

}  // namespace

// Tab walks the period's row as it reads: the start, the end, then "تطبيق".
TEST_F(Deposits, TabGoesFromThePeriodsDatesOnToApply) {
  auto& f = open<frmDeposits>();
  f.cmdNew_Click();
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.DTStart.SetFocus();
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_TRUE(f.DTEnd.HasFocus());
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_TRUE(f.cmdApply.HasFocus());
}

namespace {
bool StandsRight(forms::TextBox& box) {
  auto* line = qobject_cast<QLineEdit*>(box.widget());
  return line && (line->alignment() & Qt::AlignRight) && (line->alignment() & Qt::AlignAbsolute);
}
}  // namespace

// Every figure stands right, a rate as the amounts beside it.
TEST_F(Deposits, EveryFigureBoxStandsRight) {
  auto& f = open<frmDeposits>();
  for (forms::TextBox* box : {&f.txtDepositValue, &f.txtDepositPercentage, &f.txtDepositReturn})
    EXPECT_TRUE(StandsRight(*box)) << qPrintable(box->Name());
  auto& c = open<FrmMoneyExchange>();
  for (forms::TextBox* box : {&c.TxtValue, &c.TxtExchang}) EXPECT_TRUE(StandsRight(*box)) << qPrintable(box->Name());
}

// A saved deposit, or an edit undone, leaves the keyboard on "جديد", where the next deposit
// begins: never on "حذف", one Enter away from deleting what was just saved.
TEST_F(Deposits, AfterASaveOrAnUndoTheKeyboardIsOnNew) {
  auto& f = newDeposit();
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.txtDepositReturn.SetFocus();
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedDeposits);
  QApplication::processEvents();
  EXPECT_TRUE(f.cmdNew.HasFocus()) << "after the save";
  EXPECT_FALSE(f.CmdDelete.HasFocus());
  f.CmdEdit_Click();
  f.txtDepositValue.SetFocus();
  f.CmdUndo_Click();
  QApplication::processEvents();
  EXPECT_TRUE(f.cmdNew.HasFocus()) << "after the undo";
}
