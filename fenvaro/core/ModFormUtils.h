// The small routines nearly every window calls: placing a child window, emptying a
// form, filtering typed keys by field kind, the grid and desktop pictures, the column
// check before a sum, and the shared error box.
#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "forms/Event.h"

namespace forms {
class Control;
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
  kAmount = 4,     // an amount, kept whole (Arabic-Indic digits and separators read as 0-9, ".", ",")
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

// What the window's entry controls hold (texts, choices, ticks, dates, grid cells), as
// one text: equal texts mean nothing was changed between them.
QString ControlValues(const forms::Form& window);
// The same over the given controls alone.
QString ControlValues(const std::vector<forms::Control*>& controls);

// Before a window drops a record with changes (`changed`): "هل تريد حفظ التغييرات؟" with
// نعم / لا / إلغاء, نعم the default: Enter keeps what was typed. Yes saves (`save`) and lets
// the window close unless the save was refused; No drops the changes; Cancel keeps the
// window. True when the window may close. The question's title names the window asked about
// (`window`, the program's title when empty): another user logging in asks of each window in
// turn.
bool MayCloseAfterAsking(const std::function<bool()>& changed, const std::function<void()>& save,
                         const QString& window = {});

// The work typed into a window and not yet stored. A window that takes typed work holds one,
// and every way of closing it asks through MayCloseAfterAsking first, once: its close box,
// Ctrl+F4, the main window closing and another user logging in (the forms' close question,
// which this class answers for every window holding one), and Esc and the exit button through
// Close. What the window's boxes hold when its work begins (it was loaded, a new record was
// made ready, a stored one shown for editing, the work was saved: MarkUnchanged) is the
// unchanged work; anything else they hold then is typed work.
class UnsavedWork {
 public:
  // A window that enters records, its state letter in a hidden box: only a record new ("N")
  // or being edited ("E") holds typed work.
  UnsavedWork(forms::Form& window, const forms::TextBox& state, std::function<void()> save);
  // A window whose boxes always take work (the given controls, or all of them when none are
  // given): its work is unchanged as it finishes loading.
  UnsavedWork(forms::Form& window, std::function<void()> save, std::vector<forms::Control*> work = {});
  // A window that knows by itself whether it holds work not stored (ticks not yet saved).
  UnsavedWork(forms::Form& window, std::function<bool()> changed, std::function<void()> save);
  ~UnsavedWork();
  UnsavedWork(const UnsavedWork&) = delete;
  UnsavedWork& operator=(const UnsavedWork&) = delete;

  void MarkUnchanged();
  bool HasChanges() const;
  bool MayClose();
  // Asks when there are changes, then unloads the window without asking again.
  void Close();
  bool IsOf(const forms::Form& window) const { return &window_ == &window; }

 private:
  QString Values() const;

  forms::Form& window_;
  const forms::TextBox* state_ = nullptr;
  std::function<bool()> changed_;
  std::function<void()> save_;
  std::vector<forms::Control*> work_;
  QString unchanged_;
  bool marked_ = false;
  forms::Subscription loaded_;
};

// The key to use for a key typed into a field of the given kind: the key itself, another
// character in its place, or 0 to swallow it. Keys that type no character (Backspace,
// Enter, Tab, Esc, Ctrl and a letter) always pass. Arabic-Indic digits are read as 0-9
// (and the Arabic decimal separator as "." in amounts); an alef with hamza or madda is
// written as the plain alef where a name or free text refuses it; an amount keeps every
// character, so that it is read whole or refused whole.
int KeyFilter(short kind, int keyAscii);
// Passes what reaches a text box through KeyFilter of `kind`: the keys typed, and the text
// pasted or dropped into it (the text box passes it through KeyPress).
void FilterInput(forms::TextBox& box, short kind);
// A box that holds an amount of money: its keys pass as an amount's (kAmount), it stands
// right, and an amount read from it (ReadAmount) is shown grouped with two decimals
// ("250000" and "٢٥٠٠٠٠" show "250,000.00") once the user leaves the box, and at once when the
// program puts one in while the box is not being typed in. A text that is no amount stays as
// typed, for the save to refuse with the window's own message.
void AmountBox(forms::TextBox& box);
// A grid column of amounts of money: a cell shows its amount grouped with two decimals, and
// what is typed in it is kept as the amount core::ReadAmount reads ("٣٠٠٠" and "3,000" are
// 3000, shown "3,000.00"); a text that is no amount stays as typed, for the save to refuse.
// Keys typed on its cells pass as an amount's unless `filterKeys` is false (the window filters
// them itself).
void AmountColumn(forms::FlexGrid& grid, const QString& colKey, bool filterKeys = true);
// A box that holds a figure that is no sum of money (a rate of exchange, an interest rate):
// its keys pass as an amount's, and it stands right as every figure of the program does; it
// shows what was typed.
void RateBox(forms::TextBox& box);

// A name box with a hidden key box beside it, holding the key of the row chosen for the
// name: the key belongs to that name. Every change of the name by the user (typed, pasted,
// cut, dropped) empties the key box; the program putting a name in keeps it.
void KeyFollowsName(forms::TextBox& name, forms::TextBox& key);
// The key the name box stands for when a record is saved: the chosen key; else, when the
// query (the rows whose name is exactly the typed name, the key in the first column) finds
// exactly one row, that row's key, put into the key box; else 0 (no name, no such
// row, several rows of that name, or a query that cannot run).
long KeyOfName(const forms::TextBox& name, forms::TextBox& key, const QString& exactNameQuery);

// The words of the largest amount a document takes in practice (7,777,777.77) followed by a
// currency's name: the longest text a box that says an amount in words must show whole.
QString LongestAmountWords();
// Gives a box that says an amount in words the width of LongestAmountWords in its font.
void MakeRoomForAmountWords(forms::TextBox& box);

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
