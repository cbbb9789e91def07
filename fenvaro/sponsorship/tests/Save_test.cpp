/*
 * Drives the receipt screen through its save and checks what reaches the tables, which message is
 * shown and what stays on the screen. Most tests open the screen, fill a valid receipt, change
 * some of it, save, and then count or read rows through the program's connection. Donations and
 * sponsorships are stored differently, so many tests cover both. A stored receipt is changed by
 * finding it, pressing Edit and saving again. Refused and failed saves must leave the tables as
 * they were and the typed receipt in place.
 */
#include <QDate>
#include <QRegularExpression>
#include <ado/recordset.h>
#include <ado/testing.h>

#include "LoginState.h"
#include "ModDataBase.h"
#include "ReceiptFixture.h"
#include "SponsorshipWindows.h"
#include "forms/Printing.h"

using namespace fenvaro;
using namespace fenvaro::sponsorship;

namespace {

const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

// A donation is spread over three tables: the header keeps who, where and what kind, the
// destination row keeps the receiver, and the money line keeps the amount, aim and notes.
TEST_F(ReceiptTest, ADonationIsStoredAsAHeaderADestinationRowAndAMoneyLineInCurrency12) {
  openScreen();
  fillDonation(QStringLiteral("000123"));
  // The chosen currency goes to the header, while the money line is expected to carry 12 whatever
  // is chosen here.
  screen->DCombCurrency.SetBoundText(QStringLiteral("2"));
  // The manager may be left out, and the destination row then holds null rather than zero or an
  // empty text.
  screen->DCombDeptManager.SetBoundText(QString());
  EXPECT_EQ(save(), kSaved);
  const long key = lastHeader();
  ado::Recordset h = core::Conn.Execute(QStringLiteral("select * from tblTransHeaders where Trans_Head_ID=") + QString::number(key));
  EXPECT_EQ(h("Trans_Code").toString(), QStringLiteral("000123"));
  EXPECT_EQ(h("Trans_Type").toString(), QStringLiteral("0"));
  EXPECT_EQ(h("Person_ID").toString(), QStringLiteral("101"));
  EXPECT_EQ(h("Dest_ID").toString(), QStringLiteral("2"));
  // The stored type and category equal the list positions the fixture picks, 1 and 2.
  EXPECT_EQ(h("DonType").toString(), QStringLiteral("1"));
  EXPECT_EQ(h("Doncat").toString(), QStringLiteral("2"));
  EXPECT_EQ(h("MoneyType").toString(), QStringLiteral("0"));
  EXPECT_EQ(h("Currency_Type_ID").toString(), QStringLiteral("2"));
  // These header columns belong to sponsorships. For a donation they must be null, because the
  // same facts are in the detail rows.
  EXPECT_TRUE(h("Dest_Employee_ID").isNull());
  EXPECT_TRUE(h("Donation_Money").isNull());
  EXPECT_TRUE(h("Donation_Aim_ID").isNull());
  EXPECT_EQ(h("BookNo").toString(), QStringLiteral("3"));
  // The first ten characters of the stored date are compared, so a time part after the day does
  // not matter.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where substr(Trans_Date, 1, 10)='") + QDate::currentDate().toString(Qt::ISODate) +
                  QStringLiteral("' and Trans_Head_ID=") + QString::number(key)),
            1);
  const QString k = QString::number(key);
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest where Trans_Header_ID=") + k + QStringLiteral(" and Dest_Employee_ID=22 and Dest_Manager_ID is null")), 1);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=") + k +
                  QStringLiteral(" and Donation_Money=150 and Donation_Aim_ID=1 and Currency_Type_ID=12 and Notes=N'ملاحظة'")),
            1);
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), 0);
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where Person_ID=101 and call=1")), 1);
  // After the save: a new receipt, numbered after the last one, printed on the Epson.
  EXPECT_EQ(screen->TxtModFlag.Text(), QStringLiteral("N"));
  // The next number keeps the six digits of the last one, because a shorter number such as 12345
  // is refused by the save.
  EXPECT_EQ(screen->txtMoneyDeliveryCode.Text(), QStringLiteral("000124"));
  EXPECT_EQ(forms::Printer::TestPagesPrinted(), 1);
  EXPECT_EQ(forms::Printer::Current(), QStringLiteral("EPSON LQ-350"));
}

