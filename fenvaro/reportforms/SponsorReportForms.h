// The sponsor and donor report screens: the sponsors' data (64), the yearly collection (67),
// the sponsorships summed by home over a span of months (68), one sponsor's yearly account
// (69) and the donors' data (56), the last optionally from a date on.
#pragma once

#include <memory>

#include "AutoComplete.h"
#include "OperationsReportForm.h"

namespace fenvaro::reportforms {

// The home is the only choice here, and BuildRequest gives no refusal.
class FrmRepDonatorKfalaData : public OperationsReportForm {
 public:
  FrmRepDonatorKfalaData();
  ReportRequest BuildRequest() const;

  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton CmdShow;
  forms::CommandButton CmdExit;

  void CmdShow_Click();
};

class FrmRepKfalaYearly : public OperationsReportForm {
 public:
  FrmRepKfalaYearly();
  // Check refusal first; the condition and title are filled only when it is empty.
  ReportRequest BuildRequest() const;

  forms::Label lblYear;
  forms::TextBox txtYear;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton CmdShow;
  forms::CommandButton CmdExit;

  void CmdShow_Click();
};

class frmRepKfalaTotal : public OperationsReportForm {
 public:
  frmRepKfalaTotal();
  // Has a type of its own because this report needs a month count, and it has no refusal:
  // CmdShow_Click checks the dates before building it.
  struct Request {
    QString sqlWhere;
    QString title;  // the period caption
    // Both end months included, so a span within one month gives 1.
    short monthCount = 0;
  };
  // Expects both pickers to hold valid dates.
  Request BuildRequest() const;

  forms::Frame Frame1;
  forms::Label lblFrom;
  forms::DTPicker dtFrom;
  forms::Label lblTo;
  forms::DTPicker DTTo;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton CmdShow;
  forms::CommandButton CmdExit;

  void CmdShow_Click();
};

// Code and name each update the other, and the list of names follows the home; the handlers below
// depend on one another for that.
class FrmRepDonatorAcc : public OperationsReportForm {
 public:
  FrmRepDonatorAcc();
  ReportRequest BuildRequest() const;

  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblDonatorCode;
  forms::TextBox txtDonatorCode;
  forms::Label lblDonatorName;
  forms::DataCombo DCombDonatorName;
  forms::Label lblYear;
  forms::TextBox txtYear;
  forms::CommandButton CmdShow;
  forms::CommandButton CmdExit;

  void FillSponsors();
  void DCombDonatorName_Change();
  void txtDonatorCode_KeyUp();
  void CmdShow_Click();

 protected:
  void Form_Load() override;

 private:
  // Declared after DCombDonatorName and so destroyed before it, which keeps the helper from
  // outliving the combo it serves. Null until the first fill, or when attaching failed.
  std::unique_ptr<core::AutoComplete> typeAhead_;
};

class FrmRepDonatorData : public OperationsReportForm {
 public:
  FrmRepDonatorData();
  // An empty repDate asks for the donors without a starting date.
  ReportRequest BuildRequest() const;

  forms::Label lblDate;
  forms::DTPicker dtDate;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton CmdShow;
  forms::CommandButton CmdExit;

  void CmdShow_Click();
};

// The messages of these screens.
inline const QString kNoYear = QStringLiteral("عفوا يرجى تحديد سنة التقرير");
// FrmRepDonatorAcc compares a refusal with these texts to find the field it belongs to, so the
// three must stay different from one another.
inline const QString kNoHome = QStringLiteral("عفوا يرجى تحديد اسم الدار");
inline const QString kNoSponsor = QStringLiteral("عفوا يرجى تحديد اسم الكفيل");

}  // namespace fenvaro::reportforms
