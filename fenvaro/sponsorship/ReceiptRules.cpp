/*
 * Works on the arguments alone, without database or shared state; input that cannot be used gets a
 * neutral answer (0, an empty text or false) rather than an error.
 */
#include "ReceiptRules.h"

#include "Amounts.h"
#include "DataEntryScreen.h"

namespace fenvaro::sponsorship {

long BookOfReceipt(const QString& receiptNo) {
  const long n = dataentry::Val(receiptNo);
  if (n <= 0) return 0;
  // Rounds up to whole books: 50 gives 99 / 50 = 1, 51 gives 100 / 50 = 2.
  return (n + 49) / 50;
}

QString NextReceiptNo(const QString& lastNo) {
  const QString last = lastNo.trimmed();
  if (last.isEmpty()) return {};
  const QString next = QString::number(dataentry::Val(last) + 1);
  // Padding with zeros and cutting from the right keeps the width: "000099" gives "000100", and
  // "999999" gives "000000".
  return (QString(10, QLatin1Char('0')) + next).right(last.size());
}

bool IsPastMonthRefused(const QDate& receipt, const QDate& server) {
  if (!receipt.isValid() || !server.isValid()) return false;
  const QDate monthEnd(receipt.year(), receipt.month(), receipt.daysInMonth());
  // For a receipt of 10 March the month ends on the 31st, so 4 April still passes and 5 April is
  // refused.
  return server > monthEnd.addDays(4);
}

// An empty or unreadable level reads as 0 and is not held to the rule.
bool IsHeldToPastMonthRule(const QString& secLevel) { return secLevel.trimmed().toDouble() > 1.5; }

bool IsVoidDonor(const QString& donorName) {
  const QString name = donorName.trimmed();
  return name == QStringLiteral("لاغى") || name == QStringLiteral("لاغي");
}

bool IsSponsorshipAim(const QString& aimName) { return aimName.contains(QStringLiteral("كفال"), Qt::CaseInsensitive); }

QString MonthText(const QDate& month) {
  static const char16_t* const names[] = {u"يناير", u"فبراير", u"مارس",  u"ابريل",  u"مايو",   u"يونيو",
                                          u"يوليو", u"اغسطس",  u"سبتمبر", u"اكتوبر", u"نوفمبر", u"ديسمبر"};
  if (!month.isValid()) return {};
  return QString::fromUtf16(names[month.month() - 1]) + QLatin1Char('/') + QString::number(month.year());
}

QString AmountValueText(const QString& typed) {
  const auto amount = core::ReadFilledAmount(typed);
  return amount ? amount->toString() : QString();
}

}  // namespace fenvaro::sponsorship
