/*
 * Five screens build SQL condition text for the sponsor and donor reports and hand it to the
 * matching ClsReport method. The show button calls BuildRequest, which only reads the controls;
 * where a field is required, it can return a refusal text instead of a condition, and the click
 * handler passes that to Refuse with the field concerned. The account screen also keeps a
 * sponsor's code and name in step through two handlers that look each other's value up in the
 * database. The donors' screen alone supplies a database write, which carries its date to the
 * report.
 */
#include "SponsorReportForms.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"

namespace fenvaro::reportforms {

using reports::KeyNumber;
using reports::Number;

namespace {

// The result goes into the SQL without quotes. Both callers first refuse a year that is empty
// after trimming, so a blank box does not get this far.
QString YearOf(const forms::TextBox& year) { return Number(year.Text().trimmed()); }

}  // namespace

// ---- The sponsors' data ----

FrmRepDonatorKfalaData::FrmRepDonatorKfalaData()
    : OperationsReportForm(QStringLiteral("FrmRepDonatorKfalaData"), QStringLiteral("تقرير بيانات الكفلاء"), true),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("طباعة")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")) {
  UsesHomeList(DCombHome, HomeList::FirstHome);
  CmdShow.Click += [this] { CmdShow_Click(); };
  CmdExit.Click += [this] { exit(); };
  Arrange("lblHome DCombHome:2\n> CmdShow CmdExit");
  Resize(420, 120);
}

ReportRequest FrmRepDonatorKfalaData::BuildRequest() const {
  ReportRequest r;
  // The clause begins with " and", so this text can only follow a condition that the report's
  // query already has.
  r.sqlWhere = QStringLiteral(" ") + HomeClause(DCombHome, QStringLiteral(" and DepID="));
  return r;
}

// No field is required on this screen, so there is no refusal to look for.
void FrmRepDonatorKfalaData::CmdShow_Click() {
  HandOver(BuildRequest().sqlWhere, {}, {}, [](reports::ClsReport& rep) { rep.ShowDonatorKfalaData(); });
}

// ---- The yearly collection ----

FrmRepKfalaYearly::FrmRepKfalaYearly()
    : OperationsReportForm(QStringLiteral("FrmRepKfalaYearly"), QStringLiteral("تقرير الكفالات السنوى"), true),
      lblYear(*this, QStringLiteral("lblYear"), QStringLiteral("سنة الكفالة")),
      txtYear(*this, QStringLiteral("txtYear")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("طباعة")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")) {
  UsesHomeList(DCombHome, HomeList::FirstHome);
  core::FilterInput(txtYear, core::kCode);
  CmdShow.Click += [this] { CmdShow_Click(); };
  CmdExit.Click += [this] { exit(); };
  Arrange("lblYear txtYear\nlblHome DCombHome:2\n> CmdShow CmdExit");
  Resize(420, 150);
}

ReportRequest FrmRepKfalaYearly::BuildRequest() const {
  ReportRequest r;
  // A year made only of spaces counts as missing. The request then goes back with the refusal
  // alone, its condition and title empty.
  if (txtYear.Text().trimmed().isEmpty()) {
    r.refusal = kNoYear;
    return r;
  }
  // DepID<>0 opens the condition so that whatever follows can begin with " and".
  r.sqlWhere = QStringLiteral("DepID<>0 ") + HomeClause(DCombHome, QStringLiteral(" and DepID=")) +
               QStringLiteral(" and YearThseal=") + YearOf(txtYear);
  r.repTitle = YearOf(txtYear);
  return r;
}

void FrmRepKfalaYearly::CmdShow_Click() {
  const ReportRequest r = BuildRequest();
  // Has to come before HandOver: a refused request has an empty condition, which would not limit
  // the report to a year.
  if (!r.refusal.isEmpty()) return Refuse(r.refusal, txtYear);
  // The callback holds r by reference, so it may be used only while this method is running.
  HandOver(r.sqlWhere, {}, {}, [&r](reports::ClsReport& rep) { rep.ShowThseelKfalaYearlyRep(r.repTitle, QString()); });
}

