/*
 * Answers the data server's remote interface from XML files on the local disk. `DbLogonServer`
 * turns a logon text into a session, `tablesOf` loads that session's tables on first use,
 * `DbExecuteQuery` picks a table and columns into a rowset, and `DbReadNRecords` pages through it.
 * Sessions and rowsets live in maps under `mutex_` and are handed out as shared pointers, so a
 * call can go on with an entry that another call removes. `Activity` tracks running calls for the
 * idle time, and `FaultSwitches` can make chosen operations fail, stall or end the process.
 */
#include "dataserver.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

namespace zdb = ZUV::ZUVdbdll;
namespace zjs = ZUV::ZUVjavaserver;

namespace dataserver {
namespace {

constexpr char16_t kItemEnd = u'\u0006';
// A client without a connection passes this id to `DbLogonServer`, which answers with one counted
// up from `nextSessionId_`.
constexpr CORBA::ULong kNewConnection = 0xFFFFFFFFu;

// The steady clock never goes backwards, so a change of the system time cannot distort what
// `idleSeconds` works out from two readings.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A null text gives an empty string. A character above U+FFFF becomes two UTF-16 units: U+1F600
// leaves 0xF600 after the subtraction, which splits into D83D and DE00.
std::u16string FromWide(const CORBA::WChar* text) {
  std::u16string out;
  for (; text != nullptr && *text != 0; ++text) {
    auto c = static_cast<char32_t>(*text);
    if (c >= 0x10000 && c <= 0x10FFFF) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

// Joins a surrogate pair into one wide character, so D83D DE00 becomes 0x1F600. The result is a
// new allocation; a string member or out parameter it is assigned to takes it over.
CORBA::WChar* ToWide(std::u16string_view text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    out.push_back(static_cast<wchar_t>(c));
  }
  return CORBA::wstring_dup(out.c_str());
}

// The "Key=Value" items of a logon text, each ended by U+0006.
std::map<std::u16string, std::u16string> LogonItems(std::u16string_view text) {
  std::map<std::u16string, std::u16string> items;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(kItemEnd, start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view item = text.substr(start, end - start);
    // The first '=' splits the item, so a value may contain more of them: "XmlUrl=a?b=c" gives the
    // key XmlUrl and the value "a?b=c". An item without '=' is dropped.
    const size_t eq = item.find(u'=');
    if (eq != std::u16string_view::npos) {
      // `emplace` does not replace an entry, so of two items with the same key the first counts.
      items.emplace(std::u16string(item.substr(0, eq)), std::u16string(item.substr(eq + 1)));
    }
    start = end + 1;
  }
  return items;
}

// Everything after the table part of "Table.Field".
std::u16string FieldName(std::u16string_view qualified) {
  // The last dot counts, so a table part may hold dots itself: "Shop.Orders.Price" gives "Price".
  // A name without a dot is returned whole.
  const size_t dot = qualified.rfind(u'.');
  return std::u16string(dot == std::u16string_view::npos ? qualified : qualified.substr(dot + 1));
}

// Puts the record into a defined state before a caller fills in the names. The numbers, booleans
// and the enum of a fresh sequence element are otherwise indeterminate and would be sent that way.
void EmptyTable(zdb::DbTableInfo& t) {
  t.structSize = 0;
  t.tableName = CORBA::wstring_dup(L"");
  t.description = CORBA::wstring_dup(L"");
  t.fullyQualifiedName = CORBA::wstring_dup(L"");
  t.nQualifiers = 0;
  t.qualifiers.length(0);
  t.tableType = zdb::TableType_BaseTable;
  t.alias = CORBA::wstring_dup(L"");
  t.isFlat = false;
  t.isLinkable = false;
  t.externalIndexes = CORBA::wstring_dup(L"");
  t.maintainPre9Behaviour = false;
  t.fileName = CORBA::wstring_dup(L"");
  t.binaryData.length(0);
  t.binaryDataLength = 0;
  t.canFreeBinaryData = true;
  t.qualifiersDescription = CORBA::wstring_dup(L"");
}

// Describes one column as a database field. The name goes out without its table, which is in
// `f.table`; `expression` and `description` repeat it. Columns that are not text report a width of
// 8.
void FieldOf(const XmlTable& table, const XmlColumn& column, zdb::DbFieldInfo& f) {
  f.structSize = 0;
  EmptyTable(f.table);
  f.table.tableName = ToWide(table.name);
  f.fieldKind = zdb::DbFieldKind_Database;
  f.name = ToWide(column.name);
  f.expression = ToWide(column.name);
  f.summaryOp = zdb::NoOp;
  f.description = ToWide(column.name);
  f.fieldType = column.type;
  // Texts report their width in characters; a field is never reported narrower than one.
  f.nBytesInField = column.type == zdb::stringValue ? std::max<uint32_t>(column.bytes, 1) : 8;
  f.attributes = 0;
  f.precision = 0;
}

// A logon reply with nothing in it. `DbLogonServer` hands it out before its checks, because an out
// record must be a real object even when the call reports a failure.
zdb::DbLogonInfo* EmptyLogon() {
  auto* info = new zdb::DbLogonInfo();
  info->structSize = 0;
  info->logonProperties = CORBA::wstring_dup(L"");
  info->binaryDataLength = 0;
  info->canFreeBinaryData = true;
  info->enterpriseSessionManager.structSize = 0;
  info->enterpriseSessionManager.valueKind = zdb::DbNullValueKind;
  info->enterpriseSessionManager.dataType = zdb::unknownValue;
  return info;
}

// The record for those refused calls that report one; its code repeats their return value of -1. A
// new one is made for each call because the receiver owns it.
ZUV::ZUVvantalov::ErrorInfo* LovError() {
  auto* e = new ZUV::ZUVvantalov::ErrorInfo();
  e->errCode = -1;
  e->errmsg = CORBA::wstring_dup(L"Not supported");
  return e;
}

}  // namespace

// Success needs a record too: an out parameter of this kind may not be null when the call returns.
zdb::DbErrorInfo* NoError() { return ErrorRecord(zdb::DbErr_NoError, u""); }

zdb::DbErrorInfo* ErrorRecord(zdb::DbError code, std::u16string_view text) {
  auto* e = new zdb::DbErrorInfo();
  e->errCode = code;
  e->errmsg = ToWide(text);
  e->nativeCode = 0;
  return e;
}

FaultSwitches FaultSwitches::FromEnvironment() {
  FaultSwitches f;
  // An unset or empty variable gives the fallback. Text that does not start with a number gives 0,
  // as `strtol` does.
  auto number = [](const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != 0 ? std::strtol(v, nullptr, 10) : fallback;
  };
  f.failInitSessions = static_cast<int>(number("VANTA_DS_FAIL_INIT", 0));
  f.referenceDelayMs = static_cast<int>(number("VANTA_DS_REF_DELAY_MS", 0));
  f.emptyReference = number("VANTA_DS_EMPTY_REF", 0) != 0;
  f.forward = number("VANTA_DS_FORWARD", 0) != 0;
  // Off is -1 because 0 already has a meaning: the process then ends at the first batch that holds
  // a row.
  f.dieAfterRows = number("VANTA_DS_DIE_AFTER_ROWS", -1);
  f.readStallMs = static_cast<int>(number("VANTA_DS_READ_STALL_MS", 0));
  if (const char* ops = std::getenv("VANTA_DS_ERROR_OPS")) {
    // "DbLogonServer,DbReadNRecords" gives two names. Blanks are kept, so a name must match
    // exactly what the operation passes to `injectError`; "*" stands for all that ask it.
    std::stringstream list(ops);
    std::string op;
    while (std::getline(list, op, ',')) {
      if (!op.empty()) f.errorOperations.insert(op);
    }
  }
  return f;
}

// Marks the server busy for the length of one call.
class JavaServerImpl::Activity {
 public:
  explicit Activity(JavaServerImpl& server) : server_(server) {
    ++server_.callsInProgress_;
    server_.lastActivity_ = NowMs();
  }
  ~Activity() {
    // The time is set before the count drops. `idleSeconds` reads them in the opposite order, so
    // once it sees no calls it also sees the end of this one.
    server_.lastActivity_ = NowMs();
    --server_.callsInProgress_;
  }

