// Receipt books of a home linked to the bank deposit that paid them in, at a real keyboard:
// the program logs in as the demo's administrator (the demo's home users have no right to the
// screen) and then only listens, with the program's own message boxes shown on the screen,
// while tools/booklink_keyboard_walkthrough.sh opens "ربط الايداعات بالدفاتر" from the menu bar
// (F10), types the home's name in Arabic, picks books and a deposit with the arrows, Tab and
// Space at the X server with an Arabic layout, saves with Alt+ح and answers the boxes. The
// candidates دار الأمل offers are printed before, and the link rows stored during the session
// after, as the database holds them.
#include <ado/recordset.h>

#include <QApplication>
#include <QDate>
#include <QWidget>
#include <cstdio>

#include "CallsWindows.h"
#include "ModDataBase.h"
#include "Walkthrough.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

long long Max(const QString& sql) {
  ado::Recordset rs = core::Conn.Execute(sql);
  return rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
}

void PrintRows(const QString& title, const QString& sql, const char* no, const char* value) {
  ado::Recordset rs = core::Conn.Execute(sql);
  if (rs.Eof()) std::printf("%s: none\n", qPrintable(title));
  for (; !rs.Eof(); rs.MoveNext())
    std::printf("%s %s: %s\n", qPrintable(title), qPrintable(rs(QString::fromLatin1(no)).toString()),
                qPrintable(rs(QString::fromLatin1(value)).toString()));
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  calls::RegisterCallsWindows();

  std::optional<forms::TestAnswerer> answer;
  answer.emplace();
  core::mdiMain* mdi = Login(*answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;
  const QString home = QStringLiteral("2");  // دار الأمل
  const int year = QDate::currentDate().year();
  std::printf("home %s, year %d\n", qPrintable(home), year);
  PrintRows(QStringLiteral("candidate book"),
            QStringLiteral("select * from VwGetKafala_DonationBookNo_Sum where SumDonation_Money>0 and dep_ID=%1 and "
                           "transyear=%2")
                .arg(home)
                .arg(year),
            "Book_NO", "SumDonation_Money");
  PrintRows(QStringLiteral("candidate deposit"),
            QStringLiteral("select * from VwGetBankEda3No where dep_ID=%1 and year(Trans_date)=%2 order by Trans_date, "
                           "Trans_Head_ID")
                .arg(home)
                .arg(year),
            "Trans_Code", "Donation_Money");
  const long long lastBook = Max(QStringLiteral("select coalesce(max(rec_ID), 0) from tblJunkBooksNo"));
  const long long lastDeposit = Max(QStringLiteral("select coalesce(max(rec_ID), 0) from tblJunkEda3No"));
  mdi->Window()->activateWindow();
  Settle();
  answer.reset();
  SayReady();

  ListenShowingMessages();
  QWidget* focus = QApplication::focusWidget();
  std::printf("focus at the end: %s\n", focus ? qPrintable(focus->objectName()) : "none");
  PrintRows(QStringLiteral("stored link book"),
            QStringLiteral("select Code_NO || ' home ' || Dep_ID || ' book ' || Book_NO || ' dated ' || Junk_Date as what, "
                           "Book_Value from tblJunkBooksNo where rec_ID > %1 order by rec_ID")
                .arg(lastBook),
            "what", "Book_Value");
  PrintRows(QStringLiteral("stored link deposit"),
            QStringLiteral("select Code_NO || ' home ' || Dep_ID || ' deposit ' || Eda3_NO || ' dated ' || Junk_Date as "
                           "what, Eda3_Value from tblJunkEda3No where rec_ID > %1 order by rec_ID")
                .arg(lastDeposit),
            "what", "Eda3_Value");
  core::CloseAllForms();
  return 0;
}
