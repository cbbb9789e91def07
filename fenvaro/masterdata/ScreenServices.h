// What the data-entry screens use of the program's core: the one connection, the rights
// check, the form utilities and the login state. One place, so that the screens read as
// their procedures do and the core can change without touching them.
#pragma once

#include <QString>
#include <ado/connection.h>

namespace forms {
class Form;
}

namespace fenvaro::dataentry::services {

ado::Connection& Conn();
bool CheckPermission(int kind, int screenId, bool silent);
void ClearControls(forms::Form& form);
void CenterForm(forms::Form& form);
// The key to use for a key typed into a box of this field kind: the key, or 0 to swallow it.
int KeyFilter(int kind, int keyAscii);
void ShowErrorMessage();
// The next code under the account Acc_ID parentAccId, from the largest code of the column.
QString GetNewCode(const QString& table, const QString& column, const QString& condition, long parentAccId);
// "True" when a row of the table has the value in the column and meets `extra`, else
// "false"; a query that cannot run throws.
QString IsRecordExist(const QString& table, const QString& column, const QString& value, const QString& extra);
// Opens a screen by number through the rights check of kind 3.
void OpenScreenChecked(int screenId);

QString CurrentUserID();
QString CurrentDepID();

}  // namespace fenvaro::dataentry::services
