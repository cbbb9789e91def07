#pragma once
// The grid of the data screens: cells addressed by row and column (or column key), a
// fixed header row, editable cells switched by the screen, check-box cells, cells whose
// stored key shows as a name from a list, colours, merged cells, a background picture.
#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/RowSource.h"

class QTableView;
class QComboBox;

namespace forms {

class FlexTable;

enum FlexEditable : int { flexEDNone = 0, flexEDKbd = 1, flexEDKbdMouse = 2 };
enum FlexDataType : int { flexDTString = 8, flexDTBoolean = 11 };
enum FlexSelectionMode : int { flexSelectionFree = 0, flexSelectionByRow = 1 };
enum FlexAlignment : int {
  flexAlignLeftCenter = 1,
  flexAlignCenterCenter = 4,
  flexAlignRightCenter = 7,
  flexAlignGeneral = 9,
};
enum FlexClear : int { flexClearEverything = 0, flexClearScrollable = 1 };

class FlexGrid : public Control {
 public:
  FlexGrid(Container& parent, const QString& name);
  ~FlexGrid() override;

  // Shape. Row 0 is the header when FixedRows is 1; column 0 is the row-heading column
  // when FixedCols is 1. Cells of fixed rows and columns are never edited.
  int Rows() const;
  void SetRows(int rows);
  int Cols() const;
  void SetCols(int cols);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int n);  // 0 or 1
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int n);  // 0 or 1

  // Cells. A column may be named by its key, ignoring letter case; an unknown key
  // throws std::out_of_range.
  QString TextMatrix(int row, int col) const;
  QString TextMatrix(int row, const QString& colKey) const { return TextMatrix(row, ColIndexOrThrow(colKey)); }
  void SetTextMatrix(int row, int col, const QString& text);
  void SetTextMatrix(int row, const QString& colKey, const QString& text) {
    SetTextMatrix(row, ColIndexOrThrow(colKey), text);
  }
  // The text shown in a cell (the name for a key of a combo list).
  QString DisplayText(int row, int col) const;
  double ValueMatrix(int row, int col) const;  // the cell read as a number, 0 when it is none
  void AddItem(const QString& tabSeparated, int row = -1);
  void RemoveItem(int row);
  void Clear(FlexClear what = flexClearEverything);

  // Columns.
  QString ColKey(int col) const;
  void SetColKey(int col, const QString& key);
  int ColIndex(const QString& key) const;  // -1 when no column has the key
  int ColIndexOrThrow(const QString& key) const;
  bool ColHidden(int col) const;
  void SetColHidden(int col, bool hidden);
  // A column is as wide as it is set, however narrow; a width of 0 hides it until it is given
  // a width again (ColHidden stays as set).
  int ColWidth(int col) const;  // pixels
  void SetColWidth(int col, int pixels);
  void SetColAlignment(int col, FlexAlignment a);
  FlexDataType ColDataType(int col) const;
  void SetColDataType(int col, FlexDataType type);  // Boolean: a check box per cell
  // "a|b|c" offers those texts; "#3;first|#0;second" stores the key and shows the name;
  // "..." shows a button (CellButtonClick). Empty: a plain text editor.
  QString ColComboList(int col) const;
  void SetColComboList(int col, const QString& list);
  // The column's choices served from rows, as "#key;text|..." would offer them: keyField is
  // stored, textField shown. A list of many rows is read only as far as it is looked at.
  // Setting a ColComboList ends it.
  void SetColRowSource(int col, std::shared_ptr<const RowSource> rows, const QString& keyField,
                       const QString& textField);
  void SetColFormat(int col, const QString& format);  // date display format of a date column
  void SetColEditable(int col, bool editable);  // column-level switch (on by default)
  // A column whose cells are chosen on a control the screen lays over the current cell
  // (FloatOverCell) rather than typed in the grid's own editor: Tab stops at its cells all
  // the same, keys typed on such a cell go to the control while it is shown there, and Tab
  // or Shift+Tab on the control walks on from its cell.
  void SetColOverlay(int col, Control& editor);
  Control* ColOverlay(int col) const;
  void SetRowHeightMin(int pixels);
  void SetExtendLastCol(bool on);

  // Check-box cells hold "True" or "False".
  bool CellChecked(int row, int col) const;
  void SetCellChecked(int row, int col, bool checked);

  // Colours, 0x00BBGGRR as the screens write them; a range is inclusive.
  void SetCellBackColor(int row1, int col1, int row2, int col2, unsigned bgr);
  void SetCellBackColor(int row, int col, unsigned bgr) { SetCellBackColor(row, col, row, col, bgr); }
  unsigned CellBackColor(int row, int col) const;
  void SetCellForeColor(int row1, int col1, int row2, int col2, unsigned bgr);
  void SetCellBold(int row1, int col1, int row2, int col2, bool bold);

  // Merging: with MergeCells on, a merged column shows equal neighbouring cells as one.
  void SetMergeCells(bool on);
  void SetMergeCol(int col, bool merge);
  int MergedRowSpan(int row, int col) const;  // how many rows the cell at row covers; 0 inside a span

  // The current cell and the selection.
  int Row() const;
  int Col() const;
  void SetRow(int row);
  void SetCol(int col);
  void Select(int row, int col);
  void SetSelectionMode(FlexSelectionMode mode);
  int TopRow() const;
  void ShowCell(int row, int col);
  // The cursor on the line's first cell a user types in (or chooses on its overlay) and the
  // keyboard in the grid: where a line a screen has just added is typed.
  void EnterLine(int row);

  // Editing: the screen switches Editable (often by the current column).
  FlexEditable Editable() const { return editable_; }
  void SetEditable(FlexEditable e);
  void EditCell();  // starts editing the current cell (as a typed key would)
  bool IsEditing() const;
  QString EditText() const;
  void SetEditText(const QString& text);
  void CommitEdit();  // ends an edit in progress, keeping what was typed

  // Where the current cell is, in pixels within the grid control.
  int CellLeft() const;
  int CellTop() const;
  int CellWidth() const;
  int CellHeight() const;
  // Shows another control over a cell (a button, a lookup combo, a date picker).
  void FloatOverCell(Control& c, int row, int col);
  // Esc on a column's overlay shown over the current cell, as Esc in a cell being typed: the
  // overlay goes, the cell holds again what it held when the overlay was laid over it, and
  // the keyboard is back on the cell. False when the overlay stands over no such cell.
  bool LeaveOverlay(Control& overlay);
  // Shows a small control (a "..." button) beside a cell, on the side its text ends,
  // leaving the cell itself in view.
  void FloatBesideCell(Control& c, int row, int col);

  // Background picture; answers false when the file cannot be read.
  bool SetWallPaper(const QString& file);
  bool HasWallPaper() const { return hasWallPaper_; }
  void SetSortOnHeaderClick(bool on);
  void Sort(int col, bool ascending);
  void SetRedraw(bool on);

  Event<> RowColChange;
  Event<int, int, int, int, bool&> BeforeRowColChange;  // old row, old col, new row, new col, cancel
  Event<int, int, bool&> BeforeEdit;                    // row, col, cancel
  Event<int, int> StartEdit;
  Event<int, int> AfterEdit;
  Event<int, int> CellChanged;    // a cell's text changed, by the user or by code
  Event<int, int, int&> KeyPressEdit;  // row, col, key typed in the cell editor (0 swallows)
  Event<int, int> CellButtonClick;

  QTableView* table() const;

  // Used by the grid's own pieces.
  int VbRow(int qtRow) const { return qtRow + fixedRows_; }
  int VbCol(int qtCol) const { return qtCol + fixedCols_; }
  int QtRow(int row) const { return row - fixedRows_; }
  int QtCol(int col) const { return col - fixedCols_; }
  bool CanEdit(int row, int col);
  bool ColTakesInput(int col) const;  // a cell the walk stops at: typed in, or chosen on its overlay
  bool ColEditsInCell(int col) const;  // typed in the grid's own cell editor
  void CommitEditorText(int row, int col, const QString& text);
  QStringList ComboTexts(int col) const;
  QString KeyForText(int col, const QString& text) const;
  bool ColHasChoices(int col) const;  // a list of texts or rows to choose from
  void ShowChoicesIn(int col, QComboBox& box) const;
  int ChoiceIndex(int row, int col) const;  // the cell's place among the column's choices, -1 if none
  QString KeyOfChoice(int col, int choice) const;  // the key the choice at that place stores

 private:
  struct Column {
    QString key;
    QString comboList;
    // The list read once when it is set: its names in order, and each key's name and
    // each name's key (the first entry wins where one repeats).
    QStringList comboNames;
    QHash<QString, QString> nameOfKey;
    QHash<QString, QString> keyOfName;
    // Or the choices served from rows: the fields of the key and of the shown text.
    std::shared_ptr<const RowSource> rows;
    int rowKey = -1;
    int rowText = -1;
    mutable RowLookup rowOfKey;
    mutable RowLookup rowOfText;
    FlexDataType type = flexDTString;
    QString format;
    bool merge = false;
    bool editable = true;
    Control* overlay = nullptr;
    bool hidden = false;     // by SetColHidden
    bool zeroWidth = false;  // by SetColWidth(col, 0)
  };
  Column& ColumnAt(int col);
  const Column* ColumnAt(int col) const;
  bool CellAt(int row, int col, bool create) const;  // whether the cell is there (made so when asked)
  QString ShownFor(int col, const QString& raw) const;
  void ApplyMerges();
  void ScheduleMerges();
  void RefreshShown(int col);

  FlexTable* table_;
  int fixedRows_ = 1;
  int fixedCols_ = 0;
  std::map<int, Column> columns_;
  QString corner_;
  FlexEditable editable_ = flexEDNone;
  bool mergeCells_ = false;
  bool mergePending_ = false;
  bool hasWallPaper_ = false;
  bool settingCurrent_ = false;
  int lastRow_ = -1;
  int lastCol_ = -1;
  // The cell a column's overlay was last laid over, and what it held then.
  struct Floated {
    const Control* overlay = nullptr;
    int row = -1, col = -1;
    QString text;
  } floated_;
};

}  // namespace forms