 private:
  JavaServerImpl& server_;
};

// `initFailuresLeft_` reads the member `faults_`, since the parameter has been moved from;
// `faults_` must therefore be declared before it in the class. Starting `lastActivity_` at now
// lets a server that is never called count as idle from its creation.
JavaServerImpl::JavaServerImpl(CORBA::ORB_ptr orb, FaultSwitches faults)
    : orb_(CORBA::ORB::_duplicate(orb)),
      faults_(std::move(faults)),
      initFailuresLeft_(faults_.failInitSessions),
      lastActivity_(NowMs()) {}

// A call in progress makes the server busy however long it takes, a stalled read for example.
// Otherwise 1500 ms since the last call give 1.5.
double JavaServerImpl::idleSeconds() const {
  if (callsInProgress_ > 0) return 0;
  return static_cast<double>(NowMs() - lastActivity_) / 1000.0;
}

// Asked by an operation with its own name. On true `errorInfo` is filled and the operation returns
// the vendor error at once, before it changes any session or rowset; on false `errorInfo` is
// untouched and the operation must set it. Other out parameters stay the operation's duty on both
// paths.
bool JavaServerImpl::injectError(const char* operation, zdb::DbErrorInfo_out errorInfo) {
  if (faults_.errorOperations.count(operation) == 0 && faults_.errorOperations.count("*") == 0) {
    return false;
  }
  // A record with two levels of causes below it.
  zdb::DbErrorInfo* top = ErrorRecord(zdb::DbErr_VendorError,
                                      u"Injected failure in " + FromWide(ToWide(std::u16string(
                                          operation, operation + std::char_traits<char>::length(operation)))));
  top->nativeCode = 77;
  top->childError.length(1);
  top->childError[0].errCode = zdb::DbErr_FileCouldNotBeOpened;
  top->childError[0].errmsg = ToWide(u"cause");
  top->childError[0].nativeCode = 78;
  top->childError[0].childError.length(1);
  top->childError[0].childError[0].errCode = zdb::DbErr_FileDoesNotExist;
  top->childError[0].childError[0].errmsg = ToWide(u"root cause \u0645\u0644\u0641");
  // Above the signed range: the cast yields -2147483647, so a client also meets a negative native
  // code.
  top->childError[0].childError[0].nativeCode = static_cast<CORBA::Long>(0x80000001u);
  errorInfo = top;
  return true;
}

// Returns null for an unknown id. The caller's shared pointer keeps the session alive when
// `DbLogoffServer` or `DbTerminate` removes it from the map in the meantime, so `mutex_` is needed
// for the lookup alone.
std::shared_ptr<JavaServerImpl::Session> JavaServerImpl::session(CORBA::ULong id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sessions_.find(id);
  return it == sessions_.end() ? nullptr : it->second;
}

// As with `session`, a rowset closed during a read lives until that read is done. Its position is
// guarded by its own mutex, not by `mutex_`.
std::shared_ptr<JavaServerImpl::Rowset> JavaServerImpl::rowset(CORBA::ULong id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = rowsets_.find(id);
  return it == rowsets_.end() ? nullptr : it->second;
}

// Loads the session's tables once and keeps them, so later changes to the files are seen only
// after a new logon. A failure is not kept: null comes back, and the next call tries the load
// again.
std::shared_ptr<const XmlTables> JavaServerImpl::tablesOf(Session& s, std::u16string& error) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (s.tables) return s.tables;
  }
  // The load runs without `mutex_`, so a large file does not block lookups for other sessions.
  auto tables = std::make_shared<XmlTables>();
  if (!LoadXmlTables(s.xmlPath, s.schemaPath, *tables, error)) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  // Two calls may have loaded at the same time. The first to get here wins, and the other drops
  // its copy and uses the stored one.
  if (!s.tables) s.tables = tables;
  return s.tables;
}

