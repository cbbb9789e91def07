// The journal report screens: the journal entries, the revenues and the expenses of the
// journal, the bank transactions, the unbalanced entries, the cost centre, the yearly
// revenues and expenses, and the ledger account statement. One window; each screen is a
// row of a table that says which boxes it shows, the clause each adds, whether its period
// is in days or years, and the report it asks for.
#pragma once

#include <QString>

#include "ReportParamScreen.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"

namespace fenvaro::reportforms {

struct JournalScreen;

class frmRepJournal : public reports::ReportParamScreen {
 public:
  // What one click of the request button hands to the launcher; `refusal` is the message
  // shown instead when a required value is missing.
  struct Request {
    QString sqlWhere;
    QString repDate;
    QString repTitle;
    QString refusal;
  };
  Request BuildRequest() const;

  forms::Frame FrameDaily;
  forms::OptionButton OptTotalDaily;
  forms::OptionButton OptSelectDaily;
  forms::Label lblDailyCode0;
  forms::TextBox txtDailyCode;
  forms::Label lblDailyCode1;
  forms::TextBox TxtAccNum;
  forms::Label lblDailyCode2;
  forms::TextBox txtAccFrom;
  forms::CommandButton cmdAccountCode;
  forms::Label lblDailyCode3;
  forms::TextBox TxtAccTo;
  forms::CommandButton cmdAccountCodeTo;
  forms::Label lblDailyCode4;
  forms::ComboBox CmbMoneyType;
  forms::Frame Frame2;
  forms::Label lblDateFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblDateTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowDailyRep;

  void cmdAccountCode_Click();
  void cmdAccountCodeTo_Click();
  void cmdShowDailyRep_Click();

 protected:
  frmRepJournal(const JournalScreen& screen);
  void Form_Load() override;

 private:
  const JournalScreen& screen_;
};

// The eight windows, each under its own name and screen number.
class frmRepDaily : public frmRepJournal {
 public:
  frmRepDaily();
};
class frmRepDailyEradat : public frmRepJournal {
 public:
  frmRepDailyEradat();
};
class frmRepDailyMsrofat : public frmRepJournal {
 public:
  frmRepDailyMsrofat();
};
class frmRepDailyBank : public frmRepJournal {
 public:
  frmRepDailyBank();
};
class frmRepUnBalance : public frmRepJournal {
 public:
  frmRepUnBalance();
};
class frmRepAccountCenter : public frmRepJournal {
 public:
  frmRepAccountCenter();
};
class frmRepErdatMsrofat : public frmRepJournal {
 public:
  frmRepErdatMsrofat();
};
class frmRepOstazAccount : public frmRepJournal {
 public:
  frmRepOstazAccount();
};

}  // namespace fenvaro::reportforms
