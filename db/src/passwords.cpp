#include "db/passwords.h"

#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>

#include <sodium.h>

#include <utility>
#include <vector>

namespace db {

namespace {

void initialise()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw ado::Error(ado::hr::Fail, QStringLiteral("The password library could not start."));
}

// Users whose password is still kept as typed, with that text.
std::vector<std::pair<long long, QString>> plainPasswords(ado::Connection& conn)
{
    std::vector<std::pair<long long, QString>> rows;
    ado::Recordset rs = conn.Execute(QStringLiteral("select User_ID, User_Password from tblUsers where User_Password is not null"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString stored = rs.Fields(1).Value().toString();
        if (!isPasswordHash(stored))
            rows.emplace_back(rs.Fields(0).Value().toLongLong(), stored);
    }
    return rows;
}

} // namespace

QString hashPassword(const QString& typed)
{
    initialise();
    const QByteArray bytes = typed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The cost libsodium gives for a login a person waits for: a fraction of a second here,
    // and as much for each guess of someone who took a copy of the file.
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw ado::Error(ado::hr::Fail, QStringLiteral("The password could not be hashed: not enough memory."));
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX)) ||
           stored.startsWith(QLatin1String("$argon2i$"));
}

bool passwordMatches(const QString& stored, const QString& typed)
{
    if (!isPasswordHash(stored))
        return false;
    initialise();
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size())) == 0;
}

int hashStoredPasswords(ado::Connection& conn)
{
    // The hashes are made before the write lock is taken: each costs a fraction of a second,
    // which other copies of the program would otherwise wait through.
    const bool own = !conn.InTransaction();
    struct Made {
        long long user;
        QString plain, hash;
    };
    std::vector<Made> made;
    if (own) {
        for (auto& [user, plain] : plainPasswords(conn))
            made.push_back({user, plain, hashPassword(plain)});
        if (made.empty())
            return 0;
        conn.BeginTrans();
    }
    try {
        int changed = 0;
        // Read again under the lock: another copy may have hashed or changed a row meanwhile.
        for (const auto& [user, plain] : plainPasswords(conn)) {
            QString hash;
            for (const Made& m : made)
                if (m.user == user && m.plain == plain)
                    hash = m.hash;
            if (hash.isEmpty())
                hash = hashPassword(plain);
            conn.Execute(QStringLiteral("update tblUsers set User_Password = %1 where User_ID = %2")
                             .arg(ado::sqlText(hash))
                             .arg(user));
            ++changed;
        }
        if (own)
            conn.CommitTrans();
        return changed;
    } catch (...) {
        if (own && conn.State() == ado::adStateOpen && conn.InTransaction())
            conn.RollbackTrans();
        throw;
    }
}

} // namespace db
