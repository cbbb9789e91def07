// The account balances report: every account's (or one account's) opening and period
// debit and credit, worked out afresh for the period before the report reads them.
#pragma once

#include <QDate>
#include <QString>

#include "ReportParamScreen.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"

namespace fenvaro::reportforms {

class frmRepAccountRased : public reports::ReportParamScreen {
 public:
  frmRepAccountRased();

  struct Request {
    QString sqlWhere;
    QString repDate;
    QDate from, to;
    QString refusal;
  };
  Request BuildRequest() const;

  forms::Frame FrameDaily;
  forms::OptionButton OptTotalDaily;
  forms::OptionButton OptSelectDaily;
  forms::Label lblDailyCode;
  forms::TextBox txtAccFrom;
  forms::CommandButton cmdAccountCode;
  forms::Frame Frame2;
  forms::Label lblDateFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblDateTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowDailyRep;

  void cmdAccountCode_Click();
  void cmdShowDailyRep_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::reportforms
