// The bank, cheque, deposit, safe and year report screens on a small set of documents:
// what each choice hands the launcher, and which documents the report's view then finds;
// the lists that follow a choice, the refusals of the year screens, and each screen opened
// as its user opens it, ending in a report window.
#include <QApplication>
#include <QDate>
#include <functional>

#include "BankReportScreens.h"
#include "ChequeReportScreens.h"
#include "ClsReport.h"
#include "DepositReportScreens.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "ReportFormsWindows.h"
#include "ReportsFixture.h"
#include "SafeReportScreens.h"
#include "YearReportScreens.h"
#include "ado/recordset.h"
#include "forms/Keyboard.h"
#include "forms/Menu.h"
#include "mdiMain.h"

namespace fenvaro::reportforms::testing {
namespace {

using reports::testing::ReportsFixture;

// Writes a day just as the screens' filters do, so expected filters can be compared as text.
// Day(2011, 3, 1) gives CONVERT(DATETIME,'2011-03-01').
QString Day(int y, int m, int d) { return QStringLiteral("CONVERT(DATETIME,'%1')").arg(QDate(y, m, d).toString(Qt::ISODate)); }

// SetUp lays a fixed set of documents beside the demo data, and the tests count on both: an
// expected row is either one inserted here or one of the demo's. A document added or moved to
// another date here can change the rows of several tests, so look through their tables before
// touching it.
class FinanceReportScreens : public ReportsFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the lines after it already read and write the database.
    ReportsFixture::SetUp();
    // The tests start as a user with department 0, for whom the home lists stay free. Tests about
    // a user of a home put other values here before they open a screen.
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("0");
    core::CurrentSecLevel = QStringLiteral("1");
    // The supplier is looked up instead of being fixed, and both his key and his name are kept:
    // the key makes him payee of voucher 2, the name finds him in the payee list.
    supplier_ = Scalar(QStringLiteral("select min(Person_ID) from tblSuppClientDonator where IsSupp=1"));
    supplierName_ = Scalar(QStringLiteral("select Person_Name from tblSuppClientDonator where Person_ID=") + supplier_);
    // Bank deposits of the homes (home 2 is دار الامل, 3 دار الرحمة).
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) values "
                        "(9601, 'D1', '2011-03-01', 11, 2), (9602, 'D2', '2011-03-31', 11, 3), "
                        "(9603, 'D3', '2011-04-01', 11, 2)"));
    // The three deposits go to one account, so home and date alone tell them apart: D1 on the
    // first day of March, D2 on its last, D3 on the day after.
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
                        "Donation_Money, Currency_Type_ID) values (9601, 1, 1, 1, 100, 1), (9602, 1, 1, 1, 200, 1), "
                        "(9603, 1, 1, 1, 300, 1)"));
    // Bank incomes of 2011 (the employee's cheque below is paid out of them) at the first bank's two accounts of فرع التحرير.
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, MoneyType) "
                        "values (9621, '7', '2011-02-10', 2, 1, 0), (9622, '8', '2011-02-11', 2, 1, 0)"));
    // Voucher 7 puts 900 on account 2 and voucher 8 puts 100 on account 1, so narrowing to account
    // 2 must leave 7 alone. Cheque 95, for 75, is drawn on the same account 2.
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Bank_ID, Bank_Branch_ID, "
                        "Bank_Account_ID, Bank_Income_Type, Currency_Type_ID) values (9621, 900, 1, 1, 2, 1, 1), "
                        "(9622, 100, 1, 1, 1, 1, 1)"));
    // The dollars the supplier's cheques are drawn on, deposited at بنك مصر by home 4 before.
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) values "
                        "(9604, 'K0', '2011-05-01', 11, 4)"));
    // The 1400 dollars cover exactly the two cheques of voucher 2, 1000 and 400.
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
                        "Donation_Money, Currency_Type_ID) values (9604, 2, 3, 3, 1400, 2)"));
    // Cheque vouchers beside the demo's voucher 1 (two uncashed cheques to دار الامل, bank
    // 130101): voucher 2 to a supplier in dollars at بنك مصر, one cheque cashed; voucher 3
    // to an employee of the administration, cashed.
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, MoneyType, "
                        "Reciever_Type, Dest_ID, Reciever_ID) values (9611, '2', '2011-05-10', 8, 0, 1, null, %1), "
                        "(9612, '3', '2011-06-01', 8, 0, 2, 1, null)")
             .arg(supplier_));
    // Voucher 3 has no receiver in its header; the employee paid stands in this detail row
    // instead.
    Exec(QStringLiteral("insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) values (9612, 2)"));
    // Of voucher 2's cheques 800201 is cashed and 800202 is not, and cheque 95 is cashed, which
    // the tests for cashed cheques rely on. Each expense type is the first of its payee kind, 1
    // for the supplier and 2 for the employee.
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, "
                        "IsPayed, Bank_ID, Bank_Branch_ID, Bank_Account_ID, Msroof_ID) values "
                        "(9611, 1000, 2, '800201', 1, 2, 3, 3, (select min(Msroof_ID) from tblMsroofatType where MsroofType=1)), "
                        "(9611, 400, 2, '800202', 0, 2, 3, 3, (select min(Msroof_ID) from tblMsroofatType where MsroofType=1)), "
                        "(9612, 75, 1, '95', 1, 1, 1, 2, (select min(Msroof_ID) from tblMsroofatType where MsroofType=2))"));
    // A conversion from Kuwaiti dinars beside the demo's two from euros, out of dinars
    // deposited at بنك مصر before.
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) values "
                        "(9630, 'K1', '2011-06-20', 11, 4)"));
    // 500 dinars come in on 20 June and the conversion of 1 July takes 100 of them, so the money
    // is there before it is used.
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
                        "Donation_Money, Currency_Type_ID) values "
                        "(9630, 2, 3, 3, 500, (select Cur_ID from tblCurrencies where Cur_Name='دينار كويتى'))"));
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) values "
                        "(9631, '3', '2011-07-01', 15)"));
    // A conversion has two lines, the money given and the money received: 100 dinars at 50 make
    // the 5000 of currency 1.
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
                        "Donation_Money, Currency_Type_ID, ExchangeValue, ExchangeType) values "
                        "(9631, 2, 3, 3, 100, (select Cur_ID from tblCurrencies where Cur_Name='دينار كويتى'), 50, 2), "
                        "(9631, 2, 3, 3, 5000, 1, null, 1)"));
    // Time deposits 10 and 12 of the first donor, made in 2011.
    Exec(QStringLiteral("insert into tblDeposits (Deposit_ID, Deposit_Code, Deposit_Person_ID, Deposit_Value, "
                        "Deposit_Percentage, Deposit_Returns, Deposit_Returns_Type, Deposit_Bank_ID, Deposit_Bank_Branch_ID, "
                        "Deposit_Bank_Acc_ID) values (9641, 10, 1, 20000, 10, 2000, 0, 1, 1, 1), "
                        "(9642, 12, 1, 30000, 10, 3000, 0, 1, 1, 2)"));
    // Both deposits run for one year across the end of 2011. They overlap 2011 without ending in
    // it, which the tests on held deposits need.
    Exec(QStringLiteral("insert into tblDepositsTime (Deposit_ID, Deposit_Start_Date, Deposit_End_Date) values "
                        "(9641, '2011-03-01', '2012-02-29'), (9642, '2011-06-01', '2012-05-31')"));
    // A licence of 2009-2011 and four receipts under it; a department income of دار الامل.
    Exec(QStringLiteral("insert into tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From, Lic_Date_To) values "
                        "(9651, '9', '2009-01-01', '2011-12-31')"));
    // The dates put one receipt in 2009, two in 2010 and one in 2011, all inside the licence's
    // term, so a year's period can cut between them.
    const char* receipts[][2] = {{"91", "2009-06-01"}, {"92", "2010-03-15"}, {"93", "2010-11-20"}, {"94", "2011-02-01"}};
    int id = 9652;
    for (const auto& r : receipts) {
      // The key goes into %1 first, then both texts are put into %2 and %3 in one call, so that
      // nothing inside a text is taken for a place marker.
      Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Person_ID, "
                          "Dest_ID, MoneyType) values (%1, '%2', '%3', 4, 1, 1, 0)")
               .arg(id).arg(QString::fromUtf8(r[0]), QString::fromUtf8(r[1])));
      // Employee 2 stands as receiver and employee 1 as manager. The receipts test looks up the
      // names of these same two keys.
      Exec(QStringLiteral("insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID) values (%1, 2, 1)")
               .arg(id));
      // The aim is found by its name, and it differs from the aim of the demo's receipt, so a
      // filter on the aim can separate them.
      Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, "
                          "Donation_Aim_ID, Payment_Type_ID, MoneyGat_License_ID) values (%1, 250, 1, "
                          "(select Don_ID from tblDonations where Don_Name='صدقة جارية'), 1, 9651)")
               .arg(id));
      ++id;
    }
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, MoneyType) "
                        "values (9661, '81', '2011-01-05', 1, 2, 0)"));
    // Voucher 81 with its 300 is the row the safe's income page must find for home 2.
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values "
                        "(9661, 300, 1)"));
    // Cash donations of دار الامل in the months the yearly comparison asks for.
    const char* donations[] = {"2005-03-10", "2008-03-05", "2009-03-01", "2007-12-01"};
    // The counter starts again at 9671, clear of the receipts' keys, which end at 9655, and of
    // 9661 above.
    id = 9671;
    for (const char* date : donations) {
      // %1 stands twice in the values and both places are filled by the one arg, so the key serves
      // as the document number too.
      Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, "
                          "Currency_Type_ID) values (%1, '%1', '%2', 0, 2, 1)")
               .arg(id).arg(QString::fromUtf8(date)));
      // Each donation is 100. Three fall in March, of 2005, 2008 and 2009, and one in December
      // 2007, so both the month and the span of years have something to leave out.
      Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, 100)").arg(id));
      ++id;
    }
    // One journal entry of 2007: cash in for a donation; the fiscal years are calendar years.
    Exec(QStringLiteral("update TblYearAccount set YearStart = '2010-01-01'"));
    // The account takes a key and a code of its own under parent 41, and its name is what the
    // final test looks for on the year reports.
    Exec(QStringLiteral("insert into tblAccounts (Acc_ID, Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) values "
                        "(9701, '4178', '41', 'تبرعات عام 2007', 2, 3)"));
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Type, MoneyType, "
                        "Trans_Date) values (9702, '1', '1', 13, 0, '2007-06-30')"));
    // The two lines carry 500 each on opposite sides, so the entry balances. This entry supplies
    // the year screens' figures for 2007.
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money) values "
                        "(9702, (select Acc_ID from tblAccounts where Acc_Code='0101'), 1, 500), (9702, 9701, 0, 500)"));
  }

  // What a report's view yields for a filter, as its launcher asks: the column named, in
  // its order.
  QStringList Rows(const QString& view, const QString& prefix, const QString& filter, const QString& column) {
    ado::Recordset rs;
    // The prefix is added only when there is a filter, since a bare " Where " would leave the
    // statement broken. For the deposits the prefix holds a condition of its own, which then also
    // falls away with an empty filter.
    rs.Open(QStringLiteral("select %1 from %2 %3 order by %1").arg(column, view, filter.isEmpty() ? QString() : prefix + filter),
            core::Conn);
    QStringList rows;
    // The rows keep the view's repeats, and the order is that of the column itself. For codes kept
    // as text this means 10 and 12 come before 2.
    for (; !rs.Eof(); rs.MoveNext()) rows << rs.Fields(0).Value().toString();
    return rows;
  }

  // One row of a screen's table: what is chosen, the filter handed over and what it finds.
  template <class F>
  struct Case {
    // Names the case in a failure's trace, so that the failing row of the table can be told from
    // the others.
    const char* what;
    std::function<void(F&)> choose;
    QString filter;
    QStringList rows;
  };

  // Runs a table of choices against one screen. Each case gets a fresh form, makes its choice,
  // builds the filter, compares it to the letter and then runs it on the report's view. Callers
  // name F outright, because the compiler could not work it out from a lambda passed where a
  // std::function is expected.
  template <class F>
  void RunCases(const std::vector<Case<F>>& cases, const std::function<QString(F&)>& filter, const QString& view,
                const QString& prefix, const QString& column) {
    for (const Case<F>& c : cases) {
      SCOPED_TRACE(c.what);
      F& f = Fresh<F>();
      c.choose(f);
      const QString sql = filter(f);
      // The comparison takes in blanks and the case of letters, so a double blank in an expected
      // filter is part of what the screen must produce.
      EXPECT_EQ(sql, c.filter);
      EXPECT_EQ(Rows(view, prefix, sql, column), c.rows);
    }
  }

  // A window the keyboard reaches, so that the focus can be looked at.
  static void Activate(forms::Form& f) {
    // A form has to be shown and made active before any of its controls can hold the focus. The
    // events are then run because the window system reports the activation through them.
    f.Show();
    f.Body()->window()->activateWindow();
    QApplication::processEvents();
  }

  QString supplier_, supplierName_;
};

