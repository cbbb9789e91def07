// The embedded engine behind the data layer: one database file, shared by several copies of
// the program. WAL lets readers go on while one writer writes; a writer waits for another
// (busy time-out) instead of failing; a transaction takes the write lock when it begins, so a
// check made inside it cannot be overtaken; foreign keys are enforced.

#include "ado/provider.h"
#include "ado/quote.h"
#include "money_sum.h"

#include <tsql.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <sqlite3.h>

#include <cstring>

namespace ado::provider {

namespace {

QString quoteIdent(const QString& name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

DataTypeEnum typeOf(const char* decl)
{
    if (!decl || !*decl)
        return adVariant;
    const QByteArray t = QByteArray(decl).toUpper();
    if (t.contains("MONEY") || t.contains("CURRENCY"))
        return adCurrency;
    if (t == "BIT" || t.startsWith("BOOL"))
        return adBoolean;
    if (t.contains("DATE") || t.contains("TIME"))
        return adDate;
    if (t.contains("INT"))
        return adInteger;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB"))
        return adVarWChar;
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") || t.contains("DEC") || t.contains("NUM"))
        return adDouble;
    return adVariant;
}

// The stored ISO form: yyyy-MM-dd, optionally followed by HH:mm[:ss[.fff]].
bool parseIso(const unsigned char* p, int n, std::int64_t& out)
{
    auto digits = [&](int at, int count, int& v) {
        v = 0;
        for (int k = 0; k < count; ++k) {
            if (at + k >= n || p[at + k] < '0' || p[at + k] > '9')
                return false;
            v = v * 10 + (p[at + k] - '0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    if (n < 10 || !digits(0, 4, y) || p[4] != '-' || !digits(5, 2, mo) || p[7] != '-' || !digits(8, 2, d))
        return false;
    if (n > 10) {
        if ((p[10] != ' ' && p[10] != 'T') || n < 16 || !digits(11, 2, h) || p[13] != ':' || !digits(14, 2, mi))
            return false;
        if (n > 16) {
            if (p[16] != ':' || n < 19 || !digits(17, 2, s))
                return false;
            if (n > 19) {
                if (p[19] != '.')
                    return false;
                int v = 0, k = 20;
                for (; k < n && k < 23; ++k) {
                    if (p[k] < '0' || p[k] > '9')
                        return false;
                    v = v * 10 + (p[k] - '0');
                }
                for (int pad = k; pad < 23; ++pad)
                    v *= 10;
                ms = v;
            }
        }
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s, ms);
    if (!date.isValid() || !time.isValid())
        return false;
    out = (date.toJulianDay() - 2440588) * 86400000LL + time.msecsSinceStartOfDay();
    return true;
}

QString doubleText(double d)
{
    return vb::Variant(d).toString();
}

vb::Variant readCell(sqlite3_stmt* st, int i, DataTypeEnum type)
{
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL)
        return vb::Variant(vb::Null);
    auto text = [&] {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QString::fromUtf8(p, sqlite3_column_bytes(st, i));
    };
    switch (type) {
    case adInteger:
    case adBigInt:
    case adSmallInt:
        if (t == SQLITE_INTEGER)
            return vb::Variant(static_cast<long long>(sqlite3_column_int64(st, i)));
        if (t == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(st, i));
        return vb::Variant(text());
    case adBoolean:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(st, i) != 0);
        {
            const QString s = text();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return vb::Variant(true);
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return vb::Variant(false);
            return vb::Variant(s);
        }
    case adCurrency:
        if (t == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, i);
            if (v > INT64_MAX / vb::Currency::Scale || v < INT64_MIN / vb::Currency::Scale)
                return vb::Variant(static_cast<double>(v));
            return vb::Variant(vb::Currency::fromInt(v));
        }
        if (t == SQLITE_FLOAT) {
            if (auto c = vb::Currency::fromDouble(sqlite3_column_double(st, i)))
                return vb::Variant(*c);
            return vb::Variant(sqlite3_column_double(st, i));
        } else {
            const QString s = text();
            if (auto c = vb::Currency::parse(s))
                return vb::Variant(*c);
            return vb::Variant(s);
        }
    case adDouble:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(st, i));
        return vb::Variant(text());
    case adDate:
        if (t == SQLITE_TEXT) {
            std::int64_t ms;
            if (parseIso(sqlite3_column_text(st, i), sqlite3_column_bytes(st, i), ms)) {
                RowStore one;
                one.setColumnCount(1);
                one.addDateMsecs(ms);
                return one.value(0, 0);
            }
            return vb::Variant(text());
        }
        break;
    case adVarWChar:
        if (t == SQLITE_INTEGER)
            return vb::Variant(QString::number(sqlite3_column_int64(st, i)));
        if (t == SQLITE_FLOAT)
            return vb::Variant(doubleText(sqlite3_column_double(st, i)));
        return vb::Variant(text());
    default:
        break;
    }
    if (t == SQLITE_INTEGER)
        return vb::Variant(static_cast<long long>(sqlite3_column_int64(st, i)));
    if (t == SQLITE_FLOAT)
        return vb::Variant(sqlite3_column_double(st, i));
    return vb::Variant(text());
}

// The same readings as readCell, written straight into the compact rows.
void storeCell(RowStore& out, sqlite3_stmt* st, int i, DataTypeEnum type)
{
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL)
        return out.addNull();
    auto text = [&] {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        out.addUtf8(p, sqlite3_column_bytes(st, i));
    };
    switch (type) {
    case adInteger:
    case adBigInt:
    case adSmallInt:
        if (t == SQLITE_INTEGER)
            return out.addLong(sqlite3_column_int64(st, i));
        if (t == SQLITE_FLOAT)
            return out.addDouble(sqlite3_column_double(st, i));
        return text();
    case adDouble:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return out.addDouble(sqlite3_column_double(st, i));
        return text();
    case adCurrency:
        if (t == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, i);
            if (v > INT64_MAX / vb::Currency::Scale || v < INT64_MIN / vb::Currency::Scale)
                return out.addDouble(static_cast<double>(v)); // beyond money's range
            return out.addCurrency(v * vb::Currency::Scale);
        }
        if (t == SQLITE_FLOAT) {
            if (auto c = vb::Currency::fromDouble(sqlite3_column_double(st, i)))
                return out.addCurrency(c->scaled());
            return out.addDouble(sqlite3_column_double(st, i));
        }
        break;
    case adDate:
        if (t == SQLITE_TEXT) {
            std::int64_t ms;
            if (parseIso(sqlite3_column_text(st, i), sqlite3_column_bytes(st, i), ms))
                return out.addDateMsecs(ms);
            return text();
        }
        break;
    case adVarWChar:
        if (t == SQLITE_TEXT)
            return text();
        break;
    case adBoolean:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return out.addBool(sqlite3_column_double(st, i) != 0);
        break;
    default:
        if (t == SQLITE_INTEGER)
            return out.addLong(sqlite3_column_int64(st, i));
        if (t == SQLITE_FLOAT)
            return out.addDouble(sqlite3_column_double(st, i));
        return text();
    }
    // The rarer readings (a number in a text column, a text in a money column, ...).
    out.add(readCell(st, i, type));
}

