// Makes the database a server keeps for every workstation ready for a first login: the
// program's schema, and in a database just made the main administration and user 1 with the
// first password given (or, with --demo, the demo rows a new database file gets on its first
// start). Reads the connection string and, without --demo, user 1's first password from its
// standard input, a line each (so that neither shows in a list of processes), e.g.
//   printf '%s\n' 'Provider=PostgreSQL;Host=/var/lib/fenvaro-server;...' "$first" | FenvaroSetUpDatabase
// Running it again on a ready database changes nothing. Prints "user 1 made" when it made him.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "DemoDatabase.h"
#include "ado/connection.h"
#include "ado/error.h"
#include "ado/quote.h"
#include "ado/recordset.h"
#include "db/database.h"
#include "db/passwords.h"

#include <vector>

namespace {

long long CountOf(ado::Connection& c, const char* table) {
  ado::Recordset rs = c.Execute(QStringLiteral("select count(*) from ") + QString::fromLatin1(table));
  return rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
}

// What a users' row is given of a password: on a server the verifier its role takes (the
// password itself goes in no statement), else the salted hash the database file keeps.
QString PasswordToWrite(ado::Connection& c, const QString& typed) {
  return db::onPostgres(c) ? c.PasswordVerifier(typed) : db::hashPassword(typed);
}

// The rows a society's own database starts with: the main administration (its accounts come
// with it) and user 1, who gives everyone else their user and rights.
bool SeedFirstUse(ado::Connection& c, const QString& firstPassword) {
  if (CountOf(c, "tblUsers") != 0 || CountOf(c, "tblDepartment") != 0) return false;
  c.BeginTrans();
  try {
    c.Execute(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType, Mandatory) "
                             "values (1, '060101', N'الادارة الرئيسية', 1, -1, 1)"));
    c.Execute(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID, AppVerision) "
                             "values (1, N'مدير النظام', ") +
              ado::sqlText(PasswordToWrite(c, firstPassword)) + QStringLiteral(", 1, null, '7.06')"));
    c.CommitTrans();
  } catch (...) {
    c.RollbackTrans();
    throw;
  }
  return true;
}

// The demo rows keep their passwords as hashes; on a server a password written to the users'
// table becomes that user's role's password and leaves the table, so each demo user is given
// the verifier of his documented password, with a salt of his own. A password already taken
// by its role (Null in the table) is left alone.
void GiveDemoPasswords(ado::Connection& c) {
  std::vector<long long> users;
  for (ado::Recordset rs = c.Execute(QStringLiteral("select User_ID from tblUsers where User_Password like '$argon2%' order by User_ID"));
       !rs.Eof(); rs.MoveNext())
    users.push_back(rs.Fields(0).Value().toLongLong());
  for (const long long user : users)
    c.Execute(QStringLiteral("update tblUsers set User_Password = ") +
              ado::sqlText(PasswordToWrite(c, user == 1 ? QStringLiteral("admin") : QStringLiteral("1234"))) +
              QStringLiteral(" where User_ID = ") + QString::number(user));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool demo = argc > 1 && QByteArray(argv[1]) == "--demo";
  QTextStream in(stdin);
  const QString connectionString = in.readLine().trimmed();
  const QString firstPassword = demo ? QString() : in.readLine();
  if (connectionString.isEmpty() || (!demo && firstPassword.isEmpty())) {
    std::fprintf(stderr, "usage: printf '%%s\\n' '<connection string>' '<user 1 first password>' | %s\n"
                         "       echo '<connection string>' | %s --demo\n", argv[0], argv[0]);
    return 2;
  }
  try {
    ado::Connection c;
    c.setConnectionString(connectionString);
    c.setCursorLocation(ado::adUseClient);
    c.setCommandTimeout(0);
    c.Open();
    db::prepare(c);
    if (demo) {
      fenvaro::core::SeedDemoDatabase(c);
      if (connectionString.contains(QStringLiteral("Provider=PostgreSQL"), Qt::CaseInsensitive))
        GiveDemoPasswords(c);
    }
    else if (SeedFirstUse(c, firstPassword))
      std::printf("user 1 made\n");
    std::printf("database ready: schema version %d, %lld departments, %lld users\n", db::appliedVersion(c),
                CountOf(c, "tblDepartment"), CountOf(c, "tblUsers"));
    c.Close();
    return 0;
  } catch (const ado::Error& e) {
    std::fprintf(stderr, "the database could not be made ready: %s\n", qPrintable(e.description()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the database could not be made ready: %s\n", e.what());
  }
  return 1;
}