// A sponsorship keeps its receiver, amount, aim and notes in the header itself and writes no
// destination row or money line. Its months go to their own table, where 17 November becomes
// 2026-11-01 and 3 December becomes 2026-12-01.
TEST_F(ReceiptTest, ASponsorshipIsStoredInItsHeaderWithItsMonthsAsFirstDaysOfMonth) {
  openScreen();
  fillSponsorship(QStringLiteral("000200"), kSponsor, {QDate(2026, 11, 17), QDate(2026, 12, 3)});
  screen->DCombDeptManager.SetBoundText(QString());
  // The apostrophe shows that the notes survive being put into SQL: unescaped, it would end the
  // text early and break the statement.
  screen->txtNotes.SetText(QStringLiteral("O'Brien"));
  EXPECT_EQ(save(), kSaved);
  const QString k = QString::number(lastHeader());
  ado::Recordset h = core::Conn.Execute(QStringLiteral("select * from tblTransHeaders where Trans_Head_ID=") + k);
  EXPECT_EQ(h("Trans_Type").toString(), QStringLiteral("20"));
  EXPECT_EQ(h("Dep_ID").toString(), QStringLiteral("2"));
  EXPECT_EQ(h("Dest_Employee_ID").toString(), QStringLiteral("22"));
  EXPECT_TRUE(h("Dest_Manager_ID").isNull());
  EXPECT_EQ(h("Donation_Money").toString(), QStringLiteral("150"));
  EXPECT_EQ(h("Donation_Aim_ID").toString(), QStringLiteral("1"));
  EXPECT_EQ(h("Notes_Money").toString(), QStringLiteral("O'Brien"));
  EXPECT_EQ(h("BounsValue").toString(), QStringLiteral("0"));
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest where Trans_Header_ID=") + k), 0);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=") + k), 0);
  // Stored in the database's one date form.
  ado::Recordset m = core::Conn.Execute(QStringLiteral("select substr(KfalaMonth, 1, 10) from tblTransKfalaMonthDetails where TransHead_ID=") + k +
                                        QStringLiteral(" order by KfalaMonth"));
  QStringList months;
  for (; !m.Eof(); m.MoveNext()) months << m(0).toString().left(10);
  EXPECT_EQ(months, (QStringList{QStringLiteral("2026-11-01"), QStringLiteral("2026-12-01")}));
}

// A row the database refuses fails the whole receipt with the save's own message, whichever
// it is: on the server the lines, the old lines' removal and the donor's mark go out without
// waiting for their answers, which come with a later read or the commit. Nothing of the
// receipt is written (an edited one stays as it was stored), the receipt stays on the screen
// as typed, and it saves once nothing refuses it.
TEST_F(ReceiptTest, ARowTheDatabaseRefusesFailsTheWholeReceiptEvenWhenItsAnswerComesLater) {
  const QDate oct(2026, 10, 1), nov(2026, 11, 1), dec(2026, 12, 1);
  // An empty condition refuses every row of that table and event. The December condition lets
  // October and November through first, so the refusal strikes when part of the receipt has
  // already been written.
  const struct {
    const char* what;
    bool sponsorship, edit;
    const char* table;
    const char* event;
    const char* condition;
  } cases[] = {
      {"a donation's money line", false, false, "tblTransDetailsMoney", "insert", ""},
      {"a donation's donor marked as called", false, false, "tblSuppClientDonator", "update", ""},
      {"a sponsorship's last month", true, false, "tblTransKfalaMonthDetails", "insert", "new.KfalaMonth >= '2026-12-01'"},
      {"an edited sponsorship's last month", true, true, "tblTransKfalaMonthDetails", "insert", "new.KfalaMonth >= '2026-12-01'"},
  };
  openScreen();
  // The counter is raised before use and follows three zeros, giving 000301 and so on, six digits
  // as the save requires.
  int number = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases reuse the same sponsor and months, so receipts of an earlier case must go or
    // October would be refused as already paid. The count of two stored months further down also
    // needs the old months gone along with their headers.
    exec(QStringLiteral("delete from tblTransHeaders"));
    exec(QStringLiteral("update tblSuppClientDonator set call=0"));
    const QString code = QStringLiteral("000") + QString::number(++number);
    QString state = QStringLiteral("N");
    // The edited receipt is first saved whole with two months, before any refusal is in place.
    // December is then added on the screen, so the failing save has stored rows that it must not
    // lose.
    if (c.edit) {
      fillSponsorship(code, kSponsor, {oct, nov});
      ASSERT_EQ(save(), kSaved);
      screen->FindRec(lastHeader());
      screen->CmdEdit_Click();
      screen->DTMonth.SetValue(dec);
      screen->AddMonthRow();
      state = QStringLiteral("E");
    } else if (c.sponsorship) {
      fillSponsorship(code, kSponsor, {oct, nov, dec});
    } else {
      fillDonation(code);
    }
    // The counts are taken after the first save of an edit and before the refusal is added, so
    // they describe exactly what the failing save has to leave behind.
    const long long headers = count(QStringLiteral("tblTransHeaders"));
    const long long months = count(QStringLiteral("tblTransKfalaMonthDetails"));
    const long long lines = count(QStringLiteral("tblTransDetailsMoney")) + count(QStringLiteral("tblDetailsDest"));
    const long long called = count(QStringLiteral("tblSuppClientDonator where call=1"));
    const QString table = QString::fromLatin1(c.table);
    addRefusal(QStringLiteral("refuse_row"), table, QString::fromLatin1(c.event), QStringLiteral("refused"),
               QString::fromLatin1(c.condition));
    EXPECT_EQ(save(), QStringLiteral("لقد فشلت عملية الحفظ"));
    // A single message is expected: the late answer of the database must not bring up a second
    // box.
    EXPECT_EQ(answers->Messages().size(), 1u);
    // A transaction left open would swallow the next save, and its counts would look right on this
    // connection alone.
    EXPECT_FALSE(core::Conn.InTransaction());
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), headers);
    EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), months);
    EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")) + count(QStringLiteral("tblDetailsDest")), lines);
    EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where call=1")), called);
    if (c.edit) {
      EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails where KfalaMonth < '2026-12-01'")), 2)
          << "the stored months are the stored receipt's still";
    }
    EXPECT_EQ(screen->TxtModFlag.Text(), state);
    EXPECT_EQ(screen->txtMoneyDeliveryCode.Text(), code);
    dropRefusal(QStringLiteral("refuse_row"), table);
    // Nothing is filled in again before this save, so it succeeds only if the failed one kept the
    // whole receipt on the screen.
    EXPECT_EQ(save(), kSaved);
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Code='") + code + QStringLiteral("'")), 1);
    // A donation adds no months and a new sponsorship adds three. An edit adds one, since two of
    // its three were already in the earlier count.
    EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), months + (c.sponsorship ? 3 - (c.edit ? 2 : 0) : 0));
  }
}

