// The trial balance: each account's opening and period debit and credit over a period,
// for an account and those under it (up to two levels down with "اجماليات"), an
// account range, or accounts gathered one by one through the picker.
#pragma once

#include <QDate>
#include <QString>

#include "ReportParamScreen.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/FlexGrid.h"
#include "forms/TabControl.h"

namespace fenvaro::reportforms {

class frmRepBalanceReviewAccount : public reports::ReportParamScreen {
 public:
  frmRepBalanceReviewAccount();

  struct Request {
    QString sqlWhere;
    QString repDate;
    QString codeLength;
    QDate from, to;
    QString refusal;
  };
  Request BuildRequest() const;

  forms::Frame Frame2;
  forms::Label lblDateFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblDateTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowDailyRep;
  forms::TabControl ReportsTab;
  forms::TabPage allAccounts;
  forms::TabPage chosenAccounts;
  forms::Label lblAccFrom;
  forms::TextBox txtAccFrom;
  forms::CommandButton cmdAccountCode;
  forms::Label lblAccTo;
  forms::TextBox txtAccTo;
  forms::CommandButton cmdAccountCodeTo;
  forms::CheckBox ChkMainAccounts;
  forms::CommandButton cmdShowAccounts;
  forms::CommandButton cmdDeleteRow;
  forms::FlexGrid FlxSelectedAccount;

  void cmdAccountCode_Click();
  void cmdAccountCodeTo_Click();
  void cmdShowAccounts_Click();
  void cmdDeleteRow_Click();
  void cmdShowDailyRep_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::reportforms
