// The data server's one object: sessions on XML sources, their tables and the rowsets read
// from them in batches.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "wsdl.h"
#include "xmltables.h"
#include "zuv.hh"

namespace dataserver {

// Switches that make the server misbehave on purpose, so the driver's handling of each fault
// can be seen. Read from the environment at start.
struct FaultSwitches {
  // The constructor needs this only as a starting value. The countdown itself runs in
  // initFailuresLeft_, so faults_ can stay as it was configured.
  int failInitSessions = 0;             // VANTA_DS_FAIL_INIT: initSession fails this many times
  int referenceDelayMs = 0;             // VANTA_DS_REF_DELAY_MS: the reference file comes late
  bool emptyReference = false;          // VANTA_DS_EMPTY_REF: the reference file stays empty
  // Operation names as injectError receives them. Lookup in a std::set of strings is exact and
  // case-sensitive, so a misspelt name matches nothing and raises no complaint by itself.
  std::set<std::string> errorOperations;  // VANTA_DS_ERROR_OPS: these answer an error record
  bool forward = false;                 // VANTA_DS_FORWARD: the published object forwards
  // The default is negative because 0 is itself a possible row count and could not stand for
  // "off".
  long dieAfterRows = -1;               // VANTA_DS_DIE_AFTER_ROWS: exit once this many rows went
  int readStallMs = 0;                  // VANTA_DS_READ_STALL_MS: each batch read waits first

  // Returns a plain value that is handed to the JavaServerImpl constructor, so a set of switches
  // can also be filled in by hand without touching the environment.
  static FaultSwitches FromEnvironment();
};

// One skeleton base brings in the JavaServer, DbDLL and vantalov operations, so a single servant
// answers for all three. Skeleton operations are pure virtual: dropping an override, even of an
// unused call, makes the class abstract. State lives in the one object and is shared by its
// callers, which is why sessions and rowsets are told apart by id.
class JavaServerImpl : public POA_ZUV::ZUVjavaserver::JavaServer {
 public:
  // orb is a borrowed reference under the CORBA mapping, while orb_ releases what it holds, so it
  // has to be duplicated before it is stored. With the default argument every fault is off.
  explicit JavaServerImpl(CORBA::ORB_ptr orb, FaultSwitches faults = {});

  // Seconds since the last call began or ended; a call in progress counts as activity.
  double idleSeconds() const;

  // JavaServer
  void ping() override;
  // Reports through its own error type, which injectError does not accept; its failures are driven
  // by the failInitSessions count instead.
  CORBA::ULong initSession(const CORBA::WChar* implementationClass,
                           const CORBA::WChar* dataSourceKind,
                           ZUV::ZUVjavaserver::JavaServerErrorInfo_out errorInfo) override;
  // Runs inside a request, so an ORB shutdown started from here must not wait for completion:
  // shutdown(true) within a servant call raises BAD_INV_ORDER, because it would wait for the very
  // call it is in.
  void shutdownServer() override;

