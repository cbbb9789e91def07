// The calls clerk's incoming call typed from a real keyboard: the program logs in as the
// demo's home user and then only listens, while tools/calls_keyboard_walkthrough.sh opens the
// incoming calls window from the main menu, types the call (the caller, his phones, address,
// each list by its letters, notes with a colon and quotes) at the X server with an Arabic
// layout and saves it with Alt+ح, taking the screenshots. When the file "done" appears in the
// shots folder the calls stored during the session are printed.
#include <ado/recordset.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "CallsWindows.h"
#include "ModDataBase.h"
#include "Walkthrough.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  calls::RegisterCallsWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1234"));
  if (!mdi) return 1;
  ado::Recordset before = core::Conn.Execute(QStringLiteral("select coalesce(max(Caller_ID), 0) from tblCaller_Details"));
  const long last = before.Fields(0).Value().toLongLong();
  before.Close();
  mdi->Window()->activateWindow();
  Settle();
  SayReady();

  ListenUntilDone(answer);
  QWidget* focus = QApplication::focusWidget();
  std::printf("focus at the end: %s\n", focus ? qPrintable(focus->objectName()) : "none");
  ado::Recordset rs;
  rs.Open(QStringLiteral("select c.Caller_ID, c.Caller_Name, c.Caller_Phone, c.Caller_Mobile, c.Address, c.Notes, "
                         "c.Caller_type, c.DonationType_ID, d.Dep_Name, k.KnowledgeName, p.Product_Name, e.Emp_Name, "
                         "r.EtsalReason_Name, t.EtsalResult_Name, s.Etsal_Source_Name "
                         "from tblCaller_Details c left join tblDepartment d on d.Dep_ID = c.Dep_ID "
                         "left join tblKnowledgeWay k on k.Knowledge_ID = c.KnownMethod_ID "
                         "left join tblProducts p on p.Product_ID = c.product_ID "
                         "left join tblEmployees e on e.Emp_ID = c.RecieverEmployee_ID "
                         "left join tblEtsalReasonsData r on r.EtsalReason_ID = c.EtsalReason_ID "
                         "left join tblEtsalResultData t on t.EtsalResult_ID = c.EtsalResult_ID "
                         "left join tblEtsalSourceData s on s.EtsalSource_ID = c.EtsalSource_ID "
                         "where c.Caller_ID > %1 order by c.Caller_ID")
              .arg(last),
          core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  if (rs.Eof()) std::printf("stored: no call\n");
  for (; !rs.Eof(); rs.MoveNext()) {
    std::printf("stored call %s (%s) at %s: \"%s\", phone %s, mobile %s, address \"%s\", notes \"%s\"\n",
                qPrintable(rs("Caller_ID").toString()), rs("Caller_type").Value().toInt() == 0 ? "incoming" : "outgoing",
                qPrintable(rs("Dep_Name").toString()), qPrintable(rs("Caller_Name").toString()),
                qPrintable(rs("Caller_Phone").toString()), qPrintable(rs("Caller_Mobile").toString()),
                qPrintable(rs("Address").toString()), qPrintable(rs("Notes").toString()));
    std::printf("  known by %s; product %s; taken by %s; donation type %s; reason %s; result %s; source %s\n",
                qPrintable(rs("KnowledgeName").toString()), qPrintable(rs("Product_Name").toString()),
                qPrintable(rs("Emp_Name").toString()), qPrintable(rs("DonationType_ID").toString()),
                qPrintable(rs("EtsalReason_Name").toString()), qPrintable(rs("EtsalResult_Name").toString()),
                qPrintable(rs("Etsal_Source_Name").toString()));
  }
  rs.Close();
  core::CloseAllForms();
  return 0;
}
