/*
 * Turns a period, a home and, on one screen, a range of receipt numbers into conditions and titles
 * for the control reports. The show button of each screen calls BuildRequest and passes the result
 * to ClsReport, through HandOver on all but the custody settlement, which fills the report object
 * itself. Three of the screens share LinkReportForm and differ by the kind their constructors
 * pass. The reports on unlinked books and unrecorded receipts also depend on a database table, so
 * their handlers supply a WriteBeforeRead function that stores the period or range there before
 * the report reads.
 */
#include "ControlReportForms.h"

#include "LedgerReportSupport.h"

#include <ado/recordset.h>

#include "ModDataBase.h"
#include "ModFormUtils.h"

namespace fenvaro::reportforms {

using reports::KeyNumber;
using reports::Number;

namespace {

// The day as the reader sees it in a caption. Statements use year, month, day instead, as in
// SqlDateOrNull, so the two formats must not be exchanged.
const QString kCaptionDay = QStringLiteral("dd/MM/yyyy");

// "  عن الفترة d" and "  الى الفترة d", each when its picker holds a date.
QString NotLinkedCaption(const forms::DTPicker& from, const forms::DTPicker& to) {
  // Each part brings its own leading spaces, so either can stand alone, and with both pickers
  // unset the caption is empty.
  QString c;
  if (from.Value().isValid()) c += QStringLiteral("  ") + QStringLiteral("عن الفترة ") + from.Value().toString(kCaptionDay);
  if (to.Value().isValid()) c += QStringLiteral("  ") + QStringLiteral("الى الفترة ") + to.Value().toString(kCaptionDay);
  return c;
}

// The quotes are part of the result, so the caller must add none; NULL comes back without them,
// since in quotes it would be a piece of text and not a missing value.
QString SqlDateOrNull(const forms::DTPicker& p) {
  return p.Value().isValid() ? QLatin1Char('\'') + p.Value().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'')
                             : QStringLiteral("NULL");
}

}  // namespace

// ---- Links, deposits and books not linked ----

LinkReportForm::LinkReportForm(const QString& name, const QString& caption, Kind kind)
    : OperationsReportForm(name, caption),
      Frame2(*this, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), kind == Kind::Links ? QStringLiteral("من الفترة :") : QStringLiteral("من")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), kind == Kind::Links ? QStringLiteral("الى :") : QStringLiteral("الى")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("طباعة")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")),
      kind_(kind) {
  // The label captions in the initializer list test the parameter and not kind_: that member is
  // declared last and is still unset while the labels are being built.
  SetUpPeriodFrame(Frame2, DTPickFrom, DTPickTo);
  UsesHomeList(DCombHome, HomeList::FirstHome);
  CmdShow.Click += [this] { CmdShow_Click(); };
  cmdExit.Click += [this] { exit(); };
  Arrange("Frame2:2\nlblHome DCombHome\n> CmdShow cmdExit");
  Resize(440, 170);
}

// Serves all three kinds; what varies is the date column, the spacing of the operator and the
// wording of the title.
ReportRequest LinkReportForm::BuildRequest() const {
  const QString column = kind_ == Kind::Links ? QStringLiteral("maxdate")
                         : kind_ == Kind::Deposits ? QStringLiteral("trans_Date")
                                                   : QStringLiteral("Trans_Date");
  ReportRequest r;
  // The opening test leaves out department 0, the key that stands for no home chosen, and gives
  // the clauses after it something to attach to, as they begin with "and". Home 5 therefore adds "
  // and Dep_ID=5" behind it.
  r.sqlWhere = QStringLiteral("Dep_ID<>0 ") + HomeClause(DCombHome, QStringLiteral(" and Dep_ID=")) +
               DayClauses(DTPickFrom, DTPickTo, column, kind_ == Kind::Links ? QStringLiteral(">= ") : QStringLiteral(">="));
  r.repTitle = kind_ == Kind::Links ? reports::PeriodCaption(DTPickFrom, DTPickTo) : NotLinkedCaption(DTPickFrom, DTPickTo);
  return r;
}