// For screens whose filter begins with its first condition. The deposits by home use a longer
// prefix, since their filter begins with "and".
const QString kWhere = QStringLiteral(" Where ");

TEST_F(FinanceReportScreens, BankIncomesNarrowToABankItsBranchAndItsAccountByKey) {
  using F = frmRepBankBalance;
  // The choice of a part has to be made as well as the bank: the bank's frame is switched off
  // while all data is chosen.
  auto bank = [](F& f) {
    f.optPartBankBalance.SetValue(true);
    f.DCombBank.SetBoundText(QStringLiteral("1"));
  };
  // The demo brings two vouchers numbered 1, which appear under all data and drop out with the
  // 2011 to-date. Choosing a part without a bank asks for key 0 and so finds nothing, instead of
  // falling back to all banks.
  std::vector<Case<F>> cases = {
      {"all data", [](F&) {}, QString(), {"1", "1", "7", "8"}},
      {"all data, a to-date", [](F& f) { f.DTPickTo.SetValue(QDate(2011, 12, 31)); },
       QStringLiteral(" Trans_Date <= ") + Day(2011, 12, 31), {"7", "8"}},
      {"a bank", bank, QStringLiteral(" Bank_ID=1"), {"7", "8"}},
      {"no bank chosen", [](F& f) { f.optPartBankBalance.SetValue(true); }, QStringLiteral(" Bank_ID=0"), {}},
      {"bank and branch",
       [&](F& f) {
         bank(f);
         // The branch counts only while its box is ticked, and the box also switches the list on.
         f.chkSelectBankBranch.SetValue(forms::vbChecked);
         f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
       },
       QStringLiteral(" Bank_ID=1 AND BankBranch_ID=1"), {"7", "8"}},
      {"bank, branch and account, from a date",
       [&](F& f) {
         bank(f);
         f.chkSelectBankBranch.SetValue(forms::vbChecked);
         f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
         // Account 2 received voucher 7 alone, so 8 falls away although it is of the same bank and
         // branch. The from-date lies before both and just shows its clause in last place.
         f.chkSelectBankAcc.SetValue(forms::vbChecked);
         f.DCombBankAccount.SetBoundText(QStringLiteral("2"));
         f.DTPickFrom.SetValue(QDate(2009, 1, 1));
       },
       QStringLiteral(" Bank_ID=1 AND BankBranch_ID=1 AND BankBranchAccNoID=2 AND Trans_Date >= ") + Day(2009, 1, 1),
       {"7"}},
      {"an account without its branch is not applied",
       [&](F& f) {
         bank(f);
         // The account's box is ticked while the branch's is not. The filter stops at the bank, so
         // voucher 8 of the other account is still found.
         f.chkSelectBankAcc.SetValue(forms::vbChecked);
         f.DCombBankAccount.SetBoundText(QStringLiteral("2"));
       },
       QStringLiteral(" Bank_ID=1"), {"7", "8"}},
  };
  RunCases<F>(cases, [](F& f) { return f.BuildFilter(); }, QStringLiteral("RptVWEradBank"), kWhere,
              QStringLiteral("Trans_Code"));

  // The branch list follows the bank, the account list the branch; the boxes switch them.
  F& f = Fresh<F>();
  EXPECT_FALSE(f.frameBankSelect.Enabled());
  EXPECT_FALSE(f.DCombBankBranch.Enabled());
  bank(f);
  EXPECT_TRUE(f.frameBankSelect.Enabled());
  // Bank 1 has two branches and bank 2 one, so the count shows that the list was filled again for
  // the bank now chosen.
  EXPECT_EQ(f.DCombBankBranch.ListCount(), 2);
  f.DCombBank.SetBoundText(QStringLiteral("2"));
  EXPECT_EQ(f.DCombBankBranch.ListCount(), 1);
  f.chkSelectBankBranch.SetValue(forms::vbChecked);
  f.DCombBankBranch.SetBoundText(QStringLiteral("3"));
  // The accounts follow the branch just chosen: branch 3 has one.
  EXPECT_EQ(f.DCombBankAccount.ListCount(), 1);
  // Unticking the box empties the branch and switches its list off, so a branch chosen earlier
  // cannot stay in the filter unseen. What is left is the bank alone.
  f.chkSelectBankBranch.SetValue(forms::vbUnchecked);
  EXPECT_EQ(f.DCombBankBranch.Text(), QString());
  EXPECT_FALSE(f.DCombBankBranch.Enabled());
  EXPECT_EQ(f.BuildFilter(), QStringLiteral(" Bank_ID=2"));
  // All data empties the three lists, unticks both boxes and keeps the period.
  f.chkSelectBankBranch.SetValue(forms::vbChecked);
  // Both boxes are ticked again and a date is set, so that the switch to all data has something to
  // undo and something to keep.
  f.chkSelectBankAcc.SetValue(forms::vbChecked);
  f.DTPickFrom.SetValue(QDate(2011, 1, 1));
  f.optTotalBankBalance.SetValue(true);
  for (forms::DataCombo* c : {&f.DCombBank, &f.DCombBankBranch, &f.DCombBankAccount}) EXPECT_EQ(c->Text(), QString());
  EXPECT_EQ(f.chkSelectBankBranch.Value(), forms::vbUnchecked);
  EXPECT_EQ(f.chkSelectBankAcc.Value(), forms::vbUnchecked);
  EXPECT_FALSE(f.DCombBankAccount.Enabled());
  EXPECT_FALSE(f.frameBankSelect.Enabled());
  EXPECT_EQ(f.BuildFilter(), QStringLiteral(" Trans_Date >= ") + Day(2011, 1, 1));
}

