// The stored procedures of the database, registered once with the data layer.

#include "db/database.h"

#include <mutex>

namespace db {

namespace core {
void registerProcedures();
}
namespace receipts {
void registerProcedures();
}
namespace reports {
void registerProcedures();
}

void registerProcedures()
{
    static std::once_flag once;
    std::call_once(once, [] {
        core::registerProcedures();
        receipts::registerProcedures();
        reports::registerProcedures();
    });
}

} // namespace db
