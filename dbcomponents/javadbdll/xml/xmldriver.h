// The XML data driver `vantadb_xml`: its handles, its record cache and the helpers its exports
// share. The exports themselves are extern "C" and declared by vantadb.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ccolumn.h"
#include "errorarray.h"
#include "javaapi.h"
#include "logger.h"
#include "objectbus.h"
#include "plat/sync.h"
#include "vantadb.h"

#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

// Items of every text exchanged with the data server end with this character.
constexpr char16_t kItemEnd = u'\u0006';
constexpr char16_t kDialect[] = u"ODBC3Oracle";
constexpr uint32_t kNewRemoteServer = 0xFFFFFFFFu;

// Resource strings of the driver (language 1033 is compiled in).
enum XmlResource : uint32_t {
  kResDatabaseType = 1,
  kResLocalXmlFile = 29,
  kResHttpXmlUrl = 30,
  kResLocalSchemaFile = 44,
  kResHttpSchemaUrl = 45,
  kResUserIdXml = 46,
  kResPasswordXml = 47,
  kResUserIdSchema = 65,
  kResPasswordSchema = 66,
  kResPasswordWebService = 67,
  kResUserIdWebService = 68,
};
void RegisterXmlDriverStrings();

enum XMLDataSourceType : uint32_t {
  XMLDataSourceType_FromLocal = 0,
  XMLDataSourceType_FromHttp = 1,
  XMLDataSourceType_FromWebService = 2,
};

// One logon of the engine to a data source.
struct DbServerHandle {
  DbServerHandle() = default;
  DbServerHandle(const DbServerHandle&) = delete;
  DbServerHandle& operator=(const DbServerHandle&) = delete;
  virtual ~DbServerHandle();

  uint32_t remoteServerId = kNewRemoteServer;
  std::u16string serverName = u"Default";
  char16_t quoteChar = u' ';
  char16_t separatorChar = u'.';
  uint32_t logonDone = 0;
  std::u16string infoText1 = u"Unknown";
  std::u16string infoText2 = u"Unknown";
  int32_t builderMode = -1;
  uint32_t qualifierState = 2;
  uint32_t nConnectionParameters = 0;
  DbParameterInfo** connectionParameters = nullptr;
  uint32_t dataSourceType = XMLDataSourceType_FromLocal;
  std::u16string localeName = u"Unknown";

  // The HTTP parameters of an http(s) logon as connection parameters.
  int32_t setConnectionParameters(const DbPropertyCollection* parameters);
  void releaseConnectionParameters();
};

// The record cache of one rowset: one batch of rows at a time.
class CRowset {
 public:
  CRowset();
  CRowset(const CRowset&) = delete;
  CRowset& operator=(const CRowset&) = delete;
  virtual ~CRowset();

  int32_t m_batchSize;
  int32_t m_position = 1;
  int32_t m_recordCount = 0;
  uint32_t m_endOfData = 0;
  uint32_t m_firstRecord = 1;
  zdb::SeqRowData* m_batch = nullptr;
  std::vector<CColumn> m_columns;
  int16_t m_columnCount = 0;
  uint32_t m_columnsSet = 0;

  void setColumns(uint32_t count, const zdb::SeqDbFieldInfos& fields);
  // Takes over `batch` with the number of rows the server said it holds; a count beyond the
  // rows really there is cut to them.
  void takeBatch(zdb::SeqRowData* batch, uint32_t count, bool endOfData);
  // Null for an index past the columns.
  CColumn* column(uint16_t index);
  // The value of a column in the current record; null when there is no current record or
  // the row is shorter than the columns.
  const zdb::datum_value* currentValue(uint16_t index) const;
  // 1 when the engine's buffer can take the column's values directly.
  int bindClientBuffer(uint16_t index, const DbFieldBindingInfo* info);
  // Keeps a value buffer made for a column's own reads until the rowset ends.
  void adoptBuffer(void* buffer);

 private:
  std::vector<std::unique_ptr<unsigned char[]>> m_ownBuffers;
};

struct DbRowsetHandle {
  DbRowsetHandle() = default;
  DbRowsetHandle(const DbRowsetHandle&) = delete;
  DbRowsetHandle& operator=(const DbRowsetHandle&) = delete;
  virtual ~DbRowsetHandle() { delete m_pRowset; }

  uint32_t m_rowsetId = kNewRemoteServer;
  CRowset* m_pRowset = nullptr;
  std::u16string m_locale;
};

