// Queries: the command text, running it on the data server, and the record cache that reads
// its rows in batches.
#include <algorithm>
#include <new>

#include "javaconfig.h"
#include "querybuilderdll.h"
#include "querytransfer.h"
#include "xmldriver.h"

// Runs queries on the remote server and hands their rows to the engine. DbBuildCommand makes the
// command text, DbExecuteQuery sends it and creates the handle with its column descriptions, and
// DbFetchRowsetFields copies these out. DbReadRecord moves through a batch of rows kept in the
// CRowset and fetches the next batch when that one is used up; DbCloseRowset ends the rowset on
// the server and deletes the handle. The remote calls identify the rowset by the id stored in the
// handle.
CRowset::CRowset() : m_batchSize(static_cast<int32_t>(g_iniHelper.batchSize())) {}

CRowset::~CRowset() { delete m_batch; }

// Stores the column descriptions sent by the server. The first call with a non-zero count fixes
// the number of columns; later calls refill those columns but never resize them.
void CRowset::setColumns(uint32_t count, const zdb::SeqDbFieldInfos& fields) {
  const uint16_t low = static_cast<uint16_t>(count & 0xFFFFu);
  if (m_columnsSet == 0 && low != 0) {
    // The columns' count is 16 bits wide.
    m_columnCount = static_cast<int16_t>(low);
    m_columns.resize(low);
    m_columnsSet = 1;
  }
  // Never past the columns made nor past the fields the server really sent.
  const uint32_t n = std::min<uint32_t>({count, static_cast<uint32_t>(m_columns.size()),
                                         fields.length()});
  for (uint32_t i = 0; i < n; ++i) {
    const zdb::DbFieldInfo& f = fields[i];
    CColumn& c = m_columns[i];
    c.m_name = objectbus::FromBusText(f.name.in());
    // The size that bindClientBuffer later compares with the engine's buffer.
    c.m_bindSize = f.nBytesInField;
    c.m_bindType = static_cast<uint16_t>(f.fieldKind);
    c.m_type = static_cast<uint16_t>(f.fieldType);
    c.m_size = f.nBytesInField;
    c.m_precision = f.precision;
    c.m_description = objectbus::FromBusText(f.description.in());
  }
}

// Takes ownership of the batch and frees the one before, so pointers from currentValue end here.
// The usable rows are the smaller of the announced count and the rows present: 50 announced and 20
// sent gives 20. A null batch counts as no rows.
void CRowset::takeBatch(zdb::SeqRowData* batch, uint32_t count, bool endOfData) {
  delete m_batch;
  m_batch = batch;
  const uint32_t rows = batch != nullptr ? batch->length() : 0;
  m_recordCount = static_cast<int32_t>(std::min<uint32_t>({count, rows, 0x7FFFFFFFu}));
  m_position = 0;
  m_endOfData = endOfData ? 1 : 0;
}

void CRowset::adoptBuffer(void* buffer) {
  m_ownBuffers.emplace_back(static_cast<unsigned char*>(buffer));
}

CColumn* CRowset::column(uint16_t index) {
  return index < m_columns.size() ? &m_columns[index] : nullptr;
}

// Gives null before the first batch, when the position is outside it, and when the row has fewer
// values than the column index asks for. The pointer leads into the batch, so it lasts until
// takeBatch replaces that.
const zdb::datum_value* CRowset::currentValue(uint16_t index) const {
  if (m_batch == nullptr || m_position < 0 || m_position >= m_recordCount) return nullptr;
  const zdb::RowData& row = (*m_batch)[static_cast<CORBA::ULong>(m_position)];
  if (index >= row.length()) return nullptr;
  return &row[index];
}

// Returns 1 if the column will use the engine's buffer and 0 if not. The sizes have to match
// exactly, and a refused column is left unchanged.
int CRowset::bindClientBuffer(uint16_t index, const DbFieldBindingInfo* info) {
  CColumn* c = column(index);
  if (c == nullptr || info == nullptr || info->clientBufferSize != c->m_bindSize) return 0;
  // Large values travel as a memory handle or a buffer of their own length, never in a buffer
  // of the engine's fixed size.
  if (isLargeObjectType(c->m_type)) return 0;
  const uint32_t t = info->fieldType;
  const bool fixedInBuffer = t <= int32uValue || t == booleanValue || t == dateValue ||
                             t == timeValue || t == stringValue || t == datetimeValue ||
                             t == decimalValue;
  // The types listed above need a real buffer from the engine; numberValue and int64sValue are
  // accepted without one.
  const bool suits = (info->clientBuffer != nullptr && fixedInBuffer) || t == numberValue ||
                     t == int64sValue;
  if (!suits) return 0;
  c->m_usingClientBuffer = 1;
  c->m_clientBuffer = info->clientBuffer;
  c->m_clientBufferSize = info->clientBufferSize;
  return 1;
}

