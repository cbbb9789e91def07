/*
 * Runs the entry screen for money-gathering licences: the base screen calls the overrides here to
 * show a record, check the entry and write it back. A save passes through CheckFields, which reads
 * the number and hands it to CheckLicenseCode, and later through WriteFields, which repeats the
 * uniqueness test before it fills the recordset. Both tests rest on LicenseNumberTaken, so they
 * apply one rule. The first refuses by returning false, the second by throwing.
 */
#include "frmMoneyLicense.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "BankLists.h"
#include "IncomeCommon.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"

namespace fenvaro::incomes {

namespace {

dataentry::ScreenSettings settings() {
  dataentry::ScreenSettings s;
  s.screenId = 16;
  s.source = QStringLiteral("select * from tblMoneyLicense");
  s.keyColumn = QStringLiteral("Lic_ID");
  s.opening = dataentry::Opening::StateThenShowFirst;
  s.afterSave = dataentry::AfterSave::Browse;
  return s;
}

const QString kTaken = QStringLiteral("عفوا لقد تم إدخال كود الترخيص من قبل");

}  // namespace

// Counts the licences that share the number and whose first day falls in the year. The upper bound
// is the next 1 January, left out: for 2026, a licence starting 31 December 2026 at 18:00 counts
// and one starting 1 January 2027 does not. The record with `exceptKey` is passed over, so an
// edited licence does not clash with itself.
bool LicenseNumberTaken(long code, int year, long exceptKey) {
  // The year runs to the end of 31 December: a first day stored with a time of day counts.
  const QString sql = QStringLiteral("select count(*) as n from tblMoneyLicense where Lic_Code=%1 AND Lic_Date_From >= %2 "
                                     "AND Lic_Date_From < %3 AND NOT(Lic_ID = %4)")
                          .arg(code)
                          .arg(ado::sqlDate(QDate(year, 1, 1)), ado::sqlDate(QDate(year + 1, 1, 1)))
                          .arg(exceptKey);
  ado::Recordset rs = core::Conn.Execute(sql);
  return !rs.Eof() && rs("n").toString().toLongLong() > 0;
}

frmMoneyLicense::frmMoneyLicense()
    : DataEntryScreen(QStringLiteral("frmMoneyLicense"), settings()),
      FrameLicenseInfo(*this, QStringLiteral("FrameLicenseInfo"), QStringLiteral(" بيانات ترخيص جمع المال ")),
      lblLicenseCode(FrameLicenseInfo, QStringLiteral("lblLicenseCode"), QStringLiteral("رقم الترخيص :")),
      txtLicenseCode(FrameLicenseInfo, QStringLiteral("txtLicenseCode")),
      lblFrom(FrameLicenseInfo, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(FrameLicenseInfo, QStringLiteral("DTPickFrom")),
      lblTo(FrameLicenseInfo, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(FrameLicenseInfo, QStringLiteral("DTPickTo")),
      lblNotes(FrameLicenseInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameLicenseInfo, QStringLiteral("txtNotes")) {
  SetCaption(QStringLiteral("تراخيص جمع المال"));
  // Gives the base screen the same text and field for a refusal by the database itself, so that
  // the user reads one message whichever test catches the number.
  RefusedByDatabaseAs(kTaken, &txtLicenseCode);
  CmdSearch.SetVisible(false);
  DTPickFrom.SetValue(QDate::currentDate());
  DTPickTo.SetValue(QDate::currentDate());
  // Undo returns to browsing with an empty screen; a move shows a licence again.
  CmdUndo.Click += [this] {
    TxtID.SetText(QStringLiteral("a"));
    core::ClearControls(*this);
  };
  FrameLicenseInfo.Arrange(R"(lblLicenseCode txtLicenseCode
                              lblFrom DTPickFrom lblTo DTPickTo
                              lblNotes txtNotes:3)");
  ArrangeScreen(QStringLiteral("FrameLicenseInfo"));
}

void frmMoneyLicense::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  txtLicenseCode.SetText(rs("Lic_Code").toString());
  // An empty or unreadable date is not handed to the picker, which needs a valid one.
  if (const QDate d = banks::DateOf(rs("Lic_Date_From").Value()); d.isValid()) DTPickFrom.SetValue(d);
  if (const QDate d = banks::DateOf(rs("Lic_Date_To").Value()); d.isValid()) DTPickTo.SetValue(d);
  TxtID.SetText(rs("Lic_ID").toString());
  txtNotes.SetText(rs("Notes").toString());
}

bool frmMoneyLicense::CheckFields() {
  const QString code = txtLicenseCode.Text().trimmed();
  if (code.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال كود الترخيص"), &txtLicenseCode);
  // The number must parse before the query is built, since it goes into the SQL as a bare number.
  const auto number = WholeNumber(code);
  if (!number) {
    txtLicenseCode.SetText(QString());
    return Refuse(QStringLiteral("يرجى ادخال كود الترخيص بقيمة عددية"), &txtLicenseCode);
  }
  // Only the first day's year matters here: a licence from December 2026 to March 2027 is tested
  // under 2026.
  return CheckLicenseCode(*number, DTPickFrom.Value().year());
}

// A missing connection or a failed query also answers false: when the number cannot be tested, the
// save must not go on as if it were free.
bool frmMoneyLicense::CheckLicenseCode(long code, int year) {
  if (!ConnOpen()) return false;
  try {
    if (!LicenseNumberTaken(code, year, ShownKey())) return true;
    txtLicenseCode.SetText(QString());
    return Refuse(kTaken, &txtLicenseCode);
  } catch (const std::exception&) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
}

void frmMoneyLicense::WriteFields() {
  const QString code = txtLicenseCode.Text().trimmed();
  // Tested again inside the write's transaction, which holds the write lock: another copy
  // of the program cannot store the same number in between.
  if (LicenseNumberTaken(WholeNumber(code).value_or(0), DTPickFrom.Value().year(),
                         TxtModFlag.Text() == QLatin1String("E") ? ShownKey() : 0)) {
    txtLicenseCode.SetText(QString());
    // WriteFields returns nothing, so an exception is its way to stop the write; it carries the
    // message and the field to return to. It is thrown before any field of the recordset is set.
    throw dataentry::SaveRefused(kTaken, &txtLicenseCode);
  }
  ado::Recordset& rs = FormRecordset();
  rs("Lic_Code") = vb::Variant(code);
  rs("Lic_Date_From") = vb::Variant(DTPickFrom.Value());
  rs("Lic_Date_To") = vb::Variant(DTPickTo.Value());
  rs("User_ID") = vb::Variant(static_cast<long long>(dataentry::Val(core::CurrentUserID)));
  rs("Notes") = vb::Variant(txtNotes.Text().trimmed());
}

}  // namespace fenvaro::incomes