  // DbDLL
  CORBA::ULong DbInitialize(const ZUV::ZUVdbdll::DbInitializationInfo_TYPE& info, const CORBA::WChar* localeName, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // errorInfo is an out pointer, as in the calls below. The CORBA mapping forbids returning
  // normally with it null, so a success needs a record too, which is what NoError supplies. The
  // ORB frees the record after sending it, so each call needs one of its own.
  CORBA::ULong DbTerminate(const CORBA::WChar* localeName, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbGetInfo(CORBA::ULong serverId, CORBA::ULong infoType, CORBA::ULong& value, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // Takes no serverId, so it has to answer without a session. The returned string must come from
  // CORBA::wstring_dup or wstring_alloc, since it is released with wstring_free.
  CORBA::ULong DbFetchDatabaseType(const CORBA::WChar* localeName, CORBA::WString_out typeName, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // Start of the usual chain: the serverId given out here selects the session in later calls,
  // DbExecuteQuery turns it into a rowsetId, and the record reads then need the rowsetId alone.
  CORBA::ULong DbLogonServer(const ZUV::ZUVdbdll::DbLogonInfo_TYPE& logonInfo, ZUV::ZUVdbdll::DbLogonInfo_TYPE_out updated, const CORBA::WChar* text, const CORBA::WChar* localeName, CORBA::ULong& serverId, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // A Rowset does not record which session it came from, so logging off cannot pick out that
  // session's rowsets; they end through DbCloseRowset.
  CORBA::ULong DbLogoffServer(CORBA::ULong serverId, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbFetchServerName(CORBA::ULong serverId, CORBA::WString_out name, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // Compares two logon records without a session. There is no errorInfo, so the return code is the
  // only way to report a failure, and injectError cannot be used here.
  CORBA::ULong DbMatchLogonInfo(const ZUV::ZUVdbdll::DbLogonInfo_TYPE& first, const ZUV::ZUVdbdll::DbLogonInfo_TYPE& second, const CORBA::WChar* text1, const CORBA::WChar* text2, const CORBA::WChar* localeName, const ZUV::ZUVdbdll::SeqDbMatchLogonInfoOptions& options, CORBA::Boolean& match) override;
  CORBA::ULong DbUpdateLogonInfo(CORBA::ULong serverId, const ZUV::ZUVdbdll::DbLogonInfo_TYPE& logonInfo, ZUV::ZUVdbdll::DbLogonInfo_TYPE_out updated, const CORBA::WChar* text, const CORBA::WChar* localeName, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbFetchLogonUIInfo(CORBA::ULong serverId, const ZUV::ZUVdbdll::DbLogonInfo_TYPE& previous, const CORBA::WChar* text, const CORBA::WChar* localeName, ZUV::ZUVdbdll::DbLogonInfo_TYPE_out logonInfo, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbFetchTableQualifiers(CORBA::ULong serverId, const ZUV::ZUVdbdll::DbFetchTableOptions_TYPE& options, const CORBA::WChar* parentName, ZUV::ZUVdbdll::SeqWstring_out qualifiers, CORBA::ULong& count, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // The number of tables travels twice, as count and as the length of the sequence, so the two
  // must be set together and agree. The other calls that return a list with a count follow the
  // same rule.
  CORBA::ULong DbFetchTableList(CORBA::ULong serverId, const ZUV::ZUVdbdll::DbFetchTableOptions_TYPE& options, const CORBA::WChar* qualifierName, CORBA::Boolean flag, ZUV::ZUVdbdll::SeqDbTableInfos_out tables, CORBA::ULong& count, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbFetchTableInfoEx(CORBA::ULong serverId, const CORBA::WChar* tableName, const ZUV::ZUVdbdll::DbFetchTableInfoOptions_TYPE& options, ZUV::ZUVdbdll::DbTableInfo_TYPE_out table, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // The table is a const argument whose memory belongs to the ORB for the length of the call, so
  // nothing in it may be deleted here.
  CORBA::ULong DbFreeTableInfo(const ZUV::ZUVdbdll::DbTableInfo_TYPE& table) override;
  CORBA::ULong DbFetchTableFields(CORBA::ULong serverId, const ZUV::ZUVdbdll::DbTableInfo_TYPE& table, CORBA::ULong nValues, const ZUV::ZUVdbdll::SeqDbParameterInfos& parameters, const ZUV::ZUVdbdll::DbValue_TYPE& value, CORBA::ULong& count, ZUV::ZUVdbdll::SeqDbFieldInfos_out fields, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbFetchTableParameters(CORBA::ULong serverId, const ZUV::ZUVdbdll::DbTableInfo_TYPE& table, CORBA::ULong& count, ZUV::ZUVdbdll::SeqDbParameterInfos_out parameters, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // serverId is signed here, unlike in the neighbouring calls, and the override must match the
  // skeleton. Passing it to session() converts it to CORBA::ULong, so -1 would be looked up as
  // 4294967295.
  CORBA::ULong DbFetchTableIndexes(CORBA::Long serverId, const ZUV::ZUVdbdll::DbTableInfo_TYPE& table, CORBA::ULong& count, ZUV::ZUVdbdll::SeqDbIndexInfos_out indexes, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbGetForeignKeyInfo(CORBA::ULong serverId, const ZUV::ZUVdbdll::DbTableInfo_TYPE& primaryTable, const ZUV::ZUVdbdll::DbTableInfo_TYPE& foreignTable, CORBA::ULong& count, ZUV::ZUVdbdll::SeqDbForeignKeyInfos_out keys, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbBuildCommand(CORBA::ULong serverId, const ZUV::ZUVdbdll::DbQueryDefinition_TYPE1& first, const ZUV::ZUVdbdll::DbQueryDefinition_TYPE2& second, const ZUV::ZUVdbdll::DbQueryOptions_TYPE& options, CORBA::Boolean flag, CORBA::WString_out command, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbExecuteQuery(CORBA::ULong serverId, CORBA::ULong queryType, const ZUV::ZUVdbdll::DbQueryDefinition_TYPE1& first, const ZUV::ZUVdbdll::DbQueryDefinition_TYPE2& second, const ZUV::ZUVdbdll::DbQueryOptions_TYPE& options, const CORBA::WChar* command, const ZUV::ZUVdbdll::DbRelationshipValue_TYPE& relationship, CORBA::ULong& rowsetId, ZUV::ZUVdbdll::SeqDbValues_out values, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbCancelQuery(CORBA::ULong serverId, CORBA::ULong rowsetId, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // A read still running holds its own shared_ptr, so removing the map entry does not destroy the
  // Rowset, or its locked mutex, under that read.
  CORBA::ULong DbCloseRowset(CORBA::ULong rowsetId, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbUpdateFilter(CORBA::ULong rowsetId, const ZUV::ZUVdbdll::DbFieldRangeNode_TYPE& filter, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbUpdateSort(CORBA::ULong rowsetId, CORBA::ULong count, const ZUV::ZUVdbdll::SeqDbSortFieldInfos& sortFields, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbFetchRowsetFields(CORBA::ULong rowsetId, CORBA::ULong& count, ZUV::ZUVdbdll::SeqDbFieldInfos_out fields, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbBindToFieldEx(CORBA::ULong rowsetId, const ZUV::ZUVdbdll::DbFieldBindingInfo_TYPE& info, ZUV::ZUVdbdll::DbBindingHandle_TYPE& binding, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // Taking rows and advancing Rowset::next must happen under one hold of the rowset's mutex, or
  // two concurrent reads could return the same rows. For example, 250 rows read with wanted at 100
  // come as 100, 100 and 50, moving next from 0 to 100, 200 and 250.
  CORBA::ULong DbReadNRecords(CORBA::ULong rowsetId, CORBA::ULong wanted, ZUV::ZUVdbdll::SeqRowData_out rows, CORBA::ULong& count, CORBA::Boolean& endOfData, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // A Rowset has a single position, so this call and DbReadNRecords draw on the same one: rows
  // taken through either are not offered again by the other.
  CORBA::ULong DbReadNRecordValues(CORBA::ULong rowsetId, CORBA::ULong wanted, ZUV::ZUVdbdll::SeqDbValues_out values, CORBA::ULong& count, CORBA::Boolean& endOfData, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // Addresses a value by explicit row and column, so it does not depend on the reading position.
  CORBA::ULong ReadLOB(CORBA::ULong rowsetId, CORBA::ULong row, CORBA::ULong column, CORBA::Short part, ZUV::ZUVdbdll::SeqOctet_out data, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbGetServerFunctionInfo(CORBA::ULong serverId, CORBA::ULong flags, ZUV::ZUVdbdll::DbServerFunctionSupportInfo_TYPE_out info, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  // field is a plain reference and not an _out type: the caller's value comes in, and changes made
  // to it travel back.
  CORBA::ULong DbParseExpressionOnServer(CORBA::ULong serverId, ZUV::ZUVdbdll::DbFieldInfo_TYPE& field, CORBA::ULong count, const ZUV::ZUVdbdll::SeqDbTableInfos& tables, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;
  CORBA::ULong DbHandleUIPropertyRequest(CORBA::ULong serverId, CORBA::ULong handlerId, const CORBA::WChar* message, const CORBA::WChar* request, const CORBA::WChar* values, const CORBA::WChar* localeName, CORBA::WString_out reply, ZUV::ZUVdbdll::DbErrorInfo_TYPE_out errorInfo) override;

  // vantalov: declared by the interface, never used by the driver
  CORBA::Long initialization(const CORBA::WChar* a, const CORBA::WChar* b, const CORBA::WChar* c, CORBA::Long& session) override;
  CORBA::Long putGroupPaths(CORBA::Long session, const ZUV::ZUVvantalov::SeqXMLGroupPaths& paths) override;
  // Even an unused operation must set its sequence to an allocated one, if only an empty one,
  // before it returns normally; raising a CORBA exception is the alternative.
  CORBA::Long getSchema(CORBA::Long session, ZUV::ZUVvantalov::SeqOctet_out schema) override;
  CORBA::Long putRowsetMetaData(CORBA::Long session, const ZUV::ZUVvantalov::SeqOctet& metaData) override;
  CORBA::Long putBatchSize(CORBA::Long session, CORBA::Long size) override;
  CORBA::Long getBatchSize(CORBA::Long session, CORBA::Long& size) override;
  CORBA::Long getFirstRecordBatch(CORBA::Long session, ZUV::ZUVvantalov::SeqOctet_out batch) override;
  CORBA::Long getNextRecordBatch(CORBA::Long session, ZUV::ZUVvantalov::SeqOctet_out batch, CORBA::Boolean& last) override;
  CORBA::Long getConnInfosForMissingInfo(CORBA::Long session, ZUV::ZUVvantalov::SeqOctet_out infos) override;
  CORBA::Long putConnInfosForMissingInfo(CORBA::Long session, const ZUV::ZUVvantalov::SeqOctet& infos) override;
  CORBA::Long getParametersForMissingInfo(CORBA::Long session, ZUV::ZUVvantalov::SeqOctet_out parameters) override;
  CORBA::Long putParameterValuesForMissingInfo(CORBA::Long session, const ZUV::ZUVvantalov::SeqOctet& values) override;
  CORBA::Long termination(CORBA::Long session) override;
  // The error here is the vantalov type, as in the other calls below that report one, so NoError
  // and ErrorRecord do not fit it.
  CORBA::Long initializationEx(const CORBA::WChar* a, const CORBA::WChar* b, const CORBA::WChar* c, CORBA::Long& session, ZUV::ZUVvantalov::ErrorInfo_out error) override;
  CORBA::Long getDbSchema(CORBA::Long session, ZUV::ZUVvantalov::SeqOctet_out schema, ZUV::ZUVvantalov::ErrorInfo_out error) override;
  CORBA::Long createRowsets(CORBA::Long session, const ZUV::ZUVvantalov::SeqXMLGroupPaths& paths, const ZUV::ZUVvantalov::SeqOctet& metaData, ZUV::ZUVvantalov::ErrorInfo_out error) override;
  CORBA::Long setMaximumRecords(CORBA::Long session, CORBA::Long maximum, ZUV::ZUVvantalov::ErrorInfo_out error) override;
  CORBA::Long getNextRowset(CORBA::Long session, ZUV::ZUVvantalov::SeqOctet_out rowset, CORBA::Boolean& last, ZUV::ZUVvantalov::ErrorInfo_out error) override;
  CORBA::Long getConnectionInfosForMissingInfo(CORBA::Long session, ZUV::ZUVvantalov::SeqOctet_out infos, ZUV::ZUVvantalov::ErrorInfo_out error) override;
  CORBA::Long putConnectionInfosForMissingInfo(CORBA::Long session, const ZUV::ZUVvantalov::SeqOctet& infos, ZUV::ZUVvantalov::ErrorInfo_out error) override;
  CORBA::Long getParamsForMissingInfo(CORBA::Long session, ZUV::ZUVvantalov::SeqOctet_out parameters, ZUV::ZUVvantalov::ErrorInfo_out error) override;
  CORBA::Long putParamValuesForMissingInfo(CORBA::Long session, const ZUV::ZUVvantalov::SeqOctet& values, ZUV::ZUVvantalov::ErrorInfo_out error) override;
  CORBA::Long terminationEx(CORBA::Long session, ZUV::ZUVvantalov::ErrorInfo_out error) override;

 private:
  // The parsed tables are const behind a shared_ptr, so several rowsets can read them at once
  // without locking.
  struct Session {
    std::string xmlPath;
    std::string schemaPath;
    std::shared_ptr<const XmlTables> tables;  // read on first use
  };
  // One open result. It shares ownership of its table, so it does not rely on the session staying
  // logged on. With columns {2, 0}, the first result column is the table's third and the second is
  // its first. The mutex makes the struct uncopyable, hence the shared_ptr in rowsets_.
  struct Rowset {
    std::mutex mutex;
    std::shared_ptr<const XmlTable> table;
    std::vector<size_t> columns;  // indexes into the table's columns
    size_t next = 0;
  };
  // Nested so that it can reach the private call counter and time stamp that idleSeconds relies
  // on.
  class Activity;

  bool injectError(const char* operation, ZUV::ZUVdbdll::DbErrorInfo_out errorInfo);
  // Returns a shared_ptr by value, so the caller keeps the session alive after mutex_ is released,
  // even if a logoff removes it meanwhile.
  std::shared_ptr<Session> session(CORBA::ULong id);
  std::shared_ptr<Rowset> rowset(CORBA::ULong id);
  // Takes the session by non-const reference because the first successful read is stored in
  // Session::tables for later calls.
  std::shared_ptr<const XmlTables> tablesOf(Session& session, std::u16string& error);
  // fields is an existing sequence that the caller allocates and owns, unlike the _out parameters
  // of the remote calls.
  void describe(const Rowset& rowset, ZUV::ZUVdbdll::SeqDbFieldInfos& fields) const;

  CORBA::ORB_var orb_;
  FaultSwitches faults_;
  // Declared after faults_, and members are initialised in declaration order, so it can take its
  // start from faults_.failInitSessions. Moving it above faults_ would make that read an
  // uninitialised member. Starting at 2, two calls fail and the third goes through.
  std::atomic<int> initFailuresLeft_;
  // Counts for the whole server and not per rowset, so 600 rows from one rowset and 400 from
  // another reach a dieAfterRows of 1000.
  std::atomic<long> rowsSent_{0};
  // A count and not a flag, because calls can overlap: when one of two ends, the server is still
  // busy.
  std::atomic<int> callsInProgress_{0};
  // Has no initial value here, so the constructor must set it before idleSeconds can give a
  // meaningful answer. Being atomic, it can be read without taking mutex_.
  std::atomic<int64_t> lastActivity_;

  // For the id counters and maps below. Reading rows has its own lock in each Rowset, so a slow
  // batch need not hold up lookups for other clients.
  std::mutex mutex_;
  // Starts at 1, so 0 is not handed out as an id unless the 32-bit counter wraps; nextRowsetId_
  // does the same.
  CORBA::ULong nextSessionId_ = 1;
  CORBA::ULong nextRowsetId_ = 1;
  std::map<CORBA::ULong, std::shared_ptr<Session>> sessions_;
  std::map<CORBA::ULong, std::shared_ptr<Rowset>> rowsets_;
};

// The error record of a success.
ZUV::ZUVdbdll::DbErrorInfo* NoError();
// An error record with a code and a text.
ZUV::ZUVdbdll::DbErrorInfo* ErrorRecord(ZUV::ZUVdbdll::DbError code, std::u16string_view text);

}  // namespace dataserver
