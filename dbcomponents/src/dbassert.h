// Reports of broken expectations inside the framework. A report goes to the driver's optional
// logger when assertion reports are on; it never stops the process and never changes a result.
#pragma once

void DbReportAssert(const char* file, int line, const char* condition);

#define DB_ASSERT(cond)                                          \
    do {                                                         \
        if (!(cond)) DbReportAssert(__FILE__, __LINE__, #cond);  \
    } while (0)
#define DB_ASSERT_TEXT(text) DbReportAssert(__FILE__, __LINE__, text)
#define DB_ASSERT_FALSE() DbReportAssert(__FILE__, __LINE__, "FALSE")