TEST_F(FinanceReportScreens, BankDepositsNarrowByNumberHomeAndPeriod) {
  using F = frmRepBankDeposits;
  // Both ends of the period are days on which a deposit was made, so the cases also show that the
  // first and the last day count.
  auto march = [](F& f) {
    f.DTPickFrom.SetValue(QDate(2011, 3, 1));
    f.DTPickTo.SetValue(QDate(2011, 3, 31));
  };
  // This screen opens with the first home and today's date at both ends. A case about another
  // field has to clear all three first, or their clauses would join the filter.
  auto noHomeNoPeriod = [](F& f) {
    f.DCombHome.SetText(QString());
    f.DTPickFrom.SetValue(QDate());
    f.DTPickTo.SetValue(QDate());
  };
  std::vector<Case<F>> cases = {
      {"home دار الرحمة, March 2011",
       [&](F& f) {
         f.DCombHome.SetBoundText(QStringLiteral("3"));
         march(f);
       },
       QStringLiteral(" and dep_id=3 AND Trans_Date >= ") + Day(2011, 3, 1) + QStringLiteral(" AND  Trans_Date <= ") +
           Day(2011, 3, 31),
       {"D2"}},
      {"home دار الامل, March 2011",
       [&](F& f) {
         f.DCombHome.SetBoundText(QStringLiteral("2"));
         march(f);
       },
       QStringLiteral(" and dep_id=2 AND Trans_Date >= ") + Day(2011, 3, 1) + QStringLiteral(" AND  Trans_Date <= ") +
           Day(2011, 3, 31),
       {"D1"}},
      {"a deposit number alone, matched whole",
       [&](F& f) {
         noHomeNoPeriod(f);
         // The blanks around the number are cut before it is compared, so " D1 " finds D1. The
         // match is on the whole number, unlike the prefix match of the cheque and receipt
         // screens.
         f.txtDocCode.SetText(QStringLiteral(" D1 "));
       },
       QStringLiteral(" and Trans_Code = 'D1'"), {"D1"}},
      {"a number holding an apostrophe stays inside its literal",
       [&](F& f) {
         noHomeNoPeriod(f);
         // Each apostrophe is doubled, so the typed text stays one value to compare with. No
         // deposit has such a number, and no row is found.
         f.txtDocCode.SetText(QStringLiteral("D1' or '1'='1"));
       },
       QStringLiteral(" and Trans_Code = 'D1'' or ''1''=''1'"), {}},
      {"a to-date alone",
       [&](F& f) {
         noHomeNoPeriod(f);
         // D2 of 31 March is still inside and D3 of 1 April is out. With no home chosen the rows
         // of both homes come back.
         f.DTPickTo.SetValue(QDate(2011, 3, 31));
       },
       QStringLiteral(" and Trans_Date <= ") + Day(2011, 3, 31), {"D1", "D2"}},
  };
  RunCases<F>(cases, [](F& f) { return f.BuildFilter(); }, QStringLiteral("RptInCheckBook"), QStringLiteral(" Where dep_id<>0 "),
              QStringLiteral("Trans_Code"));

  // Opened and asked at once: the first home in name order, today's deposits.
  F& f = Fresh<F>();
  // The first key is read next, so an empty list has to stop the test here.
  ASSERT_GT(f.DCombHome.ListCount(), 0);
  EXPECT_EQ(f.DCombHome.BoundText(), f.DCombHome.ListKey(0));
  const QDate today = QDate::currentDate();
  // Today stands at both ends, so the untouched screen asks for a single day.
  EXPECT_EQ(f.BuildFilter(), QStringLiteral(" and dep_id=") + f.DCombHome.ListKey(0) + QStringLiteral(" AND Trans_Date >= ") +
                                 Day(today.year(), today.month(), today.day()) + QStringLiteral(" AND  Trans_Date <= ") +
                                 Day(today.year(), today.month(), today.day()));
}

TEST_F(FinanceReportScreens, AUserOfAHomeReportsOnHisHomesDepositsAlone) {
  // The home has to be set before the screen opens, because its home list is fixed as it loads.
  core::CurrentDepID = QStringLiteral("2");
  auto& f = forms::Form::Open<frmRepBankDeposits>();
  EXPECT_FALSE(f.DCombHome.Enabled());
  EXPECT_EQ(f.DCombHome.BoundText(), QStringLiteral("2"));
  f.DTPickFrom.SetValue(QDate());
  f.DTPickTo.SetValue(QDate());
  EXPECT_EQ(f.BuildFilter(), QStringLiteral(" and dep_id=2"));
  // Whatever the list comes to show, the home stays his.
  f.DCombHome.SetText(QString());
  // The text has just been cleared, which for a user of no home would mean all homes. His clause
  // is still written, so the filter does not depend on what the list shows.
  EXPECT_EQ(f.BuildFilter(), QStringLiteral(" and dep_id=2"));
  // The demo's four deposits of home 2 stand beside D1 and D3. D2 of home 3 and the currency
  // deposits K0 and K1 of home 4 are missing.
  EXPECT_EQ(Rows(QStringLiteral("RptInCheckBook"), QStringLiteral(" Where dep_id<>0 "), f.BuildFilter(),
                 QStringLiteral("Trans_Code")),
            QStringList({"21", "41", "51", "52", "D1", "D3"}));
}

TEST_F(FinanceReportScreens, OutgoingChequesNarrowByEveryClauseInItsFirstAndLaterForm) {
  using F = frmRepBankOutcome;
  // The fields are looked at only while this option is on, so each case that narrows turns it on
  // first.
  auto choose = [](F& f) { f.OptSelectBankOutcome.SetValue(true); };
  const QString emp4 = Scalar(QStringLiteral("select Emp_Name from tblEmployees where Emp_ID=4"));
  // Each field's clause is tried as the first of the filter and, for several, behind another,
  // since the joining AND depends on its place. The cheque numbers sort as text, so 95 comes last.
  std::vector<Case<F>> cases = {
      {"all data", [](F&) {}, QString(), {"700101", "700102", "800201", "800202", "95"}},
      {"all data, 2011",
       [](F& f) {
         // The demo's two cheques fall outside 2011, which leaves the three of vouchers 2 and 3.
         f.DTPickFrom.SetValue(QDate(2011, 1, 1));
         f.DTPickTo.SetValue(QDate(2011, 12, 31));
       },
       QStringLiteral(" Trans_Date >= ") + Day(2011, 1, 1) + QStringLiteral(" AND  Trans_Date <= ") + Day(2011, 12, 31),
       {"800201", "800202", "95"}},
      {"voucher and bank code",
       [&](F& f) {
         choose(f);
         // Codes are matched from their beginning: "1" finds voucher 1, and would find 10 or 12 as
         // well. The two clauses together leave the demo's cheques.
         f.TxtCode.SetText(QStringLiteral("1"));
         f.txtBankCode.SetText(QStringLiteral("130101"));
       },
       QStringLiteral(" Trans_Code LIKE '1%' AND Bank_Code LIKE '130101%'"), {"700101", "700102"}},
      {"a bank name alone",
       [&](F& f) {
         choose(f);
         // The text is exactly a name of the list, so the bank's key is added behind the name. The
         // next case types part of a name, which has no key, and is matched by its beginning
         // alone.
         f.DCBankName.SetText(QStringLiteral("بنك مصر"));
       },
       QStringLiteral(" Bank_Name LIKE N'بنك مصر%' AND Bank_ID = 2"), {"800201", "800202"}},
      {"a bank name typed, not picked from the list",
       [&](F& f) {
         choose(f);
         f.DCBankName.SetText(QStringLiteral("بنك م"));
       },
       QStringLiteral(" Bank_Name LIKE N'بنك م%'"), {"800201", "800202"}},
      {"branch code, then branch name",
       [&](F& f) {
         choose(f);
         // The branch code finds cheque 95 too, as it is drawn on an account of that same branch.
         f.txtBankBranchCode.SetText(QStringLiteral("130101"));
         f.DCombBankBranch.SetText(QStringLiteral("فرع التحرير"));
       },
       QStringLiteral(" BankBranch_Code LIKE '130101%' AND BankBranch_Name LIKE N'فرع التحرير%'"),
       {"700101", "700102", "95"}},
      {"account, then currency",
       [&](F& f) {
         choose(f);
         // This account is the one cheque 95 was drawn on, so the demo's two cheques of the same
         // branch drop out.
         f.DCBankAccount.SetText(QStringLiteral("100200301"));
         f.DCombCurrency.SetText(QStringLiteral("جنيه مصرى"));
       },
       QStringLiteral(" BankBranchAccNo LIKE '100200301%' AND Cur_Name LIKE N'جنيه مصرى%'"), {"95"}},
      {"a currency alone",
       [&](F& f) {
         choose(f);
         f.DCombCurrency.SetText(QStringLiteral("دولار أمريكى"));
       },
       QStringLiteral(" Cur_Name LIKE N'دولار أمريكى%'"), {"800201", "800202"}},
      {"voucher and payee kind",
       [&](F& f) {
         choose(f);
         f.TxtCode.SetText(QStringLiteral("2"));
         // List index 1 is written as the kind itself. Behind another clause it reads "MsroofType
         // =1"; standing first it reads "MsroofType = 1", as the test of the payee kinds expects.
         f.cmbTypes.SetListIndex(1);
       },
       QStringLiteral(" Trans_Code LIKE '2%' AND MsroofType =1"), {"800201", "800202"}},
      {"payee, expense type and receiver",
       [&](F& f) {
         choose(f);
         // Payee, expense type and receiver are matched by name from the beginning, and all three
         // have to hold at once.
         f.DCombHome.SetText(QStringLiteral("دار الامل"));
         f.DCombSpendType.SetText(QStringLiteral("أغذية"));
         f.DCombReciever.SetText(emp4);
       },
       QStringLiteral(" Des_Name LIKE N'دار الامل%' AND MsroofName LIKE N'أغذية%' AND Des_Emp_Name LIKE N'") + emp4 +
           QStringLiteral("%'"),
       {"700101", "700102"}},
      {"an expense type alone",
       [&](F& f) {
         choose(f);
         f.DCombSpendType.SetText(QStringLiteral("أغذية"));
       },
       QStringLiteral(" MsroofName LIKE N'أغذية%'"), {"700101", "700102"}},
      {"a receiver alone",
       [&](F& f) {
         choose(f);
         f.DCombReciever.SetText(emp4);
       },
       QStringLiteral(" Des_Emp_Name LIKE N'") + emp4 + QStringLiteral("%'"), {"700101", "700102"}},
      {"a voucher box of blanks matches every voucher",
       [&](F& f) {
         choose(f);
         // The box is not empty, so its clause is written, but the blanks are cut and only the %
         // is left. The pattern "%" then fits each of the five cheques' vouchers.
         f.TxtCode.SetText(QStringLiteral("   "));
       },
       QStringLiteral(" Trans_Code LIKE '%'"), {"700101", "700102", "800201", "800202", "95"}},
  };
  RunCases<F>(cases, [](F& f) { return f.BuildFilter(); }, QStringLiteral("RptOutCheckBook"), kWhere,
              QStringLiteral("Cheq_No"));

  // All data empties the lists and the payee kind, keeps the typed codes, adds none of them.
  F& f = Fresh<F>();
  // A code, a bank, a payee kind and a payee are filled in first, so that switching to all data
  // can be seen to empty the lists while the typed code stays. The filter must come out empty all
  // the same.
  choose(f);
  f.TxtCode.SetText(QStringLiteral("1"));
  f.DCBankName.SetText(QStringLiteral("بنك مصر"));
  f.cmbTypes.SetListIndex(1);
  f.DCombHome.SetText(supplierName_);
  f.OptTotalBankOutcome.SetValue(true);
  EXPECT_FALSE(f.FrameBankOutcomeInfo.Enabled());
  EXPECT_EQ(f.TxtCode.Text(), QStringLiteral("1"));
  EXPECT_EQ(f.cmbTypes.ListIndex(), -1);
  for (forms::DataCombo* c : {&f.DCBankName, &f.DCombHome, &f.DCombSpendType}) EXPECT_EQ(c->Text(), QString());
  EXPECT_EQ(f.BuildFilter(), QString());
}

