#include <gtest/gtest.h>

#include <functional>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/TestAnswerer.h"

using namespace forms;

namespace {

class frmGrid : public Form {
 public:
  frmGrid() : Form("frmGrid") {
    Arrange("Flex");
    Flex.SetRows(1);
    Flex.SetCols(4);
    const char* keys[] = {"Acc_ID", "Acc_Name", "Value", "Done"};
    const char* heads[] = {"الكود", "الحساب", "القيمة", "تم"};
    for (int c = 0; c < 4; ++c) {
      Flex.SetColKey(c, keys[c]);
      Flex.SetTextMatrix(0, c, heads[c]);
    }
    Flex.SetColDataType(3, flexDTBoolean);
  }
  FlexGrid Flex{*this, "Flex"};
  CommandButton cmdPick{*this, "cmdPick", "..."};
};

// A cell as the view sees it, by the view's own line and column.
class ViewCell {
 public:
  ViewCell(FlexGrid& grid, int row, int col) : model_(grid.table()->model()), at_(model_->index(row, col)) {}
  QVariant data(int role) const { return model_->data(at_, role); }
  QString text() const { return data(Qt::DisplayRole).toString(); }
  QString toolTip() const { return data(Qt::ToolTipRole).toString(); }
  Qt::ItemFlags flags() const { return model_->flags(at_); }
  Qt::CheckState checkState() const { return static_cast<Qt::CheckState>(data(Qt::CheckStateRole).toInt()); }
  QBrush background() const { return data(Qt::BackgroundRole).value<QBrush>(); }
  // What the view does when the user ticks or unticks the box.
  void setCheckState(Qt::CheckState state) { model_->setData(at_, static_cast<int>(state), Qt::CheckStateRole); }

 private:
  QAbstractItemModel* model_;
  QModelIndex at_;
};

class FlexGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Show();
    f.Resize(700, 400);
  }
  void AddRows(int n) {
    for (int i = 1; i <= n; ++i) f.Flex.AddItem(QString("%1\tحساب %1\t%2\tFalse").arg(i).arg(i * 10));
  }
  TestAnswerer answerer;
  frmGrid f;
};

TEST_F(FlexGridTest, CellsByRowColumnAndKeyWithTheHeaderRowFixed) {
  EXPECT_EQ(f.Flex.Rows(), 1);
  EXPECT_EQ(f.Flex.TextMatrix(0, "acc_name"), "الحساب");  // keys ignore letter case
  AddRows(3);
  EXPECT_EQ(f.Flex.Rows(), 4);
  EXPECT_EQ(f.Flex.TextMatrix(2, "Acc_Name"), "حساب 2");
  EXPECT_EQ(f.Flex.ValueMatrix(3, 2), 30.0);
  EXPECT_EQ(f.Flex.ColIndex("Value"), 2);
  EXPECT_EQ(f.Flex.ColIndex("Nothing"), -1);
  EXPECT_THROW(f.Flex.TextMatrix(1, "Nothing"), std::out_of_range);
  EXPECT_THROW(f.Flex.TextMatrix(4, 0), std::out_of_range);
  f.Flex.RemoveItem(1);
  EXPECT_EQ(f.Flex.Rows(), 3);
  EXPECT_EQ(f.Flex.TextMatrix(1, 0), "2");
  f.Flex.AddItem("9\tمدرج", 1);
  EXPECT_EQ(f.Flex.TextMatrix(1, 1), "مدرج");
  f.Flex.SetRows(6);
  EXPECT_EQ(f.Flex.TextMatrix(5, 1), "");

  // Clearing the scrollable cells keeps the header and the rows.
  f.Flex.Clear(flexClearScrollable);
  EXPECT_EQ(f.Flex.Rows(), 6);
  EXPECT_EQ(f.Flex.TextMatrix(0, 1), "الحساب");
  EXPECT_EQ(f.Flex.TextMatrix(1, 1), "");
}

TEST_F(FlexGridTest, HiddenColumnsWidthsAndFixedColumn) {
  f.Flex.SetColHidden(0, true);
  EXPECT_TRUE(f.Flex.ColHidden(0));
  f.Flex.SetColWidth(1, 180);
  EXPECT_EQ(f.Flex.ColWidth(1), 180);
  // A column is as narrow as it is set, not as wide as the font's widest glyph; a width of 0
  // hides it until it has a width again, and a column hidden as such stays hidden whatever
  // its width.
  QHeaderView* header = f.Flex.table()->horizontalHeader();
  struct Step {
    int col;
    int width;      // -1: no width set
    int hide;       // -1: left, else SetColHidden
    int shownWidth; // 0: not shown
    bool colHidden;
  };
  const Step steps[] = {
      {1, 30, -1, 30, false}, {1, 8, -1, 8, false},   {1, 0, -1, 0, false},   {1, -1, 0, 0, false},
      {1, 120, -1, 120, false}, {2, 0, -1, 0, false}, {2, -1, 1, 0, true},    {2, 90, -1, 0, true},
      {2, -1, 0, 90, false},  {1, 180, -1, 180, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "col " << s.col << " width " << s.width << " hide " << s.hide);
    if (s.width >= 0) f.Flex.SetColWidth(s.col, s.width);
    if (s.hide >= 0) f.Flex.SetColHidden(s.col, s.hide == 1);
    EXPECT_EQ(f.Flex.ColWidth(s.col), s.shownWidth);
    EXPECT_EQ(f.Flex.ColHidden(s.col), s.colHidden);
    EXPECT_EQ(header->isSectionHidden(s.col), s.shownWidth == 0);
    EXPECT_EQ(header->sectionSize(s.col), s.shownWidth);
  }
  f.Flex.SetFixedCols(1);
  EXPECT_EQ(f.Flex.Cols(), 4);
  AddRows(1);
  f.Flex.SetTextMatrix(1, 0, "1");
  EXPECT_EQ(f.Flex.TextMatrix(1, 0), "1");  // the row-heading column
  EXPECT_EQ(f.Flex.TextMatrix(1, 1), "حساب 1");
}

