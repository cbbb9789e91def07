#include "LoginState.h"


namespace fenvaro::core {

QString CurrentUserID;
QString CurrentEmpID;
QString CurrentDepID;
QString CurrentDepName;
QString CurrentSecLevel;
QString CurrentDepAccMsrofID;

bool IsProgramOutdated(const QString& appVersion, const QString& storedVersion) {
  return QString::compare(appVersion, storedVersion, Qt::CaseSensitive) < 0;
}

namespace {
// The level is written by the login from a small integer column: plain digits or empty.
int LevelOf(const QString& secLevel) { return secLevel.trimmed().toInt(); }
}  // namespace

bool LevelRuleARefuses(const QString& secLevel) { return LevelOf(secLevel) == 3; }

bool LevelRuleBRefuses(const QString& secLevel) { return LevelOf(secLevel) > 2; }

}  // namespace fenvaro::core
