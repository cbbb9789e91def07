// Reports of broken expectations inside the framework. A report goes to the driver's optional
// logger when it asks for assertion reports; it never stops the process and never changes a
// result.
#pragma once

#include "logger.h"

void DbReportAssert(const char* file, int line, const char* condition);

#define DB_ASSERT_TEXT(text) DbReportAssert(__FILE__, __LINE__, text)
#define DB_ASSERT_FALSE() DbReportAssert(__FILE__, __LINE__, "FALSE")
