#include "FrmDaily.h"

#include <QDate>

#include <algorithm>
#include <memory>

#include "Amounts.h"
#include "ModFormUtils.h"
#include "FrmDailyAccountSearch.h"
#include "FrmDailySearch.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "ado/quote.h"
#include "forms/Application.h"
#include "forms/MsgBox.h"
#include "vb/err.h"
#include "vb/functions.h"

namespace fenvaro::ledger {

using core::Conn;
using core::RollBackQuietly;
using core::PermissionKind;

std::function<void()> FrmDaily::WriteFaultForTests;

namespace {

constexpr int kRtlDaily = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;
constexpr int kCodeKindDaily = 3;
constexpr int kAmountKind = 4;
// A save that keeps failing after the connection was opened again is reported, not run
// again without end.
constexpr int kSaveRetries = 1;

const QString kBaseQuery = QStringLiteral("select  * from tblTransHeaders where ") +
                           QStringLiteral("(Trans_Type=13 or Trans_Type=16) ");

const QString kNoNumber = QStringLiteral("عفوا يرجئ إدخال رقم القيد ");
const QString kIncomplete = QStringLiteral("عفوا يرجئ إستكمال باقى البيانات");
const QString kBothAmounts = QStringLiteral("عفوا لا يجوز أن يحمل السطر رقم %1 مبلغا مدينا ومبلغا دائنا معا");
const QString kAmountNoAccount = QStringLiteral("عفوا السطر رقم %1 به مبلغ بدون حساب");
const QString kUnreadableAmount = QStringLiteral("عفوا المبلغ فى السطر رقم %1 غير صحيح");
const QString kNoValue = QStringLiteral("عفوا لا يجوز تسجيل قيد بدون قيمة");
const QString kUnbalanced = QStringLiteral("عفوا هذا القيد غير متوازن هل ترغب فى الاستمرار");
const QString kNoMoneyType = QStringLiteral("عفوا يرجى تحديد نوع المصروف");
const QString kDuplicate = QStringLiteral("عفوا لقد سبق تسجيل هذا القيد من قبل");
const QString kPermissionTaken = QStringLiteral("عفوا لقد تمت متابعة هذا الايصال ");
// The permission was changed on another workstation after its screen handed it over.
const QString kPermissionChanged =
    QStringLiteral("عفوا لقد تم تعديل هذا الاذن من جهاز آخر بعد عرضه، برجاء عرضه مرة أخرى ثم تسجيل القيد");
const QString kLinkedDaily = QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى");
// A custody account's line dated in a year its latest opening entry closed (the database's
// rule words its refusal alike).
const QString kClosedYearDaily =
    QStringLiteral("عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى");
// A custody account's opening entry moved into a later fiscal year (the database's rule words
// its refusal alike): the year it opened would close, and what was spent in it would count no
// more.
const QString kOpeningMovedLater = QStringLiteral("عفوا لا يجوز نقل القيد الافتتاحى لحساب العهدة الى سنة مالية تالية لسنته");
const QString kSavedDaily = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kSaveFailed = QStringLiteral("لقد فشلت عملية الحفظ");
const QString kDeleteQuestionDaily = QStringLiteral("سيتم حذف هذا السجل");
const QString kDeleted = QStringLiteral("لقد تم حذف هذا السجل");
const QString kConfirm = QStringLiteral("تأكيد");

struct ColumnDef {
  const char* key;
  const char* caption;
  bool shown;
};
// Eighteen columns, found by their keys.
const ColumnDef kColumns[] = {
    {"Ser", "م", true},
    {"Acc_Num", "..", true},
    {"Acc_Name", "اسم الحساب", true},
    {"Mdeen", "مدين", true},
    {"Daen", "دائن", true},
    {"Note", "البيان", true},
    {"Cur_Name", "العملة", false},
    {"Document", "المستند", false},
    {"LocMdeen", "مدين محلى", false},
    {"LocDaen", "دائن محلى", false},
    {"DlyDtailsCode", "يومية", false},
    {"RecID", "RecID", false},
    {"Acc_ID", "Acc_ID", false},
    {"ChildID", "ChildID", false},
    {"ParID", "ParID", false},
    {"tblRelated", "tblRelated", false},
    {"Exc_Value", "Exc_Value", false},
    {"Acc_Code", "Acc_Code", false},
};

long long NumberIn(const QString& text) { return static_cast<long long>(vb::Val(text)); }

}  // namespace

FrmDaily::FrmDaily() : forms::Form(QStringLiteral("FrmDaily")) {
  SetCaption(QStringLiteral("قيد اليومية"));
  lblMoneyType.SetCaption(QStringLiteral("نوع المصروف"));
  for (const QString& item : MoneyTypeItems()) CmbMoneyType.AddItem(item);
  ChkOpenningRasid.SetCaption(QStringLiteral("رصيد افتتاحى"));
  ChkOpenningRasid.SetVisible(false);
  lblDate.SetCaption(QStringLiteral("التاريخ"));
  DTDate.SetCustomFormat(QStringLiteral("yyyy/MM/dd"));
  FrmNum.SetCaption(QStringLiteral("رقم القيد"));
  CmdShowDlg.SetCaption(QStringLiteral("..."));
  CmdShowDlg.SetVisible(false);
  CmdAddRow.SetCaption(QStringLiteral("+"));
  CmdAddRow.SetToolTipText(QStringLiteral("إضافة صف"));
  CmdDelRow.SetCaption(QStringLiteral("x"));
  CmdDelRow.SetToolTipText(QStringLiteral("حذف صف"));
  lblTotal.SetCaption(QStringLiteral("الاجمالي"));
  lblMdeen.SetCaption(QStringLiteral("مدين"));
  lblDaen.SetCaption(QStringLiteral("دائن"));
  for (forms::TextBox* total : {&TxtMdeenTotal, &TxtDaenTotal}) {
    total->SetLocked(true);
    total->SetAlignment(forms::vbRightJustify);
  }
  CmdFrist.SetArrow(QStringLiteral(">>"));
  CmdPrevious.SetArrow(QStringLiteral(">"));
  CmdNext.SetArrow(QStringLiteral("<"));
  CmdLast.SetArrow(QStringLiteral("<<"));
  CmdNew.SetCaption(QStringLiteral("جديد"));
  CmdEdit.SetCaption(QStringLiteral("تعديل"));
  CmdDelete.SetCaption(QStringLiteral("حذف"));
  CmdSave.SetCaption(QStringLiteral("حفظ"));
  CmdUndo.SetCaption(QStringLiteral("تراجع"));
  CmdExit.SetCaption(QStringLiteral("خروج"));
  CmdSearch.SetCaption(QStringLiteral("بحث"));
  TxtID.SetVisible(false);
  TxtModFlag.SetVisible(false);

  Flex.SetCols(static_cast<int>(std::size(kColumns)));
  Flex.SetRows(1);
  for (int c = 0; c < Flex.Cols(); ++c) {
    Flex.SetColKey(c, QString::fromLatin1(kColumns[c].key));
    Flex.SetTextMatrix(0, c, QString::fromUtf8(kColumns[c].caption));
    Flex.SetColHidden(c, !kColumns[c].shown);
  }
  Flex.SetColEditable(Col("Ser"), false);
  Flex.SetColWidth(Col("Ser"), 36);
  Flex.SetColWidth(Col("Acc_Num"), 90);
  Flex.SetColWidth(Col("Acc_Name"), 300);
  Flex.SetColWidth(Col("Mdeen"), 110);
  Flex.SetColWidth(Col("Daen"), 110);
  // Debits and credits show grouped as every amount does; the keys are filtered below.
  for (const char* side : {"Mdeen", "Daen"}) core::AmountColumn(Flex, QString::fromLatin1(side), false);
  Flex.SetExtendLastCol(true);

  FrmNum.Arrange("TxtDlyNo1 LabMonth");
  ElastUp.Arrange("lblMoneyType CmbMoneyType ChkOpenningRasid lblDate DTDate FrmNum");
  ElastDN.Arrange(R"(CmdAddRow CmdDelRow . lblTotal lblMdeen TxtMdeenTotal lblDaen TxtDaenTotal)");
  Arrange(R"(ElastUp
             Flex
             ~
             ElastDN
             > CmdFrist CmdPrevious CmdNext CmdLast CmdNew CmdEdit CmdDelete CmdSave CmdUndo CmdSearch CmdExit)");

  SetKeyPreview(true);
  SetEnterMovesFocus(true);

  TxtModFlag.Change += [this] { TxtModFlag_Change(); };
  TxtID.Change += [this] { TxtID_Change(); };
  CmbMoneyType.Click += [this] { CmbMoneyType_Click(); };
  DTDate.Change += [this] { RefreshMonthLabel(); };
  DTDate.LostFocus += [this] { RenumberAfterChange(); };
  core::FilterInput(TxtDlyNo1, kCodeKindDaily);
  TxtDlyNo1.GotFocus += [this] { CmdShowDlg.SetVisible(false); };

  Flex.RowColChange += [this] { PlaceShowDlg(); };
  Flex.GotFocus += [this] { PlaceShowDlg(); };
  Flex.AfterEdit += [this](int row, int col) {
    if (col == Col("Acc_Num")) {
      LookUpTypedCode(row);
    } else if (col == Col("Mdeen") || col == Col("Daen")) {
      ComputeValue();
    }
  };
  Flex.KeyPressEdit += [this](int, int col, int& key) {
    if (col == Col("Acc_Num")) {
      if (key == forms::vbKeySpace) {
        key = 0;
        CmdShowDlg_Click();
        return;
      }
      key = core::KeyFilter(kAmountKind, key);
    } else if (col == Col("Mdeen") || col == Col("Daen")) {
      key = core::KeyFilter(kAmountKind, key);
      if (key != 0 && !AmountKeyAccepted(Flex.EditText(), key)) key = 0;
    }
  };
  Flex.KeyPress += [this](int& key) {
    // The space key on a code cell opens the account search instead of starting an edit.
    if (key == forms::vbKeySpace && Flex.Col() == Col("Acc_Num") && Flex.Editable() != forms::flexEDNone) {
      key = 0;
      CmdShowDlg_Click();
    }
  };
  Flex.KeyDown += [this](int& keyCode, int) {
    if (keyCode == forms::vbKeyDown && Flex.Editable() != forms::flexEDNone && Flex.Row() == Flex.Rows() - 1 &&
        !Flex.IsEditing()) {
      keyCode = 0;
      CmdAddRow_Click();
    }
  };
  Flex.CellChanged += [this](int row, int col) {
    // Whatever puts an account on a line (the list, the account search, a prefill) puts
    // its code beside it, so that the code stored with the line is the account's own.
    if (loading_ || col != Col("Acc_Name") || row < Flex.FixedRows()) return;
    const QString id = vb::Trim(Flex.TextMatrix(row, col));
    if (id.isEmpty()) return;
    const auto it = accountCodes_.constFind(id);
    if (it != accountCodes_.cend()) Flex.SetTextMatrix(row, Col("Acc_Num"), *it);
  };

  CmdShowDlg.Click += [this] { CmdShowDlg_Click(); };
  CmdAddRow.Click += [this] { CmdAddRow_Click(); };
  CmdDelRow.Click += [this] { CmdDelRow_Click(); };
  CmdFrist.Click += [this] { CmdFrist_Click(); };
  CmdPrevious.Click += [this] { CmdPrevious_Click(); };
  CmdNext.Click += [this] { CmdNext_Click(); };
  CmdLast.Click += [this] { CmdLast_Click(); };
  CmdNew.Click += [this] { CmdNew_Click(); };
  CmdEdit.Click += [this] { CmdEdit_Click(); };
  CmdDelete.Click += [this] { CmdDelete_Click(); };
  CmdSave.Click += [this] { CmdSave_Click(); };
  CmdUndo.Click += [this] { CmdUndo_Click(); };
  CmdExit.Click += [this] { CmdExit_Click(); };
  CmdSearch.Click += [this] { CmdSearch_Click(); };
}

FrmDaily::~FrmDaily() = default;

int FrmDaily::Col(const char* key) const { return Flex.ColIndexOrThrow(QString::fromLatin1(key)); }

void FrmDaily::Form_Load() {
  try {
    formRs_.Open(kBaseQuery + QStringLiteral(" and Trans_Head_ID=0"), Conn, ado::adOpenKeyset, ado::adLockPessimistic);
  } catch (...) {
  }
  Flex.SetEditable(forms::flexEDKbdMouse);
  BuildAccountList();
  DTDate.SetValue(QDate::currentDate());
  try {
    core::CenterForm(*this);
  } catch (...) {
  }
  core::SetGridWallPaper(Flex);
  CmdNew_Click();
  // Maximised inside the main window: the window must stand in it first.
  Show();
  SetState(forms::vbMaximized);
}

void FrmDaily::Form_KeyPress(int& KeyAscii) {
  // Esc closes the window, asking first when the entry shown has unsaved changes.
  if (KeyAscii != forms::vbKeyEscape) return;
  KeyAscii = 0;
  CmdExit_Click();
}


void FrmDaily::Form_Unload(int& /*Cancel*/) {
  // A prefilled entry left unsaved must not mark its spending document later.
  MsrofID = 0;
  try {
    if (formRs_.State() == ado::adStateOpen) formRs_.Close();
  } catch (...) {
  }
}

void FrmDaily::Form_Resize() { CmdShowDlg.SetVisible(false); }

// The accounts a line may post to, in the view's order, read in one pass and handed to the
// grid as rows of key and name: a chart of thousands of accounts is neither read page by page
// nor joined into one text for the grid to take apart again.
void FrmDaily::BuildAccountList() {
  try {
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("select Acc_ID,AccountName,Acc_Code from VWLastAccountName"), Conn, ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    const ado::Field id = rs.Fields(0), name = rs.Fields(1), code = rs.Fields(2);
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(std::max<long long>(0, rs.RecordCount())));
    QHash<QString, QString> codes;
    codes.reserve(static_cast<qsizetype>(rows.capacity()));
    for (; !rs.Eof(); rs.MoveNext()) {
      const QString key = id.Value().toString();
      codes.insert(key, vb::Trim(code.Value()));
      rows.push_back({key, name.Value().toString()});
    }
    accountCodes_ = std::move(codes);
    Flex.SetColRowSource(Col("Acc_Name"),
                         std::make_shared<forms::TableRowSource>(QStringList{QStringLiteral("Acc_ID"), QStringLiteral("AccountName")},
                                                                 std::move(rows)),
                         QStringLiteral("Acc_ID"), QStringLiteral("AccountName"));
  } catch (...) {
  }
}

