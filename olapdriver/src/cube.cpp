// The cube as tables: dimensions and hierarchies listed as tables, their levels as fields, the
// members of the deepest level asked for as records.
#include <cstring>
#include <memory>

#include "comptr.h"
#include "morlib.h"
#include "olapdriver.h"

// C linkage keeps the exported names unmangled, and default visibility keeps them exported even in
// a build that hides symbols.
#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

using namespace olap;
using namespace olapdriver;

namespace olapdriver {

namespace {

// DbFetchTableFields appends this marker to a level's name and PrepareRowset looks for it to
// choose the long name, so both must use the same text.
constexpr char16_t kLongSuffix[] = u"(long)";
// The width reported for a field in bytes, room for 127 UTF-16 units and a terminator. It is not a
// limit: DbReadFieldValue goes by the real length of the text.
constexpr uint32_t kFieldBytes = 256;

// The first failure skips the remaining steps and is what the caller gets. The intermediate
// holders release their objects on return; only `grouping` stays held.
HRESULT GroupingOf(IOlapView* view, int32_t g, ComPtr<IGrouping>& grouping) {
  ComPtr<IGroupingCollection> groupings;
  ComPtr<IGroupingItem> item;
  HRESULT hr = view->groupings(groupings.put());
  if (SUCCEEDED(hr)) hr = groupings->item(IntVariant(g), item.put());
  if (SUCCEEDED(hr)) hr = item->grouping(grouping.put());
  return hr;
}

// Walks from grouping 2 to its first cube and on to that cube's schema. Collections count from 1,
// hence item 1 for the first.
HRESULT DimensionsOf(IOlapView* view, ComPtr<IDimensionCollection>& dimensions) {
  ComPtr<IGrouping> grouping;
  ComPtr<ICubeCollection> cubes;
  ComPtr<ICubeEntry> entry;
  ComPtr<ICube> cube;
  ComPtr<ICubeSchema> schema;
  HRESULT hr = GroupingOf(view, 2, grouping);
  if (SUCCEEDED(hr)) hr = grouping->cubes(cubes.put());
  if (SUCCEEDED(hr)) hr = cubes->item(IntVariant(1), entry.put());
  if (SUCCEEDED(hr)) hr = entry->cube(cube.put());
  if (SUCCEEDED(hr)) hr = cube->schema(schema.put());
  if (SUCCEEDED(hr)) hr = schema->dimensions(dimensions.put());
  return hr;
}

// Works for any interface whose name() fills a BSTR. `name` is left unchanged when the call fails.
template <typename T>
HRESULT NameOf(T* object, std::u16string& name) {
  Bstr text;
  const HRESULT hr = object->name(text.put());
  if (SUCCEEDED(hr)) name = text.text();
  return hr;
}

// Appends (name, database.name) as the filter asks; true when the filter's table was found.
bool Offer(const OlapServerHandle& handle, const std::u16string& name, std::u16string_view filter,
           std::vector<TableEntry>& entries) {
  // With database "Sales" and name "Region" the full name is "Sales.Region". The filter has to
  // equal all of it, case included; "Region" alone does not match.
  TableEntry entry{name, handle.values.database + u"." + name};
  if (filter.empty()) {
    entries.push_back(std::move(entry));
    // False keeps the caller's walk going, which an unfiltered listing needs to reach the other
    // tables.
    return false;
  }
  if (entry.fullName != filter) return false;
  entries.push_back(std::move(entry));
  return true;
}

// The table object called `shortName`, searched in the groupings 2, 1 and 3.
bool FindTableObject(IOlapView* view, std::u16string_view shortName, ComPtr<ITableObject>& table) {
  // The first match in this order wins, and a dimension is compared before its own hierarchies. A
  // failing call ends the whole search instead of moving on to the next grouping.
  for (int32_t g : {2, 1, 3}) {
    ComPtr<IGrouping> grouping;
    int32_t count = 0;
    if (FAILED(GroupingOf(view, g, grouping)) || FAILED(grouping->count(&count))) return false;
    for (int32_t i = 1; i <= count; ++i) {
      ComPtr<IGroupingEntry> entry;
      ComPtr<IDimension> object;
      std::u16string name;
      if (FAILED(grouping->item(IntVariant(i), entry.put())) || FAILED(entry->object(object.put())) ||
          FAILED(NameOf(object.get(), name)))
        return false;
      // A dimension is not a table object itself, so its entry is asked for one; a hierarchy
      // converts directly below.
      if (name == shortName) return SUCCEEDED(entry->tableObject(table.put())) && table;
      ComPtr<IHierarchyCollection> hierarchies;
      int32_t nHierarchies = 0;
      if (FAILED(object->hierarchies(hierarchies.put())) || FAILED(hierarchies->count(&nHierarchies)))
        return false;
      for (int32_t t = 1; t <= nHierarchies; ++t) {
        ComPtr<IHierarchy> hierarchy;
        if (FAILED(hierarchies->item(IntVariant(t), hierarchy.put())) ||
            FAILED(NameOf(hierarchy.get(), name)))
          return false;
        if (name == shortName) {
          // The reference moves from one holder to the other: detach() gives it up without a
          // release and reset() takes it without adding one.
          table.reset(hierarchy.detach());
          return true;
        }
      }
    }
  }
  return false;
}

HRESULT LevelsOf(ITableObject* table, ComPtr<ILevelCollection>& levels, int32_t& count) {
  HRESULT hr = table->levels(levels.put());
  if (SUCCEEDED(hr)) hr = levels->count(&count);
  return hr;
}

// Frees the first `count` entries and then the array. Callers that stop partway pass the number
// already made.
void FreeTables(DbTableInfo** tables, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) delete tables[i];
  delete[] tables;
}

void FreeFields(DbFieldInfo** fields, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) delete fields[i];
  delete[] fields;
}

