// The frame every export of the driver shares: start and end with their count, the
// information exports, the exports that do nothing, and the free exports.
#include <new>

#include "javaserver.h"
#include "morlib.h"
#include "querybuilderdll.h"
#include "resdllmanager.h"
#include "xmldriver.h"

// Runs the driver's life cycle, answers the simple questions and takes back memory that callers
// were given. DbInitialize and DbTerminate count under g_driverLock: the first initialisation sets
// up the logger, resource manager, query builder and ini settings, and the last termination takes
// them down after stopping the Java server. In between, DbConvertValueToString works through
// g_queryBuilder, while DbGetInfo reads a fixed table. Strings and records leave as heap copies,
// which the caller returns through the matching free export so that this library's own allocator
// releases them. CallRemote serves remote calls that want a returned error raised rather than
// inspected.
plat::CriticalSection g_driverLock;
// Counts initialisations not yet matched by a termination. It is read and changed only while
// g_driverLock is held; the work of starting happens on the step from 0 to 1 and the work of
// ending on the step from 1 to 0.
int32_t g_initCount = 0;
// Owned here, and null outside an initialised period. It can also be null inside one, when its
// construction threw, so a user of it has to test it first.
QueryBuilderDll* g_queryBuilder = nullptr;

void RegisterXmlDriverStrings() {
  // The table is a function static, built on the first call and then kept. A second call, possible
  // after a failed allocation in DbInitialize, registers the same table again.
  static const Morlib206::StringTable strings = {
      {kResDatabaseType, u"XML"},
      {kResQueryBuilderMissing, kTextQueryBuilderMissing},
      // The logon dialog's labels, descriptions and file filters.
      {16, u"XML Files(*.xml)|*.xml|All Files|*.*|"},
      {17, u"Schema Files(*.xsd)|*.xsd|All Files|*.*|"},
      {18, u"Web Service Files(*.wsdl)|*.wsdl|All Files|*.*|"},
      {21, u"Use Local Data Source"},
      {22, u"Use HTTP(S) Data Source"},
      {24, u"Use Web Service Data Source"},
      {26, u"Specify Schema File"},
      {kResLocalXmlFile, u"Local XML File"},
      {kResHttpXmlUrl, u"HTTP(S) XML URL"},
      {36, u"XML (data source) type and location"},
      {37, u"Specify your XML (data source) type and enter the XML file name"},
      {38, u"HTTP Authentication for XML file"},
      {39, u"Enter a user ID and password (if necessary)"},
      {40, u"Schema file type and location"},
      {41, u"Specify your schema file type and enter the schema file name"},
      {42, u"HTTP Authentication for schema file"},
      {43, u"Enter a user ID and password (if necessary)"},
      {kResLocalSchemaFile, u"Local Schema File"},
      {kResHttpSchemaUrl, u"HTTP(S) Schema URL"},
      {kResUserIdXml, u"HTTP(S) XML User ID"},
      {kResPasswordXml, u"HTTP(S) XML Password"},
      {48, u"HTTP Parameters"},
      {49, u"Create, edit or delete HTTP parameters"},
      {50, u"Web Sevices Location"},
      {51, u"Specify the location of your Web Service file"},
      {52, u"Authentication for HTTP Web Service URL"},
      {53, u"Enter a user ID and password (if necessary) for http web service URL"},
      {54, u"Web Service, Port and Method"},
      {55, u"Specify a Web Service, a port and a method"},
      {58, u"Services"},
      {59, u"Ports"},
      {60, u"Methods"},
      {61, u"Local WSDL File"},
      {62, u"HTTP WSDL URL"},
      {63, u"Use Local Schema"},
      {64, u"Use HTTP(S) Schema"},
      {kResUserIdSchema, u"HTTP(S) Schema User ID"},
      {kResPasswordSchema, u"HTTP(S) Schema Password"},
      {kResPasswordWebService, u"HTTP(S) Web Service Password"},
      {kResUserIdWebService, u"HTTP(S) Web Service User ID"},
      {69, u"Use Local WSDL"},
      {70, u"Use HTTP(S) WSDL"},
      {kResJavaServerStartupFailure, kTextJavaServerStartupFailure},
      {5000, u"Server"},
      {5001, u"User ID"},
      {5002, u"Password"},
  };
  Morlib206::SResManager::RegisterStringTable(u"vantadb_xml", 1033, strings);
}

