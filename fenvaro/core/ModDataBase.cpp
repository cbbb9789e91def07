#include "ModDataBase.h"
#include "ColumnLengths.h"
#include "CommandKeys.h"
#include "SessionWarmUp.h"
#include "UserPasswords.h"

#include <ado/command.h>
#include <ado/error.h>
#include <ado/provider.h>
#include <ado/failures.h>
#include <ado/quote.h>
#include <ado/recordset.h>
#include <ado/warmup.h>
#include <db/database.h>
#include <db/passwords.h>
#include <forms/Application.h>
#include <forms/MessageText.h>
#include <forms/MsgBox.h>
#include <vb/functions.h>

#include "Amounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QFile>
#include <optional>
#include <QFileInfo>
#include <QSettings>
#include <QRegularExpression>
#include <QStringList>
#include <QStandardPaths>

namespace fenvaro::core {

ado::Connection Conn;
QString ConnStr;
QString AppFolder;
QString AppVersion = QStringLiteral("7.06");

namespace {

const QString kConnectFailed = QStringLiteral("عفواُ حدث مشكلة اثناء الأتصال بقاعدة البيانات");
const QString kReconnectFailed = QStringLiteral("عفواُ لقد انقطع الاتصال بالسيرفر يرجى إعادة المحاولة ");
const QString kCheckServer = QStringLiteral("يرجى التحقق من عمل خادم قاعدة البيانات");

const QString kDatabaseBusy = QStringLiteral("قاعدة البيانات مشغولة حاليا، يرجى المحاولة مرة أخرى");
const QString kServerUnreachable = QStringLiteral("تعذر الوصول إلى خادم قاعدة البيانات");
const QString kNotSaved = QStringLiteral("لم يتم الحفظ");
const QString kTextTooLong = QStringLiteral("أحد النصوص المكتوبة أطول مما يتسع له مكانه في قاعدة البيانات، يرجى اختصاره");
const QString kSaveFailedWords = QStringLiteral("فشلت عملية الحفظ");

// A read on Conn outside a transaction that failed because the database was held past the
// time a reading waits, or could not be reached, and nobody has told the user of yet (0:
// none); and how many such reads there have been, so that the opening of a window can see
// one failed under it.
std::int32_t untoldReadFailure = 0;
long long readFailures = 0;
bool tellingPosted = false;

QString ReadFailureText(std::int32_t number)
{
    return number == ado::hr::Timeout ? kDatabaseBusy : kServerUnreachable + forms::vbCr + kCheckServer;
}

// Tells the user of the read that failed, once for however many failed together.
void TellUntoldReadFailure()
{
    const std::int32_t number = std::exchange(untoldReadFailure, 0);
    if (number != 0)
        ShowConnectionMessage(ReadFailureText(number));
}

// Whichever screen read and showed what it got, the user hears why it got nothing: as soon as
// the program is back at its events, never inside the failing call (a window still loading, a
// transaction that might be open round it). A failure inside a transaction is a save's, which
// says so itself.
void NoteReadFailure(std::int32_t number, bool inTransaction)
{
    if (inTransaction || (number != ado::hr::Timeout && number != ado::hr::LostConnection))
        return;
    ++readFailures;
    untoldReadFailure = number;
    if (tellingPosted || !QCoreApplication::instance())
        return;
    tellingPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
        tellingPosted = false;
        if (Conn.InTransaction()) {
            untoldReadFailure = 0;
            return;
        }
        TellUntoldReadFailure();
    }, Qt::QueuedConnection);
}

// Every screen's "save failed" says why when the engine told: another workstation held the
// database past the time a save waits, the server could not be reached (the next action
// connects again), or a typed text is longer than its column. What was typed stays on the
// screen either way.
QString SaveFailureTold(const QString& prompt)
{
    if (!prompt.contains(kSaveFailedWords))
        return prompt;
    switch (ado::LastFailure(Conn)) {
    case ado::hr::Timeout:
        untoldReadFailure = 0;
        return kNotSaved + forms::vbCr + kDatabaseBusy;
    case ado::hr::LostConnection:
        untoldReadFailure = 0;
        return kNotSaved + forms::vbCr + kServerUnreachable + forms::vbCr + kCheckServer;
    case ado::hr::CantConvertValue:
        if (ado::LastFailureState(Conn) == QLatin1String("22001"))
            return kNotSaved + forms::vbCr + kTextTooLong;
        return prompt;
    default:
        return prompt;
    }
}

