// What the data source holds: qualifiers, tables, fields, parameters and foreign keys, asked of
// the data server and handed to the engine as its own records.
#include <algorithm>
#include <new>

#include "xmldriver.h"

namespace {

using objectbus::FromBusText;
using objectbus::ToBusText;

// The converted string is a temporary that ends with this expression, so only the pointer
// CopyWideString returns leaves here; the callers store it in engine records.
char16_t* Copy(const CORBA::WChar* text) { return CopyWideString(FromBusText(text).c_str()); }
// Null and empty text both become an empty bus text, because a CORBA string parameter may not be
// null. The server therefore cannot tell a missing name from an empty one.
CORBA::WChar* Bus(const char16_t* text) {
  return ToBusText(text ? std::u16string_view(text) : std::u16string_view());
}

// A count from the server never reaches past the sequence that came with it.
template <typename Seq>
CORBA::ULong Within(CORBA::ULong count, const Seq& seq) {
  // Five announced with three delivered gives 3, and two announced with three delivered gives 2.
  // Loops bounded by the result can index the sequence directly.
  return std::min(count, seq.length());
}

// Pointer arrays handed to the engine: made whole or not at all.
template <typename Record>
Record** NewRecords(uint32_t count) {
  // The unique_ptr owns the array alone, not the records its slots point to, which is why the
  // catch block deletes those itself.
  auto list = std::make_unique<Record*[]>(count);
  // Slots not yet reached must hold null, since the cleanup deletes all count slots and deleting
  // null does nothing.
  for (uint32_t i = 0; i < count; ++i) list[i] = nullptr;
  try {
    for (uint32_t i = 0; i < count; ++i) list[i] = new Record();
  } catch (...) {
    for (uint32_t i = 0; i < count; ++i) delete list[i];
    throw;
  }
  // From here the caller owns both the array and the records, and frees them with FreeRecords if a
  // later step throws.
  return list.release();
}

// Undoes NewRecords and must get the same count. A null list is accepted whatever the count says,
// because a caller can fail after the server has filled its count but before the array exists.
template <typename Record>
void FreeRecords(Record** list, uint32_t count) {
  if (list == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) delete list[i];
  delete[] list;
}

// Turns the engine's options into the bus form, where any nonzero flag becomes true. The text
// members take over the buffers Bus returns, as the CORBA mapping has it for a non-const pointer,
// so nothing is freed here.
zdb::DbFetchTableOptions BusOptions(const DbFetchTableOptions& o) {
  zdb::DbFetchTableOptions r;
  SetDefaults(r);
  r.structSize = 0;
  r.includeBaseTable = o.includeBaseTable != 0;
  r.includeView = o.includeView != 0;
  r.includeSystemTable = o.includeSystemTable != 0;
  r.includeSynonym = o.includeSynonym != 0;
  r.includeStoredProcedure = o.includeStoredProcedure != 0;
  r.includeAlias = o.includeAlias != 0;
  r.maxNTables = o.maxNTables;
  r.matchTableName = Bus(o.matchTableName);
  r.matchOwnerName = Bus(o.matchOwnerName);
  r.countNTablesFirst = o.countNTablesFirst != 0;
  r.nTablesThreshold = o.nTablesThreshold;
  return r;
}

// The table as a request names it.
zdb::DbTableInfo BusTable(const DbTableInfo* t, bool forKeys) {
  // Defaults come first, so a null table still yields a complete record that can be sent.
  zdb::DbTableInfo r;
  SetDefaults(r);
  if (t == nullptr) return r;
  r.tableName = Bus(t->tableName);
  r.fullyQualifiedName = Bus(t->fullyQualifiedName);
  r.description = Bus(t->description);
  r.alias = Bus(t->alias);
  // A null qualifier array counts as empty even when nQualifiers is not 0.
  const uint32_t n = t->qualifiers != nullptr ? t->nQualifiers : 0;
  r.nQualifiers = n;
  // The length must be set before the loop, because indexing a CORBA sequence does not make it
  // grow.
  r.qualifiers.length(n);
  for (uint32_t i = 0; i < n; ++i) r.qualifiers[i] = Bus(t->qualifiers[i]);
  // Key requests send the stored procedure type whatever type the table itself has, and leave
  // isFlat and isLinkable at their defaults.
  if (forKeys) {
    r.tableType = zdb::TableType_StoredProc;
  } else {
    // Only 0 to 7 are passed on as a type: 7 stays 7, while 8 is sent as 0.
    r.tableType = static_cast<zdb::DbTableType>(t->tableType <= 7 ? t->tableType : 0);
    r.isFlat = t->isFlat != 0;
    r.isLinkable = t->isLinkable != 0;
  }
  return r;
}

// The count must already be cut to the sequence with Within, as texts is indexed without a further
// check. A count of 0 gives null rather than an empty array.
char16_t** CopyTexts(const zdb::SeqWstring& texts, uint32_t count) {
  if (count == 0) return nullptr;
  auto** list = new char16_t*[count]();
  for (uint32_t i = 0; i < count; ++i) list[i] = Copy(texts[i]);
  return list;
}

// Gives a text array whose length matches a count stored beside it, for texts the server does not
// supply. Each slot gets its own CopyWideString result, so no two slots are meant to share one
// text.
char16_t** EmptyTexts(uint32_t count) {
  if (count == 0) return nullptr;
  auto** list = new char16_t*[count]();
  for (uint32_t i = 0; i < count; ++i) list[i] = CopyWideString(u"");
  return list;
}

// No link has more fields than this; a larger count from the server is cut to it.
constexpr uint32_t kMaxLinkFields = 1024;

// What a caught failure answers, by export.
int32_t Failure(std::u16string_view name, DbErrorInfo** errorInfo, int32_t code,
                const std::u16string& locale, int32_t otherFailure) {
  // Rethrowing lets one function sort the exception by type for every export. It must be called
  // from inside a catch block, since a bare throw with no exception in flight ends the program.
  try {
    throw;
  } catch (const ErrorArray& errors) {
    LogErrorArray(errors);
    // Only this branch uses the export's own code and fills errorInfo.
    return ReportErrorArray(__FILE__, __LINE__, name, errors, errorInfo, code, locale);
  } catch (const std::bad_alloc&) {
    // Out of memory has its own code and is neither traced nor reported through errorInfo.
    return DbErr_OutOfMemory;
  } catch (...) {
    TraceException(name);
    return otherFailure;
  }
}

}  // namespace

