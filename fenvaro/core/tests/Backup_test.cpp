// A backup of the server's database, put back: every table's rows, every index and trigger,
// the same answers of the balances' index under an empty search path (a restore's and the
// autovacuum's), and the next save's running sums. Through tools/database-backup.sh, which
// `tools/server.sh backup` and `restore` run on the society's server.
#include <gtest/gtest.h>

#include <ado/pgtest.h>
#include <ado/provider.h>
#include <ado/recordset.h>
#include <ado/testing.h>
#include <db/database.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "DemoDatabase.h"

namespace {

bool ServerRun() {
  return (qEnvironmentVariableIsSet("ADO_PGTEST_CLUSTER") || qgetenv("ADO_TEST_ENGINE") == "postgres") &&
         ado::pgtest::available();
}

QString Value(const QString& connection, const char* key) {
  return ado::provider::connectionStringValue(connection, QString::fromLatin1(key));
}

// The connection string of database `name` on the cluster of `like`.
QString OnSameCluster(const QString& like, const QString& name) {
  QString s = like;
  return s.replace(QStringLiteral("Database=") + Value(like, "Database"), QStringLiteral("Database=") + name);
}

QString Scalar(ado::Connection& c, const QString& sql) {
  ado::Recordset rs = c.Execute(sql);
  return rs.Eof() ? QString() : rs.Fields(0).Value().toString();
}

// Every table's rows, in one order, and the schema's triggers and indexes by name.
QStringList Contents(ado::Connection& c) {
  QStringList out;
  ado::Recordset tables = c.Execute(QStringLiteral(
      "select table_name from information_schema.tables where table_schema = 'public' and table_type = 'BASE TABLE' "
      "order by table_name"));
  QStringList names;
  for (; !tables.Eof(); tables.MoveNext()) names << tables.Fields(0).Value().toString();
  for (const QString& t : names)
    out << t + QStringLiteral(": ") +
               Scalar(c, QStringLiteral("select count(*) || ' ' || coalesce(md5(string_agg(r::text, '|' order by r::text)), '') "
                                        "from public.\"%1\" r")
                             .arg(t));
  out << QStringLiteral("triggers: ") +
             Scalar(c, QStringLiteral("select count(*) || ' ' || string_agg(tgname, ',' order by tgname) from pg_trigger t "
                                      "join pg_class k on k.oid = t.tgrelid join pg_namespace n on n.oid = k.relnamespace "
                                      "where not t.tgisinternal and n.nspname = 'public'"));
  out << QStringLiteral("indexes: ") +
             Scalar(c, QStringLiteral("select count(*) || ' ' || string_agg(indexname, ',' order by indexname) from pg_indexes "
                                      "where schemaname = 'public'"));
  return out;
}

// A deposit into a bank account, as the bank screens write one: its header and money line.
void Deposit(ado::Connection& c, const char* number, const char* amount) {
  c.BeginTrans();
  c.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) values ('%1', '2026-06-02', 11, 2)")
                .arg(QString::fromLatin1(number)));
  c.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
                           "Donation_Money, Currency_Type_ID) values ((select max(Trans_Head_ID) from tblTransHeaders), 1, 1, 1, %1, 1)")
                .arg(QString::fromLatin1(amount)));
  c.CommitTrans();
}

class Backup : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ServerRun()) GTEST_SKIP() << "the run on the shared test cluster serves it";
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    if (IsSkipped() || made_.isEmpty()) return;
    try {
      ado::Connection admin;
      admin.Open(ado::pgtest::serverConnectionString());
      for (const QString& name : made_)
        admin.Execute(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where datname like '%1%%'").arg(name));
      ado::Recordset left = admin.Execute(
          QStringLiteral("select datname from pg_database where datname like '%1%%'").arg(made_.first()));
      QStringList names;
      for (; !left.Eof(); left.MoveNext()) names << left.Fields(0).Value().toString();
      for (const QString& name : names) admin.Execute(QStringLiteral("drop database if exists \"%1\"").arg(name));
    } catch (...) {
    }
  }

  // Runs the backup script; answers its output, failing the test when it fails.
  QString Run(const QString& command, const QString& like, const QString& database, const QString& file) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), Value(like, "Host"));
    env.insert(QStringLiteral("PGPORT"), Value(like, "Port"));
    env.insert(QStringLiteral("PGUSER"), Value(like, "User ID"));
    if (!Value(like, "Password").isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), Value(like, "Password"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(FENVARO_BACKUP_SCRIPT), {command, database, file});
    p.waitForFinished(600000);
    const QString out = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << command.toStdString() << ": " << out.toStdString() << p.errorString().toStdString();
    return out;
  }

  QTemporaryDir dir;
  QStringList made_;  // databases of the test the cluster does not drop by itself
};