// Closing refused for an open transaction is retried after a rollback; a few rounds at most.
constexpr int kReconnectAttempts = 3;

// Opens a forward-only, read-only recordset on Conn and answers its first value.
vb::Variant FirstValue(const QString& sql, int cursorType = ado::adOpenForwardOnly)
{
    ado::Recordset rs;
    rs.Open(sql, Conn, cursorType, ado::adLockReadOnly, ado::adCmdText);
    vb::Variant v;
    if (!rs.Eof())
        v = rs.Fields(0).Value();
    rs.Close();
    return v;
}

// "0" put in front of the value's text, its leading number read and one added; printed as
// a double prints.
QString NextNumber(const vb::Variant& max)
{
    return vb::Variant(vb::Val(QStringLiteral("0") + max.toString()) + 1).toString();
}

bool OnServerProvider()
{
    return ado::provider::connectionStringValue(ConnStr, QStringLiteral("Provider")).compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
}

void OpenConn()
{
    forms::SetMessageText(SaveFailureTold);
    Conn.setConnectionString(ConnStr);
    Conn.setCursorLocation(ado::adUseClient);
    Conn.setCommandTimeout(0);
    ado::SetFailureListener(Conn, NoteReadFailure);
    Conn.Open();
    // The boxes of every window take no more than their columns keep, as this database
    // declares them.
    ForgetColumnLengths();
    LimitStoredBoxesOfEveryWindow();
    CommandKeysOnEveryWindow();
    try {
        db::prepare(Conn);
    } catch (...) {
        if (Conn.State() == ado::adStateOpen)
            Conn.Close();
        throw;
    }
    // The workstation's own database file holds the society's donors and books, and its
    // journals the users' password hashes: its user's alone, also a file an earlier start
    // made open to others (the journals a later open makes take the file's permissions).
    const QString file = ado::provider::connectionStringValue(ConnStr, QStringLiteral("Data Source"));
    if (!OnServerProvider() && !file.isEmpty() && QFileInfo::exists(file))
        for (const QString& made : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral("-journal")})
            if (QFileInfo::exists(made))
                QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

QString DefaultDataSource()
{
    const QString deployment = QDir(AppFolder.isEmpty() ? QStringLiteral(".") : AppFolder).filePath(QStringLiteral("Fenvaro.ini"));
    if (QFileInfo::exists(deployment)) {
        QSettings ini(deployment, QSettings::IniFormat);
        const QString configured = ini.value(QStringLiteral("Database/DataSource")).toString().trimmed();
        if (!configured.isEmpty())
            return configured;
    }
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(base).filePath(QStringLiteral("Fenvaro.db"));
}

QString BuiltInConnectionString()
{
    return QStringLiteral(
               "Provider=SQLNCLI.1;PWD=KvelPiq_tazu;Persist Security Info=False;User ID=WchmeDiejotfDyk;"
               "Initial Catalog=Dresmil_dbzembrol2010;Data Source=")
        + DefaultDataSource();
}

QString ServerConnectionString()
{
    const QString section = QStringLiteral("Database");
    const QString server = forms::GetSetting(section, QStringLiteral("Server")).trimmed();
    if (server.isEmpty())
        return {};
    const auto refuseSemicolon = [](const QString& key, const QString& value) {
        if (value.contains(u';'))
            throw ado::Error(ado::hr::Fail, QStringLiteral("The setting Database/%1 holds a ';', which a connection string cannot carry.").arg(key));
    };
    refuseSemicolon(QStringLiteral("Server"), server);
    const auto setting = [&](const char* key) {
        const QString k = QString::fromLatin1(key);
        const QString value = forms::GetSetting(section, k).trimmed();
        refuseSemicolon(k, value);
        return value;
    };
    const QString port = setting("Port");
    const QString name = setting("Name");
    const QString authority = setting("Authority");
    // Before a user is known the session reads the login's lists as the database's list
    // role, which may read nothing else; its password is no secret. The workstation keeps
    // no password: the user's own is typed at the login.
    const QString lists = name + QStringLiteral("_login");
    QString s = QStringLiteral("Provider=PostgreSQL;Host=") + server + QStringLiteral(";Port=") + port + QStringLiteral(";Database=") + name
        + QStringLiteral(";User ID=") + lists + QStringLiteral(";Password=") + lists;
    // Over the network the server proves itself with a certificate of the society's own
    // authority (and a user's password exchange is bound to that channel: the list role's
    // login asks none). A socket folder is this machine's own, where the system's
    // permissions guard the way.
    if (!server.startsWith(u'/')) {
        s += QStringLiteral(";SSL Mode=verify-full");
        if (!authority.isEmpty())
            s += QStringLiteral(";Root Certificate=") + authority;
    }
    return s;
}

