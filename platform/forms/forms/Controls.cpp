#include "forms/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "forms/ListCombo.h"
#include "forms/MsgBox.h"

namespace forms {

QColor ColorOf(unsigned bgr);
QColor ColorOf(unsigned bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

unsigned RGB(int r, int g, int b) {
  return static_cast<unsigned>(r & 0xFF) | (static_cast<unsigned>(g & 0xFF) << 8) |
         (static_cast<unsigned>(b & 0xFF) << 16);
}

namespace {
Qt::Alignment AlignOf(Alignment a) {
  switch (a) {
    case vbRightJustify: return Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
    case vbCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;
  }
}
}  // namespace

// ---- Label ----

Label::Label(Container& parent, const QString& name, const QString& caption)
    : Control(parent, name, ControlKind::Label, new QLabel(caption, parent.Body())) {
  label_ = static_cast<QLabel*>(widget());
}
QString Label::Caption() const { return label_->text(); }
void Label::SetCaption(const QString& caption) { label_->setText(caption); }
void Label::SetAlignment(Alignment a) { label_->setAlignment(AlignOf(a)); }
void Label::SetStrikethrough(bool on) {
  QFont f = label_->font();
  f.setStrikeOut(on);
  label_->setFont(f);
}
// ---- TextBox ----

namespace {
// A notes box asks for a few lines; a grid or a tree takes the spare height. What is pasted
// or dropped into it passes the box's key filters as typed text would.
class NotesEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  std::function<QString(const QString&)> filter;
  bool pasting = false;  // the text coming in is pasted or dropped, not typed
  void insertFromMimeData(const QMimeData* source) override {
    pasting = true;
    if (!filter || !source->hasText()) QPlainTextEdit::insertFromMimeData(source);
    else insertPlainText(filter(source->text()));
    pasting = false;
  }
  QSize sizeHint() const override {
    const int frame = 2 * frameWidth() + 8;
    return {QPlainTextEdit::sizeHint().width(), 3 * fontMetrics().lineSpacing() + frame};
  }
  QSize minimumSizeHint() const override {
    const int frame = 2 * frameWidth() + 8;
    return {QPlainTextEdit::minimumSizeHint().width(), 2 * fontMetrics().lineSpacing() + frame};
  }
};
// A one-line box: a paste from the keyboard passes the box's key filters before the
// box's length limit cuts it ("رقم ٠٠٠٠٤٢" into a six-digit box is 000042).
class BoxLine : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<QString(const QString&)> filter;
  bool inserting = false;  // the text being put in is filtered already
  void keyPressEvent(QKeyEvent* e) override {
    if (filter && !isReadOnly() && e->matches(QKeySequence::Paste)) {
      const QString kept = filter(QGuiApplication::clipboard()->text());
      inserting = true;
      insert(kept);
      inserting = false;
      return;
    }
    QLineEdit::keyPressEvent(e);
  }
};

// A box that took only the start of what was typed or pasted into it says so, once the box
// has its text, rather than its user find the end of his note gone after the save. One word
// for keys that come on before it is said.
void TellCut(QWidget* box, int most, bool& told) {
  if (told) return;
  told = true;
  QPointer<QWidget> from(box);
  QTimer::singleShot(0, box, [from, most, &told] {
    MsgBox(QStringLiteral("النص أطول مما يتسع له هذا الحقل: أُدخل منه أول %1 حرف فقط، ولم يُدخل ما زاد عليها").arg(most),
           vbExclamation | vbMsgBoxRtlReading | vbMsgBoxRight);
    if (from) told = false;
  });
}

// A several-line box's text as Text gives it: each line break is "\r\n".
qsizetype TextLength(const QString& shown) { return shown.size() + shown.count(QLatin1Char('\n')); }
// The longest start of `shown` whose Text is at most `length` characters.
QString Within(const QString& shown, int length) {
  qsizetype taken = 0, i = 0;
  for (; i < shown.size(); ++i) {
    const qsizetype one = shown[i] == QLatin1Char('\n') ? 2 : 1;
    if (taken + one > length) break;
    taken += one;
  }
  return shown.left(i);
}
}  // namespace