struct DbFieldBinding {
  uint16_t columnIndex = 0;
  uint32_t bound = 0;
};

// ---- The frame every export shares ----------------------------------------------------------

// Registers the calling thread with the object bus and writes the entry and leaving traces.
class ExportFrame {
 public:
  ExportFrame(const char* file, std::u16string_view entry, std::u16string_view leaving);
  ~ExportFrame();
  ExportFrame(const ExportFrame&) = delete;
  ExportFrame& operator=(const ExportFrame&) = delete;

 private:
  objectbus::ThreadAdoption adopt_;
  const char* file_;
  std::u16string leaving_;
};

#define XML_TRACE(text, level) LogTrace(__FILE__, __LINE__, std::u16string_view(text), level)

// "The error is " and every message of the list, at level 1.
void LogErrorArray(const ErrorArray& errors);
// An exception caught by an export: its level-1 trace.
void TraceException(std::u16string_view exportName);

// Runs one remote operation; a non-zero error code comes back as a thrown ErrorArray.
CORBA::ULong CallRemote(const RemoteOperation& operation);

// The global state of the export frame.
extern plat::CriticalSection g_driverLock;
extern int32_t g_initCount;
class QueryBuilderDll;
extern QueryBuilderDll* g_queryBuilder;

// ---- Properties and the logon information ---------------------------------------------------

uint16_t GetBoolFromDbProperty(const DbProperty* property);
std::u16string GetStringValueByProperty(const DbPropertyCollection* collection,
                                        const char16_t* name);
bool IsHttpUrl(std::u16string_view text);
uint32_t DataSourceType(const DbPropertyCollection* collection);
uint32_t SchemaLocationType(const DbPropertyCollection* collection);
uint32_t WebServiceLocationType(const DbPropertyCollection* collection);

int32_t GetAndCheckXMLFile(const DbPropertyCollection* collection, std::u16string& location);
int32_t GetAndCheckScheamFile(const DbPropertyCollection* collection, std::u16string& location,
                              uint32_t& locationType);
int32_t GetAndCheckWebServiceFile(const DbPropertyCollection* collection,
                                  std::u16string& location, uint32_t& locationType);
void ApplyPreQEProperties(DbPropertyCollection* collection, std::u16string_view localeName);
void MoveCredentialsToSourceProperties(DbPropertyCollection* collection,
                                       std::u16string_view localeName);
int32_t RemovePreQEProp(DbPropertyCollection* collection);
int32_t GetAdvanceTabProperties(const DbPropertyCollection* collection,
                                DbPropertyCollection* target);
int32_t OrganizeParameters(const DbPropertyCollection* collection, std::u16string& query);
int32_t GetLogonInformation(const DbPropertyCollection* collection, std::u16string& logonText,
                            std::u16string& serverText, DbPropertyCollection* workingCopy);
int32_t BuildWebServiceParameters(const DbPropertyCollection* collection, std::u16string& text);

// The query pairs of a URL, first occurrence of a name winning, ordered by name.
std::vector<std::pair<std::u16string, std::u16string>> GetUrlParameters(std::u16string_view url);
std::u16string StripUrlQuery(std::u16string_view text);

// ---- The logon dialog ------------------------------------------------------------------------

class UIRequestHandlerMap;
extern UIRequestHandlerMap g_uiRequestHandlers;
// 1 while the dialog was last fetched from an earlier logon, 0 while it was fetched fresh.
extern std::atomic<uint16_t> g_rebuildingLogonDialog;

void AddUiControlType(DbProperty* control, uint32_t type);
void AddRequestHandler(DbProperty* property, uint32_t id);
void AddFileBrowseFilter(DbProperty* control, const char16_t* filter);
void AddListValuesUpdate(DbPropertyCollection* updates, const char16_t* name,
                         const std::vector<std::u16string>& entries);
void AddShowPageUpdate(DbPropertyCollection* updates, const char16_t* name, bool show);
void AddEnableUpdate(DbPropertyCollection* updates, const char16_t* name, bool enable);

// ---- Connection prompts ---------------------------------------------------------------------

struct PromptResult {
  std::u16string promptText;
  uint32_t dataType = stringValue;
  uint16_t nullable = 1;
  uint16_t allowMultipleValues = 0;
  uint16_t allowRanges = 0;
  uint16_t allowDiscreteValues = 1;
};

