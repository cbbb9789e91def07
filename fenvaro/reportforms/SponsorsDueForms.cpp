/*
 * Searches sponsorship records from two screens and prints the same search as a report. Each
 * screen turns its controls into SQL text, keeps that text in a member (query_ or filter_) and
 * reads it into its grid through FillGrid. Printing runs the search again first, so the report
 * gets the text built from the controls as they stand. SetUpGrid has to run before a fill, because
 * it lays out the columns and sets the keys that ColIndex looks up afterwards. The first screen
 * refuses to search without a month; the second treats its conditions as optional.
 */
#include "SponsorsDueForms.h"

#include <QItemSelectionModel>
#include <QTableWidget>
#include <ado/recordset.h>
#include <set>

#include "Amounts.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "Program.h"
#include "forms/MsgBox.h"

namespace fenvaro::reportforms {

using reports::KeyNumber;
using reports::Literal;

namespace {

// One grid column. The key names the column in the grid and is also the field read from the query,
// unless a field list given to FillGrid names another. An entry that leaves out the kind is shown
// as plain text.
struct Column {
  const char* key;
  const char* caption;
  int width;
  enum Kind { Text, Date, Money, Month } kind = Text;
};

// Grid column 0 holds the row number, so entry c of the list sits at grid column c + 1: eleven
// entries make twelve grid columns. FillGrid writes its cells with the same shift, so the two must
// change together.
void SetUpGrid(forms::FlexGrid& grid, const std::vector<Column>& columns) {
  grid.SetFixedCols(0);
  grid.SetFixedRows(1);
  grid.SetCols(static_cast<int>(columns.size()) + 1);
  grid.SetRows(1);
  grid.SetColKey(0, QStringLiteral("Ser"));
  grid.SetTextMatrix(0, 0, QStringLiteral("م"));
  grid.SetColWidth(0, 36);
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    const Column& col = columns[c];
    grid.SetColKey(c + 1, QString::fromUtf8(col.key));
    grid.SetTextMatrix(0, c + 1, QString::fromUtf8(col.caption));
    grid.SetColWidth(c + 1, col.width);
    if (col.kind == Column::Money) grid.SetColAlignment(c + 1, forms::flexAlignRightCenter);
  }
  grid.SetEditable(forms::flexEDNone);
  grid.SetSelectionMode(forms::flexSelectionByRow);
}

// Null and empty values become a blank cell before a conversion is tried, so a missing date or
// amount does not reach toDate or ReadAmount.
QString CellText(const vb::Variant& v, Column::Kind kind) {
  if (v.isNull() || v.isEmpty()) return {};
  switch (kind) {
    case Column::Date: return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case Column::Month: return v.toDate().toString(QStringLiteral("MM/yyyy"));
    case Column::Money: {
      // Text that cannot be read as an amount is shown as it came, so the user still sees what the
      // database holds.
      const auto amount = core::ReadAmount(v.toString());
      return amount ? core::GroupedAmount(*amount) : v.toString();
    }
    case Column::Text: break;
  }
  return v.toString();
}

// Reads the query into the grid below its header, row by row as returned; `fields` names
// the field each column is read from (the column's key when empty), then numbers the rows.
void FillGrid(forms::FlexGrid& grid, const std::vector<Column>& columns, const std::vector<const char*>& fields,
              const QString& query) {
  // The old rows go before the query is opened, so a new search does not add to the result of the
  // last one.
  grid.SetRows(1);
  ado::Recordset rs;
  try {
    rs.Open(query, core::Conn);
    for (; !rs.Eof(); rs.MoveNext()) {
      // Rows() counts the header, so it is also the index of the row about to be added: with the
      // header alone it is 1, and the first record lands in row 1.
      const int row = grid.Rows();
      grid.SetRows(row + 1);
      for (std::size_t c = 0; c < columns.size(); ++c) {
        const QString name = QString::fromUtf8(fields[c] ? fields[c] : columns[c].key);
        // Each cell has its own try. Without it, one unreadable field would reach the outer catch,
        // which drops the rows already read and ends the fill.
        try {
          grid.SetTextMatrix(row, static_cast<int>(c) + 1, CellText(rs.Fields()(name).Value(), columns[c].kind));
        } catch (const std::exception&) {
          // A field the row cannot give leaves its cell empty.
        }
      }
    }
  } catch (const std::exception&) {
    // A failed read leaves the header row only.
    grid.SetRows(1);
  }
  // Numbering runs after the read, from 1 below the header. After a failed read Rows() is 1 and
  // the loop does nothing.
  for (int r = 1; r < grid.Rows(); ++r) grid.SetTextMatrix(r, 0, QString::number(r));
}

// Columns of the grid of sponsors who owe. Their order is tied to kDueFields, which is matched to
// them by position.
const std::vector<Column> kDueColumns = {
    {"DepName", "الدار", 90},          {"Person_Name", "الاسم", 150},         {"Address", "العنوان", 150},
    {"Place_Name", "المحافظة", 80},    {"CityName", "المركز", 80},            {"PhoneHome", "تليفون المنزل", 90},
    {"PhoneWork", "تليفون العمل", 90}, {"Mobile", "المحمول", 90},             {"KfalaValue", "قيمة الكفالة", 80, Column::Money},
    {"RecordDate", "تاريخ التسجيل", 85, Column::Date},                        {"LastMonthPaied", "آخر شهر مدفوع", 85, Column::Date},
};
// Field names by position for kDueColumns, where a null means the key is the field name. DepName
// is read from Dep_Name and CityName from City. FillGrid indexes this list without checking its
// length, so a column added above needs an entry here at the same place.
const std::vector<const char*> kDueFields = {"Dep_Name", nullptr, nullptr, nullptr, "City", nullptr,
                                             nullptr,    nullptr, nullptr, nullptr, nullptr};

// Here the keys are the field names themselves, so CmdFind_Click passes a list of nulls of the
// same length.
const std::vector<Column> kCollectedColumns = {
    {"Dep_Name", "الدار", 90},
    {"Trans_Head_ID", "المسلسل", 60},
    {"KfalaMonth", "شهر الكفالة", 70, Column::Month},
    {"Trans_Date", "تاريخ التحصيل", 85, Column::Date},
    {"Person_Name", "الاسم", 150},
    {"Person_Code", "الكود", 60},
    {"Trans_Code", "رقم الايصال", 75},
    {"Donation_Money", "المبلغ", 80, Column::Money},
    {"DonStatusName", "الحالة", 80},
    {"Emp_Name", "المستلم", 100},
    {"KfalaValue", "قيمة الكفالة", 80, Column::Money},
    {"RecordDate", "تاريخ التسجيل", 85, Column::Date},
};

}  // namespace