TextBox::TextBox(Container& parent, const QString& name, bool multiLine)
    : Control(parent, name, ControlKind::TextBox,
              multiLine ? static_cast<QWidget*>(new NotesEdit(parent.Body()))
                        : static_cast<QWidget*>(new BoxLine(parent.Body()))) {
  if (multiLine) {
    multi_ = static_cast<QPlainTextEdit*>(widget());
    static_cast<NotesEdit*>(multi_)->filter = [this](const QString& text) { return FilterTyped(text); };
    multi_->setTabChangesFocus(true);
    multi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Every paragraph starts on the right, whatever its first letter: notes mix Arabic,
    // numbers and Latin e-mail addresses.
    QTextOption option = multi_->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    multi_->document()->setDefaultTextOption(option);
    multi_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    WatchInput(multi_);
    QObject::connect(multi_, &QPlainTextEdit::textChanged, multi_, [this] {
      if (maxLength_ > 0 && !settingText_) {
        const QString t = multi_->toPlainText();
        if (TextLength(t) > maxLength_) {
          settingText_ = true;
          multi_->setPlainText(Within(t, maxLength_));
          multi_->moveCursor(QTextCursor::End);
          settingText_ = false;
          TellCut(multi_, maxLength_, cutTold_);
        }
      }
      Change();
    });
  } else {
    line_ = static_cast<QLineEdit*>(widget());
    line_->setMaxLength(32767);
    static_cast<BoxLine*>(line_)->filter = [this](const QString& text) { return FilterTyped(text); };
    WatchInput(line_);
    QObject::connect(line_, &QLineEdit::textChanged, line_, [this](const QString& text) {
      shownText_ = text;
      Change();
    });
    // Text pasted or dropped (no key announced it) passes the box's key filters as typed
    // text would; what the program sets is never filtered.
    // The box's length is kept here, not by the line itself, which would cut what comes in
    // without a word.
    QObject::connect(line_, &QLineEdit::textEdited, line_, [this](const QString& text) {
      const QString before = shownText_;
      qsizetype head = 0;
      while (head < before.size() && head < text.size() && before[head] == text[head]) ++head;
      qsizetype tail = 0;
      while (tail < before.size() - head && tail < text.size() - head &&
             before[before.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
      const QString put = text.mid(head, text.size() - head - tail);
      if (put.isEmpty()) return;
      QString kept = Typing() || static_cast<BoxLine*>(line_)->inserting ? put : FilterTyped(put);
      const bool cut = maxLength_ > 0 && head + tail + kept.size() > maxLength_;
      if (cut) kept.truncate(std::max<qsizetype>(0, maxLength_ - head - tail));
      if (kept != put) {
        line_->setText(text.left(head) + kept + text.right(tail));
        line_->setCursorPosition(static_cast<int>(head + kept.size()));
      }
      if (cut) TellCut(line_, maxLength_, cutTold_);
    });
  }
}

QString TextBox::Text() const {
  if (line_) return line_->text();
  QString t = multi_->toPlainText();
  t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return t;
}
void TextBox::SetText(const QString& text) {
  if (line_) {
    // The program's own text longer than MaxLength is cut, as typing would, without a word.
    line_->setText(maxLength_ > 0 ? text.left(maxLength_) : text);
    return;
  }
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (maxLength_ > 0) t = Within(t, maxLength_);
  settingText_ = true;
  multi_->setPlainText(t);
  settingText_ = false;
}
QString TextBox::PasswordChar() const {
  if (line_ && line_->echoMode() == QLineEdit::Password) return QStringLiteral("*");
  return {};
}
void TextBox::SetPasswordChar(const QString& ch) {
  if (line_) line_->setEchoMode(ch.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}
int TextBox::MaxLength() const { return maxLength_; }
void TextBox::SetMaxLength(int length) {
  askedLength_ = length < 0 ? 0 : length;
  ApplyMaxLength();
}
void TextBox::SetLengthCeiling(int length) {
  ceiling_ = length < 0 ? 0 : length;
  ApplyMaxLength();
}
void TextBox::ApplyMaxLength() {
  maxLength_ = askedLength_;
  if (ceiling_ > 0 && (maxLength_ == 0 || maxLength_ > ceiling_)) maxLength_ = ceiling_;
  if (line_) {
    if (maxLength_ > 0 && line_->text().size() > maxLength_) line_->setText(line_->text().left(maxLength_));
  } else if (maxLength_ > 0 && TextLength(multi_->toPlainText()) > maxLength_) {
    settingText_ = true;
    multi_->setPlainText(Within(multi_->toPlainText(), maxLength_));
    settingText_ = false;
  }
}
bool TextBox::Locked() const { return line_ ? line_->isReadOnly() : multi_->isReadOnly(); }
void TextBox::SetLocked(bool locked) {
  if (line_) line_->setReadOnly(locked);
  else multi_->setReadOnly(locked);
  // A box that takes no typing is passed over by Tab, by Enter moving on and by the focus a
  // window opens with; a click still reaches it (to copy its text).
  QWidget* w = widget();
  if (locked && (w->focusPolicy() & Qt::TabFocus)) {
    w->setFocusPolicy(Qt::ClickFocus);
    skippedWhileLocked_ = true;
    // Nor does the cursor stay in it (a new record locking its generated number while the
    // cursor stood there): it moves on to the next box.
    if (w->hasFocus()) {
      Parent().FocusNext();
    } else if (QWidget* window = Parent().MainWindow(); window && window->focusWidget() == w) {
      w->clearFocus();
    }
  } else if (!locked && skippedWhileLocked_) {
    w->setFocusPolicy(Qt::StrongFocus);
    skippedWhileLocked_ = false;
  }
}
int TextBox::SelStart() const {
  if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
  return multi_->textCursor().selectionStart();
}
void TextBox::SetSelStart(int start) {
  if (line_) line_->setCursorPosition(start);
  else {
    QTextCursor c = multi_->textCursor();
    c.setPosition(start);
    multi_->setTextCursor(c);
  }
}
int TextBox::SelLength() const {
  if (line_) return static_cast<int>(line_->selectedText().size());
  const QTextCursor c = multi_->textCursor();
  return c.selectionEnd() - c.selectionStart();
}
void TextBox::SetSelLength(int length) {
  const int start = SelStart();
  if (line_) line_->setSelection(start, length);
  else {
    QTextCursor c = multi_->textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    multi_->setTextCursor(c);
  }
}
QString TextBox::SelText() const {
  if (line_) return line_->selectedText();
  return multi_->textCursor().selectedText();
}
void TextBox::SetAlignment(Alignment a) {
  if (line_) line_->setAlignment(AlignOf(a));
}

// ---- CommandButton ----

CommandButton::CommandButton(Container& parent, const QString& name, const QString& caption)
    : Control(parent, name, ControlKind::CommandButton, new QPushButton(caption, parent.Body())) {
  button_ = static_cast<QPushButton*>(widget());
  button_->setAutoDefault(false);
  WatchInput(button_);
  QObject::connect(button_, &QPushButton::clicked, button_, [this] { Click(); });
  SetCaption(caption);
}

namespace {
// The caption as shown: "&" marks the access key and is not drawn ("&&" is one "&"). No
// letter is underlined either: an underline splits an Arabic word's joined letters.
QString ShownCaption(const QString& caption, QChar* accessKey) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != QLatin1Char('&') && accessKey && accessKey->isNull()) *accessKey = caption[i].toUpper();
    }
    shown += caption[i];
  }
  return shown;
}
}  // namespace