// Each entry of `r.columns` is an index into the table's columns. Their order is the order of the
// fields here and of the values in `DbReadNRecords`, so a client can match them by position.
void JavaServerImpl::describe(const Rowset& r, zdb::SeqDbFieldInfos& fields) const {
  fields.length(static_cast<CORBA::ULong>(r.columns.size()));
  for (size_t i = 0; i < r.columns.size(); ++i) {
    FieldOf(*r.table, r.table->columns[r.columns[i]], fields[static_cast<CORBA::ULong>(i)]);
  }
}

// ---- JavaServer ------------------------------------------------------------------------------

void JavaServerImpl::ping() { Activity activity(*this); }

CORBA::ULong JavaServerImpl::initSession(const CORBA::WChar* implementationClass,
                                         const CORBA::WChar* dataSourceKind,
                                         zjs::JavaServerErrorInfo_out errorInfo) {
  Activity activity(*this);
  auto* e = new zjs::JavaServerErrorInfo();
  e->errCode = zjs::JavaServerErr_NoError;
  e->errmsg = CORBA::wstring_dup(L"");
  errorInfo = e;
  const bool known = FromWide(implementationClass) == u"com.vantadecisions.data.xml.VANTADB_XMLImpl" &&
                     FromWide(dataSourceKind) == u"XML";
  // An unknown class or kind does not use up a planned failure, as the right side is then skipped.
  // With `failInitSessions` at 2, `fetch_sub` returns 2, 1 and 0: two openings fail and the third
  // succeeds.
  if (!known || initFailuresLeft_.fetch_sub(1) > 0) {
    e->errCode = zjs::JavaServerErr_CannotInstantiateImpl;
    e->errmsg = ToWide(known ? u"The session could not be opened"
                             : u"Unknown implementation class or data-source kind");
    return 1;
  }
  return 0;
}

void JavaServerImpl::shutdownServer() {
  Activity activity(*this);
  // The broker cannot wait for itself from inside a call it is serving.
  CORBA::ORB_var orb = orb_;
  // The lambda copies the counted reference, so the broker object stays valid for the detached
  // thread even when this servant is gone. Calls already running are let finish before the
  // shutdown completes.
  std::thread([orb]() { orb->shutdown(true); }).detach();
}

// ---- DbDLL: the operations the driver calls --------------------------------------------------

CORBA::ULong JavaServerImpl::DbInitialize(const zdb::DbInitializationInfo_TYPE& /*info*/,
                                          const CORBA::WChar* /*localeName*/,
                                          zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  if (injectError("DbInitialize", errorInfo)) return zdb::DbErr_VendorError;
  errorInfo = NoError();
  return 0;
}

// Drops the sessions and rowsets of all clients, not of one. The process goes on running: ending
// the broker's work is left to `shutdownServer`.
CORBA::ULong JavaServerImpl::DbTerminate(const CORBA::WChar* /*localeName*/,
                                         zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  if (injectError("DbTerminate", errorInfo)) return zdb::DbErr_VendorError;
  std::lock_guard<std::mutex> lock(mutex_);
  rowsets_.clear();
  sessions_.clear();
  errorInfo = NoError();
  return 0;
}

// Does not ask `injectError`, so even "*" leaves this answer as it is.
CORBA::ULong JavaServerImpl::DbFetchDatabaseType(const CORBA::WChar* /*localeName*/,
                                                 CORBA::WString_out typeName,
                                                 zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  typeName = CORBA::wstring_dup(L"XML");
  errorInfo = NoError();
  return 0;
}

// Opens a session in three steps: the logon text is split, the files are checked for readability,
// and the session is stored. The XML is not parsed here, so a malformed file passes the logon and
// fails at the first call that needs its tables. A refused logon returns `DbErr_LogonFailed`,
// while its record names the cause.
CORBA::ULong JavaServerImpl::DbLogonServer(const zdb::DbLogonInfo_TYPE& logonInfo,
                                           zdb::DbLogonInfo_TYPE_out updated,
                                           const CORBA::WChar* /*text*/,
                                           const CORBA::WChar* /*localeName*/,
                                           CORBA::ULong& serverId,
                                           zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  updated = EmptyLogon();
  if (injectError("DbLogonServer", errorInfo)) return zdb::DbErr_VendorError;
  const auto items = LogonItems(FromWide(logonInfo.logonProperties.in()));
  auto item = [&](const char16_t* key) {
    auto it = items.find(key);
    return it == items.end() ? std::u16string() : it->second;
  };
  const std::u16string kind = item(u"XMLDataSourceType");
  if (kind == u"FromWebService") {
    errorInfo = ErrorRecord(zdb::DbErr_ConnectionFailed, u"Web services cannot be reached here");
    return zdb::DbErr_LogonFailed;
  }
  const std::u16string url = item(u"XmlUrl");
  const auto xmlPath = LocalPathOf(url);
  // The order matters: `xmlPath` may be read only once it is known to hold a value. `access` asks
  // for read permission, so a file that exists but is closed to this user is refused as well.
  if (url.empty() || !xmlPath || ::access(xmlPath->c_str(), R_OK) != 0) {
    errorInfo = ErrorRecord(zdb::DbErr_FileDoesNotExist, u"The XML file cannot be read: " + url);
    return zdb::DbErr_LogonFailed;
  }
  auto s = std::make_shared<Session>();
  s->xmlPath = *xmlPath;
  const std::u16string schemaUrl = item(u"SchemaUrl");
  if (!schemaUrl.empty()) {
    const auto schemaPath = LocalPathOf(schemaUrl);
    if (!schemaPath || ::access(schemaPath->c_str(), R_OK) != 0) {
      errorInfo = ErrorRecord(zdb::DbErr_FileDoesNotExist, u"The schema cannot be read: " + schemaUrl);
      return zdb::DbErr_LogonFailed;
    }
    s->schemaPath = *schemaPath;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A known id is kept and its session replaced, so the tables cached for it are no longer used.
    // Any other id is overwritten: a client sending 500 when 500 is not open receives the next
    // number of the counter.
    if (serverId == kNewConnection || sessions_.count(serverId) == 0) serverId = nextSessionId_++;
    sessions_[serverId] = s;
  }
  updated->logonProperties = ToWide(std::u16string(u"QuoteChar=\"") + kItemEnd);
  errorInfo = NoError();
  return 0;
}

