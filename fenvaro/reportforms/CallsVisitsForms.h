// The report screens over the receipts taken on visits and over the calls log: the visits
// summed (58) and in detail (59), the calls per aim and per way of knowing, and the
// outgoing and incoming calls.
#pragma once

#include "OperationsReportForm.h"

namespace fenvaro::reportforms {

// The two visit screens: a period, a home (by name), and for the detailed one the receipts
// taken by a delegate instead of on a visit.
class VisitReportForm : public OperationsReportForm {
 public:
  ReportRequest BuildRequest() const;

  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CheckBox chkmndob;
  forms::CommandButton cmdShowIncomeRep;

  void cmdShowIncomeRep_Click();

 protected:
  VisitReportForm(const QString& name, const QString& caption, bool details);

 private:
  bool details_;
};

class frmRepVisiting : public VisitReportForm {
 public:
  frmRepVisiting();
};

class frmRepVisitingDetails : public VisitReportForm {
 public:
  frmRepVisitingDetails();
};

// The number of calls per home and product, or per home and way of knowing.
class CallCountForm : public OperationsReportForm {
 public:
  ReportRequest BuildRequest() const;

  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblList;
  forms::DataCombo List;  // dcProducts or dcKnowningMethod
  forms::CommandButton CmdShow;
  forms::CommandButton cmdExit;

  void CmdShow_Click();

 protected:
  struct Kind {
    const char* listName;
    const char* listCaption;
    const char* listQuery;
    const char* clause;
    bool products;
  };
  CallCountForm(const QString& name, const QString& caption, const Kind& kind);
  void Form_Load() override;

 private:
  Kind kind_;
};

class frmRepProducts : public CallCountForm {
 public:
  frmRepProducts();
  forms::DataCombo& dcProducts = List;
};

class frmRepKnowningMethod : public CallCountForm {
 public:
  frmRepKnowningMethod();
  forms::DataCombo& dcKnowningMethod = List;
};

// The calls of the log, outgoing or incoming, of a home and a period.
class CallLogForm : public OperationsReportForm {
 public:
  ReportRequest BuildRequest() const;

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

 protected:
  CallLogForm(const QString& name, const QString& caption, bool outgoing);

 private:
  bool outgoing_;
};

class frmRepEtsalSending : public CallLogForm {
 public:
  frmRepEtsalSending();
};

class frmRepEtsalComming : public CallLogForm {
 public:
  frmRepEtsalComming();
};

}  // namespace fenvaro::reportforms