// ------------------------------------------------------------------ modes

void FrmDaily::TxtModFlag_Change() {
  const QString mode = TxtModFlag.Text();
  const bool browsing = mode == QLatin1String("R");
  if (!browsing && mode != QLatin1String("N") && mode != QLatin1String("E")) return;
  ElastUp.SetEnabled(!browsing);
  ElastDN.SetEnabled(!browsing);
  Flex.SetEditable(browsing ? forms::flexEDNone : forms::flexEDKbdMouse);
  for (forms::CommandButton* b : {&CmdFrist, &CmdPrevious, &CmdNext, &CmdLast, &CmdNew, &CmdEdit, &CmdDelete})
    b->SetEnabled(browsing);
  CmdSave.SetEnabled(!browsing);
  CmdUndo.SetEnabled(!browsing);
  CmdSearch.SetEnabled(true);
  if (browsing) CmdShowDlg.SetVisible(false);
}

void FrmDaily::TxtID_Change() {
  const bool stored = NumberIn(TxtID.Text()) != 0;
  CmdEdit.SetEnabled(stored);
  CmdDelete.SetEnabled(stored);
}

int FrmDaily::MoneyTypeIndex() const { return CmbMoneyType.ListIndex(); }

void FrmDaily::CmbMoneyType_Click() {
  ChkOpenningRasid.SetValue(forms::vbUnchecked);
  if (MoneyTypeIndex() == kOpeningBalanceMoneyType) ChkOpenningRasid.SetValue(forms::vbChecked);
  RefreshMonthLabel();
  // A number the user typed stays; the one proposed follows the money type.
  if (!loading_ && TxtDlyNo1.Text() == proposedNumber_) RenumberAfterChange();
}