// A receipt's months are written without waiting for each one's answer: a sponsorship of
// twelve months waits for the database as often as one of a single month.
// The months a save counts as paid are the sponsor's own, on his sponsorship receipts of any
// home, whatever else the database holds.
TEST_F(ReceiptTest, TheMonthsCountedPaidAreTheSponsorsOnHisSponsorshipReceiptsOfEveryHome) {
  const QDate sep(2026, 9, 1), oct(2026, 10, 1), nov(2026, 11, 1), dec(2026, 12, 1);
  // These documents are written directly and lay out the ways a month can look paid: by the
  // sponsor in another home, by another donor, and a donation of the sponsor that pays no month.
  document(QStringLiteral("000600"), QStringLiteral("2026-10-02"), 20, {sep}, kSponsor, kOtherHome);
  document(QStringLiteral("000601"), QStringLiteral("2026-10-03"), 20, {oct, nov}, kOtherDonor);
  document(QStringLiteral("000602"), QStringLiteral("2026-10-04"), 0, {}, kSponsor);
  const struct {
    const char* what;
    QDate month;
    bool refused;
  } cases[] = {
      {"paid on his receipt of another home", sep, true},
      {"paid by another sponsor", oct, false},
      {"paid by another sponsor, on the same receipt", nov, false},
      {"paid by none", dec, false},
  };
  openScreen();
  int number = 610;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const long before = count(QStringLiteral("tblTransHeaders"));
    fillSponsorship(QStringLiteral("000") + QString::number(++number), kSponsor, {c.month});
    EXPECT_EQ(save(), c.refused ? QStringLiteral("عفوا لقد سبق تحصيل هذا الشهر") : kSaved);
    // A refused month must add no header. The refused receipt stays on the screen as a new one,
    // and the next case fills over it.
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), before + (c.refused ? 0 : 1));
  }
  // The months he paid on the receipts just saved count in turn.
  fillSponsorship(QStringLiteral("000620"), kSponsor, {QDate(2027, 1, 1), dec});
  // January 2027 is free, but the last case above has just paid December, so the second month is
  // the one refused.
  EXPECT_EQ(save(), QStringLiteral("عفوا لقد سبق تحصيل هذا الشهر"));
  // Row 0 is the heading, so row 2 is the second month typed.
  EXPECT_EQ(screen->FlxMonthes.Row(), 2);
}