// ---- The sponsors who owe a month ----

FrmRepHomeIncom::FrmRepHomeIncom()
    : OperationsReportForm(QStringLiteral("FrmRepHomeIncom"), QStringLiteral("تقرير باسماء المطلوب منهم كفالات"), true),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblLastMonth(*this, QStringLiteral("lblLastMonth"), QStringLiteral("شهر الكفالة")),
      DTLastMonth(*this, QStringLiteral("DTLastMonth")),
      lblGovern(*this, QStringLiteral("lblGovern"), QStringLiteral("المحافظة")),
      DCGovern(*this, QStringLiteral("DCGovern")),
      lblCity(*this, QStringLiteral("lblCity"), QStringLiteral("المركز")),
      DCCity(*this, QStringLiteral("DCCity")),
      lblAddress(*this, QStringLiteral("lblAddress"), QStringLiteral("العنوان")),
      TxtAddress(*this, QStringLiteral("TxtAddress")),
      Flex(*this, QStringLiteral("Flex")),
      lblSelectedCaption(*this, QStringLiteral("lblSelectedCaption"), QStringLiteral("عدد المحددين")),
      lblSelected(*this, QStringLiteral("lblSelected"), QStringLiteral("0")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("طباعة")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")) {
  UsesHomeList(DCombHome, HomeList::FirstHome);
  SetUpBound(DTLastMonth, true);
  DTLastMonth.SetCustomFormat(QStringLiteral("MM/yyyy"));
  SetUpGrid(Flex, kDueColumns);
  // The statement ends at the equals sign because the key of the place chosen in DCGovern
  // completes it. DCCity therefore lists the places directly under that one.
  BindCascade(DCGovern, DCCity, QStringLiteral("select Place_ID,Place_Name from tblPlaces where ParentPlace_ID ="));
  // The contents of DCCity depend on the choice in DCGovern, so its type-ahead is attached on that
  // change and not at load, and an empty list gets none.
  DCGovern.Change += [this] {
    if (DCCity.ListCount() > 0) core::AttachTypeAhead(typeAheads_, DCCity);
  };
  // The selection serves the count beside "عدد المحددين" alone.
  Flex.table()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // selectedIndexes gives one entry for each selected cell, so the rows go through a set to be
  // counted once: five cells selected in each of two rows give ten entries but a count of 2.
  QObject::connect(Flex.table()->selectionModel(), &QItemSelectionModel::selectionChanged, Flex.table(), [this] {
    std::set<int> rows;
    for (const QModelIndex& i : Flex.table()->selectionModel()->selectedIndexes()) rows.insert(i.row());
    lblSelected.SetCaption(QString::number(rows.size()));
  });
  CmdFind.Click += [this] { CmdFind_Click(); };
  CmdShow.Click += [this] { CmdShow_Click(); };
  CmdExit.Click += [this] { exit(); };
  Arrange(
      "lblHome DCombHome lblLastMonth DTLastMonth\n"
      "lblGovern DCGovern lblCity DCCity\n"
      "lblAddress TxtAddress:3\n"
      "Flex:4~\n"
      "lblSelectedCaption lblSelected . .\n"
      "> CmdFind CmdShow CmdExit");
  Resize(1100, 560);
}

