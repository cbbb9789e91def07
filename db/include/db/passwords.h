#pragma once
// The users' passwords as the users' table keeps them: never as typed, but as a salted slow
// hash (Argon2id), which the login checks a typed password against.

#include <ado/connection.h>

#include <QString>

namespace db {

// A new salted hash of `typed`, in the text form the users' table keeps (under 128 characters).
// Throws ado::Error when the machine cannot give the memory the hash needs.
QString hashPassword(const QString& typed);

// Whether `stored` is such a hash (and not a password kept as typed).
bool isPasswordHash(const QString& stored);

// Whether `typed` is the password the hash `stored` was made of. Anything that is not a hash
// matches nothing: a password kept as typed is never compared as text.
bool passwordMatches(const QString& stored, const QString& typed);

// Hashes every password of tblUsers still kept as typed; rows already hashed and rows with no
// password (Null) stay as they are. All rows in one transaction: the caller's when one is open,
// else one of its own. Answers how many rows it changed. Throws ado::Error.
int hashStoredPasswords(ado::Connection& connection);

} // namespace db