// Builds the request once and lets the kind choose the report method. Links and deposits need
// nothing more, while books have to store their period first.
void LinkReportForm::CmdShow_Click() {
  const ReportRequest r = BuildRequest();
  switch (kind_) {
    case Kind::Links:
      HandOver(r.sqlWhere, {}, r.repTitle, [](reports::ClsReport& rep) { rep.ShowLinkBookEda3Rep(); });
      break;
    case Kind::Deposits:
      HandOver(r.sqlWhere, {}, r.repTitle, [](reports::ClsReport& rep) { rep.ShowRepEda3atNotLinked(); });
      break;
    case Kind::Books: {
      // The cast holds because frmRepBooksNotLinked is the class that passes Kind::Books. Another
      // class passing that kind would make it undefined behaviour.
      const QStringList period = static_cast<const frmRepBooksNotLinked*>(this)->PeriodStatements();
      // Both functions refer to the local list and do not copy it, so they may run only while this
      // block is active and must not be kept for later.
      HandOver(r.sqlWhere, {}, r.repTitle, [&period](reports::ClsReport& rep) {
        // Has to be set before the report method is called, so that the stored period is the one
        // just asked for when the report reads.
        rep.WriteBeforeRead = [&period] {
          for (const QString& s : period) core::Conn.Execute(s);
        };
        rep.ShowRepBooksNotLinked();
      });
      break;
    }
  }
}

frmRepLinking::frmRepLinking()
    : LinkReportForm(QStringLiteral("frmRepLinking"), QStringLiteral("تقرير ربط الايدعات بالدفاتر"), Kind::Links) {}

frmRepEda3atNotLinked::frmRepEda3atNotLinked()
    : LinkReportForm(QStringLiteral("frmRepEda3atNotLinked"), QStringLiteral("ايداعات لم تربط"), Kind::Deposits) {}

frmRepBooksNotLinked::frmRepBooksNotLinked()
    : LinkReportForm(QStringLiteral("frmRepBooksNotLinked"), QStringLiteral("دفاتر لم تربط"), Kind::Books) {}

// Returns the statements in the order they must run: the insert first would be wiped out by the
// delete. For home 5 the old row of that home goes and a row with dep_id 5 comes in; with no home
// chosen the key is 0, the whole table is emptied and a single row with dep_id 0 is left.
QStringList frmRepBooksNotLinked::PeriodStatements() const {
  const QString home = KeyNumber(DCombHome);
  // Every home's period gives way to one for every home, so that no home keeps an earlier one.
  return {home == QLatin1String("0") ? QStringLiteral("delete from tbldateRange")
                                     : QStringLiteral("delete from tbldateRange where dep_id=") + home,
          QStringLiteral("insert into tbldateRange (dep_id,date_From,date_To) values (") + home + QLatin1Char(',') +
              SqlDateOrNull(DTPickFrom) + QLatin1Char(',') + SqlDateOrNull(DTPickTo) + QLatin1Char(')')};
}

// ---- Receipt numbers not recorded ----

frmRepEsalatNotRecorded::frmRepEsalatNotRecorded()
    : OperationsReportForm(QStringLiteral("frmRepEsalatNotRecorded"), QStringLiteral("ايصالات غير مسجلة")),
      lblEsalFrom(*this, QStringLiteral("lblEsalFrom"), QStringLiteral("من")),
      txtEsalFrom(*this, QStringLiteral("txtEsalFrom")),
      lblEsalTo(*this, QStringLiteral("lblEsalTo"), QStringLiteral("الى")),
      txtEsalTo(*this, QStringLiteral("txtEsalTo")),
      Frame2(*this, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("طباعة")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")) {
  // The same 1 and 100 are the fallback in BuildRequest, so a change of the starting range belongs
  // in both places.
  txtEsalFrom.SetText(QStringLiteral("1"));
  txtEsalTo.SetText(QStringLiteral("100"));
  core::FilterInput(txtEsalFrom, core::kCode);
  core::FilterInput(txtEsalTo, core::kCode);
  SetUpPeriodFrame(Frame2, DTPickFrom, DTPickTo);
  UsesHomeList(DCombHome, HomeList::FirstHome);
  CmdShow.Click += [this] { CmdShow_Click(); };
  cmdExit.Click += [this] { exit(); };
  Arrange("lblEsalFrom txtEsalFrom lblEsalTo txtEsalTo\nFrame2:4\nlblHome DCombHome:3\n> CmdShow cmdExit");
  Resize(460, 200);
}

