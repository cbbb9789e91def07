// Which result column the engine means, and one cached value written in the engine's form.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "morlib.h"
#include "plat/globalmem.h"
#include "xmldriver.h"

namespace {

// Finds the column a binding record names; 400 when no column has the name and occurrence.
int32_t ResolveColumn(CRowset& rowset, const DbFieldBindingInfo* info, uint16_t& index) {
  if (info->bindingMethod == BindFieldByOrdinal) {
    index = static_cast<uint16_t>((info->fieldOrdinal & 0xFFFFu) - 1);
    return DbErr_NoError;
  }
  uint32_t matches = 0;
  for (size_t i = 0; i < rowset.m_columns.size(); ++i) {
    if (Morlib206::compareNoCase(rowset.m_columns[i].m_name,
                                 info->fieldName ? info->fieldName : u"") != 0)
      continue;
    if (matches++ == info->occurence) {
      index = static_cast<uint16_t>(i);
      return DbErr_NoError;
    }
  }
  return DbErr_NoSuchColumn;
}

int32_t Bind(DbRowsetHandle* rowset, const DbFieldBindingInfo* info, uint16_t* usesClientBuffer,
             DbFieldBinding** binding, bool ex) {
  if (rowset == nullptr || rowset->m_pRowset == nullptr || info == nullptr || binding == nullptr)
    return DbErr_InvalidArgument;
  auto* b = new (std::nothrow) DbFieldBinding();
  *binding = b;
  if (b == nullptr) return DbErr_OutOfMemory;
  CRowset& r = *rowset->m_pRowset;
  uint16_t index = 0;
  const int32_t status = ResolveColumn(r, info, index);
  if (status != 0) return status;
  b->columnIndex = index;
  if (info->bindingMethod == BindFieldByOrdinal && !ex) return DbErr_NoError;
  const int answer = r.bindClientBuffer(index, info);
  b->bound = 1;
  if (ex && usesClientBuffer != nullptr) *usesClientBuffer = static_cast<uint16_t>(answer);
  return DbErr_NoError;
}

// Bytes a value of a column type takes in the buffer; 0 for those written otherwise.
uint32_t FixedSize(zdb::col_type type, bool client) {
  switch (type) {
    case zdb::ct_int8s: case zdb::ct_int8u: return 1;
    case zdb::ct_int16s: case zdb::ct_int16u: case zdb::ct_boolean: return 2;
    case zdb::ct_int32s: case zdb::ct_int32u: return 4;
    case zdb::ct_number: case zdb::ct_currency: return 8;
    case zdb::ct_date: case zdb::ct_time: return client ? 4 : sizeof(DbDateTime);
    case zdb::ct_dateTime: return sizeof(DbDateTime);
    case zdb::ct_string: return 2;  // room for at least the terminator
    default: return 0;
  }
}

bool IsBlobType(zdb::col_type type) {
  return type == zdb::ct_blob || type == zdb::ct_bitmap || type == zdb::ct_icon ||
         type == zdb::ct_picture || type == zdb::ct_ole || type == zdb::ct_chart;
}

const zdb::SeqOctet& Octets(const zdb::datum_value& v) {
  switch (v._d()) {
    case zdb::ct_bitmap: return v.bitmap();
    case zdb::ct_icon: return v.icon();
    case zdb::ct_picture: return v.picture();
    case zdb::ct_ole: return v.ole();
    case zdb::ct_chart: return v.chart();
    default: return v.blob();
  }
}

// The value buffer of one read: the engine's, or one this read made (and then the engine's
// to free). A buffer this read replaces again is freed here, never lost.
class ValueBuffer {
 public:
  ValueBuffer(void** buffer, uint32_t* length) : buffer_(buffer), length_(length) {}
  ~ValueBuffer() = default;

  bool allocate(uint32_t size) {
    auto* fresh = new (std::nothrow) unsigned char[std::max<uint32_t>(size, 1)]();
    if (fresh == nullptr) return false;
    delete[] made_;
    made_ = fresh;
    *buffer_ = fresh;
    *length_ = size;
    return true;
  }
  // At least `size` bytes; a smaller buffer is replaced by a zeroed one, a large enough one
  // zeroed over its length.
  bool ensure(uint32_t size) {
    if (*length_ < size || *buffer_ == nullptr) return allocate(size);
    std::memset(*buffer_, 0, *length_);
    return true;
  }
  // Hands the buffer pointer over to something else (a null value, a global block).
  void replace(void* other) {
    delete[] made_;
    made_ = nullptr;
    *buffer_ = other;
  }
  void* data() const { return *buffer_; }
  uint32_t length() const { return *length_; }
  bool madeHere() const { return made_ != nullptr; }

