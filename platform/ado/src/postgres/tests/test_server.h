#pragma once
// A database server of the tests' own: a cluster in a temporary folder, started once per
// test program (as an unprivileged user when run as root) and stopped when it ends; each test
// gets a new, empty database on it.

#include <QString>

namespace ado::pgsessiontest {

// False when the server's programs are not on this machine.
bool serverAvailable();
// The connection string of a new, empty database.
QString newDatabase();
// Stops and starts the server: every open connection to it is lost.
void restartServer();

} // namespace ado::pgsessiontest
