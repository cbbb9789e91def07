/*
 * Checks the way from a receipt on screen to paper: which printer is chosen, what the print form
 * shows, and what happens when no fitting printer is there. The tests put a list of test printers
 * in place of the real ones and count the pages sent to them. The receipt screen fills its print
 * form and prints it unseen, while the form's own button and the PDF output are tried separately.
 */
#include <QDate>
#include <QFileInfo>
#include <QLabel>

#include "ModDataBase.h"
#include "ReceiptFixture.h"
#include "ReceiptPrinter.h"
#include "forms/Printing.h"
#include "frmKfalaHomeIncomePrint.h"

using namespace fenvaro;
using namespace fenvaro::sponsorship;

namespace {

// Reads the font of the Qt widget under the label, where the strike-out is held.
bool Struck(const forms::Label& l) { return l.widget()->font().strikeOut(); }

TEST_F(ReceiptTest, TheReceiptPrinterIsTheFirstListedEpsonWhateverItsLetterCase) {
  const struct {
    QStringList printers;
    const char* chosen;  // "" for none
  } cases[] = {
      {{QStringLiteral("HP LaserJet"), QStringLiteral("Epson LX-300")}, "Epson LX-300"},
      {{QStringLiteral("epson-lq"), QStringLiteral("EPSON FX")}, "epson-lq"},
      {{QStringLiteral("HP LaserJet")}, ""},
      {{}, ""},
  };
  // An empty chosen name means that none may be found, so its first character serves as the
  // expected result. With two Epsons listed, the first wins: epson-lq before EPSON FX.
  for (const auto& c : cases) {
    forms::Printer::SetTestPrinters(c.printers, dir.path());
    EXPECT_EQ(FindReceiptPrinter(), *c.chosen != 0);
    if (*c.chosen) {
      EXPECT_EQ(forms::Printer::Current(), QString::fromLatin1(c.chosen));
    }
  }
}

TEST_F(ReceiptTest, ThePrintedReceiptCarriesTheReceiptWithTheNewestAddressWordsVisitAndMarks) {
  openScreen();
  fillDonation(QStringLiteral("000321"), kSponsor);  // a person whose address holds an older one
  screen->OptIncomeType0.SetValue(true);
  // fillDonation has already put this key in. Emptying the box first makes setting it again a real
  // change.
  screen->txtPersonID.SetText(QString());
  screen->txtPersonID.SetText(QString::number(kSponsor));
  screen->txtDonatorName.SetText(QStringLiteral("عادل سعيد"));
  screen->txtMoneyAmount.SetText(QStringLiteral("1500.5"));
  screen->DCombCurrency.SetBoundText(QStringLiteral("1"));
  screen->chkVisit.SetValue(forms::vbChecked);
  // The list positions chosen here are the marks looked for below: type 1 and category 2 are
  // struck out on the page, while type 0 is not.
  screen->cmbDonationType.SetListIndex(1);
  screen->cmbDonCat.SetListIndex(2);
  screen->PrintReceipt();
  EXPECT_TRUE(answers->Empty()) << lastText().toStdString();
  EXPECT_EQ(forms::Printer::TestPagesPrinted(), 1);
  auto& p = screen->PrintForm();
  // The form is filled and printed without being shown to the user.
  EXPECT_FALSE(p.MainWindow()->isVisible());
  EXPECT_EQ(screen->txtAddress.Text(), QStringLiteral("شارع عباس العقاد"));
  EXPECT_EQ(p.lblAddress.Caption(), QStringLiteral("شارع عباس العقاد"));
  EXPECT_EQ(p.lblDonatorName.Caption(), QStringLiteral("عادل سعيد"));
  EXPECT_EQ(p.lblDocCode.Caption(), QStringLiteral("000321"));
  // 1500.5 is printed with a thousands separator and two decimals, and its words give the fraction
  // as fifty of a hundred.
  EXPECT_EQ(p.lblDonAmount.Caption(), QStringLiteral("1,500.50"));
  EXPECT_EQ(p.lblDonationAmount.Caption(), QStringLiteral("ألف وخمسمائة صحيح وخمسون من مائة  جنيه مصرى"));
  EXPECT_EQ(p.lblMoneyType.Caption(), QStringLiteral("جنيه مصرى"));
  EXPECT_EQ(p.lblDonationDate.Caption(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  EXPECT_EQ(p.lblReciever.Caption(), QStringLiteral("خالد حسن"));
  EXPECT_EQ(p.lblDeptManager.Caption(), QStringLiteral("مدير الدار"));
  EXPECT_EQ(p.lblMobilePhone.Caption(), QStringLiteral("01112345678"));
  EXPECT_EQ(p.lblMethod.Caption(), QStringLiteral("صديق"));
  EXPECT_EQ(p.lblNotes.Caption(), QStringLiteral("ملاحظة"));
  EXPECT_TRUE(p.lblVisiting.Visible());
  EXPECT_FALSE(p.cmdprint.Visible());
  EXPECT_EQ(p.FixedText(QStringLiteral("Label1"), 2), QStringLiteral("إستلمت من السيد "));
  EXPECT_TRUE(Struck(*p.lblDonType[1]));
  EXPECT_FALSE(Struck(*p.lblDonType[0]));
  EXPECT_TRUE(Struck(*p.lblDonCat[2]));
  // A label that sizes itself keeps its right edge.
  EXPECT_EQ(p.lblDocCode.Left() + p.lblDocCode.Width(), forms::TwipsToPixels(5100) + forms::TwipsToPixels(600));

  // The next receipt, a sponsorship without a visit or notes, starts from a clean page.
  screen->OptIncomeType1.SetValue(true);
  screen->chkVisit.SetValue(forms::vbUnchecked);
  screen->txtNotes.SetText(QString());
  // The same print form is used again, so the visit mark, the notes and the strike-outs of the
  // first receipt must be undone, not merely left unset.
  screen->PrintReceipt();
  EXPECT_FALSE(p.lblVisiting.Visible());
  EXPECT_EQ(p.lblNotes.Caption(), QString());
  for (auto& l : p.lblDonType) EXPECT_FALSE(Struck(*l));
  for (auto& l : p.lblDonCat) EXPECT_FALSE(Struck(*l));
}

TEST_F(ReceiptTest, ThePrintFormsOwnButtonPrintsOneCopyOnEveryEpson) {
  forms::Printer::SetTestPrinters({QStringLiteral("Epson A"), QStringLiteral("HP"), QStringLiteral("EPSON B")}, dir.path());
  auto& p = forms::Form::Instance<frmKfalaHomeIncomePrint>();
  p.cmdprint_Click();
  // Two of the three printers are Epsons, so two pages come out and the HP gets none. The last one
  // printed on stays the current printer.
  EXPECT_EQ(forms::Printer::TestPagesPrinted(), 2);
  EXPECT_EQ(forms::Printer::Current(), QStringLiteral("EPSON B"));
}

TEST_F(ReceiptTest, AReceiptPrintsToAPdfAUserCanOpenAndWithoutAPrinterTheButtonSaysSo) {
  openScreen();
  fillSponsorship(QStringLiteral("000400"), kSponsor, {QDate(2026, 4, 1)});
  const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
  ASSERT_TRUE(screen->PrintReceiptToPdf(pdf));
  // The size shows that the file has content and was not just created.
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  // With only an HP listed there is no receipt printer: the button must give its message and send
  // no page.
  forms::Printer::SetTestPrinters({QStringLiteral("HP LaserJet")}, dir.path());
  answers->Clear();
  screen->cmdPrint_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يرجى التاكد من توصيل الطابعة"));
  EXPECT_EQ(answers->Last().icon, forms::vbInformation);
  EXPECT_EQ(forms::Printer::TestPagesPrinted(), 0);
}

}  // namespace
