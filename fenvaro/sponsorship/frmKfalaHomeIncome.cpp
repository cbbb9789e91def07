/*
 * Enters, shows, saves and prints a home's cash receipts, either donations or sponsorships with
 * the months they pay. The chosen kind steers the aims offered, the donors searched, the fields
 * checked and the tables written. DataEntryScreen drives the record cycle and calls the overrides
 * here; a save passes CheckFields, then WriteRecord inside its transaction, then AfterSaved, which
 * may print. The donor is carried as the hidden key txtPersonID, whose change reloads his
 * contacts. The flag showing_ keeps handlers from treating a stored receipt being displayed as
 * typing.
 */
#include "frmKfalaHomeIncome.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QSizePolicy>
#include <QWidget>
#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>
#include <vb/currency.h>
#include <vb/functions.h>

#include "AmountInWords.h"
#include "Amounts.h"
#include "FrmKfalaHomeIncomSearch.h"
#include "HomeOffice.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "MonthsGrid.h"
#include "SponsorBonus.h"
#include "ReceiptPrinter.h"
#include "ReceiptRules.h"
#include "frmKfalaHomeIncomeGetPersonID.h"
#include "frmKfalaHomeIncomePersonEdit.h"
#include "frmKfalaHomeIncomePrint.h"
#include "forms/MsgBox.h"

