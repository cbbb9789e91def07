// DbValue, its range and list payloads, and the datum routines by value type.
#include <cstring>
#include <new>

#include "dbassert.h"
#include "plat/globalmem.h"
#include "plat/refcounted.h"
#include "vantadb.h"

// --- Datum routines ---------------------------------------------------------------------------

namespace {

// For these types a datum is the zero-terminated string itself; for the others it is a block
// holding the value, a handle or a pointer.
bool isTextType(uint32_t type) { return type == stringValue || type == memoValue; }

// Copies the bytes, so the holder may lie at any alignment.
void* readPointer(const void* holder) {
    void* p = nullptr;
    std::memcpy(&p, holder, sizeof p);
    return p;
}

void writePointer(void* holder, void* p) { std::memcpy(holder, &p, sizeof p); }

// Zero-filled, and null when memory runs out. DbFreeDatum releases it with the matching delete[]
// on unsigned char.
unsigned char* newHolder(size_t size) { return new (std::nothrow) unsigned char[size](); }

// A new block with a copy of the bytes of `handle`; null for an empty or unreadable block.
plat::GlobalHandle copyBlock(plat::GlobalHandle handle, bool& outOfMemory) {
    // The flag tells the two null results apart: an empty block, which callers accept, and a
    // failed allocation, which they report.
    outOfMemory = false;
    size_t size = plat::globalSize(handle);
    if (size == 0) return nullptr;
    plat::GlobalHandle copy =
        plat::globalAlloc(plat::kGlobalMoveable | plat::kGlobalZeroInit | plat::kGlobalShare, size);
    if (!copy) {
        outOfMemory = true;
        return nullptr;
    }
    void* from = plat::globalLock(handle);
    void* to = plat::globalLock(copy);
    if (from && to) std::memcpy(to, from, size);
    plat::globalUnlock(copy);
    plat::globalUnlock(handle);
    return copy;
}

}  // namespace

// A blob is not of fixed size although its holder is, so DbFixedSizeOf still returns a size for
// it. An unknown type is reported and treated as fixed.
bool DbIsFixedSizeType(uint32_t type) {
    switch (type) {
        case int8sValue: case int8uValue: case int16sValue: case int16uValue: case int32sValue:
        case int32uValue: case numberValue: case currencyValue: case booleanValue: case dateValue:
        case timeValue: case datetimeValue: case decimalValue: case int64sValue: case int64uValue:
        case pointerValue: case interfacePtrValue:
            return true;
        case stringValue: case memoValue: case blobValue:
            return false;
        default:
            DB_ASSERT_FALSE();
            return true;
    }
}

// Sizes of the datum block in bytes. For a blob or an interface pointer that is the holder, not
// what it refers to; text gives 0 because its length depends on the string.
uint32_t DbFixedSizeOf(uint32_t type) {
    switch (type) {
        case int8sValue: case int8uValue: return 1;
        case int16sValue: case int16uValue: case booleanValue: return 2;
        case int32sValue: case int32uValue: return 4;
        case numberValue: case currencyValue: case int64sValue: case int64uValue: return 8;
        case dateValue: case timeValue: case datetimeValue: return sizeof(DbDateTime);
        case decimalValue: return 16;
        case blobValue: case pointerValue: case interfacePtrValue: return kDbPointerDatumSize;
        case stringValue: case memoValue: return 0;
        default:
            DB_ASSERT_FALSE();
            return 0;
    }
}