// Asks for the qualifiers below parent, or the topmost ones when parent is null, and moves
// qualifierState on. That state is what DbFetchTableList checks before it lists tables. Whenever
// nothing is found, count and qualifiers keep the caller's values, so the caller must set them
// beforehand.
DRIVER_EXPORT int32_t DbFetchTableQualifiers(DbServerHandle* server,
                                             const DbFetchTableOptions* options,
                                             const DbTableQualifier* parent,
                                             DbTableQualifier*** qualifiers, uint32_t* count,
                                             DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbFetchTableQualifiers()", u"Leaving DbFetchTableQualifiers()");
  if (server == nullptr || options == nullptr || qualifiers == nullptr || count == nullptr)
    return DbErr_InvalidArgument;
  try {
    const zdb::DbFetchTableOptions busOptions = BusOptions(*options);
    // The var owns the text and keeps it alive until the remote call has returned.
    CORBA::WString_var parentName = Bus(parent != nullptr ? parent->name : nullptr);
    if (parent != nullptr) {
      // With a parent given, the server is asked only while the state is 0. In any other state the
      // descent ends here: the state becomes 2 without a remote call, and the caller gets no
      // qualifiers.
      if (server->qualifierState != 0) {
        server->qualifierState = 2;
        return DbErr_NoError;
      }
    }
    zdb::SeqWstring_var texts;
    CORBA::ULong n = 0;
    const CORBA::ULong id = server->remoteServerId;
    // The lambda receives the server reference and the error slot from CallRemote and fills texts
    // and n by reference. Calling out() first releases what the var held, so running the lambda
    // again would not leak an earlier answer.
    const CORBA::ULong status = CallRemote([&](ZUV::ZUVjavaserver::JavaServer_ptr s,
                                               zdb::DbErrorInfo_out e) {
      return s->DbFetchTableQualifiers(id, busOptions, parentName.in(), texts.out(), n, e);
    });
    // The var is tested for null before in(), which dereferences it. The same test guards the
    // answers in the exports below.
    n = texts.operator->() != nullptr ? Within(n, texts.in()) : 0;
    // State 1 means that a parent had qualifiers beneath it, and 2 that the tables may be listed.
    // A first request with a parent that finds three gives 1, and the next request with a parent
    // gives 2; a request without a parent gives 2 at once.
    server->qualifierState = parent != nullptr && n != 0 ? 1 : 2;
    if (n == 0 || status != 0) return DbErr_NoError;
    DbTableQualifier** list = NewRecords<DbTableQualifier>(n);
    for (CORBA::ULong i = 0; i < n; ++i) list[i]->name = Copy(texts[i]);
    *count = n;
    *qualifiers = list;
    return DbErr_NoError;
  } catch (...) {
    return Failure(u"DbFetchTableQualifiers", errorInfo, DbErr_RemoteRequestErrors,
                   server->localeName, DbErr_Unexpected);
  }
}