void FrmDaily::RefreshMonthLabel() {
  const QDate d = DTDate.Value();
  LabMonth.SetCaption(MonthLabel(MoneyTypeIndex(), d.isValid() ? d.month() : QDate::currentDate().month()));
}

// ------------------------------------------------------------------ new entry and number

void FrmDaily::CmdNew_Click() {
  if (!core::CheckPermission(PermissionKind::NewRec, kScreen, false)) return;
  // A new entry belongs to no spending document until a prefill says so.
  MsrofID = 0;
  core::ClearControls(*this);
  TxtModFlag.SetText(QStringLiteral("N"));
  Flex.SetRows(2);
  Show();
  RefreshMonthLabel();
  Flex.SetTextMatrix(1, Col("Ser"), QStringLiteral("1"));
  Flex.SetFocus();
  try {
    if (SetNextDailyNo()) TxtDlyNo1.SetFocus();
  } catch (...) {
  }
  unsaved_.MarkUnchanged();
}

bool FrmDaily::SetNextDailyNo() {
  // Numbers are unique in a month, a year and a money type across every home and the main
  // administration, so the next one follows the largest of them all. With no money type
  // chosen yet, the largest of the month's entries is free in every type.
  const QDate d = DTDate.Value();
  QString sql = QStringLiteral("select max(Trans_Code) as Trans_Code from VWFreeDaily where month(trans_date)=") +
                QString::number(d.month()) + QStringLiteral(" and year(trans_date)=") + QString::number(d.year());
  if (MoneyTypeIndex() >= 0) sql += QStringLiteral(" and MoneyType=") + QString::number(MoneyTypeIndex());
  ado::Recordset rs;
  rs.Open(sql, Conn);
  const QString largest = rs.Eof() ? QString() : rs("Trans_Code").Value().toString();
  proposedNumber_ = NextDailyNumber(largest);
  TxtDlyNo1.SetText(proposedNumber_);
  return true;
}