// Null means that an allocation failed, of the field or of its name; the unique_ptr then deletes
// the unfinished field. On success the caller owns it.
DbFieldInfo* MakeField(const std::u16string& name) {
  std::unique_ptr<DbFieldInfo> field(new (std::nothrow) DbFieldInfo);
  if (!field) return nullptr;
  field->fieldKind = DbFieldKind_Database;
  field->fieldType = stringValue;
  field->nBytesInField = kFieldBytes;
  field->name = CopyWideString(name.c_str());
  return field->name ? field.release() : nullptr;
}

// Strips spaces only, no tabs or line ends. For "  ab " the first kept index is 2 and the last is
// 3, so two characters remain; text of spaces alone gives an empty string.
std::u16string Trimmed(std::u16string_view text) {
  const size_t b = text.find_first_not_of(u' ');
  if (b == std::u16string_view::npos) return {};
  return std::u16string(text.substr(b, text.find_last_not_of(u' ') - b + 1));
}

// `levelItem` counts from 1, as the level collection does, while the positions in LevelEntry count
// from 0.
int32_t OpenMemberCursor(OlapRowset& rowset, std::u16string_view shortName, IOlapView* view,
                         int32_t levelItem) {
  ComPtr<ITableObject> table;
  if (!FindTableObject(view, shortName, table)) return DbErr_SourceUnavailable;
  ComPtr<ILevelCollection> levels;
  int32_t count = 0;
  ComPtr<ILevel> level;
  ComPtr<IMemberSet> members;
  ComPtr<IMemberSource> source;
  ComPtr<IMemberCursor> cursor;
  if (FAILED(LevelsOf(table.get(), levels, count)) ||
      FAILED(levels->item(IntVariant(levelItem), level.put())) ||
      FAILED(level->members(1, members.put())) || FAILED(members->source(source.put())) ||
      FAILED(source->cursor(cursor.put())) || !cursor)
    return DbErr_SourceUnavailable;
  // The rowset receives its two references only after every step has succeeded, so a failure
  // leaves both fields untouched. DbRowsetHandle's destructor releases them.
  rowset.tableObject = table.detach();
  rowset.cursor = cursor.detach();
  return DbErr_NoError;
}

}  // namespace

