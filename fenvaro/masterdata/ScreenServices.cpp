/*
 * Forwards each call of the data-entry screens to the function or variable of the core that does
 * the work. Nothing is stored here.
 */
#include "ScreenServices.h"

#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::dataentry::services {

ado::Connection& Conn() { return core::Conn; }

bool CheckPermission(int kind, int screenId, bool silent) { return core::CheckPermission(kind, screenId, silent); }

void ClearControls(forms::Form& form) { core::ClearControls(form); }

void CenterForm(forms::Form& form) { core::CenterForm(form); }

// The core takes the field kind as a short, hence the cast; the key itself passes through as an
// int.
int KeyFilter(int kind, int keyAscii) { return core::KeyFilter(static_cast<short>(kind), keyAscii); }

void ShowErrorMessage() { core::ShowErrorMessage(); }

QString GetNewCode(const QString& table, const QString& column, const QString& condition, long parentAccId) {
  return core::GetNewCode(table, column, condition, parentAccId);
}

QString IsRecordExist(const QString& table, const QString& column, const QString& value, const QString& extra) {
  return core::IsRecordExist(table, column, value, extra);
}

// The rights check of kind 3 opens the screen itself, so its result is not needed here.
void OpenScreenChecked(int screenId) { CheckPermission(3, screenId, false); }

// Both login values are read at each call, so a screen sees the present user and not the one at
// its opening.
QString CurrentUserID() { return core::CurrentUserID; }
QString CurrentDepID() { return core::CurrentDepID; }

}  // namespace fenvaro::dataentry::services