// A bank picked from the list is that bank alone: the cheques of a bank whose name begins
// with the picked bank's name are not its cheques.
TEST_F(FinanceReportScreens, OutgoingChequesOfAPickedBankLeaveOutABankNamedAlike) {
  // The new bank's name begins with the whole name of bank 2. A match by the beginning of the name
  // would therefore bring cheque 900301 in among bank 2's cheques.
  Exec(QStringLiteral("insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (9, '130109', N'بنك مصر الدولى')"));
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, MoneyType, "
                      "Reciever_Type, Dest_ID) values (9613, '4', '2011-06-02', 8, 0, 0, 2)"));
  Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, "
                      "IsPayed, Bank_ID, Bank_Account_ID) values (9613, 60, 1, '900301', 0, 9, 2)"));
  auto& f = forms::Form::Open<frmRepBankOutcome>();
  f.OptSelectBankOutcome.SetValue(true);
  f.DCBankName.SetText(QStringLiteral("بنك مصر"));
  EXPECT_EQ(Rows(QStringLiteral("RptOutCheckBook"), kWhere, f.BuildFilter(), QStringLiteral("Cheq_No")),
            QStringList({"800201", "800202"}));
  // The longer name has to find its own cheque alone, which shows that the key decides in both
  // directions.
  f.DCBankName.SetText(QStringLiteral("بنك مصر الدولى"));
  EXPECT_EQ(Rows(QStringLiteral("RptOutCheckBook"), kWhere, f.BuildFilter(), QStringLiteral("Cheq_No")),
            QStringList({"900301"}));
}

TEST_F(FinanceReportScreens, EachPayeeKindListsItsPayeesAndExpenseTypesAndFindsItsVouchers) {
  auto& f = forms::Form::Open<frmRepBankOutcome>();
  f.OptSelectBankOutcome.SetValue(true);
  const QString employees = Scalar(QStringLiteral("select count(*) from tblEmployees"));
  // Kinds 3 and 5 both list the beneficiaries, and kinds 2 and 4 both list the employees. Their
  // expense types still differ, since these are counted by the kind itself.
  const QString beneficiaries = Scalar(QStringLiteral("select count(*) from tblSuppClientDonator where IsBeneficary=1"));
  // Kinds 3 to 5 have no cheque in the test's documents, so they name no payee and expect no rows.
  const struct {
    int kind;
    QString payees;
    QString payee;  // one payee of the list, and the cheques paid to him
    QStringList rows;
  } kinds[] = {
      {0, Scalar(QStringLiteral("select count(*) from tblDepartment")), QStringLiteral("دار الامل"), {"700101", "700102"}},
      {1, Scalar(QStringLiteral("select count(*) from tblSuppClientDonator where IsSupp=1")), supplierName_,
       {"800201", "800202"}},
      {2, employees, Scalar(QStringLiteral("select Emp_Name from tblEmployees where Emp_ID=2")), {"95"}},
      {3, beneficiaries, QString(), {}},
      {4, employees, QString(), {}},
      {5, beneficiaries, QString(), {}},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    // A text is put in beforehand, so that finding the box empty afterwards proves that the change
    // of kind cleared it and did not merely find it so.
    f.DCombSpendType.SetText(QStringLiteral("x"));
    f.cmbTypes.SetListIndex(k.kind);
    EXPECT_EQ(QString::number(f.DCombHome.ListCount()), k.payees);
    EXPECT_EQ(QString::number(f.DCombSpendType.ListCount()),
              Scalar(QStringLiteral("select count(*) from tblMsroofatType where MsroofType=%1").arg(k.kind)));
    EXPECT_EQ(f.DCombSpendType.Text(), QString());
    // The kind stands alone here, which shows that the expense type set above left no clause
    // behind.
    EXPECT_EQ(f.BuildFilter(), QStringLiteral(" MsroofType = %1").arg(k.kind));
    EXPECT_EQ(Rows(QStringLiteral("RptOutCheckBook"), kWhere, f.BuildFilter(), QStringLiteral("Cheq_No")), k.rows);
    if (!k.payee.isEmpty()) {
      // Each kind's cheques all go to one payee, so adding his name must not lose any of them.
      f.DCombHome.SetText(k.payee);
      EXPECT_EQ(Rows(QStringLiteral("RptOutCheckBook"), kWhere, f.BuildFilter(), QStringLiteral("Cheq_No")), k.rows);
    }
  }
  // A bank's branches, then a branch's accounts.
  f.DCBankName.SetBoundText(QStringLiteral("1"));
  // The bank is chosen by its key, which fills the branches. The branch below then fills the
  // accounts, two in each case.
  EXPECT_EQ(f.DCombBankBranch.ListCount(), 2);
  f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
  EXPECT_EQ(f.DCBankAccount.ListCount(), 2);
}

TEST_F(FinanceReportScreens, ChequesNarrowByVoucherNumberAndCashed) {
  using F = frmRepCheq;
  // As on the other screens, the fields take part only once this option is on.
  auto choose = [](F& f) { f.OptSelectCheq.SetValue(true); };
  std::vector<Case<F>> cases = {
      {"cashed alone",
       [&](F& f) {
         choose(f);
         f.chkSpent.SetValue(forms::vbChecked);
       },
       QStringLiteral(" IsPayed=1"), {"800201", "95"}},
      {"voucher alone",
       [&](F& f) {
         choose(f);
         f.TxtCode.SetText(QStringLiteral("1"));
       },
       QStringLiteral(" Trans_Code LIKE '1%'"), {"700101", "700102"}},
      {"cheque number and cashed",
       [&](F& f) {
         choose(f);
         // "8002" finds both cheques of voucher 2, and the tick leaves 800201, the one that was
         // cashed.
         f.txtCheqNo.SetText(QStringLiteral("8002"));
         f.chkSpent.SetValue(forms::vbChecked);
       },
       QStringLiteral(" Cheq_No LIKE '8002%' AND IsPayed=1"), {"800201"}},
      {"voucher, cheque and cashed, to a date",
       [&](F& f) {
         choose(f);
         f.TxtCode.SetText(QStringLiteral("2"));
         f.txtCheqNo.SetText(QStringLiteral("8"));
         f.chkSpent.SetValue(forms::vbChecked);
         // The voucher is of 10 May, so it is inside the period, and the date's clause comes last,
         // behind the three of the fields.
         f.DTPickTo.SetValue(QDate(2011, 5, 31));
       },
       QStringLiteral(" Trans_Code LIKE '2%' AND Cheq_No LIKE '8%' AND IsPayed=1 AND  Trans_Date <= ") + Day(2011, 5, 31),
       {"800201"}},
      {"all data after ticking cashed",
       [&](F& f) {
         choose(f);
         f.TxtCode.SetText(QStringLiteral("1"));
         f.chkSpent.SetValue(forms::vbChecked);
         // Going back to all data comes after the entries and must undo them: a tick left behind
         // would still hide the cheques not cashed.
         f.OptTotalCheq.SetValue(true);
       },
       QString(), {"700101", "700102", "800201", "800202", "95"}},
  };
  RunCases<F>(cases, [](F& f) { return f.BuildFilter(); }, QStringLiteral("RptCheq"), kWhere, QStringLiteral("Cheq_No"));
  // Looks at the form of the last case if it still stands, and opens a new one otherwise. That
  // case ended on all data, so its boxes have to be empty.
  auto& f = forms::Form::Find<F>() ? *forms::Form::Find<F>() : forms::Form::Open<F>();
  EXPECT_EQ(f.chkSpent.Value(), forms::vbUnchecked);
  EXPECT_EQ(f.TxtCode.Text(), QString());
}

TEST_F(FinanceReportScreens, ChequeDetailsCompareTheRangeAsNumbers) {
  using F = frmRepCheqDetails;
  // The filter begins with a condition that stands even when nothing is chosen, so each later
  // clause can start with "and" without asking whether it is the first.
  const QString start = QStringLiteral(" Cheq_No is not null ");
  std::vector<Case<F>> cases = {
      {"nothing", [](F&) {}, start, {"700101", "700102", "800201", "800202", "95"}},
      {"100 to 800201: 95 is below 100",
       [](F& f) {
         // As texts, "95" would come after "100"; as numbers it lies below. The upper end keeps
         // 800201 itself and leaves out 800202.
         forms::keyboard::Type(f.txtCheqNo, QStringLiteral("100"));
         forms::keyboard::Type(f.txtCheqNoTo, QStringLiteral("800201"));
       },
       start + QStringLiteral(" and %1 >=100 and %1 <=800201").arg(core::WholeNumberSql(QStringLiteral("Cheq_No"))),
       {"700101", "700102", "800201"}},
      {"May 2011",
       [](F& f) {
         f.DTPickFrom.SetValue(QDate(2011, 5, 1));
         f.DTPickTo.SetValue(QDate(2011, 5, 31));
       },
       start + QStringLiteral(" and Trans_Date >= ") + Day(2011, 5, 1) + QStringLiteral(" and Trans_Date <= ") +
           Day(2011, 5, 31),
       {"800201", "800202"}},
  };
  RunCases<F>(cases, [](F& f) { return f.BuildFilter(); }, QStringLiteral("RptCheqDetails"), kWhere,
              QStringLiteral("Cheq_No"));
  F& f = Fresh<F>();
  // The box drops the letter, the apostrophe and the blank as they are typed and keeps 1, 2 and 3.
  forms::keyboard::Type(f.txtCheqNo, QStringLiteral("1a2' 3"));
  EXPECT_EQ(f.txtCheqNo.Text(), QStringLiteral("123"));
}

