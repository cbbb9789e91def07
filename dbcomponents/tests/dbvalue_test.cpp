/*
 * Checks how DbValue owns what it holds: single values, ranges, lists, field records, blobs and
 * counted interfaces. Most tests build a value, copy it and compare pointers as well as contents,
 * since a copy that shared memory would be freed twice. The third constructor argument decides
 * whether data is copied (1) or taken over (0). The last two tests cover the type size table and
 * the global memory blocks in which blobs live.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plat/globalmem.h"
#include "plat/refcounted.h"
#include "vantadb.h"

namespace {

// The count never deletes the object, so it can live on the stack and still be inspected after the
// last release.
class Counted : public plat::RefCounted {
public:
    unsigned long addRef() override { return ++count; }
    unsigned long release() override { return --count; }
    // Starts at 1 for the test's own hold.
    unsigned long count = 1;
};

// The block holds the characters without a terminator, so its size equals the text length. The
// caller must free the handle.
plat::GlobalHandle blobOf(const char* bytes) {
    size_t n = std::strlen(bytes);
    plat::GlobalHandle h = plat::globalAlloc(plat::kGlobalMoveable | plat::kGlobalZeroInit, n);
    std::memcpy(plat::globalLock(h), bytes, n);
    plat::globalUnlock(h);
    return h;
}

TEST(DbValue, SingleValuesAreCopiedOrTakenOver) {
    int32_t n = 42;
    DbValue copied(int32sValue, &n, 1);
    EXPECT_EQ(copied.valueKind, uint32_t(DbSingleValueKind));
    // With 1 the value keeps its own copy, so the local variable stays independent of it.
    EXPECT_NE(copied.value, &n);
    EXPECT_EQ(*static_cast<int32_t*>(copied.value), 42);

    // With 0 the value takes over the pointer, so the text must come from the heap and must not be
    // freed by the test.
    DbValue taken(stringValue, CopyWideString(u"text"), 0);
    EXPECT_EQ(taken.toString(), u"text");

    // A null pointer produces a null value, even though a data type is given.
    DbValue none(int32sValue, nullptr, 1);
    EXPECT_EQ(none.valueKind, uint32_t(DbNullValueKind));
    EXPECT_EQ(none.toString(), u"");

    EXPECT_EQ(copied.toString(), u"42");
    copied.clear();
    EXPECT_EQ(copied.valueKind, uint32_t(DbNullValueKind));
    EXPECT_EQ(copied.value, nullptr);
}

TEST(DbValue, CopiesEveryKindDeeply) {
    int32_t lo = 1, hi = 9;
    DbValue start(int32sValue, &lo, 1), end(int32sValue, &hi, 1);
    DbValue range(int32sValue, &start, 3, &end, 4);
    ASSERT_TRUE(range.hasRangeValue());
    DbValue rangeCopy(range);
    auto* r = static_cast<DbRangeValue*>(rangeCopy.value);
    ASSERT_NE(r, nullptr);
    // Equal text alone would not show a deep copy; the bounds must also be different objects.
    EXPECT_NE(r->startValue, static_cast<DbRangeValue*>(range.value)->startValue);
    EXPECT_EQ(r->startValue->toString(), u"1");
    EXPECT_EQ(r->endValue->toString(), u"9");
    EXPECT_EQ(r->startOption, 3u);
    EXPECT_EQ(r->endOption, 4u);

    DbValue openEnded(int32sValue, &start, 0, nullptr, 0);
    auto* open = static_cast<DbRangeValue*>(openEnded.value);
    // A missing bound is stored as a null DbValue of the same type, so code that walks a range
    // need not check for a null pointer.
    ASSERT_NE(open->endValue, nullptr);
    EXPECT_TRUE(open->endValue->isNull());
    EXPECT_EQ(open->endValue->dataType, uint32_t(int32sValue));

    DbValue list(stringValue);
    auto* values = new DbValueList();
    values->nValues = 2;
    // The list is assembled by hand, and its entries are heap objects because ownership passes to
    // it through list.value below.
    values->values = new DbValue*[2]{new DbValue(stringValue, CopyWideString(u"a"), 0),
                                      new DbValue(stringValue, CopyWideString(u"b"), 0)};
    list.valueKind = DbMultipleValuesKind;
    list.value = values;
    DbValue listCopy(list);
    auto* copiedList = static_cast<DbValueList*>(listCopy.value);
    ASSERT_EQ(copiedList->nValues, 2u);
    EXPECT_EQ(copiedList->values[1]->toString(), u"b");
    // A value with several entries has no single text, so the result is empty.
    EXPECT_EQ(listCopy.toString(), u"");

    DbValue field(unknownValue);
    auto* info = new DbFieldInfo();
    info->name = CopyWideString(u"Amount");
    field.valueKind = DbFieldInfoValueKind;
    field.value = info;
    DbValue fieldCopy(field);
    EXPECT_EQ(std::u16string(static_cast<DbFieldInfo*>(fieldCopy.value)->name), u"Amount");

    DbValue strange(int32sValue);
    // Kind 9 is not one that copy handles, and it must return 11 instead of guessing at the
    // contents.
    strange.valueKind = 9;
    DbValue target(int32sValue);
    EXPECT_EQ(target.copy(strange), 11);
    // Restores a valid kind before the destructor runs on this value.
    strange.valueKind = DbNullValueKind;
}

TEST(DbValue, BlobsAreCopiedIntoTheirOwnBlocks) {
    plat::GlobalHandle h = blobOf("bytes");
    DbValue blob(blobValue, &h, 1);
    void* copiedHandle;
    // value points to storage that contains the handle, so the handle is copied out before use.
    std::memcpy(&copiedHandle, blob.value, sizeof copiedHandle);
    EXPECT_NE(copiedHandle, h);
    ASSERT_EQ(plat::globalSize(copiedHandle), 5u);
    EXPECT_EQ(std::memcmp(plat::globalLock(copiedHandle), "bytes", 5), 0);
    plat::globalUnlock(copiedHandle);
    // A null return means the block was freed. The original goes first, and the later checks read
    // the copies.
    EXPECT_EQ(plat::globalFree(h), nullptr);

    DbValue again(blob);
    blob.clear();  // frees its own block only; the copy stays readable
    void* againHandle;
    std::memcpy(&againHandle, again.value, sizeof againHandle);
    EXPECT_EQ(plat::globalSize(againHandle), 5u);

    plat::GlobalHandle empty = nullptr;
    DbValue emptyBlob(blobValue, &empty, 1);
    // Starts as non-null, so the null seen below must come from the copied blob.
    void* emptyHandle = reinterpret_cast<void*>(1);
    std::memcpy(&emptyHandle, emptyBlob.value, sizeof emptyHandle);
    EXPECT_EQ(emptyHandle, nullptr);
}

TEST(DbValue, InterfacesAreReferencedOncePerHolder) {
    Counted object;
    plat::RefCounted* p = &object;
    {
        DbValue v(interfacePtrValue, &p, 1);
        // The constructor adds one reference for v, the copy adds another for w, and leaving the
        // block drops both: 1, 2, 3, then back to 1.
        EXPECT_EQ(object.count, 2u);
        DbValue w(v);
        EXPECT_EQ(object.count, 3u);
    }
    EXPECT_EQ(object.count, 1u);
}

TEST(DatumSizes, FixedAndVariableTypes) {
    EXPECT_EQ(DbFixedSizeOf(booleanValue), 2u);
    EXPECT_EQ(DbFixedSizeOf(datetimeValue), 12u);
    EXPECT_EQ(DbFixedSizeOf(decimalValue), 16u);
    EXPECT_EQ(DbFixedSizeOf(pointerValue), sizeof(void*));
    EXPECT_TRUE(DbIsFixedSizeType(currencyValue));
    EXPECT_FALSE(DbIsFixedSizeType(blobValue));
    EXPECT_FALSE(DbIsFixedSizeType(memoValue));
    EXPECT_TRUE(DbIsFixedSizeType(sameAsInputValue));
    // This type counts as fixed yet has size 0, so a size of 0 alone does not mean that the type
    // is variable.
    EXPECT_EQ(DbFixedSizeOf(sameAsInputValue), 0u);
}

TEST(GlobalMemory, RefusesHandlesThatAreNotLiveBlocks) {
    int notABlock[8] = {};
    EXPECT_EQ(plat::globalLock(notABlock), nullptr);
    EXPECT_EQ(plat::globalSize(notABlock), 0u);
    // A failed free returns the handle it was given; success returns null.
    EXPECT_EQ(plat::globalFree(notABlock), static_cast<void*>(notABlock));
    plat::GlobalHandle h = plat::globalAlloc(plat::kGlobalZeroInit, 3);
    auto* bytes = static_cast<unsigned char*>(plat::globalLock(h));
    // OR-ing the three bytes gives 0 only if each of them is 0.
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2], 0);
    // A second lock on the same block brings the count to 2. The first unlock leaves one and
    // returns true; the second leaves none and returns false, which is not a failure here.
    EXPECT_TRUE(plat::globalLock(h));
    EXPECT_TRUE(plat::globalUnlock(h));
    EXPECT_FALSE(plat::globalUnlock(h));
    EXPECT_EQ(plat::globalFree(h), nullptr);
}

}  // namespace