// Appends to `entries` without clearing it, each dimension followed by its hierarchies. A
// non-empty filter ends the walk at the first match. A failure may leave a partial list behind, so
// the callers here use the entries only on success.
int32_t ListTables(const OlapServerHandle& handle, std::u16string_view filter,
                   std::vector<TableEntry>& entries) {
  if (!handle.view) return DbErr_SourceUnavailable;
  ComPtr<IDimensionCollection> dimensions;
  int32_t count = 0;
  if (FAILED(DimensionsOf(handle.view, dimensions)) || FAILED(dimensions->count(&count)))
    return DbErr_SourceUnavailable;
  for (int32_t i = 1; i <= count; ++i) {
    ComPtr<IDimension> dimension;
    std::u16string name;
    if (FAILED(dimensions->item(IntVariant(i), dimension.put())) || FAILED(NameOf(dimension.get(), name)))
      return DbErr_SourceUnavailable;
    if (Offer(handle, name, filter, entries)) return DbErr_NoError;
    ComPtr<IHierarchyCollection> hierarchies;
    int32_t nHierarchies = 0;
    if (FAILED(dimension->hierarchies(hierarchies.put())) || FAILED(hierarchies->count(&nHierarchies)))
      return DbErr_SourceUnavailable;
    // A dimension of one hierarchy is that hierarchy; only several are tables of their own.
    if (nHierarchies == 1) continue;
    // A dimension "Time" with hierarchies "Fiscal" and "Calendar" gives three tables; with a
    // single hierarchy it gives just "Time".
    for (int32_t t = 1; t <= nHierarchies; ++t) {
      ComPtr<IHierarchy> hierarchy;
      if (FAILED(hierarchies->item(IntVariant(t), hierarchy.put())) ||
          FAILED(NameOf(hierarchy.get(), name)))
        return DbErr_SourceUnavailable;
      if (Offer(handle, name, filter, entries)) return DbErr_NoError;
    }
  }
  return DbErr_NoError;
}

int32_t FindTable(const OlapServerHandle& handle, std::u16string_view name, TableEntry& entry) {
  std::vector<TableEntry> entries;
  if (const int32_t status = ListTables(handle, name, entries)) return status;
  // ListTables reports success when the filter matches nothing, so the missing table shows only as
  // an empty list.
  if (entries.empty()) return DbErr_TableNotFound;
  entry = entries.front();
  return DbErr_NoError;
}

int32_t ListLevels(const OlapServerHandle& handle, std::u16string_view shortName,
                   std::vector<LevelEntry>& entries) {
  if (!handle.view) return DbErr_SourceUnavailable;
  ComPtr<ITableObject> table;
  if (!FindTableObject(handle.view, shortName, table)) return DbErr_SourceUnavailable;
  ComPtr<ILevelCollection> levels;
  int32_t count = 0;
  if (FAILED(LevelsOf(table.get(), levels, count))) return DbErr_SourceUnavailable;
  // The names are built from the position, not read from the cube: three levels of "Time" become
  // "Time, level 0" to "Time, level 2". PrepareRowset matches field names against the same
  // construction, so changing the format changes what queries must contain.
  for (int32_t k = 0; k < count; ++k)
    entries.push_back({std::u16string(shortName) + u", level " + Morlib206::SWCharStringConv::ToString(k), k});
  return DbErr_NoError;
}

DbTableInfo* MakeTableInfo(const OlapServerHandle& handle, const TableEntry& entry) {
  std::unique_ptr<DbTableInfo> table(new (std::nothrow) DbTableInfo);
  // A table without its `properties` counts as a failed allocation too. Null is the only failure
  // result, and the callers report it as DbErr_OutOfMemory.
  if (!table || !table->properties) return nullptr;
  table->tableName = CopyWideString(entry.shortName.c_str());
  table->fullyQualifiedName = CopyWideString(entry.fullName.c_str());
  table->qualifiers = new (std::nothrow) char16_t*[1];
  if (!table->tableName || !table->fullyQualifiedName || !table->qualifiers) return nullptr;
  table->qualifiers[0] = CopyWideString(handle.values.database.c_str());
  // The count becomes 1 only after slot 0 has been written, because the new array starts out
  // uninitialized.
  table->nQualifiers = 1;
  if (!table->qualifiers[0]) return nullptr;
  table->tableType = TableType_BaseTable;
  table->isFlat = 0;
  table->isLinkable = 0;
  return table.release();
}

