#pragma once
// The letters that choose the entries of a window's menus from the keyboard.
#include <QChar>
#include <QString>

class QMenuBar;

namespace forms {

// Marks in every caption of the menu bar and of its menus, level by level, a letter that no
// other entry of the same menu (or title of the bar) has, so that Alt and the letter opens a
// menu of the bar and the letter alone chooses an entry of an open menu. The letters typed
// with Shift on an Arabic keyboard (أ, إ, آ) are not taken; an entry whose letters are all
// taken by its neighbours stays unmarked. Marks already there are replaced. The titles of the
// bar take none of the letters `avoid` holds: those of the commands the windows' buttons share,
// which Alt presses on every window the bar stands over.
void MarkAccessKeys(QMenuBar* bar, const QString& avoid = {});
// The letters that open the shown menus of the bar with Alt (upper-cased).
QString MenuBarKeys(const QMenuBar* bar);
// The letter a caption marks with "&" (a null letter when none), and the caption without it.
QChar AccessKeyOf(const QString& caption);
QString WithoutAccessKey(const QString& caption);

}  // namespace forms