TEST_F(Backup, ARestoredBackupHoldsEveryRowAndRuleAndTakesTheNextSave) {
  const QString source = ado::pgtest::newDatabase();
  ado::Connection original;
  original.Open(source);
  db::prepare(original);
  fenvaro::core::SeedDemoDatabase(original);
  Deposit(original, "61", "1250.5");
  const QStringList before = Contents(original);
  ASSERT_GT(before.size(), 50);
  ASSERT_TRUE(before.filter(QStringLiteral("triggers: ")).first().size() > 20);

  const QString file = dir.filePath(QStringLiteral("fenvaro.backup"));
  Run(QStringLiteral("backup"), source, Value(source, "Database"), file);
  const QString restoredName =
      QStringLiteral("fbr%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  made_ << restoredName;
  Run(QStringLiteral("restore"), source, restoredName, file);

  ado::Connection restored;
  restored.Open(OnSameCluster(source, restoredName));
  EXPECT_EQ(Contents(restored), before);
  // What a restore and the autovacuum do: the balances' index read with no schema on the path.
  restored.ExecuteScript(QStringLiteral("set search_path = ''; analyze public.tblMoneySums; reset search_path;"));

  // The next saves on each count alike, and whatever the rules answer to a deposit deleted or
  // changed, they answer alike on both.
  Deposit(original, "62", "99.25");
  Deposit(restored, "62", "99.25");
  EXPECT_EQ(Contents(restored), Contents(original));
  for (const char* write : {"delete from tblTransHeaders where Trans_Type = 11",
                            "update tblTransDetailsMoney set Donation_Money = 1 where Trans_Header_ID in "
                            "(select Trans_Head_ID from tblTransHeaders where Trans_Type = 11)"}) {
    std::vector<std::int32_t> answers;
    for (ado::Connection* c : {&original, &restored})
      answers.push_back(ado::errorNumberOf([&] { c->Execute(QString::fromLatin1(write)); }));
    EXPECT_EQ(answers[0], answers[1]) << write;
  }
  EXPECT_EQ(Contents(restored), Contents(original));

  // Restored over a database that is there: the one it replaces is kept, whole, beside it.
  Deposit(restored, "63", "10");
  restored.Close();
  const QString out = Run(QStringLiteral("restore"), source, restoredName, file);
  EXPECT_TRUE(out.contains(restoredName + QStringLiteral("_before_restore_"))) << out.toStdString();
  restored.Open(OnSameCluster(source, restoredName));
  EXPECT_EQ(Contents(restored), before);
}

// A file that is no backup, or one that breaks half way, leaves the database as it was.
TEST_F(Backup, ABrokenBackupRestoresNothing) {
  const QString source = ado::pgtest::newDatabase();
  ado::Connection original;
  original.Open(source);
  db::prepare(original);
  fenvaro::core::SeedDemoDatabase(original);
  const QString file = dir.filePath(QStringLiteral("fenvaro.backup"));
  Run(QStringLiteral("backup"), source, Value(source, "Database"), file);
  QFile whole(file);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  whole.close();
  const QStringList before = Contents(original);
  original.Close();
  for (const QByteArray& broken : {QByteArray("not a backup"), bytes.left(bytes.size() * 2 / 3)}) {
    const QString bad = dir.filePath(QStringLiteral("broken.backup"));
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(broken);
    out.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), Value(source, "Host"));
    env.insert(QStringLiteral("PGPORT"), Value(source, "Port"));
    env.insert(QStringLiteral("PGUSER"), Value(source, "User ID"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(FENVARO_BACKUP_SCRIPT), {QStringLiteral("restore"), Value(source, "Database"), bad});
    p.waitForFinished(600000);
    EXPECT_NE(p.exitCode(), 0) << broken.size();
    original.Open(source);
    EXPECT_EQ(Contents(original), before) << broken.size();
    original.Close();
  }
}

}  // namespace
