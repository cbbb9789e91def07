/*
 * Builds the home income report: what the controls hold becomes an SQL condition, a period caption
 * and two layout flags, which go to ClsReport through HandOver. The constructor wires the
 * controls; Form_Load fills the lists and then pins a user tied to a home to that home. Leaving
 * the home combo refills the secretaries, and choosing a kind of receipt picks which table the aim
 * list comes from. The show button checks the two amounts before it calls BuildRequest, which
 * reads the controls without changing them.
 */
#include "frmRepDarIncome.h"

#include "Amounts.h"
#include "LoginState.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"
#include "frmTransCodeIN.h"

namespace fenvaro::reports {

namespace {

const QString kHomes = QStringLiteral("select distinct Dep_ID,Dep_Name from tblDepartment ");
// The cash-donation pound (12) is the pound: it is no choice of its own.
const QString kCurrencies = QStringLiteral("select Cur_ID,Cur_Name from tblCurrencies where Cur_ID <> 12 ");
const QString kStatuses = QStringLiteral("select DonStatus_ID,DonStatusName from tblDonatStatus");
const QString kAims = QStringLiteral("select distinct Don_ID,Don_Name from tblDonations");
// Ends at the equals sign: DCombHome_LostFocus appends the home's key.
const QString kSecretaries = QStringLiteral("select distinct Emp_ID,Emp_Name from tblEmployees where dep_id=");

// A template because text boxes and data combos are both tested this way. For a combo it is the
// text that counts, so a name typed without choosing a row is filled too.
template <class C>
bool Filled(const C& control) {
  return !control.Text().isEmpty();
}

// The prefix clauses on the receipt number: the digits typed, and how many there are.
QString PrefixTest(const QString& typed, const char* comparison) {
  // The length is taken from the trimmed text before Literal prepares it for SQL, so it counts the
  // characters typed.
  const QString t = typed.trimmed();
  // Typing 12 with "=" gives left(TransCode,2)='12', which takes in 12, 120 and 1234; with "<>"
  // the same receipts are left out. The comparison and the text go in through one arg call, so a
  // percent sign in the text is not read as a placeholder.
  return QStringLiteral(" and left(TransCode,%1)%2'%3'").arg(t.size()).arg(QLatin1String(comparison), Literal(t));
}

}  // namespace

// Members are built in the order the header declares them, not the order of this list. A frame
// must therefore be declared before the controls that take it as their parent.
frmRepDarIncome::frmRepDarIncome()
    : ReportParamScreen(QStringLiteral("frmRepDarIncome"), QStringLiteral("تقرير الايرادات والكفالات")),
      FrameHomeIncome(*this, QStringLiteral("FrameHomeIncome"), QStringLiteral(" بيانات التقارير : ")),
      OptSelectHomeIncome(FrameHomeIncome, QStringLiteral("OptSelectHomeIncome"), QStringLiteral("إختيار معلومات الدار")),
      OptTotalHomeIncome(FrameHomeIncome, QStringLiteral("OptTotalHomeIncome"), QStringLiteral("ايرادات الدور مجمعة")),
      FrameHomeIncomeInfo(FrameHomeIncome, QStringLiteral("FrameHomeIncomeInfo"), QStringLiteral("بيانات إيرادات الدار :")),
      lblEsalNum(FrameHomeIncomeInfo, QStringLiteral("lblEsalNum"), QStringLiteral("من ايصال")),
      txtEsalNum(FrameHomeIncomeInfo, QStringLiteral("txtEsalNum")),
      lblEsalNO2(FrameHomeIncomeInfo, QStringLiteral("lblEsalNO2"), QStringLiteral("الى ايصال")),
      txtEsalNO2(FrameHomeIncomeInfo, QStringLiteral("txtEsalNO2")),
      lblBookNO(FrameHomeIncomeInfo, QStringLiteral("lblBookNO"), QStringLiteral("رقم الدفتر")),
      txtBookNO(FrameHomeIncomeInfo, QStringLiteral("txtBookNO")),
      lblBeginWith(FrameHomeIncomeInfo, QStringLiteral("lblBeginWith"), QStringLiteral("يبداء ب")),
      txtBeginWith(FrameHomeIncomeInfo, QStringLiteral("txtBeginWith")),
      lbldontBeginWith(FrameHomeIncomeInfo, QStringLiteral("lbldontBeginWith"), QStringLiteral("لا يبداء ب")),
      txtdontBeginWith(FrameHomeIncomeInfo, QStringLiteral("txtdontBeginWith")),
      lblEsalValue(FrameHomeIncomeInfo, QStringLiteral("lblEsalValue"), QStringLiteral("قيمة الايصال")),
      txtEsalValue(FrameHomeIncomeInfo, QStringLiteral("txtEsalValue")),
      lblEsalValueTo(FrameHomeIncomeInfo, QStringLiteral("lblEsalValueTo"), QStringLiteral("الى")),
      txtEsalValueTo(FrameHomeIncomeInfo, QStringLiteral("txtEsalValueTo")),
      lblHome(FrameHomeIncomeInfo, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(FrameHomeIncomeInfo, QStringLiteral("DCombHome")),
      lblReciever(FrameHomeIncomeInfo, QStringLiteral("lblReciever"), QStringLiteral("السكرتارية")),
      DCombReciever(FrameHomeIncomeInfo, QStringLiteral("DCombReciever")),
      lblDonatorName(FrameHomeIncomeInfo, QStringLiteral("lblDonatorName"), QStringLiteral("اسم المتبرع")),
      DCombDonatorName(FrameHomeIncomeInfo, QStringLiteral("DCombDonatorName")),
      lblDonationAim(FrameHomeIncomeInfo, QStringLiteral("lblDonationAim"), QStringLiteral("الهدف")),
      DCombDonationAim(FrameHomeIncomeInfo, QStringLiteral("DCombDonationAim"), forms::dbcDropdownList),
      lblCurrency(FrameHomeIncomeInfo, QStringLiteral("lblCurrency"), QStringLiteral("نوع العملة")),
      DCombCurrency(FrameHomeIncomeInfo, QStringLiteral("DCombCurrency")),
      lblDonationType(FrameHomeIncomeInfo, QStringLiteral("lblDonationType"), QStringLiteral("نوع التبرع")),
      cmbDonationType(FrameHomeIncomeInfo, QStringLiteral("cmbDonationType")),
      lblDonCat(FrameHomeIncomeInfo, QStringLiteral("lblDonCat"), QStringLiteral("التصنيف")),
      cmbDonCat(FrameHomeIncomeInfo, QStringLiteral("cmbDonCat")),
      lblTransCodeIN(FrameHomeIncomeInfo, QStringLiteral("lblTransCodeIN"), QStringLiteral("قائمة ايصالات")),
      txtTransCodeIN(FrameHomeIncomeInfo, QStringLiteral("txtTransCodeIN")),
      cmdIN(FrameHomeIncomeInfo, QStringLiteral("cmdIN"), QStringLiteral("IN")),
      chkCaller(FrameHomeIncomeInfo, QStringLiteral("chkCaller"), QStringLiteral("القائم بالاتصال")),
      chkVisit(FrameHomeIncomeInfo, QStringLiteral("chkVisit"), QStringLiteral("زيارة")),
      chkMndob(FrameHomeIncomeInfo, QStringLiteral("chkMndob"), QStringLiteral("مندوب")),
      FrameKind(FrameHomeIncomeInfo, QStringLiteral("FrameKind"), QStringLiteral("نوع الايصالات :")),
      chkAll(FrameKind, QStringLiteral("chkAll"), QStringLiteral("الكل")),
      chkErad(FrameKind, QStringLiteral("chkErad"), QStringLiteral("تبرعات")),
      chkKfala(FrameKind, QStringLiteral("chkKfala"), QStringLiteral("كفالات")),
      chkSk(FrameKind, QStringLiteral("chkSk"), QStringLiteral("صــك")),
      chkPhone(FrameHomeIncome, QStringLiteral("chkPhone"), QStringLiteral("تليفون")),
      cmdShowIncomeRep(FrameHomeIncome, QStringLiteral("cmdShowIncomeRep"), QStringLiteral("ت&قرير")),
      Frame2(FrameHomeIncome, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")) {
  OptSelectHomeIncome.SetValue(true);
  chkAll.SetValue(true);
  SetUpPeriodPicker(DTPickFrom);
  SetUpPeriodPicker(DTPickTo);
  // The two lists take no typing: a choice comes from the list alone.
  for (forms::ComboBox* list : {&cmbDonationType, &cmbDonCat}) list->KeyPress += [](int& k) { k = 0; };
  // The position in the list is the value BuildRequest compares with DonType: the first entry is 0
  // and the second 1. Reordering or inserting entries changes what the report selects.
  cmbDonationType.AddItem(QStringLiteral("صدقة"));
  cmbDonationType.AddItem(QStringLiteral("ذكاة"));
  // Positions 0, 1 and 2 are likewise the DonCat values, so a new category belongs at the end.
  cmbDonCat.AddItem(QStringLiteral("ايتام"));
  cmbDonCat.AddItem(QStringLiteral("اسر فقيرة"));
  cmbDonCat.AddItem(QStringLiteral("ايتام واسر فقيرة"));
  // Index -1 means no choice, and BuildRequest then adds no condition. Index 0 is a real choice,
  // which is why the test there is >= 0.
  cmbDonationType.SetListIndex(-1);
  cmbDonCat.SetListIndex(-1);
  // The list is written only by the receipt-list dialog.
  txtTransCodeIN.SetLocked(true);
  for (forms::TextBox* box : {&txtEsalNum, &txtEsalNO2, &txtBeginWith, &txtdontBeginWith, &txtBookNO})
    core::FilterInput(*box, core::kCode);
  for (forms::TextBox* box : {&txtEsalValue, &txtEsalValueTo}) core::AmountBox(*box);

  // Leaving the all-homes option clears the home, donor, aim and secretary; nothing is
  // refilled when choosing data again.
  BindOptionPair(OptTotalHomeIncome, OptSelectHomeIncome, FrameHomeIncomeInfo,
                 {&DCombHome, &DCombDonatorName, &DCombDonationAim, &DCombReciever});
  DCombHome.LostFocus += [this] { DCombHome_LostFocus(); };
  // The aim list depends on the kind of receipt, so it is filled again when one of these kinds is
  // chosen.
  for (forms::OptionButton* kind : {&chkErad, &chkKfala, &chkSk}) kind->Click += [this] { FillAimList(); };
  // The upper amount follows the lower one as it is typed: 50 alone asks for >= 50 and <= 50,
  // exactly 50. For a range the upper amount is typed last, since another key in the lower box
  // overwrites it.
  txtEsalValue.KeyUp += [this](int&, int) { txtEsalValue_KeyUp(); };
  cmdIN.Click += [this] { cmdIN_Click(); };
  cmdShowIncomeRep.Click += [this] { cmdShowIncomeRep_Click(); };

  FrameKind.Arrange("chkAll chkErad chkKfala chkSk");
  FrameHomeIncomeInfo.Arrange(R"(
    lblEsalNum txtEsalNum lblEsalNO2 txtEsalNO2 lblBookNO txtBookNO
    lblBeginWith txtBeginWith lbldontBeginWith txtdontBeginWith lblTransCodeIN txtTransCodeIN
    lblEsalValue txtEsalValue lblEsalValueTo txtEsalValueTo . cmdIN
    lblHome DCombHome lblReciever DCombReciever lblCurrency DCombCurrency
    lblDonatorName DCombDonatorName lblDonationAim DCombDonationAim lblDonationType cmbDonationType
    chkCaller chkVisit chkMndob . lblDonCat cmbDonCat
    FrameKind:6)");
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameHomeIncome.Arrange(R"(
    OptSelectHomeIncome OptTotalHomeIncome
    FrameHomeIncomeInfo:2
    Frame2:2
    chkPhone cmdShowIncomeRep)");
  Arrange("FrameHomeIncome");
}

// The lists come first and the user's restrictions after them, because the restrictions choose
// rows by key in those lists.
void frmRepDarIncome::Form_Load() {
  DisableFramesUnderAllData();
  core::CenterForm(*this);
  if (ConnOpen()) {
    FillList(DCombHome, kHomes);
    FillList(DCombCurrency, kCurrencies);
    // The report starts on currency 1. BuildRequest adds the currency test under both options, so
    // the report of all homes is also limited to this currency until another is chosen.
    DCombCurrency.SetBoundText(QStringLiteral("1"));
    FillAimList();
  }
  if (Number(core::CurrentDepID) != QLatin1String("0")) {
    // A user tied to a home reports on that home alone.
    OptTotalHomeIncome.SetValue(false);
    // The options are settled before the home is set, because the home combo is among the controls
    // the option pair clears. With the all-homes option disabled, the user cannot switch away from
    // his home afterwards.
    OptTotalHomeIncome.SetEnabled(false);
    OptSelectHomeIncome.SetValue(true);
    FrameHomeIncomeInfo.SetEnabled(true);
    DCombHome.SetBoundText(core::CurrentDepID);
    DCombHome.SetEnabled(false);
    // Setting the key in code moves no focus, so the handler is called outright. The secretaries
    // must be listed before the user's own key is chosen among them below.
    DCombHome_LostFocus();
    if (core::CurrentSecLevel.trimmed() == QLatin1String("3")) {
      // A secretary reports on the receipts he took in alone.
      DCombReciever.SetBoundText(core::CurrentEmpID);
      DCombReciever.SetEnabled(false);
    }
  }
}

void frmRepDarIncome::DCombHome_LostFocus() { FillList(DCombReciever, kSecretaries + KeyNumber(DCombHome)); }

// Sponsorships are narrowed by donation status, the other kinds by donation aim. Both queries
// return a key and a name, so the same combo serves either.
void frmRepDarIncome::FillAimList() { FillList(DCombDonationAim, chkKfala.Value() ? kStatuses : kAims); }

void frmRepDarIncome::cmdIN_Click() {
  auto& dialog = forms::Form::New<frmTransCodeIN>();
  // The list chosen earlier is put into the dialog before it opens, so the user goes on from it
  // instead of starting again.
  dialog.txtTransCodeIN.SetText(frmTransCodeIN::TypedList(txtTransCodeIN.Text()));
  dialog.ShowModal();
}

// Each filled control adds one condition, joined by "and", and an empty one adds nothing. The
// opening test on Trans_Head_ID is there even when no control is filled, so a clause may begin
// with " and" whichever comes first.
frmRepDarIncome::Request frmRepDarIncome::BuildRequest() const {
  FilterText f(FilterStyle::FixedTest, QStringLiteral(" Trans_Head_ID <>0 "));
  // Under the all-homes option the receipt, amount, home, donor, aim, secretary and book
  // conditions are skipped, even if their boxes still hold text. The conditions after this block
  // apply under both options.
  if (OptSelectHomeIncome.Value()) {
    // The text goes between the brackets as it stands, so it must already be a valid SQL list.
    // Locking the box keeps typing out of it.
    if (Filled(txtTransCodeIN)) f.Add(QStringLiteral(" and Trans_Code in(") + txtTransCodeIN.Text() + QLatin1Char(')'));
    // Receipt numbers are compared as integers: 9 to 12 takes in 10, whereas as text "9" would
    // sort after "12".
    if (Filled(txtEsalNum)) f.Add(QStringLiteral(" and convert(int,Trans_Code)>=") + Number(txtEsalNum.Text()));
    if (Filled(txtEsalNO2)) f.Add(QStringLiteral(" and convert(int,Trans_Code)<=") + Number(txtEsalNO2.Text()));
    if (Filled(txtBeginWith)) f.Add(PrefixTest(txtBeginWith.Text(), "="));
    if (Filled(txtdontBeginWith)) f.Add(PrefixTest(txtdontBeginWith.Text(), "<>"));
    if (Filled(txtEsalValue)) f.Add(QStringLiteral(" and donationmoney >= ") + Amount(txtEsalValue.Text()));
    if (Filled(txtEsalValueTo)) f.Add(QStringLiteral(" and donationmoney <= ") + Amount(txtEsalValueTo.Text()));
    if (Filled(DCombHome)) {
      f.Add(QStringLiteral(" and Dep_Name = N'") + Literal(DCombHome.Text()) + QLatin1Char('\''));
      // The chosen home's key besides its name: of two homes of one name, the one chosen; and
      // the receipts of one home come from an index in the report's number order, so its
      // first page shows without sorting the home's receipts first.
      if (KeyNumber(DCombHome) != QLatin1String("0")) f.Add(QStringLiteral(" and dep_ID=") + KeyNumber(DCombHome));
    }
    if (Filled(DCombDonatorName))
      f.Add(QStringLiteral(" and Person_Name = N'") + Literal(DCombDonatorName.Text()) + QLatin1Char('\''));
    if (Filled(DCombDonationAim))
      f.Add(QStringLiteral(" and Don_Name = N'") + Literal(DCombDonationAim.Text()) + QLatin1Char('\''));
    // The chosen name is looked for among the callers when the caller box is ticked, otherwise
    // among the employees of the receipt. The same box also sets the request's caller flag.
    if (Filled(DCombReciever))
      f.Add((chkCaller.Value() == forms::vbChecked ? QStringLiteral(" and Emp_NameCaller = N'")
                                                   : QStringLiteral(" and Emp_Name = N'")) +
            Literal(DCombReciever.Text()) + QLatin1Char('\''));
    if (Filled(txtBookNO)) f.Add(QStringLiteral(" and BookNo = '") + Literal(txtBookNO.Text()) + QLatin1Char('\''));
  }
  // The period is compared on whole days, as year/month/day text.
  const QString day = QStringLiteral("yyyy/MM/dd");
  // Style 111 writes the date as yyyy/mm/dd with fixed widths, so text order is date order. The
  // time of day drops out: a receipt of 15:00 on 2024/03/31 still falls in a period ending that
  // day. A picker without a valid date leaves its end open.
  if (DTPickFrom.Value().isValid())
    f.Add(QStringLiteral(" and convert(varchar,Trans_Date,111) >= '") + DTPickFrom.Value().toString(day) + QLatin1Char('\''));
  if (DTPickTo.Value().isValid())
    f.Add(QStringLiteral(" and convert(varchar,Trans_Date,111) <='") + DTPickTo.Value().toString(day) + QLatin1Char('\''));
  if (chkVisit.Value() == forms::vbChecked) f.Add(QStringLiteral(" and isvisit=1"));
  if (chkMndob.Value() == forms::vbChecked) f.Add(QStringLiteral(" and isvisit<>1"));
  // The kinds do not overlap: a receipt with issk = 1 appears under chkSk whatever its trans_Type,
  // and not under the other two. A null issk counts as 0. chkAll adds no condition.
  if (chkErad.Value()) f.Add(QStringLiteral(" and trans_Type<=1 and isnull(issk,0)=0"));
  if (chkKfala.Value()) f.Add(QStringLiteral(" and trans_Type=20 and isnull(issk,0)=0"));
  if (chkSk.Value()) f.Add(QStringLiteral(" and isnull(issk,0)=1"));
  // Key 0 stands for no currency chosen, and receipts in different currencies are then reported
  // together.
  if (KeyNumber(DCombCurrency) != QLatin1String("0")) f.Add(QStringLiteral(" and cur_id=") + KeyNumber(DCombCurrency));
  if (cmbDonationType.ListIndex() >= 0) f.Add(QStringLiteral(" and DonType=%1").arg(cmbDonationType.ListIndex()));
  if (cmbDonCat.ListIndex() >= 0) f.Add(QStringLiteral(" and DonCat=%1").arg(cmbDonCat.ListIndex()));

  Request r;
  r.sqlWhere = f.Text();
  r.repDate = PeriodCaption(DTPickFrom, DTPickTo);
  // The layout number and the caller flag are independent, which gives the four combinations the
  // report can be shown in.
  r.layout = chkPhone.Value() == forms::vbChecked ? 1 : 0;
  r.caller = chkCaller.Value() == forms::vbChecked;
  return r;
}

void frmRepDarIncome::cmdShowIncomeRep_Click() {
  // An amount is read whole or not at all: "1,5" is asked for again, never reported as 1.
  if (OptSelectHomeIncome.Value()) {
    // The amounts are checked under this option alone, as BuildRequest does not read them
    // otherwise. An empty box passes; the first unreadable one gets the focus and no report is
    // opened.
    for (forms::TextBox* box : {&txtEsalValue, &txtEsalValueTo}) {
      if (!Filled(*box) || core::ReadAmount(box->Text())) continue;
      forms::MsgBox(QStringLiteral("عفوا يرجى ادخال المبلغ بقيمة عددية"),
                    forms::vbInformation | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
      box->SetFocus();
      return;
    }
  }
  const Request r = BuildRequest();
  // The lambda holds r by reference, so it must run before this method returns.
  HandOver(r.sqlWhere, r.repDate, QString(), [&r](ClsReport& report) { report.ShowEradDarInfo(r.layout, r.caller); });
}

}  // namespace fenvaro::reports
