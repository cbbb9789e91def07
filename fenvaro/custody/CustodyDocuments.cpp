/*
 * Writes the two cash documents, a spending permission and a transfer between safes, through one
 * shared guarded save. Each public function hands SaveCustodyDocument its number, its key and a
 * lambda with the writes; that helper tests the number, runs the lambda and leaves the custody's
 * balance to the database's rule. The lambdas keep the new key in a local, and the caller's
 * document receives it only when the save has succeeded. An empty refusal stands for a failure or
 * a closed connection, so callers must tell it apart from a refusal in words.
 */
#include "CustodyDocuments.h"

#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>

#include "StoredValues.h"

namespace fenvaro::custody {

namespace {

using core::AmountOrNull;
using core::KeyOrNull;
using core::TextOrNull;

// Read after Update, when a new row has its key; a text that is no whole number gives 0.
long HeaderKey(ado::Recordset& rs) { return static_cast<long>(rs("Trans_Head_ID").toString().toLongLong()); }

// A document of `kind` numbered `number`, saved so that no two documents of the kind share a
// number and no custody goes below nothing, also when several copies of the program save at
// once: inside one transaction the number is tested, then `write` writes, then the money
// rule's marks are read once.
core::GuardedSave SaveCustodyDocument(int kind, const QString& number, long ownKey, const CustodyRefusals& refusals,
                                      const std::function<void()>& write) {
  try {
    // A closed connection gives the same empty answer as a failed write, without starting a
    // transaction.
    if (core::Conn.State() != ado::adStateOpen) return {};
    core::BalanceMessages messages;
    messages.custody = refusals.noBalance;
    return core::SaveGuardedByBalances(
        [&] {
          // The document itself is left out of the search: editing permission 52 looks for its
          // number under Trans_Type=9 and Trans_Head_ID<>52, so it may keep its own number. The
          // answer is a text, and whatever is not "false" counts as a number in use.
          if (core::IsRecordExist(QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"), number,
                                  QStringLiteral("Trans_Type=%1 and Trans_Head_ID<>%2").arg(kind).arg(ownKey)) !=
              QLatin1String("false"))
            return refusals.numberUsed;
          return QString();
        },
        write, {}, messages, {refusals.numberUsed});
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

core::GuardedSave SaveSpendingPermission(SpendingPermission& permission, const CustodyRefusals& refusals) {
  const SpendingPermission& p = permission;
  long key = p.key;
  const core::GuardedSave saved = SaveCustodyDocument(kSpendingPermission, p.code.trimmed(), p.key, refusals, [&] {
    ado::Connection conn = core::Conn;
    conn.Execute(QStringLiteral("delete from tblTransDetailsMoney where Trans_Header_ID=%1").arg(p.key));
    ado::Recordset header;
    header.Open(QStringLiteral("select * from tblTransHeaders where Trans_Type=%1 and Trans_Head_ID=%2")
                    .arg(kSpendingPermission)
                    .arg(p.key),
                conn, ado::adOpenKeyset, ado::adLockOptimistic, ado::adCmdText);
    if (p.key == 0) {
      header.AddNew();
    } else if (header.Eof()) {
      // The stored header has gone since it was shown; the throw leaves the transaction instead of
      // adding the permission anew under another key.
      throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
    }
    header("Trans_Code") = vb::Variant(p.code.trimmed());
    header("Trans_Date") = vb::Variant(p.date);
    header("Dep_ID") = KeyOrNull(p.dep);
    header("HeadNotes") = p.notes.trimmed().isEmpty() ? vb::Variant(vb::Null) : vb::Variant(p.notes);
    header("User_ID") = vb::Variant(static_cast<long long>(p.user));
    header("Trans_Type") = vb::Variant(kSpendingPermission);
    // New and stored headers share these assignments, so an edited permission has its DailyCode
    // emptied again.
    header("DailyCode") = vb::Variant(vb::Null);
    header("MoneyType") = vb::Variant(1);
    header.Update();
    key = HeaderKey(header);
    header.Close();

    // The count, not p.key, decides between update and insert, so a stored permission without a
    // tblDetailsDep row gets one.
    ado::Recordset staff =
        conn.Execute(QStringLiteral("select count(*) as n from tblDetailsDep where Trans_Header_ID=%1").arg(key));
    const bool staffStored = staff(QStringLiteral("n")).toString().toLongLong() > 0;
    staff.Close();
    // Bound values keep the compiled statements between saves: the lines' rules make them dear to compile.
    const std::vector<vb::Variant> people{KeyOrNull(p.requester), KeyOrNull(p.generalManager),
                                          KeyOrNull(p.accountsManager), KeyOrNull(p.financialManager),
                                          vb::Variant(static_cast<long long>(key))};
    // The key comes last in `people` because it is the update's condition and the insert's last
    // column; both statements must keep this order of placeholders.
    if (staffStored) {
      core::ExecuteWithValues(conn,
                              QStringLiteral("update tblDetailsDep set Dep_Employee_ID=?, Dep_Manager_ID=?, Revisor_ID=?, "
                                             "StoreKeeper_ID=? where Trans_Header_ID=?"),
                              people);
    } else {
      core::ExecuteWithValues(conn,
                              QStringLiteral("insert into tblDetailsDep (Dep_Employee_ID, Dep_Manager_ID, Revisor_ID, "
                                             "StoreKeeper_ID, Trans_Header_ID) values (?, ?, ?, ?, ?)"),
                              people);
    }
    // Every line carries the permission's one expense kind; a blank cell stays a line without an
    // amount.
    for (const SpendingLine& line : p.lines)
      core::ExecuteWithValues(conn,
                              QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Msroof_ID, Donation_Money, "
                                             "Notes, Acc_Type, GiverAcc_ID, ReciverAcc_ID) values (?, ?, ?, ?, 1, NULL, NULL)"),
                              {vb::Variant(static_cast<long long>(key)), KeyOrNull(p.expense), AmountOrNull(line.value),
                               TextOrNull(line.note)});
  });
  if (saved) permission.key = key;
  return saved;
}

core::GuardedSave SaveSafeTransfer(SafeTransfer& transfer, const CustodyRefusals& refusals) {
  const SafeTransfer& t = transfer;
  long key = t.key;
  const core::GuardedSave saved = SaveCustodyDocument(kSafeTransfer, t.code.trimmed(), t.key, refusals, [&] {
    // The row is written through the documents' view, which writes its tables.
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from VWTransactions where Trans_Type=%1 and Trans_Head_ID=%2")
                .arg(kSafeTransfer)
                .arg(t.key),
            core::Conn, ado::adOpenKeyset, ado::adLockOptimistic, ado::adCmdText);
    if (t.key == 0) {
      rs.AddNew();
    } else if (rs.Eof()) {
      throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
    }
    rs("Trans_Code") = TextOrNull(t.code);
    rs("Trans_Date") = vb::Variant(t.date);
    rs("User_ID") = vb::Variant(static_cast<long long>(t.user));
    rs("Trans_Type") = vb::Variant(kSafeTransfer);
    rs("Dest_ID") = KeyOrNull(t.receiver);
    rs("Dep_ID") = KeyOrNull(t.giver);
    rs("Notes_Money") = TextOrNull(t.notes);
    rs("Donation_Money") = AmountOrNull(t.amount);
    rs("Dest_Employee_ID") = KeyOrNull(t.receiverEmployee);
    rs("Dep_Employee_ID") = KeyOrNull(t.giverEmployee);
    rs.Update();
    key = HeaderKey(rs);
    // The key exists only once the first Update has stored the row, so the three link columns
    // follow it, each with an Update of its own. All run inside the same transaction, so a
    // transfer with only some of its links is never committed.
    for (const char* link : {"Trans_Header_ID_Money", "Trans_Header_ID_Dest", "Trans_Header_ID_Dep"}) {
      rs(QString::fromLatin1(link)) = vb::Variant(static_cast<long long>(key));
      rs.Update();
    }
    rs.Close();
  });
  if (saved) transfer.key = key;
  return saved;
}

}  // namespace fenvaro::custody