// ---- The sponsorships summed by home over months ----

frmRepKfalaTotal::frmRepKfalaTotal()
    : OperationsReportForm(QStringLiteral("frmRepKfalaTotal"), QStringLiteral("تقرير مجمع الكفالات")),
      Frame1(*this, QStringLiteral("Frame1"), QStringLiteral("الفترة :")),
      lblFrom(Frame1, QStringLiteral("lblFrom"), QStringLiteral("من")),
      dtFrom(Frame1, QStringLiteral("dtFrom")),
      lblTo(Frame1, QStringLiteral("lblTo"), QStringLiteral("إلى")),
      DTTo(Frame1, QStringLiteral("DTTo")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("عرض")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")) {
  UsesHomeList(DCombHome, HomeList::FirstHome);
  for (forms::DTPicker* p : {&dtFrom, &DTTo}) {
    // Only month and year are shown, but the picker still holds a full date. The day does no harm,
    // since BuildRequest takes just the year and month.
    p->SetCustomFormat(QStringLiteral("MM/yyyy"));
    // Both ends start in the current month, so the screen opens on a span of one month.
    p->SetValue(QDate::currentDate());
  }
  CmdShow.Click += [this] { CmdShow_Click(); };
  CmdExit.Click += [this] { exit(); };
  Frame1.Arrange("lblFrom dtFrom lblTo DTTo");
  Arrange("Frame1:2\nlblHome DCombHome\n> CmdShow CmdExit");
  Resize(440, 180);
}

frmRepKfalaTotal::Request frmRepKfalaTotal::BuildRequest() const {
  const QDate from = dtFrom.Value(), to = DTTo.Value();
  Request r;
  // Key 0 means that no home is chosen; the condition then has no DepID and covers all homes.
  if (KeyNumber(DCombHome) != QLatin1String("0")) r.sqlWhere = QStringLiteral(" and DepID=") + KeyNumber(DCombHome);
  // Months compare as year/month text, so that a span across a year's end takes every month
  // in it.
  r.sqlWhere += QStringLiteral(" and CONVERT(VARCHAR(7), dayyear, 111) >='") + from.toString(QStringLiteral("yyyy/MM")) +
                QStringLiteral("' and CONVERT(VARCHAR(7), dayyear, 111) <='") + to.toString(QStringLiteral("yyyy/MM")) +
                QLatin1Char('\'');
  // The caption puts the month first for the reader, while the condition above needs the year
  // first, because only that order sorts correctly as text.
  r.title = QStringLiteral("عن الفترة ") + from.toString(QStringLiteral("MM/yyyy")) + QStringLiteral(" : ") +
            to.toString(QStringLiteral("MM/yyyy"));
  // Counts both end months by turning each date into a running month number. From 11/2023 to
  // 02/2024 that is 24290 - 24287 + 1 = 4: November, December, January and February.
  r.monthCount = static_cast<short>((to.year() * 12 + to.month()) - (from.year() * 12 + from.month()) + 1);
  return r;
}

void frmRepKfalaTotal::CmdShow_Click() {
  // An invalid QDate gives empty text and year 0, which would spoil both the condition and the
  // month count, so the click does nothing.
  if (!dtFrom.Value().isValid() || !DTTo.Value().isValid()) return;
  const Request r = BuildRequest();
  HandOver(r.sqlWhere, {}, {}, [&r](reports::ClsReport& rep) { rep.ShowTotalKfalaRep(r.monthCount, r.title); });
}

// ---- One sponsor's yearly account ----