class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* s) : s_(s) {}
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return s_; }
    sqlite3_stmt** out() { return &s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

class SqliteSession final : public Session {
public:
    explicit SqliteSession(const ConnectionProperties& props)
    {
        if (props.dataSource.isEmpty())
            throw Error(hr::Fail, QStringLiteral("No data source was given in the connection string."));
        // A first use makes the folder of the database file too.
        if (props.dataSource != QLatin1String(":memory:") && !props.dataSource.startsWith(QLatin1String("file:")))
            QDir().mkpath(QFileInfo(props.dataSource).absolutePath());
        const QByteArray path = props.dataSource.toUtf8();
        const int rc = sqlite3_open_v2(path.constData(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
            sqlite3_close(db_);
            db_ = nullptr;
            throw Error(hr::Fail, QStringLiteral("Cannot open the database \"%1\": %2").arg(props.dataSource, msg));
        }
        sqlite3_extended_result_codes(db_, 1);
        // Before anything touches the file: another copy may hold it (switching to WAL,
        // recovering after a copy was killed), and this one should wait, not fail.
        setCommandTimeout(props.commandTimeout);
        try {
            exec("PRAGMA journal_mode=WAL");
            exec("PRAGMA synchronous=FULL");
            exec("PRAGMA foreign_keys=ON");
            // Not an engine file at all shows here, not at the first screen's query.
            exec("SELECT count(*) FROM sqlite_schema");
        } catch (...) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
        tsql::registerFunctions(db_);
        ado::sqlite::registerExactSum(db_);
        schema_.isTextColumn = [this](const QString& column) { return isTextColumn(column); };
    }

    ~SqliteSession() override
    {
        if (db_ && !sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }

    Outcome execute(const QString& commandText) override
    {
        checkLink();
        tsql::Statement st;
        schemaChecked_ = false;
        try {
            st = tsql::translate(commandText, schema_);
        } catch (const tsql::TranslateError& e) {
            throw Error(hr::ErrorsInCommand, QString::fromUtf8(e.what()));
        }
        Outcome out;
        if (st.kind == tsql::Statement::Kind::Exec) {
            ProcedureCall call;
            call.name = st.procedure;
            for (const auto& a : st.args) {
                switch (a.type) {
                case tsql::ExecArg::Type::Null:
                    call.args.emplace_back(vb::Null);
                    break;
                case tsql::ExecArg::Type::Number: {
                    bool ok = false;
                    const long long i = a.text.toLongLong(&ok);
                    if (ok)
                        call.args.emplace_back(i);
                    else
                        call.args.emplace_back(a.text.toDouble());
                    break;
                }
                case tsql::ExecArg::Type::Text:
                    call.args.emplace_back(a.text);
                    break;
                }
            }
            out.call = std::move(call);
            return out;
        }
        run(st.sql, out);
        return out;
    }

    void executeScript(const QString& script) override
    {
        checkLink();
        const QByteArray sql = script.toUtf8();
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err);
        const QString msg = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        textColumns_.reset();
        if (rc != SQLITE_OK)
            throw Error(errorInfo(rc, msg));
    }

    void begin() override
    {
        checkLink();
        exec("BEGIN IMMEDIATE");
    }

    void commit() override
    {
        checkLink();
        exec("COMMIT");
    }

    void rollback() override
    {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    bool inTransaction() const override { return !sqlite3_get_autocommit(db_); }

    void savepoint(const char* name) override
    {
        checkLink();
        exec(QByteArray("SAVEPOINT ") + name);
    }

    void release(const char* name) override
    {
        checkLink();
        exec(QByteArray("RELEASE ") + name);
    }

    void rollbackTo(const char* name) override
    {
        // After some failures the engine has already rolled everything back.
        if (sqlite3_get_autocommit(db_))
            return;
        const QByteArray sql = QByteArray("ROLLBACK TO ") + name + "; RELEASE " + name;
        sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
    }

    TableInfo tableInfo(const QString& table) override
    {
        checkLink();
        TableInfo info;
        {
            Statement st;
            prepare("SELECT name FROM sqlite_schema WHERE type='table' AND name = ?1 COLLATE NOCASE", st);
            bindText(st.get(), 1, table);
            if (sqlite3_step(st.get()) == SQLITE_ROW)
                info.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
            else
                throw Error(hr::NoSuchObject, QStringLiteral("Invalid object name '%1'.").arg(table));
        }
        {
            Statement st;
            prepare("SELECT name, pk FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk", st);
            bindText(st.get(), 1, info.name);
            while (sqlite3_step(st.get()) == SQLITE_ROW)
                info.keyColumns.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))));
        }
        {
            Statement st;
            prepare("SELECT DISTINCT \"table\" FROM pragma_foreign_key_list(?1)", st);
            bindText(st.get(), 1, info.name);
            while (sqlite3_step(st.get()) == SQLITE_ROW)
                info.parents.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))));
        }
        return info;
    }

    std::vector<NamedValue> insertRow(const QString& table, const std::vector<NamedValue>& values) override
    {
        checkLink();
        QString sql = QStringLiteral("INSERT INTO ") + quoteIdent(table);
        if (values.empty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QString cols, marks;
            for (size_t i = 0; i < values.size(); ++i) {
                if (i) {
                    cols += u',';
                    marks += u',';
                }
                cols += quoteIdent(values[i].column);
                marks += u'?';
            }
            sql += QStringLiteral(" (") + cols + QStringLiteral(") VALUES (") + marks + u')';
        }
        {
            Statement st;
            prepare(sql.toUtf8(), st);
            for (size_t i = 0; i < values.size(); ++i)
                bind(st.get(), static_cast<int>(i) + 1, values[i].value);
            stepDone(st.get());
        }
        // The row as stored: its own key (the last insert id, never a search on the values)
        // and whatever the database filled in.
        const sqlite3_int64 rowid = sqlite3_last_insert_rowid(db_);
        Statement st;
        prepare((QStringLiteral("SELECT * FROM ") + quoteIdent(table) + QStringLiteral(" WHERE rowid = ?1")).toUtf8(), st);
        sqlite3_bind_int64(st.get(), 1, rowid);
        std::vector<NamedValue> row;
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_ROW) {
            const int n = sqlite3_column_count(st.get());
            for (int i = 0; i < n; ++i)
                row.push_back({QString::fromUtf8(sqlite3_column_name(st.get(), i)),
                               readCell(st.get(), i, typeOf(sqlite3_column_decltype(st.get(), i)))});
        } else if (rc != SQLITE_DONE) {
            throw Error(errorInfo(rc, QString::fromUtf8(sqlite3_errmsg(db_))));
        }
        return row;
    }

    long long updateRow(const QString& table, const std::vector<NamedValue>& key, const std::vector<NamedValue>& values) override
    {
        checkLink();
        QString sql = QStringLiteral("UPDATE ") + quoteIdent(table) + QStringLiteral(" SET ");
        for (size_t i = 0; i < values.size(); ++i) {
            if (i)
                sql += u',';
            sql += quoteIdent(values[i].column) + QStringLiteral("=?");
        }
        sql += whereKey(key);
        Statement st;
        prepare(sql.toUtf8(), st);
        int n = 1;
        for (const auto& v : values)
            bind(st.get(), n++, v.value);
        for (const auto& k : key)
            bind(st.get(), n++, k.value);
        stepDone(st.get());
        return sqlite3_changes(db_);
    }

    long long deleteRow(const QString& table, const std::vector<NamedValue>& key) override
    {
        checkLink();
        Statement st;
        prepare((QStringLiteral("DELETE FROM ") + quoteIdent(table) + whereKey(key)).toUtf8(), st);
        int n = 1;
        for (const auto& k : key)
            bind(st.get(), n++, k.value);
        stepDone(st.get());
        return sqlite3_changes(db_);
    }

    void breakLink() override { broken_ = true; }

    void setCommandTimeout(int seconds) override
    {
        // 0 means no limit for a command; a writer still gives up waiting for another after
        // a long while rather than hanging the screen for ever.
        const int ms = seconds <= 0 ? 120000 : seconds * 1000;
        sqlite3_busy_timeout(db_, ms);
    }

