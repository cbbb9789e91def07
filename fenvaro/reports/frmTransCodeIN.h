// The list of receipt numbers of the home-income report screen, typed as numbers separated
// by blanks and handed back as the quoted, comma-separated list of its "in(...)" clause.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

namespace fenvaro::reports {

class frmTransCodeIN : public forms::Form {
 public:
  frmTransCodeIN();

  // The typed list as the clause takes it: "12 15 20" gives '12','15','20'; two blanks in
  // a row give an empty item; an empty list gives an empty text, which asks for no list.
  static QString QuotedList(const QString& typed);
  // A quoted list back in its typed form: '12','15' gives "12 15".
  static QString TypedList(const QString& quoted);

  forms::Label lblTransCodeIN;
  forms::TextBox txtTransCodeIN;
  forms::CommandButton cmdOK;

  void cmdOK_Click();
};

}  // namespace fenvaro::reports
