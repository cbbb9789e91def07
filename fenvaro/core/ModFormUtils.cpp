#include "ModFormUtils.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <array>
#include <ado/recordset.h>

#include "AmountInWords.h"
#include "Amounts.h"
#include "ModDataBase.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"
#include "forms/MsgBox.h"
#include "forms/RowSource.h"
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

QString ControlValues(const Form& window) { return ControlValues(window.Controls()); }

QString ControlValues(const std::vector<Control*>& controls) {
  QString values;
  const QChar sep(0x1F);
  for (Control* c : controls) {
    QString v;
    switch (c->Kind()) {
      case ControlKind::TextBox: v = static_cast<TextBox*>(c)->Text(); break;
      case ControlKind::CheckBox: v = QString::number(static_cast<CheckBox*>(c)->Value()); break;
      case ControlKind::OptionButton: v = static_cast<OptionButton*>(c)->Value() ? QStringLiteral("1") : QStringLiteral("0"); break;
      case ControlKind::ComboBox: {
        auto* combo = static_cast<ComboBox*>(c);
        v = QString::number(combo->ListIndex()) + sep + combo->Text();
        break;
      }
      case ControlKind::DataCombo: {
        auto* combo = static_cast<DataCombo*>(c);
        v = combo->BoundText() + sep + combo->Text();
        break;
      }
      case ControlKind::DTPicker: v = static_cast<DTPicker*>(c)->Text(); break;
      case ControlKind::FlexGrid: {
        auto* grid = static_cast<FlexGrid*>(c);
        for (int r = 0; r < grid->Rows(); ++r)
          for (int col = 0; col < grid->Cols(); ++col) v += grid->TextMatrix(r, col) + sep;
        break;
      }
      default: continue;
    }
    values += c->Name() + QLatin1Char('=') + v + QChar(0x1E);
  }
  return values;
}

bool MayCloseAfterAsking(const std::function<bool()>& changed, const std::function<void()>& save,
                         const QString& window) {
  if (!changed()) return true;
  switch (MsgBox(QStringLiteral("هل تريد حفظ التغييرات؟"),
                 vbYesNoCancel | vbQuestion | vbMsgBoxRtlReading | vbMsgBoxRight, window)) {
    case vbYes:
      save();
      return !changed();  // a refused save keeps the window and what it holds
    case vbNo: return true;
    default: return false;
  }
}

namespace {
// Every window's typed work, asked through the forms' one close question.
std::vector<UnsavedWork*>& Works() {
  static std::vector<UnsavedWork*> works;
  return works;
}

void AskAboutTypedWork() {
  static const bool installed = [] {
    Form::SetCloseQuestion([](Form& window) {
      for (UnsavedWork* work : std::vector<UnsavedWork*>(Works()))
        if (work->IsOf(window) && !work->MayClose()) return false;
      return true;
    });
    return true;
  }();
  (void)installed;
}
}  // namespace

UnsavedWork::UnsavedWork(Form& window, const TextBox& state, std::function<void()> save)
    : window_(window), state_(&state), save_(std::move(save)) {
  AskAboutTypedWork();
  Works().push_back(this);
}

UnsavedWork::UnsavedWork(Form& window, std::function<void()> save, std::vector<Control*> work)
    : window_(window), save_(std::move(save)), work_(std::move(work)) {
  AskAboutTypedWork();
  Works().push_back(this);
  loaded_ = window_.Loaded.Subscribe([this] { MarkUnchanged(); });
}

UnsavedWork::UnsavedWork(Form& window, std::function<bool()> changed, std::function<void()> save)
    : window_(window), changed_(std::move(changed)), save_(std::move(save)) {
  AskAboutTypedWork();
  Works().push_back(this);
}

UnsavedWork::~UnsavedWork() { std::erase(Works(), this); }

QString UnsavedWork::Values() const { return work_.empty() ? ControlValues(window_) : ControlValues(work_); }

void UnsavedWork::MarkUnchanged() {
  unchanged_ = Values();
  marked_ = true;
}

bool UnsavedWork::HasChanges() const {
  if (changed_) return changed_();
  if (state_) {
    const QString state = state_->Text();
    if (state != QLatin1String("N") && state != QLatin1String("E")) return false;
  }
  return marked_ && Values() != unchanged_;
}

bool UnsavedWork::MayClose() {
  if (!HasChanges()) return true;
  // The window asked about is the one in front while it is asked.
  window_.BringToFront();
  return MayCloseAfterAsking([this] { return HasChanges(); }, save_, window_.Caption());
}

void UnsavedWork::Close() {
  if (!MayClose()) return;
  // Asked: the unload from code asks nothing again.
  window_.Unload();
}

