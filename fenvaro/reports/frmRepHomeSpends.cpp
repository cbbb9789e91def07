/*
 * Two spending reports, one for the homes and one for the administrations, each turning its
 * controls into an SQL filter that HandOver passes on with the ClsReport call to run. The homes'
 * screen compares numbers and keys, so names must be chosen from their lists before it reports.
 * The administrations' screen compares the text of codes and names, so it needs no such check. In
 * both, choosing a home refills the lists that depend on it, and chosenHome_ remembers which home
 * those lists belong to.
 */
#include "frmRepHomeSpends.h"

#include <ado/recordset.h>

#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"

namespace fenvaro::reports {

namespace {

// Shared by both screens; the key of the chosen home or administration is appended at the end.
const QString kStaffOf = QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where  Dep_ID=");

// Looks at the text alone, so a combo with a typed name counts as filled even when no row was
// chosen.
template <class C>
bool FilledRepHomeSpends(const C& control) {
  return !control.Text().isEmpty();
}

}  // namespace

// ------------------------------------------------------------------ the homes' spending

frmRepHomeSpends::frmRepHomeSpends()
    : ReportParamScreen(QStringLiteral("frmRepHomeSpends"), QStringLiteral("تقارير مصروفات ")),
      lblCode(*this, QStringLiteral("lblCode"), QStringLiteral("من لجنة :")),
      txtCode(*this, QStringLiteral("txtCode")),
      lblCodeTo(*this, QStringLiteral("lblCodeTo"), QStringLiteral("الى لجنة :")),
      txtCodeTo(*this, QStringLiteral("txtCodeTo")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("أسم الدار :")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblMsroofID(*this, QStringLiteral("lblMsroofID"), QStringLiteral("المنصرف")),
      DCMsroofID(*this, QStringLiteral("DCMsroofID")),
      lblEmpName(*this, QStringLiteral("lblEmpName"), QStringLiteral("السكرتارية : ")),
      DCEmpName(*this, QStringLiteral("DCEmpName")),
      lblRecivier(*this, QStringLiteral("lblRecivier"), QStringLiteral("أسم المستلم")),
      txtRecivier(*this, QStringLiteral("txtRecivier")),
      lblPlace(*this, QStringLiteral("lblPlace"), QStringLiteral("المحافظة")),
      dcPlace(*this, QStringLiteral("dcPlace"), forms::dbcDropdownList),
      lblFrom(*this, QStringLiteral("lblFrom"), QStringLiteral("من فترة :")),
      DTPickFrom(*this, QStringLiteral("DTPickFrom")),
      lblTo(*this, QStringLiteral("lblTo"), QStringLiteral("الى فترة")),
      DTPickTo(*this, QStringLiteral("DTPickTo")),
      cmdShowHomeSpendsRep(*this, QStringLiteral("cmdShowHomeSpendsRep"), QStringLiteral("تقرير")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")) {
  // Both ends of the period are set up alike; Filter leaves out an end whose picker holds no valid
  // date.
  SetUpPeriodPicker(DTPickFrom);
  SetUpPeriodPicker(DTPickTo);
  core::FilterInput(txtCode, core::kCode);
  core::FilterInput(txtCodeTo, core::kCode);
  // The last number follows the first as it is typed: one number asks for that permission.
  txtCode.KeyUp += [this](int&, int) { txtCodeTo.SetText(txtCode.Text()); };
  // The governorate is chosen from its list alone.
  dcPlace.KeyPress += [](int& k) { k = 0; };
  // Choosing a home lists its staff and its expense accounts.
  DCombHome.Click += [this] { DCombHome_Click(); };
  // Change covers a row chosen without a click, such as from the keyboard. The comparison with
  // chosenHome_ keeps the lists from being queried again while the chosen row stays the same.
  DCombHome.Change += [this] {
    if (DCombHome.BoundText() != chosenHome_) DCombHome_Click();
  };
  cmdExit.Click += [this] { Unload(); };
  cmdShowHomeSpendsRep.Click += [this] { cmdShowHomeSpendsRep_Click(); };

  Arrange(R"(
    lblCode txtCode lblCodeTo txtCodeTo
    lblHome DCombHome:3
    lblMsroofID DCMsroofID:3
    lblEmpName DCEmpName:3
    lblRecivier txtRecivier:3
    lblPlace dcPlace:3
    lblFrom DTPickFrom lblTo DTPickTo
    > cmdShowHomeSpendsRep cmdExit)");
}

// The home list is filled before the user's home is set in it. For a user tied to no home, the
// staff and expense lists are filled once he chooses one.
void frmRepHomeSpends::Form_Load() {
  core::CenterForm(*this);
  FillList(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"));
  // Places without a parent are the top level of the place table, which is where the governorates
  // stand.
  FillList(dcPlace, QStringLiteral("select Place_ID,Place_Name from Dresmil_zembrol2010.tblPlaces where parentPlace_ID Is null"));
  const QString home = Number(core::CurrentDepID);
  if (home != QLatin1String("0")) {
    // A user tied to a home reports on its spending alone, with its staff and accounts listed.
    DCombHome.SetBoundText(home);
    DCombHome.SetEnabled(false);
    // Called outright, so the dependent lists are filled whether or not setting the key raised an
    // event.
    DCombHome_Click();
  }
}

// Returns the query for the expense list, not its rows; DCombHome_Click runs it through FillList.
// The home's own expense account decides which of two queries is built.
QString frmRepHomeSpends::ExpenseAccounts() const {
  // A home's expense accounts stand under its own expense account, the rows the home's
  // spending permission offers; their names do not carry the home's.
  QString parent;
  if (ConnOpen()) {
    // A failed lookup is swallowed and leaves parent empty, as does a home without a row or
    // without an account. The search by name below then takes over.
    try {
      ado::Recordset rs;
      rs.Open(QStringLiteral("select AccMsrof_ID from tblDepartment where Dep_ID=") + KeyNumber(DCombHome), core::Conn);
      if (!rs.Eof()) parent = rs.Fields(0).Value().toString().trimmed();
    } catch (...) {
    }
  }
  // Without a parent account, the accounts are found by name: the word for expenses followed by
  // the home's name, with anything before or after it.
  if (parent.isEmpty())
    return QStringLiteral("select Acc_ID,Acc_Name from VWLastAccountName where accountname like N'%مصروفات") +
           QStringLiteral(" ") + Literal(DCombHome.Text()) + QStringLiteral("%'");
  // Takes the accounts whose parent code is exactly this one, so accounts further down the tree
  // are not listed.
  return QStringLiteral("select Acc_ID,Acc_Name from VWLastAccountName where par_acc_code = '") + Literal(parent) +
         QLatin1Char('\'');
}

void frmRepHomeSpends::DCombHome_Click() {
  // Noted before the lists are filled, so a Change event for the same row finds the keys equal and
  // does not start the work again.
  chosenHome_ = DCombHome.BoundText();
  FillList(DCEmpName, kStaffOf + KeyNumber(DCombHome));
  FillList(DCMsroofID, ExpenseAccounts());
}

// Conditions are joined by "and", and an empty control adds none. FixedTest gives the filter an
// opening condition, so a clause can begin with " and" even when it is the first one added.
QString frmRepHomeSpends::Filter() const {
  FilterText f(FilterStyle::FixedTest);
  // Permission numbers are numbers: 5 to 12 takes in 5, 9 and 12.
  if (FilledRepHomeSpends(txtCode)) f.Add(QStringLiteral(" and Trans_Code >= ") + Number(txtCode.Text()));
  if (FilledRepHomeSpends(txtCodeTo)) f.Add(QStringLiteral(" and Trans_Code <= ") + Number(txtCodeTo.Text()));
  // The three conditions from here compare keys, not names, so two accounts or employees of the
  // same name are kept apart.
  if (FilledRepHomeSpends(DCMsroofID)) f.Add(QStringLiteral(" and Msroof_id= ") + KeyNumber(DCMsroofID));
  if (FilledRepHomeSpends(DCombHome)) f.Add(QStringLiteral(" and Dep_ID =") + KeyNumber(DCombHome));
  if (FilledRepHomeSpends(DCEmpName)) f.Add(QStringLiteral(" and Emp_ID =") + KeyNumber(DCEmpName));
  // The two ends are independent: with a first day alone, the report runs from that day onwards.
  if (DTPickFrom.Value().isValid())
    f.Add(QStringLiteral(" and Trans_Date >= CONVERT(DATETIME,'") + SqlDay(DTPickFrom.Value()) + QStringLiteral("')"));
  if (DTPickTo.Value().isValid())
    f.Add(QStringLiteral(" and Trans_Date <= CONVERT(DATETIME,'") + SqlDay(DTPickTo.Value()) + QStringLiteral("')"));
  // A box holding nothing but spaces adds no condition. Otherwise the name must match in full,
  // unlike the LIKE tests of the administrations' screen.
  if (!txtRecivier.Text().trimmed().isEmpty())
    f.Add(QStringLiteral(" and ReciverName=N'") + Literal(txtRecivier.Text()) + QLatin1Char('\''));
  if (FilledRepHomeSpends(dcPlace)) f.Add(QStringLiteral(" and Place_ID=") + KeyNumber(dcPlace));
  return f.Text();
}

void frmRepHomeSpends::cmdShowHomeSpendsRep_Click() {
  // These are the four combos Filter reads through KeyNumber. A name typed without choosing its
  // row has no key to filter by, so the report stops here instead of running with a wrong
  // condition.
  if (RefuseUnchosenName({&DCombHome, &DCMsroofID, &DCEmpName, &dcPlace})) return;
  // The chosen governorate's name heads the report.
  HandOver(Filter(), dcPlace.Text(), QString(), [](ClsReport& r) { r.ShowSafeSpendHomeInfo(); });
}

// ------------------------------------------------------------------ the administrations' spending

frmRepDepSpends::frmRepDepSpends()
    : ReportParamScreen(QStringLiteral("frmRepDepSpends"), QStringLiteral("تقارير مصروفات الإدارات")),
      FrameHomeSpends(*this, QStringLiteral("FrameHomeSpends"), QStringLiteral("بيانات التقارير : ")),
      OptTotalHomeSpends(FrameHomeSpends, QStringLiteral("OptTotalHomeSpends"), QStringLiteral("تقارير مصروفات الإدارة مجمعة")),
      OptSelectHomeSpends(FrameHomeSpends, QStringLiteral("OptSelectHomeSpends"), QStringLiteral("تخصيص البيانات")),
      FrameHomeSpendsInfo(FrameHomeSpends, QStringLiteral("FrameHomeSpendsInfo"), QStringLiteral(" بيانات مصروفات الإدارات : ")),
      lblCode(FrameHomeSpendsInfo, QStringLiteral("lblCode"), QStringLiteral("إذن رقم:")),
      txtCode(FrameHomeSpendsInfo, QStringLiteral("txtCode")),
      lblMsroofID(FrameHomeSpendsInfo, QStringLiteral("lblMsroofID"), QStringLiteral("نوع المنصرف:")),
      DCMsroofID(FrameHomeSpendsInfo, QStringLiteral("DCMsroofID")),
      lblHomeCode(FrameHomeSpendsInfo, QStringLiteral("lblHomeCode"), QStringLiteral("كود الإدارة :")),
      txtHomeCode(FrameHomeSpendsInfo, QStringLiteral("txtHomeCode")),
      lblHome(FrameHomeSpendsInfo, QStringLiteral("lblHome"), QStringLiteral("أسم الإدارة :")),
      DCombHome(FrameHomeSpendsInfo, QStringLiteral("DCombHome")),
      lblEmp(FrameHomeSpendsInfo, QStringLiteral("lblEmp"), QStringLiteral("مصروف للسيد :")),
      DCEmp(FrameHomeSpendsInfo, QStringLiteral("DCEmp")),
      lblNotes(FrameHomeSpendsInfo, QStringLiteral("lblNotes"), QStringLiteral("بيان المصروف :")),
      TxtNotes(FrameHomeSpendsInfo, QStringLiteral("TxtNotes")),
      lblGenMang(FrameHomeSpendsInfo, QStringLiteral("lblGenMang"), QStringLiteral("المدير العام:")),
      DCGenMang(FrameHomeSpendsInfo, QStringLiteral("DCGenMang")),
      Frame2(FrameHomeSpends, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowHomeSpendsRep(FrameHomeSpends, QStringLiteral("cmdShowHomeSpendsRep"),
                           QStringLiteral("عرض تقارير مصروفات الإدارات")) {
  // The screen opens on the report of all administrations, where Filter uses the period alone.
  OptTotalHomeSpends.SetValue(true);
  SetUpPeriodPicker(DTPickFrom);
  SetUpPeriodPicker(DTPickTo);
  // The listed controls are those of the details frame that the pair manages. The function at the
  // end fills the two lists that do not depend on a chosen administration; staff and managers wait
  // for DCombHome_Click.
  BindOptionPair(OptTotalHomeSpends, OptSelectHomeSpends, FrameHomeSpendsInfo,
                 {&txtCode, &txtHomeCode, &TxtNotes, &DCMsroofID, &DCombHome, &DCEmp, &DCGenMang}, [this] {
                   FillList(DCMsroofID, QStringLiteral("select Msroof_ID,MsroofName from tblMsroofatType where  MsroofType=0"));
                   // Dep_Type=1 keeps this list to the administrations, while the homes' screen
                   // lists the departments of every type.
                   FillList(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment where Dep_Type=1"));
                 });
  // Choosing an administration lists its staff and its managers.
  DCombHome.Click += [this] { DCombHome_Click(); };
  // Same guard as on the homes' screen: the staff and managers are queried again when the chosen
  // key differs from the one they were filled for.
  DCombHome.Change += [this] {
    if (DCombHome.BoundText() != chosenHome_) DCombHome_Click();
  };
  cmdShowHomeSpendsRep.Click += [this] { cmdShowHomeSpendsRep_Click(); };

  FrameHomeSpendsInfo.Arrange(R"(
    lblCode txtCode lblMsroofID DCMsroofID
    lblHomeCode txtHomeCode lblHome DCombHome
    lblEmp DCEmp lblGenMang DCGenMang
    lblNotes TxtNotes:3)");
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameHomeSpends.Arrange(R"(
    OptTotalHomeSpends OptSelectHomeSpends
    FrameHomeSpendsInfo:2
    Frame2:2
    > cmdShowHomeSpendsRep)");
  Arrange("FrameHomeSpends");
}

// No list is filled here; the option pair does that once the user asks for selected data.
void frmRepDepSpends::Form_Load() {
  DisableFramesUnderAllData();
  core::CenterForm(*this);
}

// Both lists come from the employees of the chosen administration. The managers are those among
// them with Emp_Position 4, so a manager can appear in both.
void frmRepDepSpends::DCombHome_Click() {
  chosenHome_ = DCombHome.BoundText();
  FillList(DCEmp, kStaffOf + KeyNumber(DCombHome));
  FillList(DCGenMang,
           QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Emp_Position=4 and  Dep_ID=") + KeyNumber(DCombHome));
}

// PlainWhere starts without a fixed condition, so the first clause must not begin with AND.
// AddPrefix therefore gets two openings, one for an empty filter and one for a filter already
// begun. With the code empty, a home gives " Dep_Name LIKE N'"; after a code it gives " AND
// Dep_Name LIKE N'".
QString frmRepDepSpends::Filter() const {
  FilterText f(FilterStyle::PlainWhere);
  if (OptSelectHomeSpends.Value()) {
    // The second opening is empty because this clause, when present, is the first. A condition
    // placed before it would need an AND opening here.
    if (FilledRepHomeSpends(txtCode)) f.AddPrefix(QStringLiteral(" Trans_Code LIKE '"), QString(), txtCode.Text());
    // The N prefix marks names and notes as Unicode text, which Arabic needs; the code columns do
    // without it.
    if (FilledRepHomeSpends(DCMsroofID))
      f.AddPrefix(QStringLiteral(" MsroofName LIKE N'"), QStringLiteral(" AND MsroofName LIKE N'"), DCMsroofID.Text());
    if (FilledRepHomeSpends(txtHomeCode))
      f.AddPrefix(QStringLiteral(" Dep_Code LIKE '"), QStringLiteral(" AND Dep_Code LIKE '"), txtHomeCode.Text());
    if (FilledRepHomeSpends(DCombHome))
      f.AddPrefix(QStringLiteral(" Dep_Name LIKE N'"), QStringLiteral(" AND Dep_Name LIKE N'"), DCombHome.Text());
    if (FilledRepHomeSpends(DCEmp)) f.AddPrefix(QStringLiteral(" Emp_Name LIKE N'"), QStringLiteral(" AND Emp_Name LIKE N'"), DCEmp.Text());
    if (FilledRepHomeSpends(TxtNotes)) f.AddPrefix(QStringLiteral(" Notes LIKE N'"), QStringLiteral(" AND Notes LIKE N'"), TxtNotes.Text());
    if (FilledRepHomeSpends(DCGenMang))
      f.AddPrefix(QStringLiteral(" MEmp_Name LIKE N'"), QStringLiteral(" AND MEmp_Name LIKE N'"), DCGenMang.Text());
  }
  // Outside the option test, so the period also narrows the report of all administrations.
  f.AddPeriod(DTPickFrom, DTPickTo);
  return f.Text();
}

// Needs no check for unchosen names: the filter compares the text shown in the combos, so a typed
// beginning of a name works as well as a chosen row.
void frmRepDepSpends::cmdShowHomeSpendsRep_Click() {
  HandOver(Filter(), QString(), QString(), [](ClsReport& r) { r.ShowSafeSpendDepInfo(); });
}

}  // namespace fenvaro::reports