TEST_F(FlexGridTest, WithoutAFixedRowEveryRowHoldsData) {
  AddRows(1);
  f.Flex.SetFixedRows(0);
  EXPECT_EQ(f.Flex.Rows(), 2);
  EXPECT_EQ(f.Flex.TextMatrix(0, 1), "الحساب");  // the old header is a data row now
  EXPECT_EQ(f.Flex.TextMatrix(1, 1), "حساب 1");
  f.Flex.SetTextMatrix(0, 2, "5");
  EXPECT_EQ(f.Flex.ValueMatrix(0, 2), 5.0);
  f.Flex.SetFixedRows(1);
  EXPECT_EQ(f.Flex.Rows(), 2);
  EXPECT_EQ(f.Flex.TextMatrix(0, 2), "5");
  EXPECT_EQ(f.Flex.TextMatrix(1, 1), "حساب 1");
}

TEST_F(FlexGridTest, ComboListCellsStoreTheKeyAndShowTheName) {
  f.Flex.SetColComboList(1, "#3;الصندوق|#0;البنك|");
  AddRows(1);
  f.Flex.SetTextMatrix(1, 1, "0");
  EXPECT_EQ(f.Flex.TextMatrix(1, 1), "0");
  EXPECT_EQ(f.Flex.DisplayText(1, 1), "البنك");
  EXPECT_EQ(f.Flex.ComboTexts(1), (QStringList{"الصندوق", "البنك"}));

  // Picking a name in the cell's list stores its key.
  f.Flex.SetEditable(flexEDKbdMouse);
  std::vector<std::pair<int, int>> afterEdit;
  f.Flex.AfterEdit += [&](int r, int c) { afterEdit.push_back({r, c}); };
  f.Flex.Select(1, 1);
  f.Flex.EditCell();
  ASSERT_TRUE(f.Flex.IsEditing());
  f.Flex.SetEditText("الصندوق");
  f.Flex.CommitEdit();
  EXPECT_FALSE(f.Flex.IsEditing());
  EXPECT_EQ(f.Flex.TextMatrix(1, 1), "3");
  EXPECT_EQ(f.Flex.DisplayText(1, 1), "الصندوق");
  EXPECT_EQ(afterEdit, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(FlexGridTest, ChoicesServedFromRowsAreReadOnlyAsTheyAreLookedAt) {
  // A column of a long list (every donor) served from rows: the same choices as the
  // "#key;text" list, with nothing read until a cell or the cell's list shows a row.
  class CountedRows : public TableRowSource {
   public:
    using TableRowSource::TableRowSource;
    QString Text(int row, int field) const override {
      ++reads;
      return TableRowSource::Text(row, field);
    }
    mutable int reads = 0;
  };
  auto rows = std::make_shared<CountedRows>(QStringList{"Person_ID", "Person_Name"},
                                            std::vector<QStringList>{{"3", "الصندوق"}, {"0", "البنك"}, {"7", "البنك"}});
  f.Flex.SetColRowSource(1, rows, "person_id", "Person_Name");
  EXPECT_EQ(rows->reads, 0);
  AddRows(1);
  f.Flex.SetTextMatrix(1, 1, "0");
  EXPECT_EQ(f.Flex.TextMatrix(1, 1), "0");
  EXPECT_EQ(f.Flex.DisplayText(1, 1), "البنك");
  EXPECT_EQ(f.Flex.ComboTexts(1), (QStringList{"الصندوق", "البنك", "البنك"}));
  EXPECT_EQ(f.Flex.KeyForText(1, "البنك"), "0") << "the first row of a name is the one chosen";
  f.Flex.SetTextMatrix(1, 1, "9");
  EXPECT_EQ(f.Flex.DisplayText(1, 1), "9") << "a key no row holds shows as it is";

  // The cell's list opens on the cell's row; picking a name stores its key.
  f.Flex.SetTextMatrix(1, 1, "7");
  f.Flex.SetEditable(flexEDKbdMouse);
  f.Flex.Select(1, 1);
  f.Flex.EditCell();
  ASSERT_TRUE(f.Flex.IsEditing());
  EXPECT_EQ(f.Flex.EditText(), "البنك");
  f.Flex.SetEditText("الصندوق");
  f.Flex.CommitEdit();
  EXPECT_EQ(f.Flex.TextMatrix(1, 1), "3");
  EXPECT_EQ(f.Flex.DisplayText(1, 1), "الصندوق");

  // A list set afterwards takes the rows' place.
  f.Flex.SetColComboList(1, "#3;خزينة|");
  EXPECT_EQ(f.Flex.DisplayText(1, 1), "خزينة");
  EXPECT_EQ(f.Flex.ComboTexts(1), (QStringList{"خزينة"}));
}

// Two rows of one name: the cell's list opens on the cell's own row, and leaving it, or
// choosing the second of the name, keeps that row's key, never the first row's of the name.
TEST_F(FlexGridTest, ARowChosenInACellsListStoresItsOwnKeyWhereNamesRepeat) {
  AddRows(1);
  f.Flex.SetEditable(flexEDKbdMouse);
  auto rows = std::make_shared<TableRowSource>(QStringList{"Person_ID", "Person_Name"},
                                               std::vector<QStringList>{{"3", "الصندوق"}, {"0", "البنك"}, {"7", "البنك"}});
  struct Case {
    const char* what;
    std::function<void()> list;
  };
  const Case lists[] = {{"rows", [&] { f.Flex.SetColRowSource(1, rows, "Person_ID", "Person_Name"); }},
                        {"a key;name list", [&] { f.Flex.SetColComboList(1, "#3;الصندوق|#0;البنك|#7;البنك"); }}};
  auto openList = [&]() -> QComboBox* {
    for (auto* box : f.Flex.table()->viewport()->findChildren<QComboBox*>())
      if (box->isVisible()) return box;
    return nullptr;
  };
  for (const Case& c : lists) {
    SCOPED_TRACE(c.what);
    c.list();
    f.Flex.SetTextMatrix(1, 1, "7");
    f.Flex.Select(1, 1);
    f.Flex.EditCell();
    ASSERT_TRUE(f.Flex.IsEditing());
    QComboBox* box = openList();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentIndex(), 2);
    f.Flex.CommitEdit();
    EXPECT_EQ(f.Flex.TextMatrix(1, 1), "7") << "left as it opened";

    f.Flex.SetTextMatrix(1, 1, "3");
    f.Flex.EditCell();
    box = openList();
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(2);
    f.Flex.CommitEdit();
    EXPECT_EQ(f.Flex.TextMatrix(1, 1), "7") << "the second of the name chosen";
    EXPECT_EQ(f.Flex.DisplayText(1, 1), "البنك");
  }
}

TEST_F(FlexGridTest, EditingIsSwitchedByTheScreenAndFilteredByKey) {
  AddRows(2);
  f.Flex.Select(1, 2);
  f.Flex.EditCell();
  EXPECT_FALSE(f.Flex.IsEditing());  // Editable none

  // The screen allows editing of the value column only.
  f.Flex.SetEditable(flexEDKbdMouse);
  f.Flex.BeforeEdit += [&](int, int col, bool& cancel) { cancel = col != 2; };
  f.Flex.KeyPressEdit += [](int, int, int& key) {
    if (!(key >= '0' && key <= '9') && key != '.' && key != 8 && key != 13) key = 0;
  };
  f.Flex.Select(1, 1);
  f.Flex.EditCell();
  EXPECT_FALSE(f.Flex.IsEditing());
  f.Flex.Select(1, 2);
  f.Flex.EditCell();
  ASSERT_TRUE(f.Flex.IsEditing());
  auto* editor = f.Flex.table()->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "1a2.5x");
  EXPECT_EQ(f.Flex.EditText(), "12.5");
  f.Flex.CommitEdit();
  EXPECT_EQ(f.Flex.TextMatrix(1, 2), "12.5");
}