// Lists the tables under parent. The finished list is handed over only after every record is
// filled, so a failure midway can free it without the caller ever holding a dead pointer.
DRIVER_EXPORT int32_t DbFetchTableList(DbServerHandle* server, const DbFetchTableOptions* options,
                                       const DbTableQualifier* parent, uint16_t flag,
                                       DbTableInfo*** tables, uint32_t* count,
                                       DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbFetchTableList()", u"Leaving DbFetchTableList()");
  if (server == nullptr || options == nullptr || tables == nullptr || count == nullptr)
    return DbErr_InvalidArgument;
  // A request with a parent or a flag is answered with no error and untouched outputs until
  // qualifierState is 2. A plain request, with neither, goes to the server in any state.
  if (server->qualifierState != 2 && (parent != nullptr || flag != 0)) return DbErr_NoError;
  // Declared outside the try so that the catch block can free what has been built.
  DbTableInfo** list = nullptr;
  CORBA::ULong n = 0;
  try {
    const zdb::DbFetchTableOptions busOptions = BusOptions(*options);
    CORBA::WString_var parentName = Bus(parent != nullptr ? parent->name : nullptr);
    zdb::SeqDbTableInfos_var remote;
    const CORBA::ULong id = server->remoteServerId;
    const CORBA::ULong status = CallRemote([&](ZUV::ZUVjavaserver::JavaServer_ptr s,
                                               zdb::DbErrorInfo_out e) {
      return s->DbFetchTableList(id, busOptions, parentName.in(), flag != 0, remote.out(), n, e);
    });
    n = remote.operator->() != nullptr ? Within(n, remote.in()) : 0;
    // When there are no tables the caller receives a count of 0 and a null list.
    list = n != 0 ? NewRecords<DbTableInfo>(n) : nullptr;
    for (CORBA::ULong i = 0; i < n; ++i) {
      const zdb::DbTableInfo& r = remote[i];
      DbTableInfo* t = list[i];
      const uint32_t q = Within(r.nQualifiers, r.qualifiers);
      t->nQualifiers = q;
      t->qualifiers = CopyTexts(r.qualifiers, q);
      t->tableName = Copy(r.tableName);
      t->description = Copy(r.description);
      t->fullyQualifiedName = Copy(r.fullyQualifiedName);
      // The alias starts out as the table's name; the alias field of the answer is not read.
      t->alias = Copy(r.tableName);
      t->isFlat = r.isFlat ? 1 : 0;
      t->isLinkable = r.isLinkable ? 1 : 0;
      t->externalIndexes = Copy(r.externalIndexes);
      t->maintainPre9Behaviour = r.maintainPre9Behaviour ? 1 : 0;
      t->fileName = Copy(r.fileName);
      t->binaryDataLength = Within(r.binaryDataLength, r.binaryData);
      t->canFreeBinaryData = r.canFreeBinaryData ? 1 : 0;
      // The bytes are copied because the answer's buffer goes when remote does. The record then
      // points to memory of its own, so canFreeBinaryData becomes 1 whatever the server said. With
      // no bytes, the server's flag stands.
      if (t->binaryDataLength != 0) {
        auto* bytes = new unsigned char[t->binaryDataLength];
        std::copy_n(r.binaryData.get_buffer(), t->binaryDataLength, bytes);
        t->binaryData = bytes;
        t->canFreeBinaryData = 1;
      }
      t->tableType = r.tableType;
      // One empty description per qualifier keeps this array as long as qualifiers.
      t->qualifiersDescription = EmptyTexts(q);
    }
    *count = n;
    *tables = list;
    // The server's status is passed on as it is, and the outputs are set even when it is not 0.
    return static_cast<int32_t>(status);
  } catch (...) {
    FreeRecords(list, n);
    return Failure(u"DbFetchTableList", errorInfo, DbErr_RemoteReportedErrors, server->localeName,
                   DbErr_Unexpected);
  }
}