QString ServerRoleOfUser(const QString& connectionString, long long userId)
{
    return ado::provider::connectionStringValue(connectionString, QStringLiteral("Database")) + QStringLiteral("_user")
        + QString::number(userId);
}

QString WithServerLogin(const QString& connectionString, const QString& role, const QString& password)
{
    QStringList parts;
    for (const QString& part : connectionString.split(u';')) {
        const QString key = part.section(u'=', 0, 0).trimmed();
        if (key.compare(QLatin1String("User ID"), Qt::CaseInsensitive) != 0 && key.compare(QLatin1String("Password"), Qt::CaseInsensitive) != 0)
            parts << part;
    }
    parts << QStringLiteral("User ID=") + role;
    // A password of the connection string ends at a ';'. One that holds it cannot be sent
    // through it, and is refused as a wrong one would be.
    parts << QStringLiteral("Password=") + QString(password).remove(u';');
    // Over the network a password is exchanged bound to the channel the server's certificate
    // opened, never with whoever stands between.
    if (!ado::provider::connectionStringValue(connectionString, QStringLiteral("SSL Mode")).isEmpty()
        && ado::provider::connectionStringValue(connectionString, QStringLiteral("Channel Binding")).isEmpty())
        parts << QStringLiteral("Channel Binding=require");
    return parts.join(u';');
}

bool OnServer()
{
    if (ado::provider::connectionStringValue(ConnStr, QStringLiteral("Provider")).compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) != 0)
        return false;
    // The list role or a user's role: a workstation's session. A connection string naming any
    // other role (the set-up's, a test's) compares passwords as the database file does.
    const QString database = ado::provider::connectionStringValue(ConnStr, QStringLiteral("Database"));
    const QString login = ado::provider::connectionStringValue(ConnStr, QStringLiteral("User ID"));
    if (database.isEmpty() || !login.startsWith(database + u'_'))
        return false;
    const QString role = login.mid(database.size() + 1);
    static const QRegularExpression user(QStringLiteral("^user[0-9]{1,5}$"));
    return role == QLatin1String("login") || user.match(role).hasMatch();
}

bool OnListRole()
{
    const QString database = ado::provider::connectionStringValue(ConnStr, QStringLiteral("Database"));
    return OnServer() && ado::provider::connectionStringValue(ConnStr, QStringLiteral("User ID")) == database + QStringLiteral("_login");
}

bool OpenListSession()
{
    if (!OnListRole() || ConnIsOpen())
        return true;
    return OpenConnection();
}

void LetGoOfListSession()
{
    if (!OnListRole())
        return;
    try {
        if (Conn.State() == ado::adStateOpen)
            Conn.Close();
    } catch (...) {
    }
}

QString HomeReadAlone()
{
    if (!OnServer())
        return {};
    try {
        ado::Recordset rs = Conn.Execute(
            QStringLiteral("select Dep_Name from tblDepartment where Dep_ID = public.server_session_home()"));
        return rs.Eof() ? QString() : rs.Fields(0).Value().toString().trimmed();
    } catch (const std::exception&) {
        return {};
    }
}

bool ServerPasswordMatches(long long userId, const QString& password)
{
    if (password.contains(u';'))
        return false;
    ado::Connection trial;
    try {
        trial.Open(WithServerLogin(ConnStr, ServerRoleOfUser(ConnStr, userId), password));
    } catch (const ado::Error& e) {
        if (e.info().SQLState == QLatin1String("28P01"))
            return false;
        throw;
    }
    trial.Close();
    return true;
}

