// Construction, copying and release of the boundary records.
#include <cstring>
#include <new>

#include "dbassert.h"
#include "vantadb.h"

// Null text gives a null result, and so does an allocation that fails, so a caller that passed
// real text must read null as out of memory. The caller owns the copy and releases it with
// delete[] or FreeWideString.
char16_t* CopyWideString(const char16_t* text) {
    if (!text) return nullptr;
    size_t n = std::char_traits<char16_t>::length(text);
    char16_t* copy = new (std::nothrow) char16_t[n + 1];
    if (!copy) return nullptr;
    // The extra unit carries the terminator along: a text of 3 characters moves (3 + 1) * 2 = 8
    // bytes.
    std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
    return copy;
}

// The array form of delete has to match the new[] in CopyWideString; null does nothing.
void FreeWideString(char16_t* text) { delete[] text; }

namespace {

// n must be the count the array was built with. Single entries may be null, and the outer array
// goes last because the loop still reads it.
void freeTexts(char16_t** texts, uint32_t n) {
    if (!texts) return;
    for (uint32_t i = 0; i < n; ++i) delete[] texts[i];
    delete[] texts;
}

// Like freeTexts, but each entry is one object, so its destructor runs and releases whatever that
// record owns in turn.
template <class T>
void freeRecords(T** records, uint32_t n) {
    if (!records) return;
    for (uint32_t i = 0; i < n; ++i) delete records[i];
    delete[] records;
}

// Deleting through a void pointer is undefined, so the buffer is cast back to the unsigned char
// array it must have been allocated as.
void freeBytes(void* bytes) { delete[] static_cast<unsigned char*>(bytes); }

// Copies `field` of `source` into `target` when the sender's record reaches past its end.
#define COPY_IF_PRESENT(Record, field)                                                     \
    do {                                                                                   \
        if (source.structSize >= DbFieldEnd(Record, field)) field = source.field;          \
    } while (0)

}  // namespace

// --- DbInitializationInfo ---------------------------------------------------------------------

DbInitializationInfo::DbInitializationInfo(const DbInitializationInfo& source) {
    // A sender's record is read only as far as its own structSize says it reaches.
    COPY_IF_PRESENT(DbInitializationInfo, runtimeLocation);
    COPY_IF_PRESENT(DbInitializationInfo, runtimeMode);
    // Texts bypass the macro: it would copy the bare pointer, and both records would then free the
    // same buffer.
    if (source.structSize >= DbFieldEnd(DbInitializationInfo, dllSearchPath))
        dllSearchPath = CopyWideString(source.dllSearchPath);
    if (source.structSize >= DbFieldEnd(DbInitializationInfo, tempFilePath))
        tempFilePath = CopyWideString(source.tempFilePath);
    COPY_IF_PRESENT(DbInitializationInfo, inThreadSafeMode);
    COPY_IF_PRESENT(DbInitializationInfo, reservedFlag);
    // productCode and OEMMode travel together: both or neither.
    if (source.structSize >= DbFieldEnd(DbInitializationInfo, OEMMode)) {
        productCode = source.productCode;
        OEMMode = source.OEMMode;
    }
}

DbInitializationInfo::~DbInitializationInfo() {
    delete[] dllSearchPath;
    delete[] tempFilePath;
}

// --- DbLogonInfo ------------------------------------------------------------------------------

DbLogonInfo::DbLogonInfo() {
    // With nothrow, a failed allocation leaves logonProperties null and is reported by the
    // assertion instead of an exception; the destructor accepts the null.
    logonProperties = new (std::nothrow) DbPropertyCollection();
    if (!logonProperties) DB_ASSERT_TEXT("logonProperties != NULL");
}

DbLogonInfo::~DbLogonInfo() {
    delete logonProperties;
    // The flag decides ownership. When it is clear, the buffer belongs to someone else and is left
    // alone here.
    if (canFreeBinaryData) freeBytes(binaryData);
    delete enterpriseSessionManager;
}

// --- DbTableInfo ------------------------------------------------------------------------------

DbTableInfo::DbTableInfo() { properties = new (std::nothrow) DbPropertyCollection(); }

DbTableInfo::~DbTableInfo() {
    delete[] tableName;
    delete[] description;
    delete[] fullyQualifiedName;
    delete[] alias;
    // nQualifiers counts both arrays, so each must be null or hold exactly that many entries.
    freeTexts(qualifiers, nQualifiers);
    freeTexts(qualifiersDescription, nQualifiers);
    delete[] externalIndexes;
    delete[] fileName;
    if (canFreeBinaryData) freeBytes(binaryData);
    delete properties;
}