namespace fenvaro::sponsorship {

using dataentry::Val;
using dataentry::kBrowse;
using dataentry::kEdit;
using dataentry::kNew;

namespace {

// ShowReceipt takes the sponsorship kind as one and shows the other kinds let in here as
// donations.
const QString kKinds = QStringLiteral("(Trans_Type=0 or Trans_Type=1 or  Trans_Type=20)");

namespace msg {
// Told when no receipt printer is found, before any printing; PrintFailed below is for a print or
// a PDF that was tried and went wrong.
const QString NoPrinter = QStringLiteral("عفوا يرجى التاكد من توصيل الطابعة");
const QString PrintFailed = QStringLiteral("عفوا تاكد من توصيل الطابعة");
const QString NoPdfViewer = QStringLiteral("لا يوجد برنامج لعرض ملفات PDF، تم حفظ الايصال فى الملف:");
const QString Book = QStringLiteral("يرجى تحديد رقم الدفتر");
const QString Home = QStringLiteral("يرجى اختيار اسم الدار");
const QString Number = QStringLiteral("يرجى ادخال رقم ايصال استلام النقدية");
const QString NumberNumeric = QStringLiteral("يرجى ادخال رقم ايصال استلام النقدية بقيمة عددية");
const QString NumberLength = QStringLiteral("عفوا يجب ان يكون رقم الايصال و نفس رقم الايصال المطبوع");
const QString SponsorshipAim = QStringLiteral("عفوا لايجوز تسجيل كفالة فى ايصال تبرع");
const QString Kind = QStringLiteral("عفوا يرجى تحديد نوع الايصال");
const QString Donor = QStringLiteral("يرجى اختيار اسم المتبرع");
const QString Amount = QStringLiteral("يرجى ادخال قيمة مبلغ التبرع");
const QString AmountNumeric = QStringLiteral("يرجى ادخال قيمة مبلغ التبرع بقيمة عددية");
const QString Receiver = QStringLiteral("يرجى اختيار الموظف مستلم التبرع");
const QString Knowing = QStringLiteral("يرجى تحديد وسيلة التعارف");
const QString Aim = QStringLiteral("يرجى اختيار هدف التبرع");
const QString DonationType = QStringLiteral("يرجى تحديد نوع التبرع");
const QString DonationCategory = QStringLiteral("يرجى تحديد تصنيف التبرع");
const QString Months = QStringLiteral("عفوا يرجى تحديد شهر او اشهر التحصيل");
const QString MonthPaid = QStringLiteral("عفوا لقد سبق تحصيل هذا الشهر");
const QString NumberTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا الايصال من قبل");
const QString PastMonth = QStringLiteral("عفوا لايجوز اضافة ايصالات للشهر") + forms::vbCrLf +
                          QStringLiteral("  بعد انتهائه باكثر من اربعة ايام");
}  // namespace msg

// A key of 0 stands for nothing chosen throughout this screen; the checks, the reloads and
// KeyOrNull all rely on it.
long KeyOf(const forms::DataCombo& combo) { return Val(combo.BoundText()); }
QString KeyText(long key) { return QString::number(key); }
// "None" in a reference column is Null.
vb::Variant KeyOrNull(long key) { return key > 0 ? vb::Variant(key) : vb::Variant(vb::Null); }

// Takes the digits 0 to 9 alone: Arabic-Indic digits, signs and inner blanks fail, and so does an
// empty text.
bool AllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// What the base screen needs to find and scope records: they are headers in tblTransHeaders by
// key, while the rows are read from VWTransactions, which also carries the columns ShowReceipt
// shows. A save leads on to a new record, so the values BeforeNew keeps matter from one receipt to
// the next.
dataentry::ScreenSettings settings() {
  dataentry::ScreenSettings s;
  s.screenId = kReceiptScreen;
  s.table = QStringLiteral("tblTransHeaders");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.records = dataentry::RecordSource::OneRowQueries;
  // A home's user keeps his home's receipts, read with their money line and staff.
  s.scope = kKinds;
  s.homeColumn = QStringLiteral("Dest_ID");
  s.rows = QStringLiteral("VWTransactions");
  s.undo = dataentry::UndoVariant::A;
  s.opening = dataentry::Opening::NewIfAllowed;
  s.afterSave = dataentry::AfterSave::New;
  return s;
}

}  // namespace

// Builds the controls, gives them their starting values and only then hooks up the handlers, so
// that filling the lists and ticking the print box here runs none of this screen's own code. The
// lists that come from the database wait for Form_Load.
frmKfalaHomeIncome::frmKfalaHomeIncome()
    : DataEntryScreen(QStringLiteral("frmKfalaHomeIncome"), settings()),
      framControls(*this, QStringLiteral("framControls")),
      lblHome(framControls, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(framControls, QStringLiteral("DCombHome"), forms::dbcDropdownList),
      OptIncomeType0(framControls, QStringLiteral("OptIncomeType0"), QStringLiteral("تبرع")),
      OptIncomeType1(framControls, QStringLiteral("OptIncomeType1"), QStringLiteral("كفالة")),
      lblMoneyDeliveryCode(framControls, QStringLiteral("lblMoneyDeliveryCode"), QStringLiteral("رقم الايصال")),
      txtMoneyDeliveryCode(framControls, QStringLiteral("txtMoneyDeliveryCode")),
      lblBookNo(framControls, QStringLiteral("lblBookNo"), QStringLiteral("رقم الدفتر")),
      txtBookNo(framControls, QStringLiteral("txtBookNo")),
      lblDate(framControls, QStringLiteral("lblDate"), QStringLiteral("تحريرا فى :")),
      DTPick(framControls, QStringLiteral("DTPick")),
      lblDonatorName(framControls, QStringLiteral("lblDonatorName"), QStringLiteral("اسم المتبرع :")),
      txtDonatorName(framControls, QStringLiteral("txtDonatorName")),
      cmdDonatorName(framControls, QStringLiteral("cmdDonatorName"), QStringLiteral("... ")),
      DCombDonatorName(framControls, QStringLiteral("DCombDonatorName"), forms::dbcSimpleCombo),
      txtPersonID(framControls, QStringLiteral("txtPersonID")),
      lblAmount(framControls, QStringLiteral("lblAmount"), QStringLiteral("مبلغ :")),
      txtMoneyAmount(framControls, QStringLiteral("txtMoneyAmount")),
      DCombCurrency(framControls, QStringLiteral("DCombCurrency"), forms::dbcDropdownList),
      txtNumToAlpha(framControls, QStringLiteral("txtNumToAlpha")),
      lblAim(framControls, QStringLiteral("lblAim"), QStringLiteral("هدف التبرع")),
      DCombDonationAim(framControls, QStringLiteral("DCombDonationAim"), forms::dbcDropdownList),
      lblDonationType(framControls, QStringLiteral("lblDonationType"), QStringLiteral("نوع التبرع")),
      cmbDonationType(framControls, QStringLiteral("cmbDonationType")),
      lblDonCat(framControls, QStringLiteral("lblDonCat"), QStringLiteral("التصنيف ")),
      cmbDonCat(framControls, QStringLiteral("cmbDonCat")),
      lblReciever(framControls, QStringLiteral("lblReciever"), QStringLiteral("المستلم :")),
      DCombReciever(framControls, QStringLiteral("DCombReciever"), forms::dbcDropdownList),
      lblManager(framControls, QStringLiteral("lblManager"), QStringLiteral("المدير :")),
      DCombDeptManager(framControls, QStringLiteral("DCombDeptManager"), forms::dbcDropdownList),
      lblCaller(framControls, QStringLiteral("lblCaller"), QStringLiteral("المتصل:")),
      dcCaller_ID(framControls, QStringLiteral("dcCaller_ID"), forms::dbcDropdownList),
      lblKnown(framControls, QStringLiteral("lblKnown"), QStringLiteral("وسيلة التعارف")),
      DCKnownReading(framControls, QStringLiteral("DCKnownReading"), forms::dbcDropdownList),
      lblPhone(framControls, QStringLiteral("lblPhone"), QStringLiteral("تليفون")),
      txtPhone(framControls, QStringLiteral("txtPhone")),
      lblMobile(framControls, QStringLiteral("lblMobile"), QStringLiteral("موبيل")),
      txtMobile(framControls, QStringLiteral("txtMobile")),
      lblAddress(framControls, QStringLiteral("lblAddress"), QStringLiteral("العنوان :")),
      txtAddress(framControls, QStringLiteral("txtAddress")),
      cmdAdd(framControls, QStringLiteral("cmdAdd"), QStringLiteral("+")),
      lblNotes(framControls, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(framControls, QStringLiteral("txtNotes")),
      chkVisit(framControls, QStringLiteral("chkVisit"), QStringLiteral("زيارة")),
      chkSk(framControls, QStringLiteral("chkSk"), QStringLiteral("صـــك")),
      chkPrint(framControls, QStringLiteral("chkPrint"), QStringLiteral("طباعة")),
      chkDelEsal(framControls, QStringLiteral("chkDelEsal"), QStringLiteral("الغاء")),
      framSubContgrols(*this, QStringLiteral("framSubContgrols"), QStringLiteral("اشهر الكفالة")),
      lblMonth(framSubContgrols, QStringLiteral("lblMonth"), QStringLiteral("اشهر الكفالة")),
      DTMonth(framSubContgrols, QStringLiteral("DTMonth")),
      CmdAddRow(framSubContgrols, QStringLiteral("CmdAddRow"), QStringLiteral("+")),
      CmdDelRow(framSubContgrols, QStringLiteral("CmdDelRow"), QStringLiteral("x")),
      FlxMonthes(framSubContgrols, QStringLiteral("FlxMonthes")),
      txtLastEsalNo(*this, QStringLiteral("txtLastEsalNo")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("&بحث")),
      cmdPrint(*this, QStringLiteral("cmdPrint"), QStringLiteral("&طباعة")),
      cmdPreview(*this, QStringLiteral("cmdPreview"), QStringLiteral("معاينة PDF")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("ايرادات نقدية  /  كفالات"));
  // The indexes are the ones OptIncomeType_Click gets: 0 for a donation, 1 for a sponsorship.
  OptIncomeType0.SetIndex(0);
  OptIncomeType1.SetIndex(1);
  // Two hidden boxes carry state: txtPersonID the chosen donor's key, txtLastEsalNo the number of
  // the last receipt saved, from which the next one is proposed.
  txtPersonID.SetVisible(false);
  txtLastEsalNo.SetVisible(false);
  DCombDonatorName.SetVisible(false);
  txtNumToAlpha.SetLocked(true);
  txtNumToAlpha.SetTabStop(false);
  // The search asks no right of its own: the screen's find button opens it.
  CmdSearch.SetVisible(false);
  txtMoneyAmount.SetMaxLength(50);
  // The position in these two lists is what the header stores in DonType and Doncat, and it also
  // picks the label marked on the print form. Adding an item at the end keeps stored receipts
  // readable; reordering the items would change what their numbers mean.
  cmbDonationType.AddItem(QStringLiteral("صدقة"));
  cmbDonationType.AddItem(QStringLiteral("ذكاة"));
  cmbDonCat.AddItem(QStringLiteral("ايتام"));
  cmbDonCat.AddItem(QStringLiteral("اسر فقيرة"));
  cmbDonCat.AddItem(QStringLiteral("ايتام واسر فقيرة"));
  DTPick.SetCustomFormat(QStringLiteral("yyyy/MM/dd"));
  DTMonth.SetCustomFormat(QStringLiteral("yyyy /MMMM"));
  CmdAddRow.SetToolTipText(QStringLiteral("إضافة شهر الى اشهر الكفالة"));
  CmdDelRow.SetToolTipText(QStringLiteral("حذف شهر من اشهر الكفالة"));
  chkPrint.SetValue(forms::vbChecked);

  SetUpMonthsGrid(FlxMonthes);

  // Kept by New: the kind, the print box and the last number saved.
  for (forms::Control* c : {static_cast<forms::Control*>(&OptIncomeType0), static_cast<forms::Control*>(&OptIncomeType1),
                            static_cast<forms::Control*>(&chkPrint), static_cast<forms::Control*>(&txtLastEsalNo)})
    c->SetTag(QStringLiteral("not"));

  auto filter = [](forms::Control& c, short kind) { c.KeyPress += [kind](int& k) { k = core::KeyFilter(kind, k); }; };
  filter(txtMoneyDeliveryCode, core::kCode);
  filter(txtBookNo, core::kCode);
  core::AmountBox(txtMoneyAmount);
  filter(txtDonatorName, core::kFreeText);

  OptIncomeType0.Click += [this] { OptIncomeType_Click(0); };
  OptIncomeType1.Click += [this] { OptIncomeType_Click(1); };
  DCombHome.Change += [this] { DCombHome_Change(); };
  DCombHome.Click += [this] { DCombHome_Click(); };
  txtMoneyDeliveryCode.LostFocus += [this] { txtMoneyDeliveryCode_LostFocus(); };
  // Keeps the text as it stood before the key took effect; KeyUp compares against it to tell
  // typing from keys that change nothing.
  txtDonatorName.KeyDown += [this](int&, int) { typedName_ = txtDonatorName.Text(); };
  txtDonatorName.KeyUp += [this](int& key, int) { txtDonatorName_KeyUp(key); };
  core::KeyFollowsName(txtDonatorName, txtPersonID);
  txtDonatorName.LostFocus += [this] { txtDonatorName_LostFocus(); };
  DCombDonatorName.Click += [this] { DCombDonatorName_Click(); };
  DCombDonatorName.KeyUp += [this](int& key, int) {
    if (key == forms::vbKeyReturn) {
      DCombDonatorName.SetVisible(false);
      return;
    }
    // The arrows walk the list; Enter picks (a sponsor's pick hides the list at once).
    if (key == forms::vbKeyUp || key == forms::vbKeyDown) return;
    DCombDonatorName_Click();
  };
  ListUnderBox(txtDonatorName, DCombDonatorName);
  DCombDonatorName.DblClick += [this] { DCombDonatorName.SetVisible(false); };
  DCombDonatorName.LostFocus += [this] { DCombDonatorName.SetVisible(false); };
  // Every way of choosing a donor ends in this box, so his phones, address and caller follow from
  // this one handler.
  txtPersonID.Change += [this] { txtPersonID_Change(); };
  txtMoneyAmount.Change += [this] { txtMoneyAmount_Change(); };
  cmdDonatorName.Click += [this] { cmdDonatorName_Click(); };
  cmdAdd.Click += [this] { cmdAdd_Click(); };
  CmdAddRow.Click += [this] { CmdAddRow_Click(); };
  CmdDelRow.Click += [this] { CmdDelRow_Click(); };
  FlxMonthes.KeyDown += [this](int& key, int) {
    if (key == forms::vbKeyDelete) CmdDelRow_Click();
  };
  CmdFind.Click += [this] { CmdFind_Click(); };
  cmdPrint.Click += [this] { cmdPrint_Click(); };
  cmdPreview.Click += [this] { cmdPreview_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  chkDelEsal.Click += [this] { chkDelEsal_Click(); };

  // The months stand beside the receipt; a donation leaves their place empty.
  FlxMonthes.widget()->setMinimumHeight(260);
  framSubContgrols.widget()->setMaximumWidth(260);
  QSizePolicy keepPlace = framSubContgrols.widget()->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  framSubContgrols.widget()->setSizePolicy(keepPlace);
  // The amount in words is read whole, for an amount of millions too.
  core::MakeRoomForAmountWords(txtNumToAlpha);
  framSubContgrols.Arrange(
      "lblMonth DTMonth:2\n"
      ". CmdAddRow CmdDelRow\n"
      "FlxMonthes:3");
  framControls.Arrange(
      "lblHome DCombHome OptIncomeType0 OptIncomeType1 lblDate DTPick\n"
      "lblMoneyDeliveryCode txtMoneyDeliveryCode lblBookNo txtBookNo chkSk chkVisit\n"
      "lblDonatorName txtDonatorName:3 cmdDonatorName .\n"
      ". DCombDonatorName:3\n"
      "lblAmount txtMoneyAmount DCombCurrency . . .\n"
      ". txtNumToAlpha:5\n"
      "lblAim DCombDonationAim lblDonationType cmbDonationType lblDonCat cmbDonCat\n"
      "lblReciever DCombReciever lblManager DCombDeptManager lblCaller dcCaller_ID\n"
      "lblKnown DCKnownReading lblPhone txtPhone lblMobile txtMobile\n"
      "lblAddress txtAddress:4 cmdAdd\n"
      "lblNotes txtNotes:3 chkPrint chkDelEsal");
  ArrangeScreen(QStringLiteral("framControls framSubContgrols"), QStringLiteral("CmdFind cmdPrint cmdPreview CmdUpdate"));
  // Follows the order of the paper receipt's entry and ends on the save button, so a receipt can
  // be typed without the mouse.
  TabOrder({&txtMoneyDeliveryCode, &txtBookNo, &txtDonatorName, &DCombDonatorName, &txtMoneyAmount, &DCombCurrency,
            &DCombDonationAim, &cmbDonationType, &cmbDonCat, &DCombReciever, &DCombDeptManager, &dcCaller_ID,
            &DCKnownReading, &txtNotes, &chkVisit, &chkSk, &chkPrint, &DTMonth, &CmdAddRow, &FlxMonthes, &cmdSave});
}

frmKfalaHomeIncome::~frmKfalaHomeIncome() = default;

long frmKfalaHomeIncome::Home() const { return KeyOf(DCombHome); }

// Loads the print form without showing it, so that its labels exist and can be filled. It is one
// shared instance, and FillPrintForm has to overwrite what the last receipt left on it.
frmKfalaHomeIncomePrint& frmKfalaHomeIncome::PrintForm() {
  auto& form = forms::Form::Instance<frmKfalaHomeIncomePrint>();
  form.Load();
  return form;
}

// ---- opening, lists and the home ----------------------------------------------------------

void frmKfalaHomeIncome::Form_Load() {
  // Without a connection nothing is loaded, and the base class does not start its record cycle
  // either.
  if (!ConnOpen()) return;
  try {
    DTPick.SetValue(QDate::currentDate());
    DTMonth.SetValue(QDate::currentDate());
    // The past-month rule goes by the server's date, so the clock of the user's own computer has
    // no say in it. It is read once, when the window opens.
    ado::Recordset now = core::Conn.Execute(QStringLiteral("select getdate()"));
    serverDate_ = vb::CDate(now.Fields(0).Value()).date();
    now.Close();
    core::FillDataCombo(DCKnownReading, QStringLiteral("select Knowledge_ID,KnowledgeName from tblKnowledgeWay "), false);
    // The cash-donation pound (12) is the pound: offered once, as the pound.
    core::FillDataCombo(DCombCurrency, QStringLiteral("select Cur_ID,Cur_Name from tblCurrencies where Cur_ID <> 12 "), false);
    LoadHomes();
    // The kind is set before the aims are loaded, because LoadDonationAims picks its view by it.
    OptIncomeType0.SetValue(true);
    LoadDonationAims();
    // Centred at the size its contents ask for, the months' place included.
    Window()->adjustSize();
    // For a user tied to one home the office is looked up at once, as he makes no choice of home
    // that would do it. At security level 3 the receiver is fixed to the user himself as well.
    if (FixToUserHome(DCombHome)) {
      if (Val(core::CurrentSecLevel) == 3) {
        DCombReciever.SetBoundText(core::CurrentEmpID);
        DCombReciever.SetEnabled(false);
      }
      LoadHomeOfficeId();
    }
    core::SetGridWallPaper(FlxMonthes);
  } catch (const std::exception&) {
  }
  // Comes last because the base class may open straight on a new receipt, whose defaults choose
  // rows in the lists filled above. It runs even when one of those loads has thrown.
  DataEntryScreen::Form_Load();
}

void frmKfalaHomeIncome::Form_Unload(int& Cancel) {
  // The search window goes first, before the base class gets the chance to set Cancel.
  if (auto* search = forms::Form::Find<FrmKfalaHomeIncomSearch>()) search->Unload();
  DataEntryScreen::Form_Unload(Cancel);
}

void frmKfalaHomeIncome::LoadHomes() {
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from QryDepartment "), true);
}

void frmKfalaHomeIncome::LoadDonationAims() {
  if (!ConnOpen()) return;
  // The two kinds take their aims from different views with keys of their own, so one number can
  // mean two different aims. The list therefore has to match the kind before a key is set in it.
  core::FillDataCombo(DCombDonationAim,
                      IsSponsorship() ? QStringLiteral("select DonStatus_ID,DonStatusName from vwDonatStatus ")
                                      : QStringLiteral("select Don_ID,Don_Name from vwDonations "),
                      false);
}

void frmKfalaHomeIncome::LoadHomeStaff() {
  if (!ConnOpen()) return;
  // Position 4 marks the managers, who have a list of their own. An employee whose Emp_Position is
  // Null appears in neither list, since SQL finds both the comparison and its negation unknown.
  const QString sql = QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=") + KeyText(Home()) +
                      QStringLiteral(" AND Not(Emp_Position=4)");
  core::FillDataCombo(DCombReciever, sql, false);
  core::FillDataCombo(dcCaller_ID, sql, false);
}

void frmKfalaHomeIncome::LoadHomeManagers() {
  if (!ConnOpen()) return;
  // The counterpart of LoadHomeStaff: the same home, position 4 alone.
  core::FillDataCombo(DCombDeptManager,
                      QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=") + KeyText(Home()) +
                          QStringLiteral(" AND Emp_Position=4"),
                      false);
}

// Looks up the office of the chosen home; ShowDonorContacts and TellCallCentre read it from
// persons::HomeOfficeID, so it has to follow each change of home.
void frmKfalaHomeIncome::LoadHomeOfficeId() { persons::LoadHomeOfficeId(Home()); }

void frmKfalaHomeIncome::DCombHome_Click() { LoadHomeOfficeId(); }

void frmKfalaHomeIncome::DCombHome_Change() {
  // Without a home there are no staff to offer: the shown receiver and manager are cleared and the
  // lists stay unloaded.
  if (Home() <= 0) {
    DCombReciever.SetText(QString());
    DCombDeptManager.SetText(QString());
    return;
  }
  // The three choices are read before the lists are filled again and set back afterwards, so that
  // a change event for the same home does not lose them.
  const long receiver = KeyOf(DCombReciever);
  const long manager = KeyOf(DCombDeptManager);
  const long caller = KeyOf(dcCaller_ID);
  LoadHomeStaff();
  LoadHomeManagers();
  if (receiver) DCombReciever.SetBoundText(KeyText(receiver));
  if (manager) DCombDeptManager.SetBoundText(KeyText(manager));
  if (caller) dcCaller_ID.SetBoundText(KeyText(caller));
  LoadHomeOfficeId();
}

// Reads the lists again, to pick up what other windows have added, and keeps the choices made so
// far. The keys are read first, since each reload may drop what was chosen. The home comes back
// before the donors and staff are loaded, because their queries ask for the home.
void frmKfalaHomeIncome::CmdUpdate_Click() {
  const long home = Home();
  const QString donor = txtPersonID.Text();
  const long aim = KeyOf(DCombDonationAim);
  const long receiver = KeyOf(DCombReciever);
  const long manager = KeyOf(DCombDeptManager);
  LoadHomes();
  if (home) DCombHome.SetBoundText(KeyText(home));
  FillDonorList();
  txtPersonID.SetText(donor);
  LoadDonationAims();
  if (aim) DCombDonationAim.SetBoundText(KeyText(aim));
  LoadHomeStaff();
  if (receiver) DCombReciever.SetBoundText(KeyText(receiver));
  LoadHomeManagers();
  if (manager) DCombDeptManager.SetBoundText(KeyText(manager));
}

// ---- state, new, numbers ------------------------------------------------------------------

void frmKfalaHomeIncome::StateChanged(const QString& state) {
  // The months can be changed while a receipt is new or being edited, not while it is browsed.
  framSubContgrols.SetEnabled(state != kBrowse);
  if (state == kBrowse) {
    DCombDonationAim.SetEnabled(false);
    DCKnownReading.SetEnabled(false);
    txtDonatorName.SetLocked(true);
    // Printing by hand is offered for a stored receipt on show; an empty key means there is none,
    // and the edit and new states hide the button.
    if (!TxtID.Text().isEmpty()) cmdPrint.SetVisible(true);
  } else if (state == kEdit) {
    CmdDelete.SetEnabled(true);
    cmdPrint.SetVisible(false);
    dcCaller_ID.SetLocked(false);
    // Editing leaves the donor's name, the aim and the way of knowing as they were saved: these
    // three open for a new receipt alone.
    txtDonatorName.SetLocked(true);
    DCombDonationAim.SetEnabled(false);
    DCKnownReading.SetEnabled(false);
    // A changed receipt is not printed by its save.
    chkPrint.SetEnabled(true);
    chkPrint.SetValue(forms::vbUnchecked);
  } else if (state == kNew) {
    cmdPrint.SetVisible(false);
    txtDonatorName.SetLocked(false);
    DCombDonationAim.SetEnabled(true);
    DCKnownReading.SetEnabled(true);
  }
}

// Notes the choices that carry over from one receipt to the next; NewRecordDefaults sets them on
// the new one. A key of 0 is skipped there, so a box that was empty stays as the base class left
// it.
void frmKfalaHomeIncome::BeforeNew() {
  keptAim_ = KeyOf(DCombDonationAim);
  keptManager_ = KeyOf(DCombDeptManager);
  keptHome_ = Home();
  keptCaller_ = KeyOf(dcCaller_ID);
}

void frmKfalaHomeIncome::NewRecordDefaults() {
  // A new number has the six digits of the printed receipt. ShowReceipt lifts this limit, so it
  // has to be set again for each new receipt.
  txtMoneyDeliveryCode.SetMaxLength(6);
  // The home goes first: its change loads the staff lists in which the manager, receiver and
  // caller are then set.
  if (keptHome_) DCombHome.SetBoundText(KeyText(keptHome_));
  if (keptAim_) DCombDonationAim.SetBoundText(KeyText(keptAim_));
  if (keptManager_) DCombDeptManager.SetBoundText(KeyText(keptManager_));
  // The receiver is the user at work, not the receiver of the receipt before.
  DCombReciever.SetBoundText(core::CurrentEmpID);
  if (keptCaller_) dcCaller_ID.SetBoundText(KeyText(keptCaller_));
  // Locked until a donor is chosen; ShowDonorContacts then opens it when it finds no caller for
  // him.
  dcCaller_ID.SetLocked(true);
  DCombCurrency.SetBoundText(QStringLiteral("1"));
  chkPrint.SetValue(forms::vbChecked);
  ProposeNextReceiptNo();
}

// A new sponsorship starts with the month of the month box already on the grid.
void frmKfalaHomeIncome::NewRecordCode() {
  if (IsSponsorship()) AddMonthRow();
}

// After receipt 000120 this proposes 000121. Before the first save in this window the last number
// is empty, and so is the proposal.
void frmKfalaHomeIncome::ProposeNextReceiptNo() { txtMoneyDeliveryCode.SetText(NextReceiptNo(txtLastEsalNo.Text())); }

void frmKfalaHomeIncome::txtMoneyDeliveryCode_LostFocus() {
  const long book = BookOfReceipt(txtMoneyDeliveryCode.Text());
  // An empty book box already reads as book 0: writing "0" there would be a change nobody
  // typed, and closing the window would ask to save it.
  if (book == 0 && txtBookNo.Text().trimmed().isEmpty()) return;
  // Number 000051 gives book 2. A number that is cleared writes 0 over a book already there, and
  // CheckFields refuses book 0.
  txtBookNo.SetText(QString::number(book));
}

// ---- kind, donor, amount ------------------------------------------------------------------

void frmKfalaHomeIncome::OptIncomeType_Click(int index) {
  // The aims of the other kind have other keys, so the list is loaded anew with each change of
  // kind.
  LoadDonationAims();
  // A donor of one kind is no donor of the other: the name and its key go together.
  txtDonatorName.SetText(QString());
  // While a stored receipt is shown the key stays as it is, because ShowReceipt sets the right one
  // a few steps later.
  if (!showing_) txtPersonID.SetText(QString());
  // Lays the screen out for a donation first; the sponsorship branch below then swaps the months
  // in and the donation type and category out.
  framSubContgrols.SetVisible(false);
  cmbDonationType.SetVisible(true);
  cmbDonCat.SetVisible(true);
  lblDonationType.SetVisible(true);
  lblDonCat.SetVisible(true);
  // Changing the kind drops the months entered so far. ShowReceipt sets the kind before it adds
  // the stored months for this reason.
  FlxMonthes.SetRows(1);
  if (index == 1) {
    framSubContgrols.SetVisible(true);
    cmbDonationType.SetVisible(false);
    cmbDonCat.SetVisible(false);
    lblDonationType.SetVisible(false);
    lblDonCat.SetVisible(false);
    // A month is proposed for a new receipt alone: one on show brings its own months, and an extra
    // row would look like a month it had paid.
    if (TxtModFlag.Text() == kNew && !showing_) AddMonthRow();
  }
}

// Fills the list under the name box with the home's donors whose name starts with the typed text.
// An empty name leaves the list as it was rather than loading the whole home.
void frmKfalaHomeIncome::FillDonorList() {
  if (!ConnOpen()) return;
  const QString name = txtDonatorName.Text();
  if (name.trimmed().isEmpty()) return;
  const QString home = KeyText(Home());
  // The typed name is escaped before it goes between the quotes, so an apostrophe in it does not
  // end the text. The percent sign stands at the end alone: a match has to begin with what was
  // typed.
  const QString like = QStringLiteral("N'") + ado::sqlTextBody(name) + QStringLiteral("%'");
  // Each row shows the person's code and home beside the name: two people of one name are told
  // apart before one of them is chosen.
  const QString people = QStringLiteral("Select p.Person_ID,p.Person_Name,p.Person_Code,d.Dep_Name from tblSuppClientDonator p "
                                        "left join tblDepartment d on d.Dep_ID=p.DepID where ");
  // KfalaValue tells the two kinds of donor apart: above 0 for a sponsor, Null for a plain donor;
  // a value of 0 is offered for neither. Sponsors marked as deleted are left out.
  const QString sql =
      IsSponsorship()
          ? people + QStringLiteral("p.KfalaValue >0 and p.IsDonator = 1 and isnull(p.isDeleted,0)=0 and p.DepID=") + home +
                QStringLiteral(" and p.Person_Name like ") + like
          : people + QStringLiteral("p.KfalaValue is null and p.IsDonator=1 and p.Person_Name like ") + like +
                QStringLiteral(" and p.DepID=") + home;
  core::FillDataCombo(DCombDonatorName, sql, false);
}

void frmKfalaHomeIncome::txtDonatorName_KeyUp(int keyCode) {
  // Leaving the box is no typing: the donor found on leaving stays.
  if (keyCode == forms::vbKeyTab || keyCode == forms::vbKeyReturn) return;
  // F11 opens the donor picker in place of the list and leaves the key chosen so far alone.
  if (keyCode == forms::vbKeyF11) {
    frmKfalaHomeIncomeGetPersonID::Pick(*this);
    return;
  }
  // Any other key, arrows included, drops the chosen donor: the key must not outlive a name being
  // retyped. The name is looked up again when the box is left.
  if (!txtPersonID.Text().isEmpty()) txtPersonID.SetText(QString());
  // The database is asked just when the text has changed since the key went down, so holding Shift
  // or moving the cursor costs no query.
  if (txtDonatorName.Text() != typedName_) FillDonorList();
  DCombDonatorName.SetVisible(true);
}

// Finds the donor of exactly this name in the chosen home, by the same test of KfalaValue as the
// list. Leaving the name box and CheckFields both ask it, so they agree on who a typed name means.
QString frmKfalaHomeIncome::DonorByNameQuery() const {
  return (IsSponsorship() ? QStringLiteral("Select Person_ID,Person_Name from tblSuppClientDonator where KfalaValue >0 "
                                           "AND IsDonator=1 and Person_Name = ")
                          : QStringLiteral("Select Person_ID,Person_Name from tblSuppClientDonator where KfalaValue IS "
                                           "NULL AND IsDonator=1 and Person_Name = ")) +
         ado::sqlText(txtDonatorName.Text().trimmed()) + QStringLiteral(" and DepID=") + KeyText(Home());
}

void frmKfalaHomeIncome::txtDonatorName_LostFocus() {
  // Down into the list of matches is choosing the name, not leaving it: the typing stays in
  // sight until a row is picked (or Esc brings the cursor back).
  if (DCombDonatorName.HasFocus()) return;
  // A donor already chosen is kept; the lookup is for a name typed out without picking a row.
  if (Val(txtPersonID.Text()) == 0) {
    try {
      ado::Recordset rs;
      rs.Open(DonorByNameQuery(), core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
      // A name nobody in the home bears is cleared. A match sets the key, which in turn loads the
      // contacts; when several people share the name, the first row is taken.
      if (rs.Eof())
        txtDonatorName.SetText(QString());
      else
        txtPersonID.SetText(rs("Person_ID").toString());
      rs.Close();
    } catch (const std::exception&) {
      // The typed name stays; the save asks for a donor.
    }
    if (!IsSponsorship() && txtDonatorName.Text().isEmpty()) txtPersonID.SetText(QString());
  }
  if (!DCombDonatorName.HasFocus()) DCombDonatorName.SetVisible(false);
}

void frmKfalaHomeIncome::DCombDonatorName_Click() {
  // No row is chosen yet, so there is no donor to take over.
  if (DCombDonatorName.BoundText().isEmpty()) return;
  txtDonatorName.SetText(DCombDonatorName.Text());
  txtPersonID.SetText(QString::number(Val(DCombDonatorName.BoundText())));
  // For a donation the list stays open after a click, until Enter, a double click or leaving it
  // closes it.
  if (IsSponsorship()) DCombDonatorName.SetVisible(false);
}

void frmKfalaHomeIncome::txtPersonID_Change() { ShowDonorContacts(); }

void frmKfalaHomeIncome::ShowDonorContacts() {
  // Emptied before anything is read, so that no phone or address of the donor before stays beside
  // the new one, even when the query fails or the key was cleared.
  txtPhone.SetText(QString());
  txtMobile.SetText(QString());
  txtAddress.SetText(QString());
  dcCaller_ID.SetText(QString());
  const long person = Val(txtPersonID.Text());
  if (person <= 0) return;
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from tblSuppClientDonator where Person_ID =") + KeyText(person), core::Conn,
            ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (!rs.Eof()) {
      txtPhone.SetText(rs("PhoneHome").toString());
      txtMobile.SetText(rs("mobile").toString());
      txtAddress.SetText(rs("address").toString());
    }
    rs.Close();
  } catch (const std::exception&) {
  }
  const QString phone = txtPhone.Text().trimmed();
  const QString mobile = txtMobile.Text().trimmed();
  // A call recorded without a phone matches no donor: empty numbers take no part.
  QStringList numbers;
  // Just the numbers the donor has go into the condition: with a mobile and no home phone the
  // statement asks for the mobile alone.
  if (!phone.isEmpty()) numbers << QStringLiteral("Phone=") + ado::sqlText(phone);
  if (!mobile.isEmpty()) numbers << QStringLiteral("phone=") + ado::sqlText(mobile);
  // The caller is looked up in two steps. The first asks the recorded calls of the home's office
  // for one of the donor's numbers and takes a single row.
  if (dcCaller_ID.Text().trimmed().isEmpty() && !numbers.isEmpty()) {
    try {
      ado::Recordset rs;
      rs.Open(QStringLiteral("select top(1)comempname from dbo.oldcalls where (") + numbers.join(QStringLiteral(" or ")) +
                  QStringLiteral(") and officeid=") + KeyText(Val(persons::HomeOfficeID)),
              core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
      if (!rs.Eof()) dcCaller_ID.SetText(rs("comempname").toString());
      rs.Close();
    } catch (const std::exception&) {
    }
  }
  // The second step, for when the calls gave no name: the donors of the user's own department who
  // have one of these numbers. MarkDonorCalled writes comempname there, so a caller saved with an
  // earlier receipt can be found this way.
  QString condition;
  if (!phone.isEmpty()) condition = QStringLiteral("PhoneHome=") + ado::sqlText(phone);
  if (!mobile.isEmpty())
    condition += (condition.isEmpty() ? QString() : QStringLiteral(" or ")) + QStringLiteral("Mobile=") + ado::sqlText(mobile);
  if (!condition.isEmpty() && dcCaller_ID.Text().trimmed().isEmpty()) {
    try {
      ado::Recordset rs;
      rs.Open(QStringLiteral("select top(1)comempname from tblSuppClientDonator where  depid=") +
                  KeyText(Val(core::CurrentDepID)) + QStringLiteral(" and (") + condition + QStringLiteral(")"),
              core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
      if (!rs.Eof()) dcCaller_ID.SetText(rs("comempname").toString());
      rs.Close();
    } catch (const std::exception&) {
    }
  }
  // A caller that was found cannot be changed by hand; with none found the list opens so that the
  // user can choose.
  dcCaller_ID.SetLocked(!dcCaller_ID.Text().isEmpty());
}

void frmKfalaHomeIncome::txtMoneyAmount_Change() {
  // Emptied first, so an amount that cannot be read does not keep the words of the one before.
  txtNumToAlpha.SetText(QString());
  if (txtMoneyAmount.Text().trimmed().isEmpty()) return;
  // Words only for an amount read whole: "1,500" is one thousand five hundred, never one.
  const auto amount = core::ReadAmount(txtMoneyAmount.Text());
  if (!amount) return;
  if (const auto words = core::AmountInWords::Words(amount->toString())) txtNumToAlpha.SetText(*words);
}

void frmKfalaHomeIncome::cmdDonatorName_Click() { core::CheckPermission(3, IsSponsorship() ? 6 : 5, false); }

void frmKfalaHomeIncome::cmdAdd_Click() {
  // The dialog adds to a chosen donor only.
  const long person = Val(txtPersonID.Text());
  if (person <= 0) {
    Say(msg::Donor, forms::vbInformation);
    txtDonatorName.SetFocus();
    return;
  }
  frmKfalaHomeIncomePersonEdit::Edit(*this, person);
}

void frmKfalaHomeIncome::chkDelEsal_Click() {
  const QString state = TxtModFlag.Text();
  // Acts on the user's tick during entry alone; a receipt being shown or browsed keeps its amount.
  if (showing_ || (state != kNew && state != kEdit)) return;
  // A cancelled receipt is stored with amount 0 and is not printed. CheckFields lets 0 through,
  // since it refuses just an empty, unreadable or negative amount.
  txtMoneyAmount.SetText(QStringLiteral("0"));
  chkPrint.SetValue(forms::vbUnchecked);
}

// ---- months ---------------------------------------------------------------------------------

void frmKfalaHomeIncome::AddMonthRow() { AddMonth(FlxMonthes, DTMonth.Value()); }

void frmKfalaHomeIncome::CmdAddRow_Click() { AddMonthRow(); }

void frmKfalaHomeIncome::CmdDelRow_Click() { RemoveCurrentMonth(FlxMonthes); }

void frmKfalaHomeIncome::RenumberMonthRows() {
  for (int r = 1; r < FlxMonthes.Rows(); ++r) FlxMonthes.SetTextMatrix(r, QStringLiteral("Ser"), QString::number(r));
}

QList<QDate> frmKfalaHomeIncome::GridMonths() const { return MonthsOf(FlxMonthes); }

// Asks the database for the donor's months on other receipts, leaving out the shown one, so an
// edited receipt does not clash with its own months. A paid month becomes the current grid row,
// which shows the user which one is meant.
bool frmKfalaHomeIncome::IsMonthPaidBefore() {
  return SelectPaidMonths(FlxMonthes, MonthsPaidOnOtherReceipts(Val(txtPersonID.Text()), ShownKey()));
}

// ---- display --------------------------------------------------------------------------------

void frmKfalaHomeIncome::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  // The column Person_Name tells the wide view from a bare header row. A view row is shown as it
  // is; a header alone is read again by its key.
  if (rs.Fields().indexOf(QStringLiteral("Person_Name")) >= 0) return ShowReceipt(rs);
  // Found by its header: the view gives the rest of it.
  ado::Recordset row;
  row.Open(QStringLiteral("select * from VWTransactions where Trans_Head_ID=") + rs("Trans_Head_ID").toString(),
           core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  if (!row.Eof()) ShowReceipt(row);
  row.Close();
}

void frmKfalaHomeIncome::ShowReceipt(const ado::Recordset& row) {
  if (!ConnOpen() || row.Eof()) return;
  auto text = [&](const char* column) { return row(QString::fromLatin1(column)).toString(); };
  auto number = [&](const char* column) { return Val(text(column)); };
  // Set for the whole display: the kind's handler then leaves the donor key alone and proposes no
  // month, and the cancel box does not zero the amount.
  showing_ = true;
  try {
    // Stored numbers may be longer than six digits, so the limit of a new receipt is lifted before
    // one is shown.
    txtMoneyDeliveryCode.SetMaxLength(0);
    const bool sponsorship = number("Trans_Type") == kSponsorshipKind;
    // The kind comes before the other fields because its handler clears the name and the months
    // and reloads the aims; set later, it would wipe what had been filled in.
    if (sponsorship)
      OptIncomeType1.SetValue(true);
    else
      OptIncomeType0.SetValue(true);
    TxtID.SetText(text("Trans_Head_ID"));
    // The home comes before the receiver, manager and caller, whose lists are loaded by its
    // change.
    DCombHome.SetBoundText(text("Dest_ID"));
    txtMoneyDeliveryCode.SetText(text("Trans_Code"));
    // Sets off ShowDonorContacts, which fills phones and address and looks for a caller. The
    // stored caller is set further down and so takes the place of the one found.
    txtPersonID.SetText(text("Person_ID"));
    const vb::Variant date = row("Trans_Date").Value();
    if (!date.isNull()) DTPick.SetValue(vb::CDate(date).date());
    txtNotes.SetText(text("Notes_Money"));
    txtBookNo.SetText(text("BookNO"));
    txtDonatorName.SetText(text("Person_Name"));
    chkVisit.SetValue(number("IsVisit") ? forms::vbChecked : forms::vbUnchecked);
    chkSk.SetValue(number("IsSk") ? forms::vbChecked : forms::vbUnchecked);
    DCKnownReading.SetBoundText(KeyText(number("KnowningMethod_ID")));
    dcCaller_ID.SetBoundText(KeyText(number("Dest_Caller_ID")));
    // The currency list leaves out 12, so a receipt stored with it shows as currency 1.
    DCombCurrency.SetBoundText(KeyText(number("Cur_ID") == 12 ? 1 : number("Cur_ID")));
    // A donation keeps its staff, amount and aim in lines of their own and a sponsorship in the
    // header, so each kind reads other columns of the view. WriteHeader and SaveDonationReceipt
    // write them by the same split.
    if (!sponsorship) {
      DCombReciever.SetBoundText(text("Dest_Employee_ID"));
      DCombDeptManager.SetBoundText(text("Dest_Manager_ID"));
      txtMoneyAmount.SetText(text("Donation_Money"));
      DCombDonationAim.SetBoundText(KeyText(number("Donation_Aim_ID_Money")));
      // Null becomes -1, nothing chosen; 0 is the first item and a real choice, so the two must
      // not be mixed up.
      cmbDonationType.SetListIndex(row("DonType").isNull() ? -1 : number("DonType"));
      cmbDonCat.SetListIndex(row("Doncat").isNull() ? -1 : number("Doncat"));
    } else {
      DCombReciever.SetBoundText(text("Dest_Employee_IDHead"));
      DCombDeptManager.SetBoundText(text("Dest_Manager_IDHead"));
      txtMoneyAmount.SetText(text("Donation_Money_value"));
      DCombDonationAim.SetBoundText(text("Donation_Aim_ID"));
      // The months come back in the order they were written, which is the order the grid had at
      // the save.
      FlxMonthes.SetRows(1);
      ado::Recordset months;
      months.Open(QStringLiteral("select * from tblTransKfalaMonthDetails where TransHead_ID=") + text("Trans_Head_ID") +
                      QStringLiteral(" order by KfalaMonth_ID"),
                  core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
      for (; !months.Eof(); months.MoveNext()) AddMonth(FlxMonthes, vb::CDate(months("KfalaMonth").Value()).date());
      months.Close();
    }
    // Browse is set once all fields are in: StateChanged then finds the key in TxtID and shows the
    // print button.
    TxtModFlag.SetText(kBrowse);
    // Locked again, because ShowDonorContacts may have opened the caller for a donor without one.
    dcCaller_ID.SetLocked(true);
  } catch (const std::exception&) {
  }
  // Reached after an exception too; left set, the flag would keep the handlers from answering the
  // user.
  showing_ = false;
}

// ---- save -----------------------------------------------------------------------------------

bool frmKfalaHomeIncome::NumberTaken(const QString& number) const {
  // A number counts as taken within one home, one year and one setting of the chkSk box: 000120
  // used in 2025 is free again in 2026. The receipt's own key is left out, so saving an edit does
  // not clash with itself, and a Null issk counts as 0.
  const QString extra = QStringLiteral("Trans_Head_ID<>") + KeyText(ShownKey()) + QStringLiteral(" and Dest_ID=") +
                        KeyText(Home()) + QStringLiteral(" and Trans_Code=") + ado::sqlText(number) +
                        QStringLiteral(" and year(Trans_Date)=") + QString::number(DTPick.Value().year()) +
                        QStringLiteral(" and isnull(issk,0)=") + QString::number(chkSk.Value() == forms::vbChecked ? 1 : 0);
  return core::IsRecordExist(QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"), number, extra) ==
         QLatin1String("True");
}

// Runs through the rules before a save and stops at the first one broken, giving its message and
// moving to the control concerned. It writes nothing to the database; the two rules that other
// users can upset, the free number and the unpaid months, are settled in WriteRecord.
bool frmKfalaHomeIncome::CheckFields() {
  const bool isNew = TxtModFlag.Text() == kNew;
  // A new receipt needs the printer from the start, even with the print box unticked. The call
  // also makes it the current printer, which PrintReceipt relies on after the save.
  if (isNew && !FindReceiptPrinter()) return Refuse(msg::NoPrinter);
  if (Val(txtBookNo.Text()) == 0) return Refuse(msg::Book, &txtBookNo);
  if (Home() == 0) return Refuse(msg::Home, &DCombHome);
  // The raw text and the trimmed one are both kept. A new number must be six digits after
  // trimming, so 00123 is refused; an edited one must fill at least six places as typed, so an
  // older number of seven digits passes.
  const QString typed = txtMoneyDeliveryCode.Text();
  const QString number = typed.trimmed();
  if (number.isEmpty()) return Refuse(msg::Number, &txtMoneyDeliveryCode);
  if (!AllDigits(number)) return Refuse(msg::NumberNumeric, &txtMoneyDeliveryCode);
  // The number is the one printed on the receipt book's page: six digits.
  if (typed.size() < 6 || (isNew && number.size() != 6)) return Refuse(msg::NumberLength, &txtMoneyDeliveryCode);
  const bool donation = OptIncomeType0.Value();
  if (donation && IsSponsorshipAim(DCombDonationAim.Text())) return Refuse(msg::SponsorshipAim, &DCombDonationAim);
  // With neither kind chosen there would be no telling which tables to write.
  if (!donation && !IsSponsorship()) return Refuse(msg::Kind, &OptIncomeType0);
  // The donor is the one the name names: the chosen one, or the one of exactly that name.
  if (core::KeyOfName(txtDonatorName, txtPersonID, DonorByNameQuery()) == 0) return Refuse(msg::Donor, &txtDonatorName);
  const QString amount = txtMoneyAmount.Text().trimmed();
  if (amount.isEmpty()) return Refuse(msg::Amount, &txtMoneyAmount);
  const auto money = core::ReadAmount(amount);
  // Zero is allowed, as a cancelled receipt carries it; unreadable and negative amounts are
  // refused.
  if (!money || *money < vb::Currency()) return Refuse(msg::AmountNumeric, &txtMoneyAmount);
  if (KeyOf(DCombReciever) == 0) return Refuse(msg::Receiver, &DCombReciever);
  if (KeyOf(DCKnownReading) == 0) return Refuse(msg::Knowing, &DCKnownReading);
  // A receipt from the void donor skips the aim, type and category. The book, home, number,
  // amount, receiver and way of knowing are asked of it all the same.
  const bool isVoid = IsVoidDonor(txtDonatorName.Text());
  if (!isVoid) {
    if (KeyOf(DCombDonationAim) == 0) return Refuse(msg::Aim, &DCombDonationAim);
    if (donation && cmbDonationType.ListIndex() < 0) return Refuse(msg::DonationType, &cmbDonationType);
    if (donation && cmbDonCat.ListIndex() < 0) return Refuse(msg::DonationCategory, &cmbDonCat);
  }
  if (!donation) {
    // One row is the header alone, so no month has been entered.
    if (FlxMonthes.Rows() <= 1) return Refuse(msg::Months, &FlxMonthes);
    try {
      // An early answer, before a transaction is opened; WriteRecord asks again inside it. When
      // the question itself fails the save is refused, since a month that may be paid already must
      // not be taken again.
      if (IsMonthPaidBefore()) {
        Say(msg::MonthPaid);
        return false;
      }
    } catch (const std::exception&) {
      Say(dataentry::text::SaveFailed);
      return false;
    }
  }
  // Whether the number is free is asked once, inside the save's transaction (WriteRecord),
  // where no other copy can take it meanwhile; a number that cannot be checked is not saved.
  if (IsHeldToPastMonthRule(core::CurrentSecLevel) && IsPastMonthRefused(DTPick.Value(), serverDate_))
    return Refuse(msg::PastMonth, &DTPick, 0);
  return true;
}

// An unreadable text counts as zero here, but CheckFields has refused such a text before anything
// is written.
vb::Currency frmKfalaHomeIncome::Amount() const { return core::ReadAmount(txtMoneyAmount.Text()).value_or(vb::Currency()); }

// Runs inside the save's transaction and leaves by an exception when a rule or a statement fails.
// The refusals come first, then the branch for the kind writes the header and its lines.
void frmKfalaHomeIncome::WriteRecord(bool isNew) {
  // The office is the one of the receipt's home, whichever home was looked at last.
  LoadHomeOfficeId();
  // Inside the save's transaction no other copy of the program can write: a number or a
  // month another copy stored since the checks is refused here, before anything is
  // written, and told once the transaction is let go.
  if (NumberTaken(txtMoneyDeliveryCode.Text().trimmed()))
    throw dataentry::SaveRefused(msg::NumberTaken, &txtMoneyDeliveryCode);
  // The same question as in CheckFields, now asked where the answer holds until the commit.
  if (!OptIncomeType0.Value() && IsMonthPaidBefore()) throw dataentry::SaveRefused(msg::MonthPaid, nullptr, 0);
  if (OptIncomeType0.Value())
    SaveDonationReceipt(isNew);
  else
    SaveSponsorshipReceipt(isNew);
}

// An edited receipt has its lines removed and written afresh rather than matched one by one. All
// three line tables are cleared whatever the kind, and a new receipt has none to clear. It belongs
// in the transaction: a failure after it must bring the old lines back.
void frmKfalaHomeIncome::DeleteOldLines(bool isNew) {
  const long key = isNew ? 0 : ShownKey();
  if (!key) return;
  for (const char* sql : {"delete from tblDetailsDest where Trans_Header_ID=", "delete from tblTransDetailsMoney where Trans_Header_ID=",
                          "delete from tblTransKfalaMonthDetails where TransHead_ID="})
    core::Conn.Execute(QString::fromLatin1(sql) + KeyText(key));
}

// Stores the caller's shown name with the donor, where ShowDonorContacts looks for it under the
// donor's phone numbers.
void frmKfalaHomeIncome::MarkDonorCalled() {
  core::Conn.Execute(QStringLiteral("update  tblSuppClientDonator set call=1,comempname=") +
                     ado::sqlText(dcCaller_ID.Text()) + QStringLiteral(" where Person_ID=") +
                     KeyText(Val(txtPersonID.Text())));
}

// Writes the one row of tblTransHeaders and leaves its key in savedKey_, which the line inserts
// and AfterSaved use. It must therefore run before any line is written.
void frmKfalaHomeIncome::WriteHeader(bool isNew, int kind) {
  ado::Recordset rs;
  // For a new receipt key 0 opens the recordset without a row, ready for AddNew; an edit opens its
  // own row, locked while it is changed.
  rs.Open(QStringLiteral("select * from tblTransHeaders where Trans_Head_ID=") + KeyText(isNew ? 0 : ShownKey()),
          core::Conn, ado::adOpenKeyset, ado::adLockPessimistic);
  // An edited receipt whose row has gone raises an error, which ends the save instead of writing
  // lines without a header.
  if (isNew) {
    rs.AddNew();
  } else if (rs.Eof()) {
    throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
  }
  const long home = Home();
  const bool sponsorship = kind == kSponsorshipKind;
  rs("Trans_Code") = vb::Variant(txtMoneyDeliveryCode.Text().trimmed());
  rs("Person_ID") = vb::Variant(Val(txtPersonID.Text()));
  rs("Trans_Type") = vb::Variant(kind);
  rs("Trans_Date") = vb::Variant(DTPick.Value());
  rs("User_ID") = vb::Variant(Val(core::CurrentUserID));
  rs("Dest_ID") = vb::Variant(home);
  rs("IsVisit") = vb::Variant(chkVisit.Value() == forms::vbChecked);
  rs("BookNo") = vb::Variant(txtBookNo.Text().trimmed());
  rs("KnowningMethod_ID") = KeyOrNull(KeyOf(DCKnownReading));
  rs("Dest_Caller_ID") = KeyOrNull(KeyOf(dcCaller_ID));
  rs("IsSk") = vb::Variant(chkSk.Value() == forms::vbChecked);
  rs("Currency_Type_ID") = KeyOrNull(KeyOf(DCombCurrency));
  // A donation's staff, amount and aim go to its lines, so the header columns are set to Null; a
  // sponsorship keeps them in the header. ShowReceipt reads them back by the same split.
  if (!sponsorship) {
    // Set at the first save alone; an edit leaves the stored DailyCode and MoneyType as they are.
    if (isNew) {
      rs("DailyCode") = vb::Variant(vb::Null);
      rs("MoneyType") = vb::Variant(0);
    }
    // Without a choice the column is Null rather than 0, since 0 is the first item of the list; a
    // void receipt can be saved like this.
    rs("DonType") = cmbDonationType.ListIndex() < 0 ? vb::Variant(vb::Null) : vb::Variant(cmbDonationType.ListIndex());
    rs("Doncat") = cmbDonCat.ListIndex() < 0 ? vb::Variant(vb::Null) : vb::Variant(cmbDonCat.ListIndex());
    rs("Dest_Employee_ID") = vb::Variant(vb::Null);
    rs("Dest_Manager_ID") = vb::Variant(vb::Null);
    rs("Donation_Money") = vb::Variant(vb::Null);
    rs("Donation_Aim_ID") = vb::Variant(vb::Null);
  } else {
    rs("Dest_Employee_ID") = KeyOrNull(KeyOf(DCombReciever));
    rs("Dest_Manager_ID") = KeyOrNull(KeyOf(DCombDeptManager));
    rs("Donation_Money") = vb::Variant(Amount());
    rs("Donation_Aim_ID") = KeyOrNull(KeyOf(DCombDonationAim));
    rs("Notes_Money") = vb::Variant(txtNotes.Text().trimmed());
    rs("BounsValue") = vb::Variant(0);
    rs("Dep_ID") = vb::Variant(home);
  }
  rs.Update();
  // The header just written, by its own key: never an older receipt with the same values.
  savedKey_ = Val(rs("Trans_Head_ID").toString());
  rs.Close();
}

// Passes office, text and both phone numbers to the procedure by position, so their order matters.
// The text is the caller's name for a donation and the address for a sponsorship. Without an
// office there is nobody to tell, and the call is left out.
void frmKfalaHomeIncome::TellCallCentre(const QString& text) {
  if (persons::HomeOfficeID.isEmpty()) return;
  core::Conn.Execute(QStringLiteral(" exec [updateTicketsNew] ") + KeyText(Val(persons::HomeOfficeID)) +
                     QStringLiteral(",") + ado::sqlText(text) + QStringLiteral(",") +
                     ado::sqlText(txtPhone.Text().trimmed()) + QStringLiteral(",") +
                     ado::sqlText(txtMobile.Text().trimmed()));
}

// The writes that need no answer come after the header's, whose key the lines need: on the
// server they go out together with the lines and are answered with the next read or the
// commit, rather than each on its own before the header.
void frmKfalaHomeIncome::SaveDonationReceipt(bool isNew) {
  // For an edit the old lines go before the new ones are written under the same header key; the
  // other way round would delete the new ones too.
  DeleteOldLines(isNew);
  WriteHeader(isNew, kDonationKind);
  core::ExecuteWithValues(QStringLiteral("insert into tblDetailsDest (Dest_Employee_ID,Dest_Manager_ID,Trans_Header_ID) values (?,?,?)"),
                          {KeyOrNull(KeyOf(DCombReciever)), KeyOrNull(KeyOf(DCombDeptManager)), vb::Variant(savedKey_)});
  // The money line takes currency 12 whatever is chosen, while the chosen currency goes into the
  // header. ShowReceipt turns a Cur_ID of 12 into 1, which the list does offer.
  core::ExecuteWithValues(QStringLiteral("insert into tblTransDetailsMoney (Donation_Money,Donation_Aim_ID,Currency_Type_ID,Notes,"
                                         "Trans_Header_ID) values (?,?,12,?,?)"),
                          {vb::Variant(Amount()), KeyOrNull(KeyOf(DCombDonationAim)), vb::Variant(txtNotes.Text().trimmed()),
                           vb::Variant(savedKey_)});
  MarkDonorCalled();
  TellCallCentre(dcCaller_ID.Text());
}

// The amount, staff and aim are in the header already, so the months are the only lines.
void frmKfalaHomeIncome::SaveSponsorshipReceipt(bool isNew) {
  DeleteOldLines(isNew);
  WriteHeader(isNew, kSponsorshipKind);
  // Written from top to bottom, so the order of their keys is the order on the grid; ShowReceipt
  // and the bonus read them by that key.
  WriteMonths(savedKey_, GridMonths());
  MarkDonorCalled();
  TellCallCentre(txtAddress.Text());
}

// Shows the stored key, and for an edit stops there. A new receipt leaves its number for the next
// proposal and is printed when the box is ticked. PrintReceipt catches its own failures, so a
// printer that does not answer raises no error out of here.
void frmKfalaHomeIncome::AfterSaved(bool isNew) {
  TxtID.SetText(KeyText(savedKey_));
  if (!isNew) return;
  txtLastEsalNo.SetText(txtMoneyDeliveryCode.Text().trimmed());
  if (chkPrint.Value() == forms::vbChecked) PrintReceipt();
}

// ---- find, print ----------------------------------------------------------------------------

void frmKfalaHomeIncome::CmdFind_Click() {
  auto& search = forms::Form::Instance<FrmKfalaHomeIncomSearch>();
  search.Show();
  search.BringToFront();
}

// Choosing the printer has to come first: PrintReceipt prints to whichever printer is current.
void frmKfalaHomeIncome::cmdPrint_Click() {
  if (FindReceiptPrinter())
    PrintReceipt();
  else
    Say(msg::NoPrinter, forms::vbInformation);
}

namespace {
// The receipt on the screen written into the print form's labels.
void FillPrintForm(frmKfalaHomeIncome& s, frmKfalaHomeIncomePrint& p) {
  const QString address = s.txtAddress.Text();
  // Keeps the part after the last "#": "A#B#C" prints as "C". The shortened text also goes back
  // into the address box on the screen, from which the label is filled below.
  if (address.contains(QLatin1Char('#'))) s.txtAddress.SetText(address.split(QLatin1Char('#')).last());
  // The form is used again for each receipt, so the marks of the last one are taken off first.
  for (auto& l : p.lblDonType) l->SetStrikethrough(false);
  for (auto& l : p.lblDonCat) l->SetStrikethrough(false);
  p.SetData(p.lblNotes, QString());
  p.SetData(p.lblDonatorName, s.txtDonatorName.Text().trimmed());
  p.SetData(p.lblDonAmount, s.txtMoneyAmount.Text().trimmed());
  p.SetData(p.lblDonationAmount, s.txtNumToAlpha.Text().trimmed() + QStringLiteral("  ") + s.DCombCurrency.Text());
  p.SetData(p.lblMoneyType, s.DCombCurrency.Text());
  p.SetData(p.lblDonationDate, s.DTPick.Value().toString(QStringLiteral("dd/MM/yyyy")));
  p.SetData(p.lblReciever, s.DCombReciever.Text().trimmed());
  p.SetData(p.lblDeptManager, s.DCombDeptManager.Text().trimmed());
  p.SetData(p.lblDonationAim, s.DCombDonationAim.Text().trimmed());
  p.SetData(p.lblDocCode, s.txtMoneyDeliveryCode.Text().trimmed());
  p.SetData(p.lblAddress, s.txtAddress.Text().trimmed());
  p.SetData(p.lblMobilePhone, (s.txtPhone.Text() + QStringLiteral("    ") + s.txtMobile.Text()).trimmed());
  p.SetData(p.lblMethod, s.DCKnownReading.Text());
  p.SetData(p.lblNotes, s.txtNotes.Text());
  p.lblVisiting.SetVisible(s.chkVisit.Value() == forms::vbChecked);
  if (s.OptIncomeType0.Value()) {
    // A receipt stored without a type or category (a void one) prints with none marked.
    const int type = s.cmbDonationType.ListIndex();
    const int category = s.cmbDonCat.ListIndex();
    // The chosen type and category are marked by striking them through. The upper bound keeps a
    // position the form has no label for from reaching past the end.
    if (type >= 0 && type < static_cast<int>(p.lblDonType.size())) p.lblDonType[type]->SetStrikethrough(true);
    if (category >= 0 && category < static_cast<int>(p.lblDonCat.size())) p.lblDonCat[category]->SetStrikethrough(true);
  }
  // The button is hidden so that it does not appear on the printed image.
  p.cmdprint.SetVisible(false);
  // Lets the new texts and visibility be laid out and painted before the form is turned into an
  // image; otherwise the image could show the form as it was before.
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}
}  // namespace

// Prints to the current printer, so FindReceiptPrinter must have run: CheckFields calls it for a
// new receipt and cmdPrint_Click for a stored one.
void frmKfalaHomeIncome::PrintReceipt() {
  try {
    auto& form = PrintForm();
    FillPrintForm(*this, form);
    // A false answer is turned into an exception, so that both ways of failing give the user the
    // one message.
    if (!form.PrintImage()) throw std::runtime_error("print");
  } catch (const std::exception&) {
    Say(msg::PrintFailed);
  }
}

// Fills the same form as printing does, so the file shows what the paper would, and needs no
// receipt printer. Failure comes back as false, and the message is left to the caller.
bool frmKfalaHomeIncome::PrintReceiptToPdf(const QString& file) {
  try {
    auto& form = PrintForm();
    FillPrintForm(*this, form);
    return form.SaveAsPdf(file);
  } catch (const std::exception&) {
    return false;
  }
}

void frmKfalaHomeIncome::cmdPreview_Click() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  // The receipt's number names the file in the temporary folder: 000123 gives receipt-000123.pdf,
  // and previewing the same number again uses the same path.
  const QString file = QDir(folder).filePath(QStringLiteral("receipt-%1.pdf").arg(txtMoneyDeliveryCode.Text().trimmed()));
  if (!PrintReceiptToPdf(file)) {
    Say(msg::PrintFailed);
    return;
  }
  // Without a PDF viewer the user learns where the receipt was written.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
    Say(msg::NoPdfViewer + forms::vbCrLf + QDir::toNativeSeparators(file), forms::vbInformation);
}

}  // namespace fenvaro::sponsorship
