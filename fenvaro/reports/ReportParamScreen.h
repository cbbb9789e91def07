// What every report parameter screen shares: the window, the option pair that switches its
// filter frame, lookup lists filled from the shared connection, the filter text joined
// clause by clause, the period clauses and caption, and the hand-over of one request to a
// new ClsReport. A screen declares its controls, lists and clause table and calls these.
#pragma once

#include <initializer_list>

#include <QString>
#include <functional>
#include <vector>

#include "ClsReport.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/Form.h"

namespace fenvaro::reports {

// How the Show method a screen calls joins the filter: " Where " alone (the first clause
// then goes without a connective), or " Where " and a test of its own (every clause then
// begins with one).
enum class FilterStyle { PlainWhere, FixedTest };

// The filter text of one request, built afresh in the order of a screen's clause table.
class FilterText {
 public:
  explicit FilterText(FilterStyle style, QString start = {}) : style_(style), text_(std::move(start)) {}

  // Appends `first` while the text so far holds nothing but blanks, else `later`; then `rest`.
  void Add(const QString& first, const QString& later, const QString& rest);
  // A clause that reads the same in every position (it carries its own connective).
  void Add(const QString& clause) { text_ += clause; }
  // A begins-with test: the form's prefix (which ends in ' or N'), the typed value trimmed
  // inside its literal, then "%'".
  void AddPrefix(const QString& first, const QString& later, const QString& typed);
  // The same, only for a filled box or combo (its text untrimmed not empty).
  void AddLike(const QString& first, const QString& later, const QString& typed);

  // The period on a date column: each picker that holds a date adds its bound as
  // CONVERT(DATETIME,'yyyy-mm-dd'), the from-date first; both bounds are inclusive.
  void AddPeriod(const forms::DTPicker& from, const forms::DTPicker& to,
                 const QString& column = QStringLiteral("Trans_Date"));

  const QString& Text() const { return text_; }

 private:
  FilterStyle style_;
  QString text_;
};

// A day as every date clause writes it, "yyyy-mm-dd" inside CONVERT(DATETIME,'...'), so
// that the database reads the day that was picked whatever order a screen shows it in.
QString SqlDay(const QDate& day);

// A typed value as it goes between a clause's apostrophes: trimmed, and with every
// apostrophe doubled, so that nothing typed can end the literal early.
QString Literal(const QString& typed);
// The whole number a text begins with (leading blanks skipped), as plain digits; "0" when
// it begins with none.
QString Number(const QString& typed);
// An amount, read whole as every amount box reads it ("250.5", "1,500" is "1500"); "0"
// for a blank box or one that holds no amount, which the screens refuse before.
QString Amount(const QString& typed);
// The bound key of a lookup combo read as a number ("0" when no row is chosen).
QString KeyNumber(const forms::DataCombo& combo);

// A day as the period clauses compare it: CONVERT(DATETIME,'yyyy-mm-dd').
QString DateLiteral(const QDate& day);

// "عن الفترة من dd/MM/yyyy" for the from-date, then "  الى الفترة dd/MM/yyyy" for the
// to-date; empty when neither picker holds a date.
QString PeriodCaption(const forms::DTPicker& from, const forms::DTPicker& to);

// A date picker of a period: a check box, cleared at first, and the date as dd/MM/yyyy.
void SetUpPeriodPicker(forms::DTPicker& picker);

// The refusal of a name typed into a lookup list that no row of the list holds.
inline const QString kChooseFromListMessage = QStringLiteral("عفوا هذا الاسم غير موجود بالقائمة، يرجى الاختيار من القائمة");

class ReportParamScreen : public forms::Form {
 public:
  // One request: a new ClsReport with the filter (and the texts a screen hands over) set,
  // one Show method called on it, and nothing kept after.
  static void HandOver(const QString& sqlWhere, const QString& repDate, const QString& repTitle,
                       const std::function<void(ClsReport&)>& show);

 protected:
  ReportParamScreen(const QString& name, const QString& caption);

  // The option pair of a filter frame. Choosing `all` empties the `cleared` controls
  // (text boxes and combo texts to "", check boxes unticked, list combos to no entry) and
  // disables the frame; choosing `choose` enables the frame and, while the connection is
  // open, runs `fillLists` (every choice made before is then cleared).
  void BindOptionPair(forms::OptionButton& all, forms::OptionButton& choose, forms::Frame& frame,
                      std::vector<forms::Control*> cleared, std::function<void()> fillLists = {});
  // The load's first step: the frame of each pair whose all-data option is set is disabled.
  void DisableFramesUnderAllData();
  // A lookup combo that a check box switches on; unticking empties and disables it.
  void BindSwitch(forms::CheckBox& box, forms::DataCombo& combo);
  // A list refilled whenever the chosen row of the list above changes: `sql` followed by
  // the upper key as a number when `byKey`, else `sql` alone (the whole table).
  void BindCascade(forms::DataCombo& upper, forms::DataCombo& lower, const QString& sql, bool byKey = true);

  // Fills a lookup combo through FillDataCombo with nothing chosen, only while the shared
  // connection is open (a closed one leaves the list as it was).
  static void FillList(forms::DataCombo& combo, const QString& sql);
  // Fills a lookup combo with the rows of `sql` as they come (no ordering), keyed by
  // `keyColumn` and showing `shownColumn`; its text is left alone. Only while the shared
  // connection is open; a failing read leaves the combo as far as it got.
  static void FillListAsRead(forms::DataCombo& combo, const QString& sql, const QString& keyColumn,
                             const QString& shownColumn);
  static bool ConnOpen();
  // A name typed into a lookup list that no row holds chooses nothing; it is never read as
  // "every row". The first such box of `boxes` is refused with kChooseFromListMessage and
  // takes the focus; true when one was refused.
  static bool RefuseUnchosenName(std::initializer_list<forms::DataCombo*> boxes);

  // Gives the window its kind (fixed, minimise box, no maximise box) once it stands in the
  // main window; a screen that handles its own activation calls this first.
  void Form_Activate() override;

 private:
  struct OptionPair {
    forms::OptionButton* all;
    forms::Frame* frame;
  };
  std::vector<OptionPair> pairs_;
  bool windowKindSet_ = false;
};

}  // namespace fenvaro::reports
