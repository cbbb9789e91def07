/*
 * Works out what renewing, breaking, applying and removing do to a list of periods whose last
 * element is the current one. PrepareBlankPeriod supplies the row that ApplyPeriod then fills, and
 * the refusal functions answer an empty string when the step may go on. Dates are kept as text and
 * pass through PeriodDate before they are compared.
 */
#include "DepositPeriods.h"

namespace fenvaro::deposits {

QDate PeriodDate(const QString& text) {
  const QString t = text.trimmed();
  QDate d = QDate::fromString(t, kDateShown);
  // Accepts a day or month without its leading zero: 5/3/2024 fails the first format and is read
  // here as 5 March 2024.
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
  return d;
}

bool MarkExpiredPeriod(Periods& periods, const QDate& today) {
  if (periods.empty()) return false;
  Period& last = periods.back();
  const QDate end = PeriodDate(last.end);
  // An end of 31/12/2024 is marked from 01/01/2025 on, while RenewalRefusal already lets it be
  // renewed on 31/12/2024 itself.
  if (!end.isValid() || !(today > end) || last.status.trimmed() == QStringLiteral("1")) return false;
  last.status = QStringLiteral("1");
  return true;
}

void RemoveIncompletePeriods(Periods& periods) {
  std::erase_if(periods, [](const Period& p) { return !p.complete(); });
}

QString RenewalRefusal(const Periods& periods, const QDate& today) {
  if (periods.empty() || periods.back().status != QStringLiteral("0")) return {};
  const QDate end = PeriodDate(periods.back().end);
  return end.isValid() && today >= end ? QString() : kRenewNotYet;
}

QString BreakRefusal(const Periods& periods) {
  if (periods.size() == 1 && periods[0].start.trimmed().isEmpty() && periods[0].end.trimmed().isEmpty())
    return kBreakBeforeRenew;
  if (!periods.empty() && periods.back().status == QStringLiteral("1")) return kAlreadyBroken;
  return {};
}

void PrepareBlankPeriod(Periods& periods) {
  if (periods.empty() || periods.back().complete()) periods.push_back({});
}

void ApplyPeriod(Periods& periods, PeriodChoice choice, const QDate& start, const QDate& end, const QDate& closing,
                 bool closingShown) {
  if (periods.empty()) return;
  Period& last = periods.back();
  if (choice == PeriodChoice::Renew) {
    last = {start.toString(kDateShown), end.toString(kDateShown), QStringLiteral("0")};
    return;
  }
  if (choice == PeriodChoice::Break) {
    last.status = QStringLiteral("1");
    // When no closing date is being entered, only the status changes and the row keeps its dates.
    if (closingShown) last.start = last.end = closing.toString(kDateShown);
    return;
  }
  if (periods.size() == 1 && last.start.trimmed().isEmpty() && last.end.trimmed().isEmpty()) {
    last.start = start.toString(kDateShown);
    last.end = end.toString(kDateShown);
  }
}

void RemovePeriod(Periods& periods, int row) {
  if (row < 0 || row >= static_cast<int>(periods.size())) return;
  if (periods.size() == 1)
    periods[0] = {};
  else
    periods.erase(periods.begin() + row);
}

QString BreakDateRefusal(const Periods& periods) {
  if (periods.size() < 2 || periods.back().status.trimmed() != QStringLiteral("1")) return {};
  // A broken row holds the closing date twice, so the start to compare with is that of the row
  // above it.
  const QDate above = PeriodDate(periods[periods.size() - 2].start);
  const QDate closing = PeriodDate(periods.back().end);
  return above.isValid() && closing.isValid() && above > closing ? kBreakBeforeStart : QString();
}

}  // namespace fenvaro::deposits
