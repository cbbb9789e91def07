/*
 * Calls up the cheques of one voucher by its number and stores which of them have been cashed.
 * LoadSlipCheques fills the grid and puts the voucher's key in the hidden TxtID, without which
 * CmdSave_Click saves nothing. A tick by the user raises unsavedTicks_, and a completed load or
 * save lowers it. While it is raised, coming back to the window does not reload the grid, and the
 * exit button closes through unsaved_, which is given that flag and the save.
 */
#include "frmCheq.h"

#include <ado/quote.h>
#include <QWidget>
#include <ado/recordset.h>

#include "BankDocuments.h"
#include "BankGrid.h"
#include "BankLists.h"
#include "DataEntryScreen.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"

namespace fenvaro::banks {

namespace {
constexpr int kBoxStyle = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;
bool ConnOpenCheq() { return core::Conn.State() == ado::adStateOpen; }
}  // namespace

frmCheq::frmCheq()
    : forms::Form(QStringLiteral("frmCheq")),
      FrameInfo(*this, QStringLiteral("FrameInfo"), QStringLiteral("بيانات الحوافظ : ")),
      lblDocNo(FrameInfo, QStringLiteral("lblDocNo"), QStringLiteral("رقم الحافظة :")),
      TxtCode(FrameInfo, QStringLiteral("TxtCode")),
      TxtID(*this, QStringLiteral("TxtID")),
      FlexGrid(*this, QStringLiteral("FlexGrid")),
      CmdSave(*this, QStringLiteral("CmdSave"), QStringLiteral("حفظ")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")) {
  SetCaption(QStringLiteral("الشيكات"));
  TxtID.SetVisible(false);
  SetUpGrid(FlexGrid,
            {{"Serial", "م", 600},
             {"CheqNo", "رقم الشيك", 2160},
             {"CheqDate", "تاريخ الشيك", 2205},
             {"Spent", "تم قبضه", 855},
             {"DetailID", "DetailID", 960, true}},
            350);
  FlexGrid.SetRows(2);
  FlexGrid.SetColDataType(FlexGrid.ColIndex(QStringLiteral("Spent")), forms::flexDTBoolean);
  // Only the tick is stored: the cheque's number and date are shown, not edited.
  FlexGrid.SetColEditable(FlexGrid.ColIndex(QStringLiteral("CheqNo")), false);
  FlexGrid.SetColEditable(FlexGrid.ColIndex(QStringLiteral("CheqDate")), false);
  FlexGrid.SetEditable(forms::flexEDKbdMouse);
  // loading_ keeps the ticks that LoadSlipCheques sets from counting as the user's own; without
  // it, a freshly loaded voucher would seem to have unsaved work.
  FlexGrid.CellChanged += [this](int row, int col) {
    if (row >= 1 && FlexGrid.ColKey(col) == QLatin1String("Spent") && !loading_) unsavedTicks_ = true;
  };
  // The lookup runs at each key released, so typing 125 asks for 1, then 12, then 125.
  TxtCode.KeyUp += [this](int&, int) {
    if (!TxtCode.Text().trimmed().isEmpty()) LoadSlipCheques(TxtCode.Text().trimmed());
  };
  CmdSave.Click += [this] { CmdSave_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  CmdExit.Click += [this] { unsaved_.Close(); };
  FrameInfo.Arrange("lblDocNo TxtCode");
  Arrange(R"(FrameInfo
             FlexGrid
             ~
             > CmdSave CmdUpdate CmdExit)");
}

void frmCheq::Form_Load() {
  Body()->setMinimumSize(520, 360);
  if (!ConnOpenCheq()) return;
  core::CenterForm(*this);
  core::SetGridWallPaper(FlexGrid);
  NumberChequeRows();
}

// Coming back to the window shows the stored marks again, unless ticks are waiting to be
// saved: those are not thrown away by a mere change of window.
void frmCheq::Form_Activate() {
  if (!unsavedTicks_) CmdUpdate_Click();
}

// Shows the stored marks in place of those on screen. The test that spares unsaved ticks is in
// Form_Activate, not here.
void frmCheq::CmdUpdate_Click() {
  if (!TxtCode.Text().trimmed().isEmpty()) LoadSlipCheques(TxtCode.Text().trimmed());
}

void frmCheq::LoadSlipCheques(const QString& number) {
  if (ConnOpenCheq()) {
    try {
      ado::Recordset rs = core::Conn.Execute(
          QStringLiteral("select * from VWTransactions where Trans_Type= 8 And Trans_Code=%1 and Trans_Details_ID_Money is not null")
              .arg(ado::sqlText(number)));
      // Raised after the query has succeeded, so a failed query leaves the grid as it was. Both
      // ways out lower it again, since ticks made while it is up go unnoticed.
      loading_ = true;
      EmptyRows(FlexGrid, 2);
      if (rs.RecordCount() == 0) {
        // No voucher: nothing on screen may be saved under the one shown before.
        TxtID.SetText(QString());
      } else {
        // One row more than there are cheques, for the heading: three cheques need four rows, and
        // r starts at 1.
        FlexGrid.SetRows(static_cast<int>(rs.RecordCount()) + 1);
        const int spent = FlexGrid.ColIndex(QStringLiteral("Spent"));
        for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
          FlexGrid.SetTextMatrix(r, QStringLiteral("CheqNo"), rs("Cheq_NO").toString());
          const QDate due = DateOf(rs("Earn_Date").Value());
          FlexGrid.SetTextMatrix(r, QStringLiteral("CheqDate"), due.isValid() ? due.toString(QStringLiteral("yyyy/MM/dd")) : QString());
          // A mark that is null in the database is shown as not cashed.
          FlexGrid.SetCellChecked(r, spent, !rs("IsPayed").isNull() && rs("IsPayed").Value().toBool());
          FlexGrid.SetTextMatrix(r, QStringLiteral("DetailID"), rs("Trans_Details_ID_Money").toString());
          TxtID.SetText(rs("Trans_Header_ID_Money").toString());
        }
      }
      loading_ = false;
      unsavedTicks_ = false;
    } catch (const std::exception&) {
      loading_ = false;
      return;
    }
  }
  // Reached also with a closed connection or a voucher without cheques, but not after a failed
  // load.
  NumberChequeRows();
}

void frmCheq::NumberChequeRows() { core::NumberGridRows(FlexGrid, QStringLiteral("Serial")); }

void frmCheq::CmdSave_Click() {
  const QString code = TxtCode.Text().trimmed();
  if (code.isEmpty()) {
    forms::MsgBox(QStringLiteral("عفوا يرجى إدخال رقم الحافظة"), forms::vbInformation | kBoxStyle);
    TxtCode.SetFocus();
    return;
  }
  if (!dataentry::IsNumber(code)) {
    forms::MsgBox(QStringLiteral("عفوا يرجى إدخال رقم الحافظة بقيمة عددية"), forms::vbInformation | kBoxStyle);
    TxtCode.SetText(QString());
    TxtCode.SetFocus();
    return;
  }
  // An empty TxtID means the last load found no voucher, so there is nothing to save.
  if (TxtID.Text().trimmed().isEmpty()) return;
  SaveChequePayments();
}

void frmCheq::SaveChequePayments() {
  if (!ConnOpenCheq()) return;
  // Holds the key of each row with its tick, whether set or not, so that taking a tick away is
  // stored too: key 7 ticked and key 8 clear give (7, true) and (8, false).
  std::vector<std::pair<long, bool>> marks;
  const int spent = FlexGrid.ColIndex(QStringLiteral("Spent"));
  for (int r = 1; r < FlexGrid.Rows(); ++r)
    marks.emplace_back(dataentry::Val(FlexGrid.TextMatrix(r, QStringLiteral("DetailID"))), FlexGrid.CellChecked(r, spent));
  try {
    // The namespace must be named: inside the class, the member of the same name hides the free
    // function that does the writing.
    banks::SaveChequePayments(core::Conn, marks);
  } catch (const std::exception&) {
    forms::MsgBox(dataentry::text::SaveFailed, kBoxStyle);
    return;
  }
  // Lowered only once the marks are stored; after a failure the ticks still count as unsaved and
  // can be saved again.
  unsavedTicks_ = false;
  forms::MsgBox(dataentry::text::Saved, kBoxStyle);
}

}  // namespace fenvaro::banks