QString CommandButton::Caption() const { return caption_; }
void CommandButton::SetCaption(const QString& caption) {
  caption_ = caption;
  accessKey_ = QChar();
  button_->setText(ShownCaption(caption, &accessKey_));
}
void CommandButton::Press() {
  if (button_->isEnabled()) button_->click();
}
void CommandButton::SetDefault(bool on) { button_->setDefault(on); }
void CommandButton::SetCancel(bool on) {
  button_->setShortcut(on ? QKeySequence(Qt::Key_Escape) : QKeySequence());
}
void CommandButton::SetArrow(const QString& arrow) {
  // The arrow points the way it is written: the screens give "first" and "previous" as
  // pointing right, toward the side a right-to-left reader starts from.
  if (arrow == QLatin1String(">>")) SetCaption(QStringLiteral("⏭"));
  else if (arrow == QLatin1String("<<")) SetCaption(QStringLiteral("⏮"));
  else if (arrow == QLatin1String(">")) SetCaption(QStringLiteral("▶"));
  else if (arrow == QLatin1String("<")) SetCaption(QStringLiteral("◀"));
  else SetCaption(arrow);
}

// ---- CheckBox ----

CheckBox::CheckBox(Container& parent, const QString& name, const QString& caption)
    : Control(parent, name, ControlKind::CheckBox, new QCheckBox(caption, parent.Body())) {
  box_ = static_cast<QCheckBox*>(widget());
  WatchInput(box_);
  QObject::connect(box_, &QCheckBox::clicked, box_, [this] {
    // A user's click cycles ticked and unticked only.
    if (box_->checkState() == Qt::PartiallyChecked) box_->setCheckState(Qt::Checked);
    box_->setTristate(false);
  });
  QObject::connect(box_, &QCheckBox::stateChanged, box_, [this] { Click(); });
}
int CheckBox::Value() const {
  switch (box_->checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
  }
}
void CheckBox::SetValue(int value) {
  if (value == vbGrayed) {
    box_->setTristate(true);
    box_->setCheckState(Qt::PartiallyChecked);
  } else {
    box_->setCheckState(value ? Qt::Checked : Qt::Unchecked);
  }
}
QString CheckBox::Caption() const { return box_->text(); }
void CheckBox::SetCaption(const QString& caption) { box_->setText(caption); }