bool ServerChangeOwnPassword(long long userId, const QString& oldPassword, const QString& newPassword)
{
    if (oldPassword.contains(u';'))
        return false;
    ado::Connection own;
    try {
        own.Open(WithServerLogin(ConnStr, ServerRoleOfUser(ConnStr, userId), oldPassword));
    } catch (const ado::Error& e) {
        if (e.info().SQLState == QLatin1String("28P01"))
            return false;
        throw;
    }
    own.Execute(QStringLiteral("update tblUsers set User_Password = ") + ado::sqlText(own.PasswordVerifier(newPassword))
                + QStringLiteral(" where User_ID = ") + QString::number(userId));
    own.Close();
    return true;
}

QString PasswordToStore(const QString& typed)
{
    return OnServer() ? Conn.PasswordVerifier(typed) : db::hashPassword(typed);
}

ServerLogin LogInOnServer(long long userId, const QString& password)
{
    const QString before = ConnStr;
    const QString mine = WithServerLogin(before, ServerRoleOfUser(before, userId), password);
    if (password.contains(u';'))
        return ServerLogin::Refused;
    // The login's lists' session is let go of once they are read: it is not opened again.
    const bool wasOpen = Conn.State() == ado::adStateOpen;
    try {
        if (wasOpen) {
            RollBackQuietly();
            Conn.Close();
        }
        ConnStr = mine;
        OpenConn();
        return ServerLogin::In;
    } catch (const ado::Error& e) {
        ConnStr = before;
        const bool refused = e.info().SQLState == QLatin1String("28P01");
        try {
            if (wasOpen)
                OpenConn();
        } catch (...) {
        }
        if (refused)
            return ServerLogin::Refused;
        ShowConnectFailure(e.description());
        return ServerLogin::Failed;
    }
}