// ---- DbBuildCommand ---------------------------------------------------------------------------

DRIVER_EXPORT int32_t DbBuildCommand(DbServerHandle* server, const DbQueryDefinition* query,
                                     uint32_t commandFlags, uint16_t multiLine,
                                     char16_t** commandText, DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbBuildCommand()", u"Leaving DbBuildCommand()");
  if (query != nullptr) TraceQueryDefinition(query);
  // Cleared ahead of the checks, so a failing call leaves null and not an old pointer.
  if (commandText != nullptr) *commandText = nullptr;
  // Zero flags ask for no part of the command and a query without tables has nothing to select
  // from, so both are refused, as is a call made while there is no query builder.
  if (server == nullptr || query == nullptr || commandText == nullptr || commandFlags == 0 ||
      query->nTables == 0 || g_queryBuilder == nullptr)
    return DbErr_InvalidArgument;
  try {
    const QueryBuilderOptions options =
        MakeQueryBuilderOptions(server->quoteChar, server->separatorChar, server->builderMode);
    // Owned here, so the statement is freed on every way out, also when building the text throws.
    std::unique_ptr<DbSqlStatement> statement;
    const int32_t status = g_queryBuilder->generateQuery(server->serverName.c_str(), kDialect,
                                                         query, commandFlags, options, statement,
                                                         errorInfo);
    if (status != 0) return status;
    // The builder may succeed without making a statement; the call then reports success and the
    // text stays null.
    if (statement) statement->buildCommandText(commandText, multiLine);
    return DbErr_NoError;
  } catch (const std::bad_alloc&) {
    return DbErr_OutOfMemory;
  }
}

// ---- DbExecuteQuery ---------------------------------------------------------------------------

DRIVER_EXPORT int32_t DbExecuteQuery(DbServerHandle* server, void*, const DbQueryDefinition* query,
                                     void*, const char16_t* commandText, void*,
                                     DbRowsetHandle** rowset, void*, DbErrorInfo** errorInfo) {
  // Makes two remote calls: the first runs the command and yields the rowset id, the second
  // fetches the columns for that id. The rows themselves are left to DbReadRecord.
  ExportFrame frame(__FILE__, u"In DbExecuteQuery()", u"Leaving DbExecuteQuery()");
  if (server == nullptr || query == nullptr || commandText == nullptr || rowset == nullptr)
    return DbErr_InvalidArgument;
  XML_TRACE(u"Command Text : " + std::u16string(commandText), 30);
  DbRowsetHandle* made = nullptr;
  try {
    zdb::DbQueryDefinition1 first;
    zdb::DbQueryDefinition2 second;
    CopyQueryDefinition1ForJava(first, query);
    CopyQueryDefinition2ForJava(second, query);
    zdb::DbQueryOptions options;
    SetDefaults(options);
    // The remote signature requires a relationship and CORBA has no way to leave a struct out, so
    // all its members are given a value. The sizes, the field count and the parent handle are
    // zero.
    zdb::DbRelationshipValue relationship;
    relationship.structSize = 0;
    relationship.relationshipInfo.structSize = 0;
    relationship.relationshipInfo.relationshipName = objectbus::ToBusText(u"");
    relationship.relationshipInfo.linkInfo.structSize = 0;
    relationship.relationshipInfo.linkInfo.fromTableName = objectbus::ToBusText(u"");
    relationship.relationshipInfo.linkInfo.toTableName = objectbus::ToBusText(u"");
    relationship.relationshipInfo.linkInfo.nFields = 0;
    relationship.relationshipInfo.linkInfo.fromFieldNames = objectbus::ToBusText(u"");
    relationship.relationshipInfo.linkInfo.toFieldNames = objectbus::ToBusText(u"");
    relationship.relationshipInfo.manditory = false;
    relationship.parentRowsetHandle = 0;
    CORBA::WString_var command = objectbus::ToBusText(commandText);
    CORBA::ULong rowsetId = 0;
    const CORBA::ULong id = server->remoteServerId;
    const CORBA::ULong status = CallRemote([&](ZUV::ZUVjavaserver::JavaServer_ptr s,
                                               zdb::DbErrorInfo_out e) {
      // The signature returns values that aren't needed here; the _var type frees them when the
      // lambda ends.
      zdb::SeqDbValues_var values;
      return s->DbExecuteQuery(id, zdb::QueryType_CompositeQuery, first, second, options,
                               command.in(), relationship, rowsetId, values.out(), e);
    });
    if (status == DbErr_Unexpected) return DbErr_Unexpected;

    // The caller gets the handle as soon as it exists. If a later step returns an error code, the
    // handle stays with the caller, who can give it to DbCloseRowset.
    made = new (std::nothrow) DbRowsetHandle();
    *rowset = made;
    if (made == nullptr) return DbErr_OutOfMemory;
    made->m_locale = server->localeName;
    made->m_rowsetId = rowsetId;
    made->m_pRowset = new (std::nothrow) CRowset();
    if (made->m_pRowset == nullptr) return DbErr_OutOfMemory;

    zdb::SeqDbFieldInfos_var fields;
    CORBA::ULong count = 0;
    const CORBA::ULong fieldStatus = CallRemote([&](ZUV::ZUVjavaserver::JavaServer_ptr s,
                                                    zdb::DbErrorInfo_out e) {
      return s->DbFetchRowsetFields(rowsetId, count, fields.out(), e);
    });
    // The server may answer without a field list. The rowset then has no columns set, and the
    // status of this second call becomes the result.
    if (fields.operator->() != nullptr) made->m_pRowset->setColumns(count, fields.in());
    return static_cast<int32_t>(fieldStatus);
  } catch (const ErrorArray& errors) {
    // An error reported by the server takes the handle back: it is deleted and the caller's
    // pointer cleared, so the caller has nothing to close.
    delete made;
    *rowset = nullptr;
    LogErrorArray(errors);
    return ReportErrorArray(__FILE__, __LINE__, u"DbExecuteQuery", errors, errorInfo,
                            DbErr_ExecuteFailed, server->localeName);
  } catch (...) {
    TraceException(u"DbExecuteQuery");
    return DbErr_ExecuteFailed;
  }
}

