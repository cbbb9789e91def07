/*
 * Translates between the driver's own types and the records of the data server's bus interface,
 * and makes the calls that carry them. The column type mappings and CopyValueToRemote convert
 * single types and values, while the SetDefaults overloads fill whole records, the larger ones
 * calling the overloads for the records nested in them. CallJavaServer starts the server when no
 * reference is held, runs the given operation on it, and turns a thrown exception into an error
 * code with an error record. RaiseRemoteError turns such a record into a driver exception.
 */
#include "javaapi.h"

#include <cstring>
#include <new>

#include "logger.h"
#include "plat/oleconv.h"

// Numbers up to 18 are the same on both sides except 12 and 13, which both become memoValue. From
// 19 on each number is matched by name, and anything past 21 becomes unknownValue.
uint32_t MapRemoteColumnType(uint32_t remoteType) {
  if (remoteType <= 11) return remoteType;
  if (remoteType == 12 || remoteType == 13) return memoValue;
  if (remoteType <= 18) return remoteType;
  switch (remoteType) {
    case 19: return pointerValue;
    case 20: return interfacePtrValue;
    case 21: return sameAsInputValue;
    default: return unknownValue;
  }
}

// Not an exact inverse of MapRemoteColumnType: 12 and 13 go out unchanged, yet either one coming
// back is read as memoValue. Types without a match go out as 22, which the other direction reads
// as unknownValue.
uint32_t MapToRemoteType(uint32_t driverType) {
  if (driverType <= 18) return driverType;
  switch (driverType) {
    case pointerValue: return 19;
    case interfacePtrValue: return 20;
    case sameAsInputValue: return 21;
    default: return 22;
  }
}

// Returns a new copy that the caller must delete, or null when nothing matches or the allocation
// fails. A null names array is accepted only with a count of 0, and then nothing can match.
DbProperty* CJavaApi::findTabProperty(const DbPropertyCollection* collection,
                                      const char16_t* const* names, uint32_t count) const {
  if (names == nullptr && count != 0) {
    if (LoggerAssertsOn()) {
      LogAssert("\\dbcomponents\\javadbdll\\common\\src\\javaapi", __LINE__, "names != NULL");
    }
    return nullptr;
  }
  if (collection == nullptr) return nullptr;
  DbPropertyCollection tabs;
  collection->mergeChildrenOf(&tabs, u"PropInfo_TabProperties");
  // When the merge yields no tab properties, the collection itself is searched instead.
  const DbPropertyCollection& searched = tabs.nProperties > 0 ? tabs : *collection;
  // Walks from the last property to the first, so the latest match wins whatever the order of
  // names: with properties A, B, A and names {B, A}, index 2 is returned. Testing before
  // decrementing keeps the unsigned index from wrapping when there are no properties.
  for (uint32_t i = searched.nProperties; i-- > 0;) {
    const DbProperty* p = searched.properties[i];
    if (p == nullptr || p->propertyName == nullptr || p->propertyName[0] == 0) continue;
    for (uint32_t n = 0; n < count; ++n) {
      if (names[n] != nullptr && CompareNoCase(p->propertyName, names[n]) == 0) {
        // A copy is needed because the property found may belong to tabs, which is destroyed on
        // return.
        return new (std::nothrow) DbProperty(*p);
      }
    }
  }
  return nullptr;
}

namespace {

// Each call allocates a fresh string, and the record member or WString_var it is assigned to takes
// ownership and frees it. One result must therefore not be shared between two members. Empty text
// is used because a CORBA string may not be null when it is sent.
CORBA::WChar* EmptyText() { return CORBA::wstring_dup(L""); }

// Copies the bytes out instead of casting the pointer, so the datum need not be aligned for T. It
// must hold at least sizeof(T) bytes.
template <typename T>
T Datum(const void* datum) {
  T v{};
  std::memcpy(&v, datum, sizeof(T));
  return v;
}

}  // namespace

void SetDefaults(zdb::DbValue& v) {
  // Values in an any need the broker's text conversions, which exist once it runs.
  objectbus::Orb();
  v.structSize = 0;
  v.valueKind = zdb::DbSingleValueKind;
  v.dataType = zdb::stringValue;
  v.value <<= CORBA::Any::from_wstring(L"", 0);
}

