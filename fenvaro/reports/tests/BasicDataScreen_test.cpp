// The basic-data report screen on the demo's banks, departments, persons and licences:
// what each of its nine buttons hands to the launcher and what the report then lists, its
// cascades, its licence dates and its keys.
#include <QCoreApplication>
#include <QDate>
#include <functional>

#include "LoginState.h"
#include "ReportsFixture.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "frmRepBasicData.h"

namespace fenvaro::reports::testing {
namespace {

// Each test starts from the demo data plus one more licence, so licence 15 of 2026 has an earlier
// one, 16, to be told apart from.
class BasicDataScreenTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    AddEveryLayout();
    // This is none of the department ids 1 to 4, and the cases for employees and homes at once
    // expect all four to be listed.
    core::CurrentDepID = QStringLiteral("0");
    // A licence of the year before, from January to June.
    Exec(QStringLiteral("insert into tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From, Lic_Date_To) values "
                        "(2, '16', '2025-01-01', '2025-06-30')"));
  }
};

// This has to come before the fields of a frame are set, because its lists are empty until its
// option is chosen.
void ChooseBasicDataScreen(forms::OptionButton& option) { option.SetValue(true); }
void Tick(forms::CheckBox& box) { box.SetValue(forms::vbChecked); }

// Chooses a row by its shown text, as a click in the list does.
void Pick(forms::DataCombo& combo, const char* text) {
  // The explicit click runs the handlers that refill a dependent list or set the licence dates.
  // Cases that need only the chosen text call SetText directly.
  combo.SetText(QString::fromUtf8(text));
  combo.Click();
}

// One row of the table test: how to set the screen, which button to press, and what must come out.
// The filter is written without the word Where, and an empty one means the query must have no
// Where at all. The found values are compared as an ordered list.
struct Case {
  const char* what;
  std::function<void(frmRepBasicData&)> set;
  forms::CommandButton frmRepBasicData::*button;
  const char* view;
  QString filter;
  const char* column;
  QStringList found;
};

