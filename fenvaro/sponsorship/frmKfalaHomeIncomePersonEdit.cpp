/*
 * Completes the contact details of one donor from a modal dialog opened over a receipt. Edit
 * copies the receipt's address and phones into the dialog and locks the numbers already known,
 * then cmdAdd_Click checks the phones, extends the stored address and e-mail inside one
 * transaction, and copies the new address and phones to the receipt. The receipt is touched only
 * after the commit, so it never shows details that failed to be stored.
 */
#include "frmKfalaHomeIncomePersonEdit.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "DataEntryScreen.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "PhoneRules.h"
#include "forms/MsgBox.h"
#include "frmKfalaHomeIncome.h"

namespace fenvaro::sponsorship {

namespace {
constexpr int kRtl = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;

// A stored list of texts joined by "#", the newest last; an empty list takes the text alone.
QString Appended(const QString& stored, const QString& added) {
  // An empty addition leaves the list as it is, so no trailing "#" appears: "A" with "B" gives
  // "A#B", "A" with nothing stays "A".
  if (added.isEmpty()) return stored;
  return stored.trimmed().isEmpty() ? added : stored + QLatin1Char('#') + added;
}
}  // namespace

frmKfalaHomeIncomePersonEdit::frmKfalaHomeIncomePersonEdit()
    : Form(QStringLiteral("frmKfalaHomeIncomePersonEdit"), forms::FormStyle::TopLevel),
      lblCurAddress(*this, QStringLiteral("lblCurAddress"), QStringLiteral("العنوان الحالى")),
      txtCurAddress(*this, QStringLiteral("txtCurAddress")),
      lblAddress(*this, QStringLiteral("lblAddress"), QStringLiteral("العنوان الجديد")),
      txtAddress(*this, QStringLiteral("txtAddress")),
      lblPhoneHome(*this, QStringLiteral("lblPhoneHome"), QStringLiteral("تليفون المنزل")),
      txtPhoneHome(*this, QStringLiteral("txtPhoneHome")),
      lblMobile(*this, QStringLiteral("lblMobile"), QStringLiteral("تليفون محمول")),
      txtMobile(*this, QStringLiteral("txtMobile")),
      lblEmail(*this, QStringLiteral("lblEmail"), QStringLiteral("بريد اليكترونى")),
      txtEmail(*this, QStringLiteral("txtEmail")),
      cmdAdd(*this, QStringLiteral("cmdAdd"), QStringLiteral("إضافة")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")) {
  SetCaption(QStringLiteral("اضافة تليفون وعنوان"));
  txtCurAddress.SetLocked(true);
  txtPhoneHome.SetMaxLength(11);
  txtMobile.SetMaxLength(11);
  // The handler takes the key by reference, so what the filter returns replaces the key that was
  // pressed.
  for (forms::TextBox* box : {&txtPhoneHome, &txtMobile})
    box->KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  cmdAdd.Click += [this] { cmdAdd_Click(); };
  cmdExit.Click += [this] { cmdExit_Click(); };
  Arrange(
      "lblCurAddress txtCurAddress:3\n"
      "lblAddress txtAddress:3\n"
      "lblPhoneHome txtPhoneHome lblMobile txtMobile\n"
      "lblEmail txtEmail:3\n"
      ">cmdAdd cmdExit");
  Resize(560, 240);
}

// Every box is filled and locked before ShowModal, because the user works in the dialog from that
// call on. The new address and e-mail start empty since they hold only what is to be added.
void frmKfalaHomeIncomePersonEdit::Edit(frmKfalaHomeIncome& receipt, long person) {
  auto& dialog = forms::Form::New<frmKfalaHomeIncomePersonEdit>();
  dialog.receipt_ = &receipt;
  dialog.lngPerson_ID = person;
  dialog.txtCurAddress.SetText(receipt.txtAddress.Text());
  dialog.txtAddress.SetText(QString());
  dialog.txtEmail.SetText(QString());
  dialog.txtMobile.SetText(receipt.txtMobile.Text());
  dialog.txtPhoneHome.SetText(receipt.txtPhone.Text());
  // Each number is locked on its own: a receipt with a mobile but no home phone leaves only the
  // home phone open for typing.
  dialog.txtMobile.SetLocked(!receipt.txtMobile.Text().isEmpty());
  dialog.txtPhoneHome.SetLocked(!receipt.txtPhone.Text().isEmpty());
  dialog.ShowModal();
}

bool frmKfalaHomeIncomePersonEdit::ValidatePhones() {
  // A number the donor already has is shown locked and not checked again.
  const QString home = txtPhoneHome.Locked() ? QString() : txtPhoneHome.Text();
  const QString mobile = txtMobile.Locked() ? QString() : txtMobile.Text();
  const persons::PhoneRefusal refusal = persons::CheckPhones(home, mobile);
  if (refusal.field == persons::PhoneField::None) return true;
  // The focus goes to the box that was refused, and the false result keeps cmdAdd_Click from
  // reaching the database.
  forms::MsgBox(refusal.message, kRtl);
  (refusal.field == persons::PhoneField::Home ? txtPhoneHome : txtMobile).SetFocus();
  return false;
}

void frmKfalaHomeIncomePersonEdit::cmdAdd_Click() {
  const QString address = txtAddress.Text().trimmed();
  if (!ValidatePhones()) return;
  // Locked boxes are read too, so the update writes a known number back as the receipt showed it.
  const QString phone = txtPhoneHome.Text().trimmed();
  const QString mobile = txtMobile.Text().trimmed();
  const QString email = txtEmail.Text().trimmed();
  // The stored address and e-mail are read and written in one transaction: an empty
  // stored value takes the new text alone, a quote in the text is just a character.
  ado::Connection conn = core::Conn;
  try {
    conn.BeginTrans();
    ado::Recordset rs;
    rs.Open(QStringLiteral("select Address, Email from tblSuppClientDonator where Person_ID=") +
                QString::number(lngPerson_ID),
            conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // An update that matches no row raises no error by itself, so a missing donor is turned into
    // one here and ends in the same failure path.
    if (rs.Eof()) throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
    const QString storedAddress = rs("Address").toString();
    const QString storedEmail = rs("Email").toString();
    rs.Close();
    // The phones replace the stored values, while the address and e-mail are extended from the
    // values just read.
    conn.Execute(QStringLiteral("update tblSuppClientDonator set PhoneHome=") + ado::sqlText(phone) +
                 QStringLiteral(",Mobile=") + ado::sqlText(mobile) + QStringLiteral(",Address=") +
                 ado::sqlText(Appended(storedAddress, address)) + QStringLiteral(",Email=") +
                 ado::sqlText(Appended(storedEmail, email)) + QStringLiteral(" Where Person_ID =") +
                 QString::number(lngPerson_ID));
    conn.CommitTrans();
  } catch (const std::exception&) {
    // The rollback comes before the message, so the transaction is not left open while the user
    // reads it.
    core::RollBackQuietly();
    // Nothing was stored: the receipt keeps what it showed and the dialog what was typed.
    forms::MsgBox(dataentry::text::SaveFailed, kRtl);
    return;
  }
  forms::MsgBox(QStringLiteral("لقد تمت الاضافة بنجاح"), kRtl);
  if (receipt_) {
    // The receipt's own address text is extended here; the e-mail is not copied back.
    receipt_->txtAddress.SetText(Appended(receipt_->txtAddress.Text(), address).trimmed());
    receipt_->txtMobile.SetText(mobile);
    receipt_->txtPhone.SetText(phone);
  }
  Unload();
}

}  // namespace fenvaro::sponsorship
