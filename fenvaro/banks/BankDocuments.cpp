#include "BankDocuments.h"

#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>
#include <db/database.h>

#include <map>

#include "Amounts.h"
#include "ModDataBase.h"
#include "StoredValues.h"

namespace fenvaro::banks {

namespace {

using core::DateOrNull;
using core::KeyOrNull;
using core::TextOrNull;

long long Count(ado::Connection& conn, const QString& sql) {
  ado::Recordset rs = conn.Execute(sql);
  return rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
}

// An updatable recordset on the rows of `table` whose `key` is `id` (none for 0), for
// adding a row or changing one.
ado::Recordset RowsOf(ado::Connection& conn, const QString& table, const QString& key, long id) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("select * from %1 where %2=%3").arg(table, key).arg(id), conn, ado::adOpenKeyset,
          ado::adLockPessimistic, ado::adCmdText);
  return rs;
}

// Runs `work` inside one transaction on `conn`: committed when it returns, rolled back
// (and the error passed on) when it throws.
template <class F>
auto InTransaction(ado::Connection& conn, F work) {
  conn.BeginTrans();
  try {
    auto result = work();
    conn.CommitTrans();
    return result;
  } catch (...) {
    try {
      if (conn.InTransaction()) conn.RollbackTrans();
    } catch (...) {
    }
    throw;
  }
}

// What the database says when it refuses a voucher's number or a cheque's as taken.
const QString kVoucherNumberTaken = QStringLiteral("عفوا كود الايصال مدخل من قبل");
const QString kChequeNumberTaken = QStringLiteral("عفوا رقم الشيك المدخل مسجل من قبل");

void DeleteDetailRows(ado::Connection& conn, long key) {
  for (const char* table : {"tblDetailsDep", "tblDetailsDest", "tblTransDetailsMoney"})
    conn.Execute(QStringLiteral("delete from %1 where Trans_Header_ID=%2").arg(QLatin1String(table)).arg(key));
}

QString MonthRange(const QDate& date) {
  const QDate first(date.year(), date.month(), 1);
  return QStringLiteral(" and Trans_Date >= %1 and Trans_Date < %2")
      .arg(ado::sqlDate(first), ado::sqlDate(first.addMonths(1)));
}

}  // namespace

vb::Currency AccountBalance(ado::Connection& conn, long account, long currency) {
  ado::Recordset rs = conn.Execute(
      QStringLiteral("select Total_Balance from VWFinalBankBalance where Bank_Account_ID=%1 and Currency_Type_ID=%2")
          .arg(account)
          .arg(currency));
  return rs.Eof() || rs.Fields(0).isNull() ? vb::Currency() : rs.Fields(0).Value().toCurrency();
}

// ---- outgoing cheque voucher ---------------------------------------------------------------