// What is typed into a cell stands where the cell shows its text: in a right-to-left grid a
// figure is typed at the right of its cell, not at the left where a line of digits alone
// would put it; a column aligned on purpose keeps its side while typed.
TEST_F(FlexGridTest, ACellEditorTypesWhereTheCellShowsItsText) {
  ASSERT_EQ(f.Flex.table()->layoutDirection(), Qt::RightToLeft);
  AddRows(1);
  f.Flex.SetEditable(flexEDKbdMouse);
  f.Flex.SetColAlignment(0, flexAlignLeftCenter);
  f.Flex.SetColAlignment(1, flexAlignRightCenter);
  const struct {
    int col;
    Qt::Alignment side;
  } cases[] = {{2, Qt::AlignRight}, {0, Qt::AlignLeft}, {1, Qt::AlignRight}};
  for (const auto& c : cases) {
    f.Flex.Select(1, c.col);
    f.Flex.EditCell();
    ASSERT_TRUE(f.Flex.IsEditing()) << c.col;
    auto* editor = f.Flex.table()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << c.col;
    // The side fixed whatever the text: a line of digits left to itself stands at the left.
    EXPECT_TRUE(editor->alignment() & Qt::AlignAbsolute) << c.col;
    EXPECT_EQ(editor->alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter), c.side) << c.col;
    f.Flex.CommitEdit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the editor is gone
  }
}

TEST_F(FlexGridTest, CellChangedOnlyWhenTheContentChanges) {
  AddRows(1);
  std::vector<std::pair<int, int>> changed;
  f.Flex.CellChanged += [&](int r, int c) { changed.push_back({r, c}); };
  f.Flex.SetTextMatrix(1, "Value", "15");
  f.Flex.SetTextMatrix(1, "Value", "15");
  f.Flex.SetTextMatrix(1, "Value", "16");
  EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}}));
}

