/*
 * Two screens turn the user's choices into the text of an SQL condition and pass it to HandOver
 * with a callback that picks the ClsReport report to run. Each constructor sets the all-data
 * option, prepares the date pickers, binds the option pairs to their frames and fields and lays
 * the controls out; Form_Load relies on those options being set already. A button click builds its
 * filter afresh from the controls, so no filter is kept between reports. DepartmentFilter serves
 * the first two pages of frmRepSafe, while the licence incomes and the transfers build their own
 * and add a period.
 */
#include "SafeReportScreens.h"

#include "ModFormUtils.h"

namespace fenvaro::reportforms {

using reports::FilterStyle;
using reports::FilterText;

namespace {

// The list queries from here to kDepartmentsSafeReportScreens select two columns, the key and then
// the text to show. The filters below match on the shown text and not on the key, so the second
// column has to agree with the report column it is compared with, as Lic_Code does here.
const QString kLicences = QStringLiteral("select Lic_ID,Lic_Code from tblMoneyLicense");
// The IsDonator=1 test keeps out the persons in this table who are not marked as donors.
const QString kDonors = QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsDonator=1");
const QString kAims = QStringLiteral("select Don_ID,Don_Name from tblDonations");
const QString kEmployeesSafeReportScreens = QStringLiteral("select Emp_ID,Emp_Name from tblEmployees");
// The same table and columns as the employee list above, cut down to position 4. An employee moved
// to another position drops out of the manager list but stays in the receiver list.
const QString kManagers = QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Emp_Position=4");
// Feeds four combos of frmRepSafe: the department name on each of the first two pages, and both
// ends of a transfer.
const QString kDepartmentsSafeReportScreens = QStringLiteral("select Dep_ID,Dep_Name from tblDepartment");
// The caption of the second option on all three pages of frmRepSafe; frmRepMoneyGathering passes a
// literal of its own.
const QString kChooseData = QStringLiteral("تخصيص البيانات ");

// A department's code and name, as pages 1 and 2 filter their safe by them.
QString DepartmentFilter(const forms::OptionButton& choose, const forms::TextBox& code, const forms::DataCombo& name) {
  FilterText f(FilterStyle::PlainWhere);
  // Under the all-data option no condition is added, whatever text the two fields still hold. No
  // period is added in either case, which is why frmRepSafe disables the date frames of the two
  // pages that use this.
  if (choose.Value()) {
    // The two prefixes are the same because this condition is the first and has nothing before it
    // to be joined to.
    f.AddLike(QStringLiteral(" Dep_Code Like '"), QStringLiteral(" Dep_Code Like '"), code.Text());
    // The prefixes differ by the AND: one form opens the filter, the other follows the code
    // condition. The N before the quote marks a Unicode literal, without which SQL Server would
    // convert an Arabic name to the database's code page before comparing it.
    f.AddLike(QStringLiteral(" Dep_Name Like N'"), QStringLiteral(" AND Dep_Name Like N'"), name.Text());
  }
  return f.Text();
}

}  // namespace

// Every control is given its parent here: the screen holds the outer frame, the outer frame holds
// the options, the two inner frames and the button, and the inner frames hold the fields.
frmRepMoneyGathering::frmRepMoneyGathering()
    : ReportParamScreen(QStringLiteral("frmRepMoneyGathering"), QStringLiteral("تقارير إيرادات تراخيص جمع المال")),
      FrameMoneyGathering(*this, QStringLiteral("FrameMoneyGathering"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalMoneyGathering(FrameMoneyGathering, QStringLiteral("OptTotalMoneyGathering"),
                             QStringLiteral("تقارير إيرادات تراخيص جمع المال مجمعة")),
      optSelectMoneyGathering(FrameMoneyGathering, QStringLiteral("optSelectMoneyGathering"),
                              QStringLiteral("تخصيص البيانات")),
      FrameMoneyGatheringInfo(FrameMoneyGathering, QStringLiteral("FrameMoneyGatheringInfo"),
                              QStringLiteral(" بيانات ايصالات تراخيص جمع المال : ")),
      lblDocumentCode(FrameMoneyGatheringInfo, QStringLiteral("lblDocumentCode"), QStringLiteral("ايصال رقم :")),
      txtDocumentCode(FrameMoneyGatheringInfo, QStringLiteral("txtDocumentCode")),
      lblLicenseCode(FrameMoneyGatheringInfo, QStringLiteral("lblLicenseCode"), QStringLiteral("ترخيص جمع مال رقم :")),
      DCombLicenseCode(FrameMoneyGatheringInfo, QStringLiteral("DCombLicenseCode")),
      lblDonatorName(FrameMoneyGatheringInfo, QStringLiteral("lblDonatorName"), QStringLiteral("اسم المتبرع :")),
      DCombDonatorName(FrameMoneyGatheringInfo, QStringLiteral("DCombDonatorName")),
      lblDonationAim(FrameMoneyGatheringInfo, QStringLiteral("lblDonationAim"), QStringLiteral("هدف التبرع :")),
      DCombDonationAim(FrameMoneyGatheringInfo, QStringLiteral("DCombDonationAim")),
      lblReciever(FrameMoneyGatheringInfo, QStringLiteral("lblReciever"), QStringLiteral("المستلم :")),
      DCombReciever(FrameMoneyGatheringInfo, QStringLiteral("DCombReciever")),
      lblDeptManager(FrameMoneyGatheringInfo, QStringLiteral("lblDeptManager"), QStringLiteral("المدير المسئول :")),
      DCombDeptManager(FrameMoneyGatheringInfo, QStringLiteral("DCombDeptManager")),
      Frame2(FrameMoneyGathering, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowIncomeRep(FrameMoneyGathering, QStringLiteral("cmdShowIncomeRep"),
                       QStringLiteral("عرض تقرير إيرادات تراخيص جمع المال")) {
  // The screen starts on all data. The option is set before the pair is bound, so that the binding
  // begins from a settled choice.
  OptTotalMoneyGathering.SetValue(true);
  reports::SetUpPeriodPicker(DTPickFrom);
  reports::SetUpPeriodPicker(DTPickTo);
  // Binds the pair to the frame and the six fields that matter only when data is chosen. The
  // document number is typed and has no list, so it is among the fields but not in the callback
  // that fills the lists.
  BindOptionPair(OptTotalMoneyGathering, optSelectMoneyGathering, FrameMoneyGatheringInfo,
                 {&DCombLicenseCode, &DCombDonatorName, &DCombDonationAim, &DCombReciever, &DCombDeptManager,
                  &txtDocumentCode},
                 [this] {
                   FillList(DCombLicenseCode, kLicences);
                   FillList(DCombDonatorName, kDonors);
                   FillList(DCombDonationAim, kAims);
                   // Receivers come from all employees, managers only from those that kManagers
                   // lets through.
                   FillList(DCombReciever, kEmployeesSafeReportScreens);
                   FillList(DCombDeptManager, kManagers);
                 });
  cmdShowIncomeRep.Click += [this] { cmdShowIncomeRep_Click(); };
  // The words in a layout text are the names passed to the controls' constructors. A control that
  // is renamed has to be renamed in both places.
  FrameMoneyGatheringInfo.Arrange(R"(lblDocumentCode txtDocumentCode lblLicenseCode DCombLicenseCode
                                     lblDonatorName DCombDonatorName lblDonationAim DCombDonationAim
                                     lblReciever DCombReciever lblDeptManager DCombDeptManager)");
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameMoneyGathering.Arrange(R"(OptTotalMoneyGathering optSelectMoneyGathering
                                 FrameMoneyGatheringInfo:2
                                 Frame2:2
                                 > cmdShowIncomeRep)");
  Arrange("FrameMoneyGathering");
  Body()->setMinimumWidth(760);
}

// The constructor has set the all-data option by the time this runs, so DisableFramesUnderAllData
// finds the choice it goes by.
void frmRepMoneyGathering::Form_Load() {
  DisableFramesUnderAllData();
  core::CenterForm(*this);
}

// Only reads the controls, so it can be called without showing a report. The choice between the
// options decides about the six fields alone; the period goes in either way.
QString frmRepMoneyGathering::BuildFilter() const {
  FilterText f(FilterStyle::PlainWhere);
  if (optSelectMoneyGathering.Value()) {
    f.AddLike(QStringLiteral(" Lic_Code LIKE '"), QStringLiteral(" Lic_Code LIKE '"), DCombLicenseCode.Text());
    // From here on each condition is given in two forms: without AND, for when it opens the
    // filter, and with AND, for when another stands before it. A condition added later needs both
    // forms too.
    f.AddLike(QStringLiteral(" Trans_Code like '"), QStringLiteral(" AND Trans_Code like '"), txtDocumentCode.Text());
    f.AddLike(QStringLiteral(" Person_Name LIKE N'"), QStringLiteral(" AND Person_Name LIKE N'"), DCombDonatorName.Text());
    f.AddLike(QStringLiteral(" Don_Name LIKE N'"), QStringLiteral(" AND Don_Name LIKE N'"), DCombDonationAim.Text());
    // Receiver and manager are both employees, but the report has them in separate columns:
    // Emp_Name is the receiver and Manager the manager. Swapping the two combos would still give
    // valid SQL with the wrong rows.
    f.AddLike(QStringLiteral(" Emp_Name LIKE N'"), QStringLiteral(" AND Emp_Name LIKE N'"), DCombReciever.Text());
    f.AddLike(QStringLiteral(" Manager LIKE N'"), QStringLiteral(" AND Manager LIKE N'"), DCombDeptManager.Text());
  }
  // Stands outside the branch, so the all-data report is limited to the chosen period as well.
  f.AddPeriod(DTPickFrom, DTPickTo);
  return f.Text();
}

void frmRepMoneyGathering::cmdShowIncomeRep_Click() {
  // The callback captures nothing, since all that this report takes from the screen is in the
  // filter text.
  HandOver(BuildFilter(), {}, {}, [](reports::ClsReport& r) { r.ShowMoneyGatheringInfo(); });
}

// The three pages have the same build: an outer frame with an option pair, a frame of fields, a
// frame for the period and a show button. Each page has its own set of controls, so a choice on
// one leaves the others as they are.
frmRepSafe::frmRepSafe()
    : ReportParamScreen(QStringLiteral("frmRepSafe"), QStringLiteral("تقارير الخزينة")),
      CTabSafe(*this, QStringLiteral("CTabSafe")),
      pageLoan(CTabSafe, QStringLiteral("تقارير خزينة السلفة")),
      pageIncome(CTabSafe, QStringLiteral("تقارير خزينة الإيرادات")),
      pageTransfer(CTabSafe, QStringLiteral("تقارير ترحيل النقدية")),
      FrameSafe(pageLoan, QStringLiteral("FrameSafe"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalSafe(FrameSafe, QStringLiteral("OptTotalSafe"), QStringLiteral("تقارير السلف مجمعة")),
      OptSelectSafe(FrameSafe, QStringLiteral("OptSelectSafe"), kChooseData),
      FrameSafeInfo(FrameSafe, QStringLiteral("FrameSafeInfo"), QStringLiteral(" بيانات الخزينة : ")),
      lblDepCode(FrameSafeInfo, QStringLiteral("lblDepCode"), QStringLiteral("كود الادارة:")),
      TxtDepCode(FrameSafeInfo, QStringLiteral("TxtDepCode")),
      lblDepName(FrameSafeInfo, QStringLiteral("lblDepName"), QStringLiteral("أسم الادارة:")),
      DCDepName(FrameSafeInfo, QStringLiteral("DCDepName")),
      Frame2(FrameSafe, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdRepSafeShow(FrameSafe, QStringLiteral("cmdRepSafeShow"), QStringLiteral("عرض تقارير خزينة السلفة")),
      FrameIncome(pageIncome, QStringLiteral("FrameIncome"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalIncome(FrameIncome, QStringLiteral("OptTotalIncome"), QStringLiteral("تقارير الإيرادات مجمعة")),
      OptSelectIncome(FrameIncome, QStringLiteral("OptSelectIncome"), kChooseData),
      FrameSafeIncome(FrameIncome, QStringLiteral("FrameSafeIncome"), QStringLiteral(" بيانات الخزينة : ")),
      lblIncomeDepCode(FrameSafeIncome, QStringLiteral("lblIncomeDepCode"), QStringLiteral("كود الادارة:")),
      txtIncomeDepCode(FrameSafeIncome, QStringLiteral("txtIncomeDepCode")),
      lblIncomeDepName(FrameSafeIncome, QStringLiteral("lblIncomeDepName"), QStringLiteral("أسم الادارة:")),
      DCombIncomeDepName(FrameSafeIncome, QStringLiteral("DCombIncomeDepName")),
      Frame3(FrameIncome, QStringLiteral("Frame3"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblIncomeFrom(Frame3, QStringLiteral("lblIncomeFrom"), QStringLiteral("من الفترة :")),
      DTPickIncomeFrom(Frame3, QStringLiteral("DTPickIncomeFrom")),
      lblIncomeTo(Frame3, QStringLiteral("lblIncomeTo"), QStringLiteral("الى :")),
      DTPickIncomeTo(Frame3, QStringLiteral("DTPickIncomeTo")),
      cmdIncomeRepShow(FrameIncome, QStringLiteral("cmdIncomeRepShow"), QStringLiteral("عرض تقارير خزينة الإيرادات")),
      FrameTransferMoney(pageTransfer, QStringLiteral("FrameTransferMoney"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalTransfer(FrameTransferMoney, QStringLiteral("OptTotalTransfer"), QStringLiteral("تقارير الترحيل مجمعة")),
      OptSelectTransfer(FrameTransferMoney, QStringLiteral("OptSelectTransfer"), kChooseData),
      FrameTransMoney(FrameTransferMoney, QStringLiteral("FrameTransMoney"), QStringLiteral(" بيانات الترحيل : ")),
      lblTransferFrom(FrameTransMoney, QStringLiteral("lblTransferFrom"), QStringLiteral("من إدارة :")),
      DCombTransferFrom(FrameTransMoney, QStringLiteral("DCombTransferFrom")),
      lblTransferTo(FrameTransMoney, QStringLiteral("lblTransferTo"), QStringLiteral("الى إدارة :")),
      DCombTransferTo(FrameTransMoney, QStringLiteral("DCombTransferTo")),
      Frame4(FrameTransferMoney, QStringLiteral("Frame4"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblTransFrom(Frame4, QStringLiteral("lblTransFrom"), QStringLiteral("من الفترة :")),
      DTPickTransFrom(Frame4, QStringLiteral("DTPickTransFrom")),
      lblTransTo(Frame4, QStringLiteral("lblTransTo"), QStringLiteral("الى :")),
      DTPickTransTo(Frame4, QStringLiteral("DTPickTransTo")),
      cmdRepTransferShow(FrameTransferMoney, QStringLiteral("cmdRepTransferShow"),
                         QStringLiteral("عرض تقارير ترحيل النقدية")) {
  // Each page has an option pair of its own, so each needs its own starting choice.
  for (forms::OptionButton* all : {&OptTotalSafe, &OptTotalIncome, &OptTotalTransfer}) all->SetValue(true);
  // All six pickers are prepared alike, including the four that are disabled just below.
  for (forms::DTPicker* p : {&DTPickFrom, &DTPickTo, &DTPickIncomeFrom, &DTPickIncomeTo, &DTPickTransFrom, &DTPickTransTo})
    reports::SetUpPeriodPicker(*p);
  // The advances and the income safe are reported as they stand, not over a period: their
  // pickers take no date a report could ignore.
  for (forms::Frame* unread : {&Frame2, &Frame3}) unread->SetEnabled(false);
  // Only the name has a list to fill; the code is typed.
  BindOptionPair(OptTotalSafe, OptSelectSafe, FrameSafeInfo, {&TxtDepCode, &DCDepName},
                 [this] { FillList(DCDepName, kDepartmentsSafeReportScreens); });
  BindOptionPair(OptTotalIncome, OptSelectIncome, FrameSafeIncome, {&txtIncomeDepCode, &DCombIncomeDepName},
                 [this] { FillList(DCombIncomeDepName, kDepartmentsSafeReportScreens); });
  // The two combos get the same departments from separate fills, so that source and destination
  // are chosen independently.
  BindOptionPair(OptTotalTransfer, OptSelectTransfer, FrameTransMoney, {&DCombTransferFrom, &DCombTransferTo}, [this] {
    FillList(DCombTransferFrom, kDepartmentsSafeReportScreens);
    FillList(DCombTransferTo, kDepartmentsSafeReportScreens);
  });
  // Each button leads to the filter of its own page and to one report.
  cmdRepSafeShow.Click += [this] { cmdRepSafeShow_Click(); };
  cmdIncomeRepShow.Click += [this] { cmdIncomeRepShow_Click(); };
  cmdRepTransferShow.Click += [this] { cmdRepTransferShow_Click(); };

  // Laid out from the inside out: the frames of fields, then the page's outer frame, then the
  // pages, and the tab control last.
  FrameSafeInfo.Arrange("lblDepCode TxtDepCode lblDepName DCDepName");
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameSafe.Arrange(R"(OptTotalSafe OptSelectSafe
                       FrameSafeInfo:2
                       Frame2:2
                       > cmdRepSafeShow)");
  FrameSafeIncome.Arrange("lblIncomeDepCode txtIncomeDepCode lblIncomeDepName DCombIncomeDepName");
  Frame3.Arrange("lblIncomeFrom DTPickIncomeFrom lblIncomeTo DTPickIncomeTo");
  FrameIncome.Arrange(R"(OptTotalIncome OptSelectIncome
                         FrameSafeIncome:2
                         Frame3:2
                         > cmdIncomeRepShow)");
  FrameTransMoney.Arrange("lblTransferFrom DCombTransferFrom lblTransferTo DCombTransferTo");
  Frame4.Arrange("lblTransFrom DTPickTransFrom lblTransTo DTPickTransTo");
  FrameTransferMoney.Arrange(R"(OptTotalTransfer OptSelectTransfer
                                FrameTransMoney:2
                                Frame4:2
                                > cmdRepTransferShow)");
  pageLoan.Arrange("FrameSafe");
  pageIncome.Arrange("FrameIncome");
  pageTransfer.Arrange("FrameTransferMoney");
  Arrange("CTabSafe");
  Body()->setMinimumWidth(560);
}

// As on the licence screen, this needs the all-data options that the constructor set, here one for
// each page.
void frmRepSafe::Form_Load() {
  DisableFramesUnderAllData();
  core::CenterForm(*this);
}

QString frmRepSafe::LoanFilter() const { return DepartmentFilter(OptSelectSafe, TxtDepCode, DCDepName); }

// Passes the income page's own controls to the function that LoanFilter uses, so a change in how
// departments are matched reaches both pages.
QString frmRepSafe::IncomeFilter() const {
  return DepartmentFilter(OptSelectIncome, txtIncomeDepCode, DCombIncomeDepName);
}

// Matches departments by name only, as this page has no code field. DepName is the department the
// cash leaves and DestName the one it goes to.
QString frmRepSafe::TransferFilter() const {
  FilterText f(FilterStyle::PlainWhere);
  if (OptSelectTransfer.Value()) {
    f.AddLike(QStringLiteral(" DepName LIKE N'"), QStringLiteral(" DepName LIKE N'"), DCombTransferFrom.Text());
    f.AddLike(QStringLiteral(" DestName LIKE N'"), QStringLiteral(" AND DestName LIKE N'"), DCombTransferTo.Text());
  }
  // Added under both options: with all data chosen, the transfers are still limited to the period.
  f.AddPeriod(DTPickTransFrom, DTPickTransTo);
  return f.Text();
}

void frmRepSafe::cmdRepSafeShow_Click() {
  // The filter comes from the first page alone; what is chosen on the other two pages has no
  // effect.
  HandOver(LoanFilter(), {}, {}, [](reports::ClsReport& r) { r.ShowPermenantLoanInfo(); });
}

void frmRepSafe::cmdIncomeRepShow_Click() {
  HandOver(IncomeFilter(), {}, {}, [](reports::ClsReport& r) { r.ShowIncomeSafeInfo(); });
}

void frmRepSafe::cmdRepTransferShow_Click() {
  // The one report of the three whose filter carries dates.
  HandOver(TransferFilter(), {}, {}, [](reports::ClsReport& r) { r.ShowMoneyTransferInfo(); });
}

}  // namespace fenvaro::reportforms
