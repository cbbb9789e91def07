#include "AutoComplete.h"

#include <ado/error.h>

#include <QTimer>

#include <algorithm>

#include "LookupCombo.h"
#include "forms/Application.h"
#include "forms/DataCombo.h"
#include "forms/MsgBox.h"
#include "vb/err.h"
#include "vb/functions.h"

namespace fenvaro::core {

RaisedError::RaisedError(std::int32_t number, const QString& source, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), source_(source), description_(description) {
  vb::Err().set(number, description, source);
}

namespace {

// The recordset behind the combo's rows, when its rows come from one.
std::optional<ado::Recordset> RecordsetOf(const forms::DataCombo& combo) {
  if (auto* rows = dynamic_cast<const RecordsetRowSource*>(combo.Source().get())) return rows->Recordset();
  return std::nullopt;
}

// Rows that search their own source: a long list read as it is shown.
bool SearchesItsSource(const forms::DataCombo& combo) { return combo.Source() && combo.Source()->AnswersSearches(); }

}  // namespace

void TypeAheadIndex::Build(const forms::RowSource& rows, int field) {
  entries_.clear();
  if (field < 0) return;
  const int count = rows.RowCount();
  entries_.reserve(static_cast<size_t>(count));
  for (int r = 0; r < count; ++r) entries_.emplace_back(forms::FoldedListText(rows.Text(r, field)), r);
  std::sort(entries_.begin(), entries_.end());
}

int TypeAheadIndex::FirstRowStartingWith(const QString& typed) const {
  const QString prefix = forms::FoldedForSearch(typed);
  if (prefix.isEmpty()) return -1;
  // The texts that begin with the prefix lie together from its place in the order; the
  // first of them in the list's order is the one a search from the top would meet.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), std::make_pair(prefix, -1));
  int first = -1;
  for (; it != entries_.end() && it->first.startsWith(prefix); ++it)
    if (first < 0 || it->second < first) first = it->second;
  return first;
}

void AutoComplete::SetClient(forms::Control& control) {
  if (control.Kind() != forms::ControlKind::DataCombo)
    throw RaisedError(kNotADataCombo, QStringLiteral("clsDataCombo.Client"),
                      QStringLiteral("The object must be a datacombo."));
  auto& combo = static_cast<forms::DataCombo&>(control);
  if (combo.Style() != forms::dbcDropdownCombo)
    throw RaisedError(kNotADataCombo, QStringLiteral("clsDataCombo.Client"),
                      QStringLiteral("The Style Property Of The DataCombo ") + QStringLiteral("\r") +
                          QStringLiteral("Must be =0 <dbcDropdownCombo>"));
  combo_ = &combo;
  clone_.reset();
  served_ = false;
  typed_.clear();
  listField_.clear();
  gotFocus_ = combo.GotFocus.Subscribe([this] { OnGotFocus(); });
  keyPress_ = combo.KeyPress.SubscribeFirst([this](int& key) { OnKeyPress(key); });
  lostFocus_ = combo.LostFocus.Subscribe([this] { OnLostFocus(); });

  const std::optional<ado::Recordset> rs = RecordsetOf(combo);
  const bool served = SearchesItsSource(combo);
  if (!rs && !served) return;  // no rows to search; typing is left alone
  // The shown column is looked up by its exact name.
  bool hasField = false;
  if (served) {
    for (int i = 0; i < combo.Source()->FieldCount(); ++i) hasField = hasField || combo.Source()->FieldName(i) == combo.ListField();
  } else {
    const ado::Fields fields = rs->Fields();
    for (int i = 0; i < fields.Count(); ++i) hasField = hasField || fields.Item(i).Name() == combo.ListField();
  }
  if (!hasField)
    throw RaisedError(kListFieldMissing, QStringLiteral("clsDCboSearch.ClientListField"),
                      QStringLiteral("The ADO Data Control does not contain the field passed as strListField. "
                                     "The likely cause is that you have passed the incorrect ADODC. "
                                     "Ensure that the ADODC passed is the RowSource of the datacontrol."));
  listField_ = combo.ListField();
  served_ = served;
  if (!served) clone_ = rs->Clone();
}

void AutoComplete::OnGotFocus() {
  try {
    forms::App::ClipboardClear();
    // The rows the combo holds now: a screen that filled it again is searched afresh.
    clone_.reset();
    served_ = SearchesItsSource(*combo_);
    if (served_) {
      listField_ = combo_->ListField();
    } else if (const std::optional<ado::Recordset> rs = RecordsetOf(*combo_)) {
      clone_ = rs->Clone();
      listField_ = combo_->ListField();
    }
    startAfresh_ = true;
  } catch (...) {
  }
}

void AutoComplete::SelectCompletion(int typedLength) {
  const int length = static_cast<int>(combo_->Text().size());
  if (typedLength < length) {
    combo_->SetSelStart(typedLength);
    combo_->SetSelLength(length - typedLength);
  }
}

// Finds the first row whose shown text begins with what was typed; answers whether the
// typed text still stands.
bool AutoComplete::Search() {
  bool found = false;
  // The recordset's wildcards are no letters the index could look up: those are searched
  // for in the rows one by one, as the recordset finds them.
  const bool wildcards = typed_.contains(u'%') || typed_.contains(u'*');
  const std::shared_ptr<const forms::RowSource> rows = combo_->Source();
  if (rows && rows->AnswersSearches()) {
    // A long list finds the row through its source, wildcards too.
    const int field = rows->FieldIndex(listField_);
    const int row = rows->Search(forms::RowSearch::StartingWith, field, typed_).value_or(-1);
    found = row >= 0;
    if (found) combo_->SetText(rows->Text(row, field));
  } else if (clone_ && rows && !wildcards) {
    const int field = rows->FieldIndex(listField_);
    if (indexed_ != rows) {
      index_.Build(*rows, field);
      indexed_ = rows;
    }
    const int row = index_.FirstRowStartingWith(typed_);
    found = row >= 0;
    if (found) combo_->SetText(rows->Text(row, field));
  } else if (clone_ && clone_->RecordCount() > 0) {
    const std::int64_t mark = clone_->Eof() || clone_->BOF() ? -1 : clone_->Bookmark();
    QString pattern = typed_;
    pattern.replace(QLatin1String("'"), QLatin1String("''"));
    clone_->MoveFirst();
    clone_->Find(QStringLiteral("[%1] like '%2*'").arg(listField_, pattern));
    found = !clone_->Eof();
    if (found) {
      const vb::Variant v = clone_->Fields(listField_).Value();
      combo_->SetText(v.isNull() ? QString() : v.toString());
    } else if (mark >= 0) {
      clone_->setBookmark(mark);
    }
  }
  if (!found) {
    typed_.chop(1);  // the key is refused
    if (typed_.isEmpty()) combo_->SetText(QString());
  }
  SelectCompletion(static_cast<int>(typed_.size()));
  return found;
}

void AutoComplete::OnKeyPress(int& key) {
  if (!clone_ && !served_) return;  // rows that are no recordset: no type-ahead
  try {
    if (startAfresh_) {
      typed_.clear();
      startAfresh_ = false;
    }
    bool search = false;
    if (key == 8) {
      if (!typed_.isEmpty()) {
        typed_.chop(1);
        search = !typed_.isEmpty();
      }
      key = 0;
    } else if (key == 13 || key == 9) {
      combo_->SetSelStart(static_cast<int>(combo_->Text().size()));
      combo_->SetSelLength(0);
      key = 13;
    } else if (key >= 32) {
      typed_ += QString(QChar(static_cast<char16_t>(key))).toUpper();
      search = true;
    }
    if (search) {
      Search();
      key = 0;
      return;
    }
    if (typed_.isEmpty() && key != 13) combo_->SetText(QString());
  } catch (const ado::Error& e) {
    forms::MsgBox(QStringLiteral("Unexpected Error - ") + QString::number(e.number()) + QLatin1Char(' ') +
                      e.description(),
                  forms::vbCritical, QStringLiteral("clsDCboSearch.MDS_DCombo_KeyPress"));
  } catch (const std::exception& e) {
    forms::MsgBox(QStringLiteral("Unexpected Error - ") + QString::number(vb::Err().Number) + QLatin1Char(' ') +
                      QString::fromStdString(e.what()),
                  forms::vbCritical, QStringLiteral("clsDCboSearch.MDS_DCombo_KeyPress"));
  }
}

void AutoComplete::OnLostFocus() {
  if (!vb::IsNumeric(combo_->BoundText())) combo_->SetText(QString());
}

void AutoComplete::Stop() {
  gotFocus_.Reset();
  keyPress_.Reset();
  lostFocus_.Reset();
}

void AttachTypeAhead(std::vector<std::unique_ptr<AutoComplete>>& kept, forms::DataCombo& combo) {
  // One type-ahead serves a combo. An older one, made for rows since filled again, would
  // answer the same keys after the new one and empty the box it had just completed. The old
  // one may be running (its completion changed the choice, and the change attaches anew), so
  // it stops answering now and goes once the event that runs it is over. The new one goes on
  // from the letters typed so far, as the user is still typing the same name: the old one's,
  // or, in a box that has the keyboard, the text before the guessed rest.
  QString typed = combo.HasFocus() ? combo.Text().left(combo.SelStart()).toUpper() : QString();
  bool startAfresh = false;
  for (auto it = kept.begin(); it != kept.end();) {
    if ((*it)->Client() != &combo) {
      ++it;
      continue;
    }
    (*it)->Stop();
    typed = (*it)->typed_;
    startAfresh = (*it)->startAfresh_;
    std::shared_ptr<AutoComplete> old(it->release());
    QTimer::singleShot(0, [old] {});
    it = kept.erase(it);
  }
  auto typeAhead = std::make_unique<AutoComplete>();
  try {
    typeAhead->SetClient(combo);
    typeAhead->typed_ = typed;
    typeAhead->startAfresh_ = startAfresh;
    kept.push_back(std::move(typeAhead));
  } catch (const std::exception&) {
  }
}

}  // namespace fenvaro::core
