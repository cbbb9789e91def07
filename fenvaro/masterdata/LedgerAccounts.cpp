#include "LedgerAccounts.h"

#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>

#include <optional>

#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::ledger {

namespace {

// Suffix widths: a child numbered n takes the narrowest tier that holds n. Tier t (from 1)
// writes n in 2t digits after t-1 pairs of zeros; it holds 10^(2t-2) (1 for the first tier)
// to 10^(2t)-1. Six tiers reach a trillion children, far past any chart.
constexpr int kTiers = 6;

struct Tier {
  QString lead;  // the zeros before the number
  int digits = 0;
  qint64 first = 0, last = 0;
};

Tier TierNumber(int t) {
  Tier tier;
  tier.lead = QString(2 * (t - 1), QLatin1Char('0'));
  tier.digits = 2 * t;
  qint64 bound = 1;
  for (int i = 0; i < tier.digits - 2; ++i) bound *= 10;
  tier.first = t == 1 ? 1 : bound;
  tier.last = bound * 100 - 1;
  return tier;
}

int TierOf(qint64 n) {
  for (int t = 1; t < kTiers; ++t)
    if (n <= TierNumber(t).last) return t;
  return kTiers;
}

QString ChildCode(const QString& parentCode, qint64 n) {
  const Tier tier = TierNumber(TierOf(n));
  return parentCode + tier.lead + QStringLiteral("%1").arg(n, tier.digits, 10, QLatin1Char('0'));
}

// The first column of the first row, Null as an empty answer.
std::optional<QString> Scalar(const QString& sql) {
  ado::Recordset rs;
  rs.Open(sql, core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
  std::optional<QString> value;
  if (!rs.Eof() && !rs.Fields(0).isNull()) value = rs.Fields(0).toString();
  rs.Close();
  return value;
}

// The largest child number in use under the parent, 0 when it has none. Within a tier the
// codes have one length, so the largest code as text is the largest number.
qint64 LargestChildNumber(const QString& parentCode) {
  for (int t = kTiers; t >= 1; --t) {
    const Tier tier = TierNumber(t);
    const QString low = ChildCode(parentCode, tier.first), high = ChildCode(parentCode, tier.last);
    const std::optional<QString> largest =
        Scalar(QStringLiteral("select max(Acc_Code) from tblAccounts where Parent_ID=%1 and Acc_Code between %2 and %3 "
                              "and len(Acc_Code)=%4")
                   .arg(ado::sqlText(parentCode), ado::sqlText(low), ado::sqlText(high))
                   .arg(low.size()));
    if (!largest) continue;
    bool ok = false;
    const qint64 n = largest->trimmed().mid(parentCode.size() + tier.lead.size()).toLongLong(&ok);
    if (ok) return n;
  }
  return 0;
}

// Whether an account holds the code, a code that begins with it, or one that it begins with
// below the parent: any of them would put the new account inside another one's subtree.
bool CodeCollides(const QString& parentCode, const QString& code) {
  QString sql = QStringLiteral("select count(*) from tblAccounts where Acc_Code between %1 and %2")
                    .arg(ado::sqlText(code), ado::sqlText(code + QString(60, QLatin1Char('9'))));
  for (qsizetype length = parentCode.size() + 1; length < code.size(); ++length)
    sql += QStringLiteral(" or Acc_Code=") + ado::sqlText(code.left(length));
  return Scalar(sql).value_or(QString()).toLongLong() > 0;
}

// Codes passed over before the parent is called full: only accounts typed by hand in the
// accounts tree can stand in the way.
constexpr int kTries = 1000;

}  // namespace

QString ParentFullMessage(const QString& parentCode) {
  return QStringLiteral("عفوا لا يمكن إضافة حساب جديد تحت الحساب %1: اكتملت أرقام الحسابات الفرعية").arg(parentCode);
}

// The suffixes are read as numbers, so that "10" follows "09" and "000100" follows "99".
QString NextChildAccountCode(const QString& parentCode) {
  const QString parent = parentCode.trimmed();
  qint64 n = LargestChildNumber(parent);
  for (int i = 0; i < kTries && n < TierNumber(kTiers).last; ++i) {
    const QString code = ChildCode(parent, ++n);
    if (!CodeCollides(parent, code)) return code;
  }
  throw ado::Error(ado::hr::Fail, ParentFullMessage(parentCode));
}

void EnsureLedgerAccount(const QString& related, const QString& name, const QString& parentCode, int level) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM tblAccounts where Parent_ID =") + ado::sqlText(parentCode) +
              QStringLiteral(" and RltedTblID=") + ado::sqlText(related),
          core::Conn, ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
  QString code;
  if (rs.Eof()) {
    code = NextChildAccountCode(parentCode);
    rs.AddNew();
  } else {
    code = rs("Acc_Code").toString();
  }
  rs("Acc_Code") = vb::Variant(code);
  rs("Acc_Name") = vb::Variant(name);
  rs("Parent_ID") = vb::Variant(parentCode);
  rs("RltedTblID") = vb::Variant(related);
  rs("Sec_Level") = vb::Variant(2);
  rs("Acc_Level") = vb::Variant(level);
  rs.Update();
}

}  // namespace fenvaro::ledger