 private:
  void** buffer_;
  uint32_t* length_;
  unsigned char* made_ = nullptr;
};

template <typename T>
void Put(ValueBuffer& b, T value) {
  std::memcpy(b.data(), &value, sizeof(T));
}

void WriteText(ValueBuffer& b, const CORBA::WChar* text) {
  const std::u16string t = objectbus::FromBusText(text);
  const size_t room = b.length() / 2;
  size_t n = t.size();
  if (n + 1 > room) {
    XML_TRACE(u"Warning :String Lenth(" + Morlib206::SWCharStringConv::ToString(static_cast<uint32_t>(n)) +
                  u") is greater allocated length(" +
                  Morlib206::SWCharStringConv::ToString(static_cast<uint32_t>(room)) + u").",
              kLogLevelError);
    // The text is cut so that its terminator still fits.
    n = room > 0 ? room - 1 : 0;
  }
  auto* out = static_cast<char16_t*>(b.data());
  std::memcpy(out, t.data(), n * sizeof(char16_t));
  if (room > 0) out[n] = 0;
}

}  // namespace

DRIVER_EXPORT int32_t DbBindToField(DbRowsetHandle* rowset, const DbFieldBindingInfo* info,
                                    DbFieldBinding** binding, DbErrorInfo**) {
  ExportFrame frame(__FILE__, u"In DbBindToField()", u"Leaving DbBindToField()");
  return Bind(rowset, info, nullptr, binding, false);
}

DRIVER_EXPORT int32_t DbBindToFieldEx(DbRowsetHandle* rowset, const DbFieldBindingInfo* info,
                                      uint16_t* usesClientBuffer, DbFieldBinding** binding,
                                      DbErrorInfo**) {
  ExportFrame frame(__FILE__, u"In DbBindToFieldEx()", u"Leaving DbBindToFieldEx()");
  return Bind(rowset, info, usesClientBuffer, binding, true);
}

DRIVER_EXPORT int32_t DbReadFieldValue(DbRowsetHandle* rowset, DbFieldBinding* binding, void*,
                                       uint32_t wantedSize, void** buffer, uint32_t* bufferSize,
                                       uint16_t* nullIndicator, uint32_t* valueType,
                                       uint32_t* bufferOwner, DbErrorInfo**) {
  ExportFrame frame(__FILE__, u"In DbReadFieldValue()", u"Leaving DbReadFieldValue()");
  if (rowset == nullptr || binding == nullptr || buffer == nullptr || bufferSize == nullptr ||
      nullIndicator == nullptr || valueType == nullptr || bufferOwner == nullptr)
    return DbErr_InvalidArgument;
  if (rowset->m_pRowset == nullptr) return DbErr_Unexpected;
  CRowset& r = *rowset->m_pRowset;
  CColumn* column = r.column(binding->columnIndex);
  if (column == nullptr) return DbErr_InvalidArgument;
  // Before the first record, past the last, or a row shorter than the columns.
  const zdb::datum_value* value = r.currentValue(binding->columnIndex);
  if (value == nullptr) return DbErr_Unexpected;

  try {
    ValueBuffer b(buffer, bufferSize);
    if (*buffer == nullptr && !b.allocate(wantedSize)) return DbErr_OutOfMemory;
    const zdb::col_type type = value->_d();
    const bool client = column->m_usingClientBuffer == 1;
    if (!isLargeObjectType(type) && !IsBlobType(type) && type != zdb::ct_null &&
        type != zdb::ct_unknown) {
      if (client) DB_ASSERT(*bufferSize == column->m_bindSize);
      // Never a write past the buffer: one too small for the value's form is replaced.
      const uint32_t need = std::max(client ? 0u : wantedSize, FixedSize(type, client));
      if (!(client && *bufferSize >= need) && !b.ensure(need)) return DbErr_OutOfMemory;
    }
    *nullIndicator = 0;
    switch (type) {
      case zdb::ct_int8s: Put<int8_t>(b, static_cast<int8_t>(value->s8())); *valueType = int8sValue; break;
      case zdb::ct_int8u: Put<uint8_t>(b, static_cast<uint8_t>(value->u8())); *valueType = int8uValue; break;
      case zdb::ct_int16s: Put<int16_t>(b, value->s16()); *valueType = int16sValue; break;
      case zdb::ct_int16u: Put<uint16_t>(b, static_cast<uint16_t>(value->u16())); *valueType = int16uValue; break;
      case zdb::ct_int32s: Put<int32_t>(b, value->s32()); *valueType = int32sValue; break;
      case zdb::ct_int32u: Put<uint32_t>(b, static_cast<uint32_t>(value->u32())); *valueType = int32uValue; break;
      case zdb::ct_number:
        // The engine's own buffer takes numbers scaled by a hundred.
        Put<double>(b, client ? value->number() * 100.0 : value->number());
        *valueType = numberValue;
        break;
      case zdb::ct_currency:
        Put<int64_t>(b, static_cast<int64_t>(std::llround(value->currency() * 10000.0)));
        *valueType = currencyValue;
        break;
      case zdb::ct_boolean: Put<uint16_t>(b, value->_cxx_bool() ? 1 : 0); *valueType = booleanValue; break;
      case zdb::ct_date: {
        const zdb::datetime_value& d = value->date();
        const DbDateTime date(d.year, d.month + 1, d.day, 0, 0, 0, 0);
        if (client) {
          Put<int32_t>(b, date.dayNumber);
        } else {
          Put<DbDateTime>(b, date);
        }
        *valueType = dateValue;
        break;
      }
      case zdb::ct_time: {
        const int32_t seconds = value->time().time / 1000;
        if (client) {
          Put<int32_t>(b, seconds);
        } else {
          DbDateTime t;
          t.dayNumber = -1;
          t.secondsOfDay = seconds;
          t.nanoseconds = 0;
          Put<DbDateTime>(b, t);
        }
        *valueType = timeValue;
        break;
      }
      case zdb::ct_dateTime: {
        const zdb::datetime_value& d = value->datetime();
        const int32_t total = d.time / 1000;
        const int32_t hours = total / 3600;
        const int32_t minutes = (total - hours * 3600) / 60;
        Put<DbDateTime>(b, DbDateTime(d.year, d.month + 1, d.day, hours, minutes, total % 60, 0));
        *valueType = datetimeValue;
        break;
      }
      case zdb::ct_string:
        WriteText(b, value->text());
        *valueType = stringValue;
        break;
      case zdb::ct_transientMemo:
      case zdb::ct_persistentMemo: {
        const CORBA::WChar* text =
            type == zdb::ct_persistentMemo ? value->p_memo() : value->t_memo();
        const std::u16string t = objectbus::FromBusText(text);
        if (!b.ensure(static_cast<uint32_t>(2 * t.size() + 2))) return DbErr_OutOfMemory;
        WriteText(b, text);
        *valueType = memoValue;
        break;
      }
      case zdb::ct_blob:
      case zdb::ct_bitmap:
      case zdb::ct_icon:
      case zdb::ct_picture:
      case zdb::ct_ole:
      case zdb::ct_chart: {
        // The engine's own buffer holds bytes of a fixed form, never a handle: a large value
        // arriving in a column bound to it (the server typed the column otherwise) is refused
        // rather than written over the buffer or handed to the rowset to free as its own.
        if (client) {
          XML_TRACE(u"A large binary value cannot be read into the engine's buffer of column " +
                        column->m_name + u".",
                    kLogLevelError);
          return DbErr_ConversionFailed;
        }
        // Large binary values travel as a global memory block the engine releases itself.
        const zdb::SeqOctet& octets = Octets(*value);
        plat::GlobalHandle block = plat::globalAlloc(
            plat::kGlobalMoveable | plat::kGlobalZeroInit | plat::kGlobalShare, octets.length());
        if (block == nullptr) return DbErr_OutOfMemory;
        if (octets.length() > 0) {
          std::memcpy(plat::globalLock(block), octets.get_buffer(), octets.length());
          plat::globalUnlock(block);
        }
        b.replace(block);
        *bufferOwner = 0;
        *valueType = blobValue;
        return DbErr_NoError;
      }
      case zdb::ct_null:
      case zdb::ct_unknown:
      default:
        *nullIndicator = 1;
        *valueType = unknownValue;
        if (!client) b.replace(nullptr);
        break;
    }
    *bufferOwner = b.madeHere() ? 0 : 2;
    return DbErr_NoError;
  } catch (...) {
    TraceException(u"DbReadFieldValue");
    return DbErr_Unexpected;
  }
}