DRIVER_EXPORT int32_t DbFetchRowsetFields(DbRowsetHandle* rowset, int32_t* count,
                                          DbFieldInfo*** fields, void*) {
  // Makes no remote call; it copies what DbExecuteQuery stored. The engine receives an array of
  // pointers with one new DbFieldInfo per column.
  ExportFrame frame(__FILE__, u"In DbFetchRowsetFields()", u"Leaving DbFetchRowsetFields()");
  if (rowset == nullptr || rowset->m_pRowset == nullptr || count == nullptr)
    return DbErr_InvalidArgument;
  const CRowset& r = *rowset->m_pRowset;
  *count = r.m_columnCount;
  // Without columns the call succeeds and leaves the field pointer alone, which is why that
  // pointer is checked only afterwards.
  if (*count <= 0) return DbErr_NoError;
  if (fields == nullptr) return DbErr_InvalidArgument;
  // The parentheses set all entries to null. If a later allocation fails, the caller already has
  // the array and can tell filled entries from unfilled ones.
  auto** list = new (std::nothrow) DbFieldInfo*[*count]();
  if (list == nullptr) return DbErr_OutOfMemory;
  *fields = list;
  for (int32_t i = 0; i < *count; ++i) {
    const CColumn& c = r.m_columns[static_cast<size_t>(i)];
    auto* f = new (std::nothrow) DbFieldInfo();
    if (f == nullptr) return DbErr_OutOfMemory;
    list[i] = f;
    f->name = CopyWideString(c.m_name.c_str());
    f->expression = CopyWideString(c.m_description.c_str());
    f->description = CopyWideString(c.m_description.c_str());
    // The remote type codes are stored unchanged in the column and translated only here for the
    // engine.
    f->fieldType = MapRemoteColumnType(c.m_type);
    f->nBytesInField = c.m_size;
    f->attributes = c.m_attributes;
    f->precision = c.m_precision;
  }
  return DbErr_NoError;
}

