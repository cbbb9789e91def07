// The behaviour every report parameter screen shares: the filter joined in both styles,
// the period clauses and caption, the values as they go into a clause, and the option
// pair, switch and cascade on a small screen of banks and branches.
#include "ModDataBase.h"
#include "ReportParamScreen.h"
#include "ReportsFixture.h"
#include "forms/Application.h"

namespace fenvaro::reports::testing {
namespace {

// A null QDate stands for an end of the period that is not given. Both pickers are set each time
// because the tests reuse one form, and a date of the case before would otherwise remain.
void SetPeriod(forms::DTPicker& from, forms::DTPicker& to, QDate f, QDate t) {
  from.SetValue(f);
  to.SetValue(t);
}

// The least that the period functions need: a form with two pickers, without a database or a
// report screen.
class PeriodForm : public forms::Form {
 public:
  // The pickers are declared further down but are already built when this body runs, and the base
  // form before them, so passing *this to them and setting them up here are both in order.
  PeriodForm() : forms::Form(QStringLiteral("PeriodForm")) {
    SetUpPeriodPicker(DTPickFrom);
    SetUpPeriodPicker(DTPickTo);
  }
  forms::DTPicker DTPickFrom{*this, QStringLiteral("DTPickFrom")};
  forms::DTPicker DTPickTo{*this, QStringLiteral("DTPickTo")};
};

// PlainWhere starts the filter's first clause without a connective; FixedTest starts it with " and
// ", since a fixed condition already stands before it. Being a plain TEST without the fixture, it
// has to make sure of the application itself before building a form.
TEST(ReportFilterTest, ClausesAndPeriodJoinInTheStyleOfTheShowMethod) {
  forms::EnsureApplication();
  PeriodForm f;
  const QDate from(2010, 7, 1), to(2010, 9, 30);
  struct Case {
    FilterStyle style;
    // What the filter holds before the period is added; with " Bank_ID=2" the date is no longer
    // the first clause and gets its AND even in the plain style.
    QString start;
    QDate from, to;
    QString expected;
  };
  // The blanks are exact here too: when both dates are given, two blanks follow the AND between
  // them, but only one follows the AND after " Bank_ID=2".
  const Case cases[] = {
      {FilterStyle::PlainWhere, {}, {}, {}, QString()},
      {FilterStyle::PlainWhere, {}, from, {}, QStringLiteral(" Trans_Date >= CONVERT(DATETIME,'2010-07-01')")},
      {FilterStyle::PlainWhere, {}, {}, to, QStringLiteral(" Trans_Date <= CONVERT(DATETIME,'2010-09-30')")},
      {FilterStyle::PlainWhere, {}, from, to,
       QStringLiteral(" Trans_Date >= CONVERT(DATETIME,'2010-07-01') AND  Trans_Date <= CONVERT(DATETIME,'2010-09-30')")},
      {FilterStyle::PlainWhere, QStringLiteral(" Bank_ID=2"), from, {},
       QStringLiteral(" Bank_ID=2 AND Trans_Date >= CONVERT(DATETIME,'2010-07-01')")},
      {FilterStyle::FixedTest, {}, from, to,
       QStringLiteral(" and Trans_Date >= CONVERT(DATETIME,'2010-07-01') AND  Trans_Date <= CONVERT(DATETIME,'2010-09-30')")},
      {FilterStyle::FixedTest, {}, {}, to, QStringLiteral(" and Trans_Date <= CONVERT(DATETIME,'2010-09-30')")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.toStdString());
    SetPeriod(f.DTPickFrom, f.DTPickTo, c.from, c.to);
    FilterText text(c.style, c.start);
    text.AddPeriod(f.DTPickFrom, f.DTPickTo);
    EXPECT_EQ(text.Text(), c.expected);
  }

  // The first clause goes without its connective only while nothing but blanks is there.
  FilterText plain(FilterStyle::PlainWhere, QStringLiteral("  "));
  // The filter starts as two blanks, which are kept but count as empty, so the first of the two
  // openings is taken; its own blank makes three. Literal trims " 13 " to 13, and the percent sign
  // and closing quote are added outside it.
  plain.Add(QStringLiteral(" Bank_Code LIKE '"), QStringLiteral(" AND Bank_Code LIKE '"), Literal(QStringLiteral(" 13 ")) + "%'");
  // Now there is a clause, so the opening with AND is taken, and the quote in O'Neil is doubled to
  // stay inside the literal.
  plain.Add(QStringLiteral(" Bank_Name LIKE N'"), QStringLiteral(" AND Bank_Name LIKE N'"), Literal(QStringLiteral("O'Neil")) + "%'");
  EXPECT_EQ(plain.Text(), QStringLiteral("   Bank_Code LIKE '13%' AND Bank_Name LIKE N'O''Neil%'"));
}

TEST(ReportFilterTest, PeriodCaptionNamesTheDatesGiven) {
  forms::EnsureApplication();
  PeriodForm f;
  struct Case {
    QDate from, to;
    QString caption;
  };
  // Captions write day/month/year, unlike the year-month-day of the clauses. The second half keeps
  // its two leading blanks even when it stands alone, so the full caption is simply both halves
  // joined.
  const Case cases[] = {
      {{}, {}, QString()},
      {QDate(2010, 7, 1), {}, QStringLiteral("عن الفترة من 01/07/2010")},
      {{}, QDate(2010, 9, 30), QStringLiteral("  الى الفترة 30/09/2010")},
      {QDate(2010, 7, 1), QDate(2010, 9, 30), QStringLiteral("عن الفترة من 01/07/2010  الى الفترة 30/09/2010")},
  };
  for (const Case& c : cases) {
    SetPeriod(f.DTPickFrom, f.DTPickTo, c.from, c.to);
    EXPECT_EQ(PeriodCaption(f.DTPickFrom, f.DTPickTo), c.caption);
  }
}

TEST(ReportFilterTest, TypedValuesGoIntoClausesAsNumbersOrSafeLiterals) {
  // Number takes the leading digits and drops zeros before them: "12x" gives 12 and "  0101" gives
  // 101. With no digit at the start, as in "abc" or "-5", the result is 0, so a clause still gets
  // a number.
  const std::pair<const char*, const char*> numbers[] = {
      {"", "0"}, {"abc", "0"}, {"  0101", "101"}, {"12x", "12"}, {"000", "0"}, {"-5", "0"}};
  for (const auto& [typed, number] : numbers) EXPECT_EQ(Number(QString::fromUtf8(typed)), QString::fromUtf8(number)) << typed;
  // Amount is stricter than Number about what follows: " 07.25x" gives 0 rather than 7.25. A comma
  // passes in "1,500" but not in "1,5", and needless decimals go, as in 250.50 to 250.5.
  const std::pair<const char*, const char*> amounts[] = {
      {"", "0"}, {"250", "250"}, {"250.50", "250.5"}, {"250.", "250"}, {".5", "0.5"}, {"1,500", "1500"}, {" 07.25x", "0"}, {"1,5", "0"}, {"x1", "0"}};
  for (const auto& [typed, amount] : amounts) EXPECT_EQ(Amount(QString::fromUtf8(typed)), QString::fromUtf8(amount)) << typed;
  // The outer blanks are trimmed and each quote is doubled, so the database reads the whole as one
  // value instead of ending the literal at the first quote.
  EXPECT_EQ(Literal(QStringLiteral("  x' or '1'='1  ")), QStringLiteral("x'' or ''1''=''1"));
}

// A screen as the bank reports have it: the option pair over a frame with a code box, the
// bank list and the branch list switched by a check box and following the bank.
class frmSample : public ReportParamScreen {
 public:
  frmSample() : ReportParamScreen(QStringLiteral("frmSample"), QStringLiteral("تقرير")) {
    optTotal.SetValue(true);
    // The controls listed are emptied when all data is chosen again. DCombBankBranch is not among
    // them because it follows chkBranch and the bank. The lambda fills the banks only once optPart
    // is chosen, so opening the screen reads no list.
    BindOptionPair(optTotal, optPart, frameSelect, {&txtCode, &DCombBank, &chkBranch}, [this] {
      FillList(DCombBank, QStringLiteral("select Bank_ID,Bank_Name from tblBank"));
    });
    BindSwitch(chkBranch, DCombBankBranch);
    // The statement stops at the equals sign, where the key of the chosen bank belongs.
    BindCascade(DCombBank, DCombBankBranch,
                QStringLiteral("select BankBranch_ID,BankBranch_Name from tblBankBranch where Bank_ID="));
    frameSelect.Arrange("txtCode DCombBank chkBranch DCombBankBranch");
    Arrange("optTotal optPart\nframeSelect:2");
  }
  forms::OptionButton optTotal{*this, QStringLiteral("optTotal"), QStringLiteral("مجمعة")};
  forms::OptionButton optPart{*this, QStringLiteral("optPart"), QStringLiteral("تخصيص البيانات")};
  // Must stay above the controls that take it as their parent: members are built in the order of
  // declaration.
  forms::Frame frameSelect{*this, QStringLiteral("frameSelect")};
  forms::TextBox txtCode{frameSelect, QStringLiteral("txtCode")};
  forms::DataCombo DCombBank{frameSelect, QStringLiteral("DCombBank")};
  forms::CheckBox chkBranch{frameSelect, QStringLiteral("chkBranch")};
  forms::DataCombo DCombBankBranch{frameSelect, QStringLiteral("DCombBankBranch")};

