/*
 * Turns the choices made on a tabbed window into SQL conditions for nine reports on banks, staff,
 * departments, persons and fund-raising licences. The constructor builds the controls, binds their
 * events and lays them out; after that everything runs from events. Choosing a "select" option
 * fills the lists of its frame, choosing in some lists refills the ones that depend on them, and a
 * show button builds its filter and hands it to a ClsReport method. The controls are the shared
 * state: the filters read them at the moment of the click. Donors, suppliers, beneficiaries and
 * customers run through the same code, each described by a PersonTab record of pointers to its own
 * controls.
 */
#include "frmRepBasicData.h"

#include <QRegularExpression>
#include <ado/recordset.h>

#include "ModDataBase.h"
#include "ModFormUtils.h"

namespace fenvaro::reports {

namespace {

// Builds the two-column select for one role out of the table that suppliers, customers, donors and
// beneficiaries share. The key comes first and the shown column second, because FillList is given
// no column names. Both arguments are pasted in as column names, so they have to be constants of
// the program: Person_Name with IsSupp gives "select Person_ID,Person_Name from
// tblSuppClientDonator where IsSupp = 1".
QString Persons(const char* shown, const char* flag) {
  return QStringLiteral("select Person_ID,%1 from tblSuppClientDonator where %2 = 1")
      .arg(QLatin1String(shown), QLatin1String(flag));
}

}  // namespace

// Each control receives its container as the first argument, so a container has to be constructed
// before what it holds. C++ constructs members in the order of their declaration in the class, not
// in the order of this list, so a control that moves to another frame may need its declaration
// moved too. The string names matter as well: the Arrange layouts further down refer to the
// controls by them.
frmRepBasicData::frmRepBasicData()
    : ReportParamScreen(QStringLiteral("frmRepBasicData"), QStringLiteral("تقارير البيانات الأساسية")),
      SSTab(*this, QStringLiteral("SSTab")),
      tabBanks(SSTab, QStringLiteral("البنوك")),
      tabDepts(SSTab, QStringLiteral("الدور و الإدارات")),
      tabDonators(SSTab, QStringLiteral("المتبرعين")),
      tabSupp(SSTab, QStringLiteral("الموردين")),
      tabBenifit(SSTab, QStringLiteral("المستفيدين")),
      tabCustomers(SSTab, QStringLiteral("العملاء")),
      tabMoneyGathering(SSTab, QStringLiteral("تراخيص جمع المال")),
      FrameBanks(tabBanks, QStringLiteral("FrameBanks"), QStringLiteral(" بيانات التقرير : ")),
      frameBankBalance(FrameBanks, QStringLiteral("frameBankBalance"), QStringLiteral("أرصدة البنوك : ")),
      optTotalBankBalance(frameBankBalance, QStringLiteral("optTotalBankBalance"), QStringLiteral("أرصدة البنوك مجمعة ")),
      optPartBankBalance(frameBankBalance, QStringLiteral("optPartBankBalance"), QStringLiteral("تخصيص البيانات")),
      frameBankSelect(frameBankBalance, QStringLiteral("frameBankSelect"), QStringLiteral("إختيار البنك : ")),
      DCombBank(frameBankSelect, QStringLiteral("DCombBank")),
      chkSelectBankBranch(frameBankSelect, QStringLiteral("chkSelectBankBranch"), QStringLiteral(" الفرع :")),
      DCombBankBranch(frameBankSelect, QStringLiteral("DCombBankBranch")),
      chkSelectBankAcc(frameBankSelect, QStringLiteral("chkSelectBankAcc"), QStringLiteral(" رقم الحساب : ")),
      DCombBankAccount(frameBankSelect, QStringLiteral("DCombBankAccount")),
      cmdDispBankBalance(frameBankBalance, QStringLiteral("cmdDispBankBalance"), QStringLiteral("عرض تقرير أرصدة البنوك")),
      frameBanksGeneral(FrameBanks, QStringLiteral("frameBanksGeneral"), QStringLiteral(" البنوك : ")),
      optAllBank(frameBanksGeneral, QStringLiteral("optAllBank"), QStringLiteral("بيانات البنوك مجمعة ")),
      optPartBanks(frameBanksGeneral, QStringLiteral("optPartBanks"), QStringLiteral("تخصيص البيانات")),
      FramePartBank(frameBanksGeneral, QStringLiteral("FramePartBank"), QStringLiteral("إختيار البنك : ")),
      DCBankName(FramePartBank, QStringLiteral("DCBankName")),
      cmdDispBankGeneral(frameBanksGeneral, QStringLiteral("cmdDispBankGeneral"), QStringLiteral("عرض تقرير البنوك ")),
      FrameDeptGeneral(tabDepts, QStringLiteral("FrameDeptGeneral"), QStringLiteral(" بيانات التقرير : ")),
      FrameEmployees(FrameDeptGeneral, QStringLiteral("FrameEmployees"), QStringLiteral(" تقارير موظفين الدور و الإدارات : ")),
      OptEmployeesTotal(FrameEmployees, QStringLiteral("OptEmployeesTotal"), QStringLiteral("بيانات الموظفين مجمعة")),
      OptSelectEmployees(FrameEmployees, QStringLiteral("OptSelectEmployees"), QStringLiteral("تحديد موظف")),
      FrameSelectEmployees(FrameEmployees, QStringLiteral("FrameSelectEmployees"), QStringLiteral(" إختيار الموظف : ")),
      DCombEmployeesDep(FrameSelectEmployees, QStringLiteral("DCombEmployeesDep")),
      chkSelectEmployees(FrameSelectEmployees, QStringLiteral("chkSelectEmployees"), QStringLiteral("اسم الموظف :")),
      DCombEmployee(FrameSelectEmployees, QStringLiteral("DCombEmployee")),
      cmdDispEmployeesRep(FrameEmployees, QStringLiteral("cmdDispEmployeesRep"), QStringLiteral("عرض تقارير الموظفين")),
      FrameDepts(FrameDeptGeneral, QStringLiteral("FrameDepts"), QStringLiteral(" تقارير الدور و الإدارات : ")),
      OptDeptTotals(FrameDepts, QStringLiteral("OptDeptTotals"), QStringLiteral("بيانات الدور و الإدارات مجمعة ")),
      OptSelectDep(FrameDepts, QStringLiteral("OptSelectDep"), QStringLiteral("تحديد دار أو إدارة")),
      FrameSelectDept(FrameDepts, QStringLiteral("FrameSelectDept"), QStringLiteral(" إختيار الدار أو الإدارة : ")),
      DCombHome(FrameSelectDept, QStringLiteral("DCombHome")),
      cmdDispDepRep(FrameDepts, QStringLiteral("cmdDispDepRep"), QStringLiteral("عرض تقارير الدور و الإدارات")),
      FrameDonators(tabDonators, QStringLiteral("FrameDonators"), QStringLiteral(" بيانات التقرير : ")),
      OptDonatorTotals(FrameDonators, QStringLiteral("OptDonatorTotals"), QStringLiteral("بيانات المتبرعين مجمعة")),
      OptSelectDonators(FrameDonators, QStringLiteral("OptSelectDonators"), QStringLiteral("تحديد المتبرعين ")),
      FrameSelectDonators(FrameDonators, QStringLiteral("FrameSelectDonators"), QStringLiteral(" بيانات المتبرعين : ")),
      DCombDonatorsCode(FrameSelectDonators, QStringLiteral("DCombDonatorsCode")),
      DCombDonatorName(FrameSelectDonators, QStringLiteral("DCombDonatorName")),
      DCJobs(FrameSelectDonators, QStringLiteral("DCJobs")),
      DCGovern(FrameSelectDonators, QStringLiteral("DCGovern")),
      DCCity(FrameSelectDonators, QStringLiteral("DCCity")),
      DCKnownVisible(FrameSelectDonators, QStringLiteral("DCKnownVisible")),
      DCKnownAudio(FrameSelectDonators, QStringLiteral("DCKnownAudio")),
      DCKnownReading(FrameSelectDonators, QStringLiteral("DCKnownReading")),
      DCDonatNtur(FrameSelectDonators, QStringLiteral("DCDonatNtur")),
      DCDonatStatus(FrameSelectDonators, QStringLiteral("DCDonatStatus")),
      CmbCallPrmsion(FrameSelectDonators, QStringLiteral("CmbCallPrmsion")),
      cmdDispDonatorsRep(FrameDonators, QStringLiteral("cmdDispDonatorsRep"), QStringLiteral("عرض تقارير المتبرعين")),
      FrameSuppRep(tabSupp, QStringLiteral("FrameSuppRep"), QStringLiteral(" بيانات التقرير : ")),
      OptTotalSupp(FrameSuppRep, QStringLiteral("OptTotalSupp"), QStringLiteral("بيانات الموردين مجمعة")),
      OptSelectSupp(FrameSuppRep, QStringLiteral("OptSelectSupp"), QStringLiteral("تحديد الموردين ")),
      FrameSupp(FrameSuppRep, QStringLiteral("FrameSupp"), QStringLiteral(" بيانات الموردين : ")),
      DCombSuppCode(FrameSupp, QStringLiteral("DCombSuppCode")),
      DCombSuppName(FrameSupp, QStringLiteral("DCombSuppName")),
      DCombSuppJob(FrameSupp, QStringLiteral("DCombSuppJob")),
      DCombSuppGovern(FrameSupp, QStringLiteral("DCombSuppGovern")),
      DCombCity(FrameSupp, QStringLiteral("DCombCity")),
      DCKnowVisible(FrameSupp, QStringLiteral("DCKnowVisible")),
      DCKnowAudio(FrameSupp, QStringLiteral("DCKnowAudio")),
      DCKnowRead(FrameSupp, QStringLiteral("DCKnowRead")),
      cmdShowSuppRep(FrameSuppRep, QStringLiteral("cmdShowSuppRep"), QStringLiteral("عرض تقارير الموردين ")),
      FrameBenifit(tabBenifit, QStringLiteral("FrameBenifit"), QStringLiteral(" بيانات التقرير : ")),
      OptTotalBenifit(FrameBenifit, QStringLiteral("OptTotalBenifit"), QStringLiteral("بيانات المستفيدين مجمعة")),
      OptSelectBenifit(FrameBenifit, QStringLiteral("OptSelectBenifit"), QStringLiteral("تحديد المستفيدين")),
      FrameBenifitInfo(FrameBenifit, QStringLiteral("FrameBenifitInfo"), QStringLiteral(" بيانات المستفيدين: ")),
      DCombBenifitCode(FrameBenifitInfo, QStringLiteral("DCombBenifitCode")),
      DComboBenifitName(FrameBenifitInfo, QStringLiteral("DComboBenifitName")),
      DComboBenifitJob(FrameBenifitInfo, QStringLiteral("DComboBenifitJob")),
      DComboBenifitGovern(FrameBenifitInfo, QStringLiteral("DComboBenifitGovern")),
      DComboBenifitCity(FrameBenifitInfo, QStringLiteral("DComboBenifitCity")),
      DComboVisible(FrameBenifitInfo, QStringLiteral("DComboVisible")),
      DComboAudio(FrameBenifitInfo, QStringLiteral("DComboAudio")),
      DComboRead(FrameBenifitInfo, QStringLiteral("DComboRead")),
      cmdBenifitRep(FrameBenifit, QStringLiteral("cmdBenifitRep"), QStringLiteral("عرض تقارير المستفيدين")),
      FrameCustomers(tabCustomers, QStringLiteral("FrameCustomers"), QStringLiteral(" بيانات التقرير : ")),
      OptTotalCust(FrameCustomers, QStringLiteral("OptTotalCust"), QStringLiteral("بيانات العملاء مجمعة")),
      OptSelectCust(FrameCustomers, QStringLiteral("OptSelectCust"), QStringLiteral("تحديد العملاء")),
      FrameCustInfo(FrameCustomers, QStringLiteral("FrameCustInfo"), QStringLiteral(" بيانات العملاء: ")),
      DComboCustCode(FrameCustInfo, QStringLiteral("DComboCustCode")),
      DComboCustName(FrameCustInfo, QStringLiteral("DComboCustName")),
      DComboCustJob(FrameCustInfo, QStringLiteral("DComboCustJob")),
      DComboCustGovern(FrameCustInfo, QStringLiteral("DComboCustGovern")),
      DComboCustCity(FrameCustInfo, QStringLiteral("DComboCustCity")),
      DComboCustVisible(FrameCustInfo, QStringLiteral("DComboCustVisible")),
      DComboCustAudio(FrameCustInfo, QStringLiteral("DComboCustAudio")),
      DComboCustRead(FrameCustInfo, QStringLiteral("DComboCustRead")),
      cmdCustomersRep(FrameCustomers, QStringLiteral("cmdCustomersRep"), QStringLiteral("عرض تقارير العملاء")),
      FrameMoneyGathering(tabMoneyGathering, QStringLiteral("FrameMoneyGathering"), QStringLiteral(" بيانات التقرير : ")),
      OptTotalLicenses(FrameMoneyGathering, QStringLiteral("OptTotalLicenses"), QStringLiteral("بيانات التراخيص مجمعة")),
      OptSelectLicense(FrameMoneyGathering, QStringLiteral("OptSelectLicense"), QStringLiteral("تحديد الترخيص")),
      FrameMoneyGatheringInfo(FrameMoneyGathering, QStringLiteral("FrameMoneyGatheringInfo"), QStringLiteral(" بيانات التراخيص : ")),
      DCombLisenceNo(FrameMoneyGatheringInfo, QStringLiteral("DCombLisenceNo")),
      DTPickFrom(FrameMoneyGatheringInfo, QStringLiteral("DTPickFrom")),
      DTPickTo(FrameMoneyGatheringInfo, QStringLiteral("DTPickTo")),
      cmdLicenseRep(FrameMoneyGathering, QStringLiteral("cmdLicenseRep"), QStringLiteral("عرض تقارير تراخيص جمع المال")) {
  // The fields are filled by position, so the order must match PersonTab: role column, select
  // option, then the lists from code to read. The last three, nature, status and call permission,
  // are given for donors alone. On the other tabs they stay null, and the code that uses them
  // tests for that.
  donors_ = {"IsDonator", &OptSelectDonators, &DCombDonatorsCode, &DCombDonatorName, &DCJobs, &DCGovern,
             &DCCity, &DCKnownVisible, &DCKnownAudio, &DCKnownReading, &DCDonatNtur, &DCDonatStatus, &CmbCallPrmsion};
  suppliers_ = {"IsSupp", &OptSelectSupp, &DCombSuppCode, &DCombSuppName, &DCombSuppJob, &DCombSuppGovern,
                &DCombCity, &DCKnowVisible, &DCKnowAudio, &DCKnowRead};
  beneficiaries_ = {"IsBeneficary", &OptSelectBenifit, &DCombBenifitCode, &DComboBenifitName,
                    &DComboBenifitJob, &DComboBenifitGovern, &DComboBenifitCity, &DComboVisible, &DComboAudio,
                    &DComboRead};
  customers_ = {"IsClient", &OptSelectCust, &DComboCustCode, &DComboCustName, &DComboCustJob,
                &DComboCustGovern, &DComboCustCity, &DComboCustVisible, &DComboCustAudio, &DComboCustRead};

  // Each of the nine reports starts on its "all data" option. This is done before BindOptionPair
  // is called for the pairs, so the binding finds the options already set.
  for (forms::OptionButton* all : {&optTotalBankBalance, &optAllBank, &OptEmployeesTotal, &OptDeptTotals,
                                   &OptDonatorTotals, &OptTotalSupp, &OptTotalBenifit, &OptTotalCust, &OptTotalLicenses})
    all->SetValue(true);
  // The order of these two items is part of the condition, because PersonFilter writes the list
  // position and not the text: the first item gives 0, the second 1.
  CmbCallPrmsion.AddItem(QStringLiteral("نعم"));
  CmbCallPrmsion.AddItem(QStringLiteral("لا"));
  // Position -1 means no item is chosen. The text is then empty and PersonFilter leaves the call
  // permission out of the condition.
  CmbCallPrmsion.SetListIndex(-1);
  // The licence period: both dates held, as stored with the window, until a licence sets them.
  for (forms::DTPicker* d : {&DTPickFrom, &DTPickTo}) {
    d->SetCheckBox(true);
    d->SetCustomFormat(QStringLiteral("dd/MM/yyyy"));
    // A valid start date means that the period already counts in LicensesFilter before any licence
    // is chosen, as soon as the select option is set. With the format above it shows as
    // 13/11/2006.
    d->SetValue(QDate(2006, 11, 13));
  }
  SetKeyPreview(true);
  SetEnterMovesFocus(true);
  SetEscCloses(true);

  // The option pairs; the frames are disabled at load.
  const QString banks = QStringLiteral("select distinct(Bank_Name) as BankName,Bank_ID from VWBankBranchDetails");
  // The view has a row for each branch, as DCombBank_Click relies on, so distinct is needed to
  // list a bank with three branches once and not three times. The statement is captured by value
  // because the callback runs long after this constructor's locals are gone.
  BindOptionPair(optTotalBankBalance, optPartBankBalance, frameBankSelect,
                 {&DCombBank, &DCombBankBranch, &DCombBankAccount, &chkSelectBankBranch, &chkSelectBankAcc},
                 [this, banks] { FillListAsRead(DCombBank, banks, QStringLiteral("Bank_ID"), QStringLiteral("BankName")); });
  // The same statement feeds a second, independent bank list. A choice here has no effect on the
  // branch and account lists of the balance report.
  BindOptionPair(optAllBank, optPartBanks, FramePartBank, {&DCBankName},
                 [this, banks] { FillListAsRead(DCBankName, banks, QStringLiteral("Bank_ID"), QStringLiteral("BankName")); });
  // A "select *" says nothing about which column is the key, so the calls that use it pass the key
  // and the shown column by name.
  const QString departments = QStringLiteral("select * from tblDepartment");
  BindOptionPair(OptEmployeesTotal, OptSelectEmployees, FrameSelectEmployees,
                 {&DCombEmployeesDep, &DCombEmployee, &chkSelectEmployees}, [this, departments] {
                   FillListAsRead(DCombEmployeesDep, departments, QStringLiteral("Dep_ID"), QStringLiteral("Dep_Name"));
                 });
  BindOptionPair(OptDeptTotals, OptSelectDep, FrameSelectDept, {&DCombHome}, [this, departments] {
    FillListAsRead(DCombHome, departments, QStringLiteral("Dep_ID"), QStringLiteral("Dep_Name"));
  });
  // Joins a PersonTab to the two controls it does not point to itself, the "all" option and the
  // frame around the lists.
  struct PersonPair {
    forms::OptionButton* all;
    PersonTab* tab;
    forms::Frame* frame;
  };
  for (const PersonPair& p : {PersonPair{&OptDonatorTotals, &donors_, &FrameSelectDonators},
                              PersonPair{&OptTotalSupp, &suppliers_, &FrameSupp},
                              PersonPair{&OptTotalBenifit, &beneficiaries_, &FrameBenifitInfo},
                              PersonPair{&OptTotalCust, &customers_, &FrameCustInfo}}) {
    // This reference reaches through the temporary pair to the member of the window, donors_ for
    // example. That is why the callback below may capture it by reference and still use it after
    // the loop has ended.
    const PersonTab& t = *p.tab;
    // The call permission keeps its choice when all donors are chosen again.
    std::vector<forms::Control*> cleared = {t.code, t.name, t.job, t.govern, t.city, t.visible, t.audio, t.read};
    // Nature stands for the whole donor group here: a tab that sets it must set status too, or a
    // null pointer would enter the list of controls to clear.
    if (t.nature) cleared.insert(cleared.end(), {t.nature, t.status});
    BindOptionPair(*p.all, *t.select, *p.frame, cleared, [this, &t] { FillPersonLists(t); });
  }
  // The date pickers are not among the controls to clear. Their dates may stay, since
  // LicensesFilter returns before it reads them while "all" is chosen.
  BindOptionPair(OptTotalLicenses, OptSelectLicense, FrameMoneyGatheringInfo, {&DCombLisenceNo},
                 [this] { FillList(DCombLisenceNo, QStringLiteral("select Lic_ID,Lic_Code from tblMoneyLicense")); });

  // These boxes make a second or third choice optional. The filters look at the box and not at the
  // list, so a branch still shown beside an unticked box does not narrow the report.
  BindSwitch(chkSelectBankBranch, DCombBankBranch);
  BindSwitch(chkSelectBankAcc, DCombBankAccount);
  BindSwitch(chkSelectEmployees, DCombEmployee);
  // The lists that others depend on. Among the person tabs this applies to the donors' governorate
  // alone; the other three keep the full city list that FillPersonLists loads.
  OnChoice(DCombBank, [this] { DCombBank_Click(); });
  OnChoice(DCombBankBranch, [this] { DCombBankBranch_Click(); });
  OnChoice(DCombEmployeesDep, [this] { DCombEmployeesDep_Click(); });
  OnChoice(DCGovern, [this] { DCGovern_Click(); });
  OnChoice(DCombLisenceNo, [this] { DCombLisenceNo_Click(); });

  // Binds a button to a filter and a report method. The filter is kept as a function and called
  // inside the click, so it sees the controls as they are then; calling it here would freeze the
  // starting state into each button. The method pointer is applied to whichever ClsReport object
  // HandOver supplies.
  auto show = [](forms::CommandButton& b, std::function<QString()> filter, void (ClsReport::*method)()) {
    b.Click += [filter = std::move(filter), method] {
      HandOver(filter(), QString(), QString(), [method](ClsReport& r) { (r.*method)(); });
    };
  };
  // Each button must be paired with the filter whose column names its report knows. The compiler
  // cannot check this, since all filters have the same type and all report methods the same
  // signature.
  show(cmdDispBankBalance, [this] { return BankBalanceFilter(); }, &ClsReport::ShowBankAccountInfo);
  show(cmdDispBankGeneral, [this] { return BanksFilter(); }, &ClsReport::ShowBankInfo);
  show(cmdDispEmployeesRep, [this] { return EmployeesFilter(); }, &ClsReport::ShowDepEmployee);
  show(cmdDispDepRep, [this] { return DepartmentsFilter(); }, &ClsReport::ShowDepartmentInfo);
  show(cmdDispDonatorsRep, [this] { return DonatorsFilter(); }, &ClsReport::ShowDonatDetailsInfo);
  show(cmdShowSuppRep, [this] { return SuppliersFilter(); }, &ClsReport::ShowSuppInfo);
  show(cmdBenifitRep, [this] { return BeneficiariesFilter(); }, &ClsReport::ShowBenefciaryInfo);
  show(cmdCustomersRep, [this] { return CustomersFilter(); }, &ClsReport::ShowClientInfo);
  show(cmdLicenseRep, [this] { return LicensesFilter(); }, &ClsReport::ShowMoneyLicenseInfo);

  // Captions beside the lists.
  Label(frameBankSelect, DCombBank, QStringLiteral("أسم البنك:"));
  Label(FramePartBank, DCBankName, QStringLiteral("أسم البنك:"));
  Label(FrameSelectEmployees, DCombEmployeesDep, QStringLiteral("اسم الدار / الإدارة :"));
  Label(FrameSelectDept, DCombHome, QStringLiteral("اسم الدار / الإدارة :"));
  Label(FrameMoneyGatheringInfo, DCombLisenceNo, QStringLiteral("رقم الترخيص :"));
  Label(FrameMoneyGatheringInfo, DTPickFrom, QStringLiteral("من الفترة :"));
  Label(FrameMoneyGatheringInfo, DTPickTo, QStringLiteral("الى :"));
  // The captions that differ from one person tab to the next. They are plain char literals, hence
  // the QString::fromUtf8 below, and the source has to be compiled with UTF-8 literals for the
  // Arabic to come out right.
  struct PersonCaptions {
    const PersonTab* tab;
    forms::Frame* frame;
    const char *code, *name, *job;
  };
  for (const PersonCaptions& p :
       {PersonCaptions{&donors_, &FrameSelectDonators, "كود المتبرع :", "اسم المتبرع :", "مهنة المتبرع :"},
        PersonCaptions{&suppliers_, &FrameSupp, "كود المورد  :", "اسم المورد  :", "مهنة المورد  :"},
        PersonCaptions{&beneficiaries_, &FrameBenifitInfo, "كود المستفيد:", "اسم المستفيد:", "مهنة المستفيد:"},
        PersonCaptions{&customers_, &FrameCustInfo, "كود العميل :", "اسم العميل : ", "مهنة العميل:"}}) {
    const PersonTab& t = *p.tab;
    Label(*p.frame, *t.code, QString::fromUtf8(p.code));
    Label(*p.frame, *t.name, QString::fromUtf8(p.name));
    Label(*p.frame, *t.job, QString::fromUtf8(p.job));
    Label(*p.frame, *t.govern, QStringLiteral("المحافظة :"));
    Label(*p.frame, *t.city, QStringLiteral("المركز :"));
    Label(*p.frame, *t.visible, QStringLiteral("مرئى"));
    Label(*p.frame, *t.audio, QStringLiteral("مسموع"));
    Label(*p.frame, *t.read, QStringLiteral("مقرؤ"));
    // Gives the label and the list as two neighbouring cells: for DCCity the text is "lblDCCity
    // DCCity", as arg replaces both %1 marks. The "lbl" prefix must stay the same as the one in
    // Label, or the layout would name a control that does not exist.
    auto cell = [](const forms::Control* c) { return QStringLiteral("lbl%1 %1").arg(c->Name()); };
    // Rows of four cells, two label and list pairs each: code and name, job, governorate and city,
    // seen and heard, read. Where a row has a single pair, the two dots fill the remaining cells
    // so that the columns stay aligned.
    QString layout = cell(t.code) + u' ' + cell(t.name) + u'\n' + cell(t.job) + QStringLiteral(" . .\n") + cell(t.govern) +
                     u' ' + cell(t.city) + u'\n' + cell(t.visible) + u' ' + cell(t.audio) + u'\n' + cell(t.read) +
                     QStringLiteral(" . .");
    // Donors get two more rows, nature with status and then the call permission. The one test
    // covers all three pointers, so they have to be set or left null together.
    if (t.nature) {
      Label(*p.frame, *t.nature, QStringLiteral("طبيعة التبرع :"));
      Label(*p.frame, *t.status, QStringLiteral("حالة التبرع :"));
      Label(*p.frame, *t.call, QStringLiteral("السماح بالاتصال :"));
      layout += u'\n' + cell(t.nature) + u' ' + cell(t.status) + u'\n' + cell(t.call) + QStringLiteral(" . .");
    }
    // Comes after the Label calls because the layout names the labels they create.
    p.frame->Arrange(layout.toStdString());
  }

  // The number after a colon is how many columns a control takes. The names must match those given
  // at construction, and the "lbl" names those made by Label; the compiler sees neither, so a
  // renamed control has to be changed here by hand.
  frameBankSelect.Arrange(R"(
    lblDCombBank DCombBank:2
    chkSelectBankBranch DCombBankBranch:2
    chkSelectBankAcc DCombBankAccount:2)");
  frameBankBalance.Arrange(R"(
    optTotalBankBalance optPartBankBalance
    frameBankSelect:2
    > cmdDispBankBalance)");
  FramePartBank.Arrange("lblDCBankName DCBankName");
  frameBanksGeneral.Arrange(R"(
    optAllBank optPartBanks
    FramePartBank:2
    > cmdDispBankGeneral)");
  FrameBanks.Arrange("frameBankBalance frameBanksGeneral");
  FrameSelectEmployees.Arrange(R"(
    lblDCombEmployeesDep DCombEmployeesDep
    chkSelectEmployees DCombEmployee)");
  FrameEmployees.Arrange(R"(
    OptEmployeesTotal OptSelectEmployees
    FrameSelectEmployees:2
    > cmdDispEmployeesRep)");
  FrameSelectDept.Arrange("lblDCombHome DCombHome");
  FrameDepts.Arrange(R"(
    OptDeptTotals OptSelectDep
    FrameSelectDept:2
    > cmdDispDepRep)");
  FrameDeptGeneral.Arrange("FrameEmployees FrameDepts");
  FrameDonators.Arrange(R"(
    OptDonatorTotals OptSelectDonators
    FrameSelectDonators:2
    > cmdDispDonatorsRep)");
  FrameSuppRep.Arrange(R"(
    OptTotalSupp OptSelectSupp
    FrameSupp:2
    > cmdShowSuppRep)");
  FrameBenifit.Arrange(R"(
    OptTotalBenifit OptSelectBenifit
    FrameBenifitInfo:2
    > cmdBenifitRep)");
  FrameCustomers.Arrange(R"(
    OptTotalCust OptSelectCust
    FrameCustInfo:2
    > cmdCustomersRep)");
  // Four columns, set by the second row with its two label and picker pairs. The licence list
  // therefore takes three beside its own label.
  FrameMoneyGatheringInfo.Arrange(R"(
    lblDCombLisenceNo DCombLisenceNo:3
    lblDTPickFrom DTPickFrom lblDTPickTo DTPickTo)");
  FrameMoneyGathering.Arrange(R"(
    OptTotalLicenses OptSelectLicense
    FrameMoneyGatheringInfo:2
    > cmdLicenseRep)");
  tabBanks.Arrange("FrameBanks");
  tabDepts.Arrange("FrameDeptGeneral");
  tabDonators.Arrange("FrameDonators");
  tabSupp.Arrange("FrameSuppRep");
  tabBenifit.Arrange("FrameBenifit");
  tabCustomers.Arrange("FrameCustomers");
  tabMoneyGathering.Arrange("FrameMoneyGathering");
  Arrange("SSTab");
}

// Creates a caption named after its control, so that a layout can place it: DCombHome gets
// lblDCombHome. labels_ owns the labels and keeps them alive after this call. It holds pointers,
// so a label does not move in memory when the collection grows. The control must already be
// constructed, as its name is read here.
void frmRepBasicData::Label(forms::Container& parent, const forms::Control& control, const QString& caption) {
  labels_.push_back(std::make_unique<forms::Label>(parent, QStringLiteral("lbl") + control.Name(), caption));
}

// Runs the handler once for a choice that raises both Click and Change. Both handlers share the
// last key seen: picking key 3 raises Click, which stores 3 and runs the handler, and a Change
// that follows with 3 still bound returns at once. A Change that brings another key, without a
// Click, still runs it. The shared pointer keeps that value alive after this function returns,
// while the combo is captured by reference and must live as long as its events.
void frmRepBasicData::OnChoice(forms::DataCombo& combo, std::function<void()> chosen) {
  auto last = std::make_shared<QString>();
  combo.Click += [&combo, chosen, last] {
    *last = combo.BoundText();
    chosen();
  };
  combo.Change += [&combo, chosen, last] {
    // The stored key starts empty, so a Change while nothing is bound yet does not run the handler
    // either.
    if (combo.BoundText() == *last) return;
    *last = combo.BoundText();
    chosen();
  };
}

void frmRepBasicData::Form_Load() {
  // Without a connection the load ends here, before the frames are disabled and the window is
  // centred.
  if (!ConnOpen()) return;
  DisableFramesUnderAllData();
  core::CenterForm(*this);
}

// Loads the lists of one person tab when its select option is chosen. The code and name lists are
// limited by the same role column that PersonFilter puts in its condition, so they offer the
// persons the report can show. Job, place and knowledge lists are the same for all four roles.
void frmRepBasicData::FillPersonLists(const PersonTab& t) {
  FillList(*t.code, Persons("Person_Code", t.role));
  FillList(*t.name, Persons("Person_Name", t.role));
  FillList(*t.job, QStringLiteral("select Pos_ID,Pos_Name from tblDonPostion"));
  // One table holds both levels of places: a row without a parent is a governorate, a row with one
  // is a city. The city list starts with the cities of all governorates.
  FillList(*t.govern, QStringLiteral("select Place_ID,Place_Name from tblPlaces where ParentPlace_ID is null"));
  FillList(*t.city, QStringLiteral("select Place_ID,Place_Name from tblPlaces where ParentPlace_ID is NOT null"));
  const QString ways = QStringLiteral("select Knowledge_ID,KnowledgeName from tblKnowledgeWay where KnowledgeType=");
  // KnowledgeType separates the three lists drawn from one table: 0 for seen, 1 for heard, 2 for
  // read.
  FillList(*t.visible, ways + QLatin1Char('0'));
  FillList(*t.audio, ways + QLatin1Char('1'));
  FillList(*t.read, ways + QLatin1Char('2'));
  if (t.nature) {
    FillList(*t.nature, QStringLiteral("select DonNatur_ID,DonNaturName from tblDonatNature "));
    FillList(*t.status, QStringLiteral("select DonStatus_ID,DonStatusName from tblDonatStatus "));
  }
}

// ------------------------------------------------------------------ cascades

void frmRepBasicData::DCombBank_Click() {
  // The branch shown belongs to the former bank, so its text goes before the list is filled again.
  // The new list is limited by the bank's key: with key 3 the statement ends in "where Bank_ID=3".
  DCombBankBranch.SetText(QString());
  // The account chosen under the bank before is no account of this one.
  DCombBankAccount.Clear();
  FillListAsRead(DCombBankBranch, QStringLiteral("Select * from VWBankBranchDetails where Bank_ID=") + KeyNumber(DCombBank),
                 QStringLiteral("BankBranch_ID"), QStringLiteral("BankBranch_Name"));
}

// Last step of the chain from bank to branch to account. The old account number is removed first,
// because BankBalanceFilter takes the account from this list and would otherwise combine it with
// another branch.
void frmRepBasicData::DCombBankBranch_Click() {
  DCombBankAccount.SetText(QString());
  FillListAsRead(DCombBankAccount,
                 QStringLiteral("select * from VWBanckAccountNoDetails where BankBranch_ID=") + KeyNumber(DCombBankBranch),
                 QStringLiteral("BankBranchAccNoID"), QStringLiteral("BankBranchAccNo"));
}

// The employee list follows the department, so the old name is emptied before the employees of the
// new department are read.
void frmRepBasicData::DCombEmployeesDep_Click() {
  DCombEmployee.SetText(QString());
  FillListAsRead(DCombEmployee, QStringLiteral("select * from tblEmployees where Dep_ID=") + KeyNumber(DCombEmployeesDep),
                 QStringLiteral("Emp_ID"), QStringLiteral("Emp_Name"));
}

// Replaces the full city list loaded by FillPersonLists with the cities whose parent is the chosen
// governorate.
void frmRepBasicData::DCGovern_Click() {
  FillList(DCCity, QStringLiteral("select Place_ID,Place_Name from tblPlaces where ParentPlace_ID =") + KeyNumber(DCGovern));
}

// LicensesFilter reads the pickers as well as the licence number, so the dates set here also enter
// the condition of the report.
void frmRepBasicData::DCombLisenceNo_Click() {
  // Choosing a licence sets the period to the licence's own.
  if (!ConnOpen()) return;
  try {
    ado::Recordset rs;
    // One pass over a single row is enough, hence the forward-only, read-only recordset.
    rs.Open(QStringLiteral("Select  Lic_Date_From,Lic_Date_To from tblMoneyLicense where Lic_ID =") + KeyNumber(DCombLisenceNo),
            core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    // No row for this key leaves both pickers untouched.
    if (rs.Eof()) return;
    DTPickFrom.SetValue(rs.Fields(QStringLiteral("Lic_Date_From")).Value().toDate());
    DTPickTo.SetValue(rs.Fields(QStringLiteral("lic_Date_To")).Value().toDate());
  } catch (...) {
    // The pickers stay as they were.
  }
}

// ------------------------------------------------------------------ filters

QString frmRepBasicData::BankBalanceFilter() const {
  // No condition at all while the option for all banks is set, whatever the lists still hold.
  if (!optPartBankBalance.Value()) return {};
  QString f = QStringLiteral(" Bank_ID=") + KeyNumber(DCombBank);
  // The account test sits inside the branch test on purpose: an account counts only under a ticked
  // branch. Bank 3, branch 7 and account 12 with both boxes ticked give " Bank_ID=3 AND
  // BankBranch_ID=7 AND BankBranchAccNoID=12". With the branch box unticked the result is "
  // Bank_ID=3", even if the account box is ticked.
  if (chkSelectBankBranch.Value() == forms::vbChecked) {
    f += QStringLiteral(" AND BankBranch_ID=") + KeyNumber(DCombBankBranch);
    if (chkSelectBankAcc.Value() == forms::vbChecked)
      f += QStringLiteral(" AND BankBranchAccNoID=") + KeyNumber(DCombBankAccount);
  }
  return f;
}

QString frmRepBasicData::BanksFilter() const {
  return optPartBanks.Value() ? QStringLiteral(" Bank_ID=") + KeyNumber(DCBankName) : QString();
}

QString frmRepBasicData::EmployeesFilter() const {
  // Department 4 alone gives " Dep_ID=4", which covers its whole staff; with the box ticked and
  // employee 15 chosen, " AND Emp_ID=15" follows.
  if (!OptSelectEmployees.Value()) return {};
  QString f = QStringLiteral(" Dep_ID=") + KeyNumber(DCombEmployeesDep);
  if (chkSelectEmployees.Value() == forms::vbChecked) f += QStringLiteral(" AND Emp_ID=") + KeyNumber(DCombEmployee);
  return f;
}

// The text decides whether there is a condition, the key goes into it: a department with key 4
// gives "Dep_ID=4".
QString frmRepBasicData::DepartmentsFilter() const {
  // The home list decides, whatever option is set: all data empties it.
  return DCombHome.Text().isEmpty() ? QString() : QStringLiteral("Dep_ID=") + KeyNumber(DCombHome);
}

// Builds the condition for one person role. Unlike the other filters it does not return an empty
// string: the role column stays in even for "all", since the roles share a table and the report
// would otherwise mix them. Filled lists then add one AND clause each, so all of them must hold
// together. A donor name "Ali" and city 12 give " IsDonator = 1  And Person_Name LIKE N'Ali%' AND
// City_ID=12".
QString frmRepBasicData::PersonFilter(const PersonTab& t) const {
  QString f = QStringLiteral(" %1 = 1 ").arg(QLatin1String(t.role));
  if (!t.select->Value()) return f;
  // The null test comes first because the nature and status lists are missing on three of the four
  // tabs.
  auto filled = [](const forms::DataCombo* c) { return c && !c->Text().isEmpty(); };
  if (filled(t.code)) {
    // A code is a whole number; any other text is no person's code and stays out of the
    // statement.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    // Blanks around a code are dropped, so " 12 " searches for 12. A text of blanks alone still
    // passes the filled test, becomes empty here and fails the pattern.
    const QString code = t.code->Text().trimmed();
    // The false condition 1=0 makes an unusable code return no rows instead of being ignored and
    // returning all persons. The pattern takes the digits 0 to 9; in QRegularExpression, \d does
    // not match Arabic-Indic digits unless Unicode properties are switched on, so a code typed in
    // those ends here too.
    f += digits.match(code).hasMatch() ? QStringLiteral(" AND Person_Code = ") + Number(code) : QStringLiteral(" AND 1=0");
  }
  // The percent sign at the end makes this a search by the beginning of the name. The N prefix
  // marks a Unicode literal in SQL Server, which Arabic names need to survive.
  if (filled(t.name)) f += QStringLiteral(" And Person_Name LIKE N'") + Literal(t.name->Text()) + QStringLiteral("%'");
  if (filled(t.job)) f += QStringLiteral(" AND Pos_ID=") + KeyNumber(*t.job);
  // Governorate and city are separate columns, so either may be given alone, and both together
  // must fit the same person.
  if (filled(t.govern)) f += QStringLiteral(" And ParentPlace_ID = ") + KeyNumber(*t.govern);
  // The clauses that would follow a number without a blank keep one, so that the number
  // and the AND stay two words.
  if (filled(t.city)) f += QStringLiteral(" AND City_ID=") + KeyNumber(*t.city);
  if (filled(t.visible)) f += QStringLiteral(" And KnownVisbile_ID = ") + KeyNumber(*t.visible);
  if (filled(t.audio)) f += QStringLiteral(" And KnownAudio_ID = ") + KeyNumber(*t.audio);
  if (filled(t.read)) f += QStringLiteral(" And KnownRead_ID = ") + KeyNumber(*t.read);
  if (filled(t.nature)) f += QStringLiteral(" AND DonNtur_ID=") + KeyNumber(*t.nature);
  if (filled(t.status)) f += QStringLiteral(" And DonStatus_ID = ") + KeyNumber(*t.status);
  // Tested on its own because filled takes a DataCombo pointer and this control is another type.
  // It has no key, so its list position is written instead.
  if (t.call && !t.call->Text().isEmpty()) f += QStringLiteral(" AND CallPrmsion=%1").arg(t.call->ListIndex());
  return f;
}

// The four person reports differ in their PersonTab alone. A new condition in PersonFilter reaches
// all of them, so one meant for a single role needs a pointer that is null on the other tabs, as
// nature and status have.
QString frmRepBasicData::DonatorsFilter() const { return PersonFilter(donors_); }
QString frmRepBasicData::SuppliersFilter() const { return PersonFilter(suppliers_); }
QString frmRepBasicData::BeneficiariesFilter() const { return PersonFilter(beneficiaries_); }
QString frmRepBasicData::CustomersFilter() const { return PersonFilter(customers_); }

QString frmRepBasicData::LicensesFilter() const {
  if (!OptSelectLicense.Value()) return {};
  QString f;
  // A list that is empty or holds blanks alone adds no licence condition, which leaves the period
  // to select by itself.
  if (!DCombLisenceNo.Text().trimmed().isEmpty()) f = QStringLiteral(" Lic_ID=") + KeyNumber(DCombLisenceNo);
  // The period counts as a pair: if either picker has no valid date, neither date enters the
  // condition.
  if (DTPickFrom.Value().isValid() && DTPickTo.Value().isValid()) {
    // The licence's dates are compared as dates.
    const QString dates = QStringLiteral("Lic_Date_From <=CONVERT(DATETIME,'") + SqlDay(DTPickFrom.Value()) +
                          QStringLiteral("') AND Lic_Date_To <= CONVERT(DATETIME,'") + SqlDay(DTPickTo.Value()) +
                          QStringLiteral("')");
    // Adds the AND only when a licence condition stands before it. With licence 5 the result
    // begins " Lic_ID=5 AND Lic_Date_From"; without one it begins directly with Lic_Date_From, as
    // a leading AND would not be valid SQL.
    f += f.isEmpty() ? dates : QStringLiteral(" AND ") + dates;
  }
  return f;
}

}  // namespace fenvaro::reports