int KeyFilter(short kind, int keyAscii) {
  // Keys that type no character (Backspace, Enter, Tab, Esc, Ctrl and a letter) are not
  // the filter's to refuse.
  if (keyAscii < 0x20 || keyAscii == 0x7F) return keyAscii;
  if (kind < kPhone || kind > kNumberList) return keyAscii;
  // The digits of an Arabic keyboard are the digits: every number is stored in 0-9.
  char16_t c = PlainDigit(static_cast<char16_t>(keyAscii));
  bool pass = true;
  switch (kind) {
    case kPhone: pass = IsDigit(c) || c == u'-' || c == u'/'; break;
    case kName:
    case kFreeText:
      // A letter with hamza or madda is written as the plain alef: dropping it would make
      // another name ("أحمد" is not "حمد"), and the lists find names by the plain alef.
      c = PlainAlef(c);
      if (kind == kName) pass = !IsDigit(c) && c != u'"' && !InNameSymbols(c);
      // Free text holds addresses and phones: digits, "." and "-" are theirs.
      else pass = c == u'.' || c == u'-' || (c != u'"' && !InNameSymbols(c));
      break;
    case kCode: pass = IsDigit(c); break;
    case kAmount:
      // An amount is kept whole as typed, only its Arabic separators read as "." and ",":
      // ReadAmount then reads it whole or refuses it, never a part of it ("1e3" is not 13).
      if (c == 0x066B) c = u'.';
      else if (c == 0x066C) c = u',';
      break;
    case kPercent:
      if (c == 0x066B) c = u'.';
      pass = IsDigit(c) || c == u'%' || c == u'.';
      break;
    case kSigned: pass = IsDigit(c) || c == u'-'; break;
    case kNumberList: pass = IsDigit(c) || c == u' '; break;
    default: break;
  }
  return pass ? c : 0;
}

void FilterInput(TextBox& box, short kind) {
  // Pasted and dropped text reaches KeyPress character by character as well.
  box.KeyPress += [kind](int& key) { key = KeyFilter(kind, key); };
}

void AmountBox(TextBox& box) {
  FilterInput(box, kAmount);
  box.SetAlignment(vbRightJustify);
  auto showGrouped = [&box] {
    const QString typed = box.Text();
    const auto amount = ReadFilledAmount(typed);
    if (!amount) return;
    // Showing the same amount again changes nothing a screen reads: the check keeps a box
    // shown grouped from being set once more by its own Change.
    if (const QString grouped = GroupedAmount(*amount, 2); grouped != typed) box.SetText(grouped);
  };
  box.LostFocus += showGrouped;
  // What the program puts in (a stored record, a copy of another box) shows grouped at once;
  // what is being typed waits until the user leaves the box.
  box.Change += [&box, showGrouped] {
    if (!box.HasFocus() && !box.Typing()) showGrouped();
  };
}

void AmountColumn(FlexGrid& grid, const QString& colKey, bool filterKeys) {
  const int col = grid.ColIndexOrThrow(colKey);
  grid.SetColFormat(col, QStringLiteral("#,##0.00##"));
  grid.SetColAlignment(col, forms::flexAlignRightCenter);
  // An amount of millions reads whole, never cut short behind an ellipsis.
  const int whole = grid.widget()->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.99")) + 16;
  if (grid.ColWidth(col) < whole) grid.SetColWidth(col, whole);
  if (filterKeys)
    grid.KeyPressEdit += [col](int, int at, int& key) {
      if (at == col) key = KeyFilter(kAmount, key);
    };
  grid.AfterEdit += [&grid, col](int row, int at) {
    if (at != col) return;
    if (const auto amount = ReadFilledAmount(grid.TextMatrix(row, col)))
      grid.SetTextMatrix(row, col, amount->toString());
  };
}

void RateBox(TextBox& box) {
  FilterInput(box, kAmount);
  box.SetAlignment(vbRightJustify);
}

void KeyFollowsName(TextBox& name, TextBox& key) {
  auto* line = qobject_cast<QLineEdit*>(name.widget());
  if (!line) return;
  // textEdited comes of the user alone: typing, pasting, cutting, undoing, dropping.
  QObject::connect(line, &QLineEdit::textEdited, line, [&key] {
    if (!key.Text().isEmpty()) key.SetText(QString());
  });
}

long KeyOfName(const TextBox& name, TextBox& key, const QString& exactNameQuery) {
  const long chosen = static_cast<long>(vb::Val(key.Text()));
  if (chosen != 0) return chosen;
  if (name.Text().trimmed().isEmpty()) return 0;
  try {
    ado::Recordset rs;
    rs.Open(exactNameQuery, Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (rs.Eof()) return 0;
    const QString found = rs.Fields(0).Value().toString();
    rs.MoveNext();
    // Two people of one name: the name alone does not say which of them is meant.
    if (!rs.Eof()) return 0;
    key.SetText(found);
    return static_cast<long>(vb::Val(found));
  } catch (const std::exception&) {
    return 0;
  }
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

QString LongestAmountWords() {
  return AmountInWords::Words(QStringLiteral("7777777.77")).value_or(QString()) + QStringLiteral(" دولار أمريكي");
}

void MakeRoomForAmountWords(forms::TextBox& box) {
  QWidget* w = box.widget();
  const auto* line = qobject_cast<const QLineEdit*>(w);
  const int margins = line ? line->textMargins().left() + line->textMargins().right() : 0;
  // The frame and the line edit's own inner margin on each side.
  w->setMinimumWidth(w->fontMetrics().horizontalAdvance(LongestAmountWords()) + margins + 16);
}

}  // namespace fenvaro::core