// A null value or null datum is sent as the default, an empty string. Otherwise the C++ type
// inserted into the any fixes the type the receiver sees, so each case must read the datum at its
// exact width.
void CopyValueToRemote(zdb::DbValue& remote, const ::DbValue* value) {
  if (value == nullptr || value->value == nullptr) {
    SetDefaults(remote);
    return;
  }
  objectbus::Orb();
  remote.structSize = 0;
  // Kinds above 5 are sent as 0, so a number out of range is not cast into the bus enumeration.
  remote.valueKind = static_cast<zdb::DbValueKind>(value->valueKind <= 5 ? value->valueKind : 0);
  remote.dataType = static_cast<zdb::DbValueType>(MapToRemoteType(value->dataType));
  if (value->valueKind != DbSingleValueKind) {
    // Only a single datum has a form on the bus; a range or a list is not read as one.
    CORBA::WString_var text = EmptyText();
    // The insertion copies the text, so the WString_var still frees its own string afterwards.
    remote.value <<= CORBA::Any::from_wstring(text.in(), 0);
    return;
  }
  const void* d = value->value;
  CORBA::Any& any = remote.value;
  switch (value->dataType) {
    case int8sValue:
    case int8uValue: {
      // One character made of the value's byte: the text ends where the value ends.
      const char text[2] = {Datum<char>(d), 0};
      any <<= CORBA::Any::from_string(text, 0);
      break;
    }
    case int16sValue: any <<= Datum<CORBA::Short>(d); break;
    case int16uValue: any <<= Datum<CORBA::UShort>(d); break;
    case int32sValue: any <<= Datum<CORBA::Long>(d); break;
    case int32uValue: any <<= Datum<CORBA::ULong>(d); break;
    case numberValue: any <<= Datum<CORBA::Double>(d); break;
    case booleanValue:
      // CORBA needs the from_boolean wrapper because Boolean may share its C++ type with other
      // small types, which would leave a plain insertion ambiguous.
      any <<= CORBA::Any::from_boolean(Datum<unsigned char>(d) != 0);
      break;
    case dateValue:
    case timeValue:
    case datetimeValue:
      // The three kinds share one datum layout and travel as a double; only dataType tells the
      // receiver which of them it is.
      any <<= static_cast<CORBA::Double>(static_cast<const DbDateTime*>(d)->toVariantTime());
      break;
    case stringValue: {
      // The datum is read up to its terminating zero, so it must have one.
      CORBA::WString_var text =
          objectbus::ToBusText(std::u16string_view(static_cast<const char16_t*>(d)));
      // The broker copies a value of an any only when every character lies in the basic
      // plane; one beyond it would throw out of the copy. Such a character goes as U+FFFD.
      for (CORBA::WChar* c = text.inout(); *c != 0; ++c)
        if (static_cast<uint32_t>(*c) > 0xFFFFu) *c = 0xFFFD;
      any <<= CORBA::Any::from_wstring(text.in(), 0);
      break;
    }
    case decimalValue:
      // The server reads a float; it gets the decimal's value, not its first bytes.
      any <<= static_cast<CORBA::Float>(plat::DecimalToDouble(Datum<plat::Decimal>(d)));
      break;
    case int64sValue: any <<= Datum<CORBA::LongLong>(d); break;
    case int64uValue: any <<= Datum<CORBA::ULongLong>(d); break;
    // Other types carry empty text, though dataType set above still names the mapped type.
    default: {
      CORBA::WString_var text = EmptyText();
      any <<= CORBA::Any::from_wstring(text.in(), 0);
      break;
    }
  }
}

void SetDefaults(zdb::DbParameterInfo& p) {
  p.structSize = 0;
  p.name = EmptyText();
  p.description = EmptyText();
  p.paramDirection = zdb::UnknownParameterDirection;
  p.dataType = zdb::stringValue;
  p.nBytesInField = 0;
  p.attributes = 0;
  p.precision = 0;
  p.nullable = true;
  p.allowMultipleValues = true;
  p.allowRanges = true;
  SetDefaults(p.defaultValue);
  p.allowDiscreteValues = true;
  p.isPartOfGroup = true;
  p.groupNumber = 0;
  p.isMutuallyExclusiveGroup = false;
  p.isRadioButton = false;
  p.isCheckBox = false;
}

void SetDefaults(zdb::DbTableInfo& t) {
  t.structSize = 0;
  t.tableName = EmptyText();
  t.description = EmptyText();
  t.fullyQualifiedName = EmptyText();
  t.nQualifiers = 0;
  t.qualifiers.length(0);
  t.tableType = zdb::TableType_BaseTable;
  t.alias = EmptyText();
  t.isFlat = false;
  t.isLinkable = false;
  t.externalIndexes = EmptyText();
  t.maintainPre9Behaviour = false;
  t.fileName = EmptyText();
  // The sequence length and binaryDataLength are set to agree; code that replaces the data must
  // update both.
  t.binaryData.length(1);
  t.binaryData[0] = 0x41;
  t.binaryDataLength = 1;
  t.canFreeBinaryData = true;
  t.qualifiersDescription = EmptyText();
}

void SetDefaults(zdb::DbFieldInfo& f) {
  f.structSize = 0;
  SetDefaults(f.table);
  f.fieldKind = zdb::DbFieldKind_Database;
  f.name = EmptyText();
  f.expression = EmptyText();
  f.summaryOp = zdb::NoOp;
  f.description = EmptyText();
  f.fieldType = zdb::stringValue;
  f.nBytesInField = 0;
  f.attributes = 0;
  f.precision = 0;
}

