#include <gtest/gtest.h>

#include "ReceiptFixture.h"
#include "SponsorBonus.h"

using namespace fenvaro::sponsorship;

namespace {

QDate M(int year, int month) { return QDate(year, month, 1); }

TEST(SponsorBonus, TheAdditionNeedsAnEarlyReceiptFewDocumentsAndUnbrokenMonths) {
  const BonusSettings settings{10, 5};
  const QDate start(2026, 1, 15);
  const QList<QDate> twoRunning{M(2026, 1), M(2026, 2)};
  struct Case {
    const char* what;
    SponsorHistory sponsor;
    QDate receipt;
    QList<QDate> months;
    long bonus;
  } const cases[] = {
      {"all kept", {start, 2, twoRunning}, QDate(2026, 3, 5), {M(2026, 3)}, 15},
      {"exactly four months after the start", {start, 1, twoRunning}, QDate(2026, 5, 15), {M(2026, 3)}, 15},
      {"a day past four months", {start, 1, twoRunning}, QDate(2026, 5, 16), {M(2026, 3)}, 10},
      {"no start date", {QDate(), 1, twoRunning}, QDate(2026, 3, 5), {M(2026, 3)}, 10},
      {"no other document", {start, 0, twoRunning}, QDate(2026, 3, 5), {M(2026, 3)}, 10},
      {"three other documents", {start, 3, twoRunning}, QDate(2026, 3, 5), {M(2026, 3)}, 10},
      {"one earlier month", {start, 1, {M(2026, 2)}}, QDate(2026, 3, 5), {M(2026, 3)}, 10},
      {"earlier months with a gap", {start, 2, {M(2026, 1), M(2026, 3)}}, QDate(2026, 3, 5), {M(2026, 4)}, 10},
      {"this receipt skips a month", {start, 2, twoRunning}, QDate(2026, 3, 5), {M(2026, 4)}, 10},
      {"this receipt's second month breaks the run", {start, 2, twoRunning}, QDate(2026, 3, 5),
       {M(2026, 3), M(2026, 5)}, 10},
      {"the run goes back month by month", {start, 2, {M(2026, 3), M(2026, 2)}}, QDate(2026, 3, 5), {M(2026, 1)}, 15},
      {"the same month twice is no step", {start, 2, {M(2026, 2), M(2026, 2)}}, QDate(2026, 3, 5), {M(2026, 3)}, 10},
      {"across the year", {QDate(2025, 11, 1), 2, {M(2025, 11), M(2025, 12)}}, QDate(2026, 1, 10), {M(2026, 1)}, 15},
      {"the same month of the next year", {start, 2, {M(2025, 12), M(2026, 12)}}, QDate(2026, 3, 5), {M(2027, 1)}, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(SponsorshipBonus(settings, c.sponsor, c.receipt, c.months), c.bonus) << c.what;
}

class SponsorBonusDb : public ReceiptTest {
 protected:
  long receipt(const QString& code, const QList<QDate>& months) {
    return document(code, QStringLiteral("2026-02-01"), 20, months);
  }
};

TEST_F(SponsorBonusDb, ReadsTheSettingsTheSponsorHisOtherDocumentsAndHisMonths) {
  exec(QStringLiteral("update tblBouns set BounsValue=10, BounsAdded=5"));
  exec(QStringLiteral("update tblSuppClientDonator set RecordDate='2026-01-01' where Person_ID=%1").arg(kSponsor));
  EXPECT_EQ(ComputeBonus(kSponsor, 0, QDate(2026, 2, 10), {M(2026, 1)}), 10) << "no earlier months";
  const long first = receipt(QStringLiteral("100001"), {M(2026, 1), M(2026, 2)});
  EXPECT_EQ(ComputeBonus(kSponsor, 0, QDate(2026, 3, 10), {M(2026, 3)}), 15);
  // Editing that receipt leaves its own months and itself out.
  EXPECT_EQ(ComputeBonus(kSponsor, first, QDate(2026, 3, 10), {M(2026, 3)}), 10);
  EXPECT_EQ(ComputeBonus(kSponsor, 0, QDate(2026, 5, 2), {M(2026, 3)}), 10) << "past four months";
  receipt(QStringLiteral("100002"), {});
  receipt(QStringLiteral("100003"), {});
  EXPECT_EQ(ComputeBonus(kSponsor, 0, QDate(2026, 3, 10), {M(2026, 3)}), 10) << "three other documents";
  EXPECT_EQ(ComputeBonus(999, 0, QDate(2026, 3, 10), {M(2026, 3)}), 10) << "no such sponsor";
  exec(QStringLiteral("delete from tblBouns"));
  EXPECT_EQ(ComputeBonus(kSponsor, 0, QDate(2026, 3, 10), {M(2026, 3)}), 0) << "no settings";
}

}  // namespace