// The caller owns the result and must release it through DbFreeDatum with the same type. Null
// comes back for a null datum, a failed allocation or an unknown type, so a caller that passes a
// real datum can take null as failure, as copy() and setSingleValue() do.
void* DbDuplicateDatum(uint32_t type, const void* datum) {
    if (!datum) return nullptr;
    if (isTextType(type)) return CopyWideString(static_cast<const char16_t*>(datum));
    switch (type) {
        case blobValue: {
            // The holder is allocated before the block, so a failed block leaves just the holder
            // to undo.
            unsigned char* holder = newHolder(kDbPointerDatumSize);
            if (!holder) return nullptr;
            bool outOfMemory = false;
            plat::GlobalHandle copy = copyBlock(readPointer(datum), outOfMemory);
            if (outOfMemory) {
                delete[] holder;
                return nullptr;
            }
            // An empty blob becomes a holder with a null handle inside; the holder itself is not
            // null, so this does not look like a failure.
            writePointer(holder, copy);
            return holder;
        }
        case interfacePtrValue: {
            unsigned char* holder = newHolder(kDbPointerDatumSize);
            if (!holder) return nullptr;
            auto* object = static_cast<plat::RefCounted*>(readPointer(datum));
            // Both holders now refer to one object, and each owes it a release, which DbFreeDatum
            // performs.
            if (object) object->addRef();
            writePointer(holder, object);
            return holder;
        }
        case int8sValue: case int8uValue: case int16sValue: case int16uValue: case int32sValue:
        case int32uValue: case numberValue: case currencyValue: case booleanValue: case dateValue:
        case timeValue: case datetimeValue: case decimalValue: case int64sValue: case int64uValue:
        // For a bare pointer the address is copied, so original and duplicate point at the same
        // target.
        case pointerValue: {
            uint32_t size = DbFixedSizeOf(type);
            unsigned char* holder = newHolder(size);
            if (holder) std::memcpy(holder, datum, size);
            return holder;
        }
        default:
            DB_ASSERT_FALSE();
            return nullptr;
    }
}

// Writes into memory the caller provides, which must be large enough: a text needs its length plus
// one units, so "abc" takes 8 bytes. Whatever target held before is overwritten without being
// released. The written blob handle or interface reference is a new one that the owner of target
// must release.
int32_t DbCopyDatumInto(uint32_t type, const void* datum, void* target) {
    if (!datum || !target) return DbErr_InvalidArgument;
    if (isTextType(type)) {
        const auto* text = static_cast<const char16_t*>(datum);
        std::memcpy(target, text, (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t));
        return DbErr_NoError;
    }
    if (type == blobValue) {
        bool outOfMemory = false;
        // When memory runs out, target receives a null handle along with the error code.
        writePointer(target, copyBlock(readPointer(datum), outOfMemory));
        return outOfMemory ? DbErr_OutOfMemory : DbErr_NoError;
    }
    if (type == interfacePtrValue) {
        auto* object = static_cast<plat::RefCounted*>(readPointer(datum));
        if (object) object->addRef();
        writePointer(target, object);
        return DbErr_NoError;
    }
    uint32_t size = DbFixedSizeOf(type);
    std::memcpy(target, datum, size);
    return DbErr_NoError;
}

// The type must be the one the datum was created with, because it selects both the inner resource
// to release and the form of delete[]. The inner resource goes first, since its handle or pointer
// is read out of the holder.
void DbFreeDatum(uint32_t type, void* datum) {
    if (!datum) return;
    if (isTextType(type)) {
        delete[] static_cast<char16_t*>(datum);
        return;
    }
    switch (type) {
        case blobValue:
            plat::globalFree(readPointer(datum));
            break;
        case pointerValue:
            // What a bare pointer points at is not ours to free; only its holder is.
            DB_ASSERT_FALSE();
            break;
        case interfacePtrValue:
            if (auto* object = static_cast<plat::RefCounted*>(readPointer(datum))) object->release();
            break;
        default:
            break;
    }
    delete[] static_cast<unsigned char*>(datum);
}

// --- DbValue ----------------------------------------------------------------------------------

DbValue::DbValue(uint32_t type) : dataType(type) {}

// The result code is dropped here; a failed duplication shows as a value that holds no datum.
DbValue::DbValue(uint32_t type, void* datum, uint32_t copyFlag) {
    setSingleValue(type, datum, copyFlag);
}

DbValue::DbValue(uint32_t type, const DbValue* startValue, uint32_t startOption,
                 const DbValue* endValue, uint32_t endOption)
    : dataType(type) {
    // The kind changes to range only once the payload exists, so clear() does not meet a range
    // kind set here without its object.
    auto* range = new (std::nothrow) DbRangeValue(type, startValue, startOption, endValue, endOption);
    if (range) {
        valueKind = DbRangeValueKind;
        value = range;
    }
}