CORBA::ULong JavaServerImpl::DbLogoffServer(CORBA::ULong serverId,
                                            zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  if (injectError("DbLogoffServer", errorInfo)) return zdb::DbErr_VendorError;
  std::lock_guard<std::mutex> lock(mutex_);
  // An id that is not open is no error. Rowsets opened earlier stay in `rowsets_` until
  // `DbCloseRowset` or `DbTerminate`.
  sessions_.erase(serverId);
  errorInfo = NoError();
  return 0;
}

CORBA::ULong JavaServerImpl::DbFetchServerName(CORBA::ULong serverId, CORBA::WString_out name,
                                               zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  auto s = session(serverId);
  name = CORBA::wstring_dup(L"");
  if (!s) {
    errorInfo = ErrorRecord(zdb::DbErr_LogonRequired, u"No such connection");
    return zdb::DbErr_LogonRequired;
  }
  std::u16string path(s->xmlPath.begin(), s->xmlPath.end());
  name = ToWide(path);
  errorInfo = NoError();
  return 0;
}

CORBA::ULong JavaServerImpl::DbFetchTableList(CORBA::ULong serverId,
                                              const zdb::DbFetchTableOptions_TYPE& /*options*/,
                                              const CORBA::WChar* /*qualifierName*/,
                                              CORBA::Boolean /*flag*/,
                                              zdb::SeqDbTableInfos_out tables, CORBA::ULong& count,
                                              zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  // The out list and the count are set before the first possible return, so a failing call also
  // leaves them valid and empty.
  tables = new zdb::SeqDbTableInfos();
  count = 0;
  if (injectError("DbFetchTableList", errorInfo)) return zdb::DbErr_VendorError;
  auto s = session(serverId);
  std::u16string error = u"No such connection";
  auto all = s ? tablesOf(*s, error) : nullptr;
  if (!all) {
    errorInfo = ErrorRecord(zdb::DbErr_FileCouldNotBeOpened, error);
    return zdb::DbErr_VendorError;
  }
  tables->length(static_cast<CORBA::ULong>(all->tables.size()));
  for (size_t i = 0; i < all->tables.size(); ++i) {
    zdb::DbTableInfo& t = (*tables)[static_cast<CORBA::ULong>(i)];
    EmptyTable(t);
    t.tableName = ToWide(all->tables[i]->name);
    t.fullyQualifiedName = ToWide(all->tables[i]->name);
  }
  count = tables->length();
  errorInfo = NoError();
  return 0;
}

// Table records travel to the client as copies, so there is nothing on this side to free.
CORBA::ULong JavaServerImpl::DbFreeTableInfo(const zdb::DbTableInfo_TYPE& /*table*/) {
  Activity activity(*this);
  return 0;
}

CORBA::ULong JavaServerImpl::DbFetchTableFields(CORBA::ULong serverId,
                                                const zdb::DbTableInfo_TYPE& table,
                                                CORBA::ULong /*nValues*/,
                                                const zdb::SeqDbParameterInfos& /*parameters*/,
                                                const zdb::DbValue_TYPE& /*value*/,
                                                CORBA::ULong& count, zdb::SeqDbFieldInfos_out fields,
                                                zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  fields = new zdb::SeqDbFieldInfos();
  count = 0;
  if (injectError("DbFetchTableFields", errorInfo)) return zdb::DbErr_VendorError;
  auto s = session(serverId);
  std::u16string error = u"No such connection";
  auto all = s ? tablesOf(*s, error) : nullptr;
  auto found = all ? all->find(FromWide(table.tableName.in())) : nullptr;
  if (!found) {
    errorInfo = ErrorRecord(zdb::DbErr_TableNotFound, all ? u"No such table" : error);
    return zdb::DbErr_TableNotFound;
  }
  // A temporary rowset over all columns lets `describe` do the work. It never enters `rowsets_`,
  // so it has no id and needs no closing.
  Rowset r;
  r.table = found;
  for (size_t i = 0; i < found->columns.size(); ++i) r.columns.push_back(i);
  describe(r, *fields);
  count = fields->length();
  errorInfo = NoError();
  return 0;
}

CORBA::ULong JavaServerImpl::DbBuildCommand(CORBA::ULong /*serverId*/,
                                            const zdb::DbQueryDefinition_TYPE1& /*first*/,
                                            const zdb::DbQueryDefinition_TYPE2& /*second*/,
                                            const zdb::DbQueryOptions_TYPE& /*options*/,
                                            CORBA::Boolean /*flag*/, CORBA::WString_out command,
                                            zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  // The command is empty because `DbExecuteQuery` works from the query definition and ignores the
  // command text.
  command = CORBA::wstring_dup(L"");
  if (injectError("DbBuildCommand", errorInfo)) return zdb::DbErr_VendorError;
  errorInfo = NoError();
  return 0;
}