private:
    void checkLink() const
    {
        if (broken_)
            throw Error(hr::LostConnection, QStringLiteral("Communication link failure: the connection to the database was lost."));
    }

    static QString whereKey(const std::vector<NamedValue>& key)
    {
        QString s = QStringLiteral(" WHERE ");
        for (size_t i = 0; i < key.size(); ++i) {
            if (i)
                s += QStringLiteral(" AND ");
            s += quoteIdent(key[i].column) + QStringLiteral("=?");
        }
        return s;
    }

    ErrorInfo errorInfo(int rc, const QString& message) const
    {
        ErrorInfo e;
        e.NativeError = rc;
        e.Description = message;
        const int primary = rc & 0xff;
        if (primary == SQLITE_CONSTRAINT)
            e.Number = hr::IntegrityViolation;
        else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            e.Number = hr::Timeout;
        else if (primary == SQLITE_MISMATCH || message.startsWith(QLatin1String("Conversion failed"), Qt::CaseInsensitive))
            e.Number = hr::CantConvertValue;
        else if (primary == SQLITE_ERROR && (message.startsWith(QLatin1String("no such table")) || message.startsWith(QLatin1String("no such view"))))
            e.Number = hr::NoSuchObject;
        else if (primary == SQLITE_ERROR)
            e.Number = hr::ErrorsInCommand;
        else
            e.Number = hr::Fail;
        return e;
    }

    void exec(const QByteArray& sql)
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err);
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_free(err);
        if (rc != SQLITE_OK)
            throw Error(errorInfo(rc, msg));
    }

    void prepare(const QByteArray& sql, Statement& st)
    {
        const int rc = sqlite3_prepare_v2(db_, sql.constData(), static_cast<int>(sql.size()), st.out(), nullptr);
        if (rc != SQLITE_OK)
            throw Error(errorInfo(rc, QString::fromUtf8(sqlite3_errmsg(db_))));
    }

    void stepDone(sqlite3_stmt* st)
    {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            throw Error(errorInfo(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_))));
    }

    static void bindText(sqlite3_stmt* st, int i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(st, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    }

    static void bind(sqlite3_stmt* st, int i, const vb::Variant& v)
    {
        using T = vb::Variant::Type;
        switch (v.type()) {
        case T::Empty:
        case T::Null:
            sqlite3_bind_null(st, i);
            break;
        case T::Long:
            sqlite3_bind_int64(st, i, *v.longIf());
            break;
        case T::Double:
            sqlite3_bind_double(st, i, *v.doubleIf());
            break;
        case T::Currency: {
            // Whole amounts are stored as integers; others as the double nearest the amount.
            const auto units = v.currencyIf()->scaled();
            if (units % vb::Currency::Scale == 0)
                sqlite3_bind_int64(st, i, units / vb::Currency::Scale);
            else
                sqlite3_bind_double(st, i, static_cast<double>(units) / vb::Currency::Scale);
            break;
        }
        case T::String:
            bindText(st, i, *v.stringIf());
            break;
        case T::Date:
            bindText(st, i, isoDateText(*v.dateIf()));
            break;
        case T::Boolean:
            sqlite3_bind_int(st, i, *v.boolIf() ? 1 : 0);
            break;
        }
    }

    void run(const std::string& sql, Outcome& out)
    {
        const char* p = sql.c_str();
        const char* end = p + sql.size();
        bool ddl = false;
        while (p < end) {
            Statement st;
            const char* tail = nullptr;
            int rc = sqlite3_prepare_v2(db_, p, static_cast<int>(end - p), st.out(), &tail);
            if (rc != SQLITE_OK)
                throw Error(errorInfo(rc, QString::fromUtf8(sqlite3_errmsg(db_))));
            p = tail;
            if (!st.get())
                continue; // blanks or a comment
            const char* text = sqlite3_sql(st.get());
            while (*text == ' ' || *text == '\n' || *text == '\t' || *text == '\r')
                ++text;
            if (!strncasecmp(text, "create", 6) || !strncasecmp(text, "drop", 4) || !strncasecmp(text, "alter", 5))
                ddl = true;
            const int ncol = sqlite3_column_count(st.get());
            if (ncol > 0 && !out.rows) {
                collect(st.get(), ncol, out);
            } else {
                stepDone(st.get());
                if (ncol == 0)
                    out.recordsAffected += sqlite3_changes(db_);
            }
        }
        if (ddl)
            textColumns_.reset();
    }

    void collect(sqlite3_stmt* st, int ncol, Outcome& out)
    {
        ResultSet rs;
        rs.columns.resize(static_cast<size_t>(ncol));
        std::vector<DataTypeEnum> types(static_cast<size_t>(ncol));
        for (int i = 0; i < ncol; ++i) {
            Column& c = rs.columns[static_cast<size_t>(i)];
            c.name = QString::fromUtf8(sqlite3_column_name(st, i));
            c.type = typeOf(sqlite3_column_decltype(st, i));
            if (const char* t = sqlite3_column_table_name(st, i))
                c.baseTable = QString::fromUtf8(t);
            if (const char* o = sqlite3_column_origin_name(st, i))
                c.baseColumn = QString::fromUtf8(o);
            types[static_cast<size_t>(i)] = c.type;
        }
        rs.rows.setColumnCount(ncol);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < ncol; ++i)
                storeCell(rs.rows, st, i, types[static_cast<size_t>(i)]);
        }
        if (rc != SQLITE_DONE)
            throw Error(errorInfo(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_))));
        // A column whose type the engine cannot tell (an expression) takes the type of its values.
        const int nrows = rs.rows.rowCount();
        for (int i = 0; i < ncol; ++i) {
            Column& c = rs.columns[static_cast<size_t>(i)];
            if (c.type != adVariant)
                continue;
            for (int r = 0; r < nrows; ++r) {
                const auto t = rs.rows.type(r, i);
                if (t == vb::Variant::Type::Null)
                    continue;
                c.type = t == vb::Variant::Type::Long ? adInteger : t == vb::Variant::Type::Double ? adDouble : adVarWChar;
                break;
            }
        }
        out.rows = std::move(rs);
    }

    bool isTextColumn(const QString& column)
    {
        if (!textColumns_ || !schemaChecked_) {
            // Another copy of the program may have changed the schema since.
            int version = -1;
            Statement st;
            if (sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, st.out(), nullptr) == SQLITE_OK
                && sqlite3_step(st.get()) == SQLITE_ROW)
                version = sqlite3_column_int(st.get(), 0);
            if (!textColumns_ || version != schemaVersion_) {
                schemaVersion_ = version;
                loadTextColumns();
            }
            schemaChecked_ = true;
        }
        return textColumns_->contains(column.toCaseFolded());
    }

    void loadTextColumns()
    {
        textColumns_ = std::make_unique<QSet<QString>>();
        std::vector<QString> objects;
        {
            Statement st;
            if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_schema WHERE type IN ('table','view')", -1, st.out(), nullptr) != SQLITE_OK)
                return;
            while (sqlite3_step(st.get()) == SQLITE_ROW)
                objects.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))));
        }
        for (const QString& o : objects) {
            Statement st;
            if (sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?1)", -1, st.out(), nullptr) != SQLITE_OK)
                continue;
            bindText(st.get(), 1, o);
            while (sqlite3_step(st.get()) == SQLITE_ROW) {
                const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
                if (typeOf(type) == adVarWChar)
                    textColumns_->insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))).toCaseFolded());
            }
        }
    }

    sqlite3* db_ = nullptr;
    bool broken_ = false;
    tsql::Schema schema_;
    std::unique_ptr<QSet<QString>> textColumns_;
    int schemaVersion_ = -1;
    bool schemaChecked_ = false;
};

} // namespace

void registerBuiltInProviders()
{
    // The program's connection string names its server provider; the embedded engine stands
    // in for it until a server engine is added under that name.
    Factory f = [](const ConnectionProperties& p) { return std::make_unique<SqliteSession>(p); };
    registerProvider(QStringLiteral("SQLNCLI.1"), f);
    registerProvider(QStringLiteral("SQLite"), f);
}

} // namespace ado::provider