// A save reads the sponsor's paid months through his receipts' indexes: never a pass over the
// months of every receipt, which at a society's size is most of the save's time.
TEST_F(ReceiptTest, TheSaveReadsTheSponsorsPaidMonthsThroughHisReceiptsAlone) {
  // The check below reads the plan wording of SQLite, which a server does not give.
  if (fenvaro::testing::OnServer()) GTEST_SKIP() << "the embedded engine's plans";
  document(QStringLiteral("000700"), QStringLiteral("2026-10-02"), 20, {QDate(2026, 9, 1)});
  // Another donor's month puts a row in the table that the sponsor's own lookup has no need to
  // read.
  document(QStringLiteral("000701"), QStringLiteral("2026-10-03"), 20, {QDate(2026, 9, 1)}, kOtherDonor);
  openScreen();
  fillSponsorship(QStringLiteral("000702"), kSponsor, {QDate(2026, 10, 1)});
  QStringList reads;
  // The hook gathers the selects that touch the paid months. The inserts of this receipt's months
  // name the same column, so they are kept out by the test on the first word.
  ado::onCommandForTests([&](const QString& command) {
    if (command.contains(QStringLiteral("KfalaMonth"), Qt::CaseInsensitive) ||
        command.contains(QStringLiteral("QryDonatorMonthes"), Qt::CaseInsensitive))
      if (command.trimmed().startsWith(QStringLiteral("select"), Qt::CaseInsensitive)) reads << command;
  });
  EXPECT_EQ(save(), kSaved);
  // The hook is removed before the plans are asked for, as it holds a reference to a local list
  // and would go on adding to it.
  ado::onCommandForTests({});
  // With no command caught the loop would check nothing and still pass.
  ASSERT_FALSE(reads.isEmpty());
  for (const QString& read : reads) {
    ado::Recordset plan = core::Conn.Execute(QStringLiteral("explain query plan ") + read);
    QStringList steps;
    // In the result of explain query plan, column 3 holds the text of the step.
    for (; !plan.Eof(); plan.MoveNext()) steps << plan.Fields(3).Value().toString();
    // SCAN means walking a whole table or index, and MATERIALIZE means building a view or subquery
    // in full before reading it. A lookup by key shows as SEARCH.
    for (const QString& step : steps)
      EXPECT_FALSE(step.startsWith(QStringLiteral("SCAN")) || step.startsWith(QStringLiteral("MATERIALIZE")))
          << read.toStdString() << "\n" << steps.join(u'\n').toStdString();
  }
}

// Each line a save writes goes through a statement kept compiled: a receipt saved after the
// first of its kind compiles none of its lines' writes, nor the rules their triggers run.
TEST_F(ReceiptTest, AReceiptSavedAfterTheFirstCompilesNoneOfItsLinesWrites) {
  if (fenvaro::testing::OnServer()) GTEST_SKIP() << "the embedded engine's compiled statements";
  openScreen();
  // One receipt of each kind is saved before the hook is set, because the first use of a statement
  // does have to compile it.
  fillDonation(QStringLiteral("000800"));
  ASSERT_EQ(save(), kSaved);
  fillSponsorship(QStringLiteral("000801"), kSponsor, {QDate(2026, 1, 1), QDate(2026, 2, 1)});
  ASSERT_EQ(save(), kSaved);
  QStringList compiled;
  ado::onCompileForTests([&](const QString& sql) { compiled << sql; });
  fillDonation(QStringLiteral("000802"));
  EXPECT_EQ(save(), kSaved);
  fillSponsorship(QStringLiteral("000803"), kSponsor, {QDate(2026, 3, 1), QDate(2026, 4, 1), QDate(2026, 5, 1)});
  EXPECT_EQ(save(), kSaved);
  ado::onCompileForTests({});
  // The rows are counted to show that the writes really took place: two months and then three, and
  // two donations with one line of each sort.
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), 5);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")), 2);
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest")), 2);
  // The pattern covers the three line tables, with or without a quote before the name. Inserts
  // into the header table may still compile and do not match.
  const QRegularExpression lineWrite(QStringLiteral("insert\\s+into\\s+\"?(tblTransDetailsMoney|tblDetailsDest|tblTransKfalaMonthDetails)\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
  ASSERT_FALSE(compiled.isEmpty()) << "the hook saw nothing compiled";
  for (const QString& sql : compiled) EXPECT_FALSE(lineWrite.match(sql).hasMatch()) << sql.toStdString();
}

// The waits of a save are measured as the difference of a running counter, once with one month and
// once with twelve, and must be equal.
TEST_F(ReceiptTest, ASponsorshipOfTwelveMonthsWaitsForTheDatabaseAsOftenAsOneOfOneMonth) {
  openScreen();
  fillSponsorship(QStringLiteral("000400"), kSponsor, {QDate(2025, 1, 1)});
  ASSERT_EQ(save(), kSaved);  // the tables known to the session
  // The next month is carried from call to call, since a month paid twice would be refused. The
  // first measured receipt takes January 2026 and the second takes February 2026 to January 2027.
  QDate next(2026, 1, 1);
  auto waitsOf = [&](const QString& code, int months) {
    QList<QDate> paid;
    for (int m = 0; m < months; ++m, next = next.addMonths(1)) paid << next;
    fillSponsorship(code, kSponsor, paid);
    // The counter is read after the form is filled, so the lookups made by filling do not count as
    // waits of the save.
    const long long before = ado::serverRoundTripsForTests();
    EXPECT_EQ(save(), kSaved);
    return ado::serverRoundTripsForTests() - before;
  };
  const long long one = waitsOf(QStringLiteral("000401"), 1);
  EXPECT_EQ(waitsOf(QStringLiteral("000402"), 12), one);
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), 1 + 1 + 12);
}

}  // namespace