// Looks for gaps: the numbers of the range minus those found on receipts. With the range 1 to 5
// and receipts 1, 2 and 4, the report lists 3 and 5.
ReportRequest frmRepEsalatNotRecorded::BuildRequest() {
  if (txtEsalFrom.Text().trimmed().isEmpty()) txtEsalFrom.SetText(QStringLiteral("1"));
  if (txtEsalTo.Text().trimmed().isEmpty()) txtEsalTo.SetText(QStringLiteral("100"));
  const QString from = Number(txtEsalFrom.Text()), to = Number(txtEsalTo.Text());
  // Two sets of conditions are kept apart. The inner one decides which receipts count as recorded
  // and takes the home and the period; the outer one narrows the list of numbers and takes the
  // home alone. With a period set, a number whose receipt lies outside it is therefore listed as
  // not recorded.
  QString inner = QStringLiteral(" and Dep_ID<>0");
  const QString outer = HomeClause(DCombHome, QStringLiteral(" and Dep_ID="));
  inner += outer;
  const QString day = QStringLiteral("convert(datetime,trans_Date)");
  inner += DateClause(DTPickFrom, day, QStringLiteral(">=")) + DateClause(DTPickTo, day, QStringLiteral("<="));
  // The range is tested on both sides. Inside, it also keeps null numbers out of the subquery,
  // where a single null would make "not in" true for no row and leave the report empty.
  ReportRequest r;
  // "(transcode)": the view's numbers are compared as they are. Bare, the name is taken for
  // the text column of the same name in other views and read as a number once more, which
  // no index serves: every receipt of the home was read. In parentheses the statement
  // reaches the engines as written and the range is searched in the home's numbers index.
  r.sqlWhere = QStringLiteral(" num not in(select transcode from Dresmil_zembrol2010.vwTransDep ") +
               QStringLiteral(" where (transcode) between ") + from + QStringLiteral(" and ") + to + inner +
               QStringLiteral(") AND NUM between ") + from + QStringLiteral(" and ") + to + outer;
  return r;
}

// Reads the boxes directly, so it belongs after BuildRequest, which replaces blanks with the
// default range. It changes an existing row and inserts none, so the row with EsalRange_ID 1 has
// to be present.
QString frmRepEsalatNotRecorded::RangeStatement() const {
  return QStringLiteral("update tblEsalRange set Esal_From=%1, Esal_To=%2 where EsalRange_ID=1")
      .arg(Number(txtEsalFrom.Text()), Number(txtEsalTo.Text()));
}

// The order of the first two lines matters: the request fills blank boxes, and the range statement
// then reads the same numbers. The callbacks refer to the local range text, so they are good only
// until this handler returns.
void frmRepEsalatNotRecorded::CmdShow_Click() {
  const ReportRequest r = BuildRequest();
  const QString range = RangeStatement();
  HandOver(r.sqlWhere, {}, {}, [&range](reports::ClsReport& rep) {
    // The view offers the numbers of the range asked, nothing beyond.
    rep.WriteBeforeRead = [&range] { core::Conn.Execute(range); };
    rep.ShowRepEsalatNotRecorded();
  });
}

// ---- The custody settlement ----

