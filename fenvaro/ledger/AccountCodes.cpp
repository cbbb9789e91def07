/*
 * Carries a changed account code down the tree: rows are grouped by trimmed parent code, then
 * walked from the old code, and the changes are returned without touching the rows given.
 */
#include "AccountCodes.h"

#include <QHash>
#include <QSet>
#include <deque>

namespace fenvaro::ledger {

namespace {
QString Key(const QString& code) { return code.trimmed(); }

QString Reprefix(const QString& code, const QString& oldCode, const QString& newCode) {
  const QString c = code.trimmed();
  // With "12" becoming "35", "1203" gives "3503"; a code that does not begin with the old one
  // comes back only trimmed.
  if (c.startsWith(oldCode)) return newCode + c.mid(oldCode.size());
  return c;
}
}  // namespace

std::vector<CodeChange> SubtreeRecode(const std::vector<AccountRow>& accounts, const QString& oldCode,
                                      const QString& newCode) {
  const QString from = Key(oldCode);
  const QString to = Key(newCode);
  std::vector<CodeChange> changes;
  if (from.isEmpty() || from == to) return changes;

  QHash<QString, std::vector<const AccountRow*>> children;
  for (const AccountRow& a : accounts)
    if (!Key(a.parent).isEmpty()) children[Key(a.parent)].push_back(&a);

  // Breadth first from the account itself; a code seen twice (a loop in bad data) is
  // walked once.
  QSet<QString> seen{from};
  std::deque<QString> pending{from};
  while (!pending.empty()) {
    const QString code = pending.front();
    pending.pop_front();
    const auto it = children.constFind(code);
    if (it == children.cend()) continue;
    for (const AccountRow* child : *it) {
      // Recorded before the seen test, so two rows sharing a code both get a change while their
      // common children are walked once.
      changes.push_back({child->id, Reprefix(child->code, from, to), Reprefix(child->parent, from, to)});
      const QString key = Key(child->code);
      if (!seen.contains(key)) {
        seen.insert(key);
        pending.push_back(key);
      }
    }
  }
  return changes;
}

QString ChildSuffix(const QString& code, const QString& parentCode) {
  if (parentCode.isEmpty()) return code;
  // Cut by length alone: "1203" under "12" shows "03".
  return code.mid(parentCode.size());
}

}  // namespace fenvaro::ledger
