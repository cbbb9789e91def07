// The chart's code plan as the accounts tree applies it: a child's code is its parent's
// code followed by its own suffix, and a change of an account's code is carried to the
// accounts below it and to none other.
#pragma once

#include <QString>
#include <vector>

namespace fenvaro::ledger {

struct AccountRow {
  long long id = 0;
  QString code;
  QString parent;  // the parent's code; empty for a top-level account
};

struct CodeChange {
  long long id = 0;
  QString code;
  QString parent;
};

// The new codes of the accounts below `oldCode` when it becomes `newCode`: the accounts
// reached from it through their parent codes, each with that leading old code replaced in
// its code and its parent code. An account whose code merely starts with the same digits
// (a top-level "12" beside "1") is not below it and is not changed.
std::vector<CodeChange> SubtreeRecode(const std::vector<AccountRow>& accounts, const QString& oldCode,
                                      const QString& newCode);

// The suffix shown for an account: its code after the parent's code, or the whole code
// when it has no parent.
QString ChildSuffix(const QString& code, const QString& parentCode);

}  // namespace fenvaro::ledger