DRIVER_EXPORT int32_t DbReadRecordEx(DbRowsetHandle* rowset, uint32_t location, void* reserved1,
                                     void* reserved2, DbFieldBinding** bindings, void** passThrough,
                                     uint32_t* wantedSizes, uint32_t count, uint16_t* nullIndicators,
                                     uint32_t* valueTypes, uint32_t* bufferOwners,
                                     DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbReadRecordEx()", u"Leaving DbReadRecordEx()");
  if (rowset == nullptr || rowset->m_pRowset == nullptr || bindings == nullptr ||
      passThrough == nullptr || wantedSizes == nullptr)
    return DbErr_InvalidArgument;
  if (nullIndicators == nullptr || valueTypes == nullptr || bufferOwners == nullptr)
    return DbErr_InvalidArgument;
  const int32_t status = DbReadRecord(rowset, location, reserved1,
                                      static_cast<const DbReadRecordOptions*>(reserved2), errorInfo);
  if (status != 0) return status;
  CRowset& r = *rowset->m_pRowset;
  for (uint32_t i = 0; i < count; ++i) {
    if (bindings[i] == nullptr) continue;
    CColumn* column = r.column(bindings[i]->columnIndex);
    if (column == nullptr || column->m_usingClientBuffer != 1) continue;
    void* before = column->m_clientBuffer;
    const int32_t s = DbReadFieldValue(rowset, bindings[i], passThrough[i], wantedSizes[i],
                                       &column->m_clientBuffer, &column->m_clientBufferSize,
                                       &nullIndicators[i], &valueTypes[i], &bufferOwners[i],
                                       errorInfo);
    if (s != 0) return s;
    // A buffer made for the column stays the column's for the records that follow; the
    // rowset gives it back when it ends.
    if (column->m_clientBuffer != before && bufferOwners[i] == 0) r.adoptBuffer(column->m_clientBuffer);
  }
  return DbErr_NoError;
}
