// The periods of a time deposit as the deposit screen's grid holds them, oldest first, the
// last the current one: the opening period (no status), renewals ("0") and a closed period
// ("1": a break, whose start and end are the closing date, or a last period that has run
// out). The rules of renewing, breaking, applying and removing, without any window.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace fenvaro::deposits {

inline const QString kDateShown = QStringLiteral("dd/MM/yyyy");

struct Period {
  QString start, end;  // "dd/MM/yyyy", empty while not entered
  QString status;      // "", "0" or "1"
  bool complete() const { return !start.trimmed().isEmpty() && !end.trimmed().isEmpty(); }
  bool operator==(const Period&) const = default;
};
using Periods = std::vector<Period>;

// A date typed or shown day first; a null date when the text is none.
QDate PeriodDate(const QString& text);

// The last period, when its end has passed (strictly before today) and it is not closed,
// becomes closed. True when it was marked.
bool MarkExpiredPeriod(Periods& periods, const QDate& today);
// Drops every period that lacks its start or its end; the others keep their order.
void RemoveIncompletePeriods(Periods& periods);

inline const QString kRenewNotYet = QStringLiteral("عفوا لا يمكن تجديد مدة الوديعة حيث أنها لم تتعدى تاريخ انتهائها");
inline const QString kBreakBeforeRenew = QStringLiteral("عفوا لا يمكن كسر الوديعة قبل ان تجدد");
// A period whose end is not after its start.
inline const QString kPeriodOfOneDay = QStringLiteral("عفوا يجب أن يكون تاريخ نهاية الوديعة بعد تاريخ بدايتها");
inline const QString kAlreadyBroken = QStringLiteral("لايمكن كسر الوديعة حيث انها مكسورة بالفعل");
inline const QString kBreakBeforeStart = QStringLiteral("عفوا لا يمكن كسر الوديعة بتاريخ أقل من تاريخ بدايتها");

// Why a renewal may not begin now ("" when it may): a renewal period may be renewed only
// from its end date on; a first or closed period at any time.
QString RenewalRefusal(const Periods& periods, const QDate& today);
// Why a break may not begin ("" when it may).
QString BreakRefusal(const Periods& periods);
// A renewal or break begins on a blank last row: one is added unless the last row is
// still incomplete (it is then reused).
void PrepareBlankPeriod(Periods& periods);

enum class PeriodChoice { None, Renew, Break };
// What apply does to the last row: a renewal takes the start and end dates with status
// "0"; a break status "1" with the closing date as start and end (when that date is being
// entered); a single empty row becomes the opening period.
void ApplyPeriod(Periods& periods, PeriodChoice choice, const QDate& start, const QDate& end, const QDate& closing,
                 bool closingShown);
// Removes the row (0-based); the only row is emptied in place instead.
void RemovePeriod(Periods& periods, int row);
// The save's test of a break: the closing date must not come before the start of the
// period above it. Answers the refusal, "" when it holds.
QString BreakDateRefusal(const Periods& periods);

}  // namespace fenvaro::deposits
