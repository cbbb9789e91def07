// The flat lists of a person's record: natures and statuses of donation, jobs, and the
// ways in which donors came to know the society (each with its kind: seen, heard, read).
#pragma once

#include "NameListScreen.h"

namespace fenvaro::persons {

class FrmAddDonatNatur : public NameListScreen {
 public:
  FrmAddDonatNatur();
  forms::TextBox& TxtDonNaturName = NameBox;
};

class FrmAddDonStatus : public NameListScreen {
 public:
  FrmAddDonStatus();
  forms::TextBox& TxtDonStatusName = NameBox;
};

class FrmAddJobs : public NameListScreen {
 public:
  FrmAddJobs();
  forms::TextBox& TxtJobName = NameBox;
};

class FrmAddKnowledgeWay : public NameListScreen {
 public:
  FrmAddKnowledgeWay();
  forms::TextBox& TxKnowName = NameBox;
  forms::Label lblKind;
  forms::ComboBox CmbKnownWay;

 protected:
  void Form_Load() override;
  void ShowMore(ado::Recordset& rs) override;
  void WriteMore(ado::Recordset& rs) override;
  bool CheckAfter() override;
};

}  // namespace fenvaro::persons