FrmRepDonatorAcc::FrmRepDonatorAcc()
    : OperationsReportForm(QStringLiteral("FrmRepDonatorAcc"), QStringLiteral("تقرير حساب الكفيل السنوى"), true),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblDonatorCode(*this, QStringLiteral("lblDonatorCode"), QStringLiteral("كود المتبرع :")),
      txtDonatorCode(*this, QStringLiteral("txtDonatorCode")),
      lblDonatorName(*this, QStringLiteral("lblDonatorName"), QStringLiteral("اسم المتبرع :")),
      DCombDonatorName(*this, QStringLiteral("DCombDonatorName")),
      lblYear(*this, QStringLiteral("lblYear"), QStringLiteral("سنة الكفالة")),
      txtYear(*this, QStringLiteral("txtYear")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("طباعة")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")) {
  UsesHomeList(DCombHome, HomeList::FirstHome);
  core::FilterInput(txtDonatorCode, core::kCode);
  core::FilterInput(txtYear, core::kCode);
  // The sponsors listed depend on the home, so the list is filled again when a home is clicked or
  // the combo changes.
  DCombHome.Click += [this] { FillSponsors(); };
  DCombHome.Change += [this] { FillSponsors(); };
  DCombDonatorName.Change += [this] { DCombDonatorName_Change(); };
  // On key up the box already holds the character just typed, so the lookup sees the whole code.
  txtDonatorCode.KeyUp += [this](int&, int) { txtDonatorCode_KeyUp(); };
  CmdShow.Click += [this] { CmdShow_Click(); };
  CmdExit.Click += [this] { exit(); };
  Arrange(
      "lblHome DCombHome:3\n"
      "lblDonatorCode txtDonatorCode lblDonatorName DCombDonatorName\n"
      "lblYear txtYear\n"
      "> CmdShow CmdExit");
  Resize(560, 180);
}

void FrmRepDonatorAcc::Form_Load() {
  // The base class goes first: FillSponsors reads the home's key and does nothing while that is 0.
  OperationsReportForm::Form_Load();
  FillSponsors();
}

void FrmRepDonatorAcc::FillSponsors() {
  if (KeyNumber(DCombHome) == QLatin1String("0") || !ConnOpen()) return;
  // Lists the donors of the chosen home whose kfalaValue is above 0. The isnull turns a missing
  // value into 0, so those donors are left out as well.
  core::FillDataCombo(DCombDonatorName,
                      QStringLiteral("Select Person_ID,Person_Name from tblSuppClientDonator"
                                     " where isnull(kfalaValue,0)>0 and IsDonator = 1 and DepID=") +
                          KeyNumber(DCombHome),
                      false);
  // Each fill gets a fresh helper, and the assignment destroys the one made for the previous list.
  typeAhead_ = std::make_unique<core::AutoComplete>();
  try {
    typeAhead_->SetClient(DCombDonatorName);
  } catch (const std::exception&) {
    // Type-ahead is an extra: if it cannot be attached it is dropped, and the filled list stays in
    // use without it.
    typeAhead_.reset();
  }
}

// Looks up the code for the chosen name. With no name, no connection, no row or a failed query the
// code stays empty, and the box is cleared rather than left with another sponsor's code.
void FrmRepDonatorAcc::DCombDonatorName_Change() {
  QString code;
  if (ConnOpen() && KeyNumber(DCombDonatorName) != QLatin1String("0")) {
    try {
      ado::Recordset rs;
      rs.Open(QStringLiteral("Select Person_Code from tblSuppClientDonator where Person_ID=") + KeyNumber(DCombDonatorName),
              core::Conn);
      if (!rs.Eof()) code = rs.Fields(0).Value().toString();
    } catch (const std::exception&) {
    }
  }
  txtDonatorCode.SetText(code);
}

void FrmRepDonatorAcc::txtDonatorCode_KeyUp() {
  // Stays 0 when the code matches nobody or the query fails; BuildRequest takes that key for no
  // sponsor.
  QString key = QStringLiteral("0");
  if (ConnOpen()) {
    try {
      ado::Recordset rs;
      // The home is not part of this query, so the key found may be one that the list lacks.
      // BuildRequest tests for that with Shows.
      rs.Open(QStringLiteral("select Person_ID from tblSuppClientDonator where IsDonator = 1 and Person_Code='") +
                  reports::Literal(txtDonatorCode.Text()) + QLatin1Char('\''),
              core::Conn);
      if (!rs.Eof()) key = rs.Fields(0).Value().toString();
    } catch (const std::exception&) {
    }
  }
  // Keep what was typed: choosing the name writes the code of the name back.
  const QString typed = txtDonatorCode.Text();
  DCombDonatorName.SetBoundText(key);
  // Take "12", typed on the way to "125": if no donor has the code 12, the name's change handler
  // would empty the box and the next key would start from nothing.
  txtDonatorCode.SetText(typed);
}

