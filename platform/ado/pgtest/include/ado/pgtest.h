#pragma once
// A PostgreSQL cluster for tests and benchmarks: started from the server's own programs in a
// temporary folder (never a system service), with a fresh database per test.
//
// One cluster serves a whole ctest run: the `pgtest.cluster.start` test starts it in the build
// tree and tells the tests where it is through ADO_PGTEST_CLUSTER. A program run alone starts a
// cluster of its own on first use and stops it when the program and its forked copies are gone;
// copies it forks or starts join that cluster.

#include <QString>

namespace ado::pgtest {

// The PostgreSQL server programs (version 15 or later) are on this machine.
bool available();

// Starts or joins the cluster and creates a new, empty database, answering the data layer's
// connection string for it ("Provider=PostgreSQL;Host=...;Port=...;Database=...;User ID=...").
// The database is dropped when the process that created it ends. Throws std::runtime_error
// when no cluster can be had.
QString newDatabase();

// The connection string of the cluster's maintenance database.
QString serverConnectionString();

// Stops and starts the cluster: every open connection to it is lost. On the shared cluster it
// first waits until no other test program is using it, and holds the others back meanwhile.
void restartServer();

} // namespace ado::pgtest