void FrmDaily::RenumberAfterChange() {
  const QString mode = TxtModFlag.Text();
  const QDate d = DTDate.Value();
  // A stored entry keeps its number while it stays in its month and money type.
  const bool renumber =
      mode == QLatin1String("N") ||
      (mode == QLatin1String("E") && (d.year() != storedDate_.year() || d.month() != storedDate_.month() ||
                                      MoneyTypeIndex() != storedMoneyType_));
  if (!renumber) return;
  try {
    SetNextDailyNo();
  } catch (...) {
  }
}

// ------------------------------------------------------------------ showing entries

void FrmDaily::ShowRecord() {
  loading_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loading_};
  // Another entry on screen: a prefill it replaced is abandoned.
  MsrofID = 0;
  const QString id = formRs_("Trans_Head_ID").Value().toString();
  TxtID.SetText(id);
  TxtDlyNo1.SetText(formRs_("Trans_Code").Value().toString());
  const vb::Variant date = formRs_("Trans_Date").Value();
  if (!date.isBlank()) DTDate.SetValue(date.toDate());
  ChkOpenningRasid.SetValue(formRs_("Trans_Type").Value().toLongLong() != kJournalKind ? forms::vbChecked
                                                                                          : forms::vbUnchecked);
  const vb::Variant moneyType = formRs_("MoneyType").Value();
  CmbMoneyType.SetListIndex(moneyType.isBlank() ? -1 : moneyType.toInt());
  storedDate_ = DTDate.Value();
  storedMoneyType_ = MoneyTypeIndex();

  ado::Recordset lines;
  lines.Open(QStringLiteral("select * from VWFreeDaily where Trans_Head_ID=") + id, Conn, ado::adOpenKeyset,
             ado::adLockReadOnly);
  Flex.SetRows(1);
  for (; !lines.Eof(); lines.MoveNext()) {
    const int row = Flex.Rows();
    Flex.SetRows(row + 1);
    Flex.SetTextMatrix(row, Col("Acc_Num"), lines("Acc_Code").Value().toString());
    Flex.SetTextMatrix(row, Col("Cur_Name"), lines("Currency_Type_ID").Value().toString());
    Flex.SetTextMatrix(row, Col("Acc_Name"), lines("Acc_ID").Value().toString());
    const vb::Variant type = lines("Acc_Type").Value();
    const long long accType = type.isBlank() ? -1 : type.toLongLong();
    if (accType == kDebitLine) {
      Flex.SetTextMatrix(row, Col("Mdeen"), vb::Trim(lines("Mdeen").Value()));
      Flex.SetTextMatrix(row, Col("Daen"), {});
    } else if (accType == kCreditLine) {
      Flex.SetTextMatrix(row, Col("Daen"), vb::Trim(lines("Daen").Value()));
      Flex.SetTextMatrix(row, Col("Mdeen"), {});
    }
    Flex.SetTextMatrix(row, Col("Note"), lines("Notes").Value().toString());
  }
  ComputeValue();
  RenumberLines();
  RefreshMonthLabel();
}

void FrmDaily::FindRec(int recID) {
  if (!ShowStored(recID)) CmdUndo_Click();
}

