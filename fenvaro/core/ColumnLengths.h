// Text boxes as long as the columns they are written to.
#pragma once

#include <QString>

#include "forms/Form.h"

namespace fenvaro::core {

// Gives every text box of `form` named after a text column of `table` ("txtDonName" or
// "TxtDon_Name" for "Don_Name": the name without its "txt" and underscores, in any letter
// case) the column's declared length as the longest text it takes, so that a box never takes
// what the database cannot keep. A box the screen has limited further keeps its own limit.
// Does nothing when the table's columns cannot be read.
void LimitTextBoxesToColumns(forms::Form& form, const QString& table);

}  // namespace fenvaro::core
