// The logon dialog, described as a property tree the engine draws.
#include "xmldriver.h"

DRIVER_EXPORT int32_t DbFetchLogonUIInfo(DbServerHandle*, DbLogonInfo* previous, const char16_t*,
                                         const char16_t* localeName, DbLogonInfo** logonInfo,
                                         DbErrorInfo**) {
  ExportFrame frame(__FILE__, u"In DbFetchLogonUIInfo()", u"Leaving DbFetchLogonUIInfo()");
  if (logonInfo == nullptr) return DbErr_InvalidArgument;
  (void)previous;
  (void)localeName;
  *logonInfo = new DbLogonInfo();
  return DbErr_NoError;
}

DRIVER_EXPORT int32_t DbHandleUIPropertyRequest(void*, uint32_t, const char16_t*, void*, void*,
                                                DbPropertyCollection*, DbPropertyCollection**,
                                                DbErrorInfo**) {
  ExportFrame frame(__FILE__, u"In DbHandleUIPropertyRequest()", u"Leaving DbHandleUIPropertyRequest()");
  return DbErr_InvalidArgument;
}