 protected:
  // optTotal is already chosen in the constructor; this makes the frame match it when the screen
  // opens.
  void Form_Load() override { DisableFramesUnderAllData(); }
};

class ReportParamScreenTest : public ReportsFixture {};

// Walks one screen from all data to chosen data, back, and to chosen data again; each step relies
// on the state the one before left.
TEST_F(ReportParamScreenTest, TheOptionPairSwitchesTheFrameAndRefillsOrEmptiesItsFilters) {
  auto& f = forms::Form::Open<frmSample>();
  EXPECT_FALSE(f.frameSelect.widget()->isEnabled());
  EXPECT_FALSE(f.DCombBankBranch.Enabled());
  EXPECT_EQ(f.DCombBank.ListCount(), 0);  // lists wait for the choose-data option

  f.optPart.SetValue(true);
  EXPECT_TRUE(f.frameSelect.widget()->isEnabled());
  ASSERT_EQ(f.DCombBank.ListCount(), 2);
  f.DCombBank.SetText(QStringLiteral("البنك الأهلي"));
  EXPECT_EQ(KeyNumber(f.DCombBank), QStringLiteral("1"));
  EXPECT_EQ(f.DCombBankBranch.ListCount(), 2);  // the branches of that bank
  f.chkBranch.SetValue(forms::vbChecked);
  EXPECT_TRUE(f.DCombBankBranch.Enabled());
  f.DCombBankBranch.SetText(QStringLiteral("فرع المعادي"));
  // A second bank is chosen while a branch of the first is still selected, to see that the branch
  // list is both refilled and cleared.
  f.DCombBank.SetText(QStringLiteral("بنك مصر"));
  EXPECT_EQ(f.DCombBankBranch.ListCount(), 1);
  EXPECT_EQ(f.DCombBankBranch.Text(), QString());  // the earlier branch is gone with its bank
  f.txtCode.SetText(QStringLiteral("13"));

  // Back to all data: the listed filters are emptied, the switched list with its box.
  f.optTotal.SetValue(true);
  EXPECT_FALSE(f.frameSelect.widget()->isEnabled());
  EXPECT_EQ(f.txtCode.Text(), QString());
  EXPECT_EQ(f.DCombBank.Text(), QString());
  EXPECT_EQ(f.chkBranch.Value(), forms::vbUnchecked);
  EXPECT_FALSE(f.DCombBankBranch.Enabled());

  // Choosing data again gives fresh lists with nothing chosen.
  f.optPart.SetValue(true);
  EXPECT_EQ(f.DCombBank.ListCount(), 2);
  EXPECT_EQ(f.DCombBank.BoundText(), QString());
  // With nothing chosen BoundText is empty but KeyNumber gives 0, which can still stand after an
  // equals sign in a clause.
  EXPECT_EQ(KeyNumber(f.DCombBank), QStringLiteral("0"));
}

// The connection is closed before the screen opens, so choosing data must still enable the frame
// while the bank list, which gets two entries in the test above, stays empty.
TEST_F(ReportParamScreenTest, WithTheConnectionClosedTheListsStayAsTheyWere) {
  core::Conn.Close();
  auto& f = forms::Form::Open<frmSample>();
  f.optPart.SetValue(true);
  EXPECT_TRUE(f.frameSelect.widget()->isEnabled());
  EXPECT_EQ(f.DCombBank.ListCount(), 0);
}

}  // namespace
}  // namespace fenvaro::reports::testing