class DbPromptParser {
 public:
  // Reads a plain value or an "@prompt(...)" expression of a property into `value`.
  static int32_t parseConnectionValue(const DbProperty* property, PromptResult& result,
                                      DbValue& value);
};

std::vector<std::u16string> SplitPromptItems(std::u16string_view text, char16_t separator);
std::vector<std::u16string> SplitValueList(std::u16string_view text, char16_t separator);
std::u16string StripLeadingChar(std::u16string_view text, char16_t c);
std::u16string StripTrailingChar(std::u16string_view text, char16_t c);
int32_t ParsePromptDate(std::u16string_view text, DbDateTime& date);

// The exports, declared from the engine's own signatures so that a definition that strays
// from them does not compile.
#include <type_traits>
#define XML_DECLARE_EXPORT(name) extern "C" std::remove_pointer_t<name##Fn> name;
XML_DECLARE_EXPORT(DbAttachToRowset)
XML_DECLARE_EXPORT(DbBindToField)
XML_DECLARE_EXPORT(DbBindToFieldEx)
XML_DECLARE_EXPORT(DbBuildCommand)
XML_DECLARE_EXPORT(DbCanAttachToRowset)
XML_DECLARE_EXPORT(DbCanMakeThreadSafeConnection)
XML_DECLARE_EXPORT(DbCancelQuery)
XML_DECLARE_EXPORT(DbCheckValidAlias)
XML_DECLARE_EXPORT(DbCloseRowset)
XML_DECLARE_EXPORT(DbConvertValueToString)
XML_DECLARE_EXPORT(DbExecuteQuery)
XML_DECLARE_EXPORT(DbFetchDatabaseType)
XML_DECLARE_EXPORT(DbFetchLogonUIInfo)
XML_DECLARE_EXPORT(DbFetchRowsetFields)
XML_DECLARE_EXPORT(DbFetchServerName)
XML_DECLARE_EXPORT(DbFetchTableFields)
XML_DECLARE_EXPORT(DbFetchTableIndexes)
XML_DECLARE_EXPORT(DbFetchTableInfo)
XML_DECLARE_EXPORT(DbFetchTableInfoEx)
XML_DECLARE_EXPORT(DbFetchTableList)
XML_DECLARE_EXPORT(DbFetchTableParameters)
XML_DECLARE_EXPORT(DbFetchTableQualifiers)
XML_DECLARE_EXPORT(DbFreeErrorInfo)
XML_DECLARE_EXPORT(DbFreeFieldBinding)
XML_DECLARE_EXPORT(DbFreeFieldList)
XML_DECLARE_EXPORT(DbFreeFieldValue)
XML_DECLARE_EXPORT(DbFreeForeignKeyInfoList)
XML_DECLARE_EXPORT(DbFreeIndexList)
XML_DECLARE_EXPORT(DbFreeLogonInfo)
XML_DECLARE_EXPORT(DbFreeParametersList)
XML_DECLARE_EXPORT(DbFreePropertyCollection)
XML_DECLARE_EXPORT(DbFreeServerFunctionInfo)
XML_DECLARE_EXPORT(DbFreeString)
XML_DECLARE_EXPORT(DbFreeTableInfo)
XML_DECLARE_EXPORT(DbFreeTableList)
XML_DECLARE_EXPORT(DbFreeTableQualifiers)
XML_DECLARE_EXPORT(DbGetConnectionParameters)
XML_DECLARE_EXPORT(DbGetForeignKeyInfo)
XML_DECLARE_EXPORT(DbGetInfo)
XML_DECLARE_EXPORT(DbGetNRecords)
XML_DECLARE_EXPORT(DbGetServerFunctionInfo)
XML_DECLARE_EXPORT(DbHandleUIPropertyRequest)
XML_DECLARE_EXPORT(DbInitialize)
XML_DECLARE_EXPORT(DbLogoffServer)
XML_DECLARE_EXPORT(DbLogonServer)
XML_DECLARE_EXPORT(DbMatchLogonInfo)
XML_DECLARE_EXPORT(DbParseExpressionOnServer)
XML_DECLARE_EXPORT(DbReadFieldValue)
XML_DECLARE_EXPORT(DbReadRecord)
XML_DECLARE_EXPORT(DbReadRecordEx)
XML_DECLARE_EXPORT(DbSetConnectionParameterValues)
XML_DECLARE_EXPORT(DbTerminate)
XML_DECLARE_EXPORT(IsThreadSafe)
#undef XML_DECLARE_EXPORT