// Turns the query's fields into bindings and opens a cursor on the deepest level among them. On
// failure the rowset keeps what it has so far, and its destructor frees it.
int32_t PrepareRowset(OlapRowset& rowset, const OlapServerHandle& handle,
                      const DbQueryDefinition& query) {
  const uint32_t n = query.nRequiredFields;
  // Without fields there is no cursor, and DbReadRecord answers with the end of data at once.
  if (n == 0) return DbErr_NoError;
  const DbFieldInfo* first = query.requiredFields ? query.requiredFields[0] : nullptr;
  if (!first || !first->table || !first->table->tableName) return DbErr_InvalidArgument;
  // The first field decides the table for the whole query; the tables of the other fields are not
  // looked at.
  const std::u16string tableName = first->table->tableName;
  std::vector<LevelEntry> levels;
  if (const int32_t status = ListLevels(handle, tableName, levels)) return status;
  // The trailing () sets every slot to null. With fieldCount set right after, the destructor can
  // run over all n slots even if the loop below stops early.
  rowset.bindings = new (std::nothrow) OlapFieldBinding*[n]();
  if (!rowset.bindings) return DbErr_OutOfMemory;
  rowset.fieldCount = n;
  for (uint32_t i = 0; i < n; ++i) {
    const DbFieldInfo* field = query.requiredFields[i];
    if (!field || !field->name) return DbErr_InvalidArgument;
    std::u16string name = field->name;
    uint16_t longName = 0;
    if (const size_t at = name.find(kLongSuffix); at != std::u16string::npos) {
      // "Time, level 1 (long)" becomes "Time, level 1 " here; the trim below removes the space
      // left behind so that the name can match a level.
      name.erase(at, std::char_traits<char16_t>::length(kLongSuffix));
      longName = 1;
    }
    name = Trimmed(name);
    const LevelEntry* level = nullptr;
    for (const LevelEntry& entry : levels)
      if (entry.name == name) {
        level = &entry;
        break;
      }
    if (!level) return DbErr_Unexpected;
    // The binding keeps the name as the query wrote it, long marker included, so binding by name
    // can tell the two fields of a level apart.
    rowset.bindings[i] = new (std::nothrow) OlapFieldBinding{field->name, level->position, longName};
    if (!rowset.bindings[i]) return DbErr_OutOfMemory;
    if (level->position > rowset.deepestLevel) rowset.deepestLevel = level->position;
  }
  // Fields on levels 0 and 2 give a deepest level of 2 and open collection item 3. One record per
  // deepest member is enough, since ReadMemberText climbs to the higher levels from there.
  if (rowset.deepestLevel >= 0)
    return OpenMemberCursor(rowset, tableName, handle.view, rowset.deepestLevel + 1);
  return DbErr_NoError;
}

