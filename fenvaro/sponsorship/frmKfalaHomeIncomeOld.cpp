/*
 * Takes a sponsor's payment at a home for one or more months and stores it as a header in
 * tblTransHeaders with its months in a detail table. The hidden txtPersonID holds the sponsor's
 * key: editing the name empties it, and a pick from the list, a sponsor code or a name typed whole
 * fills it again. CheckFields refuses incomplete or clashing receipts and works out the bonus,
 * which WriteRecord then stores after repeating the two checks that depend on other receipts. The
 * home comes first in every path, since the staff lists, the sponsor searches and the receipt
 * number all depend on it.
 */
#include "frmKfalaHomeIncomeOld.h"

#include <algorithm>

#include <ado/quote.h>
#include <ado/recordset.h>
#include <vb/currency.h>
#include <vb/functions.h>

#include "AmountInWords.h"
#include "FrmCurrancey.h"
#include "FrmKfalaHomeIncomSearch.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "LookupLists.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "MonthsGrid.h"
#include "PersonLists.h"
#include "PlaceLists.h"
#include "ReceiptPrintValues.h"
#include "ReceiptRules.h"
#include "SponsorBonus.h"
#include "forms/MsgBox.h"
#include "frmAddDept.h"
#include "frmDeptEmployees.h"
#include "frmKfalaHomeIncome.h"

