// A clerk's day from the keyboard alone: the program readies the demo database and hands the
// keyboard over before its login window opens, then only listens, its own message boxes
// shown as a user sees them, while a script (tools/*_keyboard_walkthrough.sh) types at the X
// server with an Arabic layout: the login, the menus, the windows. The receipt printer a
// home's receipts ask for prints into the shots folder. When the file "done" appears there,
// the documents stored during the session are printed, as the database holds them, and the
// rights stored for the first home's user.
// When a file "copy-note-<n>" appears in the shots folder, a note of n characters is put on the
// clipboard, as the clerk copies it from a letter in another program, and the file goes.
//   clerk_keyboard_walkthrough <folder>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTimer>
#include <ado/recordset.h>
#include <cstdio>

#include "ModDataBase.h"
#include "ProgramWindows.h"
#include "Walkthrough.h"
#include "forms/Printing.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  app::RegisterProgramWindows();
  forms::Printer::SetTestPrinters({QStringLiteral("EPSON LQ-350 (reception)")}, ShotsFolder());
  if (!core::Main()) return 1;
  QTimer copies;
  QObject::connect(&copies, &QTimer::timeout, [] {
    QDir folder(ShotsFolder());
    for (const QString& name : folder.entryList({QStringLiteral("copy-note-*")}, QDir::Files)) {
      const int size = name.mid(10).toInt();
      QString note;
      for (int n = 1; note.size() < size; ++n)
        note += QStringLiteral("زار المتبرع الدار مع أسرته يوم الجمعة ووعد بكفالة طفلين (%1). ").arg(n);
      note.truncate(size);
      QApplication::clipboard()->setText(note);
      folder.remove(name);
      std::printf("on the clipboard: a note of %lld characters\n", static_cast<long long>(note.size()));
      std::fflush(stdout);
    }
  });
  copies.start(100);
  ado::Recordset last = core::Conn.Execute(QStringLiteral("select coalesce(max(Trans_Head_ID),0) from tblTransHeaders"));
  const long before = last.Eof() ? 0 : last.Fields(0).toString().toLong();
  last.Close();
  // The script waits for this line before it opens the menus: keys pressed while the login
  // closes and the main window comes up would land elsewhere.
  QTimer signedIn;
  QObject::connect(&signedIn, &QTimer::timeout, [&signedIn] {
    if (auto* mdi = forms::Form::Find<core::mdiMain>(); mdi && mdi->IsVisible() && QApplication::activeWindow() &&
                                                          !QApplication::activeModalWidget()) {
      signedIn.stop();
      std::printf("signed in\n");
      std::fflush(stdout);
    }
  });
  signedIn.start(100);
  SayReady();
  ListenShowingMessages();

  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select h.Trans_Head_ID, h.Trans_Code, h.Trans_Type, h.Trans_Date, h.BookNo, d.Dep_Name, "
                     "p.Person_Name, h.Donation_Money from tblTransHeaders h "
                     "left join tblDepartment d on d.Dep_ID = coalesce(h.Dep_ID, h.Dest_ID) "
                     "left join tblSuppClientDonator p on p.Person_ID = h.Person_ID "
                     "where h.Trans_Head_ID > %1 order by h.Trans_Head_ID")
          .arg(before));
  if (rs.Eof()) std::printf("stored: no document\n");
  for (; !rs.Eof(); rs.MoveNext()) {
    std::printf("stored: document %s of kind %s dated %s, book %s, home %s, person %s, amount %s\n",
                qPrintable(rs("Trans_Code").toString()), qPrintable(rs("Trans_Type").toString()),
                qPrintable(rs("Trans_Date").toString()), qPrintable(rs("BookNo").toString()),
                qPrintable(rs("Dep_Name").toString()), qPrintable(rs("Person_Name").toString()),
                qPrintable(rs("Donation_Money").toString()));
    ado::Recordset m = core::Conn.Execute(
        QStringLiteral("select m.Donation_Money, m.Currency_Type_ID, m.Bank_Account_ID, m.Acc_Type, a.Acc_Code, m.Notes "
                       "from tblTransDetailsMoney m left join tblAccounts a on a.Acc_ID = m.Acc_ID "
                       "where m.Trans_Header_ID = %1 order by m.Trans_Details_ID")
            .arg(rs("Trans_Head_ID").toString()));
    for (; !m.Eof(); m.MoveNext())
      std::printf("  money line: %s in currency %s, bank account %s, account %s side %s, note %s\n",
                  qPrintable(m("Donation_Money").toString()), qPrintable(m("Currency_Type_ID").toString()),
                  qPrintable(m("Bank_Account_ID").toString()), qPrintable(m("Acc_Code").toString()),
                  qPrintable(m("Acc_Type").toString()), qPrintable(m("Notes").toString()));
  }
  rs.Close();
  // Each home user's rights as stored: per screen with any right, the seven rights in their
  // order (enter, add, edit, delete, print, search, every home) as 1 or 0.
  ado::Recordset rights = core::Conn.Execute(QStringLiteral(
      "select u.User_Name, r.ScreenID, r.Log_IN, r.NewRec, r.EditRec, r.DeleteRec, r.PrintRec, r.FindRec, r.Auth_Dep "
      "from tblJunkUsersScreens r join tblUsers u on u.User_ID = r.User_ID where r.User_ID = 2 "
      "and (r.Log_IN = 1 or r.NewRec = 1 or r.EditRec = 1 or r.DeleteRec = 1 or r.PrintRec = 1 or r.FindRec = 1 "
      "or r.Auth_Dep = 1) order by r.ScreenID"));
  for (; !rights.Eof(); rights.MoveNext()) {
    QString mask;
    for (const char* right : {"Log_IN", "NewRec", "EditRec", "DeleteRec", "PrintRec", "FindRec", "Auth_Dep"})
      mask += rights(right).Value().toBool() ? QLatin1Char('1') : QLatin1Char('0');
    std::printf("stored rights: %s, screen %s: %s\n", qPrintable(rights("User_Name").toString()),
                qPrintable(rights("ScreenID").toString()), qPrintable(mask));
  }
  rights.Close();
  ado::Recordset donors = core::Conn.Execute(QStringLiteral(
      "select Person_Name, length(Notes) from tblSuppClientDonator where Person_Name like '%تجربة%'"));
  for (; !donors.Eof(); donors.MoveNext())
    std::printf("stored donor: %s, notes of %s characters\n", qPrintable(donors.Fields(0).toString()),
                qPrintable(donors.Fields(1).toString()));
  donors.Close();
  std::printf("pages printed: %d\n", forms::Printer::TestPagesPrinted());
  core::CloseAllForms();
  return 0;
}
