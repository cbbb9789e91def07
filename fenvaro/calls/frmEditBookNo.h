// Sets a receipt-book number on receipts already saved: one book number, a month and up to
// fifty receipt numbers of the user's home.
#pragma once

#include <QString>

#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/FlexGrid.h"
#include "ModFormUtils.h"
#include "forms/Form.h"

namespace fenvaro::calls {

namespace booktext {
inline const QString NoBookNo = QStringLiteral("عفوا يرجى تحديد رقم الدفتر");
inline const QString NoDate = QStringLiteral("عفوا يرجى تحديد تاريخ التعديل");
inline const QString Updated = QStringLiteral("لقد تمت عملية التحديث بنجاح");
// Some rows changed no receipt: how many were updated and how many were not.
QString PartlyUpdated(int updated, int marked);
// A book linked to a bank deposit keeps the receipts the link counted: none leaves it, none
// joins it.
QString LinkedBookOf(const QString& receipt, const QString& book);
QString LinkedBook(const QString& book);
}  // namespace booktext

class frmEditBookNo : public forms::Form {
 public:
  frmEditBookNo();

  static constexpr int kEntryRows = 50;

  forms::Label lblBookNo;
  forms::TextBox txtBookNo;
  forms::Label lblDate;
  forms::DTPicker dtDate;
  forms::FlexGrid flxData;
  forms::CommandButton cmdNew;
  forms::CommandButton cmdExecute;
  forms::CommandButton cmdExit;

  void cmdNew_Click();
  void cmdExecute_Click();

 protected:
  // The message refusing the run when a receipt typed is in a book linked to a deposit, or the
  // book typed is linked, in the year of the date; empty when none is. Its row is selected.
  QString LinkedBookRefusal(const QDate& date);
  void Form_Load() override;

 private:
  // Receipt numbers typed and not yet given their book.
  core::UnsavedWork unsaved_{*this, [this] { cmdExecute_Click(); }, {&txtBookNo, &flxData}};
};

}  // namespace fenvaro::calls