// Finds the current record's member again by name and climbs to the ancestor on the field's level.
// DbReadRecord must have stored a member name first. `text` changes only on success.
int32_t ReadMemberText(const OlapRowset& rowset, const OlapFieldBinding& binding,
                       std::u16string& text) {
  if (!rowset.tableObject) return DbErr_Unexpected;
  Bstr name(rowset.currentMember);
  ComPtr<IMember> member;
  ComPtr<IMemberLevel> level;
  int32_t depth = 0;
  if (FAILED(rowset.tableObject->memberByName(name.get(), member.put())) || !member ||
      FAILED(member->level(level.put())) || !level || FAILED(level->depth(&depth)))
    return DbErr_Unexpected;
  // Depth counts from 1 and binding.level from 0: depth 3 and level 0 give two steps up. A
  // negative result means that the member lies above the field's level. The 64-bit types keep the
  // subtraction from overflowing.
  const int64_t steps = int64_t{depth} - (int64_t{binding.level} + 1);
  if (steps < 0) return DbErr_Unexpected;
  for (int64_t s = 0; s < steps; ++s) {
    ComPtr<IMember> parent;
    if (FAILED(member->parent(parent.put())) || !parent) return DbErr_Unexpected;
    // The child is released only now, after its parent has been obtained from it.
    member = std::move(parent);
  }
  Bstr value;
  const HRESULT hr = binding.longName ? member->longName(value.put()) : member->caption(value.put());
  if (FAILED(hr)) return DbErr_Unexpected;
  text = value.text();
  return DbErr_NoError;
}

}  // namespace olapdriver

// Frees everything the rowset gathered, including the handles given out by DbBindToField, so these
// must not be used once the rowset is closed. Slots never filled are null, which delete accepts.
DbRowsetHandle::~DbRowsetHandle() {
  if (bindings) {
    for (uint32_t i = 0; i < fieldCount; ++i) delete bindings[i];
    delete[] bindings;
  }
  for (DbFieldBinding* handle : fieldHandles) delete handle;
  if (tableObject) tableObject->Release();
  if (cursor) cursor->Release();
}

DRIVER_EXPORT int32_t DbFetchTableList(DbServerHandle* server, const DbFetchTableOptions*,
                                       const DbTableQualifier*, uint16_t flag,
                                       DbTableInfo*** tables, uint32_t* count, DbErrorInfo**) {
  if (!tables || !count) return DbErr_InvalidArgument;
  *tables = nullptr;
  *count = 0;
  if (!server) return DbErr_InvalidArgument;
  // A non-zero flag gives an empty list and success; the server is not asked.
  if (flag != 0) return DbErr_NoError;
  // Holders and containers in the body can throw std::bad_alloc; Guarded keeps that from crossing
  // the C interface and makes it a status.
  return Guarded([&] {
    std::vector<TableEntry> entries;
    if (const int32_t status = ListTables(*server, u"", entries)) return status;
    // The braces make each return an int32_t, as a lambda with a deduced return type needs the
    // same type in all its returns.
    if (entries.empty()) return int32_t{DbErr_NoError};
    const auto n = static_cast<uint32_t>(entries.size());
    auto** list = new (std::nothrow) DbTableInfo*[n]();
    if (!list) return int32_t{DbErr_OutOfMemory};
    // The list is filled locally and handed out only when complete. A failure at i = 2 frees
    // entries 0 and 1 and leaves the outputs null and zero.
    for (uint32_t i = 0; i < n; ++i) {
      list[i] = MakeTableInfo(*server, entries[i]);
      if (!list[i]) {
        // Nothing half-made reaches the engine.
        FreeTables(list, i);
        return int32_t{DbErr_OutOfMemory};
      }
    }
    *tables = list;
    *count = n;
    return int32_t{DbErr_NoError};
  });
}

DRIVER_EXPORT int32_t DbFetchTableInfo(DbServerHandle* server, const char16_t* name,
                                       DbTableInfo** table, DbErrorInfo**) {
  if (!table) return DbErr_InvalidArgument;
  *table = nullptr;
  if (!server || !name) return DbErr_InvalidArgument;
  return Guarded([&] {
    TableEntry entry;
    // The name is compared with full names, database part included; one that matches nothing comes
    // back as DbErr_TableNotFound.
    if (const int32_t status = FindTable(*server, name, entry)) return status;
    *table = MakeTableInfo(*server, entry);
    return *table ? int32_t{DbErr_NoError} : int32_t{DbErr_OutOfMemory};
  });
}

