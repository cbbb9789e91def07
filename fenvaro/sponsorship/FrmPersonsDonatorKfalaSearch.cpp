/*
 * Searches the sponsors of a home and offers the results to the sponsors' register.
 * SearchStatement() joins the conditions from HomePersonSearch with the phones and the cancelled
 * tick; CmdFind_Click runs it and fills the grid. The hidden link between the two screens is
 * Person_ID, which each row carries and ShowOnRegister passes to the register's FindRec.
 */
#include "FrmPersonsDonatorKfalaSearch.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "FrmPersonsDonatorKfala.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "SearchGrid.h"

namespace fenvaro::sponsorship {

// Flex is handed to the base before it is built, so the base's constructor may keep it but not use
// it. The home, code and name controls named in the layout are not declared here but come from the
// base.
FrmPersonsDonatorKfalaSearch::FrmPersonsDonatorKfalaSearch()
    : HomePersonSearch(QStringLiteral("FrmPersonsDonatorKfalaSearch"), Flex),
      lblPhoneHome(*this, QStringLiteral("lblPhoneHome"), QStringLiteral("تليفون منزل")),
      TxtPhoneHome(*this, QStringLiteral("TxtPhoneHome")),
      lblPhoneWork(*this, QStringLiteral("lblPhoneWork"), QStringLiteral("تليفون العمل")),
      TxtPhoneWork(*this, QStringLiteral("TxtPhoneWork")),
      lblMobile(*this, QStringLiteral("lblMobile"), QStringLiteral("تليفون محمول")),
      TxtMobile(*this, QStringLiteral("TxtMobile")),
      ChkFind(*this, QStringLiteral("ChkFind"), QStringLiteral("بحث محدد")),
      chkIsDeleted(*this, QStringLiteral("chkIsDeleted"), QStringLiteral("ملغى")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("عرض")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")),
      Flex(*this, QStringLiteral("Flex")) {
  SetCaption(QStringLiteral("بحث عن الكفلاء ..."));
  for (forms::TextBox* box : {&TxtPhoneHome, &TxtPhoneWork, &TxtMobile})
    box->KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  CmdFind.Click += [this] { CmdFind_Click(); };
  CmdShow.Click += [this] { CmdShow_Click(); };
  CmdExit.Click += [this] { CmdExit_Click(); };
  Flex.RowColChange += [this] { Flex_RowColChange(); };

  SetUpResultGrid(Flex,
                  {{"Ser", "م", 495},
                   {"Person_Code", "كود الشخص", 1200},
                   {"Person_Name", "أسم  الشخص", 2400},
                   {"colisDeleted", "حالة الكفيل", 960},
                   {"Person_ID", "", 960, true}},
                  false);

  Arrange(
      "lblHome DCombHome:3\n"
      "lblPersonCode TxtPersonCode lblPersonName TxtPersonName\n"
      "lblPhoneHome TxtPhoneHome lblPhoneWork TxtPhoneWork\n"
      "lblMobile TxtMobile ChkFind chkIsDeleted\n"
      ">CmdFind CmdShow CmdExit\n"
      "Flex:4\n"
      "~");
  Resize(640, 520);
}

// Code and name as typed, equal when "بحث محدد" is ticked and contained otherwise; phones
// always whole.
QString FrmPersonsDonatorKfalaSearch::SearchStatement() const {
  QString where = HomeCodeAndName(ChkFind.Value() == forms::vbChecked);
  // An empty phone box adds no test. A filled one is trimmed, quoted by sqlText and compared with
  // the whole column, so part of a number finds nothing even when "بحث محدد" is not ticked.
  auto phone = [&](const char* column, const QString& typed) {
    if (typed.trimmed().isEmpty()) return;
    where += QStringLiteral(" and ") + QString::fromLatin1(column) + QLatin1Char('=') + ado::sqlText(typed.trimmed());
  };
  phone("PhoneHome", TxtPhoneHome.Text());
  phone("PhoneWork", TxtPhoneWork.Text());
  phone("Mobile", TxtMobile.Text());
  // Ticked, only cancelled sponsors are listed. Unticked there is no test at all, so both sorts
  // appear and the colisDeleted column tells them apart.
  if (chkIsDeleted.Value() == forms::vbChecked) where += QStringLiteral(" and isnull(isdeleted,0)=1");
  // In the order the sponsors were registered, on every engine.
  return QStringLiteral("select * from tblSuppClientDonator where Person_ID<> 0 and KfalaValue>0 ") + where +
         QStringLiteral(" order by Person_ID");
}

void FrmPersonsDonatorKfalaSearch::CmdFind_Click() {
  // Clearing comes before the check of the home, so a refused search does not leave older results
  // standing.
  Flex.SetRows(1);
  if (DCombHome.Text().isEmpty()) return RefuseWithoutHome();
  try {
    ado::Recordset rs;
    rs.Open(SearchStatement(), core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    for (; !rs.Eof(); rs.MoveNext()) {
      const int r = AddResultRow(Flex);
      Flex.SetTextMatrix(r, QStringLiteral("Person_ID"), rs("Person_ID").toString());
      Flex.SetTextMatrix(r, QStringLiteral("Person_Code"), rs("Person_Code").toString());
      Flex.SetTextMatrix(r, QStringLiteral("Person_Name"), rs("Person_Name").toString());
      // Null is tested before the value is read as a boolean; a sponsor with no mark gets an empty
      // cell, like one marked 0.
      Flex.SetTextMatrix(r, QStringLiteral("colisDeleted"),
                         !rs("isDeleted").isNull() && rs("isDeleted").Value().toBool() ? QStringLiteral("ملغى")
                                                                                        : QString());
    }
  } catch (const std::exception&) {
    // A statement the database refuses leaves the grid empty.
    Flex.SetRows(1);
  }
  // Runs after a failed search too, when only the heading row is left.
  core::NumberGridRows(Flex, QStringLiteral("Ser"));
}

// Find does not open the register: if it has been closed, the choice has no effect.
void FrmPersonsDonatorKfalaSearch::ShowOnRegister(long personId) {
  if (auto* sponsors = forms::Form::Find<FrmPersonsDonatorKfala>()) sponsors->FindRec(personId);
}

}  // namespace fenvaro::sponsorship