void SetDefaults(zdb::DbSortFieldInfo& s) {
  s.structSize = 0;
  SetDefaults(s.field);
  s.ascending = true;
}

void SetDefaults(zdb::DbGroupFieldInfo& g) {
  g.structSize = 0;
  SetDefaults(g.field);
}

void SetDefaults(zdb::DbTopNInfo& t) {
  t.structSize = 0;
  SetDefaults(t.groupField);
  SetDefaults(t.summaryField);
  t.doTopN = false;
  t.numToDo = 0;
  t.includeTies = false;
  t.includeOthers = false;
}

void SetDefaults(zdb::DbFetchTableOptions& o) {
  o.structSize = 0;
  o.includeBaseTable = o.includeView = o.includeSystemTable = false;
  o.includeSynonym = o.includeStoredProcedure = o.includeAlias = false;
  o.maxNTables = 0;
  o.matchTableName = EmptyText();
  o.matchOwnerName = EmptyText();
  o.countNTablesFirst = false;
  o.nTablesThreshold = 0;
}

void SetDefaults(zdb::DbQueryOptions& o) {
  o.structSize = 0;
  // A caller that wants a different limit must overwrite this after calling SetDefaults.
  o.maxRecordsToRead = 50;
  o.asyncExecution = false;
  o.scrollableCursorRequired = false;
  o.bookmarksRequired = false;
  o.rangeInfoAddedFromLinkInfo = false;
  // A reference, so the assignments below land in the options record itself.
  zdb::DbQueryModifications& m = o.queryMods;
  m.overrideFrom = m.overrideWhere = m.overrideOrderBy = false;
  m.fromPrefix = EmptyText();
  m.fromSuffix = EmptyText();
  m.wherePrefix = EmptyText();
  m.whereSuffix = EmptyText();
  m.orderByPrefix = EmptyText();
  m.orderBySuffix = EmptyText();
  o.useRobustPlan = false;
  o.maintainPre9Behaviour = false;
  o.linkOrderingEnforced = false;
}

void SetDefaults(zdb::DbFieldRangeNode& n) {
  n.structSize = 0;
  n.nodeKind = zdb::DbFieldRange_UnknownNode;
  n.rangeNodes = EmptyText();
  n.rangeInfo.structSize = 0;
  SetDefaults(n.rangeInfo.field);
  n.rangeInfo.selectionOperator = zdb::dbSelectIfEqual;
  SetDefaults(n.rangeInfo.value);
}

void SetDefaults(zdb::SeqWstring& s) { s.length(0); }

namespace {

// The caller owns the record; assigning it to a DbErrorInfo_var hands it over and frees the one
// held before.
zdb::DbErrorInfo* FailureRecord(std::u16string_view text) {
  auto* record = new zdb::DbErrorInfo();
  record->errCode = zdb::DbErr_Unexpected;
  record->errmsg = objectbus::ToBusText(text);
  record->nativeCode = 0;
  return record;
}

}  // namespace

// Returns the operation's own code when the call completes, otherwise DbErr_Unexpected with a
// record in error explaining why. A failed call is not retried here.
CORBA::ULong CallJavaServer(const RemoteOperation& operation, zdb::DbErrorInfo_var& error) {
  constexpr CORBA::ULong kFailed = zdb::DbErr_Unexpected;
  if (g_javaServerRef.empty()) {
    CJavaServer* holder = GetJavaServer();
    // A result of 0 means the start failed; the slot is passed in to receive the new reference.
    if (holder->startServer(g_javaServerRef, kXmlSessionClass, kXmlDataSourceKind,
                            kXmlDriverFile) == 0) {
      error = FailureRecord(u"The data server could not be started");
      return kFailed;
    }
  }
  // Our own counted copy: another thread may empty or refill the slot while we call.
  ZUV::ZUVjavaserver::JavaServer_var server = g_javaServerRef.get();
  // The slot may have been emptied since it was tested or filled above, so the copy is what gets
  // checked.
  if (CORBA::is_nil(server)) {
    error = FailureRecord(u"The data server could not be reached");
    return kFailed;
  }
  try {
    return operation(server.in(), error.out());
  } catch (const CORBA::Exception& e) {
    // Names the reference this call used, since the slot may by now hold a newer one from another
    // thread. Once the slot is empty, the next call starts the server again.
    g_javaServerRef.clearIf(server.in());
    error = FailureRecord(objectbus::DescribeException(e));
  } catch (...) {
    g_javaServerRef.clearIf(server.in());
    error = FailureRecord(u"The call to the data server failed");
  }
  return kFailed;
}

// Does nothing for DbErr_NoError, so it can be called after an operation whether or not it failed.
void RaiseRemoteError(const zdb::DbErrorInfo& error) {
  if (error.errCode == zdb::DbErr_NoError) return;
  throw PushError(objectbus::FromBusText(error.errmsg.in()), error.nativeCode);
}
