/*
 * Builds a database with a small fixed world of homes, sponsors, receipts, calls, bank deposits
 * and cheques, and gives report tests the means to act on it and read the outcome. SetUp routes
 * the report launcher's trace into steps; Queries clears that list, runs an action and picks the
 * queries out of it, and Rows can run a query against the same connection. ReportWindows and
 * ShownTexts look instead at the open forms, for tests that care about what reached the screen.
 * The login lives in globals of core, which loginAs overwrites and TearDown puts back, so tests do
 * not inherit each other's user.
 */
#include "OperationsReportsFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <db/database.h>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ado/recordset.h"

namespace fenvaro::reportforms::testing {

void OperationsReports::SetUp() {
  DatabaseTest::SetUp();
  // The database must be in place, open and prepared before the inserts further down can run.
  startFromPreparedDatabase(QStringLiteral("test.db"));
  openDatabase(QStringLiteral("test.db"));
  db::prepare(conn());
  // The program folder with the layouts the program ships.
  core::AppFolder = core::MakeAppFolder(dir.path());
  const QString repFiles = dir.filePath(QStringLiteral("Rep Files"));
  // QFile::copy does not create folders, so the target must exist first.
  QDir().mkpath(repFiles);
  for (const QString& f : QDir(QStringLiteral(FENVARO_REPORT_FILES)).entryList(QDir::Files))
    QFile::copy(QStringLiteral(FENVARO_REPORT_FILES "/") + f, repFiles + QLatin1Char('/') + f);
  // The lambda holds this, so it must not outlive the fixture; TearDown replaces it with an empty
  // function.
  reports::ClsReport::SetTrace([this](const QString& s) { steps << s; });

  // Ids are fixed because tests name them, and the amounts fit together. Each sponsorship receipt
  // equals its months times the sponsor's KfalaValue: receipt 201 is 300 for three months at 100.
  // Book 12 holds receipts 202 and 203, 200 + 150 = 350, the value of its link and of deposit 51.
  // Home 3 is the partial case: book 21 holds 400 + 200 = 600 and deposit 61 is 600, but both are
  // linked for 400. Changing one row means checking the rows that add up with it.
  for (const char* sql : {
           "insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values "
           "(1, '1', N'الإدارة الرئيسية', 1, -1), (2, '2', N'دار الامل', 2, 0), (3, '3', N'دار الرحمة', 2, 0)",
           "insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values "
           "(1, '1', N'أحمد محمود', 4, 1), (3, '3', N'سعاد ابراهيم', 4, 2), (4, '4', N'خالد حسن', 1, 2), "
           "(5, '5', N'هدى سالم', 1, 3)",
           "insert into tblPlaces (Place_ID, Place_Name, ParentPlace_ID) values (901, N'القاهرة', null), (902, N'شبرا', 901), "
           "(903, N'الجيزة', null), (904, N'الدقى', 903)",
           "insert into tblKnowledgeWay (Knowledge_ID, KnowledgeName) values (901, N'التليفزيون'), (902, N'الجرائد')",
           "insert into tblDonatStatus (DonStatus_ID, DonStatusName) values (50, N'منتظم')",
           // Sponsors (KfalaValue > 0) and donors of the two homes.
           "insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, KfalaValue, RecordDate, DepID, "
           "ParentPlace_ID, City_ID, Address) values "
           "(101, '101', N'احمد سامى', 1, 100, '2009-05-10', 2, 901, 902, N'شارع شبرا'), "
           "(102, '102', N'منى فؤاد', 1, 150, '2010-01-20', 2, 903, 904, N'ميدان الدقى'), "
           "(103, '103', N'كريم عادل', 1, 200, '2009-03-01', 3, 901, 902, N'شارع النيل'), "
           "(104, '104', N'هالة سعيد', 1, 0, '2010-02-15', 3, 903, 904, N'شارع التحرير'), "
           "(105, '105', N'O''Brien', 1, 0, '2009-12-31', 2, 901, 902, N'شارع الجلاء')",
           // Sponsorship receipts (kind 20) with the months they pay.
           "insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID, Dep_ID, "
           "Donation_Money, Dest_Employee_ID, BookNo, IsVisit, Currency_Type_ID, Donation_Aim_ID) values "
           "(201, '1001', '2009-06-05', 20, 101, 2, 2, 300, 3, '11', 1, 1, 50), "
           "(202, '1002', '2010-03-02', 20, 101, 2, 2, 200, 4, '12', 0, 1, null), "
           "(203, '1003', '2010-01-25', 20, 102, 2, 2, 150, 3, '12', 0, 1, 50), "
           "(204, '2001', '2009-12-20', 20, 103, 3, 3, 400, 5, '21', 1, 1, null), "
           "(205, '2002', '2010-04-10', 20, 103, 3, 3, 200, 5, '21', 0, 1, null)",
           "insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values "
           "(201, '2009-04-01'), (201, '2009-05-01'), (201, '2009-06-01'), (202, '2010-02-01'), (202, '2010-03-01'), "
           "(203, '2010-01-01'), (204, '2009-11-01'), (204, '2009-12-01'), (205, '2010-01-01')",
           // Donations (kind 0), one taken on a visit.
           "insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID, BookNo, "
           "IsVisit) values (301, '2003', '2010-03-15', 0, 104, 3, '22', 0), (302, '1004', '2010-03-16', 0, 105, 2, '13', 1)",
           "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (301, 500), (302, 50)",
           // Calls: outgoing (1) and incoming (0); one late in the day.
           "insert into tblCaller_Details (Caller_ID, Caller_Name, Dep_ID, Call_Time, Caller_type, product_ID, KnownMethod_ID) "
           "values (1, N'متصل اول', 2, '2010-03-05', 1, 1, 901), (2, N'متصل ثان', 2, '2010-03-05 14:30:00', 1, 2, 901), "
           "(3, N'متصل ثالث', 3, '2010-03-06', 1, 1, 902), (4, N'متصل رابع', 2, '2010-03-05', 0, 1, 902), "
           "(5, N'متصل خامس', 3, '2009-11-01', 0, 2, 902)",
           // Bank deposits (kind 11) and the links of books to them.
           "insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) values "
           "(401, '51', '2010-03-20', 11, 2), (402, '52', '2010-04-02', 11, 2), (403, '61', '2009-12-28', 11, 3)",
           "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (401, 350), (402, 150), (403, 600)",
           "insert into tblJunkBooksNo (Code_NO, Dep_ID, Book_NO, Book_Value, Junk_Date) values "
           "('1', 2, '12', 350, '2010-04-05'), ('1', 3, '21', 400, '2009-12-30')",
           "insert into tblJunkEda3No (Code_NO, Dep_ID, Eda3_NO, Eda3_Value, Junk_Date) values "
           "('1', 2, '51', 350, '2010-04-05'), ('1', 3, '61', 400, '2009-12-30')",
           // The custody: cheques handed to the homes and a spending permission (kind 10).
           "insert into tblDep_Debits (Dep_ID, Place_ID, Check_NO, Check_Value, Check_Date) values "
           "(2, 901, 'C1', 1000, '2010-03-01'), (3, 903, 'C2', 500, '2009-11-15')",
           "insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Place_ID) values "
           "(501, '7', '2010-03-10', 10, 2, 901)",
           "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (501, 200)",
       })
    exec(QString::fromUtf8(sql));
  loginAdministrator();
  // Level 1 opens the link reports; tests that need a barred user call loginAs afterwards.
  core::CurrentSecLevel = QStringLiteral("1");
}

void OperationsReports::TearDown() {
  reports::ClsReport::SetTrace({});
  // These globals outlast the fixture object, so a home or level set by loginAs would otherwise
  // reach the next test.
  core::CurrentDepID = QStringLiteral("0");
  core::CurrentSecLevel = QStringLiteral("1");
  DatabaseTest::TearDown();
}

// Adds a user and makes it current without passing through a login screen. The id is 10 plus the
// home, so loginAs(2, 3) gives user 12 of home 2 at level 3; a second call for the same home in
// one test would insert the same id again. Home 0 means no home: null in the table, "0" in
// CurrentDepID.
void OperationsReports::loginAs(long home, int level) {
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (%1, N'مستخدم %1', "
                      "'1', %2, %3)")
           .arg(10 + home)
           .arg(level)
           .arg(home > 0 ? QString::number(home) : QStringLiteral("null")));
  // The three globals repeat the inserted row and must agree with it, whether code reads the login
  // from the table or from here.
  core::CurrentUserID = QString::number(10 + home);
  core::CurrentDepID = QString::number(home);
  core::CurrentSecLevel = QString::number(level);
}