// ---- OptionButton ----

namespace {
// Set on an option whose arrows move the keyboard without choosing (SetChosenByArrows). Kept
// on the widget, which the key watch below lives with.
constexpr const char* kArrowsMoveOnly = "forms.arrowsMoveOnly";

// The arrows on such an option: the keyboard to the nearest option of the group the way the
// arrow points on the screen, as the arrows walk any group of options, and nothing chosen.
class ArrowsMoveOnly : public QObject {
 public:
  explicit ArrowsMoveOnly(QRadioButton* radio) : QObject(radio), radio_(radio) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !radio_->property(kArrowsMoveOnly).toBool()) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) return false;
    if (!radio_->autoExclusive() || !radio_->parentWidget()) return false;
    const QPoint from = radio_->geometry().center();
    QRadioButton* best = nullptr;
    int bestScore = 0;
    for (QRadioButton* r : radio_->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
      if (r == radio_ || !r->autoExclusive() || r->isHidden() || !r->isEnabled()) continue;
      const QPoint d = r->geometry().center() - from;
      const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
      const int along = key == Qt::Key_Right ? d.x() : key == Qt::Key_Left ? -d.x() : key == Qt::Key_Down ? d.y() : -d.y();
      if (along <= 0) continue;
      const int score = along + 4 * std::abs(across ? d.y() : d.x());
      if (!best || score < bestScore) {
        best = r;
        bestScore = score;
      }
    }
    if (best) best->setFocus(key == Qt::Key_Left || key == Qt::Key_Up ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
  }

 private:
  QRadioButton* radio_;
};
}  // namespace

OptionButton::OptionButton(Container& parent, const QString& name, const QString& caption)
    : Control(parent, name, ControlKind::OptionButton, new QRadioButton(caption, parent.Body())) {
  radio_ = static_cast<QRadioButton*>(widget());
  // Installed before the window's own watch, which hears each key first.
  radio_->installEventFilter(new ArrowsMoveOnly(radio_));
  WatchInput(radio_);
  QObject::connect(radio_, &QRadioButton::toggled, radio_, [this](bool on) {
    if (on) Click();
  });
}
bool OptionButton::Value() const { return radio_->isChecked(); }
void OptionButton::SetValue(bool value) {
  if (!value && radio_->autoExclusive()) {
    // Unsetting the set button of a group leaves the group with none set.
    radio_->setAutoExclusive(false);
    radio_->setChecked(false);
    radio_->setAutoExclusive(true);
    return;
  }
  radio_->setChecked(value);
}
void OptionButton::SetChosenByArrows(bool on) { radio_->setProperty(kArrowsMoveOnly, !on); }

QString OptionButton::Caption() const { return radio_->text(); }
void OptionButton::SetCaption(const QString& caption) { radio_->setText(caption); }

// ---- Frame ----

Frame::Frame(Container& parent, const QString& name, const QString& caption)
    : Control(parent, name, ControlKind::Frame, new QGroupBox(caption, parent.Body())) {
  box_ = static_cast<QGroupBox*>(widget());
}
QWidget* Frame::Body() const { return box_; }
QString Frame::Caption() const { return box_->title(); }
void Frame::SetCaption(const QString& caption) { box_->setTitle(caption); }

// ---- ComboBox ----