// ---- The frame -------------------------------------------------------------------------------

ExportFrame::ExportFrame(const char* file, std::u16string_view entry, std::u16string_view leaving)
    : file_(file), leaving_(leaving) {
  // The frame object is made as the first statement of an export, so this entry text is traced
  // before the arguments are checked.
  LogTrace(file_, __LINE__, entry, kLogLevelTrace);
}

// Being a destructor, this traces the leaving text on every way out of the export, early returns
// and exceptions included. In DbInitialize and DbTerminate the frame outlives the lock, which is
// declared after it, and it also traces before LoadLogger and after UnloadLogger, so LogTrace has
// to cope with no logger being loaded.
ExportFrame::~ExportFrame() { LogTrace(file_, __LINE__, leaving_, kLogLevelTrace); }

void LogErrorArray(const ErrorArray& errors) {
  // Tested first so that no text is put together and no resource is looked up when the level is
  // off.
  if (IsLogLevelEnabled(kLogLevelError) != 1) return;
  std::u16string text = u"The error is ";
  for (const CError& e : errors) {
    text += u'\n';
    // An entry either carries its own message or only a code. A code is turned into text with the
    // empty locale, because this function is not told the caller's.
    text += e.hasText != 0 ? e.message : GetResourceString(static_cast<uint32_t>(e.code), u"");
  }
  XML_TRACE(text, kLogLevelError);
}

void TraceException(std::u16string_view exportName) {
  XML_TRACE(u"The exception thrown from the function " + std::u16string(exportName) + u"()",
            kLogLevelError);
}

// Makes the call through CallJavaServer and hands any error structure that came back to
// RaiseRemoteError, whatever code it holds. DbLogonServer and DbLogoffServer call CallJavaServer
// directly instead, because they test errCode themselves. The _var owns the structure, and in()
// only lends it.
CORBA::ULong CallRemote(const RemoteOperation& operation) {
  zdb::DbErrorInfo_var error;
  const CORBA::ULong status = CallJavaServer(operation, error);
  if (error.operator->() != nullptr) RaiseRemoteError(error.in());
  return status;
}

// Reads a property as a flag. A text property is judged by its first character, and a property of
// another type through getBoolValue with false as the fallback. A null property, a null value, or
// a text property holding several values gives 0.
uint16_t GetBoolFromDbProperty(const DbProperty* property) {
  XML_TRACE(u"In GetBoolFromDbProperty() ", kLogLevelTrace);
  uint16_t answer = 0;
  if (property != nullptr) {
    if (property->dataType == stringValue) {
      const DbValue* v = property->value;
      if (v != nullptr && v->hasSingleValue() && v->value != nullptr) {
        const char16_t first = static_cast<const char16_t*>(v->value)[0];
        // The comparison is case-sensitive: "True" and "1" give 1, while "False", "0" and the
        // empty text, whose first character is the terminator, give 0.
        if (first == u'T' || first == u'1') {
          answer = 1;
        } else if (first == u'F' || first == u'0' || first == 0) {
          answer = 0;
        } else {
          // Other characters are handed on as their code, so "Yes" gives 89, the code of Y. A
          // caller can therefore rely on zero or non-zero but not on the result being exactly 1.
          answer = static_cast<uint16_t>(first);
        }
      }
    } else {
      answer = property->getBoolValue(false) ? 1 : 0;
    }
  }
  XML_TRACE(u"Leaving GetBoolFromDbProperty() ", kLogLevelTrace);
  return answer;
}

// ---- Start and end ---------------------------------------------------------------------------

