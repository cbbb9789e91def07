// The small routines nearly every window calls: placing a child window, emptying a
// form, filtering typed keys by field kind, the grid and desktop pictures, the column
// check before a sum, and the shared error box.
#pragma once

#include <QString>
#include <initializer_list>

namespace forms {
class Form;
class FlexGrid;
class TextBox;
}  // namespace forms

namespace fenvaro::core {

// Kinds of field for KeyFilter.
enum FieldKind : short {
  kPhone = 1,      // digits, "-" and "/"
  kName = 2,       // no digits, no double quote, nothing of the name symbol set
  kCode = 3,       // digits only
  kAmount = 4,     // digits and "."
  kPercent = 5,    // digits, "%" and "."
  kSigned = 6,     // digits and "-"
  kFreeText = 7,   // no double quote, nothing of the free-text symbol set
  kNumberList = 8  // digits and the blank
};

// Places a child window 250 twips (17 pixels) above the middle of the main window and
// brings it forward; without a main window, in the middle of the screen.
void CenterForm(forms::Form& window);

// Empties every control of the window whose Tag is not exactly "not": list combos lose
// their choice and text, lookup combos their text, option buttons and check boxes are
// unset, text boxes emptied, grids cut back to their header row.
void ClearControls(forms::Form& window);

// The key to use for a key typed into a field of the given kind: the key itself, or 0
// to swallow it. Backspace and Enter always pass.
int KeyFilter(short kind, int keyAscii);
// KeyFilter for a key typed into a field: in names and free text the alef with hamza or
// madda (أ إ آ), which those kinds refuse, is taken as the plain alef, so that a name is
// never shortened by a dropped letter.
int TypedKey(short kind, int keyAscii);
// Passes what reaches a text box through TypedKey of `kind`: the keys typed, and the text
// pasted or dropped into it, which no key press announces.
void FilterInput(forms::TextBox& box, short kind);

// The grids' background picture and the main window's, from the program's Graphic folder;
// a missing or unreadable file changes nothing.
void SetGridWallPaper(forms::FlexGrid& grid);
void SetDeskTopPicture();

// Reads the number in the keyed column of every data row; always true. Throws
// std::out_of_range when the grid has data rows and no column has the key.
bool GridColumnCheck(forms::FlexGrid& grid, const QString& colKey);

// A grid column declared as a row of a table.
struct GridColumn {
  const char* key;
  const char* header;  // UTF-8
  int twips;
  bool hidden = false;
};

// Gives the grid its keyed columns under one header row, at their widths, and cuts it to
// that row; `fixedCols` columns stay fixed, and every cell is centred when asked.
void SetGridColumns(forms::FlexGrid& grid, std::initializer_list<GridColumn> columns, int fixedCols, bool centred);

// Writes 1, 2, 3 ... into the serial column of the data rows.
void NumberGridRows(forms::FlexGrid& grid, const QString& serialKey);

// Shows the current error's number and description (vb::Err()), without clearing it.
void ShowErrorMessage();

}  // namespace fenvaro::core
