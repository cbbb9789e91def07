#include "LedgerAccounts.h"

#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>

#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::ledger {

namespace {
constexpr int kSuffixDigits = 2;
constexpr int kLargestSuffix = 99;
}  // namespace

QString ParentFullMessage(const QString& parentCode) {
  return QStringLiteral("عفوا لا يمكن إضافة حساب جديد تحت الحساب %1: اكتملت أرقام الحسابات الفرعية (99)").arg(parentCode);
}

// The suffixes are read as numbers, so that "10" follows "09" and nothing follows "99".
QString NextChildAccountCode(const QString& parentCode) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("select Acc_Code from tblAccounts where Parent_ID=") + ado::sqlText(parentCode),
          core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
  int largest = 0;
  while (!rs.Eof()) {
    const QString code = rs("Acc_Code").toString().trimmed();
    if (code.size() == parentCode.size() + kSuffixDigits && code.startsWith(parentCode)) {
      bool ok = false;
      const int suffix = code.right(kSuffixDigits).toInt(&ok);
      if (ok) largest = std::max(largest, suffix);
    }
    rs.MoveNext();
  }
  rs.Close();
  if (largest >= kLargestSuffix) throw ado::Error(ado::hr::Fail, ParentFullMessage(parentCode));
  return parentCode + QStringLiteral("%1").arg(largest + 1, kSuffixDigits, 10, QLatin1Char('0'));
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