DbValue::DbValue(const DbValue& other) { copy(other); }

DbValue::~DbValue() { clear(); }

// The kind decides which type the untyped payload is deleted as, so kind and value must change
// together. A single datum also needs the old dataType, which is why setSingleValue and copy call
// this before they assign a new one.
void DbValue::clear() {
    switch (valueKind) {
        case DbNullValueKind:
            if (value) DB_ASSERT_FALSE();
            break;
        case DbSingleValueKind:
            DbFreeDatum(dataType, value);
            break;
        case DbRangeValueKind:
            delete static_cast<DbRangeValue*>(value);
            break;
        case DbMultipleValuesKind:
            delete static_cast<DbValueList*>(value);
            break;
        case DbFieldInfoValueKind:
            delete static_cast<DbFieldInfo*>(value);
            break;
        case DbParameterInfoValueKind:
            delete static_cast<DbParameterInfo*>(value);
            break;
        default:
            DB_ASSERT_FALSE();
            break;
    }
    // Resetting both members keeps a later clear() or the destructor from releasing the payload
    // twice.
    valueKind = DbNullValueKind;
    value = nullptr;
}

// The old content is released first, so datum must not be the one this object already holds. A
// null datum gives a null value that still carries its type.
int32_t DbValue::setSingleValue(uint32_t type, void* datum, uint32_t copyFlag) {
    clear();
    dataType = type;
    if (!datum) return DbErr_NoError;
    // Only the low 16 bits ask for a copy; a flag of 0x10000 counts as no copy.
    if (copyFlag & 0xFFFFu) {
        value = DbDuplicateDatum(type, datum);
        if (!value) return DbErr_OutOfMemory;
    } else {
        // Without a copy this object takes ownership, and clear() will later free the datum, so it
        // must be allocated the way DbFreeDatum expects for that type.
        value = datum;
    }
    valueKind = DbSingleValueKind;
    return DbErr_NoError;
}

// Makes a deep copy in which payloads are duplicated, apart from the targets of pointers. The old
// content is cleared before anything is allocated, so after an error it is gone, and a range or
// list may be left partly filled.
int32_t DbValue::copy(const DbValue& other) {
    // Without this test, clear() would destroy the source before it was read.
    if (&other == this) return DbErr_NoError;
    clear();
    dataType = other.dataType;
    switch (other.valueKind) {
        case DbNullValueKind:
            return DbErr_NoError;
        case DbSingleValueKind:
            if (other.value) {
                value = DbDuplicateDatum(other.dataType, other.value);
                // A datum that exists but could not be duplicated is a lost value: say so.
                if (!value) return DbErr_OutOfMemory;
            }
            valueKind = DbSingleValueKind;
            return DbErr_NoError;
        case DbRangeValueKind: {
            valueKind = DbRangeValueKind;
            const auto* src = static_cast<const DbRangeValue*>(other.value);
            if (!src) return DbErr_NoError;
            // Starts from an empty range because the other constructor would fill in typed null
            // bounds; here a bound missing in the source stays null.
            auto* range = new (std::nothrow) DbRangeValue();
            if (!range) {
                valueKind = DbNullValueKind;
                return DbErr_OutOfMemory;
            }
            range->startOption = src->startOption;
            range->endOption = src->endOption;
            if (src->startValue) range->startValue = new (std::nothrow) DbValue(*src->startValue);
            if (src->endValue) range->endValue = new (std::nothrow) DbValue(*src->endValue);
            // The range is attached before the bounds are checked, so on an error this object owns
            // the partial range and clear() deletes it.
            value = range;
            if ((src->startValue && !range->startValue) || (src->endValue && !range->endValue))
                return DbErr_OutOfMemory;
            return DbErr_NoError;
        }
        case DbMultipleValuesKind: {
            const auto* src = static_cast<const DbValueList*>(other.value);
            auto* list = new (std::nothrow) DbValueList();
            if (!list) return DbErr_OutOfMemory;
            valueKind = DbMultipleValuesKind;
            // Attached while still empty, so that an early return below leaves the list to be
            // freed by clear().
            value = list;
            if (!src || src->nValues == 0 || !src->values) return DbErr_NoError;
            list->values = new (std::nothrow) DbValue*[src->nValues]();
            if (!list->values) return DbErr_OutOfMemory;
            for (uint32_t i = 0; i < src->nValues; ++i) {
                if (!src->values[i]) continue;
                auto* v = new (std::nothrow) DbValue(*src->values[i]);
                if (!v) return DbErr_OutOfMemory;
                // The count grows with each stored element, so after a failure the destructor
                // deletes just those. Null entries are skipped and the rest close up: A, null, B
                // becomes A, B with a count of 2.
                list->values[list->nValues++] = v;
            }
            return DbErr_NoError;
        }
        case DbFieldInfoValueKind:
            if (other.value) {
                value = new (std::nothrow) DbFieldInfo(*static_cast<const DbFieldInfo*>(other.value));
                if (!value) return DbErr_OutOfMemory;
            }
            // Set after the allocation has succeeded; on failure the value keeps the null kind
            // that clear() gave it.
            valueKind = DbFieldInfoValueKind;
            return DbErr_NoError;
        case DbParameterInfoValueKind:
            if (other.value) {
                value = new (std::nothrow)
                    DbParameterInfo(*static_cast<const DbParameterInfo*>(other.value));
                if (!value) return DbErr_OutOfMemory;
            }
            valueKind = DbParameterInfoValueKind;
            return DbErr_NoError;
        default:
            DB_ASSERT_FALSE();
            return DbErr_Unexpected;
    }
}

