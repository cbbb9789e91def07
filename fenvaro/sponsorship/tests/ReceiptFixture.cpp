/*
 * Prepares the database, printers, login and screen that the receipt tests run against. Setup
 * seeds rows under fixed keys that match the fixture's key constants, then logs in and registers
 * the windows. A test opens the screen first, because the fill and save helpers work through the
 * pointer that opening sets. It then fills a valid receipt, may spoil or change fields, and saves.
 * Documents can also be written straight into the tables, past the checks of the screen.
 */
#include "ReceiptFixture.h"

#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "SponsorshipWindows.h"
#include "forms/Printing.h"

using namespace fenvaro;

// The base setup runs first because the temporary directory and the database helpers come from it.
// A failed ASSERT_TRUE leaves this method at once, so no rows are seeded into a database that did
// not start.
void ReceiptTest::SetUp() {
  DatabaseTest::SetUp();
  forms::Printer::SetTestPrinters({QStringLiteral("HP LaserJet"), QStringLiteral("EPSON LQ-350")}, dir.path());
  ASSERT_TRUE(startProgramDatabase(QStringLiteral("receipts.db")));
  exec(QStringLiteral(
      "insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values "
      "(1, '1', N'الادارة الرئيسية', 1, -1), (2, '2', N'دار الامل', 2, 0), (3, '3', N'دار الرحمة', 2, 0)"));
  // Employees 21 to 23 work in home 2, and 31 and 32 in home 3. A test that moves a receipt to
  // home 3 therefore picks its receiver from the second group, not kReceiver.
  exec(QStringLiteral(
      "insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values "
      "(21, '21', N'مدير الدار', 4, 2), (22, '22', N'خالد حسن', 1, 2), (23, '23', N'هالة مصطفى', 1, 2), "
      "(31, '31', N'مدير الرحمة', 4, 3), (32, '32', N'محمد عادل', 1, 3)"));
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values "
                      "(1, N'مدير', 'admin', 1, 1)"));
  // Clearing the list first keeps key 1 free and leaves known rows, whatever the new database was
  // filled with.
  exec(QStringLiteral("delete from tblKnowledgeWay"));
  exec(QStringLiteral("insert into tblKnowledgeWay (Knowledge_ID, KnowledgeName, KnowledgeType) values (1, N'صديق', 1)"));
  exec(QStringLiteral("delete from tblDonations"));
  exec(QStringLiteral("insert into tblDonations (Don_ID, Don_Name) values (1, N'صدقة جارية'), (2, N'كفالة أيتام')"));
  exec(QStringLiteral("insert into tblDonatStatus (DonStatus_ID, DonStatusName) values (1, N'كفالة يتيم')"));
  exec(QStringLiteral(
      "insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, KfalaValue, DepID, PhoneHome, "
      "Mobile, Address) values "
      "(101, '1', N'محمد عبد الرحمن', 1, null, 2, '0222345678', '01001234567', N'شارع شبرا'), "
      "(102, '2', N'عادل سعيد', 1, 150, 2, '', '01112345678', N'العنوان القديم#شارع عباس العقاد'), "
      "(103, '3', N'لاغى', 1, null, 2, '', '', null), "
      "(104, '4', N'سلوى احمد', 1, null, 2, '', '', N'الدقى')"));
  exec(QStringLiteral("insert into offices (officeid, officename, dovekid) values (11, N'مكتب دار الامل', 2)"));
  login(0, 1, 1);
  sponsorship::RegisterSponsorshipWindows();
}

void ReceiptTest::TearDown() {
  DatabaseTest::TearDown();
  forms::Printer::ClearTestPrinters();
  core::UnregisterWindowsForTest();
}