// Turns a query into a rowset: one table and a list of column indexes. Only the first table of the
// definition counts; parameters, sorting, options and the command are not looked at. No row is
// copied here, and `rowsetId` changes only when the query succeeds.
CORBA::ULong JavaServerImpl::DbExecuteQuery(CORBA::ULong serverId, CORBA::ULong /*queryType*/,
                                            const zdb::DbQueryDefinition_TYPE1& first,
                                            const zdb::DbQueryDefinition_TYPE2& /*second*/,
                                            const zdb::DbQueryOptions_TYPE& /*options*/,
                                            const CORBA::WChar* /*command*/,
                                            const zdb::DbRelationshipValue_TYPE& /*relationship*/,
                                            CORBA::ULong& rowsetId, zdb::SeqDbValues_out values,
                                            zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  values = new zdb::SeqDbValues();
  if (injectError("DbExecuteQuery", errorInfo)) return zdb::DbErr_VendorError;
  auto s = session(serverId);
  std::u16string error = u"No such connection";
  auto all = s ? tablesOf(*s, error) : nullptr;
  if (!all) {
    errorInfo = ErrorRecord(zdb::DbErr_FailedToOpenRowset, error);
    return zdb::DbErr_FailedToOpenRowset;
  }
  std::u16string tableName;
  if (first.tables.length() > 0) tableName = FromWide(first.tables[0].tableName.in());
  auto table = all->find(tableName);
  if (!table) {
    errorInfo = ErrorRecord(zdb::DbErr_TableNotFound, u"No such table: " + tableName);
    return zdb::DbErr_TableNotFound;
  }
  auto r = std::make_shared<Rowset>();
  r->table = table;
  for (CORBA::ULong i = 0; i < first.requiredFields.length(); ++i) {
    // The driver sends "Orders.Price", while the table's columns are known by the bare name
    // "Price".
    const std::u16string wanted = FieldName(FromWide(first.requiredFields[i].name.in()));
    size_t c = 0;
    while (c < table->columns.size() && table->columns[c].name != wanted) ++c;
    // One unknown field fails the whole query: leaving it out would shift the later columns
    // against what the client asked for. Names are compared exactly, upper and lower case
    // included.
    if (c == table->columns.size()) {
      errorInfo = ErrorRecord(zdb::DbErr_FieldNotFound, u"No such field: " + wanted);
      return zdb::DbErr_FieldNotFound;
    }
    r->columns.push_back(c);
  }
  if (r->columns.empty()) {
    for (size_t c = 0; c < table->columns.size(); ++c) r->columns.push_back(c);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  rowsetId = nextRowsetId_++;
  rowsets_[rowsetId] = r;
  errorInfo = NoError();
  return 0;
}

CORBA::ULong JavaServerImpl::DbCloseRowset(CORBA::ULong rowsetId,
                                           zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  if (injectError("DbCloseRowset", errorInfo)) return zdb::DbErr_VendorError;
  std::lock_guard<std::mutex> lock(mutex_);
  rowsets_.erase(rowsetId);
  errorInfo = NoError();
  return 0;
}

CORBA::ULong JavaServerImpl::DbFetchRowsetFields(CORBA::ULong rowsetId, CORBA::ULong& count,
                                                 zdb::SeqDbFieldInfos_out fields,
                                                 zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  fields = new zdb::SeqDbFieldInfos();
  count = 0;
  if (injectError("DbFetchRowsetFields", errorInfo)) return zdb::DbErr_VendorError;
  auto r = rowset(rowsetId);
  if (!r) {
    errorInfo = ErrorRecord(zdb::DbErr_FailedToOpenRowset, u"No such rowset");
    return zdb::DbErr_FailedToOpenRowset;
  }
  describe(*r, *fields);
  count = fields->length();
  errorInfo = NoError();
  return 0;
}

// Hands out the next batch of a rowset and moves its position on. `endOfData` starts as true, so a
// client that loops until the end also stops when the call fails.
CORBA::ULong JavaServerImpl::DbReadNRecords(CORBA::ULong rowsetId, CORBA::ULong wanted,
                                            zdb::SeqRowData_out rows, CORBA::ULong& count,
                                            CORBA::Boolean& endOfData,
                                            zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  rows = new zdb::SeqRowData();
  count = 0;
  endOfData = true;
  if (injectError("DbReadNRecords", errorInfo)) return zdb::DbErr_VendorError;
  // Sleeps before a lock is taken, so a stalled read holds up no other call through a mutex; the
  // server still counts as busy.
  if (faults_.readStallMs > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(faults_.readStallMs));
  }
  auto r = rowset(rowsetId);
  if (!r) {
    errorInfo = ErrorRecord(zdb::DbErr_NoMoreRecords, u"No such rowset");
    return zdb::DbErr_FailedToOpenRowset;
  }
  // Serialises reads of one rowset, so two calls reading it get neither the same row twice nor a
  // gap, while other rowsets go on.
  std::lock_guard<std::mutex> lock(r->mutex);
  const size_t total = r->table->rows.size();
  // The inner minimum keeps the unsigned subtraction from going below zero. With 10 rows, position
  // 8 and 5 wanted, 2 rows are left and n is 2.
  const size_t n = std::min<size_t>(wanted, total - std::min(total, r->next));
  // `rowsSent_` counts over all rowsets. With a limit of 100 and 90 rows sent, a batch of 10 still
  // leaves and one of 11 ends the process. `_Exit` runs no destructors or exit handlers, so the
  // client sees the connection break without a reply.
  if (faults_.dieAfterRows >= 0 && rowsSent_ + static_cast<long>(n) > faults_.dieAfterRows) {
    // The server dies in the middle of the rowset, before this batch leaves.
    std::_Exit(3);
  }
  rows->length(static_cast<CORBA::ULong>(n));
  for (size_t i = 0; i < n; ++i) {
    const auto& source = r->table->rows[r->next + i];
    zdb::RowData& row = (*rows)[static_cast<CORBA::ULong>(i)];
    row.length(static_cast<CORBA::ULong>(r->columns.size()));
    for (size_t c = 0; c < r->columns.size(); ++c) {
      // `r->columns` translates the position in the row sent to the position in the stored row.
      const size_t at = r->columns[c];
      row[static_cast<CORBA::ULong>(c)] = ToDatum(r->table->columns[at], source[at]);
    }
  }
  r->next += n;
  rowsSent_ += static_cast<long>(n);
  count = static_cast<CORBA::ULong>(n);
  // Set together with the last batch: reading 10 of 10 rows already reports the end, and no empty
  // extra call is needed. An empty table reports it at the first call.
  endOfData = r->next >= total;
  errorInfo = NoError();
  return 0;
}

