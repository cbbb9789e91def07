// The demo database: a few homes, staff and users, so that a new machine can log in.
#pragma once

namespace ado {
class Connection;
}

namespace fenvaro::core {

// Adds the demo rows to a database that holds neither users nor departments (a database
// just made); any other database is left as it is. Throws ado::Error.
void SeedDemoDatabase(ado::Connection& connection);

}  // namespace fenvaro::core