void FrmRepHomeIncom::Form_Load() {
  OperationsReportForm::Form_Load();
  core::SetGridWallPaper(Flex);
  Flex.SetRows(1);
  // Places without a parent form the top level offered here; their children come through the
  // cascade set up in the constructor.
  FillList(DCGovern, QStringLiteral("select Place_ID,Place_Name from tblPlaces where ParentPlace_ID is null"));
  core::AttachTypeAhead(typeAheads_, DCGovern);
}

// An empty result is the sign for "no month", which CmdFind_Click turns into a message. The
// optional conditions are gathered first, each starting with " and ", so that they can follow the
// fixed conditions at the end of the statement.
QString FrmRepHomeIncom::BuildQuery() const {
  if (!DTLastMonth.Value().isValid()) return {};
  QString person = HomeClause(DCombHome, QStringLiteral(" and DepID ="));
  person += HomeClause(DCGovern, QStringLiteral(" and ParentPlace_ID ="));
  person += HomeClause(DCCity, QStringLiteral(" and City_ID ="));
  // Blanks alone add no condition. The text is matched anywhere in the address, and the N prefix
  // makes it a Unicode literal, which Arabic text needs in SQL Server.
  if (!TxtAddress.Text().trimmed().isEmpty())
    person += QStringLiteral(" and Address like N'%") + Literal(TxtAddress.Text()) + QStringLiteral("%'");
  // The date picked serves three tests. With 15 October 2024, sponsors having a row for '10/2024'
  // are left out, RecordDate must be no later than 2024-10-01, and LastMonthPaied must be later
  // than 2024-01-15. Sponsors with no last paid month are left out as well.
  const QDate month = DTLastMonth.Value();
  const QDate start(month.year(), month.month(), 1);
  // Counted from the picked date itself, not from the first of the month. addMonths moves to the
  // last day of the month when the day does not exist there: 30 November gives the end of
  // February.
  const QDate cutOff = month.addMonths(-9);
  return QStringLiteral(" SELECT * From QryDonatorData where ") +
         QStringLiteral("person_id not in(select person_Id from QryDonMonthKfala  ") + QStringLiteral(" where MonthYear='") +
         start.toString(QStringLiteral("MM/yyyy")) + QStringLiteral("') and ") +
         QStringLiteral("convert(smalldatetime,RecordDate)<='") + start.toString(QStringLiteral("yyyy-MM-dd")) +
         QStringLiteral("' and LastMonthPaied is not null and convert(smalldatetime,LastMonthPaied)>'") +
         cutOff.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("' ") + person;
}

