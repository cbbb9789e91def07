// The record cache and the values written into the engine's buffers, on rowsets filled by hand
// (no data server: the batches are the cache's own).
#include <cstring>

#include "plat/globalmem.h"
#include "xmltestsupport.h"

using namespace xmltest;

namespace {

// type is the kind of value on the bus and bytes the size the column claims. Neither is checked
// here against the values a batch later brings, so a test can pair a column with a value of
// another kind.
struct Column {
  std::u16string name;
  zdb::col_type type;
  uint32_t bytes;
};

// A rowset whose columns and first batch are set by the test.
class HandRowset {
 public:
  // Sets up the handle without a query: the fields get their defaults first, then the members the
  // tests need, and setColumns passes them to the cache. The description differs from the name, so
  // a test can see which of the two ends up where.
  explicit HandRowset(const std::vector<Column>& columns) {
    handle_ = new DbRowsetHandle();
    handle_->m_pRowset = new CRowset();
    zdb::SeqDbFieldInfos fields;
    fields.length(static_cast<CORBA::ULong>(columns.size()));
    for (CORBA::ULong i = 0; i < fields.length(); ++i) {
      SetDefaults(fields[i]);
      fields[i].name = objectbus::ToBusText(columns[i].name);
      fields[i].description = objectbus::ToBusText(columns[i].name + u" described");
      fields[i].fieldType = static_cast<zdb::DbValueType>(columns[i].type);
      fields[i].nBytesInField = columns[i].bytes;
    }
    handle_->m_pRowset->setColumns(fields.length(), fields);
  }
  ~HandRowset() { delete handle_; }

  // Copies the rows into a bus sequence and hands it to the cache, which owns it from then on:
  // nothing here deletes it. The sequence and each row must get their length before elements are
  // set, since indexing does not grow them. With end set, a read past the last row needs no
  // server.
  void batch(const std::vector<std::vector<zdb::datum_value>>& rows, bool end) {
    auto* seq = new zdb::SeqRowData();
    seq->length(static_cast<CORBA::ULong>(rows.size()));
    for (CORBA::ULong r = 0; r < seq->length(); ++r) {
      (*seq)[r].length(static_cast<CORBA::ULong>(rows[r].size()));
      for (CORBA::ULong c = 0; c < rows[r].size(); ++c) (*seq)[r][c] = rows[r][c];
    }
    handle_->m_pRowset->takeBatch(seq, seq->length(), end);
  }
  DbRowsetHandle* handle() { return handle_; }
  CRowset& cache() { return *handle_->m_pRowset; }

 private:
  DbRowsetHandle* handle_;
};

zdb::datum_value Int(int32_t v) {
  zdb::datum_value d;
  d.s32(v);
  return d;
}

zdb::datum_value Text(std::u16string_view t) {
  zdb::datum_value d;
  d.text(objectbus::ToBusText(t));
  return d;
}

// occurence counts from 0 among the columns of that name. A binding comes back even when status
// reports a missing column, so the caller frees it in either case.
DbFieldBinding* BindByName(DbRowsetHandle* r, const char16_t* name, uint32_t occurence,
                           int32_t& status) {
  DbFieldBindingInfo info;
  info.bindingMethod = BindFieldByName;
  info.fieldName = const_cast<char16_t*>(name);
  info.occurence = occurence;
  DbFieldBinding* b = nullptr;
  status = DbBindToField(r, &info, &b, nullptr);
  return b;
}

// The odd initial values of status, isNull, type and owner are ones no successful read in these
// tests yields, so an output that the driver did not write shows up in a check.
struct Read {
  int32_t status = -1;
  void* buffer = nullptr;
  uint32_t size = 0;
  uint16_t isNull = 9;
  uint32_t type = 999;
  uint32_t owner = 9;
};

// One value into a buffer of the driver's (none given) or into `own`.
Read ReadValue(DbRowsetHandle* r, DbFieldBinding* b, uint32_t wanted, void* own = nullptr,
               uint32_t ownSize = 0) {
  Read out;
  out.buffer = own;
  out.size = ownSize;
  out.status = DbReadFieldValue(r, b, nullptr, wanted, &out.buffer, &out.size, &out.isNull,
                                &out.type, &out.owner, nullptr);
  return out;
}

void Release(const Read& v) {
  // An owner of 0 means the driver made the buffer and the caller frees it; with 2 the value is in
  // the caller's own. A blob is a global memory block and goes back through globalFree, the others
  // through DbFreeFieldValue; the two must not be mixed.
  if (v.owner != 0 || v.buffer == nullptr) return;
  if (v.type == blobValue) {
    plat::globalFree(v.buffer);
  } else {
    DbFreeFieldValue(v.buffer);
  }
}

}  // namespace