// Returns the queries launched while click runs, in order and without the row order added by the
// launcher. Only steps recorded before click returns are seen.
QStringList OperationsReports::Queries(const std::function<void()>& click) {
  steps.clear();
  answers->Clear();
  click();
  // What the screen asked for: the rows' order the launcher puts after it is the launcher's.
  QStringList q;
  QString rowOrder;  // told just before the query it ends
  for (const QString& s : steps) {
    if (s.startsWith(QLatin1String("row order: "))) {
      // 11 is the length of "row order: ", as 7 below is that of "query: ".
      rowOrder = s.mid(11);
    } else if (s.startsWith(QLatin1String("query: "))) {
      q << s.mid(7);
      // If the order told was " order by X" and the query is "select a from t order by X", "select
      // a from t" remains. A query that does not end with the order is kept whole.
      if (!rowOrder.isEmpty() && q.back().endsWith(rowOrder)) q.back().chop(rowOrder.size());
      // An order belongs to the next query only; left in place, it could cut the end off a later
      // one that was told none.
      rowOrder.clear();
    }
  }
  return q;
}

// Gives one column as a single line to compare, in the order the query returns its rows: codes
// 1001 and 1002 become "1001 1002". No rows give an empty string, and an empty value still takes
// its place between the spaces.
QString OperationsReports::Rows(const QString& query, const QString& column) {
  QStringList values;
  ado::Recordset rs;
  rs.Open(query, conn());
  for (; !rs.Eof(); rs.MoveNext()) values << rs.Fields()(column).Value().toString();
  return values.join(u' ');
}

// Hidden report windows are not counted, so a report that was created but never shown fails a
// check for 1.
int OperationsReports::ReportWindows() const {
  int n = 0;
  for (forms::Form* f : forms::Form::OpenForms())
    if (dynamic_cast<reports::FrmShowReport*>(f) && f->IsVisible()) ++n;
  return n;
}

// Reads the last report window in the order of OpenForms(), visible or not, so tests pair it with
// ReportWindows().
QStringList OperationsReports::ShownTexts() const {
  reports::FrmShowReport* last = nullptr;
  for (forms::Form* f : forms::Form::OpenForms())
    if (auto* w = dynamic_cast<reports::FrmShowReport*>(f)) last = w;
  // No window, or a viewer with nothing rendered, gives an empty list, so a contains() check fails
  // instead of dereferencing null.
  if (!last || !last->VantaViewer1.Viewer().rendered()) return {};
  auto r = last->VantaViewer1.Viewer().rendered();
  QStringList texts;
  // The pages are joined into one list, so a text is found on whichever page it falls.
  for (int i = 0; i < r->pageCount(); ++i) texts << r->pageTexts(i);
  return texts;
}

}  // namespace fenvaro::reportforms::testing
