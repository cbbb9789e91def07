#pragma once
// A PostgreSQL cluster for tests and benchmarks: started from the server's own programs in a
// temporary folder (never a system service), with a fresh database per test.
//
// One cluster serves a whole ctest run: the `pgtest.cluster.start` test starts it in the build
// tree and tells the tests where it is through ADO_PGTEST_CLUSTER. A program run alone starts a
// cluster of its own on first use and stops it when the program and its forked copies are gone;
// copies it forks or starts join that cluster.

#include <QString>

#include <functional>

namespace ado::pgtest {

// The PostgreSQL server programs (version 15 or later) are on this machine.
bool available();

// Starts or joins the cluster and creates a new, empty database, answering the data layer's
// connection string for it ("Provider=PostgreSQL;Host=...;Port=...;Database=...;User ID=...").
// The database is dropped when the process that created it ends; one made by a forked copy of
// a program that had joined the cluster is dropped when that program ends, however the copy
// left. Throws std::runtime_error when no cluster can be had.
QString newDatabase();

// The name of a database made once per cluster under `name` by `fill` (given its connection
// string; it closes every connection it opened), for newDatabaseFrom to copy. Programs asking
// at the same moment wait for the one that makes it; a fill that throws leaves nothing behind.
QString preparedDatabase(const QString& name, const std::function<void(const QString&)>& fill);

// As newDatabase, a copy of the database `templateName` (one preparedDatabase answered).
QString newDatabaseFrom(const QString& templateName);

// The connection string of the cluster's maintenance database.
QString serverConnectionString();

// Starts or joins the cluster and makes nothing. A program whose connection string came from
// elsewhere (a database another copy made, noted in a file) joins before it connects: until
// it ends, no restart by another program cuts its connections.
void joinCluster();

// Stops and starts the cluster: every open connection to it is lost. On the shared cluster it
// first waits until no other test program is using it, and holds the others back meanwhile.
void restartServer();

} // namespace ado::pgtest
