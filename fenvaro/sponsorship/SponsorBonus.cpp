/*
 * Works out a sponsorship receipt's bonus in two layers: ComputeBonus reads the settings, the
 * sponsor and his other receipts, and SponsorshipBonus decides from those values alone without
 * touching the database. MonthsPaidOnOtherReceipts and WriteMonths read and write the same month
 * rows, whose key order stands for the order of payment. Database errors pass to the caller.
 */
#include "SponsorBonus.h"

#include <ado/recordset.h>
#include <vb/functions.h>

#include <cstdlib>

#include "ModDataBase.h"

namespace fenvaro::sponsorship {

namespace {
int MonthIndex(const QDate& d) { return d.year() * 12 + d.month(); }

long Number(const vb::Variant& v) { return v.isNull() ? 0 : static_cast<long>(v.toLongLong()); }

// Null becomes an invalid date, which SponsorshipBonus takes as no start date stored.
QDate DateOf(const vb::Variant& v) { return v.isNull() ? QDate() : vb::CDate(v).date(); }

ado::Recordset Open(const QString& sql) {
  ado::Recordset rs;
  rs.Open(sql, core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
  return rs;
}
}  // namespace

long SponsorshipBonus(const BonusSettings& settings, const SponsorHistory& sponsor, const QDate& receiptDate,
                      const QList<QDate>& months) {
  // Each rule that fails returns this value; the addition is reached when all of them hold. The
  // four-month limit includes its last day: a start on 1 January still earns it on 1 May, but not
  // on 2 May.
  const long plain = settings.value;
  // Without a start date the sponsor cannot be within his first months.
  if (!sponsor.recordDate.isValid() || sponsor.recordDate.addMonths(4) < receiptDate) return plain;
  if (sponsor.otherDocuments != 1 && sponsor.otherDocuments != 2) return plain;
  if (sponsor.paidMonths.size() < 2) return plain;
  const QList<QDate> run = sponsor.paidMonths + months;
  // Neighbours must lie one month apart, in either direction: January and February paid, then a
  // receipt for March, give 1 and 1 and pass, while a receipt for April leaves a gap of 2. The
  // same month twice gives 0 and fails.
  for (qsizetype i = 1; i < run.size(); ++i)
    if (std::abs(MonthIndex(run[i]) - MonthIndex(run[i - 1])) != 1) return plain;
  return plain + settings.added;
}

QList<QDate> MonthsPaidOnOtherReceipts(long person, long receiptKey) {
  QList<QDate> paid;
  for (ado::Recordset rs = Open(QStringLiteral("select k.KfalaMonth from tblTransHeaders h inner join tblTransKfalaMonthDetails k "
                                               "on k.TransHead_ID = h.Trans_Head_ID where h.Person_ID = %1 and h.Trans_Type = 20 "
                                               "and h.Trans_Head_ID <> %2 order by k.KfalaMonth_ID")
                                    .arg(person)
                                    .arg(receiptKey));
       !rs.Eof(); rs.MoveNext())
    paid << DateOf(rs.Fields(0).Value());
  return paid;
}

void WriteMonths(long receiptKey, const QList<QDate>& months) {
  for (const QDate& month : months)
    core::ExecuteWithValues(QStringLiteral("insert into tblTransKfalaMonthDetails (TransHead_ID,KfalaMonth) values (?,?)"),
                            {vb::Variant(receiptKey), vb::Variant(month.toString(QStringLiteral("yyyy-MM-dd")))});
}

long ComputeBonus(long person, long receiptKey, const QDate& receiptDate, const QList<QDate>& months) {
  BonusSettings settings;
  {
    ado::Recordset rs = Open(QStringLiteral("select * from tblBouns"));
    if (rs.Eof()) return 0;
    settings.value = Number(rs("BounsValue").Value());
    settings.added = Number(rs("BounsAdded").Value());
  }
  SponsorHistory sponsor;
  {
    ado::Recordset rs = Open(QStringLiteral("Select * from  tblSuppClientDonator where  Person_ID=") + QString::number(person));
    // A person without a row still carries the plain value.
    if (rs.Eof()) return settings.value;
    sponsor.recordDate = DateOf(rs("RecordDate").Value());
  }
  const QString others = QStringLiteral(" where Trans_Head_ID<> ") + QString::number(receiptKey) +
                         QStringLiteral(" and Person_ID=") + QString::number(person);
  {
    // Counts documents of every kind, while the paid months below come from Trans_Type 20 alone.
    ado::Recordset rs = Open(QStringLiteral("Select Count(*) from tblTransHeaders") + others);
    sponsor.otherDocuments = Number(rs.Fields(0).Value());
  }
  sponsor.paidMonths = MonthsPaidOnOtherReceipts(person, receiptKey);
  return SponsorshipBonus(settings, sponsor, receiptDate, months);
}

}  // namespace fenvaro::sponsorship