// The copy is made before the old alias is freed, so the record's own alias may be passed in. A
// null argument, or a failed allocation, leaves the record without an alias.
void DbTableInfo::setAlias(const char16_t* newAlias) {
    char16_t* copy = CopyWideString(newAlias);
    delete[] alias;
    alias = copy;
}

// --- DbFieldInfo ------------------------------------------------------------------------------

DbFieldInfo::DbFieldInfo(const DbFieldInfo& other)
    : table(other.table),
      fieldKind(other.fieldKind),
      name(CopyWideString(other.name)),
      expression(CopyWideString(other.expression)),
      summaryOp(other.summaryOp),
      description(CopyWideString(other.description)),
      fieldType(other.fieldType),
      nBytesInField(other.nBytesInField),
      attributes(other.attributes),
      precision(other.precision) {}

// Frees the three texts that the copy constructor duplicates. The table member is copied as it
// stands and is not released here.
DbFieldInfo::~DbFieldInfo() {
    delete[] name;
    delete[] expression;
    delete[] description;
}

// --- DbParameterInfo --------------------------------------------------------------------------

DbParameterInfo::DbParameterInfo(const DbParameterInfo& source) {
    // A field the sender's record does not reach is not assigned, so it keeps its initial value;
    // for the texts that has to be null, because the destructor deletes them either way.
    if (source.structSize >= DbFieldEnd(DbParameterInfo, name)) name = CopyWideString(source.name);
    if (source.structSize >= DbFieldEnd(DbParameterInfo, description))
        description = CopyWideString(source.description);
    COPY_IF_PRESENT(DbParameterInfo, paramDirection);
    COPY_IF_PRESENT(DbParameterInfo, dataType);
    COPY_IF_PRESENT(DbParameterInfo, nBytesInField);
    COPY_IF_PRESENT(DbParameterInfo, attributes);
    COPY_IF_PRESENT(DbParameterInfo, precision);
    COPY_IF_PRESENT(DbParameterInfo, nullable);
    COPY_IF_PRESENT(DbParameterInfo, allowMultipleValues);
    COPY_IF_PRESENT(DbParameterInfo, allowRanges);
    // The size test must come first, since && then keeps the pointer from being read beyond a
    // shorter record. The value is cloned because the destructor deletes it.
    if (source.structSize >= DbFieldEnd(DbParameterInfo, defaultValue) && source.defaultValue)
        defaultValue = new (std::nothrow) DbValue(*source.defaultValue);
    COPY_IF_PRESENT(DbParameterInfo, allowDiscreteValues);
    COPY_IF_PRESENT(DbParameterInfo, isPartOfGroup);
    COPY_IF_PRESENT(DbParameterInfo, groupNumber);
    COPY_IF_PRESENT(DbParameterInfo, isMutuallyExclusiveGroup);
    COPY_IF_PRESENT(DbParameterInfo, isRadioButton);
    COPY_IF_PRESENT(DbParameterInfo, isCheckBox);
    COPY_IF_PRESENT(DbParameterInfo, extraFlag);
}

DbParameterInfo::~DbParameterInfo() {
    delete[] name;
    delete[] description;
    delete defaultValue;
}

// --- Links, keys, indexes, qualifiers ---------------------------------------------------------

DbTableLinkInfo::~DbTableLinkInfo() {
    // One count, nFields, covers both name arrays; they are parallel and must be resized together.
    freeTexts(fromFieldNames, nFields);
    freeTexts(toFieldNames, nFields);
    delete[] fromTableName;
    delete[] toTableName;
}

// linkInfo is null if the allocation fails, and nothing is reported here, so code that fills it
// has to check.
DbForeignKeyInfo::DbForeignKeyInfo() { linkInfo = new (std::nothrow) DbTableLinkInfo(); }

DbForeignKeyInfo::~DbForeignKeyInfo() {
    delete[] primaryKeyName;
    delete[] foreignKeyName;
    delete linkInfo;
}

DbIndexInfo::~DbIndexInfo() {
    delete[] name;
    freeTexts(columnNames, nColumns);
}

// The children go through their own destructors, so nested levels are released before info.
DbTableQualifier::~DbTableQualifier() {
    delete[] name;
    freeRecords(children, nChildren);
    delete[] info;
}

// --- DbErrorInfo ------------------------------------------------------------------------------

DbErrorInfo::DbErrorInfo(int32_t code, const char16_t* message)
    : errCode(code), errmsg(CopyWideString(message)) {}