namespace {

bool VoucherCodeTaken(ado::Connection& conn, const ChequeVoucher& v) {
  return Count(conn, QStringLiteral("select count(*) from tblTransHeaders where Trans_Type=%1 and "
                                    "%4=%2 and Trans_Head_ID<>%3")
                         .arg(kOutgoingCheques)
                         .arg(v.code)
                         .arg(v.key)
                         .arg(db::wholeNumberSql(conn, QStringLiteral("Trans_Code")))) > 0;
}

// The cheque numbers compare as whole numbers ("0012" is 12); the voucher's own stored
// lines are left out, since the save rewrites them. The lines of that number are found first
// (through their index), then each one's voucher: not every voucher's lines.
bool ChequeNoTaken(ado::Connection& conn, long long cheqNo, long voucherKey) {
  return Count(conn, QStringLiteral("select count(*) from tblTransDetailsMoney m where %4=%2 "
                                    "and exists (select 1 from tblTransHeaders h where h.Trans_Head_ID=m.Trans_Header_ID "
                                    "and h.Trans_Type=%1 and h.Trans_Head_ID<>%3)")
                         .arg(kOutgoingCheques)
                         .arg(cheqNo)
                         .arg(voucherKey)
                         .arg(db::wholeNumberSql(conn, QStringLiteral("m.Cheq_No")))) > 0;
}

// A voucher whose writes leave a money balance below what the rule allows: which one, read
// from the rule's own mark inside the transaction, worded once the writes are rolled back.
struct LeftShort {
  core::ShortBalance balance;
};

void WriteVoucherHeader(ado::Connection& conn, ChequeVoucher& v) {
  ado::Recordset h = RowsOf(conn, QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Head_ID"), v.key);
  if (v.key == 0)
    h.AddNew();
  else if (h.Eof())
    throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
  const bool toDepartment = v.payeeKind == 0 || v.payeeKind == 2 || v.payeeKind == 4;
  h("Trans_Code") = vb::Variant(QString::number(v.code));
  h("Trans_Date") = DateOrNull(v.date);
  h("Trans_Type") = vb::Variant(kOutgoingCheques);
  if (v.payeeKind == 0) {
    h("MoneyType") = vb::Variant(0);
    h("DailyCode") = vb::Variant(vb::Null);
  }
  h("Reciever_Type") = vb::Variant(v.payeeKind);
  // The payee lives in one of two columns by its kind; the other is emptied, so that a
  // voucher saved again under another kind names only its present payee.
  h("Dest_ID") = toDepartment ? KeyOrNull(v.payeeKind == 0 ? v.payee : v.depId) : vb::Variant(vb::Null);
  h("Reciever_ID") = toDepartment ? vb::Variant(vb::Null) : KeyOrNull(v.payee);
  h("HeadNotes") = TextOrNull(v.notes);
  h("User_ID") = KeyOrNull(v.userId.toLong());
  h.Update();
  v.key = h("Trans_Head_ID").Value().toString().toLong();
}

void WriteVoucherDetails(ado::Connection& conn, ChequeVoucher& v, const std::map<long, vb::Variant>& paid) {
  if (v.payeeKind == 0 || v.payeeKind == 2 || v.payeeKind == 4) {
    ado::Recordset d = RowsOf(conn, QStringLiteral("tblDetailsDest"), QStringLiteral("Trans_Header_ID"), 0);
    d.AddNew();
    d("Trans_Header_ID") = vb::Variant(v.key);
    d("Dest_Employee_ID") = KeyOrNull(v.payeeKind == 0 ? v.receiver : v.payee);
    if (v.payeeKind == 0) d("Dest_Manager_ID") = KeyOrNull(v.manager);
    d.Update();
  }
  ado::Recordset p = RowsOf(conn, QStringLiteral("tblDetailsDep"), QStringLiteral("Trans_Header_ID"), 0);
  p.AddNew();
  p("Trans_Header_ID") = vb::Variant(v.key);
  p("Dep_Manager_ID") = KeyOrNull(v.accManager);
  p("Revisor_ID") = KeyOrNull(v.reviser);
  p("StoreKeeper_ID") = KeyOrNull(v.financial);
  p.Update();

  ado::Recordset m = RowsOf(conn, QStringLiteral("tblTransDetailsMoney"), QStringLiteral("Trans_Header_ID"), 0);
  for (ChequeLine& line : v.lines) {
    m.AddNew();
    m("Trans_Header_ID") = vb::Variant(v.key);
    m("Donation_Money") = vb::Variant(line.value);
    m("Currency_Type_ID") = KeyOrNull(v.currency);
    m("Notes") = TextOrNull(line.note);
    m("Cheq_No") = TextOrNull(line.cheqNo);
    m("Earn_Date") = DateOrNull(line.earnDate);
    m("Bank_ID") = KeyOrNull(v.bank);
    m("Bank_Branch_ID") = KeyOrNull(v.branch);
    m("Bank_Account_ID") = KeyOrNull(v.account);
    m("Msroof_ID") = KeyOrNull(line.msroofId);
    // A cheque already marked as cashed stays so when its voucher is saved again.
    if (const auto it = paid.find(line.rsId); it != paid.end()) m("IsPayed") = it->second;
    m.Update();
    line.rsId = m("Trans_Details_ID").Value().toString().toLong();
  }
}

}  // namespace

VoucherSaveResult SaveChequeVoucher(ado::Connection& conn, ChequeVoucher& voucher) {
  ChequeVoucher work = voucher;
  VoucherSaveResult result;
  try {
    result = InTransaction(conn, [&] {
      VoucherSaveResult r;
      if (VoucherCodeTaken(conn, work)) {
        r.outcome = VoucherOutcome::CodeUsed;
        return r;
      }
      for (int i = 0; i < static_cast<int>(work.lines.size()); ++i) {
        if (ChequeNoTaken(conn, work.lines[i].cheqNo.trimmed().toLongLong(), work.key)) {
          r.outcome = VoucherOutcome::ChequeUsed;
          r.line = i;
          return r;
        }
      }
      std::map<long, vb::Variant> paid;
      if (work.key != 0) {
        ado::Recordset rs = conn.Execute(QStringLiteral("select Trans_Details_ID, IsPayed from tblTransDetailsMoney "
                                                        "where Trans_Header_ID=%1")
                                             .arg(work.key));
        for (; !rs.Eof(); rs.MoveNext()) paid[rs.Fields(0).Value().toString().toLong()] = rs.Fields(1).Value();
        DeleteDetailRows(conn, work.key);
      }
      {
        // The voucher's rows go out without waiting for each one's answer; a row the
        // database refuses is thrown here at the latest.
        ado::WriteLater later(conn);
        WriteVoucherHeader(conn, work);
        WriteVoucherDetails(conn, work, paid);
        later.End();
      }
      // The rule decides whether the account (or any balance the voucher moved) may give
      // this much; its mark says which balance, so that the refusal names it.
      if (const core::ShortBalance left = core::BalanceLeftShort(conn)) throw LeftShort{left};
      r.outcome = VoucherOutcome::Saved;
      return r;
    });
  } catch (const LeftShort& left) {
    result.outcome = VoucherOutcome::BalanceShort;
    result.refusal = core::BalanceRefusal(conn, left.balance, core::BalanceMessages{});
  } catch (const ado::Error& e) {
    result.outcome = VoucherOutcome::Failed;
    result.error = e.description();
    // The database keeps the voucher's number and its cheques' once among the vouchers, as
    // the tests above do: its refusal is the test's.
    const bool rule = ado::isIntegrityViolation(e.number());
    if (rule && e.description().contains(kVoucherNumberTaken)) {
      result.outcome = VoucherOutcome::CodeUsed;
    } else if (rule && e.description().contains(kChequeNumberTaken)) {
      result.outcome = VoucherOutcome::ChequeUsed;
      result.line = 0;
      try {
        for (int i = 0; i < static_cast<int>(work.lines.size()); ++i)
          if (ChequeNoTaken(conn, work.lines[i].cheqNo.trimmed().toLongLong(), work.key)) {
            result.line = i;
            break;
          }
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception& e) {
    result.outcome = VoucherOutcome::Failed;
    result.error = QString::fromUtf8(e.what());
  }
  if (result.outcome == VoucherOutcome::Saved) voucher = work;
  return result;
}

// ---- bank deposit receipt ------------------------------------------------------------------

QString NextDepositNumber(ado::Connection& conn, long home, const QDate& date) {
  const QString month = QString::number(date.month());
  const QString ofHomeAndMonth = QStringLiteral("from tblTransHeaders where Trans_Type=%1 and Dep_ID=%2")
                                     .arg(kBankDeposit)
                                     .arg(home) +
                                 MonthRange(date);
  long long n = Count(conn, QStringLiteral("select count(Trans_Head_ID) ") + ofHomeAndMonth) + 1;
  // After a receipt of the month was deleted the count falls behind the numbers in use.
  while (Count(conn, QStringLiteral("select count(*) ") + ofHomeAndMonth + QStringLiteral(" and Trans_Code=") +
                         ado::sqlText(month + QString::number(n))) > 0)
    ++n;
  return month + QString::number(n);
}

void SaveDepositReceipt(ado::Connection& conn, DepositReceipt& receipt) {
  DepositReceipt work = receipt;
  InTransaction(conn, [&] {
    if (work.key == 0)
      work.code = NextDepositNumber(conn, work.home, work.date);
    else
      DeleteDetailRows(conn, work.key);
    ado::Recordset h = RowsOf(conn, QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Head_ID"), work.key);
    if (work.key == 0)
      h.AddNew();
    else if (h.Eof())
      throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
    h("Trans_Code") = TextOrNull(work.code);
    h("Trans_Type") = vb::Variant(kBankDeposit);
    h("Trans_Date") = DateOrNull(work.date);
    h("Dep_ID") = KeyOrNull(work.home);
    h("User_ID") = KeyOrNull(work.userId.toLong());
    h("HeadNotes") = TextOrNull(work.notes);
    h("DailyCode") = vb::Variant(vb::Null);
    h.Update();
    work.key = h("Trans_Head_ID").Value().toString().toLong();

    ado::Recordset d = RowsOf(conn, QStringLiteral("tblDetailsDep"), QStringLiteral("Trans_Header_ID"), 0);
    d.AddNew();
    d("Trans_Header_ID") = vb::Variant(work.key);
    d("Dep_Employee_ID") = KeyOrNull(work.depositor);
    d.Update();

    ado::Recordset m = RowsOf(conn, QStringLiteral("tblTransDetailsMoney"), QStringLiteral("Trans_Header_ID"), 0);
    m.AddNew();
    m("Trans_Header_ID") = vb::Variant(work.key);
    m("Bank_ID") = KeyOrNull(work.bank);
    m("Bank_Branch_ID") = KeyOrNull(work.branch);
    m("Bank_Account_ID") = KeyOrNull(work.account);
    m("Donation_Money") = vb::Variant(work.amount);
    m("Currency_Type_ID") = KeyOrNull(work.currency);
    m.Update();
    return true;
  });
  receipt = work;
}

// ---- cashed cheques ------------------------------------------------------------------------

void SaveChequePayments(ado::Connection& conn, const std::vector<std::pair<long, bool>>& marks) {
  InTransaction(conn, [&] {
    for (const auto& [line, paid] : marks) {
      long long affected = 0;
      conn.Execute(QStringLiteral("update tblTransDetailsMoney set IsPayed=%1 where Trans_Details_ID=%2")
                       .arg(paid ? 1 : 0)
                       .arg(line),
                   &affected);
      if (affected != 1)
        throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
    }
    return true;
  });
}

}  // namespace fenvaro::banks
