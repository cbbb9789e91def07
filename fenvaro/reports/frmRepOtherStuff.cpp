/*
 * Three report screens turn what the user picked into an SQL text and pass it to HandOver() with a
 * small function that calls the matching ClsReport method. The constructors build and arrange the
 * controls and bind their events, Form_Load() prepares the lists, and Filter() reads the controls
 * afresh at each request. The first and third screens also look at the user's own department at
 * load, and fix the department choice when he has one. The first two pass a bare condition, while
 * the third passes a whole statement with the condition inside it.
 */
#include "frmRepOtherStuff.h"

#include <db/database.h>

#include "LoginState.h"
#include "ModFormUtils.h"

namespace fenvaro::reports {

namespace {

// The key comes first and the name second in these list queries. The key matters where a list is
// set by SetBoundText(), which is given a Dep_ID, and the name is what most of the filters
// compare.
const QString kAllDepartments = QStringLiteral("select Dep_ID,Dep_Name from tblDepartment");
const QString kAimsRepOtherStuff = QStringLiteral("select Don_ID,Don_Name from tblDonations");
// The first two screens share this list, so Emp_Position=4 means the same employees in both.
const QString kManagersRepOtherStuff = QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Emp_Position=4");

// Works for text boxes and combos alike, since it asks for no more than Text(). A box holding just
// blanks counts as filled and adds its condition.
template <class C>
bool FilledRepOtherStuff(const C& control) {
  return !control.Text().isEmpty();
}

// The prefix has to end with the opening quote, because only the closing one is added here. With
// the prefix " and Dep_Name =N'" and the name Stores, which has nothing for Literal() to change,
// the result is " and Dep_Name =N'Stores'".
QString Exact(const QString& prefix, const forms::DataCombo& combo) {
  return prefix + Literal(combo.Text()) + QLatin1Char('\'');
}

// The user's home when he is tied to one, else empty.
QString UsersHome() {
  // The key is compared as text because Number() returns it that way: 0 becomes an empty result
  // and 7 stays 7. The callers can then test isEmpty() and put the same value straight into a list
  // or a condition.
  const QString home = Number(core::CurrentDepID);
  return home == QLatin1String("0") ? QString() : home;
}

}  // namespace

// ------------------------------------------------------------------ department incomes

frmRepEradEdara::frmRepEradEdara()
    : ReportParamScreen(QStringLiteral("frmRepEradEdara"), QStringLiteral("تقارير إيرادات الإدارات")),
      FrameHomeIncome(*this, QStringLiteral("FrameHomeIncome"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalHomeIncome(FrameHomeIncome, QStringLiteral("OptTotalHomeIncome"), QStringLiteral("ايرادات الإدارات مجمعة")),
      OptSelectHomeIncome(FrameHomeIncome, QStringLiteral("OptSelectHomeIncome"), QStringLiteral("إختيار معلومات الإدارة")),
      FrameHomeIncomeInfo(FrameHomeIncome, QStringLiteral("FrameHomeIncomeInfo"), QStringLiteral("بيانات إيرادات الإدارة :")),
      lblEsalNum(FrameHomeIncomeInfo, QStringLiteral("lblEsalNum"), QStringLiteral("من ايصال:")),
      txtEsalNum(FrameHomeIncomeInfo, QStringLiteral("txtEsalNum")),
      lblEsalNO2(FrameHomeIncomeInfo, QStringLiteral("lblEsalNO2"), QStringLiteral("الى ايصال:")),
      txtEsalNO2(FrameHomeIncomeInfo, QStringLiteral("txtEsalNO2")),
      lblHome(FrameHomeIncomeInfo, QStringLiteral("lblHome"), QStringLiteral("اسم الإدارة :")),
      DCombHome(FrameHomeIncomeInfo, QStringLiteral("DCombHome")),
      lblDonatorName(FrameHomeIncomeInfo, QStringLiteral("lblDonatorName"), QStringLiteral("اسم المتبرع :")),
      DCombDonatorName(FrameHomeIncomeInfo, QStringLiteral("DCombDonatorName")),
      lblDonationAim(FrameHomeIncomeInfo, QStringLiteral("lblDonationAim"), QStringLiteral("هدف التبرع :")),
      DCombDonationAim(FrameHomeIncomeInfo, QStringLiteral("DCombDonationAim")),
      lblReciever(FrameHomeIncomeInfo, QStringLiteral("lblReciever"), QStringLiteral("المستلم :")),
      DCombReciever(FrameHomeIncomeInfo, QStringLiteral("DCombReciever")),
      lblDeptManager(FrameHomeIncomeInfo, QStringLiteral("lblDeptManager"), QStringLiteral("المدير المسئول :")),
      DCombDeptManager(FrameHomeIncomeInfo, QStringLiteral("DCombDeptManager")),
      Frame2(FrameHomeIncome, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowIncomeRep(FrameHomeIncome, QStringLiteral("cmdShowIncomeRep"), QStringLiteral("عرض تقرير إيرادات الإدارة")) {
  // The screen starts with all administrations chosen, and this is set before the pair is bound
  // below.
  OptTotalHomeIncome.SetValue(true);
  SetUpPeriodPicker(DTPickFrom);
  SetUpPeriodPicker(DTPickTo);
  // The receipt numbers stay when all administrations are chosen again.
  BindOptionPair(OptTotalHomeIncome, OptSelectHomeIncome, FrameHomeIncomeInfo,
                 {&DCombHome, &DCombDonatorName, &DCombDonationAim, &DCombReciever, &DCombDeptManager});
  // Leaving the department box refills the receivers and managers. Form_Load() calls the same
  // method directly for a user whose box is disabled.
  DCombHome.LostFocus += [this] { DCombHome_LostFocus(); };
  cmdShowIncomeRep.Click += [this] { cmdShowIncomeRep_Click(); };

  // The words are the names given to the controls in the constructor's list above, so a control
  // renamed there must be renamed here too. The figure after a colon is the number of columns
  // taken: a label and a box of three fill the same four columns as the receipt row.
  FrameHomeIncomeInfo.Arrange(R"(
    lblEsalNum txtEsalNum lblEsalNO2 txtEsalNO2
    lblHome DCombHome:3
    lblDonatorName DCombDonatorName:3
    lblDonationAim DCombDonationAim:3
    lblReciever DCombReciever:3
    lblDeptManager DCombDeptManager:3)");
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameHomeIncome.Arrange(R"(
    OptTotalHomeIncome OptSelectHomeIncome
    FrameHomeIncomeInfo:2
    Frame2:2
    > cmdShowIncomeRep)");
  Arrange("FrameHomeIncome");
}

void frmRepEradEdara::Form_Load() {
  // The frames get their all-data state first. The switch to the other option for a tied user
  // comes later in this method, so it has the last word.
  DisableFramesUnderAllData();
  core::CenterForm(*this);
  // Only departments with Dep_Type=1 are listed. A user whose own department has another type is
  // not found by key further down, which is the case the test for an empty text handles.
  FillList(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment where Dep_Type=1"));
  FillList(DCombDonationAim, kAimsRepOtherStuff);
  if (!UsersHome().isEmpty()) {
    // A user tied to a department reports on it alone.
    OptTotalHomeIncome.SetValue(false);
    // With this option off and disabled the user cannot go back to all administrations, so
    // Filter() keeps to the branch that reads DCombHome.
    OptTotalHomeIncome.SetEnabled(false);
    OptSelectHomeIncome.SetValue(true);
    // The key can be found only among rows already in the list, so this has to follow the
    // FillList() call for DCombHome.
    DCombHome.SetBoundText(UsersHome());
    // A user of a home is no administration's: he is still held to his own department's
    // receipts, never shown every administration's.
    if (DCombHome.Text().isEmpty()) DCombHome.SetText(core::CurrentDepName);
    // The name is fixed for this user, but the receipt numbers, the other lists and the period
    // stay open to him.
    DCombHome.SetEnabled(false);
    // A disabled box does not lose the focus, so the event that fills the receivers and managers
    // would not come. For other users those two lists wait until they leave DCombHome.
    DCombHome_LostFocus();
  }
}

// Both lists get the same rows whatever department was chosen, as neither query tests it. The
// receivers here include the managers, unlike the receiver list of frmRepOtherStuff.
void frmRepEradEdara::DCombHome_LostFocus() {
  FillList(DCombReciever, QStringLiteral("select Emp_ID,Emp_Name from tblEmployees "));
  FillList(DCombDeptManager, kManagersRepOtherStuff);
}

// The text opens with a test of its own, so each later piece can start with "and" without asking
// whether it is the first. Receipts 100 to 200 with nothing else chosen give Trans_Head_ID <>0 and
// convert(int,Trans_Code)>=100 and convert(int,Trans_Code)<=200.
QString frmRepEradEdara::Filter() const {
  FilterText f(FilterStyle::FixedTest, QStringLiteral(" Trans_Head_ID <>0 "));
  if (OptSelectHomeIncome.Value()) {
    // The code is converted so that the range follows the numbers: compared as text, 9 would come
    // after 10. Both ends are included, and either box may be filled without the other.
    if (FilledRepOtherStuff(txtEsalNum)) f.Add(QStringLiteral(" and convert(int,Trans_Code)>=") + Number(txtEsalNum.Text()));
    if (FilledRepOtherStuff(txtEsalNO2)) f.Add(QStringLiteral(" and convert(int,Trans_Code)<=") + Number(txtEsalNO2.Text()));
    // The names on this screen are matched whole, with an equals sign, so what is typed in a combo
    // has to be the full name.
    if (FilledRepOtherStuff(DCombHome)) f.Add(Exact(QStringLiteral(" and Dep_Name =N'"), DCombHome));
    if (FilledRepOtherStuff(DCombDonatorName)) f.Add(Exact(QStringLiteral(" and Person_Name =N'"), DCombDonatorName));
    if (FilledRepOtherStuff(DCombDonationAim)) f.Add(Exact(QStringLiteral(" and Don_Name =N'"), DCombDonationAim));
    if (FilledRepOtherStuff(DCombReciever)) f.Add(Exact(QStringLiteral(" and Emp_Name =N'"), DCombReciever));
    if (FilledRepOtherStuff(DCombDeptManager)) f.Add(Exact(QStringLiteral(" and Manager = N'"), DCombDeptManager));
  }
  // The period stands outside the option test and so also limits the report on all
  // administrations. A picker without a valid date adds nothing, which leaves that side of the
  // period open.
  if (DTPickFrom.Value().isValid())
    f.Add(QStringLiteral(" and Trans_Date >= CONVERT(DATETIME,'") + SqlDay(DTPickFrom.Value()) + QStringLiteral("')"));
  if (DTPickTo.Value().isValid())
    f.Add(QStringLiteral(" and Trans_Date <= CONVERT(DATETIME,'") + SqlDay(DTPickTo.Value()) + QStringLiteral("')"));
  return f.Text();
}

// The function passed last decides which report is shown. The title, third in the call, is left
// empty here, while frmRepEradatTypeSum fills it with its period.
void frmRepEradEdara::cmdShowIncomeRep_Click() {
  HandOver(Filter(), QString(), QString(), [](ClsReport& r) { r.ShowEradEdaraInfo(); });
}

// ------------------------------------------------------------------ other incomes

frmRepOtherStuff::frmRepOtherStuff()
    : ReportParamScreen(QStringLiteral("frmRepOtherStuff"), QStringLiteral("تقارير إيرادات أخرى")),
      FrameOtherIncome(*this, QStringLiteral("FrameOtherIncome"), QStringLiteral("بيانات التقارير : ")),
      OptTotalStuffIncome(FrameOtherIncome, QStringLiteral("OptTotalStuffIncome"), QStringLiteral("تقارير إيرادات أخرى مجمعة")),
      OptSelectOtherIncome(FrameOtherIncome, QStringLiteral("OptSelectOtherIncome"), QStringLiteral("تخصيص البيانات")),
      FrameOtherIncomeInfo(FrameOtherIncome, QStringLiteral("FrameOtherIncomeInfo"), QStringLiteral(" بيانات إيرادات أخرى : ")),
      lblCode(FrameOtherIncomeInfo, QStringLiteral("lblCode"), QStringLiteral("رقم القرار:")),
      TxtCode(FrameOtherIncomeInfo, QStringLiteral("TxtCode")),
      lblDonatorCode(FrameOtherIncomeInfo, QStringLiteral("lblDonatorCode"), QStringLiteral("كود العميل :")),
      txtDonatorCode(FrameOtherIncomeInfo, QStringLiteral("txtDonatorCode")),
      lblDonatorName(FrameOtherIncomeInfo, QStringLiteral("lblDonatorName"), QStringLiteral("أسم العميل:")),
      DCombDonatorName(FrameOtherIncomeInfo, QStringLiteral("DCombDonatorName")),
      lblDepCode(FrameOtherIncomeInfo, QStringLiteral("lblDepCode"), QStringLiteral("كود الادارة:")),
      TxtDepCode(FrameOtherIncomeInfo, QStringLiteral("TxtDepCode")),
      lblDepName(FrameOtherIncomeInfo, QStringLiteral("lblDepName"), QStringLiteral("أسم الادارة:")),
      DCDepName(FrameOtherIncomeInfo, QStringLiteral("DCDepName")),
      lblDepEmp(FrameOtherIncomeInfo, QStringLiteral("lblDepEmp"), QStringLiteral("أسم المستلم :")),
      DCDepEmp(FrameOtherIncomeInfo, QStringLiteral("DCDepEmp")),
      lblDepMang(FrameOtherIncomeInfo, QStringLiteral("lblDepMang"), QStringLiteral("أسم المدير:")),
      DCDepMang(FrameOtherIncomeInfo, QStringLiteral("DCDepMang")),
      Frame2(FrameOtherIncome, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowOtherIncomeRep(FrameOtherIncome, QStringLiteral("cmdShowOtherIncomeRep"),
                            QStringLiteral("عرض تقارير إيرادات أخرى")) {
  OptTotalStuffIncome.SetValue(true);
  SetUpPeriodPicker(DTPickFrom);
  SetUpPeriodPicker(DTPickTo);
  // All seven boxes are listed for clearing here. The function at the end fills the four lists,
  // and Form_Load() fills none, so on this screen they get their rows through BindOptionPair().
  BindOptionPair(OptTotalStuffIncome, OptSelectOtherIncome, FrameOtherIncomeInfo,
                 {&TxtCode, &txtDonatorCode, &TxtDepCode, &DCombDonatorName, &DCDepName, &DCDepEmp, &DCDepMang},
                 [this] {
                   // Donors and suppliers share the table with the clients, and IsClient=1 keeps
                   // this list to clients.
                   FillList(DCombDonatorName,
                            QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsClient=1"));
                   FillList(DCDepName, kAllDepartments);
                   // Receivers and managers are split by the same test, so nobody is in both
                   // lists. An employee whose Emp_Position is null is in neither, since SQL takes
                   // neither the comparison nor its NOT as true.
                   FillList(DCDepEmp, QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where NOT (Emp_Position=4)"));
                   FillList(DCDepMang, kManagersRepOtherStuff);
                 });
  cmdShowOtherIncomeRep.Click += [this] { cmdShowOtherIncomeRep_Click(); };

  FrameOtherIncomeInfo.Arrange(R"(
    lblCode TxtCode . .
    lblDonatorCode txtDonatorCode lblDonatorName DCombDonatorName
    lblDepCode TxtDepCode lblDepName DCDepName
    lblDepEmp DCDepEmp lblDepMang DCDepMang)");
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameOtherIncome.Arrange(R"(
    OptTotalStuffIncome OptSelectOtherIncome
    FrameOtherIncomeInfo:2
    Frame2:2
    > cmdShowOtherIncomeRep)");
  Arrange("FrameOtherIncome");
}

void frmRepOtherStuff::Form_Load() {
  DisableFramesUnderAllData();
  core::CenterForm(*this);
}

// No fixed test opens this text, so a condition comes in two forms, one for the first place and
// one starting with AND for a later place. A client's name alone begins with Person_Name LIKE, and
// after a client's code it begins with AND Person_Name LIKE.
QString frmRepOtherStuff::Filter() const {
  FilterText f(FilterStyle::PlainWhere);
  if (OptSelectOtherIncome.Value()) {
    // This condition has just the one form because nothing can stand before it. Moved below
    // another one it would need a form with AND. The code is compared as a number, without quotes.
    if (FilledRepOtherStuff(TxtCode)) f.Add(QStringLiteral(" Trans_Code=") + Number(TxtCode.Text()));
    // Both forms stop after the opening quote and leave the value and the closing quote to
    // AddPrefix(). The names carry an N before the quote, which makes them Unicode text for the
    // server and keeps Arabic letters whole; the codes go without it.
    if (FilledRepOtherStuff(txtDonatorCode))
      f.AddPrefix(QStringLiteral(" Person_Code LIKE '"), QStringLiteral(" AND Person_Code LIKE '"), txtDonatorCode.Text());
    if (FilledRepOtherStuff(DCombDonatorName))
      f.AddPrefix(QStringLiteral(" Person_Name LIKE N'"), QStringLiteral(" AND Person_Name LIKE N'"),
                  DCombDonatorName.Text());
    if (FilledRepOtherStuff(TxtDepCode))
      f.AddPrefix(QStringLiteral(" Dep_Code LIKE '"), QStringLiteral(" AND Dep_Code LIKE '"), TxtDepCode.Text());
    if (FilledRepOtherStuff(DCDepName))
      f.AddPrefix(QStringLiteral(" Dep_Name LIKE N'"), QStringLiteral(" AND Dep_Name LIKE N'"), DCDepName.Text());
    if (FilledRepOtherStuff(DCDepEmp))
      f.AddPrefix(QStringLiteral(" Emp_Name LIKE N'"), QStringLiteral(" AND Emp_Name LIKE N'"), DCDepEmp.Text());
    if (FilledRepOtherStuff(DCDepMang))
      f.AddPrefix(QStringLiteral(" Manager_Name LIKE N'"), QStringLiteral(" AND Manager_Name LIKE N'"), DCDepMang.Text());
  }
  // The period applies under both options. With all data chosen and no date set, nothing at all is
  // added to the filter.
  f.AddPeriod(DTPickFrom, DTPickTo);
  return f.Text();
}

void frmRepOtherStuff::cmdShowOtherIncomeRep_Click() {
  HandOver(Filter(), QString(), QString(), [](ClsReport& r) { r.ShowOtherIncomeInfo(); });
}

// ------------------------------------------------------------------ donations by activity

frmRepEradatTypeSum::frmRepEradatTypeSum()
    : ReportParamScreen(QStringLiteral("frmRepEradatTypeSum"), QStringLiteral("تقرير تبرعات الدور حسب النشاط")),
      FrameOtherIncome(*this, QStringLiteral("FrameOtherIncome"), QStringLiteral("بيانات التقارير : ")),
      FrameOtherIncomeInfo(FrameOtherIncome, QStringLiteral("FrameOtherIncomeInfo"), QStringLiteral(" بيانات إيرادات أخرى : ")),
      lblDepName(FrameOtherIncomeInfo, QStringLiteral("lblDepName"), QStringLiteral("أسم الادارة:")),
      DCDepName(FrameOtherIncomeInfo, QStringLiteral("DCDepName")),
      lblDonationAim(FrameOtherIncomeInfo, QStringLiteral("lblDonationAim"), QStringLiteral("هدف التبرع :")),
      DCombDonationAim(FrameOtherIncomeInfo, QStringLiteral("DCombDonationAim")),
      Frame2(FrameOtherIncome, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى فترة :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowOtherIncomeRep(FrameOtherIncome, QStringLiteral("cmdShowOtherIncomeRep"), QStringLiteral("عرض التقرير")) {
  // This screen has no pair of options: an empty combo simply leaves its condition out, so the two
  // lists are filled at load and nothing has to be cleared.
  SetUpPeriodPicker(DTPickFrom);
  SetUpPeriodPicker(DTPickTo);
  cmdShowOtherIncomeRep.Click += [this] { cmdShowOtherIncomeRep_Click(); };
  FrameOtherIncomeInfo.Arrange(R"(
    lblDepName DCDepName
    lblDonationAim DCombDonationAim)");
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameOtherIncome.Arrange(R"(
    FrameOtherIncomeInfo
    Frame2
    > cmdShowOtherIncomeRep)");
  Arrange("FrameOtherIncome");
}

void frmRepEradatTypeSum::Form_Load() {
  FillList(DCDepName, kAllDepartments);
  FillList(DCombDonationAim, kAimsRepOtherStuff);
  core::CenterForm(*this);
  // The key is kept as it was at load, and Filter() goes by this copy. A later change of the
  // current department counts once the form is loaded again.
  home_ = UsersHome();
  if (!home_.isEmpty()) {
    // This shows the home by name and needs the list filled above. The report itself is limited
    // through home_, so it does not depend on the text shown here.
    DCDepName.SetBoundText(home_);
    DCDepName.SetEnabled(false);
  }
}

// The period is not part of this text but still decides whether homeless donations are left out.
// For home 7 with no activity the result is dest_id<>0 and dest_id=7; with a date alone it is just
// dest_id<>0; with nothing chosen it is empty.
QString frmRepEradatTypeSum::Filter() const {
  FilterText f(FilterStyle::FixedTest);
  // A user tied to a home is held to it by its key: a name test would also take in the
  // homes whose names begin with his home's name.
  if (!home_.isEmpty()) f.Add(QStringLiteral(" and dest_id=") + home_);
  else if (FilledRepOtherStuff(DCDepName)) f.Add(QStringLiteral(" and Dep_Name LIKE N'") + Literal(DCDepName.Text()) + QStringLiteral("%'"));
  // The activity is tested by its key, so two activities with similar names are not mixed. The
  // text is checked first, so an empty box asks for no key.
  if (FilledRepOtherStuff(DCombDonationAim)) f.Add(QStringLiteral(" and Donation_Aim_ID = ") + KeyNumber(DCombDonationAim));
  // Anything chosen leaves out the donations of no home, as the report always has.
  if (!f.Text().isEmpty() || DTPickFrom.Value().isValid() || DTPickTo.Value().isValid())
    return QStringLiteral("dest_id<>0 ") + f.Text();
  // Reached only when no choice was made and no date is set, so the text returned is empty and
  // donations with dest_id 0 are counted too.
  return f.Text();
}

// Here the first thing handed over is a complete statement, with the filter built into it. The
// dates are passed beside the filter because Filter() puts none of them in its text.
void frmRepEradatTypeSum::cmdShowOtherIncomeRep_Click() {
  // The engine sums the period's donations per home, activity and currency: from the sums kept
  // per month for the months it holds whole, from those kept per day for the days it cuts off.
  HandOver(db::activitySumsSql(Filter(), DTPickFrom.Value(), DTPickTo.Value()), QString(), Title(),
           [](ClsReport& r) { r.ShowEradatTypeSum(); });
}

}  // namespace fenvaro::reports
