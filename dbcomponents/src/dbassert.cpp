#include "dbassert.h"

// Until the driver logger is wired in, reports are dropped: the framework behaves the same
// with or without a logger.
void DbReportAssert(const char* /*file*/, int /*line*/, const char* /*condition*/) {}
