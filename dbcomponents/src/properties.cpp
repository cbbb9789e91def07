// DbProperty and DbPropertyCollection: named values in trees, looked up by name then by label.
#include <cstring>
#include <new>

#include "dbassert.h"
#include "vantadb.h"

// --- DbProperty -------------------------------------------------------------------------------

DbProperty::DbProperty() {
    // The nothrow form gives null instead of throwing, which is why copyForAppend and the
    // collection's copy constructor test value after building a property.
    value = new (std::nothrow) DbValue(unknownValue);
    if (!value) DB_ASSERT_TEXT("value != NULL");
}

// The copy gets its own names, value and child tree, because the destructor of each property
// deletes them.
DbProperty::DbProperty(const DbProperty& other)
    : propertyName(CopyWideString(other.propertyName)),
      localizedName(CopyWideString(other.localizedName)),
      description(CopyWideString(other.description)),
      dataType(other.dataType),
      options(other.options) {
    // A source without a value still yields a property that has one, created with the source's
    // type.
    value = other.value ? new (std::nothrow) DbValue(*other.value) : new (std::nothrow) DbValue(dataType);
    if (!value) DB_ASSERT_TEXT("value != NULL");
    if (other.childProperties)
        childProperties = new (std::nothrow) DbPropertyCollection(*other.childProperties);
}

DbProperty::~DbProperty() {
    delete[] propertyName;
    delete[] localizedName;
    delete[] description;
    delete value;
    delete childProperties;
}

// A null child is ignored and counts as success. The child collection is created on first use and
// stores a copy, so the caller keeps its own object.
int32_t DbProperty::addChildProperty(const DbProperty* child) {
    if (!child) return DbErr_NoError;
    if (!childProperties) {
        childProperties = new (std::nothrow) DbPropertyCollection();
        if (!childProperties) return DbErr_OutOfMemory;
    }
    // A child that cannot be added for want of memory must not pass as added.
    return childProperties->addProperty(child) ? DbErr_NoError : DbErr_OutOfMemory;
}

int32_t DbProperty::setValue(void* datum, uint32_t copyFlag) {
    if (!value) {
        DB_ASSERT_FALSE();
        value = new (std::nothrow) DbValue(dataType);
        if (!value) return DbErr_OutOfMemory;
    }
    // The datum is handed over as the property's own dataType, so that field must be set before
    // this call.
    return value->setSingleValue(dataType, datum, copyFlag);
}

int32_t DbProperty::setStringValue(const char16_t* text) {
    if (dataType != stringValue) {
        DB_ASSERT_FALSE();
        return DbErr_Unexpected;
    }
    return setValue(const_cast<char16_t*>(text), 1);
}

int32_t DbProperty::setBoolValue(uint16_t flag) {
    if (dataType != booleanValue) {
        DB_ASSERT_FALSE();
        return DbErr_Unexpected;
    }
    // Any non-zero flag becomes 1, held in the 16 bits that getBoolValue reads back. The datum is
    // a local, hence the copy flag: its address means nothing after the return.
    int16_t datum = flag ? 1 : 0;
    return setValue(&datum, 1);
}

// Answers the default when there is no single value or the conversion to a boolean fails. A value
// of another type is converted into a local.
bool DbProperty::getBoolValue(bool defaultValue) const {
    if (!value || !value->hasSingleValue() || !value->value) return defaultValue;
    if (value->dataType == booleanValue) {
        int16_t datum;
        std::memcpy(&datum, value->value, sizeof datum);
        return datum != 0;
    }
    int16_t converted = 0;
    if (ConvertValue(value->value, value->dataType, 0, &converted, booleanValue, sizeof converted) !=
        DbErr_NoError)
        return defaultValue;
    return converted != 0;
}

std::u16string DbProperty::getValueAsString() const { return value ? value->toString() : std::u16string(); }

// --- DbPropertyCollection ---------------------------------------------------------------------