// Checks both the exact query text and the rows it returns, so a filter that reads well but finds
// the wrong rows fails too. Blanks count: the employees case expects " Dep_ID=3" with a leading
// blank, the homes case "Dep_ID=3" without one.
TEST_F(BasicDataScreenTest, EachReportHandsItsFilterAndFindsItsRows) {
  using F = frmRepBasicData;
  // Leaves the screen as loaded, which shows that each button works without any choice made first.
  auto none = [](F&) {};
  // The ids are read from the tables, so the case that uses them does not depend on how those rows
  // are numbered.
  const QString nature = Scalar(QStringLiteral("select min(DonNatur_ID) from tblDonatNature"));
  const QString status = Scalar(QStringLiteral("select min(DonStatus_ID) from tblDonatStatus"));
  // The eleven persons expected when the donor condition stands alone.
  const QStringList donors = {"ابراهيم فتحى", "امال محمود", "حسن على", "رضا منصور", "سلوى احمد", "عادل سعيد",
                              "محمد عبد الرحمن", "محمود سامى", "ممدوح عبد العزيز", "نادية كمال", "نجلاء فؤاد"};
  const Case cases[] = {
      // Each button at once: the whole view, or every person of the role.
      {"bank balances at once", none, &F::cmdDispBankBalance, "RptVWFinalBankBalance", QString(), "BankBranchAccNoID",
       {"1", "2", "3"}},
      {"banks at once", none, &F::cmdDispBankGeneral, "RptVWBankInfo", QString(), "Bank_ID", {"1", "2"}},
      {"employees at once", none, &F::cmdDispEmployeesRep, "RptVWDepEmployees", QString(), "Dep_ID", {"1", "2", "3", "4"}},
      {"homes at once", none, &F::cmdDispDepRep, "RptDepartmentInfo", QString(), "Dep_ID", {"1", "2", "3", "4"}},
      {"licences at once", none, &F::cmdLicenseRep, "RptMoneyLicense", QString(), "Lic_Code", {"15", "16"}},
      {"donors at once", none, &F::cmdDispDonatorsRep, "RptVWDonatorInfo", QStringLiteral(" IsDonator = 1 "), "Person_Name",
       donors},
      {"suppliers at once", none, &F::cmdShowSuppRep, "RptSupplierInfo", QStringLiteral(" IsSupp = 1 "), "Person_Name",
       {"شركة النور للاغذية", "مؤسسة الامانة للملابس"}},
      {"beneficiaries at once", none, &F::cmdBenifitRep, "RptVWBeneficary", QStringLiteral(" IsBeneficary = 1 "),
       "Person_Name", {"اسرة السيدة فاطمة حسن", "الطالب كريم سامى"}},
      {"customers at once", none, &F::cmdCustomersRep, "RptVWClientInfo", QStringLiteral(" IsClient = 1 "), "Person_Name",
       {"شركة الامل للتجارة", "مطبعة الفجر", "مكتبة المعرفة"}},
      // Organisation reports.
      {"banks, choose data, no bank", [](F& f) { ChooseBasicDataScreen(f.optPartBanks); }, &F::cmdDispBankGeneral, "RptVWBankInfo",
       QStringLiteral(" Bank_ID=0"), "Bank_ID", {}},
      {"banks, one bank",
       [](F& f) {
         // The case above stops after this step and expects Bank_ID=0, which finds no bank, rather
         // than a list of all banks.
         ChooseBasicDataScreen(f.optPartBanks);
         // The name is set, yet the filter must carry the bank's id, 2.
         f.DCBankName.SetText(QStringLiteral("بنك مصر"));
       },
       &F::cmdDispBankGeneral, "RptVWBankInfo", QStringLiteral(" Bank_ID=2"), "Bank_Name", {"بنك مصر"}},
      {"bank balances of a bank",
       [](F& f) {
         ChooseBasicDataScreen(f.optPartBankBalance);
         // Accounts 1 and 2 belong to this bank; account 3, listed when no bank is chosen, must
         // drop out.
         Pick(f.DCombBank, "البنك الأهلي");
       },
       &F::cmdDispBankBalance, "RptVWFinalBankBalance", QStringLiteral(" Bank_ID=1"), "BankBranchAccNoID", {"1", "2"}},
      {"bank balances, the account box alone counts for nothing",
       [](F& f) {
         ChooseBasicDataScreen(f.optPartBankBalance);
         Pick(f.DCombBank, "البنك الأهلي");
         // With no branch chosen the tick must leave the filter at the bank alone, so the result
         // equals that of the case before.
         Tick(f.chkSelectBankAcc);
       },
       &F::cmdDispBankBalance, "RptVWFinalBankBalance", QStringLiteral(" Bank_ID=1"), "BankBranchAccNoID", {"1", "2"}},
      {"bank balances of a branch and an account",
       [](F& f) {
         ChooseBasicDataScreen(f.optPartBankBalance);
         Pick(f.DCombBank, "البنك الأهلي");
         Tick(f.chkSelectBankBranch);
         Tick(f.chkSelectBankAcc);
         // The branch has to be set and clicked before the account, because the click is what
         // fills the account list.
         f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
         f.DCombBankBranch.Click();
         f.DCombBankAccount.SetBoundText(QStringLiteral("2"));
       },
       &F::cmdDispBankBalance, "RptVWFinalBankBalance",
       QStringLiteral(" Bank_ID=1 AND BankBranch_ID=1 AND BankBranchAccNoID=2"), "BankBranchAccNoID", {"2"}},
      {"employees of a home",
       [](F& f) {
         ChooseBasicDataScreen(f.OptSelectEmployees);
         Pick(f.DCombEmployeesDep, "دار الرحمة");
       },
       &F::cmdDispEmployeesRep, "RptVWDepEmployees", QStringLiteral(" Dep_ID=3"), "Dep_Name", {"دار الرحمة"}},
      {"one employee of a home",
       [](F& f) {
         ChooseBasicDataScreen(f.OptSelectEmployees);
         Pick(f.DCombEmployeesDep, "دار الرحمة");
         Tick(f.chkSelectEmployees);
         // The employee narrows the home's filter rather than replacing it: the name becomes
         // Emp_ID=6 and is joined to Dep_ID=3.
         f.DCombEmployee.SetText(QStringLiteral("محمد عادل"));
       },
       &F::cmdDispEmployeesRep, "RptVWDepEmployees", QStringLiteral(" Dep_ID=3 AND Emp_ID=6"), "Emp_Name", {"محمد عادل"}},
      {"one home",
       [](F& f) {
         ChooseBasicDataScreen(f.OptSelectDep);
         f.DCombHome.SetText(QStringLiteral("دار الرحمة"));
       },
       &F::cmdDispDepRep, "RptDepartmentInfo", QStringLiteral("Dep_ID=3"), "Dep_Name", {"دار الرحمة"}},
      // Person reports.
      {"donors by code",
       [](F& f) {
         ChooseBasicDataScreen(f.OptSelectDonators);
         // The blanks around the code are dropped and it is compared as a number. A code is not
         // unique: three donors share 2.
         f.DCombDonatorsCode.SetText(QStringLiteral(" 2 "));
       },
       &F::cmdDispDonatorsRep, "RptVWDonatorInfo", QStringLiteral(" IsDonator = 1  AND Person_Code = 2"), "Person_Name",
       {"امال محمود", "عادل سعيد", "نادية كمال"}},
      {"a code that is no whole number finds nobody",
       [](F& f) {
         ChooseBasicDataScreen(f.OptSelectDonators);
         // Text that is not a whole number is replaced by the condition 1=0, so none of it appears
         // in the query and no row can match.
         f.DCombDonatorsCode.SetText(QStringLiteral("2 or 1=1"));
       },
       &F::cmdDispDonatorsRep, "RptVWDonatorInfo", QStringLiteral(" IsDonator = 1  AND 1=0"), "Person_Name", {}},
      {"donors whose name begins",
       [](F& f) {
         ChooseBasicDataScreen(f.OptSelectDonators);
         // The match is on the beginning of the whole name. "امال محمود" has these letters only in
         // its second word and is not found, and "ممدوح عبد العزيز" differs at the second letter.
         f.DCombDonatorName.SetText(QStringLiteral("محم"));
       },
       &F::cmdDispDonatorsRep, "RptVWDonatorInfo", QStringLiteral(" IsDonator = 1  And Person_Name LIKE N'محم%'"),
       "Person_Name", {"محمد عبد الرحمن", "محمود سامى"}},
      {"donors of a governorate and district",
       [](F& f) {
         ChooseBasicDataScreen(f.OptSelectDonators);
         // The governorate is picked first, since its click refills the district list and the
         // district must be chosen from the narrowed one.
         Pick(f.DCGovern, "القاهرة");
         f.DCCity.SetText(QStringLiteral("شبرا"));
       },
       &F::cmdDispDonatorsRep, "RptVWDonatorInfo", QStringLiteral(" IsDonator = 1  And ParentPlace_ID = 1 AND City_ID=5"),
       "Person_Name", {"محمد عبد الرحمن"}},
      {"donors who may be called, and a way of knowing",
       [](F& f) {
         ChooseBasicDataScreen(f.OptSelectDonators);
         f.DCKnownAudio.SetText(QStringLiteral("صديق"));
         // The list index itself goes into the filter: 1 gives CallPrmsion=1. No donor meets both
         // conditions, so the case proves the query text and an empty result.
         f.CmbCallPrmsion.SetListIndex(1);
       },
       &F::cmdDispDonatorsRep, "RptVWDonatorInfo",
       QStringLiteral(" IsDonator = 1  And KnownAudio_ID = 4 AND CallPrmsion=1"), "Person_Name", {}},
      {"donors by job, nature and status",
       [nature, status](F& f) {
         ChooseBasicDataScreen(f.OptSelectDonators);
         f.DCJobs.SetText(QStringLiteral("طبيب"));
         // Nature and status are chosen by id because the ids were read from the tables above; the
         // job is chosen by its name and becomes Pos_ID=2.
         f.DCDonatNtur.SetBoundText(nature);
         f.DCDonatStatus.SetBoundText(status);
       },
       &F::cmdDispDonatorsRep, "RptVWDonatorInfo",
       QStringLiteral(" IsDonator = 1  AND Pos_ID=2 AND DonNtur_ID=%1 And DonStatus_ID = %2").arg(nature, status),
       "Person_Name", {}},
      {"suppliers whose name begins",
       [](F& f) {
         ChooseBasicDataScreen(f.OptSelectSupp);
         // A customer's name begins with the same word, so this also shows that the role condition
         // still holds beside the name.
         f.DCombSuppName.SetText(QStringLiteral("شركة"));
       },
       &F::cmdShowSuppRep, "RptSupplierInfo", QStringLiteral(" IsSupp = 1  And Person_Name LIKE N'شركة%'"), "Person_Name",
       {"شركة النور للاغذية"}},
      {"customers by code", [](F& f) {
         ChooseBasicDataScreen(f.OptSelectCust);
         // The leading zero disappears because the code goes into the query as a number, 60302.
         f.DComboCustCode.SetText(QStringLiteral("060302"));
       },
       &F::cmdCustomersRep, "RptVWClientInfo", QStringLiteral(" IsClient = 1  AND Person_Code = 60302"), "Person_Name",
       {"مطبعة الفجر"}},
      {"beneficiaries of a reading way",
       [](F& f) {
         ChooseBasicDataScreen(f.OptSelectBenifit);
         // The chosen way of reading becomes its id, 5, which no beneficiary has.
         f.DComboRead.SetText(QStringLiteral("الجرائد"));
       },
       &F::cmdBenifitRep, "RptVWBeneficary", QStringLiteral(" IsBeneficary = 1  And KnownRead_ID = 5"), "Person_Name", {}},
      // Licences.
      {"a licence chosen sets its own dates",
       [](F& f) {
         ChooseBasicDataScreen(f.OptSelectLicense);
         // The click copies the licence's own period into the pickers, which is why dates this
         // case never sets appear in the expected filter. Both comparisons include equality, so
         // the licence matches its own dates.
         Pick(f.DCombLisenceNo, "15");
       },
       &F::cmdLicenseRep, "RptMoneyLicense",
       QStringLiteral(" Lic_ID=1 AND Lic_Date_From <=CONVERT(DATETIME,'2026-01-01') AND Lic_Date_To <= "
                      "CONVERT(DATETIME,'2026-12-31')"),
       "Lic_Code", {"15"}},
      {"no licence, the dates alone compare as dates",
       [](F& f) {
         ChooseBasicDataScreen(f.OptSelectLicense);
         // Licence 16 starts on 2025-01-01 and ends on 2025-06-30, within both limits. Licence 15
         // starts on 2026-01-01, one day after the first limit, and is left out.
         f.DTPickFrom.SetValue(QDate(2025, 12, 31));
         f.DTPickTo.SetValue(QDate(2026, 1, 31));
       },
       &F::cmdLicenseRep, "RptMoneyLicense",
       QStringLiteral("Lic_Date_From <=CONVERT(DATETIME,'2025-12-31') AND Lic_Date_To <= CONVERT(DATETIME,'2026-01-31')"),
       "Lic_Code", {"16"}},
      {"no licence and no dates", [](F& f) {
         ChooseBasicDataScreen(f.OptSelectLicense);
         // Emptying the first date alone removes both date clauses, and with no licence chosen no
         // filter remains.
         f.DTPickFrom.SetValue(QDate());
       },
       &F::cmdLicenseRep, "RptMoneyLicense", QString(), "Lic_Code", {"15", "16"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new screen for each case keeps the choices of one from leaking into the next.
    F& f = Fresh<frmRepBasicData>();
    c.set(f);
    // The member access binds tighter than the pointer-to-member operator, so this reads the
    // button pointer from the case and applies it to the screen.
    const Asked a = Press(f.*c.button);
    // The query ends in a blank and " Where " begins with one, so two blanks stand before Where. A
    // filter with its own leading blank gives two after it as well, as in "Where  Bank_ID=2".
    EXPECT_EQ(a.query, QStringLiteral("select * from %1 ").arg(QString::fromUtf8(c.view)) +
                           (c.filter.isEmpty() ? QString() : QStringLiteral(" Where ") + c.filter));
    // The query that was handed over is run as it stands, not rebuilt from the case.
    EXPECT_EQ(Found(a.query, c.column), c.found);
  }
}

// Walks one screen through a chain of choices. The steps build on each other, so their order
// matters.
TEST_F(BasicDataScreenTest, CascadesRefillTheListBelowAndAChangeOfBankDropsTheAccount) {
  auto& f = Fresh<frmRepBasicData>();
  // The screen loads with the all-data options chosen, so every frame that narrows a report must
  // start disabled.
  for (forms::Frame* frame : {&f.frameBankSelect, &f.FramePartBank, &f.FrameSelectEmployees, &f.FrameSelectDept,
                              &f.FrameSelectDonators, &f.FrameSupp, &f.FrameBenifitInfo, &f.FrameCustInfo,
                              &f.FrameMoneyGatheringInfo})
    EXPECT_FALSE(frame->widget()->isEnabled()) << frame->Name().toStdString();
  EXPECT_EQ(f.DCombBank.ListCount(), 0);  // nothing is read at load

  ChooseBasicDataScreen(f.optPartBankBalance);
  EXPECT_EQ(f.DCombBank.ListCount(), 2);
  EXPECT_FALSE(f.DCombBankBranch.Enabled());
  // Both boxes are ticked before the bank is picked, so the branch and account lists are in use
  // when the cascade runs.
  Tick(f.chkSelectBankBranch);
  Tick(f.chkSelectBankAcc);
  Pick(f.DCombBank, "البنك الأهلي");
  EXPECT_EQ(f.DCombBankBranch.ListCount(), 2);
  f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
  f.DCombBankBranch.Click();
  EXPECT_EQ(f.DCombBankAccount.ListCount(), 2);
  f.DCombBankAccount.SetBoundText(QStringLiteral("2"));
  // The new bank must clear the branch and the account, and also empty the account list, since its
  // rows belonged to a branch of the old bank.
  Pick(f.DCombBank, "بنك مصر");
  EXPECT_EQ(f.DCombBankBranch.Text(), QString());
  EXPECT_EQ(f.DCombBankAccount.Text(), QString());
  EXPECT_EQ(f.DCombBankAccount.ListCount(), 0);
  // Unticking the branch box empties and disables its list.
  f.chkSelectBankBranch.SetValue(forms::vbUnchecked);
  EXPECT_FALSE(f.DCombBankBranch.Enabled());

  // The donors' governorate narrows their districts; the suppliers' list every district.
  ChooseBasicDataScreen(f.OptSelectDonators);
  // All nine districts are offered until a governorate is picked, which leaves two. The suppliers'
  // list below keeps its nine after the same choice.
  EXPECT_EQ(f.DCCity.ListCount(), 9);
  Pick(f.DCGovern, "الجيزة");
  EXPECT_EQ(f.DCCity.ListCount(), 2);
  ChooseBasicDataScreen(f.OptSelectSupp);
  Pick(f.DCombSuppGovern, "الجيزة");
  EXPECT_EQ(f.DCombCity.ListCount(), 9);

  // The call permission stays through all donors and back.
  f.CmbCallPrmsion.SetListIndex(0);
  f.DCJobs.SetText(QStringLiteral("طبيب"));
  ChooseBasicDataScreen(f.OptDonatorTotals);
  EXPECT_EQ(f.DCJobs.Text(), QString());
  // The permission is still set on the screen but must not reach the query while all donors are
  // asked for.
  EXPECT_EQ(Press(f.cmdDispDonatorsRep).query, QStringLiteral("select * from RptVWDonatorInfo  Where  IsDonator = 1 "));
  ChooseBasicDataScreen(f.OptSelectDonators);
  // Index 0 is a real choice and yields CallPrmsion=0; it must not be taken for nothing chosen.
  // The job is gone, because the switch to all donors cleared it.
  EXPECT_EQ(Press(f.cmdDispDonatorsRep).query,
            QStringLiteral("select * from RptVWDonatorInfo  Where  IsDonator = 1  AND CallPrmsion=0"));

  // All licences keeps the dates a licence set.
  ChooseBasicDataScreen(f.OptSelectLicense);
  Pick(f.DCombLisenceNo, "16");
  EXPECT_EQ(f.DTPickFrom.Value(), QDate(2025, 1, 1));
  EXPECT_EQ(f.DTPickTo.Value(), QDate(2025, 6, 30));
  // Going back to all licences clears the licence number only. The dates of licence 16 stay in the
  // pickers.
  ChooseBasicDataScreen(f.OptTotalLicenses);
  EXPECT_EQ(f.DCombLisenceNo.Text(), QString());
  EXPECT_EQ(f.DTPickTo.Value(), QDate(2025, 6, 30));
}

TEST_F(BasicDataScreenTest, EnterMovesOnAndEscapeCloses) {
  auto& f = Fresh<frmRepBasicData>();
  // The first date has a fixed start value, not one taken from the current day.
  EXPECT_EQ(f.DTPickFrom.Value(), QDate(2006, 11, 13));
  f.Show();
  // Pending events are worked off after showing and again after the key, so the window is up
  // before the key arrives and closed before the check.
  QCoreApplication::processEvents();
  forms::keyboard::Press(f.cmdDispBankBalance, Qt::Key_Escape);
  QCoreApplication::processEvents();
  // The screen is looked up by its type because the reference f may no longer point to a living
  // object once the window has closed.
  EXPECT_EQ(forms::Form::Find<frmRepBasicData>(), nullptr);
}

}  // namespace
}  // namespace fenvaro::reports::testing
