// Text boxes as long as the columns they are written to.
#pragma once

#include <QString>
#include <vector>

#include "forms/Form.h"

namespace fenvaro::core {

// A text box whose text a window writes to a column as typed.
struct StoredBox {
  const char* window;  // the window's name
  const char* box;     // the box's name
  const char* table;
  const char* column;
};

// Every box of every window whose text is written to a column: the one list the boxes'
// lengths come from.
const std::vector<StoredBox>& StoredBoxes();

// Gives each box of `form` that StoredBoxes names its column's declared length as the
// ceiling of what it takes, so that a box never takes what the database cannot keep; a box
// the screen limits further keeps its own limit. Nothing for a column the database does not
// declare, or when the connection is closed.
void LimitStoredBoxes(forms::Form& form);

// Makes every window run LimitStoredBoxes as it loads (once per program).
void LimitStoredBoxesOfEveryWindow();

// The lengths read so far are read again at the next window (a new connection).
void ForgetColumnLengths();

}  // namespace fenvaro::core
