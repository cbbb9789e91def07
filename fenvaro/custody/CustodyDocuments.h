// A department's cash documents as the database keeps them, without any window: the spending
// permission (kind 9), which takes money out of the department's custody, and the transfer
// between safes (kind 14), which moves money from one department's custody to another's.
// Each is written in one transaction that holds the write lock from its number's test to
// the commit; the custodies are the database's money rule, read once after the writes, and a
// custody left short refuses the save in the screen's words with what the custody holds.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "ModDataBase.h"
#include "vb/currency.h"

namespace fenvaro::custody {

inline constexpr int kSpendingPermission = 9;
inline constexpr int kSafeTransfer = 14;

// What a save answers when not saved: the number's or the custody's refusal, each in the
// screen's own words.
struct CustodyRefusals {
  QString numberUsed;
  QString noBalance;
};

struct SpendingLine {
  std::optional<vb::Currency> value;  // nothing for a blank cell
  QString note;
};

struct SpendingPermission {
  long key = 0;  // 0 for a new permission; the save writes the new key
  QString code;
  QDate date;
  long dep = 0;  // the department whose custody pays
  QString notes;
  long user = 0;
  long requester = 0, generalManager = 0, accountsManager = 0, financialManager = 0;
  long expense = 0;  // the kind of expense of every line, 0 for none
  std::vector<SpendingLine> lines;
};

struct SafeTransfer {
  long key = 0;  // 0 for a new transfer; the save writes the new key
  QString code;
  QDate date;
  long giver = 0, giverEmployee = 0;
  long receiver = 0, receiverEmployee = 0;
  std::optional<vb::Currency> amount;
  QString notes;
  long user = 0;
};

// Saves the permission: its header and issuing side, then one money line per line (a
// stored permission's lines go first, so that one moved to another department never counts
// against both custodies at once). Not saved: the refusal, or an empty one for a failure
// (everything rolled back).
core::GuardedSave SaveSpendingPermission(SpendingPermission& permission, const CustodyRefusals& refusals);

// Saves the transfer: its row and its three links, through the documents' view.
core::GuardedSave SaveSafeTransfer(SafeTransfer& transfer, const CustodyRefusals& refusals);

}  // namespace fenvaro::custody