DRIVER_EXPORT int32_t DbInitialize(const DbInitializationInfo* info, const char16_t* localeName,
                                   void*) {
  ExportFrame frame(__FILE__, u"In DbInitialize()", u"Leaving DbInitialize() ");
  if (info == nullptr) {
    DB_ASSERT(info != NULL);
    return DbErr_InvalidArgument;
  }
  // Held to the end of the function, so a second thread that initialises at the same time waits
  // until the first-time work is done and never returns to a half-built driver.
  plat::ScopedLock<plat::CriticalSection> lock(g_driverLock);
  // Only the call that brings the count to 1 goes on. After three initialisations the count is 3,
  // and the third termination is the one that ends the driver.
  if (++g_initCount != 1) return DbErr_NoError;

  LoadLogger(-1, 0);
  // The manager survives DbTerminate, so in a second initialised period it is already there, and
  // neither the strings nor the object are made again.
  if (g_resDllManager == nullptr) {
    RegisterXmlDriverStrings();
    g_resDllManager = new (std::nothrow) ResDllManager;
    if (g_resDllManager == nullptr) {
      // Not counted, so that the next initialisation tries the first work again.
      --g_initCount;
      return DbErr_Unexpected;
    }
  }
  // Runs in each first initialisation, on a kept manager too, because DbTerminate calls
  // terminate() on it without deleting it.
  g_resDllManager->initialize(u"vantadb_xml", reinterpret_cast<const void*>(&DbInitialize));
  DB_ASSERT(g_queryBuilder == NULL);
  // An exception in this block does not undo the initialisation: the count stays at 1 and the call
  // still reports DbErr_NoError. If the constructor threw, g_queryBuilder stays null; if
  // readXmlSection threw, it is already set.
  try {
    const DbInitializationInfo copy(*info);
    // Null search path and locale pointers are replaced by empty texts before they reach the
    // constructor.
    g_queryBuilder = new QueryBuilderDll(
        u"", copy.dllSearchPath ? copy.dllSearchPath : u"", localeName ? localeName : u"");
    g_iniHelper.readXmlSection();
  } catch (...) {
    DB_ASSERT(g_queryBuilder != NULL);
  }
  return DbErr_NoError;
}

DRIVER_EXPORT int32_t DbTerminate(const char16_t* localeName, DbErrorInfo**) {
  ExportFrame frame(__FILE__, u"In DbTerminate()", u"Leaving DbTerminate() ");
  plat::ScopedLock<plat::CriticalSection> lock(g_driverLock);
  // A termination without an initialisation has nothing to end; counting below zero would
  // make the next initialisation skip its first-time work and its termination never stop the
  // data server.
  if (g_initCount <= 0) {
    g_initCount = 0;
    return DbErr_NoError;
  }
  // While other initialisations are outstanding, nothing is taken down: two initialisations and
  // one termination leave the count at 1 and the driver fully usable.
  if (--g_initCount != 0) return DbErr_NoError;
  // Stops the server (when one runs), destroys the one CJavaServer, empties the reference and
  // ends the broker, whose failures are only recorded.
  ShutdownJavaServer(localeName ? localeName : u"");
  // The builder may be null here when its construction threw; delete accepts that. Clearing the
  // pointer afterwards satisfies the assertion in the next DbInitialize and makes
  // DbConvertValueToString refuse its work.
  delete g_queryBuilder;
  g_queryBuilder = nullptr;
  if (g_resDllManager != nullptr) g_resDllManager->terminate();
  g_iniHelper.clear();
  // The logger goes last, so that the steps before it can still write to it.
  UnloadLogger();
  return DbErr_NoError;
}

// The resource manager object is kept from one initialisation to the next; it goes with the
// library.
__attribute__((destructor)) static void ReleaseDriverState() {
  // Runs when the library is unloaded or the process ends. If the driver was never initialised the
  // pointer is null and the delete does nothing.
  delete g_resDllManager;
  g_resDllManager = nullptr;
}

// ---- Information -----------------------------------------------------------------------------

namespace {

// Marks types without an answer. This value and kQuoteAnswer are markers inside the table and must
// not equal a real answer, since DbGetInfo tests for them before it writes the result.
constexpr uint32_t kNoAnswer = 0xDEADu;  // status 100
constexpr uint32_t kQuoteAnswer = 0xBEEFu;
// Answers by information type, from type 1.
constexpr uint32_t kInfoAnswers[] = {
    1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, kNoAnswer, kNoAnswer, 0xFFFFFFFFu, 0xFFFFFFFFu,
    kQuoteAnswer, kNoAnswer, kNoAnswer, 0x08000000u, kNoAnswer, 1, 1, kNoAnswer, 0, 1, 1,
    kNoAnswer, kNoAnswer, 0, 0, 1, 0, kNoAnswer, 0, 1};

}  // namespace

