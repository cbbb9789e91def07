// The calls log: one screen class for the incoming and the outgoing calls of a home, told
// apart by the kind of call it stores. During an outgoing call the donor may name up to
// two persons to approach, kept with the call.
#pragma once

#include <QDate>
#include <QString>

#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "ModFormUtils.h"
#include "forms/Form.h"
#include "forms/TabControl.h"

namespace fenvaro::calls {

enum CallerType : short { kIncoming = 0, kOutgoing = 1 };

namespace calltext {
inline const QString NoHome = QStringLiteral("عفوا يرجى تحديد اسم الدار");
inline const QString NoName = QStringLiteral("يرجى تحديد اسم المتصل");
inline const QString NoCallType = QStringLiteral("يرجى  نوع الاتصال");
inline const QString NoWay = QStringLiteral("يرجى  تحديد وسيلة التعارف");
inline const QString NoProduct = QStringLiteral("يرجى  تحديد المنتج");
inline const QString NoReceiver = QStringLiteral("يرجى  تحديد اسم السكرتارية");
inline const QString NoReason = QStringLiteral("يرجى  تحديد سبب الاتصال");
inline const QString NoResult = QStringLiteral("يرجى  تحديد نتيجة الاتصال");
inline const QString NoSource = QStringLiteral("يرجى  تحديد مصدر الاتصال");
inline const QString Saved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
inline const QString SaveFailed = QStringLiteral("لقد فشلت عملية الحفظ");
}  // namespace calltext

class EtslatRecording : public forms::Form {
 public:
  EtslatRecording(const QString& name, CallerType callerType);

  const CallerType callerType;

  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblPersonName;
  forms::TextBox TxtPersonName;
  forms::Label lblPhoneHome;
  forms::TextBox TxtPhoneHome;
  forms::Label lblMobile;
  forms::TextBox TxtMobile;
  forms::Label lblAddress;
  forms::TextBox txtAddress;
  forms::Label lblKnownReading;
  forms::DataCombo DCKnownReading;
  forms::Label lblProduct;
  forms::DataCombo dcProduct;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::Label lblInvEtsal;
  forms::ComboBox cmbInvEtsal;
  forms::Label lblDonationType;
  forms::ComboBox cmbDonationType;
  forms::Label lblEtsalResult;
  forms::DataCombo dcEtsalResult;
  forms::Label lblEtsalSource;
  forms::DataCombo dcEtsalSource;
  forms::Label lblEtsalReason;
  forms::DataCombo dcEtsalReason;
  forms::CheckBox chkyesterday;
  forms::TabControl stab;
  forms::TabPage pageNotes;
  forms::TabPage pageSuggested;
  forms::TextBox TxtNotes;
  forms::FlexGrid flxSelectionData;
  forms::CommandButton CmdNew;
  forms::CommandButton CmdSave;
  forms::CommandButton CmdExit;

  // The day calls are logged under: the database's date when the window was loaded.
  QDate LoadDate() const { return loadDate_; }

  void CmdNew_Click();
  void CmdSave_Click();

 protected:
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 private:
  void DCombHome_Change();
  bool CheckEntry();
  bool WriteCall();

  QDate loadDate_;
  long shownHome_ = -1;
  // A call typed and not saved.
  core::UnsavedWork unsaved_{*this, [this] { CmdSave_Click(); }};
};

class FrmEtslatRecording : public EtslatRecording {
 public:
  FrmEtslatRecording() : EtslatRecording(QStringLiteral("FrmEtslatRecording"), kOutgoing) {}
};

class FrmEtslatRecordingComming : public EtslatRecording {
 public:
  FrmEtslatRecordingComming() : EtslatRecording(QStringLiteral("FrmEtslatRecordingComming"), kIncoming) {}
};

}  // namespace fenvaro::calls
