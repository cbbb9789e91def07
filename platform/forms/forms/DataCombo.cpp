#include "forms/DataCombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <functional>

#include "forms/ListCombo.h"

namespace forms {

namespace {
// A combo that opens no list while the lookup is locked, and lets its owner find the chosen
// row's place in the list before the list is shown or walked.
class LookupCombo : public ListCombo {
 public:
  using ListCombo::ListCombo;
  bool locked = false;
  bool removing = false;  // the key being handled takes text away (Backspace, Delete, Ctrl+X)
  std::function<void()> beforeList;
  void showPopup() override {
    if (locked) return;
    if (beforeList) beforeList();
    QComboBox::showPopup();
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    switch (e->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        // A locked lookup changes by no key: its arrows choose no other row, as its letters
        // type none.
        if (locked) {
          e->accept();
          return;
        }
        if (beforeList) beforeList();  // the keys walk the list from the chosen row
        break;
      default:
        break;
    }
    removing = e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || (e->modifiers() & Qt::ControlModifier);
    ListCombo::keyPressEvent(e);
    removing = false;
  }
  void wheelEvent(QWheelEvent* e) override {
    if (locked) {
      e->accept();
      return;
    }
    if (beforeList) beforeList();
    QComboBox::wheelEvent(e);
  }
};
}  // namespace

DataCombo::DataCombo(Container& parent, const QString& name, DataComboStyle style)
    : Control(parent, name, ControlKind::DataCombo, new LookupCombo(parent.Body())), style_(style) {
  combo_ = static_cast<QComboBox*>(widget());
  static_cast<LookupCombo*>(combo_)->beforeList = [this] { PlaceChoice(); };
  model_ = new RowListModel(combo_);
  ReadableWhenDisabled(combo_);
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setMaxVisibleItems(15);
  combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  SetStyle(style);
  WatchInput(combo_);
  QObject::connect(combo_, &QComboBox::activated, combo_, [this](int row) {
    if (updating_) return;
    unplaced_.reset();
    ChooseRow(row);
    Click();
  });
  QObject::connect(combo_, &QComboBox::currentTextChanged, combo_, [this] {
    if (updating_) return;
    // A row chosen with the keyboard changes the text before Qt reports the choice: take its
    // key now, so that a Change procedure reading BoundText sees the row it shows.
    const int row = combo_->currentIndex();
    if (row >= 0 && row < ListCount()) {
      const QString text = combo_->currentText();
      if (text == ListRowText(row) || text == ListText(row)) {
        boundText_ = ListKey(row);
        unplaced_.reset();
      }
    }
    Change();
  });
}

void DataCombo::SetStyle(DataComboStyle style) {
  style_ = style;
  updating_ = true;
  combo_->setEditable(style != dbcDropdownList);
  if (QLineEdit* line = combo_->lineEdit()) {
    // Type-ahead is the screen's choice (AutoComplete), never the widget's own.
    combo_->setCompleter(nullptr);
    line->setReadOnly(locked_);
    if (!line->property("forms.watched").toBool()) {
      line->setProperty("forms.watched", true);
      QObject::connect(line, &QLineEdit::textEdited, combo_, [this, line](const QString& t) {
        // A typed text that is a row's shown text chooses that row. A text that grew at its
        // end is completed with the first row beginning with it, the guessed rest selected,
        // so the next letter typed replaces it; that row is chosen. Any other text is none.
        unplaced_.reset();
        int row = RowOfText(t);
        const bool grew = !static_cast<LookupCombo*>(combo_)->removing && line->cursorPosition() == t.size();
        if (row < 0 && grew) row = RowStartingWith(t);
        const QString key = row >= 0 ? ListKey(row) : QString();
        const bool completed = row >= 0 && ListText(row).compare(t, Qt::CaseInsensitive) != 0;
        boundText_ = key;
        if (!completed) return;
        updating_ = true;
        combo_->setCurrentIndex(row);
        const QString shown = ListRowText(row);
        line->setText(shown);
        line->setSelection(static_cast<int>(shown.size()), static_cast<int>(t.size() - shown.size()));
        updating_ = false;
        boundText_ = key;
        Change();  // the box now stands for the completed row
      });
    }
  }
  updating_ = false;
}

void DataCombo::SetRowSource(std::shared_ptr<const forms::RowSource> source) {
  source_ = std::move(source);
  Rebuild();
}
void DataCombo::SetBoundColumn(const QString& field) {
  boundColumn_ = field;
  Rebuild();
}
void DataCombo::SetListField(const QString& field) {
  listField_ = field;
  Rebuild();
}
void DataCombo::SetDetailFields(const QStringList& fields) {
  detailFields_ = fields;
  Rebuild();
}

void DataCombo::Rebuild() {
  keyField_ = source_ && !boundColumn_.isEmpty() ? source_->FieldIndex(boundColumn_) : -1;
  textField_ = source_ && !listField_.isEmpty() ? source_->FieldIndex(listField_) : -1;
  detailIndexes_.clear();
  if (source_)
    for (const QString& f : detailFields_)
      if (const int i = source_->FieldIndex(f); i >= 0) detailIndexes_.push_back(i);
  keys_.Forget();
  texts_.Forget();
  const QString text = Text();
  updating_ = true;
  model_->Reset(source_, textField_, detailIndexes_);
  combo_->setCurrentIndex(-1);
  if (combo_->lineEdit()) combo_->lineEdit()->setText(text);
  updating_ = false;
  // The choice stands when the new rows still hold the key; otherwise there is none.
  unplaced_.reset();
  if (!boundText_.isEmpty())
    if (std::optional<std::optional<QStringList>> read = ReadByKey(boundText_)) {
      unplaced_ = *read;
      if (!*read) {
        boundText_.clear();
      } else {
        updating_ = true;
        combo_->lineEdit()->setText(UnplacedText(true));
        updating_ = false;
      }
      return;
    }
  const int row = boundText_.isEmpty() ? -1 : RowOfKey(boundText_);
  if (row >= 0) {
    updating_ = true;
    combo_->setCurrentIndex(row);
    updating_ = false;
  } else {
    boundText_.clear();
  }
}

QString DataCombo::ListText(int row) const {
  return source_ && textField_ >= 0 && row >= 0 && row < ListCount() ? source_->Text(row, textField_) : QString();
}

QString DataCombo::ListRowText(int row) const {
  return source_ && row >= 0 && row < ListCount() ? ShownRowText(*source_, row, textField_, detailIndexes_) : QString();
}

QString DataCombo::ListKey(int row) const {
  return source_ && keyField_ >= 0 && row >= 0 && row < ListCount() ? source_->Text(row, keyField_) : QString();
}

void DataCombo::ChooseRow(int row) {
  if (row < 0 || row >= ListCount()) return;
  boundText_ = ListKey(row);
}

int DataCombo::RowOfText(const QString& text) const {
  if (text.isEmpty()) return -1;
  if (!source_ || textField_ < 0) return -1;
  if (const std::optional<int> row = source_->Search(RowSearch::EqualFolded, textField_, text)) return *row;
  return texts_.Find(text.toCaseFolded(), ListCount(),
                     [this](int r) { return source_->Text(r, textField_).toCaseFolded(); });
}

int DataCombo::RowStartingWith(const QString& typed) const {
  if (typed.isEmpty() || !source_ || textField_ < 0) return -1;
  if (const std::optional<int> row = source_->Search(RowSearch::StartingWith, textField_, typed)) return *row;
  if (source_->AnswersSearches()) return -1;
  const QString folded = FoldedForSearch(typed);
  for (int r = 0; r < ListCount(); ++r)
    if (FoldedForSearch(source_->Text(r, textField_)).startsWith(folded)) return r;
  return -1;
}

int DataCombo::RowOfKey(const QString& key) const {
  if (!source_ || keyField_ < 0) return -1;
  if (const std::optional<int> row = source_->Search(RowSearch::Equal, keyField_, key)) return *row;
  return keys_.Find(key, ListCount(), [this](int r) { return source_->Text(r, keyField_); });
}

std::optional<std::optional<QStringList>> DataCombo::ReadByKey(const QString& key) const {
  // Only a box that shows its text itself can show a row it has not placed in its list.
  if (!source_ || keyField_ < 0 || !combo_->lineEdit() || !source_->ReadsRowsByKey(keyField_)) return std::nullopt;
  try {
    return source_->RowWithKey(keyField_, key);
  } catch (...) {
    return std::nullopt;  // the list is searched instead
  }
}

QString DataCombo::UnplacedText(bool details) const {
  if (!unplaced_ || textField_ < 0) return {};
  QString text = unplaced_->value(textField_);
  if (details)
    for (int d : detailIndexes_)
      if (const QString detail = unplaced_->value(d).trimmed(); !detail.isEmpty()) text += QStringLiteral(" - ") + detail;
  return text;
}

void DataCombo::PlaceChoice() {
  if (!unplaced_) return;
  unplaced_.reset();
  // The row read by its key is looked for in the list now that the list is wanted: the list
  // opens on it, and the keys walk on from it. A row the list no longer holds (another user
  // changed it) leaves the choice as it was shown.
  const int row = boundText_.isEmpty() ? -1 : RowOfKey(boundText_);
  if (row < 0) return;
  const QString text = combo_->lineEdit() ? combo_->lineEdit()->text() : QString();
  updating_ = true;
  combo_->setCurrentIndex(row);
  if (combo_->lineEdit()) combo_->lineEdit()->setText(text);
  updating_ = false;
}

void DataCombo::SetBoundText(const QString& key) {
  // A long list reads the row by its key alone; its place in the list is found when the list
  // is shown.
  if (const std::optional<std::optional<QStringList>> read = key.isEmpty() ? std::nullopt : ReadByKey(key)) {
    const QString before = Text();
    unplaced_ = *read;
    boundText_ = *read ? key : QString();
    updating_ = true;
    combo_->setCurrentIndex(-1);
    combo_->lineEdit()->setText(UnplacedText(true));
    updating_ = false;
    if (Text() != before) Change();
    return;
  }
  unplaced_.reset();
  // A key that no row holds is no choice: the box shows nothing and answers no key.
  const int row = key.isEmpty() ? -1 : RowOfKey(key);
  boundText_ = row >= 0 ? key : QString();
  const QString before = Text();
  updating_ = true;
  combo_->setCurrentIndex(row);
  if (combo_->lineEdit()) combo_->lineEdit()->setText(row >= 0 ? ListRowText(row) : QString());
  updating_ = false;
  if (Text() != before) Change();
}

QString DataCombo::Text() const {
  // A row shown with its details reads as its own text.
  const QString text = combo_->currentText();
  const int row = combo_->currentIndex();
  if (unplaced_ && row < 0) return text == UnplacedText(true) ? UnplacedText(false) : text;
  if (detailIndexes_.empty() || row < 0 || row >= ListCount()) return text;
  return text == ListRowText(row) ? ListText(row) : text;
}

void DataCombo::SetText(const QString& text) {
  const QString before = Text();
  unplaced_.reset();
  const int row = RowOfText(text);
  updating_ = true;
  if (combo_->lineEdit()) {
    combo_->setCurrentIndex(row);
    combo_->lineEdit()->setText(text);
  } else {
    combo_->setCurrentIndex(row);
  }
  updating_ = false;
  boundText_ = row >= 0 ? ListKey(row) : QString();
  if (Text() != before) Change();
}

bool DataCombo::MatchedWithList() const { return RowOfText(Text()) >= 0; }

int DataCombo::SelStart() const {
  QLineEdit* l = combo_->lineEdit();
  if (!l) return 0;
  return l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
}
void DataCombo::SetSelStart(int start) {
  if (QLineEdit* l = combo_->lineEdit()) l->setCursorPosition(start);
}
int DataCombo::SelLength() const {
  QLineEdit* l = combo_->lineEdit();
  return l ? static_cast<int>(l->selectedText().size()) : 0;
}
void DataCombo::SetSelLength(int length) {
  QLineEdit* l = combo_->lineEdit();
  if (!l) return;
  const int start = SelStart();
  if (length <= 0) l->setCursorPosition(start);
  else l->setSelection(start, length);
}

void DataCombo::SetLocked(bool locked) {
  locked_ = locked;
  static_cast<LookupCombo*>(combo_)->locked = locked;
  if (QLineEdit* l = combo_->lineEdit()) l->setReadOnly(locked);
}

int DataCombo::ListIndex() const { return boundText_.isEmpty() ? -1 : RowOfKey(boundText_); }

void DataCombo::Clear() {
  source_.reset();
  unplaced_.reset();
  boundText_.clear();
  Rebuild();
  SetText(QString());
}

void DataCombo::DropDown(bool open) {
  if (open) combo_->showPopup();
  else combo_->hidePopup();
}

}  // namespace forms