// Looks up a single table by name. A record is handed back whenever the call returns without an
// exception, and it keeps its constructed values if the server sent no table.
DRIVER_EXPORT int32_t DbFetchTableInfoEx(DbServerHandle* server, const char16_t* name,
                                         const DbFetchTableInfoOptions* options,
                                         DbTableInfo** table, DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbFetchTableInfoEx", u"Leaving DbFetchTableInfoEx()");
  if (server == nullptr || name == nullptr || options == nullptr || table == nullptr)
    return DbErr_InvalidArgument;
  try {
    CORBA::WString_var busName = Bus(name);
    zdb::DbFetchTableInfoOptions busOptions;
    busOptions.structSize = 0;
    // The same limit as in BusTable: a type above 7 is asked for as 0.
    busOptions.tableType = static_cast<zdb::DbTableType>(options->tableType <= 7 ? options->tableType : 0);
    zdb::DbTableInfo_var remote;
    const CORBA::ULong id = server->remoteServerId;
    const CORBA::ULong status = CallRemote([&](ZUV::ZUVjavaserver::JavaServer_ptr s,
                                               zdb::DbErrorInfo_out e) {
      return s->DbFetchTableInfoEx(id, busName.in(), busOptions, remote.out(), e);
    });
    // Held by a unique_ptr so that the record is freed if one of the copies below throws.
    auto t = std::make_unique<DbTableInfo>();
    if (remote.operator->() != nullptr) {
      const zdb::DbTableInfo& r = remote.in();
      const uint32_t q = Within(r.nQualifiers, r.qualifiers);
      t->nQualifiers = q;
      t->qualifiers = CopyTexts(r.qualifiers, q);
      t->fullyQualifiedName = Copy(r.fullyQualifiedName);
      t->tableName = Copy(r.tableName);
      t->description = Copy(r.description);
      t->alias = Copy(r.tableName);
      t->isLinkable = r.isLinkable ? 1 : 0;
      t->tableType = r.tableType;
      t->isFlat = r.isFlat ? 1 : 0;
    }
    *table = t.release();
    return static_cast<int32_t>(status);
  } catch (...) {
    // An error array from the server is answered here as a table that was not found, unlike in the
    // other exports.
    return Failure(u"DbFetchTableInfoEx", errorInfo, DbErr_TableNotFound, server->localeName,
                   DbErr_Unexpected);
  }
}