namespace {

// Null matches nothing, not even another null, so properties without a label are passed over in
// lookups.
bool sameName(const char16_t* a, const char16_t* b) { return a && b && CompareNoCase(a, b) == 0; }

bool isEmpty(const char16_t* name) { return !name || name[0] == u'\0'; }

// A new property holding copies of everything the source has; a datum only when there is one.
DbProperty* copyForAppend(const DbProperty& source) {
    // Unlike the copy constructor, this reports failure: the pieces are checked as they are copied
    // and a partial property is deleted, so the caller gets null instead of a damaged copy.
    auto* p = new (std::nothrow) DbProperty();
    if (!p || !p->value) {
        delete p;
        return nullptr;
    }
    p->propertyName = CopyWideString(source.propertyName);
    p->localizedName = CopyWideString(source.localizedName);
    p->description = CopyWideString(source.description);
    p->dataType = source.dataType;
    p->options = source.options;
    // When no datum is copied below, the value still carries the property's type in place of the
    // constructor's unknownValue.
    p->value->dataType = source.dataType;
    // A null copy is a failure only where the source had text; a property may lack any of the
    // three.
    bool ok = (!source.propertyName || p->propertyName) && (!source.localizedName || p->localizedName) &&
              (!source.description || p->description);
    if (ok && source.childProperties) {
        p->childProperties = new (std::nothrow) DbPropertyCollection(*source.childProperties);
        // The collection's copy constructor empties itself when memory runs out, so a differing
        // count is how that failure shows.
        ok = p->childProperties && p->childProperties->nProperties == source.childProperties->nProperties;
    }
    if (ok && source.value && source.value->valueKind != DbNullValueKind && source.value->value)
        ok = p->value->copy(*source.value) == DbErr_NoError;
    if (!ok) {
        delete p;
        return nullptr;
    }
    return p;
}

}  // namespace

DbPropertyCollection::DbPropertyCollection(const DbPropertyCollection& other)
    : DbPropertyCollection(&other) {}

DbPropertyCollection::DbPropertyCollection(const DbPropertyCollection* other) {
    if (!other || other->nProperties == 0 || !other->properties) return;
    properties = new (std::nothrow) DbProperty*[other->nProperties]();
    if (!properties) return;
    for (uint32_t i = 0; i < other->nProperties; ++i) {
        DbProperty* copy = other->properties[i] ? new (std::nothrow) DbProperty(*other->properties[i]) : nullptr;
        // A copy that runs out of memory is left empty, never with a null slot.
        if (!copy || !copy->value) {
            delete copy;
            clear();
            return;
        }
        // The count rises only once a slot is filled, so clear() after a failed copy deletes
        // exactly the copies made so far.
        properties[nProperties++] = copy;
    }
}

DbPropertyCollection::~DbPropertyCollection() { clear(); }

// The collection owns its properties, so they are deleted with the array. Resetting both fields
// leaves a valid empty collection that can be filled or cleared again.
void DbPropertyCollection::clear() {
    if (properties) {
        for (uint32_t i = 0; i < nProperties; ++i) delete properties[i];
        delete[] properties;
    }
    properties = nullptr;
    nProperties = 0;
}

DbProperty* DbPropertyCollection::getProperty(uint32_t index) const {
    return index < nProperties && properties ? properties[index] : nullptr;
}

// Two passes let a name match anywhere win over a label match at a lower index: with the label
// "Size" at 0 and the name "Size" at 3, the answer is 3. Case is ignored and child collections are
// not searched.
int32_t DbPropertyCollection::indexOf(const char16_t* name) const {
    if (isEmpty(name) || !properties) return -1;
    for (uint32_t i = 0; i < nProperties; ++i)
        if (properties[i] && sameName(properties[i]->propertyName, name)) return static_cast<int32_t>(i);
    for (uint32_t i = 0; i < nProperties; ++i)
        if (properties[i] && sameName(properties[i]->localizedName, name)) return static_cast<int32_t>(i);
    return -1;
}

// Tries this whole level first, then goes depth-first through the children in order, applying the
// same rule in each collection. The result still belongs to the collection and must not be deleted
// by the caller.
DbProperty* DbPropertyCollection::findProperty(const char16_t* name, uint16_t topLevelOnly) const {
    int32_t index = indexOf(name);
    if (index >= 0) return properties[index];
    if (topLevelOnly || isEmpty(name)) return nullptr;
    for (uint32_t i = 0; i < nProperties; ++i) {
        const DbProperty* p = properties[i];
        if (p && p->childProperties)
            if (DbProperty* found = p->childProperties->findProperty(name, 0)) return found;
    }
    return nullptr;
}

// Null means either that no property matched or that the match has no value.
DbValue* DbPropertyCollection::findValue(const char16_t* name, uint16_t topLevelOnly) const {
    DbProperty* p = findProperty(name, topLevelOnly);
    return p ? p->value : nullptr;
}

// Answers 1 when added, 0 for a null property or when memory runs out. The copy and the larger
// array both exist before any member changes, so a failure leaves the collection as it was. Names
// are not checked for duplicates.
int32_t DbPropertyCollection::addProperty(const DbProperty* property) {
    if (!property) return 0;
    DbProperty* copy = copyForAppend(*property);
    if (!copy) return 0;
    auto** grown = new (std::nothrow) DbProperty*[nProperties + 1];
    if (!grown) {
        delete copy;
        return 0;
    }
    // Only the pointers move to the new array, so a DbProperty pointer obtained earlier stays
    // valid while the old array does not.
    if (properties) std::memcpy(grown, properties, nProperties * sizeof(DbProperty*));
    grown[nProperties] = copy;
    delete[] properties;
    properties = grown;
    ++nProperties;
    return 1;
}