// A cheque number stored with letters (typed before the box took digits only, or brought
// over from elsewhere) is read as the cheque voucher reads it: the range still lists the
// other cheques instead of the report failing on it.
TEST_F(FinanceReportScreens, ChequeDetailsOfARangeAreListedBesideANumberStoredWithLetters) {
  using F = frmRepCheqDetails;
  // Both numbers hold a letter, one at the front and one behind the digits, to see how each is
  // read when the range is compared as numbers.
  Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, "
                      "IsPayed, Bank_ID, Bank_Branch_ID, Bank_Account_ID) values (9612, 20, 1, 'A12', 0, 1, 1, 2), "
                      "(9612, 30, 1, '150ب', 0, 1, 1, 2)"));
  F& f = Fresh<F>();
  forms::keyboard::Type(f.txtCheqNo, QStringLiteral("100"));
  forms::keyboard::Type(f.txtCheqNoTo, QStringLiteral("800201"));
  // 150ب is read as 150 and lies in the range, while A12 does not come into it. The other cheques
  // are still listed, with 95 below and 800202 above the range.
  EXPECT_EQ(Rows(QStringLiteral("RptCheqDetails"), kWhere, f.BuildFilter(), QStringLiteral("Cheq_No")),
            (QStringList{QStringLiteral("150ب"), QStringLiteral("700101"), QStringLiteral("700102"), QStringLiteral("800201")}));
}

TEST_F(FinanceReportScreens, TimeDepositsNarrowByNumberDepositorAndBank) {
  using F = frmRepDeposits;
  // Codes, depositor, bank, branch and account are looked at only with this option on; the period
  // is applied without it as well.
  auto choose = [](F& f) { f.OptSelectDeposits.SetValue(true); };
  const QString donor = Scalar(QStringLiteral("select Person_Code from tblSuppClientDonator where Person_ID=1"));
  const QString donorName = Scalar(QStringLiteral("select Person_Name from tblSuppClientDonator where Person_ID=1"));
  // A deposit belongs to a period that it touches at any point: it must begin by the last day and
  // must not have ended before the first. A missing end date counts as still running.
  std::vector<Case<F>> cases = {
      {"all data", [](F&) {}, QString(), {"1", "10", "12", "2"}},  // the codes are text, so that a typed number matches as a prefix
      {"all data, 2011",
       [](F& f) {
         // Deposits 10 and 12 begin in March and June 2011 and end in 2012, so both are held in
         // that year. A rule that wanted them ended by December would lose them.
         f.DTPickFrom.SetValue(QDate(2011, 1, 1));
         f.DTPickTo.SetValue(QDate(2011, 12, 31));
       },
       QStringLiteral(" (End_Date IS NULL OR End_Date >= ") + Day(2011, 1, 1) + QStringLiteral(") AND  Trans_Date <= ") +
           Day(2011, 12, 31),
       {"10", "12"}},
      // The deposits held in a period: the demo's first, begun in 2025 and renewed to the end
      // of 2026, is; its second, broken in June, is not.
      {"held in November 2026",
       [](F& f) {
         f.DTPickFrom.SetValue(QDate(2026, 11, 1));
         f.DTPickTo.SetValue(QDate(2026, 11, 30));
       },
       QStringLiteral(" (End_Date IS NULL OR End_Date >= ") + Day(2026, 11, 1) + QStringLiteral(") AND  Trans_Date <= ") +
           Day(2026, 11, 30),
       {"1"}},
      {"held in March 2026",
       [](F& f) {
         // In March the second deposit was still running, so both demo deposits are found, unlike
         // in November.
         f.DTPickFrom.SetValue(QDate(2026, 3, 1));
         f.DTPickTo.SetValue(QDate(2026, 3, 31));
       },
       QStringLiteral(" (End_Date IS NULL OR End_Date >= ") + Day(2026, 3, 1) + QStringLiteral(") AND  Trans_Date <= ") +
           Day(2026, 3, 31),
       {"1", "2"}},
      {"begun by the end of 2011",
       [](F& f) { f.DTPickTo.SetValue(QDate(2011, 12, 31)); },
       QStringLiteral(" Trans_Date <= ") + Day(2011, 12, 31), {"10", "12"}},
      {"deposit 1 finds 10 and 12",
       [&](F& f) {
         choose(f);
         // The match is by the beginning, so "1" finds 1, 10 and 12 but not 2.
         f.txtDepositsCode.SetText(QStringLiteral("1"));
       },
       QStringLiteral(" Deposit_Code LIKE '1%'"), {"1", "10", "12"}},
      {"depositor code and bank name",
       [&](F& f) {
         choose(f);
         f.txtDepositorCode.SetText(donor);
         f.DCBankName.SetText(QStringLiteral("البنك الأهلي"));
       },
       QStringLiteral(" Person_Code LIKE '") + donor + QStringLiteral("%' AND Bank_Name LIKE N'البنك الأهلي%'"),
       {"1", "10", "12"}},
      {"depositor, branch code, branch and account",
       [&](F& f) {
         choose(f);
         f.DCombDepositor.SetText(donorName);
         f.txtBankCode.SetText(QStringLiteral("130101"));
         f.txtBankBranchCode.SetText(QStringLiteral("13010101"));
         f.DCombBankBranch.SetText(QStringLiteral("فرع التحرير"));
         // The account tells deposit 10 apart: it lies on account 1, and this number belongs to
         // account 2. The five clauses follow the screen's order, and each has to hold.
         f.DCBankAccount.SetText(QStringLiteral("100200301"));
       },
       QStringLiteral(" Person_Name LIKE N'") + donorName +
           QStringLiteral("%' AND Bank_Code LIKE '130101%' AND BankBranch_Code LIKE '13010101%'"
                          " AND BankBranch_Name LIKE N'فرع التحرير%' AND BankBranchAccNo LIKE '100200301%'"),
       {"1", "12"}},
  };
  RunCases<F>(cases, [](F& f) { return f.BuildFilter(); }, QStringLiteral("RptRepDeposits"), kWhere,
              QStringLiteral("Deposit_Code"));

  // Choosing a bank lists every branch; choosing a branch every account. All data empties all.
  F& f = Fresh<F>();
  choose(f);
  EXPECT_EQ(f.DCombBankBranch.ListCount(), 0);
  f.DCBankName.SetBoundText(QStringLiteral("2"));
  // Bank 2 has one branch of its own, as the bank income test shows, yet all three are offered
  // here. On this screen the choice fills the list without narrowing it.
  EXPECT_EQ(f.DCombBankBranch.ListCount(), 3);
  f.DCombBankBranch.SetBoundText(QStringLiteral("3"));
  EXPECT_EQ(f.DCBankAccount.ListCount(), 3);
  f.txtDepositsCode.SetText(QStringLiteral("1"));
  f.txtDepositorCode.SetText(donor);
  // Texts and lists filled above are all emptied by this one option, and the filter is empty after
  // it.
  f.OptTotalDeposits.SetValue(true);
  for (forms::TextBox* b : {&f.txtDepositsCode, &f.txtDepositorCode}) EXPECT_EQ(b->Text(), QString());
  for (forms::DataCombo* c : {&f.DCBankName, &f.DCombBankBranch, &f.DCBankAccount}) EXPECT_EQ(c->Text(), QString());
  EXPECT_EQ(f.BuildFilter(), QString());
}

TEST_F(FinanceReportScreens, ConversionsNarrowByNumberAccountAndCurrency) {
  using F = frmRepCurrencyExchange;
  auto choose = [](F& f) { f.OptSelectCurrencyExchange.SetValue(true); };
  std::vector<Case<F>> cases = {
      {"a currency alone",
       [&](F& f) {
         choose(f);
         // The currency is the one given away: the conversion from dinars is found once, although
         // it has a second line in another currency.
         f.DCombCurrency.SetText(QStringLiteral("دينار كويتى"));
       },
       QStringLiteral(" Cur_Name LIKE N'دينار كويتى%'"), {"3"}},
      {"the other currency",
       [&](F& f) {
         choose(f);
         f.DCombCurrency.SetText(QStringLiteral("يورو"));
       },
       QStringLiteral(" Cur_Name LIKE N'يورو%'"), {"1", "2"}},
      {"a number alone",
       [&](F& f) {
         choose(f);
         // The two demo conversions are 1 and 2 and the one added in SetUp is 3, so the number
         // alone picks one.
         f.txtCode.SetText(QStringLiteral("1"));
       },
       QStringLiteral(" Trans_Code LIKE '1%'"), {"1"}},
      {"an account and a currency",
       [&](F& f) {
         choose(f);
         // The account's clause comes before the currency's, whichever field was filled in first.
         f.DCBankAccount.SetText(QStringLiteral("5566778"));
         f.DCombCurrency.SetText(QStringLiteral("دينار كويتى"));
       },
       QStringLiteral(" BankBranchAccNo LIKE '5566778%' AND Cur_Name LIKE N'دينار كويتى%'"), {"3"}},
      {"all data, a to-date alone", [](F& f) { f.DTPickTo.SetValue(QDate(2011, 12, 31)); },
       QStringLiteral(" Trans_Date <= ") + Day(2011, 12, 31), {"3"}},
  };
  RunCases<F>(cases, [](F& f) { return f.BuildFilter(); }, QStringLiteral("RptExchangeMoney"), kWhere,
              QStringLiteral("Trans_Code"));
}