CORBA::ULong JavaServerImpl::DbHandleUIPropertyRequest(CORBA::ULong /*serverId*/,
                                                       CORBA::ULong /*handlerId*/,
                                                       const CORBA::WChar* message,
                                                       const CORBA::WChar* request,
                                                       const CORBA::WChar* /*values*/,
                                                       const CORBA::WChar* /*localeName*/,
                                                       CORBA::WString_out reply,
                                                       zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  // An out text is set once on each path: a second assignment would lose the first.
  if (injectError("DbHandleUIPropertyRequest", errorInfo)) {
    reply = CORBA::wstring_dup(L"");
    return zdb::DbErr_VendorError;
  }
  std::u16string answer;
  std::u16string error;
  if (!AnswerServiceRequest(FromWide(message), FromWide(request), answer, error)) {
    reply = CORBA::wstring_dup(L"");
    errorInfo = ErrorRecord(zdb::DbErr_ConnectionFailed, error);
    return zdb::DbErr_ConnectionFailed;
  }
  reply = ToWide(answer);
  errorInfo = NoError();
  return 0;
}

// ---- DbDLL: the operations a file has little or nothing to answer to -------------------------

CORBA::ULong JavaServerImpl::DbGetInfo(CORBA::ULong /*serverId*/, CORBA::ULong /*infoType*/, CORBA::ULong& value, zdb::DbErrorInfo_TYPE_out errorInfo) {
  // The `Db` operations refused in this section share one pattern: they give their out values
  // defined contents, put `DbErr_NotImplemented` in the record where there is one, and return the
  // same code. They do not ask `injectError`, so the fault switches leave them unchanged.
  Activity activity(*this);
  value = 0;
  errorInfo = ErrorRecord(zdb::DbErr_NotImplemented, u"DbGetInfo is not supported");
  return zdb::DbErr_NotImplemented;
}

CORBA::ULong JavaServerImpl::DbMatchLogonInfo(const zdb::DbLogonInfo_TYPE& /*first*/, const zdb::DbLogonInfo_TYPE& /*second*/, const CORBA::WChar* /*text1*/, const CORBA::WChar* /*text2*/, const CORBA::WChar* /*localeName*/, const zdb::SeqDbMatchLogonInfoOptions& /*options*/, CORBA::Boolean& match) {
  Activity activity(*this);
  // There is no error record in this signature, so the return code alone tells "not supported"
  // from "no match".
  match = false;
  return zdb::DbErr_NotImplemented;
}

CORBA::ULong JavaServerImpl::DbUpdateLogonInfo(CORBA::ULong /*serverId*/, const zdb::DbLogonInfo_TYPE& /*logonInfo*/, zdb::DbLogonInfo_TYPE_out updated, const CORBA::WChar* /*text*/, const CORBA::WChar* /*localeName*/, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  updated = new zdb::DbLogonInfo_TYPE();
  errorInfo = ErrorRecord(zdb::DbErr_NotImplemented, u"DbUpdateLogonInfo is not supported");
  return zdb::DbErr_NotImplemented;
}

CORBA::ULong JavaServerImpl::DbFetchLogonUIInfo(CORBA::ULong /*serverId*/, const zdb::DbLogonInfo_TYPE& /*previous*/, const CORBA::WChar* /*text*/, const CORBA::WChar* /*localeName*/, zdb::DbLogonInfo_TYPE_out logonInfo, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  logonInfo = new zdb::DbLogonInfo_TYPE();
  errorInfo = ErrorRecord(zdb::DbErr_NotImplemented, u"DbFetchLogonUIInfo is not supported");
  return zdb::DbErr_NotImplemented;
}

CORBA::ULong JavaServerImpl::DbFetchTableQualifiers(CORBA::ULong /*serverId*/, const zdb::DbFetchTableOptions_TYPE& /*options*/, const CORBA::WChar* /*parentName*/, zdb::SeqWstring_out qualifiers, CORBA::ULong& count, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  qualifiers = new zdb::SeqWstring();
  count = 0;
  if (injectError("DbFetchTableQualifiers", errorInfo)) return zdb::DbErr_VendorError;
  // A file's tables stand side by side: there are no qualifiers.
  errorInfo = NoError();
  return 0;
}

CORBA::ULong JavaServerImpl::DbFetchTableInfoEx(CORBA::ULong serverId, const CORBA::WChar* tableName, const zdb::DbFetchTableInfoOptions_TYPE& /*options*/, zdb::DbTableInfo_TYPE_out table, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  table = new zdb::DbTableInfo_TYPE();
  EmptyTable(*table);
  if (injectError("DbFetchTableInfoEx", errorInfo)) return zdb::DbErr_VendorError;
  auto s = session(serverId);
  std::u16string error = u"No such connection";
  auto all = s ? tablesOf(*s, error) : nullptr;
  const std::u16string name = FromWide(tableName);
  auto found = all ? all->find(name) : nullptr;
  // Covers a missing session, a failed load and an unknown name; the error text tells them apart,
  // the code does not.
  if (!found) {
    errorInfo = ErrorRecord(zdb::DbErr_TableNotFound, all ? u"No such table: " + name : error);
    return zdb::DbErr_TableNotFound;
  }
  table->tableName = ToWide(found->name);
  table->fullyQualifiedName = ToWide(found->name);
  errorInfo = NoError();
  return 0;
}

CORBA::ULong JavaServerImpl::DbFetchTableParameters(CORBA::ULong /*serverId*/, const zdb::DbTableInfo_TYPE& /*table*/, CORBA::ULong& count, zdb::SeqDbParameterInfos_out parameters, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  count = 0;
  parameters = new zdb::SeqDbParameterInfos();
  if (injectError("DbFetchTableParameters", errorInfo)) return zdb::DbErr_VendorError;
  // Web-service tables are not served here, so no table has parameters.
  errorInfo = NoError();
  return 0;
}