TEST(RecordCache, ReadsMoveThroughTheBatchAndEndWithoutAnotherCall) {
  HandRowset r({{u"n", zdb::ct_int32s, 4}});
  r.batch({{Int(1)}, {Int(2)}}, true);
  DbRowsetHandle* h = r.handle();
  EXPECT_EQ(DbReadRecord(h, DbRead_FirstRecord, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(r.cache().m_position, 0);
  for (uint32_t move : {3u, 4u, 5u}) {
    // The refused moves must not shift the position, or the next read would skip a record.
    EXPECT_EQ(DbReadRecord(h, move, nullptr, nullptr, nullptr), DbErr_NotImplemented);
    EXPECT_EQ(r.cache().m_position, 0);
  }
  EXPECT_EQ(DbReadRecord(h, 7, nullptr, nullptr, nullptr), 0);  // any other move reads on
  EXPECT_EQ(r.cache().m_position, 1);
  EXPECT_EQ(DbReadRecord(h, DbRead_NextRecord, nullptr, nullptr, nullptr), DbErr_EndOfData);
  EXPECT_EQ(DbReadRecord(h, 0, nullptr, nullptr, nullptr), DbErr_EndOfData);
  // A rowset is read once.
  EXPECT_EQ(DbReadRecord(h, DbRead_FirstRecord, nullptr, nullptr, nullptr), DbErr_CannotRestart);
  EXPECT_EQ(DbReadRecord(nullptr, DbRead_NextRecord, nullptr, nullptr, nullptr), DbErr_InvalidArgument);
}

TEST(RecordCache, NoRecordsMeansTheEndAndNoValue) {
  HandRowset r({{u"n", zdb::ct_int32s, 4}});
  r.batch({}, true);
  EXPECT_EQ(DbReadRecord(r.handle(), DbRead_FirstRecord, nullptr, nullptr, nullptr), DbErr_EndOfData);
  int32_t status = 0;
  DbFieldBinding* b = BindByName(r.handle(), u"n", 0, status);
  // There is no current record to read a value of.
  EXPECT_EQ(ReadValue(r.handle(), b, 4).status, DbErr_Unexpected);
  DbFreeFieldBinding(b);
}

TEST(RecordCache, RowsShorterThanTheColumnsAndCountsBeyondTheRowsAreNeverRead) {
  HandRowset r({{u"a", zdb::ct_int32s, 4}, {u"b", zdb::ct_int32s, 4}});
  auto* seq = new zdb::SeqRowData();
  seq->length(1);
  (*seq)[0].length(1);
  (*seq)[0][0] = Int(5);
  // The server claims 40 rows in a batch of one.
  r.cache().takeBatch(seq, 40, true);
  // The count is limited to the rows really in the batch, so the claimed 40 cannot move the
  // position past the first one.
  EXPECT_EQ(r.cache().m_recordCount, 1);
  ASSERT_EQ(DbReadRecord(r.handle(), DbRead_FirstRecord, nullptr, nullptr, nullptr), 0);
  int32_t status = 0;
  DbFieldBinding* b = BindByName(r.handle(), u"b", 0, status);
  // Column b is valid but the row ends before it, which gives DbErr_Unexpected; the index 9 below
  // is past the columns and gives DbErr_InvalidArgument.
  EXPECT_EQ(ReadValue(r.handle(), b, 4).status, DbErr_Unexpected);
  DbFieldBinding* past = BindByName(r.handle(), u"a", 0, status);
  past->columnIndex = 9;  // an ordinal past the columns
  EXPECT_EQ(ReadValue(r.handle(), past, 4).status, DbErr_InvalidArgument);
  EXPECT_EQ(DbReadRecord(r.handle(), DbRead_NextRecord, nullptr, nullptr, nullptr), DbErr_EndOfData);
  DbFreeFieldBinding(b);
  DbFreeFieldBinding(past);
}

TEST(FieldBinding, ByNameAndOccurrenceWithoutRegardToCase) {
  HandRowset r({{u"A", zdb::ct_int32s, 4}, {u"b", zdb::ct_int32s, 4}, {u"a", zdb::ct_number, 8}});
  int32_t status = 0;
  // The name matches A at index 0 and a at index 2; occurrence 1 is the second match, hence 2.
  // Occurrence 2 would need a third one.
  DbFieldBinding* second = BindByName(r.handle(), u"a", 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(second->columnIndex, 2);
  EXPECT_EQ(second->bound, 1u);
  DbFieldBinding* missing = BindByName(r.handle(), u"a", 2, status);
  EXPECT_EQ(status, DbErr_NoSuchColumn);
  ASSERT_NE(missing, nullptr);  // handed out all the same
  // A missing column leaves index 0, which is also a valid column, so a caller must go by the
  // status and not by the index.
  EXPECT_EQ(missing->columnIndex, 0);

  DbFieldBindingInfo byOrdinal;
  byOrdinal.bindingMethod = BindFieldByOrdinal;
  // Ordinals count from 1, so 3 is the column at index 2.
  byOrdinal.fieldOrdinal = 3;
  byOrdinal.fieldType = numberValue;
  byOrdinal.clientBufferSize = 8;
  DbFieldBinding* plain = nullptr;
  EXPECT_EQ(DbBindToField(r.handle(), &byOrdinal, &plain, nullptr), 0);
  EXPECT_EQ(plain->columnIndex, 2);
  EXPECT_EQ(plain->bound, 0u);
  EXPECT_EQ(r.cache().m_columns[2].m_usingClientBuffer, 0);
  uint16_t uses = 9;
  DbFieldBinding* ex = nullptr;
  EXPECT_EQ(DbBindToFieldEx(r.handle(), &byOrdinal, &uses, &ex, nullptr), 0);
  EXPECT_EQ(ex->bound, 1u);
  EXPECT_EQ(uses, 1);  // a number needs no buffer of the engine's
  // A text whose size is not the column's is not read into the engine's buffer.
  byOrdinal.fieldOrdinal = 1;
  byOrdinal.fieldType = stringValue;
  byOrdinal.clientBufferSize = 40;
  DbFieldBinding* text = nullptr;
  EXPECT_EQ(DbBindToFieldEx(r.handle(), &byOrdinal, &uses, &text, nullptr), 0);
  EXPECT_EQ(uses, 0);
  EXPECT_EQ(DbBindToField(nullptr, &byOrdinal, &text, nullptr), DbErr_InvalidArgument);
  for (DbFieldBinding* b : {second, missing, plain, ex, text}) DbFreeFieldBinding(b);
}

TEST(FieldValues, EveryKindOfValueInTheEnginesForm) {
  zdb::datum_value s8, u8, s16, u16, u32, number, currency, boolean, date, time, dateTime, memo,
      blob, null, unknown;
  s8.s8(static_cast<CORBA::Char>(-5));
  u8.u8(static_cast<CORBA::Char>(200));
  s16.s16(-300);
  // The bus members are signed, so large unsigned values travel as their bit pattern: 60000 goes
  // as 60000 - 65536 = -5536 and 3000000000 as -1294967296. The driver must give them back as
  // unsigned, which the expected table checks.
  u16.u16(static_cast<CORBA::Short>(60000));
  u32.u32(static_cast<CORBA::Long>(3000000000u));
  number.number(2.5);
  currency.currency(1.25);
  boolean._cxx_bool(true);
  date.date(zdb::datetime_value{2004, 2, 15, 0});  // months count from 0 on the bus
  // 45296789 milliseconds are 12 * 3600 + 34 * 60 + 56 = 45296 seconds and 789 over, that is
  // 12:34:56; the expected values have no milliseconds.
  time.time(zdb::datetime_value{0, 0, 0, 45296789});
  dateTime.datetime(zdb::datetime_value{1999, 11, 31, 45296789});
  memo.p_memo(objectbus::ToBusText(u"a longer memo text"));
  zdb::SeqOctet octets;
  octets.length(10);
  for (CORBA::ULong i = 0; i < 10; ++i) octets[i] = static_cast<CORBA::Octet>(i + 1);
  blob.blob(octets);
  null.null(true);
  unknown.unknown(3);
  // The order matters: the first eleven line up with the expected table, and 11 to 14 are read by
  // number after it.
  const std::vector<zdb::datum_value> row = {s8, u8, s16, u16, u32, number, currency, boolean,
                                             date, time, dateTime, memo, blob, null, unknown};
  std::vector<Column> columns;
  for (size_t i = 0; i < row.size(); ++i)
    columns.push_back({u"c" + plat::Utf8ToUtf16(std::to_string(i)), row[i]._d(), 8});
  HandRowset r(columns);
  r.batch({row}, true);
  ASSERT_EQ(DbReadRecord(r.handle(), DbRead_FirstRecord, nullptr, nullptr, nullptr), 0);

  // Binds the column by ordinal, one above its index, and reads it with no buffer and a size of 0.
  // The binding is freed at once, so the value returned must not depend on it; the caller releases
  // the value.
  auto read = [&](size_t column) {
    DbFieldBindingInfo info;
    info.fieldOrdinal = static_cast<uint32_t>(column + 1);
    DbFieldBinding* b = nullptr;
    EXPECT_EQ(DbBindToField(r.handle(), &info, &b, nullptr), 0);
    // No buffer of the engine's and no size wanted: the driver makes one big enough.
    Read v = ReadValue(r.handle(), b, 0);
    DbFreeFieldBinding(b);
    EXPECT_EQ(v.status, 0);
    return v;
  };
  struct Expect {
    uint32_t type;
    std::vector<uint8_t> bytes;
  };
  auto bytesOf = [](auto value) {
    std::vector<uint8_t> b(sizeof value);
    std::memcpy(b.data(), &value, sizeof value);
    return b;
  };
  // Currency is held as an integer of ten-thousandths, so 1.25 is 12500. A boolean takes 16 bits.
  // The bus month 2 becomes 3 and 11 becomes 12, since DbDateTime counts months from 1.
  const Expect expected[] = {
      {int8sValue, bytesOf(int8_t{-5})},
      {int8uValue, bytesOf(uint8_t{200})},
      {int16sValue, bytesOf(int16_t{-300})},
      {int16uValue, bytesOf(uint16_t{60000})},
      {int32uValue, bytesOf(uint32_t{3000000000u})},
      {numberValue, bytesOf(2.5)},
      {currencyValue, bytesOf(int64_t{12500})},
      {booleanValue, bytesOf(uint16_t{1})},
      {dateValue, bytesOf(DbDateTime(2004, 3, 15, 0, 0, 0, 0))},
      {timeValue, bytesOf(DbDateTime{})},  // replaced below
      {datetimeValue, bytesOf(DbDateTime(1999, 12, 31, 12, 34, 56, 0))},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const Read v = read(i);
    EXPECT_EQ(v.type, expected[i].type);
    EXPECT_EQ(v.isNull, 0);
    EXPECT_EQ(v.owner, 0u);
    ASSERT_NE(v.buffer, nullptr);
    // The buffer may be larger than the value, so size is a lower bound and the comparison covers
    // the expected bytes alone.
    ASSERT_GE(v.size, expected[i].bytes.size());
    // A time belongs to no day: the day number must be -1, and the entry in the table is a
    // placeholder whose bytes are not compared. Its size still counts in the check above.
    if (expected[i].type == timeValue) {
      DbDateTime t;
      std::memcpy(&t, v.buffer, sizeof t);
      EXPECT_EQ(t.dayNumber, -1);
      EXPECT_EQ(t.secondsOfDay, 45296);
    } else {
      EXPECT_EQ(std::memcmp(v.buffer, expected[i].bytes.data(), expected[i].bytes.size()), 0);
    }
    Release(v);
  }
  const Read m = read(11);
  EXPECT_EQ(m.type, memoValue);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(m.buffer)), u"a longer memo text");
  Release(m);
  const Read b = read(12);
  EXPECT_EQ(b.type, blobValue);
  EXPECT_EQ(b.owner, 0u);
  // For a blob the block's size is the exact length, 10 bytes. The buffer is a handle, so it is
  // locked to read the bytes and unlocked before Release frees it.
  EXPECT_EQ(plat::globalSize(b.buffer), 10u);
  EXPECT_EQ(static_cast<const uint8_t*>(plat::globalLock(b.buffer))[9], 10);
  plat::globalUnlock(b.buffer);
  Release(b);
  // A null and an unknown value read the same way, with status 0, the null flag set and no buffer,
  // so there is nothing to release.
  for (size_t i : {13u, 14u}) {
    const Read n = read(i);
    EXPECT_EQ(n.isNull, 1);
    EXPECT_EQ(n.type, unknownValue);
    EXPECT_EQ(n.buffer, nullptr);
  }
}

TEST(FieldValues, ATextIsCutToTheEnginesBufferAndAlwaysTerminated) {
  const std::u16string thirty(30, u'x');
  HandRowset r({{u"t", zdb::ct_string, 40}});
  r.batch({{Text(thirty)}, {Text(u"short")}}, true);
  int32_t status = 0;
  DbFieldBinding* b = BindByName(r.handle(), u"t", 0, status);
  ASSERT_EQ(DbReadRecord(r.handle(), DbRead_FirstRecord, nullptr, nullptr, nullptr), 0);
  // One character longer than the 40 bytes offered, so the last # shows whether a write went past
  // them.
  char16_t own[21];
  std::fill(std::begin(own), std::end(own), u'#');
  const Read v = ReadValue(r.handle(), b, 40, own, 40);
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.buffer, own);
  EXPECT_EQ(v.owner, 2u);
  // 40 bytes hold 20 characters, one of them the terminator, so 19 of the 30 remain; the cut is
  // not reported as an error.
  EXPECT_EQ(std::u16string(own), std::u16string(19, u'x'));
  EXPECT_EQ(own[20], u'#');  // nothing past the 40 bytes
  ASSERT_EQ(DbReadRecord(r.handle(), DbRead_NextRecord, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(ReadValue(r.handle(), b, 40, own, 40).status, 0);
  EXPECT_EQ(std::u16string(own), u"short");
  DbFreeFieldBinding(b);
}

TEST(FieldValues, FixedSizeValuesNeverOverrunASmallBuffer) {
  zdb::datum_value when;
  when.datetime(zdb::datetime_value{2020, 0, 1, 0});
  HandRowset r({{u"d", zdb::ct_dateTime, 8}, {u"n", zdb::ct_number, 8}});
  zdb::datum_value n;
  n.number(4.0);
  r.batch({{when, n}}, true);
  ASSERT_EQ(DbReadRecord(r.handle(), DbRead_FirstRecord, nullptr, nullptr, nullptr), 0);
  int32_t status = 0;
  DbFieldBinding* b = BindByName(r.handle(), u"d", 0, status);
  // Four bytes cannot hold a DbDateTime. The driver must not cut it as it does a text, because
  // part of a fixed-size value means nothing.
  uint8_t small[4] = {};
  const Read v = ReadValue(r.handle(), b, 4, small, sizeof small);
  EXPECT_EQ(v.status, 0);
  EXPECT_NE(v.buffer, small);  // a buffer of the driver's, big enough, instead
  EXPECT_EQ(v.owner, 0u);
  EXPECT_GE(v.size, sizeof(DbDateTime));
  Release(v);
  DbFreeFieldBinding(b);
}

TEST(FieldValues, ReadRecordExFillsTheColumnsBoundToTheEnginesBuffers) {
  zdb::datum_value n1, n2;
  n1.number(1.5);
  n2.number(-2.0);
  HandRowset r({{u"n", zdb::ct_number, 8}, {u"t", zdb::ct_string, 8}});
  r.batch({{n1, Text(u"a")}, {n2, Text(u"b")}}, true);
  DbFieldBindingInfo info;
  info.fieldOrdinal = 1;
  info.fieldType = numberValue;
  info.clientBufferSize = 8;  // no buffer: the driver makes one for the column
  uint16_t uses = 0;
  DbFieldBinding* number = nullptr;
  ASSERT_EQ(DbBindToFieldEx(r.handle(), &info, &uses, &number, nullptr), 0);
  ASSERT_EQ(uses, 1);
  info.fieldOrdinal = 2;
  info.fieldType = stringValue;
  // The column is 8 bytes wide, so a size of 6 does not match and the text stays outside the
  // engine's buffers.
  info.clientBufferSize = 6;
  DbFieldBinding* text = nullptr;
  ASSERT_EQ(DbBindToFieldEx(r.handle(), &info, &uses, &text, nullptr), 0);
  ASSERT_EQ(uses, 0);

  DbFieldBinding* bindings[] = {number, text};
  void* pass[2] = {};
  uint32_t wanted[] = {8, 6};
  uint16_t nulls[] = {9, 9};
  // The arrays run in parallel with bindings, one entry per column. The presets show which entries
  // were written: 77 must survive for the text.
  uint32_t types[] = {0, 77};
  uint32_t owners[] = {9, 9};
  ASSERT_EQ(DbReadRecordEx(r.handle(), DbRead_FirstRecord, nullptr, nullptr, bindings, pass, wanted,
                           2, nulls, types, owners, nullptr),
            0);
  EXPECT_EQ(types[0], numberValue);
  EXPECT_EQ(types[1], 77u);  // not bound to a buffer of the engine's: not written
  double value = 0;
  std::memcpy(&value, r.cache().m_columns[0].m_clientBuffer, sizeof value);
  EXPECT_EQ(value, 150.0);  // the engine's own buffers take numbers scaled by a hundred
  void* first = r.cache().m_columns[0].m_clientBuffer;
  ASSERT_EQ(DbReadRecordEx(r.handle(), DbRead_NextRecord, nullptr, nullptr, bindings, pass, wanted,
                           2, nulls, types, owners, nullptr),
            0);
  // The address must stay the same over the records, since an engine that keeps it would otherwise
  // read the value of an earlier one.
  EXPECT_EQ(r.cache().m_columns[0].m_clientBuffer, first);  // kept for the following records
  std::memcpy(&value, first, sizeof value);
  EXPECT_EQ(value, -200.0);
  EXPECT_EQ(DbReadRecordEx(r.handle(), DbRead_NextRecord, nullptr, nullptr, bindings, pass, wanted,
                           2, nulls, types, owners, nullptr),
            DbErr_EndOfData);
  EXPECT_EQ(DbReadRecordEx(r.handle(), DbRead_NextRecord, nullptr, nullptr, nullptr, pass, wanted,
                           2, nulls, types, owners, nullptr),
            DbErr_InvalidArgument);
  DbFreeFieldBinding(number);
  DbFreeFieldBinding(text);
}

TEST(FieldValues, RowsetFieldsDescribeTheCachedColumns) {
  HandRowset r({{u"n", zdb::ct_int32s, 4}, {u"t", zdb::ct_persistentMemo, 50}, {u"d", zdb::ct_date, 8}});
  int32_t count = 0;
  DbFieldInfo** fields = nullptr;
  ASSERT_EQ(DbFetchRowsetFields(r.handle(), &count, &fields, nullptr), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::u16string(fields[1]->name), u"t");
  EXPECT_EQ(std::u16string(fields[1]->expression), u"t described");
  EXPECT_EQ(std::u16string(fields[1]->description), u"t described");
  EXPECT_EQ(fields[1]->fieldType, memoValue);
  EXPECT_EQ(fields[1]->nBytesInField, 50u);
  EXPECT_EQ(fields[2]->attributes, 0u);
  DbFreeFieldList(3, fields);

  HandRowset none({});
  // Preset to an address that is no result: without columns the call sets count to 0 and leaves
  // the pointer alone, so there is no list to free.
  DbFieldInfo** untouched = reinterpret_cast<DbFieldInfo**>(&count);
  EXPECT_EQ(DbFetchRowsetFields(none.handle(), &count, &untouched, nullptr), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(untouched, reinterpret_cast<DbFieldInfo**>(&count));
}

namespace {

zdb::datum_value Blob(std::initializer_list<uint8_t> bytes) {
  zdb::SeqOctet octets;
  octets.length(static_cast<CORBA::ULong>(bytes.size()));
  CORBA::ULong i = 0;
  for (uint8_t b : bytes) octets[i++] = b;
  zdb::datum_value d;
  d.blob(octets);
  return d;
}

zdb::datum_value Number(double v) {
  zdb::datum_value d;
  d.number(v);
  return d;
}

// Reads one record with a single binding; the address of each argument serves as an array of one.
// Eight bytes are wanted, the size of a double.
int32_t ReadRecordEx(DbRowsetHandle* r, uint32_t move, DbFieldBinding* b, uint16_t& isNull,
                     uint32_t& type, uint32_t& owner) {
  void* pass = nullptr;
  uint32_t wanted = 8;
  return DbReadRecordEx(r, move, nullptr, nullptr, &b, &pass, &wanted, 1, &isNull, &type, &owner,
                        nullptr);
}

}  // namespace

// A blob column the engine offers its own buffer of the column's size: the buffer is declined,
// records move on without writing into it, and the blob comes as a block of its own.
TEST(FieldValues, ABlobColumnNeverTakesTheEnginesBuffer) {
  HandRowset r({{u"picture", zdb::ct_blob, 8}});
  // The second blob has 9 bytes, one more than the engine's buffer of 8, so a write into it would
  // run over.
  r.batch({{Blob({1, 2, 3})}, {Blob({4, 5, 6, 7, 8, 9, 10, 11, 12})}}, true);
  DbFieldBindingInfo info;
  info.fieldOrdinal = 1;
  info.fieldType = numberValue;  // a kind that may take the engine's buffer, given or not
  // The size equals the column's, so a mismatch cannot be why the buffer is declined; the blob
  // type is.
  info.clientBufferSize = 8;
  double engineBuffer = 0;
  info.clientBuffer = &engineBuffer;
  uint16_t uses = 9;
  DbFieldBinding* b = nullptr;
  ASSERT_EQ(DbBindToFieldEx(r.handle(), &info, &uses, &b, nullptr), 0);
  EXPECT_EQ(uses, 0);
  for (uint32_t move : {DbRead_FirstRecord, DbRead_NextRecord}) {
    uint16_t isNull = 9;
    uint32_t type = 999, owner = 9;
    ASSERT_EQ(ReadRecordEx(r.handle(), move, b, isNull, type, owner), 0);
    EXPECT_EQ(type, 999u);  // not a column of the engine's buffers: nothing written
    const Read v = ReadValue(r.handle(), b, 8);
    ASSERT_EQ(v.status, 0);
    EXPECT_EQ(v.type, blobValue);
    EXPECT_EQ(plat::globalSize(v.buffer), move == DbRead_FirstRecord ? 3u : 9u);
    Release(v);
  }
  EXPECT_EQ(engineBuffer, 0.0);
  DbFreeFieldBinding(b);
}

// A blob arriving in a number column bound to the engine's buffer is refused; the buffer stays
// the engine's and the next number goes into it.
TEST(FieldValues, ABlobInAColumnBoundToTheEnginesBufferIsRefused) {
  HandRowset r({{u"amount", zdb::ct_number, 8}});
  r.batch({{Blob({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})}, {Number(2.5)}}, true);
  double engineBuffer = -1;
  DbFieldBindingInfo info;
  info.fieldOrdinal = 1;
  info.fieldType = numberValue;
  info.clientBufferSize = 8;
  info.clientBuffer = &engineBuffer;
  uint16_t uses = 9;
  DbFieldBinding* b = nullptr;
  ASSERT_EQ(DbBindToFieldEx(r.handle(), &info, &uses, &b, nullptr), 0);
  ASSERT_EQ(uses, 1);
  uint16_t isNull = 9;
  uint32_t type = 999, owner = 9;
  // 16 bytes of blob would overrun the 8 of the buffer. The read fails before anything is written,
  // and the buffer stays bound to the column.
  EXPECT_EQ(ReadRecordEx(r.handle(), DbRead_FirstRecord, b, isNull, type, owner),
            DbErr_ConversionFailed);
  EXPECT_EQ(engineBuffer, -1.0);
  EXPECT_EQ(r.cache().column(0)->m_clientBuffer, &engineBuffer);
  // The failed read had moved to the first record all the same, so the next move reaches the
  // second one and delivers 2.5 as 250.
  ASSERT_EQ(ReadRecordEx(r.handle(), DbRead_NextRecord, b, isNull, type, owner), 0);
  EXPECT_EQ(type, numberValue);
  EXPECT_EQ(owner, 2u);
  EXPECT_EQ(engineBuffer, 250.0);  // the engine's own buffer takes numbers scaled by a hundred
  DbFreeFieldBinding(b);
}
