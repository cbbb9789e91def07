// The control reports over receipt books and deposits: the links of books to deposits, the
// deposits and the books no link holds, the receipt numbers of a range that no receipt
// carries, and the settlement of a home's cash custody.
#pragma once

#include "OperationsReportForm.h"

namespace fenvaro::reportforms {

// A period and a home: the linking and not-linked screens.
class LinkReportForm : public OperationsReportForm {
 public:
  ReportRequest BuildRequest() const;

  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton CmdShow;
  forms::CommandButton cmdExit;

  void CmdShow_Click();

 protected:
  enum class Kind { Links, Deposits, Books };
  LinkReportForm(const QString& name, const QString& caption, Kind kind);

 private:
  Kind kind_;
};

class frmRepLinking : public LinkReportForm {
 public:
  frmRepLinking();
};

class frmRepEda3atNotLinked : public LinkReportForm {
 public:
  frmRepEda3atNotLinked();
};

class frmRepBooksNotLinked : public LinkReportForm {
 public:
  frmRepBooksNotLinked();
  // The statements that hand the period to the view: the home's row (every row when no home
  // is chosen) replaced by the period asked, an unset bound as Null.
  QStringList PeriodStatements() const;
};

class frmRepEsalatNotRecorded : public OperationsReportForm {
 public:
  frmRepEsalatNotRecorded();
  // Puts 1 and 100 into blank range boxes, as the request then reads them.
  ReportRequest BuildRequest();
  QString RangeStatement() const;

  forms::Label lblEsalFrom;
  forms::TextBox txtEsalFrom;
  forms::Label lblEsalTo;
  forms::TextBox txtEsalTo;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton CmdShow;
  forms::CommandButton cmdExit;

  void CmdShow_Click();
};

class frmRepTswiaOhda : public OperationsReportForm {
 public:
  frmRepTswiaOhda();
  ReportRequest BuildRequest() const;

  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblMainPlace;
  forms::DataCombo dcMainPlace;
  forms::CommandButton cmdShowIncomeRep;

  void cmdShowIncomeRep_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::reportforms