TEST_F(FlexGridTest, CheckBoxCellsHoldTrueOrFalse) {
  AddRows(1);
  ViewCell item(f.Flex, 0, 3);
  ASSERT_TRUE(item.data(Qt::DisplayRole).isValid());
  EXPECT_TRUE(item.flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(item.checkState(), Qt::Unchecked);
  f.Flex.SetCellChecked(1, 3, true);
  EXPECT_EQ(f.Flex.TextMatrix(1, "Done"), "True");
  EXPECT_EQ(item.checkState(), Qt::Checked);

  // A user's tick counts only while the grid may be edited.
  item.setCheckState(Qt::Unchecked);
  EXPECT_EQ(f.Flex.TextMatrix(1, 3), "True");
  EXPECT_EQ(item.checkState(), Qt::Checked);
  f.Flex.SetEditable(flexEDKbdMouse);
  int edits = 0;
  f.Flex.AfterEdit += [&](int, int) { ++edits; };
  item.setCheckState(Qt::Unchecked);
  EXPECT_EQ(f.Flex.TextMatrix(1, 3), "False");
  EXPECT_FALSE(f.Flex.CellChecked(1, 3));
  EXPECT_EQ(edits, 1);
}

// Clearing unticks the check-box cells and leaves the text cells without a check box.
TEST_F(FlexGridTest, ClearShowsCheckBoxesOnlyInCheckBoxColumns) {
  AddRows(2);
  f.Flex.SetCellChecked(2, 3, true);
  for (FlexClear what : {flexClearScrollable, flexClearEverything}) {
    f.Flex.Clear(what);
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 3; ++c) {
        ViewCell item(f.Flex, r, c);
        ASSERT_TRUE(item.data(Qt::DisplayRole).isValid()) << "row " << r << " col " << c;
        EXPECT_FALSE(item.data(Qt::CheckStateRole).isValid()) << "row " << r << " col " << c;
      }
      EXPECT_EQ(ViewCell(f.Flex, r, 3).checkState(), Qt::Unchecked);
    }
  }
}

TEST_F(FlexGridTest, ColoursMergesAndCurrentCellEvents) {
  AddRows(4);
  f.Flex.SetCellBackColor(2, 0, 3, 3, vbRed);
  EXPECT_EQ(f.Flex.CellBackColor(2, 1), vbRed);
  EXPECT_EQ(f.Flex.CellBackColor(3, 3), vbRed);
  EXPECT_EQ(f.Flex.CellBackColor(1, 1), vbWhite);
  EXPECT_EQ(ViewCell(f.Flex, 1, 1).background().color(), QColor(255, 0, 0));

  f.Flex.SetTextMatrix(2, 1, "حساب 1");
  f.Flex.SetTextMatrix(3, 1, "حساب 1");
  f.Flex.SetMergeCells(true);
  f.Flex.SetMergeCol(1, true);
  EXPECT_EQ(f.Flex.MergedRowSpan(1, 1), 3);
  EXPECT_EQ(f.Flex.MergedRowSpan(2, 1), 0);
  EXPECT_EQ(f.Flex.MergedRowSpan(4, 1), 1);
  EXPECT_EQ(f.Flex.MergedRowSpan(1, 2), 1);  // not a merged column
  QCoreApplication::processEvents();
  EXPECT_EQ(f.Flex.table()->rowSpan(0, 1), 3);

  int changes = 0;
  f.Flex.RowColChange += [&] { ++changes; };
  f.Flex.Select(2, 2);
  EXPECT_EQ(f.Flex.Row(), 2);
  EXPECT_EQ(f.Flex.Col(), 2);
  bool refuse = true;
  f.Flex.BeforeRowColChange += [&](int, int, int, int, bool& cancel) { cancel = refuse; };
  f.Flex.Select(4, 2);
  EXPECT_EQ(f.Flex.Row(), 2);
  refuse = false;
  f.Flex.SetRow(4);
  EXPECT_EQ(f.Flex.Row(), 4);
  EXPECT_EQ(changes, 2);
}

TEST_F(FlexGridTest, HeaderClickSortsWhereTheScreenAllowsIt) {
  AddRows(3);
  f.Flex.SetTextMatrix(2, "Acc_Name", "أ");
  f.Flex.SetTextMatrix(3, "Value", "100");  // 100 sorts after 20, as a number
  f.Flex.Sort(1, true);
  EXPECT_EQ(f.Flex.TextMatrix(1, "Acc_Name"), "أ");
  f.Flex.SetSortOnHeaderClick(true);
  emit f.Flex.table()->horizontalHeader()->sectionClicked(2);
  EXPECT_EQ(f.Flex.TextMatrix(1, "Value"), "10");
  emit f.Flex.table()->horizontalHeader()->sectionClicked(2);  // again: the other way
  EXPECT_EQ(f.Flex.TextMatrix(1, "Value"), "100");
  EXPECT_EQ(f.Flex.TextMatrix(0, "Value"), "القيمة");  // the header row stays
}