DRIVER_EXPORT int32_t DbFetchTableFields(DbServerHandle* server, DbTableInfo* table, uint32_t,
                                         DbValue**, void*, uint32_t* count, DbFieldInfo*** fields,
                                         DbErrorInfo**) {
  if (!count || !fields) return DbErr_InvalidArgument;
  *count = 0;
  *fields = nullptr;
  if (!server || !table || !table->tableName) return DbErr_InvalidArgument;
  return Guarded([&] {
    std::vector<LevelEntry> levels;
    // The levels are looked up by the table's short name, not by the qualified one.
    if (const int32_t status = ListLevels(*server, table->tableName, levels)) return status;
    if (levels.empty()) return int32_t{DbErr_NoError};
    // Each level yields two fields, its caption and its long name. Three levels give six fields,
    // and i = 3 is the long name of level 1.
    const auto n = static_cast<uint32_t>(levels.size() * 2);
    auto** list = new (std::nothrow) DbFieldInfo*[n]();
    if (!list) return int32_t{DbErr_OutOfMemory};
    for (uint32_t i = 0; i < n; ++i) {
      const LevelEntry& level = levels[i / 2];
      list[i] = MakeField(i % 2 == 0 ? level.name : level.name + u" " + kLongSuffix);
      if (!list[i]) {
        FreeFields(list, i);
        return int32_t{DbErr_OutOfMemory};
      }
    }
    *fields = list;
    *count = n;
    return int32_t{DbErr_NoError};
  });
}

DRIVER_EXPORT int32_t DbExecuteQuery(DbServerHandle* server, void*, const DbQueryDefinition* query,
                                     void*, const char16_t*, void*, DbRowsetHandle** rowset, void*,
                                     DbErrorInfo**) {
  if (!rowset) return DbErr_InvalidArgument;
  *rowset = nullptr;
  if (!server || !query) return DbErr_InvalidArgument;
  return Guarded([&] {
    auto* made = new (std::nothrow) OlapRowset;
    if (!made) return int32_t{DbErr_OutOfMemory};
    made->locale = server->locale;
    // Handed out even when the preparation fails: the engine closes it.
    *rowset = made;
    // A failing status can therefore come with a non-null rowset, which the caller still has to
    // pass to DbCloseRowset.
    return PrepareRowset(*made, *server, *query);
  });
}

DRIVER_EXPORT int32_t DbBindToField(DbRowsetHandle* rowset, const DbFieldBindingInfo* info,
                                    DbFieldBinding** fieldHandle, DbErrorInfo**) {
  if (!fieldHandle) return DbErr_InvalidArgument;
  *fieldHandle = nullptr;
  if (!rowset || !info) return DbErr_InvalidArgument;
  return Guarded([&] {
    // Stays null when no field matches. The call still succeeds and returns a handle, and
    // DbReadFieldValue then reports DbErr_Unexpected for it.
    OlapFieldBinding* selected = nullptr;
    if (info->bindingMethod == BindFieldByOrdinal) {
      const uint32_t index = info->fieldOrdinal - 1;  // ordinal 0 wraps past every field
      if (index < rowset->fieldCount && rowset->bindings) selected = rowset->bindings[index];
    } else if (info->bindingMethod == BindFieldByName) {
      // A null fieldName ends the loop before its first pass, so nothing is selected.
      for (uint32_t i = 0; info->fieldName && i < rowset->fieldCount && rowset->bindings; ++i) {
        if (rowset->bindings[i] && rowset->bindings[i]->fieldName == info->fieldName) {
          selected = rowset->bindings[i];
          break;
        }
      }
    } else {
      return int32_t{DbErr_Unexpected};
    }
    // Room is reserved before the handle is allocated, so the push_back below cannot throw and
    // lose it.
    rowset->fieldHandles.reserve(rowset->fieldHandles.size() + 1);
    auto* handle = new (std::nothrow) DbFieldBinding{selected};
    if (!handle) return int32_t{DbErr_OutOfMemory};
    rowset->fieldHandles.push_back(handle);
    *fieldHandle = handle;
    return int32_t{DbErr_NoError};
  });
}

