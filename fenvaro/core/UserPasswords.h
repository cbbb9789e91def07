// Checking a user's password against what the users' table keeps of it.
#pragma once

#include <QString>

namespace fenvaro::core {

// Whether `typed` is the password of user `userId`, checked against the salted hash the users'
// table keeps. A password still kept as typed there (a row written around the program) is first
// hashed, with every other such one; a user with no password (Null) is let in by an empty box.
// False when there is no such user. Throws ado::Error when the row cannot be read or written.
bool UserPasswordMatches(long long userId, const QString& typed);

}  // namespace fenvaro::core
