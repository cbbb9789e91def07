// Type-ahead for a lookup combo: as the user types, the combo shows the first row whose
// shown text begins with what was typed, the guessed rest selected.
#pragma once

#include <ado/recordset.h>

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "forms/Event.h"

namespace forms {
class Control;
class DataCombo;
class RowSource;
}  // namespace forms

namespace fenvaro::core {

// An error raised to the screen, with its number, source and description (also put in
// vb::Err(), as a raised error is).
class RaisedError : public std::runtime_error {
 public:
  RaisedError(std::int32_t number, const QString& source, const QString& description);
  std::int32_t number() const { return number_; }
  const QString& source() const { return source_; }
  const QString& description() const { return description_; }

 private:
  std::int32_t number_;
  QString source_;
  QString description_;
};

// The shown texts of a lookup list in sorted order, so that the first row whose text begins
// with what was typed is found by a lookup, not by reading the list. A text begins with what
// was typed as every list compares a typed start (forms::FoldedListText): letter case
// ignored, the text's trailing blanks dropped, an alef with hamza or madda read as the plain
// alef and Arabic-Indic digits as 0-9.
class TypeAheadIndex {
 public:
  void Build(const forms::RowSource& rows, int field);
  // The first row, in the list's order, whose text begins with `typed`; -1 when none does.
  int FirstRowStartingWith(const QString& typed) const;

 private:
  std::vector<std::pair<QString, int>> entries_;  // (folded text, row), sorted
};

class AutoComplete {
 public:
  static constexpr std::int32_t kNotADataCombo = static_cast<std::int32_t>(0x80040001);
  static constexpr std::int32_t kListFieldMissing = static_cast<std::int32_t>(0x80040003);

  AutoComplete() = default;
  AutoComplete(const AutoComplete&) = delete;
  AutoComplete& operator=(const AutoComplete&) = delete;

  // Serves the combo from now on. Throws RaisedError for a control that is not a
  // DataCombo, a DataCombo whose Style is not 0, or a ListField the rows lack.
  void SetClient(forms::Control& control);
  forms::DataCombo* Client() const { return combo_; }
  // What was typed since the combo last got the focus, in upper case.
  const QString& Typed() const { return typed_; }
  // Answers no more of the combo's events; the combo keeps its rows and text.
  void Stop();

 private:
  friend void AttachTypeAhead(std::vector<std::unique_ptr<AutoComplete>>& kept, forms::DataCombo& combo);
  void OnGotFocus();
  void OnKeyPress(int& key);
  void OnLostFocus();
  bool Search();
  void SelectCompletion(int typedLength);

  forms::DataCombo* combo_ = nullptr;
  std::optional<ado::Recordset> clone_;
  bool served_ = false;  // the rows search their own source
  TypeAheadIndex index_;
  std::shared_ptr<const forms::RowSource> indexed_;  // the rows index_ was made from
  QString listField_;
  QString typed_;
  bool startAfresh_ = false;
  forms::Subscription gotFocus_, keyPress_, lostFocus_;
};

// Gives a lookup combo a new type-ahead, kept with the screen's others; a combo that cannot
// take one (not filled yet) is left without.
void AttachTypeAhead(std::vector<std::unique_ptr<AutoComplete>>& kept, forms::DataCombo& combo);

}  // namespace fenvaro::core