// Moves the cursor and remembers the name of the member it stands on; the field values are fetched
// later, by DbReadFieldValue, from that name.
DRIVER_EXPORT int32_t DbReadRecord(DbRowsetHandle* rowset, uint32_t location, void*,
                                   const DbReadRecordOptions* options, DbErrorInfo**) {
  if (!rowset) return DbErr_InvalidArgument;
  // A query without fields opens no cursor: it has no records.
  if (!rowset->cursor) return DbErr_EndOfData;
  return Guarded([&] {
    IMemberCursor* cursor = rowset->cursor;
    HRESULT hr = S_OK;
    int16_t end = 0;
    switch (location) {
      case DbRead_FirstRecord:
        if (options && options->atStartOfRowset) {
          // A cursor already at the start is not moved, only asked whether it is at the end.
          hr = cursor->endAfterNext(&end);
        } else {
          hr = cursor->toFirst();
        }
        break;
      case DbRead_NextRecord:
        hr = cursor->toNext();
        // The move comes first and the end is asked for afterwards; after a failed move the
        // question is skipped.
        if (SUCCEEDED(hr)) hr = cursor->endAfterNext(&end);
        break;
      case DbRead_PrevRecord:
        hr = cursor->toPrevious();
        if (SUCCEEDED(hr)) hr = cursor->endAfterPrevious(&end);
        break;
      case DbRead_LastRecord:
        hr = cursor->toLast();
        break;
      default:
        return int32_t{DbErr_Unexpected};
    }
    if (FAILED(hr)) return int32_t{DbErr_Unexpected};
    // -1 is how COM writes a true 16-bit boolean. At the end currentMember keeps its earlier name,
    // as it is replaced only after a successful read.
    if (end == -1) return int32_t{DbErr_EndOfData};
    Bstr name;
    if (FAILED(cursor->currentName(name.put()))) return int32_t{DbErr_Unexpected};
    rowset->currentMember = name.text();
    return int32_t{DbErr_NoError};
  });
}

DRIVER_EXPORT int32_t DbReadFieldValue(DbRowsetHandle* rowset, DbFieldBinding* fieldHandle, void*,
                                       uint32_t, void** buffer, uint32_t* bufferSize, uint16_t*,
                                       uint32_t* valueType, uint32_t* bufferState, DbErrorInfo**) {
  if (!rowset || !fieldHandle || !buffer || !bufferSize) return DbErr_InvalidArgument;
  // This is a handle whose ordinal or name matched no field when it was bound.
  if (!fieldHandle->field) return DbErr_Unexpected;
  return Guarded([&] {
    std::u16string text;
    if (const int32_t status = ReadMemberText(*rowset, *fieldHandle->field, text)) return status;
    // Bytes including the terminator: 5 characters need 12. The sum is done in 64 bits because
    // *bufferSize holds only 32, and anything larger is refused.
    const uint64_t needed = (uint64_t{text.size()} + 1) * sizeof(char16_t);
    if (needed > UINT32_MAX) return int32_t{DbErr_OutOfMemory};
    // The state tells the caller where the text went: 2 for the buffer passed in, 0 for one newly
    // allocated here, whose size is then in *bufferSize.
    uint32_t state = 2;
    if (*buffer == nullptr || *bufferSize < needed) {
      auto* grown = new (std::nothrow) char16_t[text.size() + 1]();
      if (!grown) return int32_t{DbErr_OutOfMemory};
      *buffer = grown;
      *bufferSize = static_cast<uint32_t>(needed);
      state = 0;
    } else {
      // Clearing the whole buffer removes the rest of a longer earlier value and supplies the
      // terminator, since only the characters are copied below.
      std::memset(*buffer, 0, *bufferSize);
    }
    std::memcpy(*buffer, text.data(), text.size() * sizeof(char16_t));
    if (valueType) *valueType = stringValue;
    if (bufferState) *bufferState = state;
    return int32_t{DbErr_NoError};
  });
}

DRIVER_EXPORT int32_t DbCloseRowset(DbRowsetHandle* rowset, DbErrorInfo**) {
  // The destructor does all the cleaning up; a null rowset is accepted, as deleting null does
  // nothing.
  delete rowset;
  return DbErr_NoError;
}
