// The program's one database connection and the shared data routines every screen calls.
#pragma once

#include <exception>
#include <functional>
#include <vector>

#include <ado/connection.h>
#include <vb/variant.h>

#include <QDate>
#include <QString>
#include <QStringList>

namespace fenvaro::core {

// The one connection of the program: opened by OpenConnection, reopened by ReConnect.
extern ado::Connection Conn;
// The connection string of every opening of Conn.
extern QString ConnStr;
// The program folder with a trailing separator (see MakeAppFolder).
extern QString AppFolder;
// The program version, "7.06".
extern QString AppVersion;

// The built-in connection string, its Data Source being DefaultDataSource().
QString BuiltInConnectionString();
// Where the database file lives: the "DataSource" key of section "Database" in the
// deployment file "Fenvaro.ini" in the program folder when it is there, else the file
// "Fenvaro.db" in the user's application data folder.
QString DefaultDataSource();
// The server database this workstation is pointed at, in the section "Database" of the
// program's settings: "Server" (the server's address, or the folder of its socket), "Port",
// "Name" (the database) and "Authority" (the file of the certificate authority the server's
// certificate is checked against). Empty when no "Server" is set. The session opens as the
// database's list role ("<Name>_login"), which reads only what the login shows; over the
// network with TLS, the server's name checked against its certificate, and the password
// exchange bound to the channel. No password is read from the settings. Throws ado::Error
// when a setting holds a ";", which a connection string cannot carry.
QString ServerConnectionString();
// The server role program user `userId` logs in as: "<database>_user<id>".
QString ServerRoleOfUser(const QString& connectionString, long long userId);
// `connectionString` with the login `role` and `password` in place of its own.
QString WithServerLogin(const QString& connectionString, const QString& role, const QString& password);
// Whether ConnStr is a workstation's session on a server database: as the database's list role
// or a user's own role, where the server checks the password at the login.
bool OnServer();
// Whether ConnStr is the database's list role (a server session before a user is known).
bool OnListRole();
// The login's lists are read on a session of the list role let go of as soon as they are read
// (the server ends one held past a login's time): OpenListSession opens it again when it is
// closed, false after the connection failure message when it cannot; LetGoOfListSession
// closes it. Both change nothing on any other session.
bool OpenListSession();
void LetGoOfListSession();
// The name of the home whose rows alone the session reads, as the server's rules confine it: a
// home's user's own home on the server; empty where the session reads every home's rows (user
// 1, a user of an administration, the database file).
QString HomeReadAlone();
// Opens Conn again as program user `userId` with the password typed at the login. Refused
// when the server refuses the password (Conn is then opened again as it was); Failed after
// the connection failure message when the server cannot be reached.
enum class ServerLogin { In, Refused, Failed };
// Whether the server takes `password` as program user `userId`'s (tried on a connection of its
// own). Throws ado::Error when the server cannot be asked.
bool ServerPasswordMatches(long long userId, const QString& password);
// Changes program user `userId`'s password as that user himself, on a connection of his own
// opened with `oldPassword` (only user 1 changes another user's row). False, nothing changed,
// when the server refuses the old password. Throws ado::Error when the change fails.
bool ServerChangeOwnPassword(long long userId, const QString& oldPassword, const QString& newPassword);
ServerLogin LogInOnServer(long long userId, const QString& password);
// What a users' row is given of a password typed on Conn: on a server its verifier (the server
// makes it the password of the user's role, and the row keeps none), else its salted slow
// hash. The password as typed leaves the workstation in no statement. Throws when it cannot
// be worked out.
QString PasswordToStore(const QString& typed);
// Sets ConnStr for the start of the program: the server database of the settings when one is
// set, else the built-in database file, whose folder is made for it. False after the
// connection failure message when the settings cannot name a database.
bool ChooseDatabase();
// The program folder followed by a separator (one only, also at a root: "C:\\", "/").
QString MakeAppFolder(const QString& programFolder);

// Opens Conn with ConnStr (client-side cursor, no command time-out), creating the database
// on first use and bringing an older one up to date. False after the failure message.
bool OpenConnection();

// "True" when a row of `table` has `column` equal to `value` (as text, compared with the
// column's collation) and, when `extra` is not empty, meets `extra` too; else "false".
// `value` goes into the statement through the quoting helper: an apostrophe cannot change it.
// A query that cannot run does not answer "false" (which would let a duplicate through): it
// raises the ado::Error to the caller, whose save then stops with its failure message.
QString IsRecordExist(const QString& table, const QString& column, const QString& value, const QString& extra = {});

// The largest value of `column` (as an integer) among the rows of `table` that meet
// `filter`, plus one, as plain digits; "1" when there is none; "" when the query fails
// (a value that is not a number, a bad name).
QString GetNewID(const QString& table, const QString& column, const QString& filter = {});

// The next code shaped like an account code under the account `parentAccId`: the largest
// code with its last two digits raised by one (P09 -> P10), the parent's code followed by
// "01" when none matches, the largest code followed by "01" after 99 (P99 -> P9901). With
// parentAccId 0, a plain running number as GetNewID. "" when the query fails or the
// parent account does not exist.
QString GetNewCode(const QString& table, const QString& column, const QString& filter, long parentAccId);

// Runs a statement that writes, its "?" marks taking `values` in order: bound to the
// statement, not written into its text, so that the statement (with every rule its triggers
// run) is compiled once and kept for each line and save after it. A save writing its lines
// one by one writes them so. Throws ado::Error.
void ExecuteWithValues(ado::Connection& connection, const QString& sql, const std::vector<vb::Variant>& values);
inline void ExecuteWithValues(const QString& sql, const std::vector<vb::Variant>& values) {
  ExecuteWithValues(Conn, sql, values);
}

// db::wholeNumberSql on Conn: `column`, a number kept as text, read as a whole number.
QString WholeNumberSql(const QString& column);

// Closes and reopens Conn with ConnStr; a transaction still open is rolled back first.
// True when Conn is open again; false after the failure message. Tries a bounded number
// of times.
bool ReConnect();

// Tells the user why a reading failed where a window or list would otherwise show nothing:
// the database was held past the time a reading waits (by another workstation's save, or a
// table a user locked), or the server could not be reached. Answers whether it told: other
// failures are left to the caller.
bool TellReadFailure(const std::exception& e);

// Every read on Conn outside a transaction that met a held or unreachable database is told
// to the user (the message above) once the program is back at its events, whatever screen
// made it and whatever that screen did with the failure. How many there have been, so that a
// window whose opening met one is not left open empty; and the telling of one not yet told,
// now.
long long ReadFailuresSoFar();
void TellReadFailureNow();
// For a read whose failure the next step meets again and tells: nothing is told of it.
void PassOverUntoldReadFailure();

// Whether Conn is open, and whether it holds provider errors; neither ever throws, so the
// login and user screens can ask them on a connection in any state.
bool ConnIsOpen();
bool ConnHoldsErrors();

// Saves a numbered document so that no two documents get one number, also when several
// copies of the program save at once: the number is tested and the document written in one
// transaction on Conn that holds the database's write lock from before the test.
// `numberTaken` answers whether another document already holds the number; `write` writes
// the document. Answers false, having written nothing, when the number is taken, also when
// the database refuses the write with `takenRefusal` (its rule that keeps the number once in
// its scope). A failure of either rolls everything back (when the connection still allows
// it) and is thrown on.
bool SaveNumbered(const std::function<bool()>& numberTaken, const std::function<void()>& write,
                  const QString& takenRefusal = {});

// A save guarded by tests that must hold of the database as the save leaves it: a number not
// yet taken, a balance, a custody or a stock that no document may take below nothing, also
// when several copies of the program save at once. One transaction on Conn holds the write
// lock from before `before`: `before` tests what must hold before writing (a number), `write`
// writes, `after` tests what the writes left (a balance read back through the same views the
// windows show). Each test answers "" when it passes, else the message the screen shows; an
// empty function passes. A refusal rolls everything back and is answered, never shown: the
// caller shows it once the transaction has ended. A write the database refuses with one of
// `refusals` (a rule of its own that the save's tests state too, such as a number once in its
// scope) is answered the same way, as that refusal. A failure of any step rolls back and is
// thrown on.
struct GuardedSave {
    bool saved = false;
    QString refusal;  // the failing test's message when not saved
    explicit operator bool() const { return saved; }
};
GuardedSave SaveGuarded(const std::function<QString()>& before, const std::function<void()>& write,
                        const std::function<QString()>& after, const QStringList& refusals = {});

// Which of `refusals` the database refused a write with ("" when it is none of them, or when
// `e` is no refusal of the database): the rules that keep a number once in its scope refuse
// in the words of the screen that checks the same number.
QString RefusalOf(const std::exception& e, const QStringList& refusals);

// Whether the writes of the transaction open on Conn leave a money balance below nothing (a
// custody, a committee of a home and year, a bank account in a currency). The database
// refuses such a transaction when it ends; a save asks first, so as to say why.
bool MoneyBalanceLeftShort();

// The balances the money rule keeps, by number, with their keys.
enum class MoneyBalance { Custody = 1, Committee = 2, BankAccount = 3 };

// Whether the writes of the transaction open on Conn leave that one balance below what the
// rule allows: the rule's own mark, read back, so that a screen says why in its own words
// exactly when the database would refuse the transaction. A custody is keyed by its
// department; a committee by its home, year and governorate (0 for none); a bank account by
// its number and currency (the cash-donation pound as the pound).
bool MoneyBalanceShort(MoneyBalance balance, long long key1, long long key2 = 0, long long key3 = 0);
bool MoneyBalanceShort(ado::Connection& conn, MoneyBalance balance, long long key1, long long key2 = 0,
                       long long key3 = 0);

// A money balance the writes of the transaction open on Conn leave below nothing: which one
// (1 a department's custody: key1 the department; 2 a home's committee: key1 the home, key2
// the year, key3 the governorate; 3 a bank account: key1 the account, key2 the currency) or
// none (balance 0).
struct ShortBalance {
    int balance = 0;
    long long key1 = 0, key2 = 0, key3 = 0;
    explicit operator bool() const { return balance != 0; }
};
ShortBalance BalanceLeftShort();
ShortBalance BalanceLeftShort(ado::Connection& conn);

// What a screen says when a balance refuses its save, by the balance: each screen may give
// its own words for the balances its documents move; the others keep these.
struct BalanceMessages {
    QString custody = QStringLiteral("عفوا رصيد العهدة لايسمح بصرف هذا المبلغ");
    QString committee = QStringLiteral("عفوا رصيد العهدة لايسمح بصرف هذا المبلغ");
    QString bank = QStringLiteral("عفوا لا يسمح بإجراء سحب هذا المبلغ\r\n من حساب البنك لأن الرصيد لا يسمح ");
};

// The refusal of a save by the balance `left`, read once the save's transaction has ended:
// the screen's words for that balance, then whose balance it is and what it holds now
// ("رصيد عهدة دار الامل : 3,000.00", "رصيد لجنة دار الامل لسنة 2026 : 7,329.50", a bank
// account's "رصيد حساب البنك 1001 : 350.00 دولار" in its currency). Every balance refusal of
// every screen is worded here.
QString BalanceRefusal(const ShortBalance& left, const BalanceMessages& messages);
QString BalanceRefusal(ado::Connection& conn, const ShortBalance& left, const BalanceMessages& messages);

// SaveGuarded whose last test is every money balance: a save whose writes leave a balance
// below nothing is refused with BalanceRefusal, after the save's own `after` test passed.
GuardedSave SaveGuardedByBalances(const std::function<QString()>& before, const std::function<void()>& write,
                                  const std::function<QString()>& after, const BalanceMessages& messages,
                                  const QStringList& refusals = {});

// What a save or a delete shows when a later document relies on what it would change.
inline const QString kLinkedNoEdit = QStringLiteral("عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى");
inline const QString kLinkedNoDelete = QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى");

// Today on the database server ("select getdate()"), the date a new document proposes, so
// that every copy of the program dates alike whatever its own clock says; the local date
// when the server cannot be asked.
QDate ServerDate();
// Rolls back a transaction still open on Conn; a failing rollback is swallowed, since the
// caller is already on its failure path and reports that failure itself.
void RollBackQuietly();

// The connection failure message of the start: the fixed first line, why, the fixed last line.
void ShowConnectFailure(const QString& why);

// The messages of this module go through here (the forms runtime's message box, with the
// critical icon, right-to-left reading and right alignment, the program title as caption).
void ShowConnectionMessage(const QString& text);

}  // namespace fenvaro::core