frmRepTswiaOhda::frmRepTswiaOhda()
    : OperationsReportForm(QStringLiteral("frmRepTswiaOhda"), QStringLiteral("تسوية العهدة")),
      Frame2(*this, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار :")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblMainPlace(*this, QStringLiteral("lblMainPlace"), QStringLiteral("المحافظة")),
      dcMainPlace(*this, QStringLiteral("dcMainPlace")),
      cmdShowIncomeRep(*this, QStringLiteral("cmdShowIncomeRep"), QStringLiteral("تقرير")) {
  SetUpPeriodFrame(Frame2, DTPickFrom, DTPickTo);
  // Offers the departments list, where the other screens of this group ask for
  // HomeList::FirstHome.
  UsesHomeList(DCombHome, HomeList::AllDepartments);
  // A governorate is found by the letters of its name, as every list of names is.
  dcMainPlace.KeyPress += [](int& k) { k = core::KeyFilter(core::kName, k); };
  cmdShowIncomeRep.Click += [this] { cmdShowIncomeRep_Click(); };
  Arrange("Frame2:4\nlblHome DCombHome lblMainPlace dcMainPlace\n> cmdShowIncomeRep");
  Resize(560, 170);
}

void frmRepTswiaOhda::Form_Load() {
  OperationsReportForm::Form_Load();
  // The settlement of the fiscal year under way, unless the user asks for another period:
  // without one it listed every cheque and permission of every year.
  if (const std::optional<QDate> start = FiscalYearStart(QDate::currentDate())) {
    // With no fiscal year found for today, both pickers keep what they had. The values are a
    // starting point and the user can change them before asking for the report.
    DTPickFrom.SetValue(*start);
    // One year on and one day back gives the last day of the same fiscal year: a start on 1 July
    // ends on 30 June, without touching the first day of the next year.
    DTPickTo.SetValue(start->addYears(1).addDays(-1));
  }
  // Places without a parent are the top level of the table, which is the level this list offers.
  FillList(dcMainPlace,
           QStringLiteral("select Place_ID,Place_Name from Dresmil_zembrol2010.tblPlaces where parentPlace_ID Is null"));
}

// Prepares three conditions for one report, each on its own date column: Moved, check_Date and
// trans_Date. All the pieces begin with "and", so the statements that receive them must already
// hold a condition.
ReportRequest frmRepTswiaOhda::BuildRequest() const {
  ReportRequest r;
  const QString home = HomeClause(DCombHome, QStringLiteral(" and Dep_ID ="));
  // What the home holds at the period's end: every cheque and spending up to its last day.
  r.sqlWhere = home + DayClause(DTPickTo, QStringLiteral("Moved"), QStringLiteral("<="));
  // Both sub conditions start from the home and then part ways, because the period tests a
  // different column in each. Unlike sqlWhere, they take the start of the period as well as its
  // end.
  r.sqlSubWhere = home;
  r.subWhere = home;
  r.sqlSubWhere += DayClauses(DTPickFrom, DTPickTo, QStringLiteral("check_Date"));
  r.subWhere += DayClauses(DTPickFrom, DTPickTo, QStringLiteral("trans_Date"));
  // HomeClause serves here for the governorate too, since the clause has the same form: a column
  // and the key chosen in a list. It goes into the two sub conditions and not into sqlWhere.
  const QString place = HomeClause(dcMainPlace, QStringLiteral(" and Place_ID="));
  r.sqlSubWhere += place;
  r.subWhere += place;
  // Carries the name of the governorate, not a date, despite the name of the field.
  r.repDate = dcMainPlace.Text();
  r.repTitle = reports::PeriodCaption(DTPickFrom, DTPickTo);
  return r;
}

// Copies the request into the report object field by field, as it has two sub conditions and a
// repDate besides the main condition and title. The show method comes last, after all of them are
// set; a field added to the request has to be copied here too.
void frmRepTswiaOhda::cmdShowIncomeRep_Click() {
  const ReportRequest r = BuildRequest();
  reports::ClsReport rep;
  rep.SQLWhere = r.sqlWhere;
  rep.SQLSubWhere = r.sqlSubWhere;
  rep.SubWhere = r.subWhere;
  rep.RepDate = r.repDate;
  rep.repTitle = r.repTitle;
  rep.ShowTswiaOhdaInfo();
}

}  // namespace fenvaro::reportforms
