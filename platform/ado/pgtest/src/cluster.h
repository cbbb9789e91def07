#pragma once
// A PostgreSQL cluster in a folder of its own: the data directory, the server's socket (when
// the folder's path is short enough for one), its log, and `cluster.info`, which tells the
// programs that join it where the server listens.

#include <QString>
#include <optional>

namespace ado::pgtest::cluster {

struct Address {
    QString host; // the socket's folder, or 127.0.0.1
    int port = 0;
};

// The folder of the server programs (version 15 or later); empty when there is none.
QString binDir();

// Makes a new cluster in `folder` (a server still running there from an earlier run is stopped
// and its files removed) and starts it, listening on the loopback too when `tcp`. As root the
// server runs as an unprivileged user, who is given the folder. Throws std::runtime_error.
Address start(const QString& folder, bool tcp);

// Where the cluster of `folder` listens, when one was started there.
std::optional<Address> address(const QString& folder);

// Stops the server of `folder` (connections are cut) and starts it again. Throws.
void restart(const QString& folder);

// Stops the server of `folder` without waiting for its clients and removes the folder.
void stop(const QString& folder);

// Stops and removes the cluster of `folder` once the calling process and every process forked
// from it have ended, however they end.
void stopWhenOrphaned(const QString& folder);

} // namespace ado::pgtest::cluster