namespace {

const QString kNoPrinter = QStringLiteral("عفوا يرجى التاكد من توصيل الطابعة");

// One way of spoiling a valid receipt and the message it must bring. Unless a case says otherwise,
// it starts from a donation and expects the information icon.
struct Check {
  const char* what;
  std::function<void(frmKfalaHomeIncome&)> spoil;
  const char* message;
  bool sponsorship = false;
  int icon = forms::vbInformation;
};

// Each case spoils one field of a valid receipt (and one field that a later check would
// refuse): the first check that fails speaks, in the order the checks run.
TEST_F(ReceiptTest, TheSaveChecksRefuseInTheirOrderWithTheirMessages) {
  // The amount is checked late, so blanking it as well proves that the earlier check spoke first.
  // Without a second fault a change in the order would go unseen.
  auto laterToo = [](frmKfalaHomeIncome& s) { s.txtMoneyAmount.SetText(QString()); };
  // The cases follow the order of the checks, and a new check belongs at its place among them. A
  // case may spoil only what the next fill sets again, because a refused receipt stays on the
  // screen and is filled over. The number 12345 is refused for its length, while the 000500 used
  // for valid receipts passes.
  const Check checks[] = {
      {"no Epson", [&](frmKfalaHomeIncome& s) {
         forms::Printer::SetTestPrinters({QStringLiteral("HP LaserJet")}, QString());
         s.txtBookNo.SetText(QString());
       }, "عفوا يرجى التاكد من توصيل الطابعة"},
      {"book", [&](frmKfalaHomeIncome& s) { s.txtBookNo.SetText(QString()); s.txtMoneyDeliveryCode.SetText(QString()); }, "يرجى تحديد رقم الدفتر"},
      {"home", [&](frmKfalaHomeIncome& s) { s.DCombHome.SetBoundText(QString()); laterToo(s); }, "يرجى اختيار اسم الدار"},
      {"number", [&](frmKfalaHomeIncome& s) { s.txtMoneyDeliveryCode.SetText(QStringLiteral("  ")); laterToo(s); }, "يرجى ادخال رقم ايصال استلام النقدية"},
      {"numeric", [&](frmKfalaHomeIncome& s) { s.txtMoneyDeliveryCode.SetText(QStringLiteral("12a456")); laterToo(s); }, "يرجى ادخال رقم ايصال استلام النقدية بقيمة عددية"},
      {"five digits", [&](frmKfalaHomeIncome& s) { s.txtMoneyDeliveryCode.SetText(QStringLiteral("12345")); laterToo(s); }, "عفوا يجب ان يكون رقم الايصال و نفس رقم الايصال المطبوع"},
      {"sponsorship aim", [&](frmKfalaHomeIncome& s) { s.DCombDonationAim.SetBoundText(QString::number(kKfalaAim)); laterToo(s); }, "عفوا لايجوز تسجيل كفالة فى ايصال تبرع"},
      {"kind", [&](frmKfalaHomeIncome& s) { s.OptIncomeType0.SetValue(false); s.txtPersonID.SetText(QString()); }, "عفوا يرجى تحديد نوع الايصال"},
      {"donor", [&](frmKfalaHomeIncome& s) { s.txtDonatorName.SetText(QStringLiteral("لا احد")); s.txtPersonID.SetText(QString()); laterToo(s); }, "يرجى اختيار اسم المتبرع"},
      {"amount", [&](frmKfalaHomeIncome& s) { laterToo(s); s.DCombReciever.SetBoundText(QString()); }, "يرجى ادخال قيمة مبلغ التبرع"},
      {"amount numeric", [&](frmKfalaHomeIncome& s) { s.txtMoneyAmount.SetText(QStringLiteral("1.2.3")); s.DCombReciever.SetBoundText(QString()); }, "يرجى ادخال قيمة مبلغ التبرع بقيمة عددية"},
      {"receiver", [&](frmKfalaHomeIncome& s) { s.DCombReciever.SetBoundText(QString()); s.DCKnownReading.SetBoundText(QString()); }, "يرجى اختيار الموظف مستلم التبرع"},
      {"knowing", [&](frmKfalaHomeIncome& s) { s.DCKnownReading.SetBoundText(QString()); s.DCombDonationAim.SetBoundText(QString()); }, "يرجى تحديد وسيلة التعارف"},
      {"aim", [&](frmKfalaHomeIncome& s) { s.DCombDonationAim.SetBoundText(QString()); s.cmbDonationType.SetListIndex(-1); }, "يرجى اختيار هدف التبرع"},
      {"type", [&](frmKfalaHomeIncome& s) { s.cmbDonationType.SetListIndex(-1); s.cmbDonCat.SetListIndex(-1); }, "يرجى تحديد نوع التبرع"},
      {"category", [&](frmKfalaHomeIncome& s) { s.cmbDonCat.SetListIndex(-1); s.DTPick.SetValue(QDate(2020, 1, 1)); }, "يرجى تحديد تصنيف التبرع"},
      {"months", [&](frmKfalaHomeIncome& s) { s.FlxMonthes.SetRows(1); }, "عفوا يرجى تحديد شهر او اشهر التحصيل", true},
  };
  openScreen();
  for (const Check& c : checks) {
    SCOPED_TRACE(c.what);
    // The first case takes the Epson away, and filling the form does not bring it back, so the
    // printers are set again for each case.
    forms::Printer::SetTestPrinters({QStringLiteral("EPSON LQ-350")}, dir.path());
    if (c.sponsorship)
      fillSponsorship(QStringLiteral("000500"));
    else
      fillDonation(QStringLiteral("000500"));
    c.spoil(*screen);
    EXPECT_EQ(save(), QString::fromUtf8(c.message));
    // The last message is read next, so the test stops here if there is none.
    ASSERT_FALSE(answers->Empty());
    EXPECT_EQ(answers->Last().icon, c.icon);
    EXPECT_TRUE(answers->Last().rightToLeft());
    // The count is zero in each case because no case of this test ever saves.
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 0);
    // A refused receipt stays on the screen as it was typed.
    EXPECT_EQ(screen->TxtModFlag.Text(), QStringLiteral("N"));
  }
}