bool FrmRepHomeIncom::CmdFind_Click() {
  // Cleared before the month is checked, so a refused search does not leave the rows of an earlier
  // one on the screen.
  Flex.SetRows(1);
  query_ = BuildQuery();
  if (query_.isEmpty()) {
    forms::MsgBox(kNoMonth, forms::vbOKOnly | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight, core::kProgramTitle);
    return false;
  }
  // FillGrid swallows database errors, so the true returned below means that a month was chosen,
  // not that rows were found.
  FillGrid(Flex, kDueColumns, kDueFields, query_);
  Flex.SetMergeCells(true);
  // The column is found by its key, so reordering kDueColumns does not disturb the merge.
  Flex.SetMergeCol(Flex.ColIndex(QStringLiteral("Person_Name")), true);
  return true;
}

void FrmRepHomeIncom::CmdShow_Click() {
  // The search is run again so that query_ matches the controls as they are now; without a month
  // its message has been shown and nothing is printed.
  if (!CmdFind_Click()) return;
  // The report receives the complete SELECT here, unlike the other screen, which hands over
  // conditions and ordering alone.
  HandOver(query_, {}, {}, [](reports::ClsReport& rep) { rep.ShowDonKafalaReq(); });
}

// ---- The sponsorship months collected ----

FrmRepDonIncome::FrmRepDonIncome()
    : OperationsReportForm(QStringLiteral("FrmRepDonIncome"), QStringLiteral("تقرير فى تحصيل الكفالات..."), true),
      lblArrange(*this, QStringLiteral("lblArrange"), QStringLiteral("نوع الترتيب")),
      cmbArrange(*this, QStringLiteral("cmbArrange")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblReciever(*this, QStringLiteral("lblReciever"), QStringLiteral("المستلم :")),
      DCombReciever(*this, QStringLiteral("DCombReciever")),
      lblDonationAim(*this, QStringLiteral("lblDonationAim"), QStringLiteral("هدف التبرع :")),
      DCombDonationAim(*this, QStringLiteral("DCombDonationAim")),
      lblLastMonth(*this, QStringLiteral("lblLastMonth"), QStringLiteral("شهر الكفالة")),
      DTLastMonth(*this, QStringLiteral("DTLastMonth")),
      lblPick(*this, QStringLiteral("lblPick"), QStringLiteral("ت التحصيل")),
      DTPick(*this, QStringLiteral("DTPick")),
      lblPersonName(*this, QStringLiteral("lblPersonName"), QStringLiteral("أسم المتبرع")),
      TxtPersonName(*this, QStringLiteral("TxtPersonName")),
      ChkNewKfala(*this, QStringLiteral("ChkNewKfala"), QStringLiteral("كفالات جديدة")),
      Flex(*this, QStringLiteral("Flex")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("طباعة")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")) {
  UsesHomeList(DCombHome, HomeList::FirstHome);
  // The order of these three items is the order of kOrders in BuildFilter, which is indexed by the
  // list position.
  cmbArrange.AddItem(QStringLiteral("الكود"));
  cmbArrange.AddItem(QStringLiteral("الاسم"));
  cmbArrange.AddItem(QStringLiteral("رقم الايصال"));
  // With nothing chosen and order_ still empty, the first search carries no Order By.
  cmbArrange.SetListIndex(-1);
  // Both pickers show month and year alone, and BuildFilter compares just those two parts, so the
  // day they hold has no effect.
  for (forms::DTPicker* p : {&DTLastMonth, &DTPick}) {
    SetUpBound(*p, true);
    p->SetCustomFormat(QStringLiteral("MM/yyyy"));
  }
  core::FilterInput(TxtPersonName, core::kName);
  SetUpGrid(Flex, kCollectedColumns);
  BindCascade(DCombHome, DCombReciever, QStringLiteral("select distinct Emp_ID,Emp_Name from tblEmployees where dep_id="));
  CmdFind.Click += [this] { CmdFind_Click(); };
  CmdShow.Click += [this] { CmdShow_Click(); };
  CmdExit.Click += [this] { exit(); };
  Arrange(
      "lblArrange cmbArrange lblHome DCombHome lblReciever DCombReciever\n"
      "lblDonationAim DCombDonationAim lblLastMonth DTLastMonth lblPick DTPick\n"
      "lblPersonName TxtPersonName:3 ChkNewKfala .\n"
      "Flex:6~\n"
      "> CmdFind CmdShow CmdExit");
  Resize(1150, 560);
}

void FrmRepDonIncome::Form_Load() {
  OperationsReportForm::Form_Load();
  core::SetGridWallPaper(Flex);
  Flex.SetRows(1);
  if (ConnOpen()) {
    // The aims are read and the type-ahead attached only when ConnOpen answers true, with the list
    // filled first.
    FillList(DCombDonationAim, QStringLiteral("select DonStatus_ID,DonStatusName from tblDonatStatus"));
    core::AttachTypeAhead(typeAheads_, DCombDonationAim);
  }
}

// Not const, because the chosen ordering is stored in order_. Each condition starts with " and ",
// so the result must follow a where clause that already holds a condition.
QString FrmRepDonIncome::BuildFilter() {
  static const QString kOrders[] = {QStringLiteral(" Order By Person_Code"), QStringLiteral(" Order By Person_Name"),
                                    QStringLiteral(" Order By trans_Code")};
  const int chosen = cmbArrange.ListIndex();
  // An index of -1 leaves order_ alone: after a search by name, clearing the list still gives "
  // Order By Person_Name".
  if (chosen >= 0 && chosen < 3) order_ = kOrders[chosen];
  QString f = HomeClause(DCombHome, QStringLiteral(" and Dep_ID ="));
  if (!TxtPersonName.Text().trimmed().isEmpty())
    f += QStringLiteral(" and Person_Name like N'%") + Literal(TxtPersonName.Text()) + QStringLiteral("%'");
  // The month is written without a leading zero, so May 2024 is '5/2024'. The query of the other
  // screen compares MonthYear with '05/2024', so the two formats are not interchangeable.
  if (DTPick.Value().isValid())
    f += QStringLiteral(" and  TransDateNo ='") + DTPick.Value().toString(QStringLiteral("M/yyyy")) + QLatin1Char('\'');
  if (DTLastMonth.Value().isValid())
    f += QStringLiteral(" and KfalaMonthNo ='") + DTLastMonth.Value().toString(QStringLiteral("M/yyyy")) + QLatin1Char('\'');
  f += HomeClause(DCombDonationAim, QStringLiteral(" and Donation_Aim_ID ="));
  f += HomeClause(DCombReciever, QStringLiteral(" and Dest_Employee_ID ="));
  // Keeps the rows whose sponsor was recorded in the month of the transaction: 3 May 2024 and 28
  // May 2024 match, while May 2023 and May 2024 differ by year.
  if (ChkNewKfala.Value() == forms::vbChecked)
    f += QStringLiteral(" and month(RecordDate) =month(Trans_Date) and year(RecordDate) =year(Trans_Date)");
  // The ordering has to come last, since a condition after Order By would break the statement.
  return f + order_;
}

void FrmRepDonIncome::CmdFind_Click() {
  filter_ = BuildFilter();
  static const std::vector<const char*> fields(kCollectedColumns.size(), nullptr);
  // The fixed condition leaves out rows with Person_ID 0 and gives the filter a where clause to
  // continue. With no control filled in, the query reads the rest of the view.
  FillGrid(Flex, kCollectedColumns, fields, QStringLiteral("select * from QryDonatorMonthes where Person_ID<> 0") + filter_);
  Flex.SetMergeCells(true);
  for (const char* key : {"Trans_Code", "Person_Name", "Donation_Money", "DonStatusName", "Emp_Name", "Trans_Date"})
    Flex.SetMergeCol(Flex.ColIndex(QString::fromUtf8(key)), true);
}

void FrmRepDonIncome::CmdShow_Click() {
  // No choice is required on this screen, so the search is not asked for a result; it is run to
  // bring filter_ up to date before it is handed over.
  CmdFind_Click();
  HandOver(filter_, {}, {}, [](reports::ClsReport& rep) { rep.ShowMonthDon(); });
}

}  // namespace fenvaro::reportforms