TEST_F(FinanceReportScreens, MoneyGatheringReceiptsNarrowByLicenceReceiptAndNames) {
  using F = frmRepMoneyGathering;
  auto choose = [](F& f) { f.optSelectMoneyGathering.SetValue(true); };
  // These names belong to the two employees that SetUp wrote on the four receipts, so either name
  // must bring back all four.
  const QString manager = Scalar(QStringLiteral("select Emp_Name from tblEmployees where Emp_ID=1"));
  const QString receiver = Scalar(QStringLiteral("select Emp_Name from tblEmployees where Emp_ID=2"));
  std::vector<Case<F>> cases = {
      {"all data", [](F&) {}, QString(), {"1", "91", "92", "93", "94"}},
      {"all data, 2010",
       [](F& f) {
         // The year holds receipts 92 and 93. The demo's receipt drops out along with 91 and 94.
         f.DTPickFrom.SetValue(QDate(2010, 1, 1));
         f.DTPickTo.SetValue(QDate(2010, 12, 31));
       },
       QStringLiteral(" Trans_Date >= ") + Day(2010, 1, 1) + QStringLiteral(" AND  Trans_Date <= ") + Day(2010, 12, 31),
       {"92", "93"}},
      {"a licence",
       [&](F& f) {
         choose(f);
         f.DCombLicenseCode.SetText(QStringLiteral("9"));
       },
       QStringLiteral(" Lic_Code LIKE '9%'"), {"91", "92", "93", "94"}},
      {"an aim alone",
       [&](F& f) {
         choose(f);
         // The four receipts of SetUp carry another aim, so the demo's receipt is left alone.
         f.DCombDonationAim.SetText(QStringLiteral("زكاة مال"));
       },
       QStringLiteral(" Don_Name LIKE N'زكاة مال%'"), {"1"}},
      {"receipt 9 and a manager",
       [&](F& f) {
         choose(f);
         // "9" is taken as a beginning and fits 91 to 94. This clause is written with a small
         // "like", unlike its neighbours, and the comparison takes that into account.
         f.txtDocumentCode.SetText(QStringLiteral("9"));
         f.DCombDeptManager.SetText(manager);
       },
       QStringLiteral(" Trans_Code like '9%' AND Manager LIKE N'") + manager + QStringLiteral("%'"),
       {"91", "92", "93", "94"}},
      {"licence, donor and receiver",
       [&](F& f) {
         choose(f);
         f.DCombLicenseCode.SetText(QStringLiteral("9"));
         f.DCombDonatorName.SetText(Scalar(QStringLiteral("select Person_Name from tblSuppClientDonator where Person_ID=1")));
         f.DCombReciever.SetText(receiver);
         // Licence, donor and receiver fit all four receipts; the from-date is what leaves 94
         // alone.
         f.DTPickFrom.SetValue(QDate(2011, 1, 1));
       },
       QStringLiteral(" Lic_Code LIKE '9%' AND Person_Name LIKE N'") +
           Scalar(QStringLiteral("select Person_Name from tblSuppClientDonator where Person_ID=1")) +
           QStringLiteral("%' AND Emp_Name LIKE N'") + receiver + QStringLiteral("%' AND Trans_Date >= ") + Day(2011, 1, 1),
       {"94"}},
      {"a receipt box of blanks",
       [&](F& f) {
         choose(f);
         // Blanks leave the bare %, so the demo's receipt comes back beside the four.
         f.txtDocumentCode.SetText(QStringLiteral("  "));
       },
       QStringLiteral(" Trans_Code like '%'"), {"1", "91", "92", "93", "94"}},
  };
  RunCases<F>(cases, [](F& f) { return f.BuildFilter(); }, QStringLiteral("RptVWGatheringLicense"), kWhere,
              QStringLiteral("Trans_Code"));

  F& f = Fresh<F>();
  choose(f);
  // The list offers as managers the employees of one position only, so it is counted against that
  // position and not against all employees.
  EXPECT_EQ(f.DCombDeptManager.ListCount(),
            Scalar(QStringLiteral("select count(*) from tblEmployees where Emp_Position=4")).toInt());
  f.DCombLicenseCode.SetText(QStringLiteral("9"));
  f.txtDocumentCode.SetText(QStringLiteral("9"));
  // The date is set before going back to all data to show that the option clears the fields but
  // not the period, which stays in the filter as its one clause.
  f.DTPickFrom.SetValue(QDate(2011, 1, 1));
  f.OptTotalMoneyGathering.SetValue(true);
  EXPECT_EQ(f.DCombLicenseCode.Text(), QString());
  EXPECT_EQ(f.txtDocumentCode.Text(), QString());
  EXPECT_EQ(f.BuildFilter(), QStringLiteral(" Trans_Date >= ") + Day(2011, 1, 1));
}

TEST_F(FinanceReportScreens, TheSafePagesKeepTheirRequestsApart) {
  auto& f = forms::Form::Open<frmRepSafe>();
  EXPECT_EQ(f.CTabSafe.Tabs(), 3);
  // The loan and income safes are reported as they stand: their periods take no date.
  for (forms::DTPicker* p : {&f.DTPickFrom, &f.DTPickTo, &f.DTPickIncomeFrom, &f.DTPickIncomeTo})
    EXPECT_FALSE(p->widget()->isEnabled()) << p->Name().toStdString();
  // The first page starts on all data, and its filter is empty.
  EXPECT_TRUE(f.Frame4.Enabled());
  EXPECT_EQ(f.LoanFilter(), QString());

  f.OptSelectSafe.SetValue(true);
  // Blanks in the code box give a clause that fits each code, and the next one is joined behind it
  // with AND.
  f.TxtDepCode.SetText(QStringLiteral("   "));
  EXPECT_EQ(f.LoanFilter(), QStringLiteral(" Dep_Code Like '%'"));
  f.DCDepName.SetText(QStringLiteral("دار الامل"));
  EXPECT_EQ(f.LoanFilter(), QStringLiteral(" Dep_Code Like '%' AND Dep_Name Like N'دار الامل%'"));
  EXPECT_EQ(Rows(QStringLiteral("RptVwLoanPermenant2"), kWhere, f.LoanFilter(), QStringLiteral("Dep_Name")),
            QStringList({"دار الامل"}));

  // The income page is filled in while the loan page keeps its own entries. Each page builds its
  // filter from its own fields, so the department here adds nothing to the loan's.
  f.OptSelectIncome.SetValue(true);
  f.DCombIncomeDepName.SetText(QStringLiteral("دار الامل"));
  EXPECT_EQ(f.IncomeFilter(), QStringLiteral(" Dep_Name Like N'دار الامل%'"));
  EXPECT_EQ(Rows(QStringLiteral("RptEradatDep1"), kWhere, f.IncomeFilter(), QStringLiteral("Trans_Code")),
            QStringList({"81"}));

  // Page 3: its period under all data, its from- and to-departments under choose data.
  f.DTPickTransFrom.SetValue(QDate(2026, 1, 1));
  f.DTPickTransTo.SetValue(QDate(2026, 12, 31));
  EXPECT_EQ(f.TransferFilter(),
            QStringLiteral(" Trans_Date >= ") + Day(2026, 1, 1) + QStringLiteral(" AND  Trans_Date <= ") + Day(2026, 12, 31));
  // The dates are emptied once the option is on, so that the department can be seen alone in the
  // filter.
  f.OptSelectTransfer.SetValue(true);
  f.DTPickTransFrom.SetValue(QDate());
  f.DTPickTransTo.SetValue(QDate());
  f.DCombTransferTo.SetText(QStringLiteral("دار الامل"));
  EXPECT_EQ(f.TransferFilter(), QStringLiteral(" DestName LIKE N'دار الامل%'"));
  EXPECT_EQ(Rows(QStringLiteral("RptMoneyTransfair"), kWhere, f.TransferFilter(), QStringLiteral("DestName")).size(), 1);
  f.DCombTransferFrom.SetText(QStringLiteral("الإدارة"));
  // The from-department comes before the to-department in the filter, although it was filled in
  // after it.
  EXPECT_EQ(f.TransferFilter(), QStringLiteral(" DepName LIKE N'الإدارة%' AND DestName LIKE N'دار الامل%'"));

  // Each page's all-data option empties its own filters alone.
  f.OptTotalSafe.SetValue(true);
  EXPECT_EQ(f.TxtDepCode.Text(), QString());
  EXPECT_EQ(f.DCDepName.Text(), QString());
  EXPECT_FALSE(f.FrameSafeInfo.Enabled());
  EXPECT_EQ(f.DCombIncomeDepName.Text(), QStringLiteral("دار الامل"));
  EXPECT_EQ(f.LoanFilter(), QString());
  EXPECT_EQ(f.IncomeFilter(), QStringLiteral(" Dep_Name Like N'دار الامل%'"));

  // With the connection closed, choosing data enables the frame and leaves the lists.
  f.OptTotalTransfer.SetValue(true);
  // The number of entries is taken before the connection closes, as it is what the list must still
  // show afterwards.
  const int listed = f.DCombTransferTo.ListCount();
  // The connection is shared by the whole test, and nothing can be read once it is closed, so this
  // has to stay its last part.
  core::Conn.Close();
  f.OptSelectTransfer.SetValue(true);
  EXPECT_TRUE(f.FrameTransMoney.Enabled());
  EXPECT_EQ(f.DCombTransferTo.ListCount(), listed);
}