TEST_F(FlexGridTest, WallPaperAndAButtonOverACell) {
  QTemporaryDir dir;
  const QString pic = dir.filePath("wall.jpg");
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(Qt::yellow);
  ASSERT_TRUE(img.save(pic, "JPG"));
  EXPECT_FALSE(f.Flex.SetWallPaper(dir.filePath("missing.jpg")));
  EXPECT_FALSE(f.Flex.HasWallPaper());
  EXPECT_TRUE(f.Flex.SetWallPaper(pic));
  EXPECT_TRUE(f.Flex.HasWallPaper());

  AddRows(3);
  f.Flex.Select(2, 1);
  EXPECT_GT(f.Flex.CellWidth(), 0);
  EXPECT_GT(f.Flex.CellHeight(), 0);
  f.Flex.FloatOverCell(f.cmdPick, 2, 1);
  const QRect cell = f.Flex.table()->visualRect(f.Flex.table()->model()->index(1, 1));
  const QPoint cellOnForm = f.Flex.table()->viewport()->mapTo(f.Body(), cell.topLeft());
  EXPECT_EQ(f.cmdPick.widget()->geometry().topLeft(), cellOnForm);
  EXPECT_TRUE(f.cmdPick.widget()->isVisible());
}

TEST_F(FlexGridTest, ASmallButtonStandsBesideItsCellLeavingTheCellInView) {
  AddRows(3);
  f.Flex.FloatBesideCell(f.cmdPick, 2, 1);
  const QRect cell = f.Flex.table()->visualRect(f.Flex.table()->model()->index(1, 1));
  const QRect cellOnForm(f.Flex.table()->viewport()->mapTo(f.Body(), cell.topLeft()), cell.size());
  const QRect button = f.cmdPick.widget()->geometry();
  EXPECT_FALSE(button.intersects(cellOnForm));
  EXPECT_EQ(button.right() + 1, cellOnForm.left());  // on the left of the cell, right to left
  EXPECT_EQ(button.top(), cellOnForm.top());
  EXPECT_EQ(button.height(), cellOnForm.height());
}

TEST_F(FlexGridTest, TabWalksTheCellsThatTakeInputLineByLine) {
  AddRows(2);
  f.Flex.SetColEditable(0, false);
  f.Flex.SetColHidden(3, true);
  f.Flex.SetEditable(flexEDKbdMouse);
  int downs = 0;
  f.Flex.KeyDown += [&](int& key, int) {
    if (key != vbKeyDown || f.Flex.Row() != f.Flex.Rows() - 1) return;
    ++downs;
    if (downs == 1) f.Flex.AddItem("");  // this screen adds one line, once
  };
  f.Flex.Select(1, 1);
  f.Flex.SetFocus();
  QTest::keyClick(f.Flex.table(), Qt::Key_Tab);
  EXPECT_EQ(std::make_pair(f.Flex.Row(), f.Flex.Col()), std::make_pair(1, 2));
  // From a line's last cell (the hidden and the read-only columns passed over) to the
  // next line's first cell.
  QTest::keyClick(f.Flex.table(), Qt::Key_Tab);
  EXPECT_EQ(std::make_pair(f.Flex.Row(), f.Flex.Col()), std::make_pair(2, 1));
  QTest::keyClick(f.Flex.table(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(std::make_pair(f.Flex.Row(), f.Flex.Col()), std::make_pair(1, 2));
  // Past the last line no line is added, even where the screen adds one on the down arrow
  // there: the walk ends and the keyboard leaves the grid.
  f.Flex.Select(2, 2);
  QTest::keyClick(f.Flex.table(), Qt::Key_Tab);
  EXPECT_EQ(downs, 0);
  EXPECT_EQ(f.Flex.Rows(), 3);
  EXPECT_EQ(std::make_pair(f.Flex.Row(), f.Flex.Col()), std::make_pair(2, 2));
}

// A grid whose screen adds lines with a button of its own: Tab from the last cell of the
// last line goes on to that button, whether the cell was being typed in or not, and
// Shift+Tab comes back to the cell; Shift+Tab from the first cell leaves the grid too.
TEST_F(FlexGridTest, TabPastTheLastLineLeavesTheGridWhereTheScreenAddsNoLine) {
  AddRows(2);
  f.Flex.SetColEditable(0, false);
  f.Flex.SetColHidden(3, true);
  f.Flex.SetEditable(flexEDKbdMouse);
  f.Body()->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Body()->window()));
  const auto at = [&] { return std::make_pair(f.Flex.Row(), f.Flex.Col()); };
  const auto focused = [] { return QApplication::focusWidget(); };

  f.Flex.Select(2, 2);
  f.Flex.SetFocus();
  keyboard::TypeArabic(QStringLiteral("٧٥"));
  ASSERT_TRUE(f.Flex.IsEditing());
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(f.Flex.TextMatrix(2, 2), QStringLiteral("٧٥")) << "what was typed is kept";
  EXPECT_EQ(focused(), f.cmdPick.widget()) << "Tab while typing in the last cell";
  EXPECT_EQ(f.Flex.Rows(), 3) << "no line of its own";

  keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(f.Flex.table()->hasFocus());
  EXPECT_EQ(at(), std::make_pair(2, 2));
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(focused(), f.cmdPick.widget()) << "Tab on the last cell, not typing";

  f.Flex.Select(1, 1);
  f.Flex.SetFocus();
  keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_FALSE(f.Flex.table()->hasFocus()) << "Shift+Tab before the first cell";
  EXPECT_EQ(f.Flex.Rows(), 3);
}

