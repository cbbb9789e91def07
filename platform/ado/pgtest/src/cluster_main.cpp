// Starts and stops the cluster one ctest run shares: `ado_pgtest_cluster start|stop <folder>`.
// With ADO_PGTEST_TCP set the cluster listens on the loopback too, as the benchmarks' own does,
// so one kept between benchmark runs (ADO_PGTEST_CLUSTER=<folder>) is reached the same way.

#include "cluster.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s start|stop <folder>\n", argv[0]);
        return 2;
    }
    const QString what = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    using namespace ado::pgtest;
    try {
        if (what == QLatin1String("start")) {
            if (cluster::binDir().isEmpty()) {
                std::puts("PostgreSQL server programs not found: the tests on PostgreSQL are skipped.");
                return 0;
            }
            const cluster::Address a = cluster::start(folder, qEnvironmentVariableIsSet("ADO_PGTEST_TCP"));
            std::printf("PostgreSQL test cluster in %s, socket %s port %d\n", qPrintable(folder), qPrintable(a.host), a.port);
        } else if (what == QLatin1String("stop")) {
            cluster::stop(folder);
        } else {
            std::fprintf(stderr, "unknown command %s\n", argv[1]);
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