namespace fenvaro::sponsorship {

// cmdPrint_Click fills these eight values from the screen. They stand outside the class, so code
// that reads them needs no screen at hand, and they keep the last receipt's values until the next
// click.
QString ReceiptPrintDeptName;
long ReceiptPrintDocCode = 0;
QString ReceiptPrintDonatorName;
QString ReceiptPrintAmount;
QString ReceiptPrintDonationAim;
QDate ReceiptPrintDate;
QString ReceiptPrintReceiver;
QString ReceiptPrintDeptManager;

namespace {
using dataentry::Val;

// The key comes first and the shown name second in these list queries. The status query serves
// both the opening and CmdUpdate_Click, so a refreshed list has the same rows and order of columns
// as the first one.
const QString kStatusesSql = QStringLiteral("select DonStatus_ID,DonStatusName from tblDonatStatus");
const QString kCurrenciesSql = QStringLiteral("select Cur_ID,Cur_Name from tblCurrencies");
// CheckFields and WriteRecord share these two messages, so the user reads the same refusal whether
// the clash is found before the save or during it.
const QString kNumberTaken = QStringLiteral("عفوا كود ايصال استلام النقدية سبق تسجيله");
const QString kMonthPaid = QStringLiteral("عفوا لقد سبق تحصيل هذا الشهر");

// The receipts are browsed by queries of one row each, which MoveQuery supplies, and a new receipt
// follows both the opening and each save.
dataentry::ScreenSettings settingsKfalaHomeIncomeOld() {
  dataentry::ScreenSettings s;
  s.screenId = kReceiptScreen;
  s.table = QStringLiteral("tblTransHeaders");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.records = dataentry::RecordSource::OneRowQueries;
  s.undo = dataentry::UndoVariant::Clear;
  s.opening = dataentry::Opening::NewAtOnce;
  s.afterSave = dataentry::AfterSave::New;
  return s;
}

// The home of the logged-in user. Above zero it ties him to that home: Form_Load locks the combo,
// MoveQuery browses only its receipts and the home code box does nothing. Zero leaves the home to
// be chosen.
long UserHome() { return Val(core::CurrentDepID); }
// An empty text counts as no choice, whatever key the combo may still be bound to. Zero therefore
// means nothing chosen, and the checks and the kept choices rely on that.
long KeyOfKfalaHomeIncomeOld(const forms::DataCombo& combo) { return combo.Text().isEmpty() ? 0 : Val(combo.BoundText()); }
// A null column gives an invalid date and does not reach CDate. The time of day is dropped.
QDate DateOfKfalaHomeIncomeOld(const vb::Variant& v) { return v.isNull() ? QDate() : vb::CDate(v).date(); }

template <class Screen>
void ShowScreen() {
  forms::Form::Open<Screen>().BringToFront();
}
}  // namespace

// Each frame is handed to its controls as their parent while the members are being built. C++
// builds members in the order the class declares them, not in the order written here, so a frame
// must be declared before what it holds.
frmKfalaHomeIncomeOld::frmKfalaHomeIncomeOld()
    : DataEntryScreen(QStringLiteral("frmKfalaHomeIncomeOld"), settingsKfalaHomeIncomeOld()),
      FrameHomeIncome(*this, QStringLiteral("FrameHomeIncome")),
      FramReceipt(FrameHomeIncome, QStringLiteral("FramReceipt")),
      lblHome(FramReceipt, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(FramReceipt, QStringLiteral("DCombHome")),
      cmdAddDept(FramReceipt, QStringLiteral("cmdAddDept"), QStringLiteral("...")),
      CmdAddDep(FramReceipt, QStringLiteral("CmdAddDep"), QStringLiteral("... ")),
      lblHomeCode(FramReceipt, QStringLiteral("lblHomeCode"), QStringLiteral("كود الدار :")),
      txtHomeCode(FramReceipt, QStringLiteral("txtHomeCode")),
      lblMoneyDeliveryCode(FramReceipt, QStringLiteral("lblMoneyDeliveryCode"), QStringLiteral("رقم الايصال :")),
      txtMoneyDeliveryCode(FramReceipt, QStringLiteral("txtMoneyDeliveryCode")),
      lblDate(FramReceipt, QStringLiteral("lblDate"), QStringLiteral("تحريرا فى ")),
      DTPick(FramReceipt, QStringLiteral("DTPick")),
      lblDonatorCode(FramReceipt, QStringLiteral("lblDonatorCode"), QStringLiteral("كود المتبرع :")),
      txtDonatorCode(FramReceipt, QStringLiteral("txtDonatorCode")),
      lblDonatorName(FramReceipt, QStringLiteral("lblDonatorName"), QStringLiteral("اسم المتبرع :")),
      txtDonatorName(FramReceipt, QStringLiteral("txtDonatorName")),
      cmdDonatorName(FramReceipt, QStringLiteral("cmdDonatorName"), QStringLiteral("... ")),
      DCombDonatorName(FramReceipt, QStringLiteral("DCombDonatorName")),
      txtPersonID(FramReceipt, QStringLiteral("txtPersonID")),
      lblLastMonth(FramReceipt, QStringLiteral("lblLastMonth"), QStringLiteral("اخر تحصيل")),
      DTLastMonth(FramReceipt, QStringLiteral("DTLastMonth")),
      lblAmount(FramReceipt, QStringLiteral("lblAmount"), QStringLiteral("مبلغ :")),
      txtMoneyAmount(FramReceipt, QStringLiteral("txtMoneyAmount")),
      lblCurrency(FramReceipt, QStringLiteral("lblCurrency"), QStringLiteral("نوع العملة :")),
      DCombCurrency(FramReceipt, QStringLiteral("DCombCurrency")),
      cmdCurrency(FramReceipt, QStringLiteral("cmdCurrency"), QStringLiteral("... ")),
      lblOnly(FramReceipt, QStringLiteral("lblOnly"), QStringLiteral("فقط :")),
      txtNumToAlpha(FramReceipt, QStringLiteral("txtNumToAlpha")),
      lblNothingElse(FramReceipt, QStringLiteral("lblNothingElse"), QStringLiteral("لاغير")),
      lblDonationAim(FramReceipt, QStringLiteral("lblDonationAim"), QStringLiteral("هدف التبرع :")),
      DCombDonationAim(FramReceipt, QStringLiteral("DCombDonationAim")),
      cmdAddDonAim(FramReceipt, QStringLiteral("cmdAddDonAim"), QStringLiteral("...")),
      lblReciever(FramReceipt, QStringLiteral("lblReciever"), QStringLiteral("المستلم :")),
      DCombReciever(FramReceipt, QStringLiteral("DCombReciever")),
      cmdEmp(FramReceipt, QStringLiteral("cmdEmp"), QStringLiteral("...")),
      lblManager(FramReceipt, QStringLiteral("lblManager"), QStringLiteral("المدير المسئول :")),
      DCombDeptManager(FramReceipt, QStringLiteral("DCombDeptManager")),
      cmdManager(FramReceipt, QStringLiteral("cmdManager"), QStringLiteral("...")),
      lblNotes(FramReceipt, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FramReceipt, QStringLiteral("txtNotes")),
      chkVisit(FramReceipt, QStringLiteral("chkVisit"), QStringLiteral("زيارة")),
      FramMonthes(FrameHomeIncome, QStringLiteral("FramMonthes"), QStringLiteral("اشهر الكفالة")),
      DTMonth(FramMonthes, QStringLiteral("DTMonth")),
      CmdAddRow(FramMonthes, QStringLiteral("CmdAddRow"), QStringLiteral("+")),
      CmdDelRow(FramMonthes, QStringLiteral("CmdDelRow"), QStringLiteral("x")),
      FlxMonthes(FramMonthes, QStringLiteral("FlxMonthes")),
      FlxCompare(*this, QStringLiteral("FlxCompare")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      cmdPrint(*this, QStringLiteral("cmdPrint"), QStringLiteral("طباعة")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("تحصيل الكفالات"));
  CmdSearch.SetVisible(false);
  // The sponsor's key lives in this hidden box and Donor reads it from there, so every routine
  // that settles or drops a sponsor does it by writing this text.
  txtPersonID.SetVisible(false);
  FlxCompare.SetVisible(false);
  DCombDonatorName.SetVisible(false);
  // The last paid month is for reading only. ShowLastMonth makes it visible when there is a month
  // to show.
  DTLastMonth.SetVisible(false);
  DTLastMonth.SetEnabled(false);
  txtNumToAlpha.SetLocked(true);
  DTPick.SetCustomFormat(QStringLiteral("yyyy/MM/dd"));
  DTMonth.SetCustomFormat(QStringLiteral("yyyy /MMMM"));
  DTLastMonth.SetCustomFormat(QStringLiteral("MM/yyyy"));
  SetUpMonthsGrid(FlxMonthes);
  // The months the bonus rule walks: the earlier ones, then this receipt's.
  FlxCompare.SetCols(1);
  FlxCompare.SetRows(1);
  FlxCompare.SetColKey(0, QStringLiteral("KfMonth"));
  FlxCompare.SetTextMatrix(0, 0, QStringLiteral("الشهر "));

  // The handler writes the filtered key back through its reference. The kind is captured by value
  // because the handler is called long after this constructor has returned.
  auto filter = [](forms::Control& c, short kind) { c.KeyPress += [kind](int& k) { k = core::KeyFilter(kind, k); }; };
  for (forms::Control* c : {&txtHomeCode, &txtMoneyDeliveryCode, &txtDonatorCode}) filter(*c, core::kCode);
  core::AmountBox(txtMoneyAmount);

  DCombHome.Change += [this] { DCombHome_Change(); };
  txtHomeCode.KeyUp += [this](int&, int) { txtHomeCode_KeyUp(); };
  txtDonatorCode.KeyUp += [this](int&, int) { txtDonatorCode_KeyUp(); };
  txtDonatorName.KeyUp += [this](int&, int) { txtDonatorName_KeyUp(); };
  core::KeyFollowsName(txtDonatorName, txtPersonID);
  txtDonatorName.LostFocus += [this] { txtDonatorName_LostFocus(); };
  DCombDonatorName.Change += [this] { DCombDonatorName_Change(); };
  // The list closes itself when it loses the focus or is double-clicked. The name box closes it
  // too, but only when the focus did not move into the list, so that the user can step from the
  // box to the list.
  DCombDonatorName.LostFocus += [this] { DCombDonatorName.SetVisible(false); };
  DCombDonatorName.DblClick += [this] { DCombDonatorName.SetVisible(false); };
  txtMoneyAmount.Change += [this] { txtMoneyAmount_Change(); };
  DCombCurrency.Change += [this] { txtMoneyAmount_Change(); };
  // The month offered for adding follows the receipt's date: choosing 2024/03/15 makes March 2024
  // the month the add button takes. Months already on the grid are not touched by this.
  DTPick.Change += [this] { DTMonth.SetValue(DTPick.Value()); };
  CmdAddRow.Click += [this] { CmdAddRow_Click(); };
  CmdDelRow.Click += [this] { CmdDelRow_Click(); };
  // Delete in the grid goes through the button's own procedure, so both ways remove a month alike.
  FlxMonthes.KeyDown += [this](int& key, int) {
    if (key == forms::vbKeyDelete) CmdDelRow_Click();
  };
  CmdFind.Click += [this] { CmdFind_Click(); };
  cmdPrint.Click += [this] { cmdPrint_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  // The lists' own screens open as they are; what is added there comes back by refreshing.
  cmdAddDept.Click += [] { ShowScreen<masterdata::frmAddDept>(); };
  cmdEmp.Click += [] { ShowScreen<masterdata::frmDeptEmployees>(); };
  cmdManager.Click += [] { ShowScreen<masterdata::frmDeptEmployees>(); };
  cmdAddDonAim.Click += [] { ShowScreen<persons::FrmAddDonStatus>(); };
  cmdCurrency.Click += [] { ShowScreen<masterdata::FrmCurrancey>(); };
  cmdDonatorName.Click += [] { core::CheckPermission(3, 6, false); };
  // The amount in words is read whole, for an amount of millions too.
  core::MakeRoomForAmountWords(txtNumToAlpha);

  FramMonthes.Arrange(
      "DTMonth CmdAddRow CmdDelRow\n"
      "FlxMonthes:3");
  FramReceipt.Arrange(
      "lblHome DCombHome cmdAddDept lblHomeCode txtHomeCode CmdAddDep\n"
      "lblMoneyDeliveryCode txtMoneyDeliveryCode . lblDate DTPick .\n"
      "lblDonatorCode txtDonatorCode . lblLastMonth DTLastMonth .\n"
      "lblDonatorName txtDonatorName cmdDonatorName DCombDonatorName:2 .\n"
      "lblAmount txtMoneyAmount . lblCurrency DCombCurrency cmdCurrency\n"
      "lblOnly txtNumToAlpha:4 lblNothingElse\n"
      "lblDonationAim DCombDonationAim cmdAddDonAim . chkVisit .\n"
      "lblReciever DCombReciever cmdEmp lblManager DCombDeptManager cmdManager\n"
      "lblNotes txtNotes:5");
  FrameHomeIncome.Arrange("FramReceipt:3 FramMonthes:1");
  ArrangeScreen(QStringLiteral("FrameHomeIncome"), QStringLiteral("CmdFind cmdPrint CmdUpdate"));
  Resize(980, 540);
}

long frmKfalaHomeIncomeOld::Home() const { return KeyOfKfalaHomeIncomeOld(DCombHome); }
// Zero means that no sponsor is settled yet, which is what an emptied txtPersonID gives.
long frmKfalaHomeIncomeOld::Donor() const { return Val(txtPersonID.Text()); }

void frmKfalaHomeIncomeOld::Form_Load() {
  if (ConnOpen()) {
    try {
      // The lists are filled before the base class loads, so that they and a fixed home stand
      // ready for the new receipt the screen opens with. If a query fails the opening still goes
      // on.
      core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from QryDepartment "), true);
      homesTypeAhead_.SetClient(DCombHome);
      persons::FillWithTypeAhead(DCombDonationAim, kStatusesSql, statusTypeAhead_);
    } catch (const std::exception&) {
    }
    if (UserHome() > 0) {
      // The home is bound only after the list has been filled, so that there is a row for the key
      // to name. The combo is then disabled, which keeps the user to his own home.
      DCombHome.SetBoundText(QString::number(UserHome()));
      DCombHome.SetEnabled(false);
      DCombHome.SetTag(QStringLiteral("not"));
    }
  }
  DataEntryScreen::Form_Load();
  core::SetGridWallPaper(FlxMonthes);
}

void frmKfalaHomeIncomeOld::StateChanged(const QString& state) {
  CmdFind.SetEnabled(state == QLatin1String("R"));
}

// ---- lists ---------------------------------------------------------------------------------

void frmKfalaHomeIncomeOld::FillHomeStaff() {
  // Position 4 divides the home's employees between the two lists: those who have it are offered
  // as managers, the others as receivers. An employee whose position is null satisfies neither
  // condition in SQL and appears in neither list.
  const QString home = QString::number(Home());
  persons::FillWithTypeAhead(
      DCombReciever,
      QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=") + home + QStringLiteral(" AND Not(Emp_Position=4)"),
      receiverTypeAhead_);
  persons::FillWithTypeAhead(
      DCombDeptManager,
      QStringLiteral("select Emp_ID,Emp_Name from tblEmployees  where Dep_ID=") + home + QStringLiteral(" AND Emp_Position=4"),
      managerTypeAhead_);
}

void frmKfalaHomeIncomeOld::DCombHome_Change() {
  try {
    FillHomeStaff();
  } catch (const std::exception&) {
  }
}

void frmKfalaHomeIncomeOld::FillDonorList() {
  // Lists the sponsors of the chosen home whose names begin with the typed text: typing Ahm asks
  // for like N'Ahm%'. The quotes and the percent sign are written here, so only the body of the
  // text comes from sqlTextBody. Blank text returns early, as it would match every sponsor of the
  // home, and leaves the list as it was.
  const QString typed = txtDonatorName.Text();
  if (typed.trimmed().isEmpty()) return;
  core::FillDataCombo(DCombDonatorName,
                      QStringLiteral("Select Person_ID,Person_Name from tblSuppClientDonator where  KfalaValue >0 and "
                                     "IsDonator = 1 and DepID=") +
                          QString::number(Home()) + QStringLiteral(" and Person_Name like N'") + ado::sqlTextBody(typed) +
                          QStringLiteral("%'"),
                      false);
}

void frmKfalaHomeIncomeOld::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  try {
    // The list's tag is used as the query to run again. An empty tag means there is nothing to
    // refresh.
    if (!DCombDonatorName.Tag().isEmpty()) persons::RefillKeepingChoice(DCombDonatorName, DCombDonatorName.Tag());
    persons::RefillKeepingChoice(DCombDonationAim, kStatusesSql);
    persons::RefillKeepingChoice(DCombCurrency, kCurrenciesSql);
    currencyTypeAhead_.SetClient(DCombCurrency);
    // FillHomeStaff fills both staff lists anew, so the chosen keys are read before it and bound
    // again after it. A key of zero is not bound, since nothing was chosen.
    const long receiver = KeyOfKfalaHomeIncomeOld(DCombReciever), manager = KeyOfKfalaHomeIncomeOld(DCombDeptManager);
    FillHomeStaff();
    if (receiver != 0) DCombReciever.SetBoundText(QString::number(receiver));
    if (manager != 0) DCombDeptManager.SetBoundText(QString::number(manager));
  } catch (const std::exception&) {
  }
}

// ---- the donor -----------------------------------------------------------------------------

void frmKfalaHomeIncomeOld::txtDonatorName_KeyUp() {
  // KeyUp also comes for keys that change nothing, such as the arrows. Comparing with the last
  // known text keeps such a key from dropping a sponsor already settled.
  if (txtDonatorName.Text() != typedName_) {
    typedName_ = txtDonatorName.Text();
    // Changed text no longer names the settled sponsor, so his key goes at once. Otherwise a
    // receipt could be saved under a new name with the former sponsor's key.
    txtPersonID.SetText(QString());
    try {
      FillDonorList();
    } catch (const std::exception&) {
    }
  }
  DCombDonatorName.SetVisible(true);
}

void frmKfalaHomeIncomeOld::DCombDonatorName_Change() {
  // A change while ShowFields fills the screen is not a pick by the user and must not overwrite
  // the sponsor being shown.
  if (showing_) return;
  const long key = KeyOfKfalaHomeIncomeOld(DCombDonatorName);
  if (key == 0) return;
  txtDonatorName.SetText(DCombDonatorName.Text());
  // The picked name is remembered as if it had been typed, so the next KeyUp in the name box sees
  // no change and leaves the key alone.
  typedName_ = txtDonatorName.Text();
  txtPersonID.SetText(QString::number(key));
  ShowLastMonth();
}

// A name typed whole names the home's sponsor of that name; any other text is no donor.
QString frmKfalaHomeIncomeOld::SponsorByNameQuery() const {
  return QStringLiteral("Select Person_ID,Person_Name from tblSuppClientDonator where KfalaValue >0 AND "
                        "IsDonator=1 and Person_Name = ") +
         ado::sqlText(txtDonatorName.Text().trimmed()) + QStringLiteral(" and DepID=") + QString::number(Home());
}

void frmKfalaHomeIncomeOld::txtDonatorName_LostFocus() {
  // A settled sponsor is left as he is. Only text without a key is looked up, and it must equal a
  // name in full.
  if (Donor() == 0) {
    try {
      ado::Recordset rs;
      rs.Open(SponsorByNameQuery(), core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
      if (rs.Eof()) {
        // Text that names no sponsor is wiped, so that no name stays on the screen without a key
        // behind it.
        txtDonatorName.SetText(QString());
      } else {
        txtPersonID.SetText(rs("Person_ID").toString());
        ShowLastMonth();
      }
    } catch (const std::exception&) {
    }
  }
  if (!DCombDonatorName.HasFocus()) DCombDonatorName.SetVisible(false);
}

// Sponsor codes run per home: the code names a sponsor of the chosen home.
void frmKfalaHomeIncomeOld::txtDonatorCode_KeyUp() {
  try {
    ado::Recordset rs;
    // Runs on every key released, so a code is looked up as it grows. Only sponsors with a
    // sponsorship value above zero count, the same condition the name searches use.
    rs.Open(QStringLiteral("select * from tblSuppClientDonator where IsDonator=1 and KfalaValue>0 and DepID=") +
                QString::number(Home()) + QStringLiteral(" and Person_Code=") + ado::sqlText(txtDonatorCode.Text().trimmed()),
            core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    if (rs.Eof()) {
      DCombDonatorName.SetBoundText(QStringLiteral("0"));
      return;
    }
    const QString key = rs("Person_ID").toString();
    // The list holds the code's sponsor once it lists his name.
    txtDonatorName.SetText(rs("Person_Name").toString());
    FillDonorList();
    // Binding the list leads to DCombDonatorName_Change, which writes the key to txtPersonID and
    // shows the last paid month. That is why neither is done here.
    DCombDonatorName.SetBoundText(key);
  } catch (const std::exception&) {
  }
}

void frmKfalaHomeIncomeOld::txtHomeCode_KeyUp() {
  if (UserHome() > 0) return;  // a user of a home keeps his home
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from tblDepartment where Dep_Code=") + ado::sqlText(txtHomeCode.Text().trimmed()) +
                QStringLiteral(" AND Dep_Type=2"),
            core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    if (rs.Eof()) {
      // An unknown code leaves no home chosen, and CheckFields refuses a receipt without one.
      DCombHome.SetBoundText(QStringLiteral("0"));
    } else {
      DCombHome.SetFocus();
      DCombHome.SetBoundText(rs("Dep_ID").toString());
    }
  } catch (const std::exception&) {
  }
}

// The latest month the sponsor paid, by date: December of one year comes before January of
// the next.
void frmKfalaHomeIncomeOld::ShowLastMonth() {
  // Hidden first, so that a sponsor without payments, or a failing query, does not leave the
  // former sponsor's month in view.
  DTLastMonth.SetVisible(false);
  try {
    // Zero leaves no receipt out, so the months of the receipt on the screen count too.
    // IsMonthPaidBefore passes the shown key instead.
    const QList<QDate> paid = MonthsPaidOnOtherReceipts(Donor(), 0);
    // max_element on an empty list would give its end, which must not be read, hence the test
    // before it. With 2023-12-01 and 2024-01-01 the later date, January, is taken.
    const QDate last = paid.isEmpty() ? QDate() : *std::max_element(paid.begin(), paid.end());
    if (last.isValid()) {
      DTLastMonth.SetValue(QDate(last.year(), last.month(), 1));
      DTLastMonth.SetVisible(true);
    }
  } catch (const std::exception&) {
  }
}

void frmKfalaHomeIncomeOld::txtMoneyAmount_Change() {
  // The words are emptied before the amount is read, so text that is no amount shows no words
  // instead of those of the amount before it.
  txtNumToAlpha.SetText(QString());
  const QString value = AmountValueText(txtMoneyAmount.Text());
  if (txtMoneyAmount.Text().isEmpty() || value.isEmpty()) return;
  if (const auto words = core::AmountInWords::Words(value))
    txtNumToAlpha.SetText(*words + QStringLiteral(" جنيه مصرى"));
}

// ---- months --------------------------------------------------------------------------------

void frmKfalaHomeIncomeOld::CmdAddRow_Click() { AddMonth(FlxMonthes, DTMonth.Value()); }
void frmKfalaHomeIncomeOld::CmdDelRow_Click() { RemoveCurrentMonth(FlxMonthes); }

bool frmKfalaHomeIncomeOld::IsMonthPaidBefore() {
  QList<QDate> paid;
  try {
    // The shown receipt is left out, or an edited receipt would clash with its own months. The
    // grid is then compared with what remains, and a month found in both makes the answer true.
    paid = MonthsPaidOnOtherReceipts(Donor(), ShownKey());
  } catch (const std::exception&) {
  }
  return SelectPaidMonths(FlxMonthes, paid);
}

// ---- new, show, browse ---------------------------------------------------------------------

void frmKfalaHomeIncomeOld::BeforeNew() {
  // These four choices are read before the screen is cleared for a new receipt, and
  // NewRecordDefaults puts them back. A user entering one receipt after another need not choose
  // them again.
  keptCurrency_ = KeyOfKfalaHomeIncomeOld(DCombCurrency);
  keptStatus_ = KeyOfKfalaHomeIncomeOld(DCombDonationAim);
  keptManager_ = KeyOfKfalaHomeIncomeOld(DCombDeptManager);
  keptReceiver_ = KeyOfKfalaHomeIncomeOld(DCombReciever);
}

void frmKfalaHomeIncomeOld::NewRecordDefaults() {
  // The name box starts empty, so the remembered text must be empty too, or typing the former name
  // again would pass for no change and bring no list.
  typedName_.clear();
  DTLastMonth.SetVisible(false);
  DCombDonatorName.SetVisible(false);
  FlxCompare.SetRows(1);
  // Today is only the fallback. A picker that still holds a valid date keeps it, and the month is
  // taken from the receipt's date when it has none of its own.
  if (!DTPick.Value().isValid()) DTPick.SetValue(QDate::currentDate());
  if (!DTMonth.Value().isValid()) DTMonth.SetValue(DTPick.Value());
  // Only kept keys are bound. A zero means the combo had no choice, and it is left as it is.
  for (auto [combo, key] : {std::pair{&DCombCurrency, keptCurrency_}, std::pair{&DCombDonationAim, keptStatus_},
                            std::pair{&DCombDeptManager, keptManager_}, std::pair{&DCombReciever, keptReceiver_}})
    if (key != 0) combo->SetBoundText(QString::number(key));
  // Each new receipt starts with one month on the grid, the one the month picker shows. The user
  // adds to it or removes it.
  AddMonth(FlxMonthes, DTMonth.Value());
}

// Builds a query for the one receipt a browse button leads to. From key 120, Next asks for the
// smallest key above 120 and Previous for the largest below it; First and Last take the smallest
// and the largest of all. At either end the inner select gives null, which equals no key, so the
// result is empty.
QString frmKfalaHomeIncomeOld::MoveQuery(dataentry::BrowseMove move, long key) {
  using dataentry::BrowseMove;
  QString among = QStringLiteral("Trans_Type=20");
  if (UserHome() > 0) among += QStringLiteral(" and Dest_ID=") + QString::number(UserHome());
  if (move == BrowseMove::Next) among += QStringLiteral(" and Trans_Head_ID>") + QString::number(key);
  if (move == BrowseMove::Previous) among += QStringLiteral(" and Trans_Head_ID<") + QString::number(key);
  const bool smallest = move == BrowseMove::First || move == BrowseMove::Next;
  QString base = QStringLiteral("select * from tblTransHeaders where Trans_Type=20");
  if (UserHome() > 0) base += QStringLiteral(" and Dep_ID=") + QString::number(UserHome());
  return base + QStringLiteral(" and Trans_Head_ID=(select ") + (smallest ? QStringLiteral("min") : QStringLiteral("max")) +
         QStringLiteral("(Trans_Head_ID) from tblTransHeaders where ") + among + QStringLiteral(")");
}

void frmKfalaHomeIncomeOld::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  // Set while the fields are filled, so that DCombDonatorName_Change does not take the changes for
  // the user's own.
  showing_ = true;
  TxtID.SetText(rs("Trans_Head_ID").toString());
  // The home goes before the receiver and the manager, because DCombHome_Change refills the two
  // lists their keys are looked up in.
  DCombHome.SetBoundText(QString::number(Val(rs("Dep_ID").toString())));
  txtMoneyDeliveryCode.SetText(rs("Trans_Code").toString());
  txtPersonID.SetText(rs("Person_ID").toString());
  txtMoneyAmount.SetText(rs("Donation_Money").toString());
  DCombCurrency.SetBoundText(QString::number(Val(rs("Currency_Type_ID").toString())));
  DCombDonationAim.SetBoundText(QString::number(Val(rs("Donation_Aim_ID").toString())));
  DTPick.SetValue(DateOfKfalaHomeIncomeOld(rs("Trans_Date").Value()));
  DCombReciever.SetBoundText(QString::number(Val(rs("Dest_Employee_ID").toString())));
  DCombDeptManager.SetBoundText(QString::number(Val(rs("Dest_Manager_ID").toString())));
  txtNotes.SetText(rs("Notes_Money").toString());
  // A null in the column counts as no visit. It is tested first, so that it is not read as a
  // boolean.
  chkVisit.SetValue(!rs("IsVisit").isNull() && rs("IsVisit").Value().toBool() ? forms::vbChecked : forms::vbUnchecked);
  {
    ado::Recordset person;
    // The header stores only the person's key, so the name is fetched here. Donor reads
    // txtPersonID, which must already be filled. A person no longer in the table gives an empty
    // name.
    person.Open(QStringLiteral("select * from tblSuppClientDonator where Person_ID=") + QString::number(Donor()), core::Conn,
                ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    txtDonatorName.SetText(person.Eof() ? QString() : person("Person_Name").toString());
  }
  typedName_ = txtDonatorName.Text();
  // One row is the heading alone, so the former receipt's months are gone before this one's are
  // added.
  FlxMonthes.SetRows(1);
  ado::Recordset months;
  months.Open(QStringLiteral("select * from tblTransKfalaMonthDetails where TransHead_ID=") + QString::number(ShownKey()) +
                  QStringLiteral(" order by KfalaMonth_ID"),
              core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
  for (; !months.Eof(); months.MoveNext()) AddMonth(FlxMonthes, DateOfKfalaHomeIncomeOld(months("KfalaMonth").Value()));
  showing_ = false;
  ShowLastMonth();
}

// ---- save ----------------------------------------------------------------------------------

bool frmKfalaHomeIncomeOld::CheckFields() {
  // The tests stop at the first refusal and put the user on the field concerned. The tests of the
  // fields come before those that look among other receipts, which need the home, the number and
  // the sponsor to be there.
  const QString number = txtMoneyDeliveryCode.Text().trimmed();
  const QString amount = txtMoneyAmount.Text().trimmed();
  if (Home() == 0) return Refuse(QStringLiteral("يرجى اختيار اسم الدار"), &DCombHome);
  if (number.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال رقم ايصال استلام النقدية"), &txtMoneyDeliveryCode);
  if (!dataentry::IsNumber(number))
    return Refuse(QStringLiteral("يرجى ادخال رقم ايصال استلام النقدية بقيمة عددية"), &txtMoneyDeliveryCode);
  // Uses the same query as leaving the name box, so a name typed whole means the same sponsor in
  // both places.
  if (core::KeyOfName(txtDonatorName, txtPersonID, SponsorByNameQuery()) == 0)
    return Refuse(QStringLiteral("يرجى اختيار اسم المتبرع"), &DCombDonatorName);
  if (amount.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال قيمة مبلغ التبرع"), &txtMoneyAmount);
  if (AmountValueText(amount).isEmpty()) return Refuse(QStringLiteral("يرجى ادخال قيمة مبلغ التبرع بقيمة عددية"), &txtMoneyAmount);
  if (KeyOfKfalaHomeIncomeOld(DCombDonationAim) == 0) return Refuse(QStringLiteral("يرجى اختيار حالة التبرع"), &DCombDonationAim);
  if (KeyOfKfalaHomeIncomeOld(DCombReciever) == 0) return Refuse(QStringLiteral("يرجى اختيار الموظف مستلم التبرع"), &DCombReciever);
  // The heading is always a row, so a count of 1 means that no month has been entered.
  if (FlxMonthes.Rows() <= 1) return Refuse(QStringLiteral("عفوا يرجى تحديد شهر او اشهر التحصيل"), &FlxMonthes);
  if (!IsFree(ReceiptNoQuery(), kNumberTaken, forms::vbExclamation)) {
    txtMoneyDeliveryCode.SetText(QString());
    txtMoneyDeliveryCode.SetFocus();
    return false;
  }
  if (IsMonthPaidBefore()) return Refuse(kMonthPaid, nullptr, 0);
  try {
    // Worked out last, from a sponsor, date and months that have passed every test. The result
    // waits in bonus_ until WriteRecord stores it with the header.
    bonus_ = ComputeBonus(Donor(), ShownKey(), DTPick.Value(), MonthsOf(FlxMonthes));
  } catch (const std::exception&) {
  }
  return true;
}

QString frmKfalaHomeIncomeOld::ReceiptNoQuery() const {
  // A number is unique within a home and a calendar year: number 15 may be used again in the next
  // year or at another home. The kind of receipt is not asked, so donations and sponsorships share
  // the numbers. The shown receipt is left out, so an edited one may keep its own.
  return QStringLiteral("select * from tblTransHeaders where Trans_Code=") + ado::sqlText(txtMoneyDeliveryCode.Text().trimmed()) +
         QStringLiteral(" And Not (Trans_Head_ID = ") + QString::number(ShownKey()) + QStringLiteral(") and Dep_ID=") +
         QString::number(Home()) + QStringLiteral(" and year(Trans_Date)=") + QString::number(DTPick.Value().year());
}

// The header through its row, so that the months go to the key it was given; the months
// rewritten whole.
void frmKfalaHomeIncomeOld::WriteRecord(bool isNew) {
  // Inside the save's transaction no other copy of the program can write: a number or a
  // month another copy stored since the checks is refused as the checks refuse it, before
  // anything is written.
  if (!core::Conn.Execute(ReceiptNoQuery()).Eof()) {
    txtMoneyDeliveryCode.SetText(QString());
    // Thrown, since this method returns nothing that could stop the save. The box to go to and the
    // message style travel with it.
    throw dataentry::SaveRefused(kNumberTaken, &txtMoneyDeliveryCode, forms::vbExclamation);
  }
  if (IsMonthPaidBefore()) throw dataentry::SaveRefused(kMonthPaid, nullptr, 0);
  if (!isNew)
    core::Conn.Execute(QStringLiteral("delete from tblTransKfalaMonthDetails where TransHead_ID=") +
                       QString::number(ShownKey()));
  ado::Recordset rs;
  // A new receipt asks for key 0, to get the table's columns to add a row to without loading an
  // existing receipt.
  rs.Open(QStringLiteral("select * from tblTransHeaders where Trans_Head_ID=") + QString::number(isNew ? 0 : ShownKey()),
          core::Conn, ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
  if (isNew) {
    rs.AddNew();
    // The kind is set only when the row is created. MoveQuery finds the receipts of this screen by
    // this value.
    rs("Trans_Type") = vb::Variant(20);
    rs("Currency_Type_ID") = vb::Variant(1);
  } else if (rs.Eof()) {
    // The receipt was removed since it was shown. Throwing here ends the save before any field is
    // written.
    throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
  }
  const long home = Home();
  const long manager = KeyOfKfalaHomeIncomeOld(DCombDeptManager);
  rs("Trans_Code") = vb::Variant(txtMoneyDeliveryCode.Text().trimmed());
  rs("Person_ID") = vb::Variant(Donor());
  rs("Trans_Date") = vb::Variant(DTPick.Value());
  rs("User_ID") = vb::Variant(Val(core::CurrentUserID));
  // The home is written to Dest_ID here and to Dep_ID below, and the two must stay equal: for a
  // user of one home MoveQuery tests Dest_ID when it looks for the key and Dep_ID on the row
  // found.
  rs("Dest_ID") = vb::Variant(home);
  rs("Dest_Employee_ID") = vb::Variant(KeyOfKfalaHomeIncomeOld(DCombReciever));
  // The manager is the one person CheckFields does not ask for. None chosen is stored as null and
  // not as key 0, and ShowFields reads that null back as no choice.
  rs("Dest_Manager_ID") = manager == 0 ? vb::Variant(vb::Null) : vb::Variant(manager);
  // CheckFields has already refused an amount whose value text is empty, so parse is given a
  // number here.
  rs("Donation_Money") = vb::Variant(*vb::Currency::parse(AmountValueText(txtMoneyAmount.Text())));
  rs("Donation_Aim_ID") = vb::Variant(KeyOfKfalaHomeIncomeOld(DCombDonationAim));
  rs("Notes_Money") = vb::Variant(txtNotes.Text().trimmed());
  rs("BounsValue") = vb::Variant(bonus_);
  rs("Dep_ID") = vb::Variant(home);
  rs("IsVisit") = vb::Variant(chkVisit.Value() == forms::vbChecked);
  rs.Update();
  // The key is read after Update, because a new row has none before it is stored. The months below
  // need it to point to their header.
  const long key = Val(rs("Trans_Head_ID").toString());
  rs.Close();
  // The whole grid is written. For an edited receipt the old months were deleted above, so
  // changing January and February to February and March leaves just the latter two.
  WriteMonths(key, MonthsOf(FlxMonthes));
  TxtID.SetText(QString::number(key));
}

// ---- other buttons -------------------------------------------------------------------------

void frmKfalaHomeIncomeOld::CmdFind_Click() { forms::Form::Open<FrmKfalaHomeIncomSearch>().BringToFront(); }

// Copies the screen as it stands, saved or not, into the shared print values. It sets all eight,
// so nothing of a former receipt remains among them.
void frmKfalaHomeIncomeOld::cmdPrint_Click() {
  const QString amount = AmountValueText(txtMoneyAmount.Text());
  ReceiptPrintDeptName = DCombHome.Text().trimmed();
  ReceiptPrintDocCode = Val(txtMoneyDeliveryCode.Text());
  ReceiptPrintDonatorName = txtDonatorName.Text().trimmed();
  // Text that is no amount is handed on as 0, so the print value is never empty.
  ReceiptPrintAmount = amount.isEmpty() ? QStringLiteral("0") : amount;
  ReceiptPrintDonationAim = DCombDonationAim.Text().trimmed();
  ReceiptPrintDate = DTPick.Value();
  ReceiptPrintReceiver = DCombReciever.Text().trimmed();
  ReceiptPrintDeptManager = DCombDeptManager.Text().trimmed();
}

}  // namespace fenvaro::sponsorship