// Inserts the header with `home` in both Dest_ID and Dep_ID, since the marker %5 stands twice. The
// key is read back as the highest one in the table, before the months are attached to it. Months
// are stored as given, so callers pass first days of months.
long ReceiptTest::document(const QString& code, const QString& date, int kind, const QList<QDate>& months, long person,
                           long home) {
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, Dest_ID, Dep_ID) "
                      "values ('%1', %2, %3, '%4', %5, %5)")
           .arg(code)
           .arg(person)
           .arg(kind)
           .arg(date)
           .arg(home));
  const long key = lastHeader();
  for (const QDate& m : months)
    exec(QStringLiteral("insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values (%1, '%2')")
             .arg(key)
             .arg(m.toString(Qt::ISODate)));
  return key;
}

void ReceiptTest::login(long home, int secLevel, long employee) {
  core::CurrentUserID = QStringLiteral("1");
  core::CurrentDepID = QString::number(home);
  core::CurrentSecLevel = QString::number(secLevel);
  core::CurrentEmpID = QString::number(employee);
}

sponsorship::frmKfalaHomeIncome& ReceiptTest::openScreen() {
  auto& f = forms::Form::Instance<sponsorship::frmKfalaHomeIncome>();
  f.Show();
  screen = &f;
  return f;
}

namespace {
// Sets the fields that both kinds of receipt share. The name is looked up from the donor's key so
// that the two agree, and the receiver and manager both belong to home 2, which is chosen here.
void fillCommon(sponsorship::frmKfalaHomeIncome& s, const QString& number, long donor) {
  s.DCombHome.SetBoundText(QStringLiteral("2"));
  s.txtMoneyDeliveryCode.SetText(number);
  s.txtBookNo.SetText(QStringLiteral("3"));
  s.txtPersonID.SetText(QString::number(donor));
  s.txtDonatorName.SetText(
      core::Conn.Execute(QStringLiteral("select Person_Name from tblSuppClientDonator where Person_ID=") +
                         QString::number(donor))
          .Fields(0)
          .Value()
          .toString());
  s.txtMoneyAmount.SetText(QStringLiteral("150"));
  s.DCombReciever.SetBoundText(QString::number(ReceiptTest::kReceiver));
  s.DCombDeptManager.SetBoundText(QString::number(ReceiptTest::kManager));
  s.DCKnownReading.SetBoundText(QString::number(ReceiptTest::kKnowing));
  s.DTPick.SetValue(QDate::currentDate());
}
}  // namespace

// New is pressed unless the screen is already on a new receipt. A refused receipt is thus filled
// over in place, and a field not set here keeps what an earlier step left in it.
void ReceiptTest::fillDonation(const QString& number, long donor) {
  auto& s = *screen;
  if (s.TxtModFlag.Text() != QLatin1String("N")) s.cmdNew_Click();
  s.OptIncomeType0.SetValue(true);
  fillCommon(s, number, donor);
  s.DCombDonationAim.SetBoundText(QString::number(kAim));
  s.cmbDonationType.SetListIndex(1);
  s.cmbDonCat.SetListIndex(2);
  s.txtNotes.SetText(QStringLiteral("ملاحظة"));
}

// With no months given the grid is left as it stands. Otherwise it is cut back to its heading row
// and each month is added through the date box, so the first month is in row 1.
void ReceiptTest::fillSponsorship(const QString& number, long sponsor, const QList<QDate>& months) {
  auto& s = *screen;
  if (s.TxtModFlag.Text() != QLatin1String("N")) s.cmdNew_Click();
  s.OptIncomeType1.SetValue(true);
  fillCommon(s, number, sponsor);
  s.DCombDonationAim.SetBoundText(QString::number(kStatus));
  if (!months.isEmpty()) {
    s.FlxMonthes.SetRows(1);
    for (const QDate& m : months) {
      s.DTMonth.SetValue(m);
      s.AddMonthRow();
    }
  }
}

// Old messages are cleared first, so the answer cannot be one left from an earlier save.
QString ReceiptTest::save() {
  answers->Clear();
  screen->cmdSave_Click();
  return lastText();
}