// Looks the type up in kInfoAnswers. The type is checked before the pointers, so an unknown type
// is reported as such even when value is null.
DRIVER_EXPORT int32_t DbGetInfo(DbServerHandle* server, uint32_t infoType, uint32_t* value, void*) {
  ExportFrame frame(__FILE__, u"In DbGetInfo()", u"Leaving DbGetInfo()");
  // Types start at 1 and the table at index 0. The table has 37 entries, so type 37 reads index
  // 36, while 0 and 38 are refused here before the subtraction below could reach outside the
  // array.
  if (infoType == 0 || infoType > std::size(kInfoAnswers)) return DbErr_UnknownInfoType;
  const uint32_t answer = kInfoAnswers[infoType - 1];
  if (answer == kNoAnswer) return DbErr_UnknownInfoType;
  if (value == nullptr) return DbErr_InvalidArgument;
  // Type 18 reads index 17, which holds this marker; it is the one answer that depends on the
  // logon. The quote character fills both 16-bit halves: a double quote, 0x22, gives 0x00220022.
  if (answer == kQuoteAnswer) {
    if (server == nullptr) return DbErr_InfoNeedsServer;
    *value = (static_cast<uint32_t>(server->quoteChar) << 16) | server->quoteChar;
    return DbErr_NoError;
  }
  *value = answer;
  return DbErr_NoError;
}

// Returns the type name as a new string, which the caller releases with DbFreeString. A null
// locale name is looked up as the empty locale.
DRIVER_EXPORT int32_t DbFetchDatabaseType(const char16_t* localeName, char16_t** typeName, void*) {
  if (typeName == nullptr) return DbErr_InvalidArgument;
  const std::u16string text = GetResourceString(kResDatabaseType, localeName ? localeName : u"");
  // An empty text means the lookup found nothing usable, which is reported as a failure instead of
  // handing out an empty name.
  if (text.empty()) return DbErr_Unexpected;
  XML_TRACE(u"Data base type is  : " + text, 30);
  *typeName = CopyWideString(text.c_str());
  return *typeName ? DbErr_NoError : DbErr_OutOfMemory;
}

// The name is the server text that DbLogonServer stored in the handle. The caller gets its own
// copy, which stays valid after DbLogoffServer has destroyed the handle, and releases it with
// DbFreeString.
DRIVER_EXPORT int32_t DbFetchServerName(DbServerHandle* server, char16_t** name, void*) {
  ExportFrame frame(__FILE__, u"In DbFetchServerName()", u"Leaving DbFetchServerName()");
  if (server == nullptr || name == nullptr) return DbErr_InvalidArgument;
  *name = CopyWideString(server->serverName.c_str());
  return *name ? DbErr_NoError : DbErr_OutOfMemory;
}

DRIVER_EXPORT int32_t IsThreadSafe() { return 1; }

DRIVER_EXPORT int32_t DbCanMakeThreadSafeConnection(void*, void*, void*, uint16_t* answer) {
  ExportFrame frame(__FILE__, u"In DbCanMakeThreadSafeConnection()",
                    u"Leaving DbCanMakeThreadSafeConnection()");
  // The answer is 1 whatever the other arguments are. The out-pointer is optional, and the status
  // is the same without it.
  if (answer != nullptr) *answer = 1;
  return DbErr_NoError;
}

// Checks the arguments, lets g_queryBuilder write the text into a local string, and copies that
// out for the caller, who frees it with DbFreeString. The builder gets errorInfo directly, so a
// failure inside it can fill that in.
DRIVER_EXPORT int32_t DbConvertValueToString(DbServerHandle* server, const DbValue* value,
                                             uint32_t word1, uint32_t word2, uint16_t flag,
                                             char16_t** text, DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbConvertValueToString()", u"Leaving DbConvertValueToString()");
  // Cleared before the other arguments are checked, so that on each failure return the caller
  // finds null and not an old pointer it might free.
  if (text != nullptr) *text = nullptr;
  if (server == nullptr || value == nullptr || text == nullptr) return DbErr_InvalidArgument;
  // Lists and ranges are refused; the value has to be a single one.
  if (!value->hasSingleValue()) return DbErr_NotImplemented;
  if (g_queryBuilder == nullptr) return DbErr_InvalidArgument;
  try {
    std::u16string result;
    const int32_t status = g_queryBuilder->convertValueToString(
        server->serverName.c_str(), kDialect, value, word1, word2, flag != 0, result, errorInfo);
    if (status != 0) return status;
    *text = CopyWideString(result.c_str());
    return *text ? DbErr_NoError : DbErr_OutOfMemory;
  } catch (const std::bad_alloc&) {
    return DbErr_OutOfMemory;
  }
}

