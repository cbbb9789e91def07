/*
 * Shows a preview of one department receipt and prints the window itself as the paper form. The
 * constructor lays out fixed captions and value labels that hold a placeholder text; Form_Load
 * then replaces the placeholders with the values of the shared ReceiptPrint. That object must
 * therefore be filled before the form loads, as nothing here reads it again later. The print
 * button prints whatever the labels show at that moment.
 */
#include "frmPrintDeptIncome.h"

#include <QFont>
#include <QWidget>

#include "ModFormUtils.h"
#include "frmDeptIncome.h"
#include "forms/Printing.h"

namespace fenvaro::incomes {

frmPrintDeptIncome::frmPrintDeptIncome()
    : forms::Form(QStringLiteral("frmPrintDeptIncome")),
      Frame1(*this, QStringLiteral("Frame1")),
      Label1(Frame1, QStringLiteral("Label1"), QStringLiteral("مديرية الشئون الاجتماعية")),
      Label2(Frame1, QStringLiteral("Label2"), QStringLiteral("الجمعية الخيرية")),
      Label3(Frame1, QStringLiteral("Label3"), QStringLiteral("مشهرة طبقا للقانون")),
      Label4(Frame1, QStringLiteral("Label4"), QStringLiteral("ايصال استلام نقدية")),
      Label5(Frame1, QStringLiteral("Label5"), QStringLiteral("مبلغ")),
      lblDonAmount(Frame1, QStringLiteral("lblDonAmount"), QStringLiteral("Label")),
      lblDeptName(Frame1, QStringLiteral("lblDeptName"), QStringLiteral("Label")),
      lblDocCode(Frame1, QStringLiteral("lblDocCode"), QStringLiteral("Label")),
      Label6(Frame1, QStringLiteral("Label6"), QStringLiteral("وصل من السيد /")),
      lblDonatorName(Frame1, QStringLiteral("lblDonatorName"), QStringLiteral("Label")),
      Label7(Frame1, QStringLiteral("Label7"), QStringLiteral("مبلغ و قدره")),
      lblDonationAmount(Frame1, QStringLiteral("lblDonationAmount"), QStringLiteral("Label")),
      Label8(Frame1, QStringLiteral("Label8"), QStringLiteral("وذلك قيمة :")),
      lblDonationAim(Frame1, QStringLiteral("lblDonationAim"), QStringLiteral("Label")),
      Label9(Frame1, QStringLiteral("Label9"), QStringLiteral("تحريرا فى")),
      lblDonationDate(Frame1, QStringLiteral("lblDonationDate"), QStringLiteral("Label")),
      Label11(Frame1, QStringLiteral("Label11"), QStringLiteral("المستلم")),
      Label10(Frame1, QStringLiteral("Label10"), QStringLiteral("المدير المسئول")),
      lblReciever(Frame1, QStringLiteral("lblReciever"), QStringLiteral("Label")),
      lblDeptManager(Frame1, QStringLiteral("lblDeptManager"), QStringLiteral("Label")),
      cmdPrint(*this, QStringLiteral("cmdPrint"), QStringLiteral("طباعة")) {
  SetCaption(QStringLiteral("معاينة الطباعة"));
  // Sets every control listed by the form to bold in one pass. Each font is copied, changed and
  // set back, so its family and size stay as they were. The loop runs in the constructor body,
  // when all the member controls have been built.
  for (forms::Control* c : Controls()) {
    QFont f = c->widget()->font();
    f.setBold(true);
    c->widget()->setFont(f);
  }
  cmdPrint.Click += [this] { cmdPrint_Click(); };
  // The receipt reads right to left: captions at the right, their values beside them.
  Frame1.Arrange(R"(Label1 . . .
                    Label2 . Label4 .
                    Label3 . Label5 lblDonAmount
                    lblDeptName . lblDocCode .
                    Label6 lblDonatorName . .
                    Label7 lblDonationAmount . .
                    Label8 lblDonationAim . .
                    Label9 lblDonationDate . .
                    Label11 . Label10 .
                    lblReciever . lblDeptManager .)");
  Arrange(R"(Frame1
             >cmdPrint)");
}

// Copies the receipt into the labels once per load. A value changed in ReceiptPrint afterwards
// does not reach a form that is already loaded.
void frmPrintDeptIncome::Form_Load() {
  Resize(631, 480);
  core::CenterForm(*this);
  lblDeptName.SetCaption(ReceiptPrint.ReceiptPrintDeptName);
  lblDocCode.SetCaption(QString::number(ReceiptPrint.ReceiptPrintDocCode));
  lblDonatorName.SetCaption(ReceiptPrint.ReceiptPrintDonatorName);
  // The amount stands twice on the receipt, in the box at the top and in the sentence below, and
  // both labels take the same field so that they cannot differ.
  lblDonAmount.SetCaption(ReceiptPrint.ReceiptPrintAmount);
  lblDonationAmount.SetCaption(ReceiptPrint.ReceiptPrintAmount);
  lblDonationAim.SetCaption(ReceiptPrint.ReceiptPrintDonationAim);
  // Day first with leading zeros: 9 January 2026 prints as 09/01/2026.
  lblDonationDate.SetCaption(ReceiptPrint.ReceiptPrintDate.toString(QStringLiteral("dd/MM/yyyy")));
  lblDeptManager.SetCaption(ReceiptPrint.ReceiptPrintDeptManager);
  lblReciever.SetCaption(ReceiptPrint.ReceiptPrintReceiver);
}

// The receipt is printed without the window's border and button; both come back after,
// so that the window can print again.
void frmPrintDeptIncome::cmdPrint_Click() {
  // The border and the button must be gone before PrintForm is called, because the print is an
  // image of the window as it stands.
  SetBorderless(true);
  cmdPrint.SetVisible(false);
  forms::Printer::PrintForm(*this);
  cmdPrint.SetVisible(true);
  SetBorderless(false);
}

}  // namespace fenvaro::incomes
