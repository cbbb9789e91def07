/*
 * Turns receipt numbers typed with blanks into a quoted list and back. The ok button quotes the
 * text, writes it into the open frmRepDarIncome and closes the window.
 */
#include "frmTransCodeIN.h"

#include <ado/quote.h>

#include "ModFormUtils.h"
#include "frmRepDarIncome.h"

namespace fenvaro::reports {

frmTransCodeIN::frmTransCodeIN()
    : forms::Form(QStringLiteral("frmTransCodeIN"), forms::FormStyle::TopLevel),
      lblTransCodeIN(*this, QStringLiteral("lblTransCodeIN"), QStringLiteral("ارقام الايصالات")),
      txtTransCodeIN(*this, QStringLiteral("txtTransCodeIN")),
      cmdOK(*this, QStringLiteral("cmdOK"), QStringLiteral("ok")) {
  SetCaption(QStringLiteral("قائمة الايصالات"));
  core::FilterInput(txtTransCodeIN, core::kNumberList);
  cmdOK.Click += [this] { cmdOK_Click(); };
  Arrange(
      "lblTransCodeIN txtTransCodeIN:3\n"
      "> cmdOK");
  Resize(460, 110);
}

QString frmTransCodeIN::QuotedList(const QString& typed) {
  // Trimming first keeps outer blanks from making empty items: " 12 15 " gives '12','15'.
  const QString list = typed.trimmed();
  if (list.isEmpty()) return {};
  QStringList items;
  for (const QString& item : list.split(u' ')) items << QLatin1Char('\'') + ado::sqlTextBody(item) + QLatin1Char('\'');
  return items.join(u',');
}

QString frmTransCodeIN::TypedList(const QString& quoted) {
  // An empty item survives the way back: '12','','15' becomes 12 and 15 with two blanks between,
  // which quotes to the same list again.
  QString typed = quoted;
  typed.remove(u'\'');
  typed.replace(u',', u' ');
  return typed;
}

void frmTransCodeIN::cmdOK_Click() {
  // Only "ok" hands a list back: closing the window any other way leaves the report
  // screen's list as it was.
  if (auto* opener = forms::Form::Find<frmRepDarIncome>()) opener->txtTransCodeIN.SetText(QuotedList(txtTransCodeIN.Text()));
  Unload();
}

}  // namespace fenvaro::reports
