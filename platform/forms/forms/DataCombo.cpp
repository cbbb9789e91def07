#include "forms/DataCombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace forms {

int RowSource::FieldIndex(const QString& name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (FieldName(i) == name) return i;
  for (int i = 0; i < FieldCount(); ++i)
    if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

namespace {
// A combo that opens no list while the lookup is locked.
class LookupCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  bool locked = false;
  void showPopup() override {
    if (!locked) QComboBox::showPopup();
  }
};
}  // namespace

DataCombo::DataCombo(Container& parent, const QString& name, DataComboStyle style)
    : Control(parent, name, ControlKind::DataCombo, new LookupCombo(parent.Body())), style_(style) {
  combo_ = static_cast<QComboBox*>(widget());
  ReadableWhenDisabled(combo_);
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setMaxVisibleItems(15);
  combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  SetStyle(style);
  WatchInput(combo_);
  QObject::connect(combo_, &QComboBox::activated, combo_, [this](int row) {
    if (updating_) return;
    ChooseRow(row);
    Click();
  });
  QObject::connect(combo_, &QComboBox::currentTextChanged, combo_, [this] {
    if (updating_) return;
    // A row chosen with the keyboard changes the text before Qt reports the choice: take its
    // key now, so that a Change procedure reading BoundText sees the row it shows.
    const int row = combo_->currentIndex();
    if (row >= 0 && row < keys_.size() && (combo_->currentText() == shown_[row] || combo_->currentText() == texts_[row]))
      boundText_ = keys_[row];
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
      QObject::connect(line, &QLineEdit::textEdited, combo_, [this](const QString& t) {
        // A typed text that is a row's shown text chooses that row; any other text none.
        const int row = RowOfText(t);
        boundText_ = row >= 0 ? keys_[row] : QString();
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
  const QString text = Text();
  keys_.clear();
  texts_.clear();
  shown_.clear();
  if (source_) {
    const int keyField = boundColumn_.isEmpty() ? -1 : source_->FieldIndex(boundColumn_);
    const int textField = listField_.isEmpty() ? -1 : source_->FieldIndex(listField_);
    std::vector<int> details;
    for (const QString& f : detailFields_)
      if (const int i = source_->FieldIndex(f); i >= 0) details.push_back(i);
    for (int r = 0; r < source_->RowCount(); ++r) {
      keys_ << (keyField >= 0 ? source_->Text(r, keyField) : QString());
      texts_ << (textField >= 0 ? source_->Text(r, textField) : QString());
      QString row = texts_.back();
      for (int d : details)
        if (const QString detail = source_->Text(r, d).trimmed(); !detail.isEmpty()) row += QStringLiteral(" - ") + detail;
      shown_ << row;
    }
  }
  updating_ = true;
  combo_->clear();
  combo_->addItems(shown_);
  combo_->setCurrentIndex(-1);
  if (combo_->lineEdit()) combo_->lineEdit()->setText(text);
  updating_ = false;
  // The choice stands when the new rows still hold the key; otherwise there is none.
  const int row = keys_.indexOf(boundText_);
  if (row >= 0 && !boundText_.isEmpty()) {
    updating_ = true;
    combo_->setCurrentIndex(row);
    updating_ = false;
  } else {
    boundText_.clear();
  }
}

void DataCombo::ChooseRow(int row) {
  if (row < 0 || row >= keys_.size()) return;
  boundText_ = keys_[row];
}

int DataCombo::RowOfText(const QString& text) const {
  if (text.isEmpty()) return -1;
  for (int r = 0; r < texts_.size(); ++r)
    if (texts_[r].compare(text, Qt::CaseInsensitive) == 0) return r;
  return -1;
}

void DataCombo::SetBoundText(const QString& key) {
  // A key that no row holds is no choice: the box shows nothing and answers no key.
  const int row = key.isEmpty() ? -1 : static_cast<int>(keys_.indexOf(key));
  boundText_ = row >= 0 ? key : QString();
  const QString before = Text();
  updating_ = true;
  combo_->setCurrentIndex(row);
  if (combo_->lineEdit()) combo_->lineEdit()->setText(row >= 0 ? shown_[row] : QString());
  updating_ = false;
  if (Text() != before) Change();
}

QString DataCombo::Text() const {
  // A row shown with its details reads as its own text.
  const QString text = combo_->currentText();
  const int row = combo_->currentIndex();
  return row >= 0 && row < shown_.size() && text == shown_[row] ? texts_[row] : text;
}

void DataCombo::SetText(const QString& text) {
  const QString before = Text();
  const int row = RowOfText(text);
  updating_ = true;
  if (combo_->lineEdit()) {
    combo_->setCurrentIndex(row);
    combo_->lineEdit()->setText(text);
  } else {
    combo_->setCurrentIndex(row);
  }
  updating_ = false;
  boundText_ = row >= 0 ? keys_[row] : QString();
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

int DataCombo::ListIndex() const {
  const int row = static_cast<int>(keys_.indexOf(boundText_));
  return boundText_.isEmpty() ? -1 : row;
}

void DataCombo::Clear() {
  source_.reset();
  boundText_.clear();
  Rebuild();
  SetText(QString());
}

void DataCombo::DropDown(bool open) {
  if (open) combo_->showPopup();
  else combo_->hidePopup();
}

}  // namespace forms
