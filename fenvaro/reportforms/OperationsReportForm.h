// What the report screens of sponsorship, donors, visits, calls and receipt-book control
// share beyond every report screen's helpers: the home list (the homes with the first one
// chosen, or every department with none chosen), fixed to the user's own home when he
// belongs to one; Enter and Esc on the screens that take them; the clauses each screen
// puts behind its first test; the checks that stop a request with a message.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "ReportParamScreen.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::reportforms {

// Which rows the home list offers.
enum class HomeList {
  FirstHome,       // the homes, the first (by name) chosen
  AllDepartments,  // every department, the administration too, nothing chosen
};

class OperationsReportForm : public reports::ReportParamScreen {
 protected:
  // `keys`: Enter moves to the next control and Esc runs `exit` (the exit button).
  OperationsReportForm(const QString& name, const QString& caption, bool keys = false);

  // Fills the home list, then fixes it to the user's home when he belongs to one.
  static void LoadHomes(forms::DataCombo& home, HomeList list);
  // Names the screen's home list: the load fills it (LoadHomes) once the window is centred.
  void UsesHomeList(forms::DataCombo& home, HomeList list) {
    homes_ = &home;
    homeList_ = list;
  }
  // The clause on the home when the list shows one: `literal` and the home's key.
  static QString HomeClause(const forms::DataCombo& home, const QString& literal);
  // The date a picker holds as the clause writes it; empty when it holds none.
  static QString DateText(const forms::DTPicker& picker, const QString& format);
  static bool Shows(const forms::DataCombo& combo) { return !combo.Text().trimmed().isEmpty(); }

  // A check that stops the request: the message with the program's title and no icon, and
  // the focus back on the control.
  static void Refuse(const QString& message, forms::Control& focus);

  // Runs what the exit button runs.
  std::function<void()> exit;

  // Centres the window and fills the home list the screen named; a screen with more to load
  // runs this first.
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 private:
  bool keys_;
  forms::DataCombo* homes_ = nullptr;
  HomeList homeList_ = HomeList::FirstHome;
};

// A picker of a period bound that may hold no date: a tick box, the date as dd/MM/yyyy,
// today at first (or nothing when `empty`).
void SetUpBound(forms::DTPicker& picker, bool empty);
// A period's frame: its two bounds set up so (SetUpBound) and laid out as
// "lblFrom <from> lblTo <to>".
void SetUpPeriodFrame(forms::Frame& frame, forms::DTPicker& from, forms::DTPicker& to, bool empty = false);

// " and <expression> <op>'yyyy/MM/dd'" for a picker that holds a date; empty for one that
// holds none.
QString DateClause(const forms::DTPicker& picker, const QString& expression, const QString& op);

// " and convert(varchar,<column>,111) <op>'yyyy/MM/dd'" for a picker that holds a date (the
// period compared on whole days, as year/month/day text); empty for one that holds none.
QString DayClause(const forms::DTPicker& picker, const QString& column, const QString& op);
// The from-date's clause with `fromOp`, then the to-date's with "<=".
QString DayClauses(const forms::DTPicker& from, const forms::DTPicker& to, const QString& column,
                   const QString& fromOp = QStringLiteral(">= "));

// The clause table tests run against: what a request hands to the launcher.
struct ReportRequest {
  QString sqlWhere;
  QString repTitle;
  QString repDate;
  QString sqlSubWhere;
  QString subWhere;
  QString refusal;  // a check's message: no report then
};

}  // namespace fenvaro::reportforms
