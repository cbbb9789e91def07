// The one protocol every remote call of the driver follows, and the conversions between the
// driver's records and their form on the object bus.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "errorarray.h"
#include "javaserver.h"
#include "vantadb.h"

namespace zdb = ZUV::ZUVdbdll;

// The driver's field type of a column type the server reports.
uint32_t MapRemoteColumnType(uint32_t remoteType);
// The bus's type code of a driver value type (the other way round).
uint32_t MapToRemoteType(uint32_t driverType);

class CJavaApi {
 public:
  virtual ~CJavaApi() = default;
  // A new copy (the caller frees it) of the last property, among the logon dialog's tab
  // properties or else the whole collection, whose name matches one of `names` without
  // regard to case; null when none does.
  DbProperty* findTabProperty(const DbPropertyCollection* collection, const char16_t* const* names,
                              uint32_t count) const;
};

// The bus value of a driver value; the defaults when the value or its datum is missing.
// The driver value is only read.
void CopyValueToRemote(zdb::DbValue& remote, const ::DbValue* value);

// The contents every bus structure gets before a request fills in its own fields. Size
// fields start at 0 for the caller to set where the server expects one.
void SetDefaults(zdb::DbValue& v);
void SetDefaults(zdb::DbParameterInfo& p);
void SetDefaults(zdb::DbTableInfo& t);
void SetDefaults(zdb::DbFieldInfo& f);
void SetDefaults(zdb::DbSortFieldInfo& s);
void SetDefaults(zdb::DbGroupFieldInfo& g);
void SetDefaults(zdb::DbTopNInfo& t);
void SetDefaults(zdb::DbFetchTableOptions& o);
void SetDefaults(zdb::DbQueryOptions& o);
void SetDefaults(zdb::DbFieldRangeNode& n);
void SetDefaults(zdb::SeqWstring& s);

// One operation on the server: returns its status and sets the error record.
using RemoteOperation =
    std::function<CORBA::ULong(ZUV::ZUVjavaserver::JavaServer_ptr, zdb::DbErrorInfo_out)>;

// Runs `operation` on the server, starting it first when the reference is empty. When the
// start fails, or the call throws, the answer is 4 with an error record of code 4, and after a
// throw the reference is emptied so the next call starts again. Otherwise the operation's own
// status and error record. The error record always holds a record afterwards.
CORBA::ULong CallJavaServer(const RemoteOperation& operation, zdb::DbErrorInfo_var& error);

// Throws the driver's error list for an error record whose code is not 0.
void RaiseRemoteError(const zdb::DbErrorInfo& error);
