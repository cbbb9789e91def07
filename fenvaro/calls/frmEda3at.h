// Links receipt books of a home to the bank deposits that paid their cash in: the home's
// books and deposits of a year not yet linked side by side, the chosen ones below, saved
// as one link when both sides total the same.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "ModFormUtils.h"
#include "forms/Form.h"

namespace fenvaro::calls {

namespace linktext {
inline const QString NoHome = QStringLiteral("عفوا يرجى تحديد اسم الدار او الادارة");
inline const QString NoBook = QStringLiteral("عفوا يرجى إضافة رقم دفتر على الاقل");
inline const QString NoDeposit = QStringLiteral("عفوا يرجى إضافة رقم ايداع على الاقل");
inline const QString Unbalanced = QStringLiteral("عفوا يجب ان يكون طرفى القيد متساوين");
inline const QString AddedBefore = QStringLiteral("عفوا لقد سبق اضافة هذا الرقم من قبل");
inline const QString Saved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
inline const QString SaveFailed = QStringLiteral("لقد فشلت عملية الحفظ ");
inline const QString NumberUsed = QStringLiteral("عفوا رقم الربط مستخدم لربط اخر لنفس الدار فى نفس السنة");
inline const QString AskDelete = QStringLiteral("عفوا هل ترغب حقا فى الحذف");
inline const QString DeleteFailed = QStringLiteral("لقد فشلت عملية الحذف");
}  // namespace linktext

class frmEda3at : public forms::Form {
 public:
  frmEda3at();

  forms::Label lblHomeName;
  forms::DataCombo DCombHome;
  forms::CommandButton CmdRefresh;
  forms::Label lblYear;
  forms::DTPicker dtYearJunk;
  forms::Label Label5;
  forms::TextBox txtJunkNO;
  forms::TextBox txtJunkNOOld;
  forms::Frame fraBooks;
  forms::Label Label2_0;
  forms::FlexGrid flxBooksNoList;
  forms::CommandButton cmdAddBookNo;
  forms::FlexGrid flxBookesNoListSaved;
  forms::CommandButton cmdDelBook;
  forms::Label Label4_0;
  forms::TextBox txtBooksTotal;
  forms::Frame fraEda3;
  forms::Label Label2_1;
  forms::FlexGrid flxEda3NoList;
  forms::CommandButton cmdAddEda3No;
  forms::FlexGrid flxEda3NoListSaved;
  forms::CommandButton cmdDelEda3;
  forms::Label Label4_1;
  forms::TextBox txtEda3Total;
  forms::Frame framCtrl;
  forms::CommandButton CmdExit;
  forms::CommandButton CmdSave;
  forms::CommandButton CmdFind;
  forms::CommandButton CmdDelete;
  forms::CommandButton CmdNew;

  // Shows the saved link `recID` of home `DepID` in year `TransYear`.
  void FindRec(const QString& recID, short DepID, int TransYear);
  // The year the link search looks in.
  int Year() const { return dtYearJunk.Value().year(); }

  void CmdRefresh_Click();
  void cmdAddBookNo_Click();
  void cmdAddEda3No_Click();
  void cmdDelBook_Click();
  void cmdDelEda3_Click();
  void CmdSave_Click();
  void CmdDelete_Click();
  void CmdNew_Click();
  void CmdFind_Click();

 protected:
  void Form_Load() override;

 private:
  // The link shown as it was loaded: deleting and replacing it go by this key, whatever
  // the home or the year shown since.
  struct LoadedLink {
    long home = 0;
    int year = 0;
    QString code;
    QString date;  // the link date as stored
  };

  long Home() const;
  void DCombHome_Change();
  void FillHomeCombo();
  void FillEda3NoList();
  void FillBooksNoList();
  bool CanAddBookNo();
  bool CanAddEda3No();
  bool CheckJunkData();
  void SaveJunk();
  void ForgetLink();
  void ShowCtrlFrame();

  long shownHome_ = 0;
  std::optional<LoadedLink> loaded_;
  // Books and deposits chosen for a link, or its number, and not saved.
  core::UnsavedWork unsaved_{*this, [this] { CmdSave_Click(); }, {&txtJunkNO, &flxBookesNoListSaved, &flxEda3NoListSaved}};
};

}  // namespace fenvaro::calls