// Copies the head in the initializer list, then appends one new node for each child of the source.
DbErrorInfo::DbErrorInfo(const DbErrorInfo& other)
    : errCode(other.errCode), errmsg(CopyWideString(other.errmsg)), nativeCode(other.nativeCode) {
    // Iterative, so that a long chain cannot exhaust the stack.
    DbErrorInfo* tail = this;
    for (const DbErrorInfo* src = other.childError; src; src = src->childError) {
        auto* node = new (std::nothrow) DbErrorInfo(src->errCode, src->errmsg);
        // A failed allocation ends the copy early: the chain is shorter, but it is still properly
        // terminated.
        if (!node) break;
        // The two-argument constructor takes no native code, so it is set afterwards.
        node->nativeCode = src->nativeCode;
        tail->childError = node;
        tail = node;
    }
}

DbErrorInfo::~DbErrorInfo() {
    // Unlink the rest of the chain first and free it node by node (no recursion on long chains).
    DbErrorInfo* next = childError;
    childError = nullptr;
    while (next) {
        DbErrorInfo* after = next->childError;
        // Cutting the link before the delete means the nested destructor call finds no child and
        // returns at once. The successor was saved first because the node is gone afterwards.
        next->childError = nullptr;
        delete next;
        next = after;
    }
    delete[] errmsg;
}

// --- Query definitions ------------------------------------------------------------------------

DbSortFieldInfo::~DbSortFieldInfo() { delete field; }
// Sort and group records each delete their field, so one field object must not be shared between
// them.
DbGroupFieldInfo::~DbGroupFieldInfo() { delete field; }

// groupField and summaryField have to be separate objects, or the same one would be deleted twice.
DbTopNInfo::~DbTopNInfo() {
    delete groupField;
    delete summaryField;
}

DbRangeInfo::~DbRangeInfo() {
    delete field;
    delete value;
}

DbFieldRangeNode::~DbFieldRangeNode() {
    // And and Or nodes hold their operands in rangeNodes; deleting those recurses down the
    // condition tree.
    if (nodeKind == DbFieldRange_AndNode || nodeKind == DbFieldRange_OrNode) {
        freeRecords(rangeNodes, nRangeNodes);
        // A combining node owns no range information of its own; free a stray one all the same.
        delete rangeInfo;
        return;
    }
    // An unexpected kind, such as 6, is reported, but the cleanup below does not depend on it.
    if (nodeKind == DbFieldRange_InvalidNode || nodeKind > 5) DB_ASSERT_FALSE();
    delete rangeInfo;
    // Children under a leaf node are not expected; free them rather than leak them.
    freeRecords(rangeNodes, nRangeNodes);
}

// Each node owns its subtrees, so a subtree may hang under one parent only. The recursion goes as
// deep as the tree.
DbLinkTreeNode::~DbLinkTreeNode() {
    delete fromSubLinkTree;
    delete toSubLinkTree;
    delete linkValue;
    delete[] nodeText;
}

// Besides its two subtrees, a join node owns the link tree at linkTreeRoot.
DbJoinTreeNode::~DbJoinTreeNode() {
    delete fromSubJoinTree;
    delete toSubJoinTree;
    delete linkTreeRoot;
    delete[] nodeText;
}

DbQueryDefinition::~DbQueryDefinition() {
    freeRecords(tables, nTables);
    freeRecords(requiredFields, nRequiredFields);
    freeRecords(sortFields, nSortFields);
    freeRecords(groupFields, nGroupFields);
    freeRecords(parameters, nParameters);
    // The input values have no count of their own: the array must be null or hold nParameters
    // entries, where single entries may be null.
    freeRecords(parameterInputValues, nParameters);
    freeRecords(topNInfos, nTopNInfos);
    delete joinTreeRoot;
    delete rangeInfoTree;
    delete groupRangeInfoTree;
}

// --- Server functions -------------------------------------------------------------------------

DBTypeMappingInfo::~DBTypeMappingInfo() { delete[] nativeTypeName; }

DbServerFnAdditionalInfo::~DbServerFnAdditionalInfo() { freeRecords(typeMapList, nTypes); }

DbServerFnArgumentInfo::~DbServerFnArgumentInfo() { delete[] argumentName; }

DbServerFunctionInfo::~DbServerFunctionInfo() {
    delete[] functionName;
    // nArguments has to match the array, as freeRecords deletes exactly that many entries.
    freeRecords(arguments, nArguments);
    delete moreInfo;
}

DbServerFunctionCategory::~DbServerFunctionCategory() {
    delete[] categoryName;
    freeRecords(serverFunctions, nFunctions);
}

DbServerFunctionSupportInfo::~DbServerFunctionSupportInfo() { freeRecords(categories, nCategories); }