DRIVER_EXPORT int32_t DbFetchTableInfo(DbServerHandle* server, const char16_t* name,
                                       DbTableInfo** table, DbErrorInfo** errorInfo) {
  {
    // The inner block ends this frame before DbFetchTableInfoEx opens its own, so the two follow
    // each other instead of nesting.
    ExportFrame frame(__FILE__, u"In DbFetchTableInfo()", u"Leaving DbFetchTableInfo()");
  }
  DbFetchTableInfoOptions options;
  // The caller states no type here, so 0 is sent. Argument checks and error handling are left to
  // DbFetchTableInfoEx.
  options.tableType = 0;
  return DbFetchTableInfoEx(server, name, &options, table, errorInfo);
}

DRIVER_EXPORT int32_t DbFetchTableFields(DbServerHandle* server, DbTableInfo* table,
                                         uint32_t nValues, DbValue** values, void*,
                                         uint32_t* count, DbFieldInfo*** fields,
                                         DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbFetchTableFields()", u"Leaving DbFetchTableFields()");
  if (server == nullptr || table == nullptr || count == nullptr || fields == nullptr)
    return DbErr_InvalidArgument;
  // Values may be null only when none are announced; this refusal is traced, unlike the one above.
  if (nValues > 0 && values == nullptr) {
    XML_TRACE(u"Return DbErr_InvalidArgument in DbFetchTableFields()", kLogLevelError);
    return DbErr_InvalidArgument;
  }
  DbFieldInfo** list = nullptr;
  CORBA::ULong n = 0;
  try {
    // The table is described with its own type and flags, not in the form used for keys.
    const zdb::DbTableInfo busTable = BusTable(table, false);
    zdb::SeqDbParameterInfos parameters;
    zdb::DbValue value;
    SetDefaults(value);
    zdb::SeqDbFieldInfos_var remote;
    const CORBA::ULong id = server->remoteServerId;
    const CORBA::ULong status = CallRemote([&](ZUV::ZUVjavaserver::JavaServer_ptr s,
                                               zdb::DbErrorInfo_out e) {
      return s->DbFetchTableFields(id, busTable, nValues, parameters, value, n, remote.out(), e);
    });
    n = remote.operator->() != nullptr ? Within(n, remote.in()) : 0;
    list = n != 0 ? NewRecords<DbFieldInfo>(n) : nullptr;
    for (CORBA::ULong i = 0; i < n; ++i) {
      const zdb::DbFieldInfo& r = remote[i];
      DbFieldInfo* f = list[i];
      f->fieldKind = r.fieldKind;
      // The server's type also picks the size rule below: a string of 10 characters answers 22
      // bytes, while a field of another type with 8 bytes stays at 8.
      f->fieldType = r.fieldType;
      // Texts are counted in characters by the server, in bytes with a terminator here.
      f->nBytesInField = r.fieldType == zdb::stringValue ? r.nBytesInField * 2 + 2 : r.nBytesInField;
      f->attributes = r.attributes;
      f->precision = r.precision;
      f->description = Copy(r.description);
      f->name = Copy(r.name);
      f->expression = Copy(r.expression);
    }
    *count = n;
    *fields = list;
    return static_cast<int32_t>(status);
  } catch (...) {
    // By now n is the count the array was made with, or the array is still null and n does not
    // matter.
    FreeRecords(list, n);
    return Failure(u"DbFetchTableFields", errorInfo, DbErr_RemoteRequestErrors,
                   server->localeName, DbErr_Unexpected);
  }
}