// A number is taken per home, year and cheque mark, not per donor: the second donor is refused
// with the same number until the cheque box is ticked.
TEST_F(ReceiptTest, ANumberTakenInTheSameHomeYearAndChequeMarkIsRefusedItsTwinWithTheOtherMarkIsNot) {
  openScreen();
  fillDonation(QStringLiteral("000777"));
  ASSERT_EQ(save(), kSaved);
  fillDonation(QStringLiteral("000777"), kOtherDonor);
  EXPECT_EQ(save(), QStringLiteral("عفوا لقد سبق تسجيل هذا الايصال من قبل"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 1);
  screen->chkSk.SetValue(forms::vbChecked);
  EXPECT_EQ(save(), kSaved);
  // Each header has its own destination row and money line, though both share the number.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Code='000777'")), 2);
  // Joining on the header's key, not on the shared number, shows that the second money line
  // belongs to donor 104's receipt.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney m join tblTransHeaders h on h.Trans_Head_ID=m.Trans_Header_ID "
                                 "and h.Person_ID=104 and h.IsSk=1")),
            1);
  EXPECT_EQ(scalar(QStringLiteral("select count(distinct Trans_Header_ID) from tblTransDetailsMoney")).toString(),
            QStringLiteral("2"));
  // The same number in another home is free.
  fillDonation(QStringLiteral("000777"));
  // The home is changed after filling, since the fill chooses home 2. Employee 32 is picked
  // because the receiver should work in home 3.
  screen->DCombHome.SetBoundText(QString::number(kOtherHome));
  screen->DCombReciever.SetBoundText(QStringLiteral("32"));
  EXPECT_EQ(save(), kSaved);
}

// The printer is asked for when a new receipt is saved. Opening a stored one for a change leaves
// the print box unticked, and that save goes through with the HP alone.
TEST_F(ReceiptTest, ANewReceiptNeedsAnEpsonPrinterAChangedOneDoesNot) {
  openScreen();
  fillDonation(QStringLiteral("000010"));
  ASSERT_EQ(save(), kSaved);
  forms::Printer::SetTestPrinters({QStringLiteral("HP LaserJet")}, dir.path());
  screen->FindRec(lastHeader());
  screen->CmdEdit_Click();
  EXPECT_EQ(screen->chkPrint.Value(), forms::vbUnchecked);
  screen->txtMoneyAmount.SetText(QStringLiteral("200"));
  EXPECT_EQ(save(), kSaved);
  // No condition is needed, as the table holds the one money line of the changed receipt.
  EXPECT_EQ(text(QStringLiteral("select Donation_Money from tblTransDetailsMoney")), QStringLiteral("200"));
  fillDonation(QStringLiteral("000011"));
  EXPECT_EQ(save(), kNoPrinter);
}