// A list the user only picks a line of (no cell takes typing) is left by one Tab or one
// Shift+Tab, whatever line is chosen: walking its cells took a Tab for each cell of each line
// before the buttons beside it were reached.
TEST_F(FlexGridTest, OneTabLeavesAListThatTakesNoTyping) {
  AddRows(3);
  f.Flex.SetEditable(flexEDNone);
  f.Flex.SetSelectionMode(flexSelectionByRow);
  f.Body()->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Body()->window()));
  for (const bool forward : {true, false}) {
    f.Flex.Select(2, 1);
    f.Flex.SetFocus();
    ASSERT_TRUE(f.Flex.table()->hasFocus());
    keyboard::PressFocused(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    EXPECT_FALSE(f.Flex.table()->hasFocus()) << (forward ? "Tab" : "Shift+Tab");
    EXPECT_EQ(f.Flex.Row(), 2) << "the line chosen stays chosen";
  }
}

// A grid worked by keys alone, as an Arabic layout types them: Tab and Shift+Tab stop at
// every cell that takes input, a cell chosen on a control the screen lays over it included,
// and walk on from that control; a key typed on a cell starts its edit; letters typed on a
// cell with a list choose in the list.
TEST_F(FlexGridTest, KeysAloneWalkTypeAndChooseInEveryCell) {
  AddRows(2);
  TextBox over(f, "txtOver");
  over.SetVisible(false);
  f.Flex.SetColEditable(0, false);
  f.Flex.SetColOverlay(0, over);
  f.Flex.SetColComboList(1, "#1;صندوق|#2;بنك|#3;خزينة");
  f.Flex.SetEditable(flexEDKbdMouse);
  // The screen lays its control over the first column's cells, as the item screens do.
  f.Flex.RowColChange += [&] {
    if (f.Flex.Col() != 0) {
      over.SetVisible(false);
      return;
    }
    f.Flex.FloatOverCell(over, f.Flex.Row(), 0);
    over.SetFocus();
  };
  f.Body()->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Body()->window()));
  const auto at = [&] { return std::make_pair(f.Flex.Row(), f.Flex.Col()); };
  const auto overHasFocus = [&] { return QApplication::focusWidget() == over.widget(); };

  f.Flex.Select(1, 2);
  f.Flex.SetFocus();
  keyboard::TypeArabic(QStringLiteral("75"));
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(f.Flex.TextMatrix(1, 2), "75") << "digits typed on a cell, its first one included";
  EXPECT_EQ(at(), std::make_pair(1, 3));
  f.Flex.CommitEdit();
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(at(), std::make_pair(2, 0)) << "the cell chosen on its overlay is a stop of the walk";
  ASSERT_TRUE(overHasFocus());
  keyboard::TypeArabic(QStringLiteral("نص"));
  EXPECT_EQ(over.Text(), QStringLiteral("نص"));
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(at(), std::make_pair(2, 1)) << "Tab on the overlay walks on";
  EXPECT_TRUE(f.Flex.table()->hasFocus());
  EXPECT_FALSE(over.Visible());
  keyboard::TypeArabic(QStringLiteral("خ"));
  ASSERT_TRUE(f.Flex.IsEditing()) << "a letter typed on a list cell opens its list";
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(f.Flex.TextMatrix(2, 1), "3") << "the entry the letter begins";
  EXPECT_EQ(at(), std::make_pair(2, 2));
  f.Flex.CommitEdit();

  // Back the same way: the overlay again, and from it to the line before.
  keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(at(), std::make_pair(2, 1));
  f.Flex.CommitEdit();
  keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(at(), std::make_pair(2, 0));
  ASSERT_TRUE(overHasFocus());
  keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(at(), std::make_pair(1, 3));

  // A key typed on the overlay's cell while the grid holds the focus goes to the overlay.
  f.Flex.Select(1, 0);
  f.Flex.SetFocus();
  ASSERT_TRUE(over.Visible());
  over.SetText(QString());
  f.Flex.SetFocus();
  keyboard::TypeArabic(QStringLiteral("م"));
  EXPECT_EQ(over.Text(), QStringLiteral("م"));
  EXPECT_EQ(f.Flex.TextMatrix(1, 0), "1") << "the grid's own cell is not typed in";
}