DRIVER_EXPORT int32_t DbFetchTableParameters(DbServerHandle* server, DbTableInfo* table,
                                             uint32_t* count, DbParameterInfo*** parameters,
                                             DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbFetchTableParameters()", u"Leaving DbFetchTableParameters()");
  // Both outputs are cleared before the arguments are checked, so every early return leaves 0 and
  // null behind. Each pointer needs its own test here because the joint check comes afterwards.
  if (count != nullptr) *count = 0;
  if (parameters != nullptr) *parameters = nullptr;
  if (server == nullptr || table == nullptr || count == nullptr || parameters == nullptr)
    return DbErr_InvalidArgument;
  // Only a web service source is asked for parameters. Any other kind answers successfully that it
  // has none, without a remote call.
  if (server->dataSourceType != XMLDataSourceType_FromWebService) return DbErr_NoError;
  XML_TRACE(u"XmlDataSourceType: FromWebServices", 10);
  DbParameterInfo** list = nullptr;
  CORBA::ULong n = 0;
  try {
    const zdb::DbTableInfo busTable = BusTable(table, false);
    zdb::SeqDbParameterInfos_var remote;
    const CORBA::ULong id = server->remoteServerId;
    CallRemote([&](ZUV::ZUVjavaserver::JavaServer_ptr s, zdb::DbErrorInfo_out e) {
      return s->DbFetchTableParameters(id, busTable, n, remote.out(), e);
    });
    n = remote.operator->() != nullptr ? Within(n, remote.in()) : 0;
    if (n == 0) return DbErr_NoError;
    list = NewRecords<DbParameterInfo>(n);
    for (CORBA::ULong i = 0; i < n; ++i) {
      const zdb::DbParameterInfo& r = remote[i];
      DbParameterInfo* p = list[i];
      p->name = Copy(r.name);
      p->description = Copy(r.description);
      // The direction is fixed here and not taken from the answer.
      p->paramDirection = InputParameter;
      p->dataType = MapRemoteColumnType(r.dataType);
      p->nBytesInField = r.nBytesInField;
      p->attributes = r.attributes;
      p->precision = r.precision;
      p->nullable = r.nullable ? 1 : 0;
      p->allowMultipleValues = r.allowMultipleValues ? 1 : 0;
      p->allowRanges = r.allowRanges ? 1 : 0;
      p->allowDiscreteValues = r.allowDiscreteValues ? 1 : 0;
      p->isPartOfGroup = r.isPartOfGroup ? 1 : 0;
      p->groupNumber = r.groupNumber;
      p->isMutuallyExclusiveGroup = r.isMutuallyExclusiveGroup ? 1 : 0;
      p->isRadioButton = r.isRadioButton ? 1 : 0;
      p->isCheckBox = r.isCheckBox ? 1 : 0;
      // A record that comes without a default value gets one, since the code below writes through
      // the pointer.
      if (p->defaultValue == nullptr) p->defaultValue = new DbValue(unknownValue);
      const zdb::DbValue& d = r.defaultValue;
      const uint32_t type = MapRemoteColumnType(d.dataType);
      DbValue& v = *p->defaultValue;
      // The value is emptied and given its type before anything is read. If it is not a single
      // value, or the content does not match the type, the parameter keeps a typed default with no
      // value in it.
      v.clear();
      v.dataType = type;
      if (d.valueKind != zdb::DbSingleValueKind) continue;
      // Targets for reading the CORBA Any: the >>= operator returns false and gives no value when
      // the Any holds another type.
      CORBA::Double number = 0;
      const CORBA::WChar* text = nullptr;
      CORBA::Long whole = 0;
      // All three date and time types arrive as a double, which fromVariantTime turns into the
      // engine's form.
      if (type == dateValue || type == timeValue || type == datetimeValue) {
        if (d.value >>= number) {
          DbDateTime date;
          date.fromVariantTime(number);
          v.setSingleValue(type, &date, 1);
        }
      } else if (type == numberValue && (d.value >>= number)) {
        v.setSingleValue(type, &number, 1);
      } else if (type == int32sValue && (d.value >>= whole)) {
        // Copied into an int32_t so that the address passed on points to exactly that type,
        // whatever CORBA::Long is defined as.
        int32_t w = whole;
        v.setSingleValue(type, &w, 1);
      } else if ((type == stringValue || type == memoValue) && (d.value >>= text)) {
        // The Any still owns the text it gave out. The converted copy is a named variable so that
        // it lives until setSingleValue has returned.
        const std::u16string t = FromBusText(text);
        v.setSingleValue(type, const_cast<char16_t*>(t.c_str()), 1);
      }
    }
    *count = n;
    *parameters = list;
    return DbErr_NoError;
  } catch (...) {
    FreeRecords(list, n);
    return Failure(u"DbFetchTableParameters", errorInfo, DbErr_RemoteReportedErrors,
                   server->localeName, DbErr_Unexpected);
  }
}

