#include "ColumnLengths.h"

#include "ModDataBase.h"
#include "db/columns.h"
#include "forms/Controls.h"

namespace fenvaro::core {

void LimitTextBoxesToColumns(forms::Form& form, const QString& table) {
  if (table.isEmpty() || !ConnIsOpen()) return;
  QHash<QString, int> lengths;
  try {
    lengths = db::textColumnLengths(Conn, table);
  } catch (...) {
    return;
  }
  for (forms::Control* control : form.Controls()) {
    auto* box = dynamic_cast<forms::TextBox*>(control);
    if (!box) continue;
    QString name = box->Name();
    if (name.startsWith(QLatin1String("txt"), Qt::CaseInsensitive)) name.remove(0, 3);
    const auto length = lengths.find(db::columnKey(name));
    if (length == lengths.end() || *length <= 0) continue;
    if (box->MaxLength() == 0 || box->MaxLength() > *length) box->SetMaxLength(*length);
  }
}

}  // namespace fenvaro::core