TEST_F(FinanceReportScreens, TheYearlyComparisonAsksForAMonthOverUpToSixYears) {
  using F = frmRepYearlyComparison;
  // Sets the month and both years exactly as given, blanks and letters included, since the
  // refusals below depend on them.
  auto span = [](F& f, const char* month, const char* from, const char* to) {
    f.cmbMonths.SetText(QString::fromUtf8(month));
    f.txtFromYear.SetText(QString::fromUtf8(from));
    f.txtToYear.SetText(QString::fromUtf8(to));
  };
  const QString code = Scalar(QStringLiteral("select Dep_Code from tblDepartment where Dep_ID=2"));
  // The rows are the years that hold a donation in the month asked. For March from 2005 to 2008
  // these are 2005 and 2008, because the donation of 2007 was made in December.
  std::vector<Case<F>> cases = {
      {"all homes, March, 2005 to 2008", [&](F& f) { span(f, "3", "2005", "2008"); },
       QStringLiteral(" MonthNum = 3 And RecYear >= 2005 And RecYear <= 2008"), {"2005", "2008"}},
      {"a home's code, December, 2007",
       [&](F& f) {
         // The option comes first because switching it empties the month and the years. Set the
         // other way round, the case would ask for nothing.
         f.OptSelectYearly.SetValue(true);
         f.txtHomeCode.SetText(code);
         span(f, "12", "2007", "2007");
       },
       QStringLiteral(" Dep_Code LIKE '") + code + QStringLiteral("%' AND MonthNum = 12 And RecYear >= 2007 And RecYear <= 2007"),
       {"2007"}},
      {"a code and a name",
       [&](F& f) {
         f.OptSelectYearly.SetValue(true);
         f.txtHomeCode.SetText(code);
         f.DCombHome.SetText(QStringLiteral("دار الامل"));
         span(f, "3", "2005", "2010");
       },
       QStringLiteral(" Dep_Code LIKE '") + code +
           QStringLiteral("%' AND Dep_Name LIKE N'دار الامل%' AND MonthNum = 3 And RecYear >= 2005 And RecYear <= 2010"),
       {"2005", "2008", "2009"}},
      {"a name alone, years the wrong way round",
       [&](F& f) {
         f.OptSelectYearly.SetValue(true);
         f.DCombHome.SetText(QStringLiteral("دار الامل"));
         // The filter takes the years as they stand. No year is at least 2008 and at most 2005, so
         // no row is found.
         span(f, "3", "2008", "2005");
       },
       QStringLiteral(" Dep_Name LIKE N'دار الامل%' AND MonthNum = 3 And RecYear >= 2008 And RecYear <= 2005"), {}},
  };
  RunCases<F>(cases, [](F& f) { return f.BuildFilter(); }, QStringLiteral("VWMonthComp"), kWhere,
              QStringLiteral("RecYear"));

  // The refusals, in their order: the message, where the focus goes, whether the years go.
  AddEveryLayout();
  F& f = Fresh<F>();
  Activate(f);
  // The table is made after the screen is opened, since its focus entries point at that screen's
  // controls. The first rule broken decides the message: month, years missing, digits only, four
  // digits, then the length of the span.
  const struct {
    const char* month;
    // The years refused differ in kind: " 123" is four characters but holds a blank, "1e03" would
    // pass as a number elsewhere, "207" is one digit short, and "02008" is one too long although
    // it means 2008.
    const char* from;
    const char* to;
    const QString& message;
    forms::Control* focus;
    bool emptied;
  } refusals[] = {
      {"", "2005", "2008", kMonthNotNumberMessage, &f.cmbMonths, false},
      {"3a", "2005", "2008", kMonthNotNumberMessage, &f.cmbMonths, false},
      {"13", "2005", "2008", kMonthWrongMessage, &f.cmbMonths, false},
      {"0", "2005", "2008", kMonthWrongMessage, &f.cmbMonths, false},
      {"3", "", "2008", kNoPeriodMessage, &f.txtFromYear, false},
      {"3", "2005", "  ", kNoPeriodMessage, &f.txtFromYear, false},
      {"3", "20a5", "2008", kYearNotNumberMessage, &f.txtFromYear, true},
      {"3", " 123", "2008", kYearNotNumberMessage, &f.txtFromYear, true},
      {"3", "2005", "1e03", kYearNotNumberMessage, &f.txtFromYear, true},
      {"3", "207", "2008", kYearFormMessage, &f.txtFromYear, true},
      {"3", "2005", "02008", kYearFormMessage, &f.txtFromYear, true},
      {"3", "2001", "2007", kSpanTooLongMessage, &f.txtFromYear, true},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.message.toStdString() + " " + r.from + "-" + r.to);
    span(f, r.month, r.from, r.to);
    // The focus is moved to the button first, so that finding it on a field afterwards shows that
    // the refusal put it there.
    f.cmdYearlyRepShow.SetFocus();
    const int windows = ReportWindows();
    f.cmdYearlyRepShow.Press();
    EXPECT_EQ(answer_->Last().text, r.message);
    EXPECT_EQ(answer_->Last().icon, forms::vbInformation);
    EXPECT_TRUE(answer_->Last().rightToLeft() && answer_->Last().rightAligned());
    EXPECT_TRUE(r.focus->HasFocus());
    // The first box is empty either because the refusal emptied it or because the case typed
    // nothing into it.
    EXPECT_EQ(f.txtFromYear.Text().isEmpty(), r.emptied || QString::fromUtf8(r.from).isEmpty());
    // The blanks typed in one case do not count as empty, so this box can be empty only where the
    // refusal clears the years.
    EXPECT_EQ(f.txtToYear.Text().isEmpty(), r.emptied);
    EXPECT_EQ(ReportWindows(), windows);
    // A refused request must not even read the report's rows.
    EXPECT_TRUE(TakeSteps().filter(QStringLiteral("query:")).isEmpty());
  }
  // Five years apart pass.
  span(f, "3", "2003", "2008");
  // 2003 to 2008 covers six years and passes, while 2001 to 2007 covers seven and was refused
  // above.
  const int windows = ReportWindows();
  f.cmdYearlyRepShow.Press();
  EXPECT_EQ(ReportWindows(), windows + 1) << answer_->Texts().join(u'|').toStdString();

  // Either option starts the month and the years afresh.
  f.OptSelectYearly.SetValue(true);
  EXPECT_EQ(f.cmbMonths.Text(), QString());
  EXPECT_EQ(f.txtFromYear.Text(), QString());
  EXPECT_GT(f.DCombHome.ListCount(), 0);
  f.txtHomeCode.SetText(code);
  span(f, "3", "2005", "2008");
  f.OptTotalYearly.SetValue(true);
  // The home's code, the month and the years were all filled in just before, so each is seen to be
  // emptied by the option.
  for (const QString& t : {f.txtHomeCode.Text(), f.cmbMonths.Text(), f.txtFromYear.Text(), f.txtToYear.Text()})
    EXPECT_EQ(t, QString());
  EXPECT_FALSE(f.FrameYearlyInfo.Enabled());
}

TEST_F(FinanceReportScreens, TheOneYearScreensAskForFourDigitsAndHandOverTheirYear) {
  AddEveryLayout();
  // The three screens share a base with the year box, the show button and the filter, so one run
  // of checks serves them all. They differ in the column that holds the year and in the view read.
  auto check = [this](OneYearScreen& f, const QString& column, const char* view) {
    SCOPED_TRACE(view);
    Activate(f);
    // The same order of rules as on the yearly comparison: nothing typed, digits only, four
    // digits. "2oo7" is written with letters, and "07" passes as digits but is too short.
    const struct {
      const char* typed;
      const QString& message;
      bool emptied;
    } refusals[] = {
        {"", kNoPeriodMessage, false},  {"   ", kNoPeriodMessage, false}, {"2oo7", kYearNotNumberMessage, true},
        {" 123", kYearNotNumberMessage, true}, {"07", kYearFormMessage, true},
    };
    for (const auto& r : refusals) {
      SCOPED_TRACE(r.typed);
      f.txtYear.SetText(QString::fromUtf8(r.typed));
      // Put on the button first, so that the year box can only have the focus because the refusal
      // gave it back.
      f.cmdShow.SetFocus();
      f.cmdShow.Press();
      EXPECT_EQ(answer_->Last().text, r.message);
      EXPECT_EQ(answer_->Last().icon, forms::vbInformation);
      EXPECT_TRUE(f.txtYear.HasFocus());
      // The box is emptied for a wrong year, but blanks are left in it, as a missing year clears
      // nothing.
      EXPECT_EQ(f.txtYear.Text().isEmpty(), r.emptied || QString::fromUtf8(r.typed).isEmpty());
    }
    // The steps of all the refusals are looked at together: none of them may have reached the
    // database. They are taken here, so the count of queries below starts afresh.
    EXPECT_TRUE(TakeSteps().filter(QStringLiteral("query:")).isEmpty());
    f.txtYear.SetText(QStringLiteral("2007"));
    EXPECT_EQ(f.BuildFilter(), column + QStringLiteral("2007"));
    const int windows = ReportWindows();
    f.cmdShow.Press();
    EXPECT_EQ(ReportWindows(), windows + 1) << answer_->Texts().join(u'|').toStdString();
    // The year's rows, in the order the report states.
    const QStringList queries = QueriesOf(TakeSteps());
    // An ASSERT inside the lambda leaves the lambda alone, so the remaining screens are still
    // checked after a failure.
    ASSERT_EQ(queries.size(), 1);
    EXPECT_TRUE(queries.front().startsWith(QStringLiteral("select * from %1  Where ").arg(QLatin1String(view)) + column +
                                           QStringLiteral("2007 ORDER BY ")))
        << queries.front().toStdString();
    // A request that passes keeps its year in the box.
    EXPECT_EQ(f.txtYear.Text(), QStringLiteral("2007"));
  };
  // The trial balance keeps the year in a column of its own name; the other two views share
  // theirs.
  check(forms::Form::Open<frmRepReviseBalance>(), QStringLiteral(" AccntYear = "), "VWRevBalance2");
  check(forms::Form::Open<frmRepBalance>(), QStringLiteral(" YDate = "), "VWBalance");
  check(forms::Form::Open<frmRepIncomesOutcomes>(), QStringLiteral(" YDate = "), "VWEradatMsrofat2");
  // The balance sheet of 2007 holds the year's cash; 2006 has nothing to show.
  EXPECT_FALSE(Rows(QStringLiteral("VWBalance"), kWhere, QStringLiteral(" YDate = 2007"), QStringLiteral("AccCode")).isEmpty());
  // SetUp wrote a single journal entry, dated 2007, so the year before it has no rows.
  EXPECT_TRUE(Rows(QStringLiteral("VWBalance"), kWhere, QStringLiteral(" YDate = 2006"), QStringLiteral("AccCode")).isEmpty());
}