// Letters typed on a cell's list find a name written with an alef with hamza by the plain
// alef an Arabic layout (or a name box) gives, and Arabic-Indic digits find a number: a list
// of texts and a list served from rows alike.
TEST_F(FlexGridTest, TypedLettersFindNamesWithHamzaAndDigitsFindNumbersInACellsList) {
  AddRows(1);
  f.Flex.SetColComboList(1, "#1;بنك مصر|#2;أغذية دار الامل|#3;5501 صندوق|#4;5502 خزينة|#5;إيجار|#6;بنك القاهرة");
  f.Flex.SetColRowSource(2,
                         std::make_shared<TableRowSource>(QStringList{"Acc_ID", "Acc_Name"},
                                                          std::vector<QStringList>{{"10", "بنك مصر"},
                                                                                   {"11", "أغذية دار الامل"},
                                                                                   {"12", "5502"},
                                                                                   {"13", "آلات"},
                                                                                   {"14", "بنك القاهرة"}}),
                         "Acc_ID", "Acc_Name");
  f.Flex.SetEditable(flexEDKbdMouse);
  f.Body()->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Body()->window()));
  const struct {
    int col;
    const char* typed;
    const char* stored;
  } cases[] = {
      {1, "اغ", "2"}, {1, "أغ", "2"}, {1, "٥٥٠٢", "4"}, {1, "٥٥٠١", "3"}, {1, "اي", "5"}, {1, "بن", "1"},
      {2, "اغ", "11"}, {2, "٥٥٠", "12"}, {2, "ال", "13"}, {2, "ب", "10"},
      // A space is one of the letters of a name of two words, not the key that opens the list.
      {1, "بنك ا", "6"}, {2, "بنك ا", "14"},
  };
  for (const auto& c : cases) {
    f.Flex.SetTextMatrix(1, c.col, QString());
    f.Flex.Select(1, c.col);
    f.Flex.SetFocus();
    keyboard::TypeArabic(QString::fromUtf8(c.typed));
    ASSERT_TRUE(f.Flex.IsEditing()) << c.typed;
    f.Flex.CommitEdit();
    EXPECT_EQ(f.Flex.TextMatrix(1, c.col), QString::fromLatin1(c.stored)) << c.col << " " << c.typed;
  }
}

// F4 and Alt+Down on a cell chosen from a list open the list there, as on a list box.
TEST_F(FlexGridTest, F4OrAltDownOpensACellsList) {
  AddRows(1);
  f.Flex.SetColComboList(1, "#1;صندوق|#2;بنك");
  f.Flex.SetEditable(flexEDKbdMouse);
  f.Body()->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Body()->window()));
  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}};
  for (const auto& [key, modifiers] : keys) {
    f.Flex.Select(1, 1);
    f.Flex.SetFocus();
    keyboard::PressFocused(key, modifiers);
    ASSERT_TRUE(f.Flex.IsEditing()) << key;
    QComboBox* list = nullptr;
    for (QComboBox* c : f.Flex.table()->viewport()->findChildren<QComboBox*>())
      if (c->isVisible()) list = c;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->view()->isVisible()) << "the list is open";
    list->hidePopup();
    f.Flex.CommitEdit();
  }
  f.Flex.Select(1, 2);
  f.Flex.SetFocus();
  keyboard::PressFocused(Qt::Key_F4);
  EXPECT_FALSE(f.Flex.IsEditing()) << "a cell typed in opens nothing";
}

TEST_F(FlexGridTest, CellEditorsOpenAndCloseWithoutQtWarnings) {
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
    if (type != QtDebugMsg && type != QtInfoMsg && !m.startsWith(QLatin1String("This plugin"))) warnings << m;
  });
  AddRows(2);
  f.Flex.SetColComboList(1, "#3;الصندوق|#0;البنك|");
  f.Flex.SetColComboList(0, "...");
  f.Flex.SetEditable(flexEDKbdMouse);
  f.Flex.SetFocus();
  for (int col : {0, 1, 2}) {
    f.Flex.Select(1, col);
    f.Flex.EditCell();
    EXPECT_TRUE(f.Flex.IsEditing()) << col;
    f.Flex.CommitEdit();
    f.Flex.Select(2, col);
    f.Flex.EditCell();
    QWidget* editor = nullptr;
    for (QWidget* w : f.Flex.table()->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible()) editor = w;
    ASSERT_NE(editor, nullptr) << col;
    if (editor->focusProxy()) editor = editor->focusProxy();
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
  }
  qInstallMessageHandler(previous);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(FlexGridTest, ANumberFormatShowsAmountsGroupedAndKeepsTheStoredText) {
  AddRows(1);
  f.Flex.SetColFormat(2, "#,##0.00##");
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"3000", "3,000.00"},          {"1500.5", "1,500.50"},   {"-1234567.125", "-1,234,567.125"},
      {"12.34567", "12.3457"},       {"999.99999", "1,000.00"}, {"7.1000", "7.10"},
      {"1,5", "1,5"},                {"abc", "abc"},            {"", ""},
  };
  for (const auto& c : cases) {
    f.Flex.SetTextMatrix(1, 2, c.stored);
    EXPECT_EQ(f.Flex.TextMatrix(1, 2), QString::fromUtf8(c.stored)) << c.stored;
    EXPECT_EQ(f.Flex.DisplayText(1, 2), QString::fromUtf8(c.shown)) << c.stored;
    EXPECT_EQ(ViewCell(f.Flex, 0, 2).text(), QString::fromUtf8(c.shown)) << c.stored;
  }
  f.Flex.SetColFormat(2, "#,##0");
  f.Flex.SetTextMatrix(1, 2, "25000.4");
  EXPECT_EQ(f.Flex.DisplayText(1, 2), "25,000");
  f.Flex.SetColFormat(2, "dd/MM/yyyy");
  f.Flex.SetTextMatrix(1, 2, "2026-06-01");
  EXPECT_EQ(f.Flex.DisplayText(1, 2), "01/06/2026") << "a date format still shows dates";
}