DRIVER_EXPORT int32_t DbReadRecord(DbRowsetHandle* rowset, uint32_t location, void*,
                                   const DbReadRecordOptions*, DbErrorInfo** errorInfo) {
  // Advances by one row. With a batch of 3 rows, positions 0 to 2 are served from memory; at 3 the
  // next batch is fetched and the position goes back to 0. The row isn't copied here; currentValue
  // reads it at the new position.
  ExportFrame frame(__FILE__, u"In DbReadRecord()", u"Leaving DbReadRecord()");
  if (rowset == nullptr || rowset->m_pRowset == nullptr) return DbErr_InvalidArgument;
  CRowset& r = *rowset->m_pRowset;
  switch (location) {
    case DbRead_FirstRecord:
      r.m_position = -1;
      // Rows come in forward order and passed batches are freed, so the start can be asked for
      // just once.
      if (r.m_firstRecord != 1) return DbErr_CannotRestart;
      r.m_firstRecord = 0;
      break;
    case DbRead_NextRecord:
      // Reading on without having asked for the first record is logged, not refused.
      if (r.m_firstRecord == 1 && LoggerAssertsOn())
        LogAssert(__FILE__, __LINE__, "rowsetHandle->m_pRowset->m_firstRecord == FALSE");
      break;
    case DbRead_PrevRecord:
    case DbRead_LastRecord:
    case DbRead_UseBookmark:
      return DbErr_NotImplemented;
    default:
      break;
  }
  // Brings the -1 set for the first record to 0, and otherwise steps to the next row.
  ++r.m_position;
  try {
    // Asks the server only when the batch is used up and the end hasn't been announced. Before the
    // first batch the record count is 0, so position 0 already leads here.
    if (r.m_position > r.m_recordCount - 1 && r.m_endOfData == 0) {
      zdb::SeqRowData_var rows;
      CORBA::ULong count = 0;
      CORBA::Boolean end = false;
      const CORBA::ULong id = rowset->m_rowsetId;
      const CORBA::ULong wanted = static_cast<CORBA::ULong>(r.m_batchSize);
      const CORBA::ULong status = CallRemote([&](ZUV::ZUVjavaserver::JavaServer_ptr s,
                                                 zdb::DbErrorInfo_out e) {
        return s->DbReadNRecords(id, wanted, rows.out(), count, end, e);
      });
      // _retn() gives up the rows, and the rowset owns them from now on. This comes before the
      // status check, so the count and the position always belong to the batch being held.
      r.takeBatch(rows._retn(), count, end != 0);
      if (status == DbErr_Unexpected) return DbErr_Unexpected;
    }
  } catch (const ErrorArray& errors) {
    LogErrorArray(errors);
    return ReportErrorArray(__FILE__, __LINE__, u"DbReadRecord", errors, errorInfo,
                            DbErr_RemoteRequestErrors, rowset->m_locale);
  } catch (...) {
    TraceException(u"DbReadRecord");
    return DbErr_Unexpected;
  }
  // A batch without rows ends the rowset whether or not the server said so: asking again
  // could go on for ever.
  if (r.m_position > r.m_recordCount - 1 && (r.m_endOfData != 0 || r.m_recordCount == 0)) {
    // Remembered, so that further reads report the end without another remote call.
    r.m_endOfData = 1;
    return DbErr_EndOfData;
  }
  return DbErr_NoError;
}

// Reports 0 with success whatever the rowset holds; the rows arrive in batches, so a total isn't
// known beforehand.
DRIVER_EXPORT int32_t DbGetNRecords(void*, void*, uint32_t* count, void*) {
  ExportFrame frame(__FILE__, u"In DbGetNRecords()", u"Leaving DbGetNRecords()");
  if (count != nullptr) *count = 0;
  return DbErr_NoError;
}

// The server's rowset is closed first, since its id is in the handle. If the remote call throws,
// the handle isn't deleted and remains valid for the caller.
DRIVER_EXPORT int32_t DbCloseRowset(DbRowsetHandle* rowset, DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbCloseRowset()", u"Leaving DbCloseRowset()");
  if (rowset == nullptr) return DbErr_InvalidArgument;
  try {
    const CORBA::ULong id = rowset->m_rowsetId;
    CallRemote([&](ZUV::ZUVjavaserver::JavaServer_ptr s, zdb::DbErrorInfo_out e) {
      return s->DbCloseRowset(id, e);
    });
  } catch (const ErrorArray& errors) {
    LogErrorArray(errors);
    return ReportErrorArray(__FILE__, __LINE__, u"DbCloseRowset", errors, errorInfo,
                            DbErr_Unexpected, u"");
  } catch (...) {
    TraceException(u"DbCloseRowset");
    return DbErr_Unexpected;
  }
  delete rowset;
  return DbErr_NoError;
}
