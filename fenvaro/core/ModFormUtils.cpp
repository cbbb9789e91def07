#include "ModFormUtils.h"

#include <QLineEdit>
#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <array>

#include "ModDataBase.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"
#include "forms/MsgBox.h"
#include "vb/err.h"
#include "vb/functions.h"

namespace fenvaro::core {

using namespace forms;

namespace {

// The symbols no typed name holds: the alefs with hamza or madda, ASCII punctuation and
// symbols with the apostrophe, the division and multiplication signs, the Arabic
// semicolon, the single quotation marks, the Arabic vowel marks and question mark.
constexpr std::array<char16_t, 45> kNameSymbols = {
    0x0623, 0x0625, 0x0622, 0x0028, 0x0029, 0x002D, 0x002E, 0x003D, 0x002B, 0x003A, 0x007B, 0x007D,
    0x005B, 0x005D, 0x003F, 0x002C, 0x003C, 0x003E, 0x002A, 0x0040, 0x0023, 0x0024, 0x0025, 0x005E,
    0x0026, 0x0021, 0x007E, 0x002F, 0x005C, 0x007C, 0x003B, 0x0027, 0x00F7, 0x00D7, 0x061B, 0x2018,
    0x064C, 0x064F, 0x064B, 0x064E, 0x0650, 0x064D, 0x0652, 0x2019, 0x061F};

bool InNameSymbols(char16_t c) {
  for (char16_t s : kNameSymbols)
    if (s == c) return true;
  return false;
}
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A picture under the program folder, its name matched without regard to letter case.
QString ProgramFile(const QString& relative) {
  return AppFolder.isEmpty() ? App::FindPath(relative) : App::FindPathUnder(AppFolder, relative);
}

template <class F>
void Quietly(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

}  // namespace

void CenterForm(Form& window) {
  constexpr int kLift = 17;  // 250 twips at 15 twips per pixel
  int outerWidth = 0, outerHeight = 0;
  if (Form* main = Form::MdiParentForm(); main && main != &window) {
    outerWidth = main->Width();
    outerHeight = main->Height();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    outerWidth = screen->availableGeometry().width();
    outerHeight = screen->availableGeometry().height();
  }
  window.Move((outerWidth - window.Width()) / 2, (outerHeight - window.Height()) / 2 - kLift);
  window.BringToFront();
}

void ClearControls(Form& window) {
  const QString keep = QStringLiteral("not");
  for (Control* c : window.Controls()) {
    if (c->Tag() == keep) continue;
    switch (c->Kind()) {
      case ControlKind::ComboBox: {
        auto* combo = static_cast<ComboBox*>(c);
        Quietly([&] { combo->SetListIndex(-1); });
        Quietly([&] { combo->SetText(QString()); });  // refused by a drop-down list
        break;
      }
      case ControlKind::DataCombo:
        Quietly([&] { static_cast<DataCombo*>(c)->SetText(QString()); });
        break;
      case ControlKind::OptionButton:
        Quietly([&] { static_cast<OptionButton*>(c)->SetValue(false); });
        break;
      case ControlKind::CheckBox:
        Quietly([&] { static_cast<CheckBox*>(c)->SetValue(vbUnchecked); });
        break;
      case ControlKind::TextBox:
        Quietly([&] { static_cast<TextBox*>(c)->SetText(QString()); });
        break;
      case ControlKind::FlexGrid: {
        auto* grid = static_cast<FlexGrid*>(c);
        Quietly([&] { grid->SetRows(1); });
        Quietly([&] { grid->Clear(flexClearScrollable); });
        break;
      }
      default:
        break;
    }
  }
}

int KeyFilter(short kind, int keyAscii) {
  if (keyAscii == 8 || keyAscii == 13) return keyAscii;
  const char16_t c = static_cast<char16_t>(keyAscii);
  bool pass = true;
  switch (kind) {
    case kPhone: pass = IsDigit(c) || c == u'-' || c == u'/'; break;
    case kName: pass = !IsDigit(c) && c != u'"' && !InNameSymbols(c); break;
    case kCode: pass = IsDigit(c); break;
    case kAmount: pass = IsDigit(c) || c == u'.'; break;
    case kPercent: pass = IsDigit(c) || c == u'%' || c == u'.'; break;
    case kSigned: pass = IsDigit(c) || c == u'-'; break;
    case kFreeText: pass = c == u'.' || (c != u'"' && !InNameSymbols(c)); break;
    case kNumberList: pass = IsDigit(c) || c == u' '; break;
    default: break;
  }
  return pass ? keyAscii : 0;
}

int TypedKey(short kind, int keyAscii) {
  if ((kind == kName || kind == kFreeText) && (keyAscii == 0x0623 || keyAscii == 0x0625 || keyAscii == 0x0622))
    keyAscii = 0x0627;
  return KeyFilter(kind, keyAscii);
}

void FilterInput(TextBox& box, short kind) {
  box.KeyPress += [kind](int& key) { key = TypedKey(kind, key); };
  auto* line = qobject_cast<QLineEdit*>(box.widget());
  if (!line) return;
  // Only what the user put in is filtered (textEdited), never a text the program sets.
  QObject::connect(line, &QLineEdit::textEdited, line, [line, kind](const QString& text) {
    QString kept;
    for (QChar c : text)
      if (const int key = TypedKey(kind, c.unicode()); key != 0) kept += QChar(key);
    if (kept == text) return;
    const int cursor = std::max(0, line->cursorPosition() - static_cast<int>(text.size() - kept.size()));
    line->setText(kept);
    line->setCursorPosition(cursor);
  });
}

void SetGridWallPaper(FlexGrid& grid) {
  Quietly([&] { grid.SetWallPaper(ProgramFile(QStringLiteral("Graphic\\Grid_WallPaper.jpg"))); });
}

void SetDeskTopPicture() {
  Quietly([] {
    if (Form* main = Form::MdiParentForm())
      main->SetPicture(ProgramFile(QStringLiteral("Graphic\\DeskTop.bmp")));
  });
}

void SetGridColumns(FlexGrid& grid, std::initializer_list<GridColumn> columns, int fixedCols, bool centred) {
  grid.SetFixedRows(1);
  grid.SetFixedCols(fixedCols);
  grid.SetCols(static_cast<int>(columns.size()));
  grid.SetRows(1);
  int c = 0;
  for (const GridColumn& column : columns) {
    grid.SetColKey(c, QString::fromLatin1(column.key));
    grid.SetTextMatrix(0, c, QString::fromUtf8(column.header));
    grid.SetColWidth(c, forms::TwipsToPixels(column.twips));
    grid.SetColHidden(c, column.hidden);
    if (centred) grid.SetColAlignment(c, forms::flexAlignCenterCenter);
    ++c;
  }
}

void NumberGridRows(FlexGrid& grid, const QString& serialKey) {
  for (int r = 1; r < grid.Rows(); ++r) grid.SetTextMatrix(r, serialKey, QString::number(r));
}

bool GridColumnCheck(FlexGrid& grid, const QString& colKey) {
  for (int row = 1; row < grid.Rows(); ++row) {
    const QString text = grid.TextMatrix(row, colKey);
    (void)vb::Val(text);
  }
  return true;
}

void ShowErrorMessage() {
  const vb::ErrObject& err = vb::Err();
  MsgBox(QStringLiteral("عفوا لقد حدث خطأ ما يرجى") + vbCrLf + QStringLiteral(" الاتصال بمصمم البرنامج ") +
             QStringLiteral("رقم الخطأ") + vbCrLf + QString::number(err.Number) + vbCrLf + err.Description,
         vbOKOnly | vbMsgBoxRtlReading | vbMsgBoxRight);
}

}  // namespace fenvaro::core