// With the void box ticked, the aim, type and category may stay empty and are stored as null, and
// the amount is stored as zero.
TEST_F(ReceiptTest, AVoidReceiptNeedsNoAimTypeOrCategory) {
  openScreen();
  fillDonation(QStringLiteral("000020"), kVoid);
  screen->DCombDonationAim.SetBoundText(QString());
  screen->cmbDonationType.SetListIndex(-1);
  screen->cmbDonCat.SetListIndex(-1);
  // The box is ticked after the fill because ticking it puts the amount at 0.00 and turns printing
  // off. Filling afterwards would write 150 back.
  screen->chkDelEsal.SetValue(forms::vbChecked);
  EXPECT_EQ(screen->txtMoneyAmount.Text(), QStringLiteral("0.00"));
  EXPECT_EQ(screen->chkPrint.Value(), forms::vbUnchecked);
  EXPECT_EQ(save(), kSaved);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where DonType is null and Doncat is null")), 1);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Donation_Aim_ID is null and Donation_Money=0")), 1);
}

// Months are matched by month and not by day: 20 October collides with the stored 1 October. The
// grid then points at row 2, the second of the three months typed.
TEST_F(ReceiptTest, AMonthTheSponsorPaidOnAnotherReceiptIsRefusedWithThatRowChosen) {
  openScreen();
  fillSponsorship(QStringLiteral("000030"), kSponsor, {QDate(2026, 10, 1)});
  ASSERT_EQ(save(), kSaved);
  const long first = lastHeader();
  fillSponsorship(QStringLiteral("000031"), kSponsor, {QDate(2026, 9, 1), QDate(2026, 10, 20), QDate(2026, 11, 1)});
  EXPECT_EQ(save(), QStringLiteral("عفوا لقد سبق تحصيل هذا الشهر"));
  EXPECT_EQ(answers->Last().icon, 0);
  EXPECT_EQ(screen->FlxMonthes.Row(), 2);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 1);
  // The receipt being changed does not count against itself.
  screen->FindRec(first);
  // October is already stored under this same receipt. If the check did not leave out the receipt
  // being changed, no sponsorship could be saved again after an edit.
  screen->CmdEdit_Click();
  screen->DTMonth.SetValue(QDate(2026, 12, 1));
  screen->AddMonthRow();
  EXPECT_EQ(save(), kSaved);
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails where TransHead_ID=") + QString::number(first)), 2);
}

// Levels 2 and 3 are held to the four days after the month's end, so a March receipt passes on 4
// April and fails on 5 April. Level 1 is exempt, even for a receipt more than a year old.
TEST_F(ReceiptTest, ThePastMonthRuleHoldsUsersBelowTheGeneralManagers) {
  struct Case {
    int level;
    QDate server, receipt;
    bool refused;
  } const cases[] = {
      {3, QDate(2026, 4, 5), QDate(2026, 3, 31), true},  {3, QDate(2026, 4, 4), QDate(2026, 3, 31), false},
      {2, QDate(2026, 1, 5), QDate(2025, 12, 15), true}, {2, QDate(2026, 3, 3), QDate(2026, 1, 10), true},
      {1, QDate(2026, 3, 3), QDate(2025, 1, 10), false},
  };
  // The whole text is compared, including the line break and the two spaces after it.
  const QString late = QStringLiteral("عفوا لايجوز اضافة ايصالات للشهر\r\n  بعد انتهائه باكثر من اربعة ايام");
  int n = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    login(0, c.level, kReceiver);
    openScreen();
    // The server date is set by hand so that the outcome does not depend on the day the test runs.
    screen->SetServerDateForTests(c.server);
    fillDonation(QStringLiteral("0000") + QString::number(n++));
    // The receipt date comes after the fill, which sets it to today.
    screen->DTPick.SetValue(c.receipt);
    const QString said = save();
    if (c.refused) {
      EXPECT_EQ(said, late);
      EXPECT_EQ(answers->Last().icon, 0);
    } else {
      EXPECT_EQ(said, kSaved);
    }
  }
}

