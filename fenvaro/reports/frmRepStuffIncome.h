// The in-kind and store report screen: five pages, each a request of its own (in-kind
// receipts, additions to a store, issues from a store, received items not yet in a store,
// items in the stores), built by one filter builder over the page's own controls.
#pragma once

#include <memory>
#include <vector>

#include "ReportParamScreen.h"
#include "forms/TabControl.h"

namespace fenvaro::reports {

class frmRepStuffIncome : public ReportParamScreen {
 public:
  frmRepStuffIncome();

 private:
  std::vector<std::unique_ptr<forms::Label>> labels_;

 public:
  forms::TabControl CTabStuffIncome;
  forms::TabPage pageStuffIncome, pageAddToStore, pageSpend, pageItems, pageInStore;

  // 1: in-kind receipts.
  forms::Frame FrameStuffIncome;
  forms::OptionButton OptTotalStuffIncome, OptSelectStuffIncome;
  forms::Frame FrameStuffIncomeInfo;
  forms::TextBox txtDocCode, txtDonatorCode;
  forms::DataCombo DCombDonatorName;
  forms::TextBox txtHomeCode;
  forms::DataCombo DCombHome, DCombReciever, DCombManager, DCombMainItem, DCombBranchedItem;
  forms::Frame Frame2;
  forms::DTPicker DTPickFrom, DTPickTo;
  forms::CommandButton cmdShowStuffIncomeRep;

  // 2: additions to a store.
  forms::Frame FrameAddToStore;
  forms::OptionButton OptTotalAddToStore, OptSelectAddToStore;
  forms::Frame FrameAddToStoreInfo;
  forms::TextBox txtAddCode, txtAddDonCode;
  forms::DataCombo DCombAddDon;
  forms::TextBox txtAddDepCode;
  forms::DataCombo DCombAddDep, DCombAddReciever, DCombAddManager, DCombAddMainItem, DCombAddBranchedItem;
  forms::Frame Frame4;
  forms::DTPicker DTPickAddFrom, DTPickAddTo;
  forms::CommandButton cmdAddToStoreRep;

  // 3: issues from a store.
  forms::Frame FrameSpend;
  forms::OptionButton OptTotalSpend, OptSelectSpend;
  forms::Frame FrameSpendInfo;
  forms::TextBox txtSpendCode, txtSpendDonCode;
  forms::DataCombo DCombSpendDonName;
  forms::TextBox txtSpendDepCode;
  forms::DataCombo DCombSpendDep, DCombSpendReciever, DCombSpendManager, DCombSpendMainItem, DCombSpendBranchedItem;
  forms::Frame Frame3;
  forms::DTPicker DTPickSpendFrom, DTPickSpendTo;
  forms::CommandButton cmdSpendStuffRep;

  // 4: received items not yet in a store.
  forms::Frame FrameItems;
  forms::Frame FrameRecievedItems;
  forms::OptionButton OptTotalRecieved, OptSelectRecieved;
  forms::Frame FrameRecievedItemsInfo;
  forms::TextBox txtRecievedDepCode;
  forms::DataCombo DCombRecivedDepName, DCombRecievedMainItem, DCombRecievedBranchedItem;
  forms::Frame Frame1;
  forms::DTPicker DTPickRecFrom, DTPickRecTo;
  forms::CommandButton cmdShowRecItemRep;

  // 5: items in the stores.
  forms::Frame FrameInStore;
  forms::Frame FrameStoreItems;
  forms::OptionButton OptTotalStoreItems, OptSelectStoreItem;
  forms::Frame FrameStoreItemsInfo;
  forms::TextBox txtStoreDepCode;
  forms::DataCombo DCombStoreDepName, DCombStoreMainItems, DCombStoreBranchedItems;
  forms::CommandButton cmdStoreShowRep;

  // The filter of a page (0 to 4) as its show button hands it over.
  QString Filter(int page) const;

 protected:
  void Form_Load() override;

 private:
  // One page's controls, as far as the page has them, and how its receiver and manager
  // clauses read.
  struct Page {
    forms::OptionButton* select;
    forms::TextBox* code;
    forms::TextBox* donorCode;
    forms::DataCombo* donorName;
    forms::TextBox* homeCode;
    forms::DataCombo* homeName;
    forms::DataCombo* receiver;
    forms::DataCombo* manager;
    forms::DataCombo* mainItem;
    forms::DataCombo* subItem;
    forms::DTPicker* from;
    forms::DTPicker* to;
    const char* receiverColumn;
    const char* receiverLaterForm;
    const char* managerColumn;
    void (ClsReport::*show)();
  };
  std::vector<Page> pages_;
  // The store the stock page reads, for a user who may not change department: his own.
  // Empty for a user who may read every store.
  QString ownStore_;

  void Label(forms::Container& parent, const forms::Control& control, const char* caption);
  void SetUpPage(const Page& page, forms::OptionButton& total, forms::Frame& filter);
};

}  // namespace fenvaro::reports
