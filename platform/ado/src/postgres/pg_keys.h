#pragma once
// The keys of a large result past those read when it opened, read on a connection of its own
// in a thread of its own, so that the screen has its first rows while the server still works
// out the rest.

#include "../session_common.h"
#include "pg_link.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ado::provider::pg {

class ServerKeys final : public KeysAside {
public:
    struct Work {
        std::shared_ptr<SpareLinks> links;
        std::string keySql;                  // the key columns of every row, in the result's order
        std::string sql;                     // the statement, for its rows read whole
        std::vector<DataTypeEnum> readAs;
        std::vector<std::int64_t> firstKeys; // the keys already known
        size_t keyCount = 1;
    };

    explicit ServerKeys(Work&& work);
    ~ServerKeys() override;

private:
    void run();
    void read(PGconn* c, std::vector<std::int64_t>& rest, std::optional<RowStore>& whole, bool& replaced);

    Work work_;
    Link link_;                        // the reading connection, in its snapshot
    std::optional<ErrorInfo> failed_;  // it could not be had
    PGcancel* cancel_ = nullptr; // under m_: while a statement may run
    int backend_ = 0;            // under m_: the reading connection's server process
};

// Reads the keys of a result's rows (kNoKey for Null) from `from` on; false when a row's first
// key is Null (rows are fetched by their first key).
bool appendKeys(const PGresult* r, std::vector<std::int64_t>& keys);

} // namespace ado::provider::pg
