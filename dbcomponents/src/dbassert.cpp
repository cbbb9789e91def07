/*
 * Checks the logger's assertion switch before passing a report on.
 */
#include "dbassert.h"

void DbReportAssert(const char* file, int line, const char* condition) {
    if (LoggerAssertsOn()) LogAssert(file, line, condition);
}
