// The printed home receipt: a window never shown, laid out as the receipt page, whose image
// goes to the home's Epson printer. The receipt screen writes its data labels; the form
// only holds the page.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "forms/Controls.h"
#include "forms/Form.h"

namespace fenvaro::sponsorship {

class frmKfalaHomeIncomePrint : public forms::Form {
 public:
  frmKfalaHomeIncomePrint();

  // Data labels.
  forms::Label lblDocCode;
  forms::Label lblDonAmount;
  forms::Label lblMoneyType;
  forms::Label lblDonatorName;
  forms::Label lblMobilePhone;
  forms::Label lblAddress;
  forms::Label lblDonationAmount;
  forms::Label lblDonationAim;
  forms::Label lblMethod;
  forms::Label lblNotes;
  forms::Label lblDonationDate;
  forms::Label lblReciever;
  forms::Label lblDeptManager;
  forms::Label lblVisiting;
  // The option marks, indexed by the receipt's DonType and Doncat codes.
  std::vector<std::unique_ptr<forms::Label>> lblDonType;
  std::vector<std::unique_ptr<forms::Label>> lblDonCat;
  forms::CommandButton cmdprint;

  // Writes a data label; a label that sizes itself to its text keeps its right edge, as
  // the page reads from the right.
  void SetData(forms::Label& label, const QString& text);
  // The fixed text of a field title or mark (tests read the page through them).
  QString FixedText(const QString& name, int index) const;

  // One page with the form's image on the current printer; false when it failed.
  bool PrintImage();
  // The same page as a PDF file a user can open; false when it cannot be written.
  bool SaveAsPdf(const QString& file);

  // The form's own print button: one copy on every printer whose name speaks of Epson.
  void cmdprint_Click();

 protected:
  void Form_Load() override;

 private:
  struct Fixed {
    QString name;
    int index;
    std::unique_ptr<forms::Label> label;
  };
  std::vector<Fixed> fixed_;
  std::unique_ptr<forms::Label> line_;
};

}  // namespace fenvaro::sponsorship
