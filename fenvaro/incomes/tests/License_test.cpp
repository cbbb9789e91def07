// The money-gathering licences: the checks of a save in their order, one number a year
// counted by the year of the first day, and a saved licence that can be edited at once.
#include "IncomesFixture.h"
#include "frmMoneyLicense.h"

using fenvaro::incomes::frmMoneyLicense;

namespace {

// Adds licences in two ways: straight into the table, past the checks, for those that must already
// exist, and through the screen for those under test.
class Licenses : public IncomesTest {
 protected:
  void addLicense(const QString& code, const QString& from) {
    // The one date serves as both first and last day, since the rule under test looks at the first
    // day alone.
    exec(QStringLiteral("insert into tblMoneyLicense (Lic_Code, Lic_Date_From, Lic_Date_To, Notes) values ('%1', '%2', '%2', '')")
             .arg(code, from));
  }
  // A new licence typed and saved; answers the last message.
  QString saveNew(frmMoneyLicense& f, const QString& code, const QDate& from) {
    // New is pressed each time, so a number or date left by a refused save does not carry over.
    f.cmdNew_Click();
    f.txtLicenseCode.SetText(code);
    f.DTPickFrom.SetValue(from);
    f.cmdSave_Click();
    return lastText();
  }
};

const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kTaken = QStringLiteral("عفوا لقد تم إدخال كود الترخيص من قبل");

TEST_F(Licenses, TheChecksOfASaveComeInOrderAndKeepTheScreenNew) {
  auto& f = open<frmMoneyLicense>();
  // Spaces alone count as no number. The last code is all digits but lies beyond the range of a
  // 32-bit integer, and it gets the same message as one with a letter in it.
  struct Case {
    QString code;
    QString message;
  } cases[] = {
      {QStringLiteral("  "), QStringLiteral("يرجى ادخال كود الترخيص")},
      {QStringLiteral("12a"), QStringLiteral("يرجى ادخال كود الترخيص بقيمة عددية")},
      {QStringLiteral("99999999999"), QStringLiteral("يرجى ادخال كود الترخيص بقيمة عددية")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saveNew(f, c.code, QDate(2026, 3, 1)), c.message) << c.code.toStdString();
    // A refused save must leave the screen in mode N, so that the user can correct the number and
    // save again.
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  }
  EXPECT_EQ(count(QStringLiteral("tblMoneyLicense")), 0);
}

// The check compares the value of the number within the year of the first day, not the text and
// not whether the periods overlap. So 007 and 7.2 both clash with the 7 of 2025, while 7 is free
// again from 1 January 2026.
TEST_F(Licenses, ANumberIsGivenOnceACalendarYearCountedAsANumber) {
  // At half past three on 31 December this licence lies after a year's end taken as midnight of
  // that day, so a range that stopped there would miss it.
  addLicense(QStringLiteral("7"), QStringLiteral("2025-12-31 15:30:00"));  // the last day, with a time of day
  auto& f = open<frmMoneyLicense>();
  struct Case {
    QString code;
    QDate from;
    QString message;
  } cases[] = {
      {QStringLiteral("7"), QDate(2025, 2, 1), kTaken},     // the same year, periods apart
      {QStringLiteral("007"), QDate(2025, 6, 1), kTaken},   // 007 is 7
      {QStringLiteral("7.2"), QDate(2025, 6, 1), kTaken},   // rounded to 7
      {QStringLiteral("7"), QDate(2026, 1, 1), kSaved},     // the next year
      {QStringLiteral("8"), QDate(2025, 12, 31), kSaved},   // another number
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saveNew(f, c.code, c.from), c.message) << c.code.toStdString() << " " << c.from.toString().toStdString();
    if (c.message == kTaken) {
      // A number already taken is wiped from the box, so it cannot be saved again by mistake.
      EXPECT_TRUE(f.txtLicenseCode.Text().isEmpty());
    }
  }
  // The licence added at the start and the two accepted ones; the three refused left nothing.
  EXPECT_EQ(count(QStringLiteral("tblMoneyLicense")), 3);
  EXPECT_EQ(count(QStringLiteral("tblMoneyLicense where Lic_Code='7' and Lic_Date_From='2026-01-01'")), 1);
}

// After a save this screen stays on the new licence in mode R. It must show the key the database
// gave, because the edit that follows finds its row by it.
TEST_F(Licenses, ASavedLicenseShowsItsKeyAndKeepsItsOwnNumberOnEdit) {
  auto& f = open<frmMoneyLicense>();
  ASSERT_EQ(saveNew(f, QStringLiteral("15"), QDate(2026, 4, 1)), kSaved);
  const long key = scalar(QStringLiteral("select Lic_ID from tblMoneyLicense")).toString().toLong();
  EXPECT_EQ(f.TxtID.Text().toLong(), key);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_TRUE(f.CmdEdit.Enabled());
  f.CmdEdit_Click();
  f.txtNotes.SetText(QStringLiteral("تجديد"));
  f.cmdSave_Click();
  // The number 15 is in use in 2026 by this very licence, so the check has to leave the edited row
  // out.
  EXPECT_EQ(lastText(), kSaved);
  EXPECT_EQ(scalar(QStringLiteral("select Notes from tblMoneyLicense")).toString(), QStringLiteral("تجديد"));
  EXPECT_EQ(count(QStringLiteral("tblMoneyLicense")), 1);
}

// The same deletion is tried while a receipt line names the licence and again once the line is
// gone. The answer is yes both times, so it is the link and not the user that stops the first.
TEST_F(Licenses, ALicenseThatAReceiptNamesIsNotDeletedAndTheOnlyOneLeavesAnEmptyScreen) {
  // Added before the screen opens, so the screen starts on it and its key can be read from there.
  addLicense(QStringLiteral("3"), QStringLiteral("2026-01-10"));
  auto& f = open<frmMoneyLicense>();
  ASSERT_EQ(f.txtLicenseCode.Text(), QStringLiteral("3"));
  const long lic = f.TxtID.Text().toLong();
  const long head = addDocument(4, QStringLiteral("1"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, MoneyGat_License_ID) values (%1, %2)").arg(head).arg(lic));
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى"));
  EXPECT_EQ(count(QStringLiteral("tblMoneyLicense")), 1);

  // The line that names the licence has to go with its header; otherwise the second deletion would
  // be refused as well.
  exec(QStringLiteral("delete from tblTransHeaders"));
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تم حذف هذا السجل"));
  EXPECT_EQ(count(QStringLiteral("tblMoneyLicense")), 0);
  EXPECT_TRUE(f.txtLicenseCode.Text().isEmpty());
  // With no licence left, a new one can be begun, but there is nothing to edit or delete.
  EXPECT_TRUE(f.cmdNew.Enabled());
  EXPECT_FALSE(f.CmdEdit.Enabled());
  EXPECT_FALSE(f.CmdDelete.Enabled());
}

// The rule is held by the database itself, since the insert does not pass through a screen. The
// header is a real one, so the unknown licence 99 is the sole reason for the error.
TEST_F(Licenses, AReceiptCannotNameALicenseThatDoesNotExist) {
  const long head = addDocument(4, QStringLiteral("1"));
  EXPECT_THROW(exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, MoneyGat_License_ID) values (%1, 99)").arg(head)),
               ado::Error);
}

}  // namespace