int32_t DbPropertyCollection::addProperty(const char16_t* propertyName, const char16_t* localizedName,
                                          const char16_t* description, uint32_t dataType,
                                          uint32_t options, const DbValue* value) {
    // Holds its own copies of the texts and frees them on each return path; the other overload
    // then copies it into the collection.
    DbProperty temporary;
    temporary.propertyName = CopyWideString(propertyName);
    temporary.localizedName = CopyWideString(localizedName);
    temporary.description = CopyWideString(description);
    temporary.dataType = dataType;
    temporary.options = options;
    if (!temporary.value) return 0;
    if (value) {
        if (temporary.value->copy(*value) != DbErr_NoError) return 0;
    } else {
        // Without a given value, the empty one takes the declared type instead of the
        // constructor's unknownValue.
        temporary.value->dataType = dataType;
    }
    return addProperty(&temporary);
}

int32_t DbPropertyCollection::addAll(const DbPropertyCollection* other) {
    if (!other || other == this) {
        // Appending a collection to itself appends each of its original properties once.
        if (other == this && nProperties) {
            // The loop below rereads other->nProperties, which would grow with each addition if
            // both were the same collection, so it would never reach its end.
            DbPropertyCollection snapshot(this);
            return addAll(&snapshot);
        }
        return DbErr_NoError;
    }
    for (uint32_t i = 0; i < other->nProperties; ++i) addProperty(other->properties[i]);
    return DbErr_NoError;
}

// Removes one property per call: the first match on this level by name, then label, else the first
// one found depth-first in the children. Answers 1 when something was removed.
int32_t DbPropertyCollection::removeProperty(const char16_t* name) {
    int32_t index = indexOf(name);
    if (index >= 0) {
        DbProperty* removed = properties[index];
        // Closing the gap keeps the order of the rest: with 4 properties and index 1, slots 2 and
        // 3 move down and the count becomes 3. The array keeps its size until the last property
        // leaves.
        for (uint32_t i = static_cast<uint32_t>(index); i + 1 < nProperties; ++i)
            properties[i] = properties[i + 1];
        --nProperties;
        if (nProperties == 0) {
            delete[] properties;
            properties = nullptr;
        }
        // Takes the property's children with it. The name passed in may be the removed property's
        // own text, so it must not be read after this.
        delete removed;
        return 1;
    }
    if (isEmpty(name)) return 0;
    for (uint32_t i = 0; i < nProperties; ++i) {
        DbProperty* p = properties[i];
        if (p && p->childProperties && p->childProperties->removeProperty(name)) return 1;
    }
    return 0;
}

// Searches below each property of this level, never among those properties themselves, and takes
// the first hit under each. The children of each hit are merged into target, so for equal names a
// later value replaces an earlier one.
void DbPropertyCollection::mergeChildrenOf(DbPropertyCollection* target, const char16_t* name) const {
    if (!target || isEmpty(name)) return;
    for (uint32_t i = 0; i < nProperties; ++i) {
        const DbProperty* p = properties[i];
        if (!p || !p->childProperties) continue;
        const DbProperty* found = p->childProperties->findProperty(name, 0);
        if (!found || !found->childProperties) continue;
        const DbPropertyCollection& children = *found->childProperties;
        for (uint32_t c = 0; c < children.nProperties; ++c) {
            const DbProperty* child = children.properties[c];
            if (!child) continue;
            // The match may also be on a label in target. A child without a name gives -1 and is
            // appended.
            int32_t at = target->indexOf(child->propertyName);
            if (at >= 0) {
                DbProperty* existing = target->properties[at];
                if (!existing->value) existing->value = new (std::nothrow) DbValue(existing->dataType);
                // Only the value is taken over; the existing property keeps its names, description
                // and options. A child without a value leaves the old value alone.
                if (existing->value && child->value) existing->value->copy(*child->value);
            } else {
                target->addProperty(child->propertyName, child->localizedName, child->description,
                                    child->dataType, child->options, child->value);
            }
        }
    }
}

// Looks on the top level only. The second name is tried when the first finds nothing, and skipped
// when it is empty or differs from the first only in case.
DbProperty* FindPropertyByEitherName(const DbPropertyCollection* collection, const char16_t* name,
                                     const char16_t* otherName) {
    if (!collection) return nullptr;
    int32_t index = collection->indexOf(name);
    if (index < 0 && !isEmpty(otherName) && !sameName(name, otherName))
        index = collection->indexOf(otherName);
    return index >= 0 ? collection->properties[index] : nullptr;
}