CORBA::ULong JavaServerImpl::DbFetchTableIndexes(CORBA::Long /*serverId*/, const zdb::DbTableInfo_TYPE& /*table*/, CORBA::ULong& count, zdb::SeqDbIndexInfos_out indexes, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  count = 0;
  // An empty list with a refusal, unlike `DbGetForeignKeyInfo`, where an empty list is the real
  // answer.
  indexes = new zdb::SeqDbIndexInfos();
  errorInfo = ErrorRecord(zdb::DbErr_NotImplemented, u"DbFetchTableIndexes is not supported");
  return zdb::DbErr_NotImplemented;
}

CORBA::ULong JavaServerImpl::DbGetForeignKeyInfo(CORBA::ULong /*serverId*/, const zdb::DbTableInfo_TYPE& /*primaryTable*/, const zdb::DbTableInfo_TYPE& /*foreignTable*/, CORBA::ULong& count, zdb::SeqDbForeignKeyInfos_out keys, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  count = 0;
  keys = new zdb::SeqDbForeignKeyInfos();
  if (injectError("DbGetForeignKeyInfo", errorInfo)) return zdb::DbErr_VendorError;
  // An XML file declares no keys between its tables.
  errorInfo = NoError();
  return 0;
}

CORBA::ULong JavaServerImpl::DbCancelQuery(CORBA::ULong /*serverId*/, CORBA::ULong /*rowsetId*/, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  // `DbExecuteQuery` has finished by the time it returns, so no query is left running that could
  // be stopped.
  errorInfo = ErrorRecord(zdb::DbErr_NotImplemented, u"DbCancelQuery is not supported");
  return zdb::DbErr_NotImplemented;
}

CORBA::ULong JavaServerImpl::DbUpdateFilter(CORBA::ULong /*rowsetId*/, const zdb::DbFieldRangeNode_TYPE& /*filter*/, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  // The rowset stays as it is: `DbReadNRecords` goes on returning the rows unfiltered.
  errorInfo = ErrorRecord(zdb::DbErr_NotImplemented, u"DbUpdateFilter is not supported");
  return zdb::DbErr_NotImplemented;
}

CORBA::ULong JavaServerImpl::DbUpdateSort(CORBA::ULong /*rowsetId*/, CORBA::ULong /*count*/, const zdb::SeqDbSortFieldInfos& /*sortFields*/, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  // Rows keep the order they have in the loaded table.
  errorInfo = ErrorRecord(zdb::DbErr_NotImplemented, u"DbUpdateSort is not supported");
  return zdb::DbErr_NotImplemented;
}

CORBA::ULong JavaServerImpl::DbBindToFieldEx(CORBA::ULong /*rowsetId*/, const zdb::DbFieldBindingInfo_TYPE& /*info*/, zdb::DbBindingHandle_TYPE& binding, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  binding = {};
  errorInfo = ErrorRecord(zdb::DbErr_NotImplemented, u"DbBindToFieldEx is not supported");
  return zdb::DbErr_NotImplemented;
}

CORBA::ULong JavaServerImpl::DbReadNRecordValues(CORBA::ULong /*rowsetId*/, CORBA::ULong /*wanted*/, zdb::SeqDbValues_out values, CORBA::ULong& count, CORBA::Boolean& endOfData, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  values = new zdb::SeqDbValues();
  count = 0;
  // `DbReadNRecords` reports true on failure, this call false, so a client has to go by the return
  // code here.
  endOfData = false;
  errorInfo = ErrorRecord(zdb::DbErr_NotImplemented, u"DbReadNRecordValues is not supported");
  return zdb::DbErr_NotImplemented;
}

CORBA::ULong JavaServerImpl::ReadLOB(CORBA::ULong /*rowsetId*/, CORBA::ULong /*row*/, CORBA::ULong /*column*/, CORBA::Short /*part*/, zdb::SeqOctet_out data, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  data = new zdb::SeqOctet();
  errorInfo = ErrorRecord(zdb::DbErr_NotImplemented, u"ReadLOB is not supported");
  return zdb::DbErr_NotImplemented;
}

CORBA::ULong JavaServerImpl::DbGetServerFunctionInfo(CORBA::ULong /*serverId*/, CORBA::ULong /*flags*/, zdb::DbServerFunctionSupportInfo_TYPE_out info, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  info = new zdb::DbServerFunctionSupportInfo_TYPE();
  errorInfo = ErrorRecord(zdb::DbErr_NotImplemented, u"DbGetServerFunctionInfo is not supported");
  return zdb::DbErr_NotImplemented;
}

CORBA::ULong JavaServerImpl::DbParseExpressionOnServer(CORBA::ULong /*serverId*/, zdb::DbFieldInfo_TYPE& /*field*/, CORBA::ULong /*count*/, const zdb::SeqDbTableInfos& /*tables*/, zdb::DbErrorInfo_TYPE_out errorInfo) {
  Activity activity(*this);
  errorInfo = ErrorRecord(zdb::DbErr_NotImplemented, u"DbParseExpressionOnServer is not supported");
  return zdb::DbErr_NotImplemented;
}

// The first of a second group of calls, none of which is served: they return -1 and give their out
// values empty or zero contents. The parameter `session` hides the member function of that name,
// and its numbers have no link to `sessions_`.
CORBA::Long JavaServerImpl::initialization(const CORBA::WChar* /*a*/, const CORBA::WChar* /*b*/, const CORBA::WChar* /*c*/, CORBA::Long& session) {
  Activity activity(*this);
  session = 0;
  return -1;
}

CORBA::Long JavaServerImpl::putGroupPaths(CORBA::Long /*session*/, const ZUV::ZUVvantalov::SeqXMLGroupPaths& /*paths*/) {
  Activity activity(*this);
  return -1;
}

CORBA::Long JavaServerImpl::getSchema(CORBA::Long /*session*/, ZUV::ZUVvantalov::SeqOctet_out schema) {
  Activity activity(*this);
  // The sequence must exist even though the call fails: a null out parameter of this kind cannot
  // be sent.
  schema = new ZUV::ZUVvantalov::SeqOctet();
  return -1;
}

CORBA::Long JavaServerImpl::putRowsetMetaData(CORBA::Long /*session*/, const ZUV::ZUVvantalov::SeqOctet& /*metaData*/) {
  Activity activity(*this);
  return -1;
}

