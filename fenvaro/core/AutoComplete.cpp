#include "AutoComplete.h"

#include <ado/error.h>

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

}  // namespace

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
  typed_.clear();
  listField_.clear();
  gotFocus_ = combo.GotFocus.Subscribe([this] { OnGotFocus(); });
  keyPress_ = combo.KeyPress.SubscribeFirst([this](int& key) { OnKeyPress(key); });
  lostFocus_ = combo.LostFocus.Subscribe([this] { OnLostFocus(); });

  const std::optional<ado::Recordset> rs = RecordsetOf(combo);
  if (!rs) return;  // no rows to search; typing is left alone
  const ado::Recordset clone = rs->Clone();
  // The shown column is looked up by its exact name.
  bool hasField = false;
  for (int i = 0; i < clone.Fields().Count(); ++i) hasField = hasField || clone.Fields().Item(i).Name() == combo.ListField();
  if (!hasField)
    throw RaisedError(kListFieldMissing, QStringLiteral("clsDCboSearch.ClientListField"),
                      QStringLiteral("The ADO Data Control does not contain the field passed as strListField. "
                                     "The likely cause is that you have passed the incorrect ADODC. "
                                     "Ensure that the ADODC passed is the RowSource of the datacontrol."));
  listField_ = combo.ListField();
  clone_ = clone;
}

void AutoComplete::OnGotFocus() {
  try {
    forms::App::ClipboardClear();
    // The rows the combo holds now: a screen that filled it again is searched afresh.
    clone_.reset();
    if (const std::optional<ado::Recordset> rs = RecordsetOf(*combo_)) {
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
  if (clone_ && clone_->RecordCount() > 0) {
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
  if (!clone_) return;  // rows that are no recordset: no type-ahead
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

void AttachTypeAhead(std::vector<std::unique_ptr<AutoComplete>>& kept, forms::DataCombo& combo) {
  auto typeAhead = std::make_unique<AutoComplete>();
  try {
    typeAhead->SetClient(combo);
    kept.push_back(std::move(typeAhead));
  } catch (const std::exception&) {
  }
}

}  // namespace fenvaro::core