ComboBox::ComboBox(Container& parent, const QString& name, ComboStyle style)
    : Control(parent, name, ControlKind::ComboBox, new ListCombo(parent.Body())), style_(style) {
  combo_ = static_cast<QComboBox*>(widget());
  combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  ReadableWhenDisabled(combo_);
  combo_->setEditable(style != vbComboDropdownList);
  combo_->setInsertPolicy(QComboBox::NoInsert);
  WatchInput(combo_);
  if (combo_->lineEdit()) {
    WatchInput(combo_->lineEdit());
    QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, combo_, [this] { Change(); });
  }
  // A choice made from code raises Click as a pick from the list does.
  QObject::connect(combo_, &QComboBox::currentIndexChanged, combo_, [this](int) { Click(); });
}
void ComboBox::AddItem(const QString& item, int index) {
  if (index < 0 || index > combo_->count()) index = combo_->count();
  const int keep = combo_->currentIndex();
  combo_->blockSignals(true);
  combo_->insertItem(index, item);
  if (keep < 0) combo_->setCurrentIndex(-1);
  if (style_ != vbComboDropdownList && keep < 0 && combo_->lineEdit()) combo_->lineEdit()->clear();
  combo_->blockSignals(false);
  itemData_.insert(itemData_.begin() + index, 0);
  newIndex_ = index;
}
void ComboBox::RemoveItem(int index) {
  if (index < 0 || index >= combo_->count()) return;
  combo_->removeItem(index);
  itemData_.erase(itemData_.begin() + index);
}
void ComboBox::Clear() {
  combo_->clear();
  itemData_.clear();
}
int ComboBox::ListCount() const { return combo_->count(); }
QString ComboBox::List(int index) const { return combo_->itemText(index); }
int ComboBox::ItemData(int index) const {
  return index >= 0 && index < static_cast<int>(itemData_.size()) ? itemData_[index] : 0;
}
void ComboBox::SetItemData(int index, int data) {
  if (index >= 0 && index < static_cast<int>(itemData_.size())) itemData_[index] = data;
}
int ComboBox::ListIndex() const { return combo_->currentIndex(); }
void ComboBox::SetListIndex(int index) {
  combo_->setCurrentIndex(index < combo_->count() ? index : -1);
  if (index < 0 && combo_->lineEdit()) combo_->lineEdit()->clear();
}
QString ComboBox::Text() const { return combo_->currentText(); }
bool ComboBox::SetText(const QString& text) {
  if (style_ == vbComboDropdownList) {
    const int i = combo_->findText(text, Qt::MatchFixedString);
    if (i < 0) return text.isEmpty() && combo_->currentIndex() < 0;
    combo_->setCurrentIndex(i);
    return true;
  }
  combo_->setEditText(text);
  Change();
  return true;
}
void ComboBox::SetLocked(bool locked) {
  locked_ = locked;
  if (combo_->lineEdit()) combo_->lineEdit()->setReadOnly(locked);
  combo_->setFocusPolicy(Qt::StrongFocus);
  combo_->setAttribute(Qt::WA_TransparentForMouseEvents, locked);
}

// ---- ListBox ----

ListBox::ListBox(Container& parent, const QString& name)
    : Control(parent, name, ControlKind::ListBox, new QListWidget(parent.Body())) {
  list_ = static_cast<QListWidget*>(widget());
  WatchInput(list_);
  QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this] { Click(); });
  QObject::connect(list_, &QListWidget::itemDoubleClicked, list_, [this] { DblClick(); });
}
void ListBox::AddItem(const QString& item) {
  list_->addItem(item);
  itemData_.push_back(0);
}
void ListBox::Clear() {
  list_->clear();
  itemData_.clear();
}
int ListBox::ListCount() const { return list_->count(); }
QString ListBox::List(int index) const {
  auto* it = list_->item(index);
  return it ? it->text() : QString();
}
int ListBox::ListIndex() const { return list_->currentRow(); }
void ListBox::SetListIndex(int index) { list_->setCurrentRow(index); }
int ListBox::ItemData(int index) const {
  return index >= 0 && index < static_cast<int>(itemData_.size()) ? itemData_[index] : 0;
}
void ListBox::SetItemData(int index, int data) {
  if (index >= 0 && index < static_cast<int>(itemData_.size())) itemData_[index] = data;
}

// ---- Image ----

Image::Image(Container& parent, const QString& name)
    : Control(parent, name, ControlKind::Image, new QLabel(parent.Body())) {
  label_ = static_cast<QLabel*>(widget());
  label_->setAlignment(Qt::AlignCenter);
}
bool Image::LoadPicture(const QString& file) {
  QImageReader reader(file);
  reader.setDecideFormatFromContent(true);
  const QImage img = reader.read();
  if (img.isNull()) return false;
  label_->setPixmap(QPixmap::fromImage(img));
  return true;
}
void Image::Clear() { label_->clear(); }
bool Image::HasPicture() const { return !label_->pixmap().isNull(); }
void Image::SetStretch(bool on) {
  stretch_ = on;
  label_->setScaledContents(on);
}

// ---- Timer ----

Timer::Timer(Container& parent, const QString& name, int interval)
    : Control(parent, name, ControlKind::Timer, nullptr) {
  timer_ = new QTimer(parent.Body());
  timer_->setInterval(interval);
  QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Tick(); });
  if (interval > 0) timer_->start();
}
Timer::~Timer() { delete timer_; }
bool Timer::Enabled() const { return enabled_; }
int Timer::Interval() const { return timer_->interval(); }
void Timer::SetInterval(int ms) {
  timer_->setInterval(ms);
  if (ms <= 0) timer_->stop();
  else if (enabled_) timer_->start();
}
void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled && timer_->interval() > 0) timer_->start();
  else timer_->stop();
}
bool Timer::Running() const { return timer_->isActive(); }

}  // namespace forms