TEST_F(ReceiptTest, AFailingCallCentreUpdateRollsTheWholeReceiptBackAndKeepsItOnScreen) {
  openScreen();
  // The home's office is one the call centre does not know.
  exec(QStringLiteral("update offices set officeid=99 where dovekid=2"));
  // Office 11 stays in the table but belongs to no home, so that the second half of the test can
  // point the home at it again.
  exec(QStringLiteral("insert into offices (officeid, officename, dovekid) values (11, N'مكتب', null)"));
  exec(QStringLiteral("drop view vwGetOfficeID"));
  // The view is replaced by one that gives home 2 the office 98, which is not among the offices.
  // The update of the waiting calls then fails after the receipt's own rows are written.
  exec(QStringLiteral("create view vwGetOfficeID as select 98 as officeid, 2 as dovekid"));
  fillSponsorship(QStringLiteral("000060"), kSponsor, {QDate(2026, 10, 1)});
  EXPECT_EQ(save(), QStringLiteral("لقد فشلت عملية الحفظ"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 0);
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), 0);
  // The donor's mark is part of the same transaction and must be undone with the rest.
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where call=1")), 0);
  EXPECT_EQ(screen->TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(screen->txtMoneyDeliveryCode.Text(), QStringLiteral("000060"));
  // Two rows are the heading and the one month typed, so the grid was kept too.
  EXPECT_EQ(screen->FlxMonthes.Rows(), 2);
  // With the office known the same receipt saves and closes the calls waiting for the donor.
  exec(QStringLiteral("drop view vwGetOfficeID"));
  exec(QStringLiteral("create view vwGetOfficeID as select 11 as officeid, 2 as dovekid"));
  // The phone is the mobile of sponsor 102 and the office is the one the view now gives, so this
  // waiting call is the one the save has to close.
  exec(QStringLiteral("insert into oldcalls (officeid, Phone, isCanceled, comempname) values (11, '01112345678', 0, N'هالة')"));
  EXPECT_EQ(save(), kSaved);
  EXPECT_EQ(count(QStringLiteral("oldcalls where isCanceled=1")), 1);
}

// The same header is rewritten in place. Its sponsorship columns are set back to null, its months
// are removed, and a destination row and a money line take their place.
TEST_F(ReceiptTest, ASponsorshipChangedIntoADonationKeepsItsKeyAndTradesItsMonthsForDetailRows) {
  openScreen();
  fillSponsorship(QStringLiteral("000070"), kSponsor, {QDate(2026, 10, 1)});
  ASSERT_EQ(save(), kSaved);
  const QString key = QString::number(lastHeader());
  screen->FindRec(key.toLong());
  screen->CmdEdit_Click();
  // The fields are changed one by one because the fixture's fill would press New on a screen in
  // edit mode and start another receipt, losing the key under test.
  screen->OptIncomeType0.SetValue(true);
  screen->txtPersonID.SetText(QString::number(kDonor));
  screen->txtDonatorName.SetText(QStringLiteral("محمد عبد الرحمن"));
  screen->DCombDonationAim.SetEnabled(true);
  screen->DCombDonationAim.SetBoundText(QString::number(kAim));
  screen->cmbDonationType.SetListIndex(0);
  screen->cmbDonCat.SetListIndex(0);
  EXPECT_EQ(save(), kSaved);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 1);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Head_ID=") + key +
                  QStringLiteral(" and Trans_Type=0 and Dest_Employee_ID is null and Dest_Manager_ID is null and "
                                 "Donation_Money is null and Donation_Aim_ID is null")),
            1);
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), 0);
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest where Trans_Header_ID=") + key), 1);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=") + key), 1);
}

// The receipts of the demo database, each opened for a change and saved as it stands: a
// stored receipt keeps its way of knowing, which the screen does not let a change choose again.
class DemoReceipts : public ReceiptTest {
 protected:
  // The base setup is called directly, passing over the one in ReceiptTest, so its homes,
  // employees and donors are not added to the demo data and its key constants do not apply here.
  // The inherited teardown still undoes the printers and windows. Login is at level 1, which the
  // past month rule does not hold, so old receipts can be saved again.
  void SetUp() override {
    DatabaseTest::SetUp();
    forms::Printer::SetTestPrinters({QStringLiteral("EPSON LQ-350")}, dir.path());
    ASSERT_TRUE(startProgramDemoDatabase(QStringLiteral("demo.db")));
    login(0, 1, 1);
    RegisterSponsorshipWindows();
  }
};

TEST_F(DemoReceipts, EveryDemoReceiptSavesAgainAsItStands) {
  // The way of knowing is required by the save and cannot be chosen during a change, so a stored
  // receipt without one could not be saved again.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type in (0, 20) and KnowningMethod_ID is null")), 0);
  openScreen();
  ado::Recordset receipts = conn().Execute(
      QStringLiteral("select Trans_Head_ID, Trans_Code from tblTransHeaders where Trans_Type in (0, 20) order by Trans_Head_ID"));
  int seen = 0;
  for (; !receipts.Eof(); receipts.MoveNext(), ++seen) {
    const long key = receipts.Fields(0).Value().toString().toLong();
    SCOPED_TRACE(receipts.Fields(1).Value().toString().toStdString());
    screen->FindRec(key);
    // This confirms that the wanted receipt was loaded; otherwise the save below could succeed on
    // a different one.
    ASSERT_EQ(screen->TxtID.Text(), QString::number(key));
    screen->CmdEdit_Click();
    EXPECT_EQ(save(), kSaved);
  }
  // A floor on the number of receipts keeps the test from passing on an empty or shortened demo
  // database.
  EXPECT_GE(seen, 7);
}

}  // namespace