// Asks how two tables are joined by keys. Either table may be null, and is then sent as a record
// of defaults.
DRIVER_EXPORT int32_t DbGetForeignKeyInfo(DbServerHandle* server, DbTableInfo* primaryTable,
                                          DbTableInfo* foreignTable, uint32_t* count,
                                          DbForeignKeyInfo*** keys, DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbGetForeignKeyInfo()", u"Leaving DbGetForeignKeyInfo()");
  if (server == nullptr || count == nullptr || keys == nullptr) return DbErr_InvalidArgument;
  DbForeignKeyInfo** list = nullptr;
  CORBA::ULong n = 0;
  try {
    const zdb::DbTableInfo primary = BusTable(primaryTable, true);
    // For a null table the flag makes no difference, because BusTable returns before reading it.
    const zdb::DbTableInfo foreign = BusTable(foreignTable, foreignTable != nullptr);
    zdb::SeqDbForeignKeyInfos_var remote;
    const CORBA::ULong id = server->remoteServerId;
    CallRemote([&](ZUV::ZUVjavaserver::JavaServer_ptr s, zdb::DbErrorInfo_out e) {
      return s->DbGetForeignKeyInfo(id, primary, foreign, n, remote.out(), e);
    });
    n = remote.operator->() != nullptr ? Within(n, remote.in()) : 0;
    *count = n;
    // No keys is a normal answer: count is already 0 and the list is set to null.
    if (n == 0) {
      *keys = nullptr;
      return DbErr_NoError;
    }
    list = NewRecords<DbForeignKeyInfo>(n);
    for (CORBA::ULong i = 0; i < n; ++i) {
      const zdb::DbForeignKeyInfo& r = remote[i];
      DbForeignKeyInfo* k = list[i];
      // These two numbers are the same for every key and do not come from the server.
      k->joinType = 512;
      k->linkOperator = 1024;
      k->primaryKeyName = Copy(r.primaryKeyName);
      k->foreignKeyName = Copy(r.foreignKeyName);
      // The link record must have been made by the DbForeignKeyInfo constructor, as it is used
      // without a check.
      DbTableLinkInfo* link = k->linkInfo;
      link->fromTableName = Copy(r.linkInfo.fromTableName);
      link->toTableName = Copy(r.linkInfo.toTableName);
      // The field names travel as one text each and are not taken apart.
      link->nFields = std::min<uint32_t>(r.linkInfo.nFields, kMaxLinkFields);
      // No sequence comes with nFields to cut it by, so the constant limits what is allocated
      // here: 2 gives two empty names on each side, and 5000 gives 1024.
      link->fromFieldNames = EmptyTexts(link->nFields);
      link->toFieldNames = EmptyTexts(link->nFields);
    }
    *keys = list;
    return DbErr_NoError;
  } catch (...) {
    // The count was written before the list was built, so the catch block sets it back to 0 lest
    // it announce records that were freed.
    FreeRecords(list, n);
    *count = 0;
    return Failure(u"DbGetForeignKeyInfo", errorInfo, DbErr_ForeignKeyErrors, server->localeName,
                   DbErr_Unexpected);
  }
}