// Each screen as its user opens it: the menu entry (the safes and the one-year screens by
// name through the dispatch), one request, one report window holding the rows asked for.
TEST_F(FinanceReportScreens, EachScreenOpensAsItsUserOpensItAndShowsItsReport) {
  // This test prints through the layouts the reports ship with, because it reads the texts shown
  // in the report window and not merely the query.
  for (const char* file : {"EradBankRep.rpt", "GatheringLicenseRep.rpt", "InCheckBookRep.rpt", "OutCheckBook.rpt",
                           "DepositsRep.rpt", "ExchangeMoneyRep.rpt", "RepCheckDetails.rpt", "CheqRep.rpt",
                           "MonthCompRep.rpt", "PermenantLoanRep.rpt", "EradDepRep.rpt", "MoneyTransferRep.rpt",
                           "RevissionBalance.rpt", "BalanceRep.rpt", "EradatMsrofatRep.rpt"})
    AddShippedLayout(QString::fromLatin1(file));
  // The windows have to be registered before the menu and ShowWindow below can open them by name.
  RegisterReportFormsWindows();
  // The user of دار الامل, given the right to enter each report screen of the menu.
  Exec(QStringLiteral("update tblJunkUsersScreens set Log_IN=1 where User_ID=2 and ScreenID in "
                      "(60, 61, 70, 72, 73, 74, 75, 76, 77, 92)"));
  // From here on the user is one of home 2, who needs the rights given above to enter the screens
  // from the menu.
  core::CurrentUserID = QStringLiteral("2");
  core::CurrentDepID = QStringLiteral("2");
  core::CurrentSecLevel = QStringLiteral("3");
  auto& main = forms::Form::Instance<core::mdiMain>();
  // Each entry tells how the screen is opened, what the user then does on it, and which texts the
  // report must and must not show. The loop does the opening, so the functions only look up a form
  // that already stands.
  const struct {
    const char* how;  // a menu entry, or a window's name
    std::function<void()> ask;
    QStringList shown;
    // Texts that would appear if the filter were lost on its way to the report. An empty list
    // means that only the presence of rows is checked.
    QStringList hidden;
  } cases[] = {
      {"mnuRepBankIncome",
       [] {
         auto* f = forms::Form::Find<frmRepBankBalance>();
         f->optPartBankBalance.SetValue(true);
         f->DCombBank.SetBoundText(QStringLiteral("1"));
         f->cmdDispBankBalance.Press();
       },
       {"900.00", "100.00"}, {"بنك مصر"}},
      {"mnuRepMoneyGathering",
       [] {
         auto* f = forms::Form::Find<frmRepMoneyGathering>();
         f->DTPickFrom.SetValue(QDate(2010, 1, 1));
         f->DTPickTo.SetValue(QDate(2010, 12, 31));
         f->cmdShowIncomeRep.Press();
       },
       {"92", "93"}, {"91", "94"}},
      {"mnuRepBankDeposits",
       [] {
         auto* f = forms::Form::Find<frmRepBankDeposits>();
         // His home is fixed to دار الامل: March 2011 holds D1 alone, never D2 of دار الرحمة.
         EXPECT_FALSE(f->DCombHome.Enabled());
         EXPECT_EQ(f->DCombHome.BoundText(), QStringLiteral("2"));
         f->DTPickFrom.SetValue(QDate(2011, 3, 1));
         f->DTPickTo.SetValue(QDate(2011, 3, 31));
         f->cmdShowBankDepositsRep.Press();
       },
       {"D1"}, {"D2", "D3"}},
      {"mnuRepBankOutcome",
       [] {
         auto* f = forms::Form::Find<frmRepBankOutcome>();
         f->OptSelectBankOutcome.SetValue(true);
         // The bank's code covers all its branches, so cheque 95 is shown beside the demo's two,
         // and 800201 of the other bank stays out.
         f->txtBankCode.SetText(QStringLiteral("130101"));
         f->cmdShowBankOutcomeRep.Press();
       },
       {"700101", "700102", "95"}, {"800201"}},
      {"mnuRepDeposits",
       [] {
         auto* f = forms::Form::Find<frmRepDeposits>();
         f->DTPickFrom.SetValue(QDate(2011, 1, 1));
         f->DTPickTo.SetValue(QDate(2011, 12, 31));
         f->cmdShowDepositsRep.Press();
       },
       {"10", "12", "20,000.00"}, {"100,000.00"}},
      {"mnuRepCurrencyExchange",
       [] {
         auto* f = forms::Form::Find<frmRepCurrencyExchange>();
         f->OptSelectCurrencyExchange.SetValue(true);
         f->DCombCurrency.SetText(QStringLiteral("دينار كويتى"));
         f->cmdShowCurrencyExcRep.Press();
       },
       {"دينار كويتى", "5,000.00"}, {"يورو"}},
      {"mnuCheckDetails",
       [] {
         auto* f = forms::Form::Find<frmRepCheqDetails>();
         f->txtCheqNo.SetText(QStringLiteral("700101"));
         // The upper end is no cheque's number; the range just has to close between 700102 and
         // 800201.
         f->txtCheqNoTo.SetText(QStringLiteral("700199"));
         f->cmdShowCheqRep.Press();
       },
       {"700101", "700102"}, {"800201", "95"}},
      {"mnuRepCheq",
       [] {
         auto* f = forms::Form::Find<frmRepCheq>();
         f->OptSelectCheq.SetValue(true);
         f->chkSpent.SetValue(forms::vbChecked);
         f->cmdShowCheqRep.Press();
       },
       {"800201", "95"}, {"800202", "700101"}},
      {"mnuYearlyIncome",
       [] {
         auto* f = forms::Form::Find<frmRepYearlyComparison>();
         f->cmbMonths.SetText(QStringLiteral("3"));
         f->txtFromYear.SetText(QStringLiteral("2005"));
         f->txtToYear.SetText(QStringLiteral("2008"));
         f->cmdYearlyRepShow.Press();
       },
       {"2005", "2008"}, {"2009"}},
      {"frmRepSafe",
       [] {
         auto* f = forms::Form::Find<frmRepSafe>();
         // Tabs count from 0, so 1 is the second page, the income safe.
         f->CTabSafe.SetTab(1);
         f->OptSelectIncome.SetValue(true);
         f->DCombIncomeDepName.SetText(QStringLiteral("دار الامل"));
         f->cmdIncomeRepShow.Press();
       },
       {"81", "300.00"}, {}},
      {"frmRepReviseBalance",
       [] {
         auto* f = forms::Form::Find<frmRepReviseBalance>();
         f->txtYear.SetText(QStringLiteral("2007"));
         f->cmdShowReviseBalance.Press();
       },
       {"تبرعات عام 2007", "500.00"}, {}},
      {"frmRepBalance",
       [] {
         auto* f = forms::Form::Find<frmRepBalance>();
         f->txtYear.SetText(QStringLiteral("2007"));
         f->cmdShowBalance.Press();
       },
       {"500.00"}, {}},
      {"frmRepIncomesOutcomes",
       [] {
         auto* f = forms::Form::Find<frmRepIncomesOutcomes>();
         f->txtYear.SetText(QStringLiteral("2007"));
         f->cmdShowInOutRep.Press();
       },
       {"تبرعات عام 2007", "500.00"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const QString how = QString::fromLatin1(c.how);
    // Names beginning with "mnu" go through the main window's menu, as a click would. The rest
    // have no entry in this test and are opened through the program's own calls.
    if (how.startsWith(QLatin1String("mnu"))) {
      forms::MenuItem* item = main.Menu(how);
      ASSERT_NE(item, nullptr);
      item->Click();
    } else if (how == QLatin1String("frmRepSafe")) {
      // The safe is opened by its screen number, 70, which is among the screens granted to the
      // user above.
      core::OpenScreen(70);
    } else {
      ASSERT_TRUE(core::ShowWindow(how));
    }
    // The report windows of earlier cases stay open, so the test looks for one more than before
    // and not for a fixed number.
    const int before = ReportWindows();
    c.ask();
    ASSERT_EQ(ReportWindows(), before + 1) << answer_->Texts().join(u'|').toStdString();
    // Reads the report that the case has just opened, which is why a missing window ends the test
    // on the line above.
    ExpectShown(ShownTexts(), c.shown, c.hidden);
  }
  // Without the right, the menu entry refuses and opens nothing.
  Exec(QStringLiteral("update tblJunkUsersScreens set Log_IN=0 where User_ID=2 and ScreenID=73"));
  // The screen is still open from its own case. It has to go first, or it would be found below
  // even though the menu had refused.
  forms::Form::Find<frmRepBankOutcome>()->Unload();
  // Lets the closing finish before the menu is asked again.
  QCoreApplication::processEvents();
  main.Menu(QStringLiteral("mnuRepBankOutcome"))->Click();
  EXPECT_EQ(forms::Form::Find<frmRepBankOutcome>(), nullptr);
}

}  // namespace
}  // namespace fenvaro::reportforms::testing
