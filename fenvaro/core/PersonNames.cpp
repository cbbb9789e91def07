#include "PersonNames.h"

#include <ado/quote.h>

namespace fenvaro::core {

QString FoldedName(const QString& name) {
  // The same letters as the triggers that fill the index fold.
  static const std::pair<char16_t, char16_t> kFolds[] = {
      {u'\u0623', u'\u0627'}, {u'\u0625', u'\u0627'}, {u'\u0622', u'\u0627'},
      {u'\u0671', u'\u0627'}, {u'\u0629', u'\u0647'}, {u'\u0649', u'\u064A'}};
  QString folded = name;
  for (QChar& c : folded)
    for (const auto& [from, to] : kFolds)
      if (c.unicode() == from) c = QChar(to);
  return folded;
}

QString PersonNameHolds(const QString& personColumn, const QString& part) {
  const QString like = QStringLiteral("Person_Name like ") + ado::sqlContains(part);
  // LIKE's wildcards and character classes are no letters the index could look up; the
  // index reads three letters at a time (a letter outside the basic plane counts as one).
  const bool wildcards = part.contains(u'%') || part.contains(u'_') || part.contains(u'[');
  if (wildcards || part.toUcs4().size() < 3)
    return personColumn + QStringLiteral(" in (select Person_ID from tblSuppClientDonator where ") + like +
           QStringLiteral(")");
  QString phrase = FoldedName(part);
  phrase.replace(u'"', QStringLiteral("\"\""));
  return personColumn +
         QStringLiteral(" in (select Person_ID from tblSuppClientDonator where Person_ID in (select rowid from "
                        "PersonNameSearch where PersonNameSearch = ") +
         ado::sqlText(u'"' + phrase + u'"') + QStringLiteral(") and ") + like + QStringLiteral(")");
}

}  // namespace fenvaro::core
