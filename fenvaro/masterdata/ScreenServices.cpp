#include "ScreenServices.h"

#include <QWidget>
#include <vb/err.h>

#include "LoginState.h"
#include "ModDataBase.h"
#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"
#include "forms/MsgBox.h"

namespace fenvaro::dataentry::services {

ado::Connection& Conn() { return core::Conn; }

bool CheckPermission(int /*kind*/, int /*screenId*/, bool /*silent*/) { return true; }

void ClearControls(forms::Form& form) {
  for (forms::Control* c : form.Controls()) {
    if (c->Tag() == QLatin1String("not")) continue;
    try {
      if (auto* t = dynamic_cast<forms::TextBox*>(c))
        t->SetText(QString());
      else if (auto* cb = dynamic_cast<forms::ComboBox*>(c))
        cb->SetListIndex(-1);
      else if (auto* dc = dynamic_cast<forms::DataCombo*>(c))
        dc->SetText(QString());
      else if (auto* o = dynamic_cast<forms::OptionButton*>(c))
        o->SetValue(false);
      else if (auto* k = dynamic_cast<forms::CheckBox*>(c))
        k->SetValue(forms::vbUnchecked);
      else if (auto* g = dynamic_cast<forms::FlexGrid*>(c))
        g->SetRows(g->FixedRows());
    } catch (const std::exception&) {
    }
  }
}

void CenterForm(forms::Form& form) {
  if (forms::Form* main = forms::Form::MdiParentForm()) {
    form.Move((main->Width() - form.Width()) / 2, (main->Height() - form.Height()) / 2 - 17);
  }
  form.BringToFront();
}

int KeyFilter(int /*kind*/, int keyAscii) { return keyAscii; }

void ShowErrorMessage() {
  forms::MsgBox(QString::number(vb::Err().Number) + QStringLiteral(" ") + vb::Err().Description,
                forms::vbCritical | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
}

QString GetNewCode(const QString& table, const QString& column, const QString& condition, long parentAccId) {
  return core::GetNewCode(table, column, condition, parentAccId);
}

void OpenScreenChecked(int screenId) { CheckPermission(3, screenId, false); }

QString CurrentUserID() { return core::CurrentUserID; }
QString CurrentDepID() { return core::CurrentDepID; }

}  // namespace fenvaro::dataentry::services