// Replaces characters that cannot stand in an alias by underscores. The table's own alias is left
// as it is and the result goes out as a new string. When nothing had to change, newAlias is not
// written, so the caller should set it to null beforehand and read null as "keep the alias".
DRIVER_EXPORT int32_t DbCheckValidAlias(DbTableInfo* table, char16_t** newAlias, void*) {
  ExportFrame frame(__FILE__, u"In DbCheckValidAlias()", u"Leaving DbCheckValidAlias()");
  if (table == nullptr) return DbErr_InvalidArgument;
  if (table->alias == nullptr) return DbErr_NoError;
  // The replacement is one for one, so the length stays the same: "Order-Line #1" becomes
  // "Order_Line__1". Characters outside this list, such as letters, digits, the underscore and the
  // apostrophe, pass through.
  static constexpr std::u16string_view kReplaced = u"\t\n\r !\"#$%&()*+,-.:<>@\\^`{|}~";
  std::u16string alias(table->alias);
  bool changed = false;
  for (char16_t& c : alias) {
    if (kReplaced.find(c) != std::u16string_view::npos) {
      c = u'_';
      changed = true;
    }
  }
  // Without newAlias the caller still gets DbErr_NoError and does not learn that the alias would
  // have changed.
  if (changed && newAlias != nullptr) {
    *newAlias = CopyWideString(alias.c_str());
    if (*newAlias == nullptr) return DbErr_OutOfMemory;
  }
  return DbErr_NoError;
}

// ---- Exports that do nothing but the frame ---------------------------------------------------