CORBA::Long JavaServerImpl::putBatchSize(CORBA::Long /*session*/, CORBA::Long /*size*/) {
  Activity activity(*this);
  return -1;
}

CORBA::Long JavaServerImpl::getBatchSize(CORBA::Long /*session*/, CORBA::Long& size) {
  Activity activity(*this);
  // The value given to `putBatchSize` is not stored, so there is no size to report.
  size = 0;
  return -1;
}

CORBA::Long JavaServerImpl::getFirstRecordBatch(CORBA::Long /*session*/, ZUV::ZUVvantalov::SeqOctet_out batch) {
  Activity activity(*this);
  batch = new ZUV::ZUVvantalov::SeqOctet();
  return -1;
}

CORBA::Long JavaServerImpl::getNextRecordBatch(CORBA::Long /*session*/, ZUV::ZUVvantalov::SeqOctet_out batch, CORBA::Boolean& last) {
  Activity activity(*this);
  batch = new ZUV::ZUVvantalov::SeqOctet();
  last = false;
  return -1;
}

CORBA::Long JavaServerImpl::getConnInfosForMissingInfo(CORBA::Long /*session*/, ZUV::ZUVvantalov::SeqOctet_out infos) {
  Activity activity(*this);
  infos = new ZUV::ZUVvantalov::SeqOctet();
  return -1;
}

CORBA::Long JavaServerImpl::putConnInfosForMissingInfo(CORBA::Long /*session*/, const ZUV::ZUVvantalov::SeqOctet& /*infos*/) {
  Activity activity(*this);
  return -1;
}

CORBA::Long JavaServerImpl::getParametersForMissingInfo(CORBA::Long /*session*/, ZUV::ZUVvantalov::SeqOctet_out parameters) {
  Activity activity(*this);
  parameters = new ZUV::ZUVvantalov::SeqOctet();
  return -1;
}

CORBA::Long JavaServerImpl::putParameterValuesForMissingInfo(CORBA::Long /*session*/, const ZUV::ZUVvantalov::SeqOctet& /*values*/) {
  Activity activity(*this);
  return -1;
}

CORBA::Long JavaServerImpl::termination(CORBA::Long /*session*/) {
  // There is no session of this kind to end. The call still resets the idle clock like the others.
  Activity activity(*this);
  return -1;
}

// From here on the refused calls also fill an error record, made by `LovError`, so the client gets
// a text beside the -1.
CORBA::Long JavaServerImpl::initializationEx(const CORBA::WChar* /*a*/, const CORBA::WChar* /*b*/, const CORBA::WChar* /*c*/, CORBA::Long& session, ZUV::ZUVvantalov::ErrorInfo_out error) {
  Activity activity(*this);
  session = 0;
  error = LovError();
  return -1;
}

CORBA::Long JavaServerImpl::getDbSchema(CORBA::Long /*session*/, ZUV::ZUVvantalov::SeqOctet_out schema, ZUV::ZUVvantalov::ErrorInfo_out error) {
  Activity activity(*this);
  schema = new ZUV::ZUVvantalov::SeqOctet();
  error = LovError();
  return -1;
}

CORBA::Long JavaServerImpl::createRowsets(CORBA::Long /*session*/, const ZUV::ZUVvantalov::SeqXMLGroupPaths& /*paths*/, const ZUV::ZUVvantalov::SeqOctet& /*metaData*/, ZUV::ZUVvantalov::ErrorInfo_out error) {
  Activity activity(*this);
  error = LovError();
  return -1;
}

CORBA::Long JavaServerImpl::setMaximumRecords(CORBA::Long /*session*/, CORBA::Long /*maximum*/, ZUV::ZUVvantalov::ErrorInfo_out error) {
  Activity activity(*this);
  // The limit is not stored and has no effect on `DbReadNRecords`.
  error = LovError();
  return -1;
}

// The parameter `rowset` hides the member function of that name inside this call.
CORBA::Long JavaServerImpl::getNextRowset(CORBA::Long /*session*/, ZUV::ZUVvantalov::SeqOctet_out rowset, CORBA::Boolean& last, ZUV::ZUVvantalov::ErrorInfo_out error) {
  Activity activity(*this);
  rowset = new ZUV::ZUVvantalov::SeqOctet();
  last = false;
  error = LovError();
  return -1;
}

CORBA::Long JavaServerImpl::getConnectionInfosForMissingInfo(CORBA::Long /*session*/, ZUV::ZUVvantalov::SeqOctet_out infos, ZUV::ZUVvantalov::ErrorInfo_out error) {
  Activity activity(*this);
  infos = new ZUV::ZUVvantalov::SeqOctet();
  error = LovError();
  return -1;
}

CORBA::Long JavaServerImpl::putConnectionInfosForMissingInfo(CORBA::Long /*session*/, const ZUV::ZUVvantalov::SeqOctet& /*infos*/, ZUV::ZUVvantalov::ErrorInfo_out error) {
  Activity activity(*this);
  error = LovError();
  return -1;
}

CORBA::Long JavaServerImpl::getParamsForMissingInfo(CORBA::Long /*session*/, ZUV::ZUVvantalov::SeqOctet_out parameters, ZUV::ZUVvantalov::ErrorInfo_out error) {
  Activity activity(*this);
  parameters = new ZUV::ZUVvantalov::SeqOctet();
  error = LovError();
  return -1;
}

CORBA::Long JavaServerImpl::putParamValuesForMissingInfo(CORBA::Long /*session*/, const ZUV::ZUVvantalov::SeqOctet& /*values*/, ZUV::ZUVvantalov::ErrorInfo_out error) {
  Activity activity(*this);
  error = LovError();
  return -1;
}

CORBA::Long JavaServerImpl::terminationEx(CORBA::Long /*session*/, ZUV::ZUVvantalov::ErrorInfo_out error) {
  // Sessions opened by `DbLogonServer` are not touched; `DbTerminate` drops those.
  Activity activity(*this);
  error = LovError();
  return -1;
}
}  // namespace dataserver