// Thousands of rows written with redrawing off: the view is told once, and then shows
// every cell and row heading as written; a single write with redrawing on is told at once.
TEST_F(FlexGridTest, RowsWrittenWithRedrawOffReachTheViewWhenItIsSwitchedOn) {
  f.Flex.SetFixedCols(1);
  f.Flex.SetColFormat(2, "#,##0.00");
  f.Flex.SetColComboList(1, "#3;الصندوق|#0;البنك|");
  QSignalSpy cells(f.Flex.table()->model(), &QAbstractItemModel::dataChanged);
  QSignalSpy headings(f.Flex.table()->model(), &QAbstractItemModel::headerDataChanged);
  f.Flex.SetRedraw(false);
  f.Flex.SetRows(3001);
  for (int r = 1; r <= 3000; ++r) {
    f.Flex.SetTextMatrix(r, 0, QString::number(r));
    f.Flex.SetTextMatrix(r, 1, r % 2 ? "3" : "0");
    f.Flex.SetTextMatrix(r, 2, QString::number(r * 1000));
  }
  EXPECT_EQ(cells.count(), 0);
  EXPECT_EQ(headings.count(), 0);
  f.Flex.SetRedraw(true);
  EXPECT_EQ(cells.count(), 1);
  EXPECT_GE(headings.count(), 1);
  EXPECT_EQ(f.Flex.table()->model()->headerData(2999, Qt::Vertical).toString(), "3000");
  EXPECT_EQ(ViewCell(f.Flex, 0, 0).text(), "الصندوق");
  EXPECT_EQ(ViewCell(f.Flex, 1, 0).text(), "البنك");
  EXPECT_EQ(ViewCell(f.Flex, 2999, 1).text(), "3,000,000.00");
  EXPECT_EQ(f.Flex.TextMatrix(3000, 2), "3000000");
  cells.clear();
  f.Flex.SetTextMatrix(5, 2, "12");
  EXPECT_EQ(cells.count(), 1);
  EXPECT_EQ(ViewCell(f.Flex, 4, 1).text(), "12.00");
  EXPECT_EQ(ViewCell(f.Flex, 4, 1).toolTip(), "12.00") << "a cell's tip is its shown text";
  f.Flex.SetTextMatrix(5, 2, "12");
  EXPECT_EQ(cells.count(), 1) << "the same text again changes nothing";
}

// Texts written over again and again, long and short, empty and null, read back as written
// while lines are added, removed and sorted; a cell's colour goes with its line.
TEST_F(FlexGridTest, TextsWrittenOverAndMovedReadBackAsWritten) {
  const int lines = 120;
  std::vector<QStringList> expected(lines, QStringList{QString(), QString(), QString()});
  f.Flex.SetRows(lines + 1);
  auto write = [&](int line, int col, const QString& text) {
    f.Flex.SetTextMatrix(line + 1, col, text);
    expected[static_cast<size_t>(line)][col] = text;
  };
  auto check = [&](const char* when) {
    ASSERT_EQ(f.Flex.Rows(), static_cast<int>(expected.size()) + 1) << when;
    for (size_t line = 0; line < expected.size(); ++line)
      for (int col = 0; col < 3; ++col) {
        const QString& want = expected[line][col];
        const QString got = f.Flex.TextMatrix(static_cast<int>(line) + 1, col);
        ASSERT_EQ(got, want) << when << ": line " << line << " col " << col;
        ASSERT_EQ(got.isNull(), want.isNull()) << when << ": line " << line << " col " << col;
      }
  };
  const QString longText = QString(10000, QChar(0x0628)) + "نهاية";
  for (int round = 0; round < 40; ++round)
    for (int line = 0; line < lines; ++line) {
      write(line, 0, QString::number((line * 37 + round) % lines));
      write(line, 1, QString("حساب %1 دورة %2").arg(line).arg(round));
      write(line, 2, line % 7 == 0 ? longText : QString::number(line * round));
    }
  write(3, 1, QString());
  write(4, 1, "x");
  write(4, 1, "");
  check("written over");
  EXPECT_TRUE(f.Flex.TextMatrix(4, 1).isNull());
  EXPECT_TRUE(f.Flex.TextMatrix(5, 1).isEmpty());

  f.Flex.AddItem("900\tمدرج\t5", 6);
  expected.insert(expected.begin() + 5, QStringList{"900", "مدرج", "5"});
  f.Flex.RemoveItem(2);
  expected.erase(expected.begin() + 1);
  check("a line added and one removed");

  const QString keyOfRed = f.Flex.TextMatrix(10, 0);
  f.Flex.SetCellBackColor(10, 1, vbRed);
  f.Flex.Sort(0, true);
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a[0].toDouble() < b[0].toDouble(); });
  check("sorted");
  for (int r = 1; r < f.Flex.Rows(); ++r)
    EXPECT_EQ(f.Flex.CellBackColor(r, 1), f.Flex.TextMatrix(r, 0) == keyOfRed ? vbRed : vbWhite) << r;

  f.Flex.Clear(flexClearScrollable);
  for (auto& line : expected) line = QStringList{QString(), QString(), QString()};
  check("cleared");
}

}  // namespace