bool FrmDaily::ShowStored(long recID) {
  try {
    core::ClearControls(*this);
    if (formRs_.State() == ado::adStateOpen) formRs_.Close();
    formRs_.Open(kBaseQuery + QStringLiteral(" and Trans_Head_ID=") + QString::number(recID), Conn,
                 ado::adOpenKeyset, ado::adLockReadOnly);
    if (!formRs_.Eof()) ShowRecord();
    formRs_.Close();
    return true;
  } catch (...) {
    return false;
  }
}

void FrmDaily::Browse(const QString& condition) {
  forms::Hourglass wait;
  try {
    if (formRs_.State() == ado::adStateOpen) formRs_.Close();
    formRs_.Open(kBaseQuery + condition, Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (!formRs_.Eof()) ShowRecord();
  } catch (...) {
  }
}

void FrmDaily::CmdFrist_Click() {
  Browse(QStringLiteral(" and  Trans_Head_ID=(select min(Trans_Head_ID) ") +
         QStringLiteral("from tblTransHeaders where Trans_Type=13 or Trans_Type=16)"));
}

void FrmDaily::CmdLast_Click() {
  Browse(QStringLiteral(" and  Trans_Head_ID=(select max(Trans_Head_ID) ") +
         QStringLiteral("from tblTransHeaders where Trans_Type=13 or Trans_Type=16)"));
}

void FrmDaily::CmdNext_Click() {
  Browse(QStringLiteral(" and  Trans_Head_ID=(select min(Trans_Head_ID) from ") +
         QStringLiteral("tblTransHeaders where (Trans_Type=13 or Trans_Type=16) ") +
         QStringLiteral(" and Trans_Head_ID>") + QString::number(NumberIn(TxtID.Text())) + QStringLiteral(")"));
}

void FrmDaily::CmdPrevious_Click() {
  Browse(QStringLiteral(" and  Trans_Head_ID=(select max(Trans_Head_ID) from ") +
         QStringLiteral("tblTransHeaders where (Trans_Type=13 or Trans_Type=16) ") +
         QStringLiteral(" and Trans_Head_ID<") + QString::number(NumberIn(TxtID.Text())) + QStringLiteral(")"));
}

// ------------------------------------------------------------------ lines

std::vector<JournalLine> FrmDaily::Lines() const {
  std::vector<JournalLine> lines;
  for (int r = Flex.FixedRows(); r < Flex.Rows(); ++r)
    lines.push_back({Flex.TextMatrix(r, Col("Acc_Name")), Flex.TextMatrix(r, Col("Mdeen")),
                     Flex.TextMatrix(r, Col("Daen"))});
  return lines;
}

void FrmDaily::ComputeValue() {
  TxtMdeenTotal.SetText({});
  TxtDaenTotal.SetText({});
  if (Flex.Rows() <= Flex.FixedRows()) return;
  const Totals t = ComputeTotals(Lines());
  TxtMdeenTotal.SetText(TotalText(t.debit));
  TxtDaenTotal.SetText(TotalText(t.credit));
}

void FrmDaily::RenumberLines() {
  for (int r = Flex.FixedRows(); r < Flex.Rows(); ++r) Flex.SetTextMatrix(r, Col("Ser"), QString::number(r));
  Flex.SetFocus();
}

void FrmDaily::LookUpTypedCode(int row) {
  Flex.SetTextMatrix(row, Col("Acc_Name"), {});
  Flex.SetTextMatrix(row, Col("Mdeen"), {});
  Flex.SetTextMatrix(row, Col("Daen"), {});
  ComputeValue();
  try {
    QString code = Flex.TextMatrix(row, Col("Acc_Num"));
    while (!code.isEmpty() && code.front().isSpace()) code.remove(0, 1);
    // Only an account the line's list offers is a choice: a parent or hidden account's code
    // chooses nothing, as an unknown code does. One added since the list was read is
    // offered once the list is read again.
    ado::Recordset rs;
    rs.Open(QStringLiteral("select Acc_ID from VWLastAccountName where Acc_Code=") + ado::sqlText(code), Conn,
            ado::adOpenKeyset, ado::adLockReadOnly);
    if (rs.Eof()) return;
    const QString id = rs("Acc_ID").Value().toString();
    rs.Close();
    if (!accountCodes_.contains(id)) BuildAccountList();
    if (accountCodes_.contains(id)) Flex.SetTextMatrix(row, Col("Acc_Name"), id);
  } catch (...) {
  }
}

void FrmDaily::CmdAddRow_Click() {
  const int row = Flex.Rows();
  Flex.SetRows(row + 1);
  Flex.Select(row, Col("Acc_Num"));
  Flex.SetFocus();
  RenumberLines();
}

void FrmDaily::CmdDelRow_Click() {
  const int row = Flex.Row();
  if (row >= Flex.FixedRows() && row < Flex.Rows()) {
    Flex.RemoveItem(row);
    ComputeValue();
  }
  RenumberLines();
}

void FrmDaily::PlaceShowDlg() {
  CmdShowDlg.SetVisible(false);
  const QString mode = TxtModFlag.Text();
  if (mode != QLatin1String("N") && mode != QLatin1String("E")) return;
  const int row = Flex.Row();
  if (Flex.Col() != Col("Acc_Num") || row < Flex.FixedRows() || row >= Flex.Rows()) return;
  Flex.FloatBesideCell(CmdShowDlg, row, Col("Acc_Num"));
  CmdShowDlg.SetVisible(true);
}

void FrmDaily::CmdShowDlg_Click() {
  FrmDailyAccountSearch search;
  search.ShowModal();
  Flex.SetFocus();
}

// ------------------------------------------------------------------ buttons

void FrmDaily::CmdEdit_Click() {
  if (!core::CheckPermission(PermissionKind::EditRec, kScreen, false)) return;
  TxtModFlag.SetText(QStringLiteral("E"));
  unsaved_.MarkUnchanged();
}

// Undo shows what is stored: an edited entry as it was saved, and after a new entry (saved
// or refused, it is not stored) an empty window, never lines no entry holds.
void FrmDaily::CmdUndo_Click() {
  MsrofID = 0;
  const long stored = NumberIn(TxtID.Text());
  if (stored == 0 || !ShowStored(stored)) {
    core::ClearControls(*this);
    Flex.SetRows(1);
    TxtID.SetText({});
  }
  TxtModFlag.SetText(QStringLiteral("R"));
  TxtID_Change();
}

void FrmDaily::CmdExit_Click() { unsaved_.Close(); }

void FrmDaily::CmdSearch_Click() {
  if (!core::CheckPermission(PermissionKind::FindRec, kScreen, false)) return;
  TxtModFlag.SetText(QStringLiteral("R"));
  FrmDailySearch search;
  search.ShowModal();
}

void FrmDaily::CmdDelete_Click() {
  if (!core::CheckPermission(PermissionKind::DeleteRec, kScreen, false)) return;
  if (forms::MsgBox(kDeleteQuestionDaily, forms::vbYesNo | forms::vbDefaultButton2 | kRtlDaily, kConfirm) != forms::vbYes) return;
  const long long key = NumberIn(TxtID.Text());
  try {
    // The header and its lines go together or not at all; an entry of a year its custody's
    // opening closed stays, in the rule's words, as does an advance a custody has spent since.
    const core::GuardedSave deleted = core::SaveGuarded(
        [key] { return StoredInClosedYear(key) ? kClosedYearDaily : QString(); },
        [key] { Conn.Execute(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID=") + QString::number(key)); },
        [] { return core::MoneyBalanceLeftShort() ? kLinkedDaily : QString(); }, {kClosedYearDaily});
    if (!deleted) {
      forms::MsgBox(deleted.refusal, forms::vbInformation | kRtlDaily);
      return;
    }
  } catch (const ado::Error& e) {
    RollBackQuietly();
    if (ado::isIntegrityViolation(e.number())) {
      forms::MsgBox(kLinkedDaily, forms::vbInformation | kRtlDaily);
    } else {
      vb::Err().set(e.number(), e.description(), e.source());
      core::ShowErrorMessage();
    }
    return;
  }
  CmdNew_Click();
  forms::MsgBox(kDeleted, kRtlDaily, kConfirm);
}

// ------------------------------------------------------------------ saving

void FrmDaily::CmdSave_Click() {
  for (int attempt = 0;; ++attempt) {
    SaveResult r = SaveResult::NeedsReconnect;
    try {
      r = SaveOnce();
    } catch (...) {
      r = SaveResult::NeedsReconnect;
    }
    if (r == SaveResult::Done) return;
    // The connection may be gone: end what is left of the transaction, open it again and,
    // once, run the whole save again with all its checks.
    RollBackQuietly();
    if (!core::ReConnect()) return;
    if (attempt >= kSaveRetries) {
      forms::MsgBox(kSaveFailed, kRtlDaily);
      return;
    }
  }
}

FrmDaily::SaveResult FrmDaily::SaveOnce() {
  // The checks count the lines as they will be stored; the totals shown follow them, also
  // after a prefill that left them empty.
  ComputeValue();
  // Neither a new entry nor an edit under way (a new one refused to this user, or none
  // begun): there is nothing to save, and no check speaks of a missing number.
  const QString mode = TxtModFlag.Text();
  if (mode != QLatin1String("N") && mode != QLatin1String("E")) return SaveResult::Done;
  EntryInput entry{TxtDlyNo1.Text(), Lines(), MoneyTypeIndex()};
  SaveCheck check = CheckEntry(entry, false);
  if (check.stop == SaveStop::Unbalanced) {
    if (forms::MsgBox(kUnbalanced, forms::vbYesNo | forms::vbDefaultButton2 | kRtlDaily) != forms::vbYes) return SaveResult::Done;
    check = CheckEntry(entry, true);
  }
  switch (check.stop) {
    case SaveStop::Go: break;
    case SaveStop::NoNumber:
      forms::MsgBox(kNoNumber, kRtlDaily);
      TxtDlyNo1.SetFocus();
      return SaveResult::Done;
    case SaveStop::IncompleteLines:
      if (check.lines.problem == LineProblem::BothAmounts)
        forms::MsgBox(kBothAmounts.arg(check.lines.line), kRtlDaily);
      else if (check.lines.problem == LineProblem::AmountWithoutAccount)
        forms::MsgBox(kAmountNoAccount.arg(check.lines.line), kRtlDaily);
      else if (check.lines.problem == LineProblem::UnreadableAmount)
        forms::MsgBox(kUnreadableAmount.arg(check.lines.line), kRtlDaily);
      else
        forms::MsgBox(kIncomplete, kRtlDaily);
      return SaveResult::Done;
    case SaveStop::NoValue: forms::MsgBox(kNoValue, kRtlDaily); return SaveResult::Done;
    case SaveStop::Unbalanced: return SaveResult::Done;
    case SaveStop::NoMoneyType: forms::MsgBox(kNoMoneyType, kRtlDaily); return SaveResult::Done;
  }

  if (formRs_.State() == ado::adStateOpen) formRs_.Close();
  const QString key = mode == QLatin1String("N") ? QStringLiteral("0") : QString::number(NumberIn(TxtID.Text()));
  formRs_.Open(kBaseQuery + QStringLiteral(" and Trans_Head_ID=") + key, Conn, ado::adOpenForwardOnly,
               ado::adLockOptimistic);
  if (mode == QLatin1String("N")) {
    formRs_.AddNew();
  } else if (formRs_.Eof()) {
    // The entry was deleted meanwhile: there is no row to write.
    forms::MsgBox(kSaveFailed, kRtlDaily);
    return SaveResult::Done;
  }
  switch (FillRecords()) {
    case WriteResult::Committed: break;
    case WriteResult::Refused: return SaveResult::Done;
    case WriteResult::ConnectionBroken: return SaveResult::NeedsReconnect;
  }
  if (mode == QLatin1String("N")) CmdNew_Click();
  else unsaved_.MarkUnchanged();  // the edit is stored as the screen shows it
  forms::MsgBox(kSavedDaily, kRtlDaily);
  return SaveResult::Done;
}

bool FrmDaily::PermissionSpends(long key, std::vector<std::pair<long, vb::Currency>> amounts) {
  std::vector<std::pair<long, vb::Currency>> stored;
  ado::Recordset rs = Conn.Execute(
      QStringLiteral("select Msroof_ID, sum(Donation_Money) from tblTransDetailsMoney where Trans_Header_ID=%1 "
                     "and Msroof_ID > 0 group by Msroof_ID")
          .arg(key));
  for (; !rs.Eof(); rs.MoveNext())
    stored.emplace_back(static_cast<long>(rs.Fields(0).Value().toLongLong()),
                        rs.Fields(1).Value().isNull() ? vb::Currency() : rs.Fields(1).Value().toCurrency());
  auto order = [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.scaled() < b.second.scaled();
  };
  std::sort(stored.begin(), stored.end(), order);
  std::sort(amounts.begin(), amounts.end(), order);
  return stored.size() == amounts.size() &&
         std::equal(stored.begin(), stored.end(), amounts.begin(), [](const auto& a, const auto& b) {
           return a.first == b.first && a.second.scaled() == b.second.scaled();
         });
}

bool FrmDaily::NumberTaken() {
  const QString number = vb::Trim(TxtDlyNo1.Text());
  const QDate date = DTDate.Value();
  const QString extra = QStringLiteral("Trans_Head_ID<>") + QString::number(NumberIn(TxtID.Text())) +
                        QStringLiteral("  and  Month(trans_date)=") + QString::number(date.month()) +
                        QStringLiteral(" and  YEAR(trans_date)=") + QString::number(date.year()) +
                        QStringLiteral(" and MoneyType=") + QString::number(MoneyTypeIndex());
  return core::IsRecordExist(QStringLiteral("VWFindDailyGornal"), QStringLiteral("DailyCode"), number, extra) ==
         QLatin1String("True");
}

bool FrmDaily::StoredInClosedYear(long long key) {
  return key > 0 && Conn.Execute(QStringLiteral("select count(*) from VWClosedYearLines where Trans_Header_ID=%1").arg(key))
                            .Fields(0)
                            .Value()
                            .toLongLong() > 0;
}

bool FrmDaily::OpeningMovedLater() {
  const long long key = TxtModFlag.Text() == QLatin1String("E") ? static_cast<long long>(NumberIn(TxtID.Text())) : 0;
  return key > 0 && Conn.Execute(QStringLiteral("select count(*) from VWCustodyOpeningYears where Trans_Head_ID=%1 and "
                                                "NextYearStart <= '%2'")
                                     .arg(key)
                                     .arg(DTDate.Value().toString(QStringLiteral("yyyy-MM-dd"))))
                            .Fields(0)
                            .Value()
                            .toLongLong() > 0;
}

bool FrmDaily::InClosedYear() {
  // The stored entry's lines, and the lines as the screen will write them under its date.
  const long long key = TxtModFlag.Text() == QLatin1String("E") ? static_cast<long long>(NumberIn(TxtID.Text())) : 0;
  if (StoredInClosedYear(key)) return true;
  QStringList accounts;
  for (int r = Flex.FixedRows(); r < Flex.Rows(); ++r) {
    const QString account = vb::Trim(Flex.TextMatrix(r, Col("Acc_Name")));
    if (!account.isEmpty()) accounts << QString::number(account.toLongLong());
  }
  if (accounts.isEmpty()) return false;
  return Conn.Execute(QStringLiteral("select count(*) from VWCustodyOpenedOn where Acc_ID in (%1) and ClosedBefore > '%2'")
                          .arg(accounts.join(u','), DTDate.Value().toString(QStringLiteral("yyyy-MM-dd"))))
             .Fields(0)
             .Value()
             .toLongLong() > 0;
}

void FrmDaily::WriteEntry() {
  const QString number = vb::Trim(TxtDlyNo1.Text());
  const vb::Variant code = number.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(number);
  formRs_("Trans_Date") = vb::Variant(DTDate.Value());
  formRs_("Trans_Code") = code;
  formRs_("DailyCode") = code;
  formRs_("Trans_Type") = vb::Variant(ChkOpenningRasid.Value() == forms::vbChecked ? kOpeningBalanceKind : kJournalKind);
  formRs_("MoneyType") = vb::Variant(MoneyTypeIndex());
  formRs_("User_ID") = vb::Variant(core::CurrentUserID.toLongLong());
  // The entry names the permission it journalises: the permission's mark then goes only
  // with the entry.
  if (MsrofID != 0) formRs_("Trans_Head_ID_Child") = vb::Variant(static_cast<long long>(MsrofID));
  formRs_.Update();
  writtenKey_ = formRs_("Trans_Head_ID").Value().toString();

  Conn.Execute(QStringLiteral("delete from tblTransDetailsMoney where Trans_Header_ID=") + writtenKey_);
  // The lines go out without waiting for each answer; nothing here reads them back. A line
  // the database refuses throws at the scope's end at the latest, and the save rolls back.
  ado::WriteLater later(Conn);
  ado::Recordset lines;
  lines.Open(QStringLiteral("select top (1) * from tblTransDetailsMoney"), Conn, ado::adOpenKeyset,
             ado::adLockPessimistic);
  for (int r = Flex.FixedRows(); r < Flex.Rows(); ++r) {
    const QString account = vb::Trim(Flex.TextMatrix(r, Col("Acc_Name")));
    if (account.isEmpty()) continue;
    const QString accCode = vb::Trim(Flex.TextMatrix(r, Col("Acc_Num")));
    // The cells are read as the line check read them: trimmed, so that blanks on one side
    // never make a credit line a debit line.
    const QString debit = vb::Trim(Flex.TextMatrix(r, Col("Mdeen")));
    const QString credit = vb::Trim(Flex.TextMatrix(r, Col("Daen")));
    const QString note = vb::Trim(Flex.TextMatrix(r, Col("Note")));
    const vb::Variant codeValue = accCode.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(accCode);
    lines.AddNew();
    lines("Trans_Header_ID") = vb::Variant(writtenKey_.toLongLong());
    lines("Currency_Type_ID") = vb::Variant(1);
    lines("Acc_ID") = vb::Variant(account.toLongLong());
    if (!debit.isEmpty()) {
      lines("ReciverAcc_ID") = codeValue;
      lines("Donation_Money") = vb::Variant(core::ReadAmount(debit).value_or(vb::Currency()));
      lines("Acc_Type") = vb::Variant(kDebitLine);
    } else if (!credit.isEmpty()) {
      lines("GiverAcc_ID") = codeValue;
      lines("Donation_Money") = vb::Variant(core::ReadAmount(credit).value_or(vb::Currency()));
      lines("Acc_Type") = vb::Variant(kCreditLine);
    }
    lines("Notes") = note.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(note);
    lines.Update();
  }
  later.End();
}

void FrmDaily::CancelPendingRow() {
  try {
    if (formRs_.State() == ado::adStateOpen) {
      if (formRs_.EditMode() != ado::adEditNone) formRs_.CancelUpdate();
      formRs_.Close();
    }
  } catch (...) {
  }
}

FrmDaily::WriteResult FrmDaily::FillRecords() {
  try {
    if (WriteFaultForTests) WriteFaultForTests();
    // The number is tested inside the write's transaction: no other copy of the program
    // can store it between the test and the write.
    // So are the permission it journalises, still not taken into the journal, and the
    // balances it leaves: an advance a custody has spent since stays.
    const core::GuardedSave saved = core::SaveGuardedByBalances(
        [this] {
          // The permission is marked first, and only while no other entry has taken it: the
          // mark holds it against every other writer of it until the commit, so that what it
          // spends, read after the mark, is what this entry posts.
          if (MsrofID != 0) {
            long long marked = 0;
            Conn.Execute(
                QStringLiteral("update tblTransHeaders set IsSk=1 where Trans_Head_ID=%1 and coalesce(IsSk,0)=0").arg(MsrofID),
                &marked);
            if (marked != 1) return kPermissionTaken;
            if (!MsrofAmounts.empty() && !PermissionSpends(MsrofID, MsrofAmounts)) return kPermissionChanged;
          }
          if (InClosedYear()) return kClosedYearDaily;
          if (OpeningMovedLater()) return kOpeningMovedLater;
          return NumberTaken() ? kDuplicate : QString();
        },
        [this] { WriteEntry(); }, {}, core::BalanceMessages{}, {kDuplicate, kClosedYearDaily, kOpeningMovedLater});
    if (!saved) {
      CancelPendingRow();
      forms::MsgBox(saved.refusal, kRtlDaily);
      if (saved.refusal == kDuplicate) TxtDlyNo1.SetFocus();
      return WriteResult::Refused;
    }
    const long followed = MsrofID;
    MsrofID = 0;
    MsrofAmounts.clear();
    TxtID.SetText(writtenKey_);
    if (followed > 0) DocumentFollowed(followed);
    return WriteResult::Committed;
  } catch (const ado::Error& e) {
    const bool lost = e.number() == ado::hr::LostConnection || Conn.InTransaction();
    CancelPendingRow();
    if (lost) return WriteResult::ConnectionBroken;
    if (ado::isIntegrityViolation(e.number()))
      forms::MsgBox(kLinkedDaily, forms::vbInformation | kRtlDaily);
    else
      forms::MsgBox(kSaveFailed, kRtlDaily);
    return WriteResult::Refused;
  } catch (...) {
    RollBackQuietly();
    CancelPendingRow();
    forms::MsgBox(kSaveFailed, kRtlDaily);
    return WriteResult::Refused;
  }
}

}  // namespace fenvaro::ledger