#define XML_NO_OP_EXPORT(name, ...)                                          \
  DRIVER_EXPORT int32_t name(__VA_ARGS__) {                                  \
    ExportFrame frame(__FILE__, u"In " #name "()", u"Leaving " #name "()"); \
    return DbErr_NoError;                                                    \
  }

// The arguments of these exports are unnamed and untouched, so a DbErr_NoError from them does not
// mean that an output was written. A caller has to set its outputs before the call.
XML_NO_OP_EXPORT(DbCancelQuery, void*, void*, void*)
XML_NO_OP_EXPORT(DbGetServerFunctionInfo, void*, void*, void*, void*)
XML_NO_OP_EXPORT(DbParseExpressionOnServer, void*, void*, void*, void*, void*)
XML_NO_OP_EXPORT(DbFetchTableIndexes, void*, void*, void*, void*, void*)
XML_NO_OP_EXPORT(DbCanAttachToRowset, void*, void*, void*, void*, void*, void*, void*)
XML_NO_OP_EXPORT(DbAttachToRowset, void*, void*, void*, void*, void*, void*, void*, void*, void*,
                 void*)

// ---- Free exports ----------------------------------------------------------------------------

namespace {

// Deletes the records and then the array that held them. The array must come from new[] and each
// record from new, and count must not exceed the array's length. Null entries are allowed, because
// delete ignores them; this lets a partly filled list be freed with its full count.
template <typename Record>
int32_t FreeList(uint32_t count, Record** list) {
  if (list == nullptr) return DbErr_NoError;
  for (uint32_t i = 0; i < count; ++i) delete list[i];
  delete[] list;
  return DbErr_NoError;
}

template <typename Record>
int32_t FreeOne(Record* record) {
  delete record;
  return DbErr_NoError;
}

}  // namespace

// Takes the count by pointer, unlike the other list exports. A null count is treated as 0, and
// then only the array is released.
DRIVER_EXPORT int32_t DbFreeTableList(uint32_t* count, DbTableInfo** tables) {
  ExportFrame frame(__FILE__, u"In DbFreeTableList()", u"Leaving DbFreeTableList()");
  return FreeList(count ? *count : 0, tables);
}

// Has no frame, so this call leaves no trace lines of its own.
DRIVER_EXPORT int32_t DbFreeTableQualifiers(uint32_t count, DbTableQualifier** qualifiers) {
  return FreeList(count, qualifiers);
}

DRIVER_EXPORT int32_t DbFreeFieldList(uint32_t count, DbFieldInfo** fields) {
  ExportFrame frame(__FILE__, u"In DbFreeFieldList()", u"Leaving DbFreeFieldList()");
  return FreeList(count, fields);
}

// Also the counterpart of DbGetConnectionParameters, whose array may hold null entries.
DRIVER_EXPORT int32_t DbFreeParametersList(uint32_t count, DbParameterInfo** parameters) {
  ExportFrame frame(__FILE__, u"In DbFreeParametersList()", u"Leaving DbFreeParametersList()");
  return FreeList(count, parameters);
}

DRIVER_EXPORT int32_t DbFreeForeignKeyInfoList(uint32_t count, DbForeignKeyInfo** keys) {
  ExportFrame frame(__FILE__, u"In DbFreeForeignKeyInfoList()", u"Leaving DbFreeForeignKeyInfoList()");
  return FreeList(count, keys);
}

DRIVER_EXPORT int32_t DbFreeIndexList(uint32_t count, DbIndexInfo** indexes) {
  ExportFrame frame(__FILE__, u"In DbFreeIndexList()", u"Leaving DbFreeIndexList()");
  return FreeList(count, indexes);
}

DRIVER_EXPORT int32_t DbFreeTableInfo(DbTableInfo* table) {
  ExportFrame frame(__FILE__, u"In DbFreeTableInfo()", u"Leaving DbFreeTableInfo()");
  return FreeOne(table);
}

DRIVER_EXPORT int32_t DbFreeServerFunctionInfo(DbServerFunctionSupportInfo* info) {
  ExportFrame frame(__FILE__, u"In DbFreeServerFunctionInfo()", u"Leaving DbFreeServerFunctionInfo()");
  return FreeOne(info);
}

// FreeOne accepts null, so a caller can pass its error pointer on without testing whether an error
// was reported.
DRIVER_EXPORT int32_t DbFreeErrorInfo(DbErrorInfo* errorInfo) {
  ExportFrame frame(__FILE__, u"In DbFreeErrorInfo()", u"Leaving DbFreeErrorInfo()");
  return FreeOne(errorInfo);
}

DRIVER_EXPORT int32_t DbFreePropertyCollection(DbPropertyCollection* collection) {
  ExportFrame frame(__FILE__, u"In DbFreePropertyCollection()", u"Leaving DbFreePropertyCollection()");
  return FreeOne(collection);
}

// Releases what DbLogonServer returns as updated logon information and what DbFetchLogonUIInfo
// returns as the dialog.
DRIVER_EXPORT int32_t DbFreeLogonInfo(DbLogonInfo* logonInfo) {
  ExportFrame frame(__FILE__, u"In DbFreeLogonInfo()", u"Leaving DbFreeLogonInfo()");
  return FreeOne(logonInfo);
}

// Strings go through FreeWideString, the counterpart of CopyWideString, and not through a plain
// delete, so that the way strings are allocated stays in one place.
DRIVER_EXPORT int32_t DbFreeString(char16_t* text) {
  ExportFrame frame(__FILE__, u"In DbFreeString()", u"Leaving DbFreeString()");
  FreeWideString(text);
  return DbErr_NoError;
}

// Value buffers are byte arrays of the driver's (DbReadFieldValue).
DRIVER_EXPORT int32_t DbFreeFieldValue(void* buffer) {
  ExportFrame frame(__FILE__, u"In DbFreeFieldValue()", u"Leaving DbFreeFieldValue()");
  // The cast is needed because delete[] on a void pointer is undefined; the type has to match the
  // one the buffer was allocated with.
  delete[] static_cast<unsigned char*>(buffer);
  return DbErr_NoError;
}

DRIVER_EXPORT int32_t DbFreeFieldBinding(DbFieldBinding* binding) {
  ExportFrame frame(__FILE__, u"In DbFreeFieldBinding()", u"Leaving DbFreeFieldBinding()");
  return FreeOne(binding);
}