bool ChooseDatabase()
{
    QString server;
    try {
        server = ServerConnectionString();
    } catch (const ado::Error& e) {
        ShowConnectFailure(e.description());
        return false;
    }
    if (!server.isEmpty()) {
        ConnStr = server;
        return true;
    }
    ConnStr = BuiltInConnectionString();
    // The database file is made on first use; its folder must be there for that. The program's
    // own folder for it is its user's alone (a folder the settings name is left as it is).
    const QString folder = QFileInfo(DefaultDataSource()).absolutePath();
    QDir().mkpath(folder);
    if (QFileInfo(folder) == QFileInfo(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

QString MakeAppFolder(const QString& programFolder)
{
    // Every path is joined to it as folder + name, so it always ends with its separator,
    // also at the root of a drive or of the file system.
    const QChar sep = programFolder.contains(u'\\') ? QChar(u'\\') : QChar(u'/');
    return programFolder.endsWith(sep) ? programFolder : programFolder + sep;
}

bool ConnIsOpen()
{
    try {
        return Conn.State() == ado::adStateOpen;
    } catch (...) {
        return false;
    }
}

bool ConnHoldsErrors()
{
    try {
        return Conn.Errors().Count() > 0;
    } catch (...) {
        return false;
    }
}

bool SaveNumbered(const std::function<bool()>& numberTaken, const std::function<void()>& write,
                  const QString& takenRefusal)
{
    return SaveGuarded([&] { return numberTaken() ? QStringLiteral("taken") : QString(); }, write, {},
                       takenRefusal.isEmpty() ? QStringList() : QStringList{takenRefusal})
        .saved;
}

QString RefusalOf(const std::exception& e, const QStringList& refusals)
{
    const auto* error = dynamic_cast<const ado::Error*>(&e);
    if (!error || !ado::isIntegrityViolation(error->number()))
        return {};
    for (const QString& refusal : refusals)
        if (!refusal.isEmpty() && error->description().contains(refusal))
            return refusal;
    return {};
}

namespace {

// A save's writes go out without waiting for each one's answer (on the server, a round trip
// a statement); their answers are in before the checks after them. A write the database
// refuses is thrown by then, before any failure of the writing that came after it.
void WriteWithoutWaiting(const std::function<void()>& write)
{
    ado::WriteLater later(Conn);
    try {
        write();
    } catch (...) {
        later.End();
        throw;
    }
    later.End();
}

}  // namespace

GuardedSave SaveGuarded(const std::function<QString()>& before, const std::function<void()>& write,
                        const std::function<QString()>& after, const QStringList& refusals)
{
    Conn.BeginTrans();
    try {
        QString refusal = before ? before() : QString();
        if (refusal.isEmpty()) {
            try {
                WriteWithoutWaiting(write);
            } catch (const std::exception& e) {
                refusal = RefusalOf(e, refusals);
                if (refusal.isEmpty())
                    throw;
            }
        }
        if (refusal.isEmpty())
            refusal = after ? after() : QString();
        if (!refusal.isEmpty()) {
            Conn.RollbackTrans();
            return {false, refusal};
        }
        Conn.CommitTrans();
        return {true, {}};
    } catch (...) {
        RollBackQuietly();
        throw;
    }
}

namespace {

// The first balance the rule's marks in tblMoneyBalances hold below nothing, of those `which`
// names (a condition on Balance and its keys, "" for any): one reading of the marks for a
// save that asks after one balance and one that asks after any.
ShortBalance FirstShortBalance(ado::Connection& conn, const QString& which)
{
    ado::Recordset rs = conn.Execute(QStringLiteral("select Balance, Key1, Key2, Key3 from tblMoneyBalances where Below is not null%1 "
                                                    "order by Balance, Key1, Key2, Key3")
                                         .arg(which));
    if (rs.Eof())
        return {};
    return {static_cast<int>(rs.Fields(0).Value().toLongLong()), rs.Fields(1).Value().toLongLong(),
            rs.Fields(2).Value().toLongLong(), rs.Fields(3).Value().toLongLong()};
}

}  // namespace

bool MoneyBalanceLeftShort()
{
    return static_cast<bool>(BalanceLeftShort());
}

bool MoneyBalanceShort(MoneyBalance balance, long long key1, long long key2, long long key3)
{
    return MoneyBalanceShort(Conn, balance, key1, key2, key3);
}

bool MoneyBalanceShort(ado::Connection& conn, MoneyBalance balance, long long key1, long long key2, long long key3)
{
    if (balance == MoneyBalance::BankAccount && key2 == 12)
        key2 = 1;
    return static_cast<bool>(FirstShortBalance(conn, QStringLiteral(" and Balance=%1 and Key1=%2 and Key2=%3 and Key3=%4")
                                                   .arg(static_cast<int>(balance))
                                                   .arg(key1)
                                                   .arg(key2)
                                                   .arg(key3)));
}

ShortBalance BalanceLeftShort()
{
    return FirstShortBalance(Conn, QString());
}

ShortBalance BalanceLeftShort(ado::Connection& conn)
{
    return FirstShortBalance(conn, QString());
}

namespace {

// The first column of the query's first row as text, "" when there is none.
QString FirstText(ado::Connection& conn, const QString& sql)
{
    try {
        ado::Recordset rs = conn.Execute(sql);
        if (!rs.Eof() && !rs.Fields(0).Value().isNull())
            return rs.Fields(0).Value().toString().trimmed();
    } catch (const std::exception&) {
    }
    return {};
}

}  // namespace

QString BalanceRefusal(const ShortBalance& left, const BalanceMessages& messages)
{
    return BalanceRefusal(Conn, left, messages);
}

QString BalanceRefusal(ado::Connection& conn, const ShortBalance& left, const BalanceMessages& messages)
{
    // Each balance by the name its screens give it: a department's custody, a home's committee
    // of a year (and governorate), a bank account; the bank's figure in its currency, since an
    // account holds one balance per currency.
    QString message, whose, currency;
    const QString home = FirstText(conn, QStringLiteral("select Dep_Name from tblDepartment where Dep_ID=%1").arg(left.key1));
    switch (left.balance) {
    case 1:
        message = messages.custody;
        whose = QStringLiteral("رصيد عهدة %1").arg(home);
        break;
    case 2: {
        message = messages.committee;
        whose = QStringLiteral("رصيد لجنة %1 لسنة %2").arg(home).arg(left.key2);
        const QString place =
            left.key3 == 0 ? QString()
                           : FirstText(conn, QStringLiteral("select Place_Name from tblPlaces where Place_ID=%1").arg(left.key3));
        if (!place.isEmpty())
            whose += QStringLiteral(" محافظة ") + place;
        break;
    }
    default:
        message = messages.bank;
        whose = QStringLiteral("رصيد حساب البنك %1")
                    .arg(FirstText(conn, QStringLiteral("select BankBranchAccNo from tblBankAccountNo where BankBranchAccNoID=%1")
                                       .arg(left.key1)));
        currency = FirstText(conn, QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID=%1").arg(left.key2));
        break;
    }
    // What the balance holds now, the refused save's writes rolled back: a balance no
    // document has moved yet holds nothing.
    vb::Currency holds;
    try {
        ado::Recordset rs = conn.Execute(
            QStringLiteral("select Units from VWMoneyBalanceUnits where Balance=%1 and Key1=%2 and Key2=%3 and Key3=%4")
                .arg(left.balance)
                .arg(left.key1)
                .arg(left.key2)
                .arg(left.key3));
        if (!rs.Eof() && !rs.Fields(0).Value().isNull())
            holds = vb::Currency::fromScaled(rs.Fields(0).Value().toLongLong());
    } catch (const std::exception&) {
    }
    return message + forms::vbCrLf + whose.simplified() + QStringLiteral(" : ") + GroupedAmount(holds, 2) +
           (currency.isEmpty() ? QString() : QStringLiteral(" ") + currency.simplified());
}

GuardedSave SaveGuardedByBalances(const std::function<QString()>& before, const std::function<void()>& write,
                                  const std::function<QString()>& after, const BalanceMessages& messages,
                                  const QStringList& refusals)
{
    ShortBalance left;
    GuardedSave saved = SaveGuarded(before, write, [&] {
        const QString own = after ? after() : QString();
        if (!own.isEmpty())
            return own;
        left = BalanceLeftShort();
        return left ? QStringLiteral("balance") : QString();
    }, refusals);
    if (!saved && left)
        saved.refusal = BalanceRefusal(left, messages);
    return saved;
}

QDate ServerDate()
{
    try {
        ado::Recordset now = Conn.Execute(QStringLiteral("select getdate()"));
        if (!now.Eof()) {
            const QDate day = vb::CDate(now.Fields(0).Value()).date();
            if (day.isValid())
                return day;
        }
    } catch (...) {
    }
    return QDate::currentDate();
}

void RollBackQuietly()
{
    try {
        if (Conn.InTransaction())
            Conn.RollbackTrans();
    } catch (...) {
    }
}

void ShowConnectionMessage(const QString& text)
{
    forms::MsgBox(text, forms::vbCritical | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
}

void ShowConnectFailure(const QString& why)
{
    ShowConnectionMessage(kConnectFailed + forms::vbCr + why + forms::vbCr + kCheckServer);
}

bool TellReadFailure(const std::exception& e)
{
    const auto* error = dynamic_cast<const ado::Error*>(&e);
    if (!error)
        return false;
    if (error->number() != ado::hr::Timeout && error->number() != ado::hr::LostConnection)
        return false;
    untoldReadFailure = 0;
    ShowConnectionMessage(ReadFailureText(error->number()));
    return true;
}

long long ReadFailuresSoFar()
{
    return readFailures;
}

void TellReadFailureNow()
{
    TellUntoldReadFailure();
}

void PassOverUntoldReadFailure()
{
    untoldReadFailure = 0;
}

bool OpenConnection()
{
    try {
        OpenConn();
        return true;
    } catch (const ado::Error& e) {
        ShowConnectFailure(e.description());
    } catch (const std::exception& e) {
        ShowConnectFailure(QString::fromUtf8(e.what()));
    }
    return false;
}

QString IsRecordExist(const QString& table, const QString& column, const QString& value, const QString& extra)
{
    QString sql = QStringLiteral("select * from ") + table + QStringLiteral(" where ") + column + QStringLiteral("=")
        + ado::sqlText(value);
    if (!extra.isEmpty())
        sql += QStringLiteral(" and ") + extra;
    ado::Recordset rs;
    rs.Open(sql, Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    const QString answer = rs.RecordCount() > 0 ? QStringLiteral("True") : QStringLiteral("false");
    rs.Close();
    return answer;
}

bool UserPasswordMatches(long long userId, const QString& typed)
{
    const QString sql = QStringLiteral("select User_Password from tblUsers where User_ID = ") + QString::number(userId);
    auto stored = [&]() -> std::optional<vb::Variant> {
        ado::Recordset rs = Conn.Execute(sql);
        if (rs.Eof())
            return std::nullopt;
        return rs.Fields(0).Value();
    };
    auto password = stored();
    if (!password)
        return false;
    if (password->isNull())
        return typed.isEmpty();
    if (!db::isPasswordHash(password->toString())) {
        db::hashStoredPasswords(Conn);
        password = stored();
        if (!password || password->isNull())
            return password && typed.isEmpty();
    }
    return db::passwordMatches(password->toString(), typed);
}

QString GetNewID(const QString& table, const QString& column, const QString& filter)
{
    try {
        return NextNumber(FirstValue(db::largestNumberSql(Conn, table, column, filter)));
    } catch (const ado::Error&) {
        return {};
    }
}

void ExecuteWithValues(ado::Connection& connection, const QString& sql, const std::vector<vb::Variant>& values)
{
    ado::Command command;
    command.ActiveConnection = connection;
    command.CommandType = ado::adCmdText;
    command.CommandText = sql;
    for (const vb::Variant& v : values)
        command.Parameters().push_back(ado::Command::CreateParameter(QString(), ado::adVariant, ado::adParamInput, 0, v));
    command.Execute();
}

QString WholeNumberSql(const QString& column)
{
    return db::wholeNumberSql(Conn, column);
}

QString GetNewCode(const QString& table, const QString& column, const QString& filter, long parentAccId)
{
    try {
        QString parentCode;
        if (parentAccId != 0) {
            ado::Recordset acc;
            acc.Open(QStringLiteral("select * from tblAccounts where Acc_ID=") + QString::number(parentAccId), Conn,
                     ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
            if (acc.Eof())
                return {}; // no such account: no code of the plan can be made under it
            parentCode = acc.Fields(QStringLiteral("Acc_Code")).toString();
            acc.Close();
        }
        QString sql;
        if (parentAccId != 0) {
            sql = QStringLiteral("select max(") + column + QStringLiteral(" ) from ") + table;
            if (!filter.isEmpty())
                sql += QStringLiteral(" where ") + filter;
        } else {
            sql = db::largestNumberSql(Conn, table, column, filter);
        }
        const vb::Variant max = FirstValue(sql, ado::adOpenKeyset);
        if (parentAccId == 0)
            return NextNumber(max);
        if (max.isBlank())
            return parentCode + QStringLiteral("01");
        const QString m = max.toString();
        const QString head = m.left(qMax(0, static_cast<int>(m.size()) - 2));
        const long long next = static_cast<long long>(vb::Val(m.right(2))) + 1;
        if (next >= 100)
            return m + QStringLiteral("01");
        return head + QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0'));
    } catch (const ado::Error&) {
        return {};
    }
}

void WarmUpConnection()
{
    // The views read by three or more screens or reports: between them they join the large
    // tables most screens read (documents, their money lines and destinations, persons, homes,
    // accounts, banks), so that a screen of a view not named here finds much of what it reads
    // looked up already. A session's planning of them costs the server ~50 ms.
    static const char* const kViews[] = {"vwTransactions",        "QryDepartment",      "vwBankBranchDetails",
                                         "vwBanckAccountNoDetails", "QryDonatorMonthes", "vwLastAccountName",
                                         "RptVWEradDar",           "vwFinalBankBalance"};
    std::vector<QString> statements;
    for (const char* view : kViews)
        statements.push_back(QStringLiteral("select * from ") + QString::fromLatin1(view));
    try {
        ado::WarmUp(Conn, statements);
    } catch (...) {
    }
}

bool ReConnect()
{
    QString lastError;
    for (int attempt = 0; attempt < kReconnectAttempts; ++attempt) {
        try {
            if (Conn.State() == ado::adStateOpen)
                Conn.Close();
            OpenConn();
            return true;
        } catch (const ado::Error& e) {
            lastError = e.description();
            if (e.description() != QLatin1String(ado::ClosedInTransactionText))
                break;
            try {
                Conn.RollbackTrans();
            } catch (const ado::Error& rollback) {
                lastError = rollback.description();
                break;
            }
        }
    }
    ShowConnectionMessage(kReconnectFailed + forms::vbCr + lastError + forms::vbCr + kCheckServer);
    return false;
}

}  // namespace fenvaro::core