// Gives an empty string for null, range, list and info values, and also when the conversion fails,
// so an empty result does not prove that the text was empty.
std::u16string DbValue::toString() const {
    if (valueKind != DbSingleValueKind || !value) return {};
    if (isTextType(dataType)) return std::u16string(static_cast<const char16_t*>(value));
    void* text = nullptr;
    if (ConvertValueAlloc(value, dataType, 0, &text, stringValue) != DbErr_NoError || !text)
        return {};
    std::u16string result(static_cast<const char16_t*>(text));
    // The conversion allocated this buffer as a string datum, so it is freed as stringValue and
    // not as dataType.
    DbFreeDatum(stringValue, text);
    return result;
}

// --- DbRangeValue, DbValueList ----------------------------------------------------------------

namespace {

// An absent bound becomes a null value of the range's type, so unless memory runs out the range
// has an object at both ends.
DbValue* boundOf(uint32_t type, const DbValue* given) {
    return given ? new (std::nothrow) DbValue(*given) : new (std::nothrow) DbValue(type);
}

}  // namespace

// Both bounds are deep copies, and the caller keeps ownership of start and end. A bound that is
// itself a range or a list is reported, yet construction goes on and copies it.
DbRangeValue::DbRangeValue(uint32_t type, const DbValue* start, uint32_t startOpt,
                           const DbValue* end, uint32_t endOpt)
    : startOption(startOpt), endOption(endOpt) {
    if (start && (start->hasRangeValue() || start->hasMultipleValues()))
        DB_ASSERT_TEXT("startValue != NULL && !startValue->hasRangeValue () && "
                       "!startValue->hasMultipleValues ()");
    if (end && (end->hasRangeValue() || end->hasMultipleValues()))
        DB_ASSERT_TEXT("endValue != NULL && !endValue->hasRangeValue () && "
                       "!endValue->hasMultipleValues ()");
    startValue = boundOf(type, start);
    endValue = boundOf(type, end);
}

// Either bound may be null, after a failed allocation or a copy from a range without it; delete
// accepts that.
DbRangeValue::~DbRangeValue() {
    delete startValue;
    delete endValue;
}

// The list owns the array and its elements, so both must come from new. nValues must not exceed
// the array's length, while null entries within it do no harm.
DbValueList::~DbValueList() {
    if (!values) return;
    for (uint32_t i = 0; i < nValues; ++i) delete values[i];
    delete[] values;
}