ReportRequest FrmRepDonatorAcc::BuildRequest() const {
  ReportRequest r;
  // The first missing item decides the refusal, in the order home, year, sponsor, so the user is
  // told of one thing at a time.
  if (DCombHome.Text().trimmed().isEmpty()) r.refusal = kNoHome;
  else if (txtYear.Text().trimmed().isEmpty()) r.refusal = kNoYear;
  // A name that no row of the list holds is no sponsor.
  else if (!Shows(DCombDonatorName) || KeyNumber(DCombDonatorName) == QLatin1String("0")) r.refusal = kNoSponsor;
  if (!r.refusal.isEmpty()) return r;
  // The sponsor is matched by the key behind the chosen name; the code box only helps to find that
  // name.
  r.sqlWhere = QStringLiteral("DepID<>0 ") + HomeClause(DCombHome, QStringLiteral(" and DepID=")) +
               QStringLiteral(" and YearThseal=") + YearOf(txtYear) + QStringLiteral(" and Person_ID=") +
               KeyNumber(DCombDonatorName);
  return r;
}

void FrmRepDonatorAcc::CmdShow_Click() {
  const ReportRequest r = BuildRequest();
  // The refusal text itself tells which field to point to, so a new refusal in BuildRequest needs
  // a line here, or the report would run with an empty condition.
  if (r.refusal == kNoHome) return Refuse(r.refusal, DCombHome);
  if (r.refusal == kNoYear) return Refuse(r.refusal, txtYear);
  if (r.refusal == kNoSponsor) return Refuse(r.refusal, DCombDonatorName);
  HandOver(r.sqlWhere, {}, {}, [](reports::ClsReport& rep) { rep.ShowDonatorAccount(); });
}

// ---- The donors' data ----

FrmRepDonatorData::FrmRepDonatorData()
    : OperationsReportForm(QStringLiteral("FrmRepDonatorData"), QStringLiteral("تقرير بيانات المتبرعين"), true),
      lblDate(*this, QStringLiteral("lblDate"), QStringLiteral("متبرع جديد")),
      dtDate(*this, QStringLiteral("dtDate")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("طباعة")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")) {
  UsesHomeList(DCombHome, HomeList::FirstHome);
  SetUpBound(dtDate, true);
  CmdShow.Click += [this] { CmdShow_Click(); };
  CmdExit.Click += [this] { exit(); };
  Arrange("lblDate dtDate\nlblHome DCombHome:2\n> CmdShow CmdExit");
  Resize(420, 150);
}

ReportRequest FrmRepDonatorData::BuildRequest() const {
  ReportRequest r;
  r.sqlWhere = QStringLiteral(" ") + HomeClause(DCombHome, QStringLiteral(" and DepID="));
  // Empty text means that no date was given, and CmdShow_Click picks the report by it.
  r.repDate = DateText(dtDate, QStringLiteral("yyyy-MM-dd"));
  return r;
}

void FrmRepDonatorData::CmdShow_Click() {
  const ReportRequest r = BuildRequest();
  // Without a date the plain donor report runs and tblDateComp is left alone.
  if (r.repDate.isEmpty()) {
    HandOver(r.sqlWhere, {}, {}, [](reports::ClsReport& rep) { rep.ShowDonatorData(); });
    return;
  }
  HandOver(r.sqlWhere, {}, {}, [&r](reports::ClsReport& rep) {
    // The date reaches the report through tblDateComp and not through the condition. The update
    // has no where, so it sets recdate in every row, and it inserts nothing if the table is empty.
    // It is assigned before the report method is called, and holds r by reference, so both must
    // finish before this handler returns.
    rep.WriteBeforeRead = [&r] {
      core::Conn.Execute(QStringLiteral("update tblDateComp set recdate='") + r.repDate + QLatin1Char('\''));
    };
    rep.ShowDonatorDataAfterDate();
  });
}

}  // namespace fenvaro::reportforms
