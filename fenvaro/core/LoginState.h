// Who works and for which home: written by the login and the re-login, read everywhere.
#pragma once

#include <QString>

namespace fenvaro::core {

// Texts, empty before the first login.
extern QString CurrentUserID;         // the user's User_ID; user 1 holds every right
extern QString CurrentEmpID;          // the user's EmpID, "0" when he has none
extern QString CurrentDepID;          // the user's own home or department, "0" for none
extern QString CurrentDepName;        // the home (or department) chosen in the dialog
extern QString CurrentSecLevel;       // the user's Sec_Level: 1, 2 or 3
extern QString CurrentDepAccMsrofID;  // expense account code of the home chosen at the last login

// The built-in user who holds every right.
inline constexpr int kBuiltInUser = 1;

// The version this program is.
inline constexpr const char* kProgramVersion = "7.06";

// True when the version stored in the database sorts after the program's own version,
// compared as text, character by character: the text 7.1 is newer than 7.06 and 10.0
// is older. A newer stored version means this copy of the program is outdated.
bool IsProgramOutdated(const QString& appVersion, const QString& storedVersion);

// The level tests of the menu: rule A refuses ordinary users (level 3), rule B refuses
// every level above 2 (internal managers and general managers pass).
bool LevelRuleARefuses(const QString& secLevel);
bool LevelRuleBRefuses(const QString& secLevel);

}  // namespace fenvaro::core
