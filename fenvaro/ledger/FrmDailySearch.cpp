/*
 * Searches the journal entries in VWTransHeaderDaily by number, money type or both, and lists them
 * in a grid. SearchEntries turns the filled-in boxes into SQL conditions, runs the query on the
 * shared connection and rebuilds the list, keeping each entry's key in a hidden column. Moving to
 * a row reads that key back and passes it to FindRec of the open FrmDaily, so browsing the list
 * drives the other screen.
 */
#include "FrmDailySearch.h"

#include "ModFormUtils.h"
#include "FrmDaily.h"
#include "JournalRules.h"
#include "ModDataBase.h"
#include "Program.h"
#include "ado/quote.h"
#include "ado/recordset.h"
#include "vb/functions.h"

namespace fenvaro::ledger {

namespace {
constexpr int kCodeKindDailySearch = 3;
}

FrmDailySearch::FrmDailySearch() : forms::Form(QStringLiteral("FrmDailySearch"), forms::FormStyle::TopLevel) {
  SetCaption(QStringLiteral("بحث فى قيود اليومية..."));
  lblNumber.SetCaption(QStringLiteral("رقم القيد"));
  ChkSearch.SetCaption(QStringLiteral("تطابق"));
  lblMoneyType.SetCaption(QStringLiteral("نوع القيد"));
  // The order of these items matters: SearchEntries compares the chosen index itself with the
  // stored MoneyType.
  for (const QString& item : MoneyTypeItems()) CmbMoneyType.AddItem(item);
  CmdSearch.SetCaption(QStringLiteral("بحث"));
  CmdExit.SetCaption(QStringLiteral("خروج"));
  FlexSearch.SetCols(4);
  FlexSearch.SetRows(1);
  const char* keys[] = {"Ser", "DailyCode", "MoneyType", "Trans_Head_ID"};
  const char* captions[] = {"م", "رقم القيد", "نوع القيد", "Trans_Head_ID"};
  for (int c = 0; c < 4; ++c) {
    FlexSearch.SetColKey(c, QString::fromLatin1(keys[c]));
    FlexSearch.SetTextMatrix(0, c, QString::fromUtf8(captions[c]));
  }
  // Hidden from the user but needed by FlexSearch_RowColChange, which takes the entry's key from
  // column 3.
  FlexSearch.SetColHidden(3, true);
  FlexSearch.SetColWidth(0, 40);
  FlexSearch.SetColWidth(1, 120);
  FlexSearch.SetExtendLastCol(true);
  FlexSearch.SetSelectionMode(forms::flexSelectionByRow);
  Arrange(R"(lblNumber TxtDlyNo1 ChkSearch
             lblMoneyType CmbMoneyType:2
             FlexSearch:3
             > CmdSearch CmdExit)");
  Resize(460, 460);
  // Only the list chooses a money type; the number takes digits only, so that nothing
  // typed there can change the query.
  CmbMoneyType.KeyPress += [](int& key) { key = 0; };
  core::FilterInput(TxtDlyNo1, kCodeKindDailySearch);
  CmdSearch.SetDefault(true);  // Enter in the number runs the search
  CmdSearch.Click += [this] { CmdSearch_Click(); };
  CmdExit.Click += [this] { CmdExit_Click(); };
  FlexSearch.RowColChange += [this] { FlexSearch_RowColChange(); };
}

void FrmDailySearch::Form_Load() {
  core::CenterOnScreen(*this);
  core::SetGridWallPaper(FlexSearch);
}

void FrmDailySearch::CmdSearch_Click() { SearchEntries(); }

void FrmDailySearch::SearchEntries() {
  QString filter;
  const QString number = vb::Trim(TxtDlyNo1.Text());
  if (!number.isEmpty()) {
    // With 12 typed, the ticked box finds just number 12; unticked, 112 and 120 match as well. An
    // empty number adds no condition.
    if (ChkSearch.Value() == forms::vbChecked)
      filter = QStringLiteral(" and Daily_Code  =") + ado::sqlText(number);
    else
      filter = QStringLiteral(" and Daily_Code like ") + ado::sqlContains(number);
  }
  if (!CmbMoneyType.Text().isEmpty() && CmbMoneyType.ListIndex() >= 0)
    filter += QStringLiteral(" and MoneyType=") + QString::number(CmbMoneyType.ListIndex());
  try {
    core::Conn.setCommandTimeout(kCommandTimeout);
    ado::Recordset rs;
    // The condition on Trans_Head_ID is present in each query, so the optional filters can simply
    // be appended with their leading "and".
    rs.Open(QStringLiteral("select distinct * from VWTransHeaderDaily where  Trans_Head_ID<>0 ") + filter, core::Conn,
            ado::adOpenKeyset, ado::adLockPessimistic);
    FlexSearch.SetRows(1);
    FlexSearch.SetRedraw(false);
    // Sizing the grid needs the real count up front, which the keyset cursor gives; a forward-only
    // ADO cursor reports -1. Five entries make six rows, the heading being row 0.
    const int found = static_cast<int>(rs.RecordCount());
    FlexSearch.SetRows(found + 1);
    for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
      FlexSearch.SetTextMatrix(row, 0, QString::number(row));
      FlexSearch.SetTextMatrix(row, 1, rs("Daily_Code").Value().toString());
      const vb::Variant type = rs("MoneyType").Value();
      // A blank type becomes -1 before the conversion to a number, so it isn't mistaken for type
      // 0.
      FlexSearch.SetTextMatrix(row, 2, MoneyTypeWord(type.isBlank() ? -1 : type.toInt()));
      FlexSearch.SetTextMatrix(row, 3, rs("Trans_Head_ID").Value().toString());
    }
    FlexSearch.SetRedraw(true);
  } catch (...) {
    // Turns painting back on when the query or the filling failed, else the grid would stay
    // frozen.
    FlexSearch.SetRedraw(true);
  }
}

void FrmDailySearch::FlexSearch_RowColChange() {
  const int row = FlexSearch.Row();
  // The heading row holds a caption instead of a key, so it must not reach FindRec.
  if (row < FlexSearch.FixedRows() || row >= FlexSearch.Rows()) return;
  const int id = static_cast<int>(vb::Val(FlexSearch.TextMatrix(row, 3)));
  if (FrmDaily* daily = forms::Form::Find<FrmDaily>()) daily->FindRec(id);
}

void FrmDailySearch::CmdExit_Click() { Unload(); }

}  // namespace fenvaro::ledger
