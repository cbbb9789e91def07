// The report engine's driver call interface: every record, enumeration and status code that
// crosses the boundary between the engine and a database driver, and the signatures of the
// `Db` exports both drivers answer.
//
// Layout. The records are plain structures laid out for 64-bit Linux with natural alignment.
// Every record that carries `structSize` is built with `structSize = sizeof(record)`; a receiver
// reads a field only when the sender's `structSize` reaches past its end, so records of older
// (shorter) senders keep working. The boundaries are worked out from the real field offsets
// (`DbFieldEnd`), never written as numbers.
//
// Texts are zero-terminated UTF-16 strings (`char16_t`, never `wchar_t`, which is 4 bytes here),
// each in its own array allocation (`new char16_t[]`, see `CopyWideString`) owned by the record
// that holds it. Flags are 16-bit. Counts are unsigned 32-bit. A list is a count and a pointer to
// an array of pointers; the array and every element are separate allocations.
//
// A record the driver hands out belongs to the driver's heap until the engine gives it back
// through the matching `DbFree...` export, which runs the record's destructor (its release
// routine). The member functions are the framework's own (defined in the driver framework
// library); the engine side only reads and writes the data members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

// ---------------------------------------------------------------------------------------------
// Status codes. Every export answers a signed 32-bit status; 0 is success.
// ---------------------------------------------------------------------------------------------
enum DbStatus : int32_t {
    DbErr_NoError = 0,
    DbErr_RemoteReportedErrors = 1,   // the data server reported errors for a table list / parameters
    DbErr_RemoteCallFailed = 4,       // a call to the data server failed or it could not be reached
    DbErr_OutOfMemory = 10,
    DbErr_Unexpected = 11,            // object not creatable, value of the wrong kind, remote failure
    DbErr_InvalidArgument = 12,       // null handle, record or output pointer; null value to convert
    DbErr_NotImplemented = 13,
    DbErr_UnknownInfoType = 100,
    DbErr_InfoNeedsServer = 101,
    DbErr_LogonInfoMissing = 200,
    DbErr_EmptyUrl = 201,
    DbErr_LogonFailed = 202,
    DbErr_SourceUnavailable = 220,    // local file missing (XML) / cube navigation failed (OLAP)
    DbErr_FileUnreadable = 222,
    DbErr_TableNotFound = 230,
    DbErr_RemoteRequestErrors = 303,  // errors for a qualifier, field or record request
    DbErr_NoSuchColumn = 400,
    DbErr_EndOfData = 500,
    DbErr_CannotRestart = 501,
    DbErr_ConversionFailed = 600,
    DbErr_BufferTooSmall = 601,
    DbErr_QueryBuilderMissing = 700,
    DbErr_ExecuteFailed = 800,
    DbErr_ForeignKeyErrors = 807,
};

// ---------------------------------------------------------------------------------------------
// Value types and kinds.
// ---------------------------------------------------------------------------------------------
enum DbValueType : uint32_t {
    int8sValue = 0,
    int8uValue = 1,
    int16sValue = 2,
    int16uValue = 3,
    int32sValue = 4,
    int32uValue = 5,
    numberValue = 6,          // IEEE double
    currencyValue = 7,        // signed 64-bit count of ten-thousandths
    booleanValue = 8,         // 16-bit, 0 false
    dateValue = 9,            // DbDateTime
    timeValue = 10,           // DbDateTime
    stringValue = 11,         // zero-terminated UTF-16 (narrow text when a conversion flag says so)
    transitMemoValue = 12,
    memoValue = 13,           // text; conversions treat it as stringValue
    blobValue = 14,           // handle of a movable global memory block (pointer-sized here)
    datetimeValue = 15,       // DbDateTime
    decimalValue = 16,        // 16-byte decimal: reserved 14, scale, sign (128 negative), hi32, lo64
    int64sValue = 17,
    int64uValue = 18,
    pointerValue = 100,       // pointer-sized
    interfacePtrValue = 101,  // pointer to a reference-counted interface (plat::RefCounted)
    sameAsInputValue = 250,
    unknownValue = 255,
};

enum DbValueKind : uint32_t {
    DbNullValueKind = 0,
    DbSingleValueKind = 1,
    DbRangeValueKind = 2,
    DbMultipleValuesKind = 3,
    DbFieldInfoValueKind = 4,
    DbParameterInfoValueKind = 5,
};

enum DbTableType : uint32_t {
    TableType_Unknown = 0,
    TableType_BaseTable = 1,
    TableType_View = 2,
    TableType_SystemTable = 3,
    TableType_Synonym = 4,
    TableType_StoredProc = 5,
    TableType_Alias = 6,
    TableType_CustomCommand = 7,
};

enum DbOEMMode : uint32_t {
    DbOEMMode_Unknown = 0,
    DbOEMMode_RegularRetail = 1,
    DbOEMMode_SAP = 2,
};

enum DbFieldKind : uint32_t {
    DbFieldKind_Unknown = 0,
    DbFieldKind_Database = 1,
    DbFieldKind_SqlExpression = 2,
};

enum DbSummaryOperation : uint32_t {
    NoOp = 0,
    SumOp,
    AverageOp,
    MaxOp,
    MinOp,
    CountOp,
    DistinctCountOp,
    StandardDevOp,
    PopStandardDevOp,
    VarianceOp,
    PopVarianceOp,
};

enum DbParameterDirection : uint32_t {
    UnknownParameterDirection = 0,
    InputParameter,
    OutputParameter,
    InputOutputParameter,
    ReturnValueParameter,
    ReturnColumnParameter,
};

enum DbFieldRangeNodeType : uint32_t {
    DbFieldRange_UnknownNode = 0,
    DbFieldRange_AndNode = 1,
    DbFieldRange_OrNode = 2,
    DbFieldRange_RangeInfoNode = 3,
    DbFieldRange_InvalidNode = 4,
};

enum DbRangeOperator : uint32_t {
    dbSelectIfEqual = 0,
    dbSelectIfNotEqual,
    dbSelectIfLessThan,
    dbSelectIfNotLessThan,
    dbSelectIfGreaterThan,
    dbSelectIfNotGreaterThan,
    dbSelectIfLike,
    dbSelectIfNotLike,
    dbSelectIfStartWith,
    dbSelectIfNotStartWith,
    dbSelectIfIsNull,
    dbSelectIfNotIsNull,
};

// Read positions of DbReadRecord (the remote enumeration's positions plus one).
enum DbReadLocation : uint32_t {
    DbRead_FirstRecord = 1,
    DbRead_NextRecord = 2,
    DbRead_PrevRecord = 3,
    DbRead_LastRecord = 4,
    DbRead_UseBookmark = 5,
};

enum DbFieldBindingMethod : uint32_t {
    BindFieldByOrdinal = 1,
    BindFieldByName = 2,
};

// Fixed size in bytes of one datum of a value type; 0 for the variable-size and unknown types.
constexpr uint32_t kDbPointerDatumSize = sizeof(void*);

struct DbValue;
struct DbRangeValue;
struct DbValueList;
struct DbProperty;
struct DbPropertyCollection;
struct DbTableInfo;
struct DbFieldInfo;
struct DbParameterInfo;

// The end offset of a field: a sender's record holds the field when its structSize reaches it.
#define DbFieldEnd(Record, field) \
    (static_cast<uint32_t>(offsetof(Record, field) + sizeof(static_cast<Record*>(nullptr)->field)))

// Returns an owned copy (`new char16_t[length + 1]`) of a zero-terminated text, or null for null
// (and when memory runs out). Every text a driver hands out is made with it.
char16_t* CopyWideString(const char16_t* text);
// Frees a text made by CopyWideString; null is accepted.
void FreeWideString(char16_t* text);

// ---------------------------------------------------------------------------------------------
// Dates and times.
// ---------------------------------------------------------------------------------------------

// A calendar date and time of day. dayNumber is the Julian day number minus one (1899-12-30 is
// 2415018); dates from 1582-10-15 on are Gregorian, earlier ones Julian; there is no year 0.
struct DbDateTime {
    int32_t dayNumber = -1;       // -1: no date
    int32_t secondsOfDay = -1;    // 0..86399; -1: no time
    uint32_t nanoseconds = 0;     // below 1,000,000,000

    DbDateTime() = default;
    DbDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
               int32_t second, uint32_t nanos);

    // Sets dayNumber from a calendar date, -1 when the date is not valid.
    void setDate(int32_t year, int32_t month, int32_t day);
    // The calendar date of dayNumber; false when there is none.
    bool getDate(int32_t& year, int32_t& month, int32_t& day) const;
    int32_t hours() const { return secondsOfDay / 3600; }
    int32_t minutes() const { return secondsOfDay / 60 % 60; }
    int32_t seconds() const { return secondsOfDay % 60; }

    // OLE Automation date (days since 1899-12-30, the fraction the time of day).
    double toVariantTime() const;
    void fromVariantTime(double oleDate);

    static int32_t dayNumberOf(int32_t year, int32_t month, int32_t day);
    static void dateOf(int32_t dayNumber, int32_t& year, int32_t& month, int32_t& day);
    static bool isLeapYear(int32_t year);
    static int32_t daysInMonth(int32_t year, int32_t month);
};
static_assert(sizeof(DbDateTime) == 12 && std::is_standard_layout_v<DbDateTime>);

// ---------------------------------------------------------------------------------------------
// Values.
// ---------------------------------------------------------------------------------------------

// One datum, a range, a list, or a field or parameter record, with its value type.
// The value owns what `value` points to.
struct DbValue {
    uint32_t structSize = sizeof(DbValue);
    uint32_t valueKind = DbNullValueKind;
    uint32_t dataType = unknownValue;
    void* value = nullptr;

    // An empty value of a type.
    explicit DbValue(uint32_t type = unknownValue);
    // One datum: duplicated when the low 16 bits of copyFlag are set, otherwise taken over.
    DbValue(uint32_t type, void* datum, uint32_t copyFlag);
    // A range; missing bounds become empty values of the type, given ones are copied.
    DbValue(uint32_t type, const DbValue* startValue, uint32_t startOption, const DbValue* endValue,
            uint32_t endOption);
    DbValue(const DbValue& other);
    DbValue& operator=(const DbValue&) = delete;
    ~DbValue();

    void clear();
    int32_t setSingleValue(uint32_t type, void* datum, uint32_t copyFlag);
    int32_t copy(const DbValue& other);
    // The text of a single datum; empty for every other kind and when it cannot be converted.
    std::u16string toString() const;

    bool isNull() const { return valueKind == DbNullValueKind; }
    bool hasSingleValue() const { return valueKind == DbSingleValueKind; }
    bool hasRangeValue() const { return valueKind == DbRangeValueKind; }
    bool hasMultipleValues() const { return valueKind == DbMultipleValuesKind; }
};

struct DbRangeValue {
    uint32_t structSize = sizeof(DbRangeValue);
    DbValue* startValue = nullptr;
    uint32_t startOption = 0;
    DbValue* endValue = nullptr;
    uint32_t endOption = 0;

    DbRangeValue() = default;
    DbRangeValue(uint32_t type, const DbValue* start, uint32_t startOpt, const DbValue* end,
                 uint32_t endOpt);
    DbRangeValue(const DbRangeValue&) = delete;
    DbRangeValue& operator=(const DbRangeValue&) = delete;
    ~DbRangeValue();
};

struct DbValueList {
    uint32_t structSize = sizeof(DbValueList);
    uint32_t nValues = 0;
    DbValue** values = nullptr;

    DbValueList() = default;
    DbValueList(const DbValueList&) = delete;
    DbValueList& operator=(const DbValueList&) = delete;
    ~DbValueList();
};

// ---------------------------------------------------------------------------------------------
// Properties.
// ---------------------------------------------------------------------------------------------

// One named, typed value with optional children.
struct DbProperty {
    uint32_t structSize = sizeof(DbProperty);
    char16_t* propertyName = nullptr;    // the key of every lookup
    char16_t* localizedName = nullptr;   // display name; second key of lookups
    char16_t* description = nullptr;
    uint32_t dataType = unknownValue;
    DbValue* value = nullptr;            // owned; an empty value of type 255 when built
    uint32_t options = 0;                // option bits, carried unchanged
    DbPropertyCollection* childProperties = nullptr;  // owned, or null

    DbProperty();
    DbProperty(const DbProperty& other);
    DbProperty& operator=(const DbProperty&) = delete;
    ~DbProperty();

    int32_t addChildProperty(const DbProperty* child);
    int32_t setValue(void* datum, uint32_t copyFlag);
    int32_t setStringValue(const char16_t* text);
    int32_t setBoolValue(uint16_t flag);
    bool getBoolValue(bool defaultValue) const;
    std::u16string getValueAsString() const;
};

// An ordered list of properties; names need not be unique.
struct DbPropertyCollection {
    uint32_t structSize = sizeof(DbPropertyCollection);
    uint32_t nProperties = 0;
    DbProperty** properties = nullptr;   // owned elements, never null; null when empty

    DbPropertyCollection() = default;
    DbPropertyCollection(const DbPropertyCollection& other);
    explicit DbPropertyCollection(const DbPropertyCollection* other);
    DbPropertyCollection& operator=(const DbPropertyCollection&) = delete;
    ~DbPropertyCollection();

    void clear();
    DbProperty* getProperty(uint32_t index) const;
    int32_t indexOf(const char16_t* name) const;
    DbProperty* findProperty(const char16_t* name, uint16_t topLevelOnly) const;
    DbValue* findValue(const char16_t* name, uint16_t topLevelOnly) const;
    int32_t addProperty(const DbProperty* property);
    int32_t addProperty(const char16_t* propertyName, const char16_t* localizedName,
                        const char16_t* description, uint32_t dataType, uint32_t options,
                        const DbValue* value);
    int32_t addAll(const DbPropertyCollection* other);
    int32_t removeProperty(const char16_t* name);
    void mergeChildrenOf(DbPropertyCollection* target, const char16_t* name) const;
};

// The top-level property named `name`, else (when `otherName` is a different, non-empty name) the
// one named `otherName`; null when neither is there.
DbProperty* FindPropertyByEitherName(const DbPropertyCollection* collection, const char16_t* name,
                                     const char16_t* otherName);

// ---------------------------------------------------------------------------------------------
// Initialisation and logon.
// ---------------------------------------------------------------------------------------------

struct DbInitializationInfo {
    uint32_t structSize = sizeof(DbInitializationInfo);
    uint32_t runtimeLocation = 0;
    uint32_t runtimeMode = 1;
    char16_t* dllSearchPath = nullptr;   // folders where companion libraries are looked for
    char16_t* tempFilePath = nullptr;
    uint16_t inThreadSafeMode = 0;
    uint16_t reservedFlag = 0;
    uint32_t productCode = 0;
    uint32_t OEMMode = DbOEMMode_Unknown;

    DbInitializationInfo() = default;
    // A private copy: each field only as far as the source's structSize reaches; texts duplicated.
    DbInitializationInfo(const DbInitializationInfo& source);
    DbInitializationInfo& operator=(const DbInitializationInfo&) = delete;
    ~DbInitializationInfo();
};

struct DbLogonInfo {
    uint32_t structSize = sizeof(DbLogonInfo);
    DbPropertyCollection* logonProperties = nullptr;  // created empty
    void* binaryData = nullptr;                       // new[]-allocated bytes when owned
    uint32_t binaryDataLength = 0;
    uint16_t canFreeBinaryData = 1;
    DbValue* enterpriseSessionManager = nullptr;

    DbLogonInfo();
    DbLogonInfo(const DbLogonInfo&) = delete;
    DbLogonInfo& operator=(const DbLogonInfo&) = delete;
    ~DbLogonInfo();
};

// ---------------------------------------------------------------------------------------------
// Tables, fields, parameters, links, indexes, qualifiers.
// ---------------------------------------------------------------------------------------------

struct DbTableInfo {
    uint32_t structSize = sizeof(DbTableInfo);
    char16_t* tableName = nullptr;
    char16_t* description = nullptr;
    char16_t* fullyQualifiedName = nullptr;
    uint32_t nQualifiers = 0;
    char16_t** qualifiers = nullptr;              // nQualifiers texts
    uint32_t tableType = TableType_BaseTable;
    char16_t* alias = nullptr;
    uint16_t isFlat = 0;
    uint16_t isLinkable = 0;
    char16_t* externalIndexes = nullptr;
    uint16_t maintainPre9Behaviour = 0;
    char16_t* fileName = nullptr;
    void* binaryData = nullptr;                   // new[]-allocated bytes when owned
    uint32_t binaryDataLength = 0;
    uint16_t canFreeBinaryData = 1;
    char16_t** qualifiersDescription = nullptr;   // nQualifiers texts, may be null
    uint16_t reservedFlag1 = 0;
    uint16_t reservedFlag2 = 0;
    uint32_t reservedWord = 0;
    DbPropertyCollection* properties = nullptr;   // created empty

    DbTableInfo();
    DbTableInfo(const DbTableInfo&) = delete;
    DbTableInfo& operator=(const DbTableInfo&) = delete;
    ~DbTableInfo();

    // Replaces alias by a copy of the text.
    void setAlias(const char16_t* newAlias);
};

struct DbFetchTableInfoOptions {
    uint32_t structSize = sizeof(DbFetchTableInfoOptions);
    uint32_t tableType = 0;
    uint16_t reservedFlag = 0;
};

struct DbFetchTableOptions {
    uint32_t structSize = sizeof(DbFetchTableOptions);
    uint16_t includeBaseTable = 0;
    uint16_t includeView = 0;
    uint16_t includeSystemTable = 0;
    uint16_t includeSynonym = 0;
    uint16_t includeStoredProcedure = 0;
    uint16_t includeAlias = 0;
    uint32_t maxNTables = 0;
    char16_t* matchTableName = nullptr;
    char16_t* matchOwnerName = nullptr;
    uint16_t countNTablesFirst = 0;
    uint32_t nTablesThreshold = 0;
};

struct DbMatchLogonInfoOptions {
    uint32_t structSize = sizeof(DbMatchLogonInfoOptions);
    uint16_t matchAuthenticationProps = 0;
};

struct DbFieldInfo {
    uint32_t structSize = sizeof(DbFieldInfo);
    DbTableInfo* table = nullptr;                 // not owned
    uint32_t fieldKind = DbFieldKind_Database;
    char16_t* name = nullptr;
    char16_t* expression = nullptr;
    uint32_t summaryOp = NoOp;
    char16_t* description = nullptr;
    uint32_t fieldType = unknownValue;
    uint32_t nBytesInField = 0;
    uint32_t attributes = 0;
    uint32_t precision = 0;

    DbFieldInfo() = default;
    // Duplicates the three texts and copies the rest (table as a pointer).
    DbFieldInfo(const DbFieldInfo& other);
    DbFieldInfo& operator=(const DbFieldInfo&) = delete;
    ~DbFieldInfo();
};

struct DbParameterInfo {
    uint32_t structSize = sizeof(DbParameterInfo);
    char16_t* name = nullptr;
    char16_t* description = nullptr;
    uint32_t paramDirection = UnknownParameterDirection;
    uint32_t dataType = unknownValue;
    uint32_t nBytesInField = 0;
    uint32_t attributes = 0;
    uint32_t precision = 0;
    uint16_t nullable = 0;
    uint16_t allowMultipleValues = 0;
    uint16_t allowRanges = 0;
    DbValue* defaultValue = nullptr;              // owned
    uint16_t allowDiscreteValues = 0;
    uint16_t isPartOfGroup = 0;
    uint16_t groupNumber = 0;
    uint16_t isMutuallyExclusiveGroup = 0;
    uint16_t isRadioButton = 0;
    uint16_t isCheckBox = 0;
    uint16_t extraFlag = 1;

    DbParameterInfo() = default;
    // Copies each field only as far as the source's structSize reaches; the rest keep defaults.
    DbParameterInfo(const DbParameterInfo& source);
    DbParameterInfo& operator=(const DbParameterInfo&) = delete;
    ~DbParameterInfo();
};

struct DbTableLinkInfo {
    uint32_t structSize = sizeof(DbTableLinkInfo);
    char16_t* fromTableName = nullptr;
    char16_t* toTableName = nullptr;
    uint32_t nFields = 0;
    char16_t** fromFieldNames = nullptr;          // nFields texts
    char16_t** toFieldNames = nullptr;            // nFields texts

    DbTableLinkInfo() = default;
    DbTableLinkInfo(const DbTableLinkInfo&) = delete;
    DbTableLinkInfo& operator=(const DbTableLinkInfo&) = delete;
    ~DbTableLinkInfo();
};

struct DbForeignKeyInfo {
    uint32_t structSize = sizeof(DbForeignKeyInfo);
    char16_t* primaryKeyName = nullptr;
    char16_t* foreignKeyName = nullptr;
    DbTableLinkInfo* linkInfo = nullptr;          // owned, created empty
    uint32_t joinType = 1;
    uint32_t linkOperator = 4;

    DbForeignKeyInfo();
    DbForeignKeyInfo(const DbForeignKeyInfo&) = delete;
    DbForeignKeyInfo& operator=(const DbForeignKeyInfo&) = delete;
    ~DbForeignKeyInfo();
};

struct DbIndexInfo {
    uint32_t structSize = sizeof(DbIndexInfo);
    char16_t* name = nullptr;
    uint32_t nColumns = 0;
    char16_t** columnNames = nullptr;             // nColumns texts
    uint16_t primaryKey = 0;
    uint16_t uniqueValues = 0;

    DbIndexInfo() = default;
    DbIndexInfo(const DbIndexInfo&) = delete;
    DbIndexInfo& operator=(const DbIndexInfo&) = delete;
    ~DbIndexInfo();
};

// One node of the qualifier tree.
struct DbTableQualifier {
    uint32_t structSize = sizeof(DbTableQualifier);
    char16_t* name = nullptr;
    uint32_t nodeFlags = 0;
    uint32_t nChildren = 0;
    DbTableQualifier** children = nullptr;        // nChildren owned nodes
    char16_t* info = nullptr;

    DbTableQualifier() = default;
    DbTableQualifier(const DbTableQualifier&) = delete;
    DbTableQualifier& operator=(const DbTableQualifier&) = delete;
    ~DbTableQualifier();
};

// ---------------------------------------------------------------------------------------------
// Errors.
// ---------------------------------------------------------------------------------------------

// One error of a chain; releasing the head releases the whole chain.
struct DbErrorInfo {
    DbErrorInfo* childError = nullptr;            // the next record of the chain, owned
    int32_t errCode = DbErr_NoError;
    char16_t* errmsg = nullptr;
    uint32_t nativeCode = 0;

    DbErrorInfo() = default;
    DbErrorInfo(int32_t code, const char16_t* message);
    // Deep copy: code, text, native code and, recursively, the chain.
    DbErrorInfo(const DbErrorInfo& other);
    DbErrorInfo& operator=(const DbErrorInfo&) = delete;
    ~DbErrorInfo();
};

// ---------------------------------------------------------------------------------------------
// Query definitions.
// ---------------------------------------------------------------------------------------------

struct DbSortFieldInfo {
    uint32_t structSize = sizeof(DbSortFieldInfo);
    DbFieldInfo* field = nullptr;                 // owned
    uint16_t ascending = 0;

    DbSortFieldInfo() = default;
    DbSortFieldInfo(const DbSortFieldInfo&) = delete;
    DbSortFieldInfo& operator=(const DbSortFieldInfo&) = delete;
    ~DbSortFieldInfo();
};

struct DbGroupFieldInfo {
    uint32_t structSize = sizeof(DbGroupFieldInfo);
    DbFieldInfo* field = nullptr;                 // owned

    DbGroupFieldInfo() = default;
    DbGroupFieldInfo(const DbGroupFieldInfo&) = delete;
    DbGroupFieldInfo& operator=(const DbGroupFieldInfo&) = delete;
    ~DbGroupFieldInfo();
};

struct DbTopNInfo {
    uint32_t structSize = sizeof(DbTopNInfo);
    DbFieldInfo* groupField = nullptr;            // owned
    DbFieldInfo* summaryField = nullptr;          // owned
    uint16_t doTopN = 0;
    int32_t numToDo = 0;
    uint16_t includeTies = 0;
    uint16_t includeOthers = 0;

    DbTopNInfo() = default;
    DbTopNInfo(const DbTopNInfo&) = delete;
    DbTopNInfo& operator=(const DbTopNInfo&) = delete;
    ~DbTopNInfo();
};

struct DbRangeInfo {
    uint32_t structSize = sizeof(DbRangeInfo);
    DbFieldInfo* field = nullptr;                 // owned
    uint32_t selectionOperator = dbSelectIfEqual;
    DbValue* value = nullptr;                     // owned

    DbRangeInfo() = default;
    DbRangeInfo(const DbRangeInfo&) = delete;
    DbRangeInfo& operator=(const DbRangeInfo&) = delete;
    ~DbRangeInfo();
};

struct DbFieldRangeNode {
    uint32_t structSize = sizeof(DbFieldRangeNode);
    uint32_t nodeKind = DbFieldRange_UnknownNode;
    uint32_t nRangeNodes = 0;
    DbFieldRangeNode** rangeNodes = nullptr;      // owned children (And and Or nodes)
    DbRangeInfo* rangeInfo = nullptr;             // owned (every other kind)

    DbFieldRangeNode() = default;
    DbFieldRangeNode(const DbFieldRangeNode&) = delete;
    DbFieldRangeNode& operator=(const DbFieldRangeNode&) = delete;
    ~DbFieldRangeNode();
};

struct DbLinkTreeNode {
    uint32_t reserved = 0;                        // not read by the drivers
    uint32_t operatorType = 0;
    DbLinkTreeNode* fromSubLinkTree = nullptr;    // owned
    DbLinkTreeNode* toSubLinkTree = nullptr;      // owned
    DbValue* linkValue = nullptr;                 // owned
    char16_t* nodeText = nullptr;

    DbLinkTreeNode() = default;
    DbLinkTreeNode(const DbLinkTreeNode&) = delete;
    DbLinkTreeNode& operator=(const DbLinkTreeNode&) = delete;
    ~DbLinkTreeNode();
};

struct DbJoinTreeNode {
    uint32_t reserved = 0;                        // not read by the drivers
    uint32_t operatorType = 0;
    DbJoinTreeNode* fromSubJoinTree = nullptr;    // owned
    DbJoinTreeNode* toSubJoinTree = nullptr;      // owned
    DbTableInfo* table = nullptr;                 // not owned
    char16_t* nodeText = nullptr;
    DbLinkTreeNode* linkTreeRoot = nullptr;       // owned
    DbJoinTreeNode* parentNode = nullptr;         // not owned

    DbJoinTreeNode() = default;
    DbJoinTreeNode(const DbJoinTreeNode&) = delete;
    DbJoinTreeNode& operator=(const DbJoinTreeNode&) = delete;
    ~DbJoinTreeNode();
};

// The engine's description of the query to build or run. Releasing it releases every element
// of every array, the arrays, the join tree and both range trees.
struct DbQueryDefinition {
    uint32_t structSize = sizeof(DbQueryDefinition);
    uint32_t nTables = 0;
    DbTableInfo** tables = nullptr;
    uint32_t nRequiredFields = 0;
    DbFieldInfo** requiredFields = nullptr;
    DbJoinTreeNode* joinTreeRoot = nullptr;
    DbFieldRangeNode* rangeInfoTree = nullptr;
    DbFieldRangeNode* groupRangeInfoTree = nullptr;
    uint32_t nSortFields = 0;
    DbSortFieldInfo** sortFields = nullptr;
    uint32_t nGroupFields = 0;
    DbGroupFieldInfo** groupFields = nullptr;
    uint32_t nParameters = 0;
    DbParameterInfo** parameters = nullptr;
    DbValue** parameterInputValues = nullptr;     // nParameters values, may be null
    uint16_t selectDistinctRecords = 0;
    uint32_t nTopNInfos = 0;
    DbTopNInfo** topNInfos = nullptr;

    DbQueryDefinition() = default;
    DbQueryDefinition(const DbQueryDefinition&) = delete;
    DbQueryDefinition& operator=(const DbQueryDefinition&) = delete;
    ~DbQueryDefinition();
};

// ---------------------------------------------------------------------------------------------
// Rowsets.
// ---------------------------------------------------------------------------------------------

struct DbReadRecordOptions {
    uint32_t structSize = sizeof(DbReadRecordOptions);
    uint16_t atStartOfRowset = 0;
};

struct DbFieldBindingInfo {
    uint32_t structSize = sizeof(DbFieldBindingInfo);
    uint32_t bindingMethod = BindFieldByOrdinal;
    uint32_t fieldOrdinal = 0;                    // 1-based
    char16_t* fieldName = nullptr;
    uint16_t caseSensitive = 0;
    uint32_t occurence = 0;                       // 0-based among columns of one name
    void* clientBuffer = nullptr;                 // the engine's buffer
    uint32_t clientBufferSize = 0;
    uint32_t fieldType = unknownValue;
};

// ---------------------------------------------------------------------------------------------
// Server functions (no driver fills them; the engine frees them through the driver).
// ---------------------------------------------------------------------------------------------

struct DBTypeMappingInfo {
    uint32_t structSize = sizeof(DBTypeMappingInfo);
    char16_t* nativeTypeName = nullptr;
    uint32_t mappedType = unknownValue;

    DBTypeMappingInfo() = default;
    DBTypeMappingInfo(const DBTypeMappingInfo&) = delete;
    DBTypeMappingInfo& operator=(const DBTypeMappingInfo&) = delete;
    ~DBTypeMappingInfo();
};

struct DbServerFnAdditionalInfo {
    uint32_t structSize = sizeof(DbServerFnAdditionalInfo);
    uint32_t nTypes = 0;
    DBTypeMappingInfo** typeMapList = nullptr;
    uint32_t typeIndex = 0;

    DbServerFnAdditionalInfo() = default;
    DbServerFnAdditionalInfo(const DbServerFnAdditionalInfo&) = delete;
    DbServerFnAdditionalInfo& operator=(const DbServerFnAdditionalInfo&) = delete;
    ~DbServerFnAdditionalInfo();
};

struct DbServerFnArgumentInfo {
    uint32_t structSize = sizeof(DbServerFnArgumentInfo);
    char16_t* argumentName = nullptr;
    uint32_t dataType = unknownValue;

    DbServerFnArgumentInfo() = default;
    DbServerFnArgumentInfo(const DbServerFnArgumentInfo&) = delete;
    DbServerFnArgumentInfo& operator=(const DbServerFnArgumentInfo&) = delete;
    ~DbServerFnArgumentInfo();
};

struct DbServerFunctionInfo {
    uint32_t structSize = sizeof(DbServerFunctionInfo);
    char16_t* functionName = nullptr;
    uint32_t returnType = unknownValue;
    uint32_t nArguments = 0;
    DbServerFnArgumentInfo** arguments = nullptr;
    DbServerFnAdditionalInfo* moreInfo = nullptr;
    uint32_t flags = 0;

    DbServerFunctionInfo() = default;
    DbServerFunctionInfo(const DbServerFunctionInfo&) = delete;
    DbServerFunctionInfo& operator=(const DbServerFunctionInfo&) = delete;
    ~DbServerFunctionInfo();
};

struct DbServerFunctionCategory {
    uint32_t structSize = sizeof(DbServerFunctionCategory);
    char16_t* categoryName = nullptr;
    uint32_t nFunctions = 0;
    DbServerFunctionInfo** serverFunctions = nullptr;

    DbServerFunctionCategory() = default;
    DbServerFunctionCategory(const DbServerFunctionCategory&) = delete;
    DbServerFunctionCategory& operator=(const DbServerFunctionCategory&) = delete;
    ~DbServerFunctionCategory();
};

struct DbServerFunctionSupportInfo {
    uint32_t structSize = sizeof(DbServerFunctionSupportInfo);
    uint32_t nCategories = 0;
    DbServerFunctionCategory** categories = nullptr;

    DbServerFunctionSupportInfo() = default;
    DbServerFunctionSupportInfo(const DbServerFunctionSupportInfo&) = delete;
    DbServerFunctionSupportInfo& operator=(const DbServerFunctionSupportInfo&) = delete;
    ~DbServerFunctionSupportInfo();
};

// Every record crossing the boundary keeps the layout of a C structure.
static_assert(std::is_standard_layout_v<DbValue> && std::is_standard_layout_v<DbRangeValue> &&
              std::is_standard_layout_v<DbValueList> && std::is_standard_layout_v<DbProperty> &&
              std::is_standard_layout_v<DbPropertyCollection> &&
              std::is_standard_layout_v<DbInitializationInfo> &&
              std::is_standard_layout_v<DbLogonInfo> && std::is_standard_layout_v<DbTableInfo> &&
              std::is_standard_layout_v<DbFieldInfo> && std::is_standard_layout_v<DbParameterInfo> &&
              std::is_standard_layout_v<DbErrorInfo> &&
              std::is_standard_layout_v<DbQueryDefinition> &&
              std::is_standard_layout_v<DbJoinTreeNode> &&
              std::is_standard_layout_v<DbFieldBindingInfo>);
// The layout on 64-bit Linux.
static_assert(sizeof(void*) == 8, "the records are laid out for a 64-bit target");
static_assert(sizeof(DbValue) == 24 && offsetof(DbValue, value) == 16);
static_assert(sizeof(DbInitializationInfo) == 48 && offsetof(DbInitializationInfo, dllSearchPath) == 16 &&
              DbFieldEnd(DbInitializationInfo, OEMMode) == 44);
static_assert(sizeof(DbParameterInfo) == 80 && offsetof(DbParameterInfo, defaultValue) == 56 &&
              DbFieldEnd(DbParameterInfo, allowDiscreteValues) == 66 &&
              DbFieldEnd(DbParameterInfo, extraFlag) == 78);
static_assert(sizeof(DbProperty) == 64 && sizeof(DbPropertyCollection) == 16);
static_assert(sizeof(DbFieldInfo) == 72 && sizeof(DbTableInfo) == 136 && sizeof(DbLogonInfo) == 40);
static_assert(sizeof(DbErrorInfo) == 32 && sizeof(DbQueryDefinition) == 128);

// ---------------------------------------------------------------------------------------------
// Framework services on values (both drivers carry them).
// ---------------------------------------------------------------------------------------------

// Types 0-10, 15-18, 100 and 101 are fixed-size; 11, 13 and 14 are variable. Any other type is
// reported as a broken expectation and answers fixed-size with size 0.
bool DbIsFixedSizeType(uint32_t type);
uint32_t DbFixedSizeOf(uint32_t type);

// A datum in its own allocation: fixed-size types `new unsigned char[size]`, texts
// `new char16_t[]`, a blob a pointer-sized holder of a global memory handle, an interface a
// pointer-sized holder of a referenced interface.
void* DbDuplicateDatum(uint32_t type, const void* datum);
// Writes a datum into a caller buffer (of the type's size; texts: large enough). 0 or 10.
int32_t DbCopyDatumInto(uint32_t type, const void* datum, void* target);
void DbFreeDatum(uint32_t type, void* datum);

// Case-insensitive comparison of two texts (null sorts first): -1, 0 or 1.
int CompareNoCase(const char16_t* a, const char16_t* b);
// The text of an unsigned value in a radix into a buffer of bufferChars characters; empty text
// when it does not fit.
void IntToWideString(uint32_t value, char16_t* buffer, uint32_t bufferChars, uint32_t radix);

// Flag of ConvertValue: a stringValue source is narrow (UTF-8) text.
constexpr uint32_t DbConvert_NarrowSource = 1;

// Converts one datum into a caller buffer of targetSize bytes. Statuses: 0; 10 out of memory;
// 11 text where the text step is reached; 12 null source or impossible target type (blob,
// unknown); 600 not convertible (including out of the target's range); 601 buffer smaller than
// the target type's fixed size. Texts are truncated to the buffer, always terminated.
int32_t ConvertValue(const void* source, uint32_t sourceType, uint32_t flags, void* target,
                     uint32_t targetType, uint32_t targetSize);
// Converts into a new datum of the target type (freed with DbFreeDatum); null on failure.
int32_t ConvertValueAlloc(const void* source, uint32_t sourceType, uint32_t flags, void** target,
                          uint32_t targetType);

// The configured shift of dates in years ("NumberOfYearToShift"), read once per process.
int32_t DbYearShift();

// ---------------------------------------------------------------------------------------------
// The `Db` exports. Each driver exports these by their plain names (extern "C"); arguments a
// driver does not read are still passed. Handles are opaque to the engine.
// ---------------------------------------------------------------------------------------------
struct DbServerHandle;
struct DbRowsetHandle;
struct DbFieldBinding;

extern "C" {
typedef int32_t (*DbInitializeFn)(const DbInitializationInfo* info, const char16_t* localeName,
                                  void* reserved);
typedef int32_t (*DbTerminateFn)(const char16_t* localeName, DbErrorInfo** errorInfo);
typedef int32_t (*DbGetInfoFn)(DbServerHandle* server, uint32_t infoType, uint32_t* value,
                               void* reserved);
typedef int32_t (*DbFetchDatabaseTypeFn)(const char16_t* localeName, char16_t** typeName,
                                         void* reserved);
typedef int32_t (*DbFetchServerNameFn)(DbServerHandle* server, char16_t** name, void* reserved);
typedef int32_t (*IsThreadSafeFn)();
typedef int32_t (*DbCanMakeThreadSafeConnectionFn)(void* reserved1, void* reserved2,
                                                   void* reserved3, uint16_t* answer);
typedef int32_t (*DbConvertValueToStringFn)(DbServerHandle* server, const DbValue* value,
                                            uint32_t arg1, uint32_t arg2, uint16_t flag,
                                            char16_t** text, DbErrorInfo** errorInfo);
typedef int32_t (*DbCheckValidAliasFn)(DbTableInfo* table, char16_t** newAlias, void* reserved);
typedef int32_t (*DbCancelQueryFn)(void*, void*, void*);
typedef int32_t (*DbGetServerFunctionInfoFn)(void*, void*, void*, void*);
typedef int32_t (*DbParseExpressionOnServerFn)(void*, void*, void*, void*, void*);
typedef int32_t (*DbFetchTableIndexesFn)(void*, void*, void*, void*, void*);
typedef int32_t (*DbCanAttachToRowsetFn)(void*, void*, void*, void*, void*, void*, void*);
typedef int32_t (*DbAttachToRowsetFn)(void*, void*, void*, void*, void*, void*, void*, void*,
                                      void*, void*);

typedef int32_t (*DbLogonServerFn)(DbLogonInfo* logonInfo, DbLogonInfo** updatedLogonInfo,
                                   void* reserved, const char16_t* text,
                                   const char16_t* localeName, DbServerHandle** server,
                                   DbErrorInfo** errorInfo);
typedef int32_t (*DbLogoffServerFn)(DbServerHandle* server, DbErrorInfo** errorInfo);
typedef int32_t (*DbMatchLogonInfoFn)(DbLogonInfo* first, DbLogonInfo* second, void* reserved1,
                                      void* reserved2, const char16_t* localeName,
                                      DbMatchLogonInfoOptions* options, uint16_t* match);
typedef int32_t (*DbUpdateLogonInfoFn)(void* reserved1, DbLogonInfo* logonInfo,
                                       DbLogonInfo** updated, void* reserved2,
                                       const char16_t* localeName, void* reserved3);
typedef int32_t (*DbGetConnectionParametersFn)(DbServerHandle* server, void* reserved,
                                               uint32_t* count, DbParameterInfo*** parameters,
                                               void* reserved2);
typedef int32_t (*DbSetConnectionParameterValuesFn)(DbServerHandle* server, uint32_t count,
                                                    DbParameterInfo** parameters,
                                                    DbValue** values, DbErrorInfo** errorInfo);

typedef int32_t (*DbFetchTableQualifiersFn)(DbServerHandle* server,
                                            const DbFetchTableOptions* options,
                                            const DbTableQualifier* parent,
                                            DbTableQualifier*** qualifiers, uint32_t* count,
                                            DbErrorInfo** errorInfo);
typedef int32_t (*DbFetchTableListFn)(DbServerHandle* server, const DbFetchTableOptions* options,
                                      const DbTableQualifier* parent, uint16_t flag,
                                      DbTableInfo*** tables, uint32_t* count,
                                      DbErrorInfo** errorInfo);
typedef int32_t (*DbFetchTableInfoFn)(DbServerHandle* server, const char16_t* name,
                                      DbTableInfo** table, DbErrorInfo** errorInfo);
typedef int32_t (*DbFetchTableInfoExFn)(DbServerHandle* server, const char16_t* name,
                                        const DbFetchTableInfoOptions* options,
                                        DbTableInfo** table, DbErrorInfo** errorInfo);
typedef int32_t (*DbFetchTableFieldsFn)(DbServerHandle* server, DbTableInfo* table,
                                        uint32_t nValues, DbValue** values, void* reserved,
                                        uint32_t* count, DbFieldInfo*** fields,
                                        DbErrorInfo** errorInfo);
typedef int32_t (*DbFetchTableParametersFn)(DbServerHandle* server, DbTableInfo* table,
                                            uint32_t* count, DbParameterInfo*** parameters,
                                            DbErrorInfo** errorInfo);
typedef int32_t (*DbGetForeignKeyInfoFn)(DbServerHandle* server, DbTableInfo* primaryTable,
                                         DbTableInfo* foreignTable, uint32_t* count,
                                         DbForeignKeyInfo*** keys, DbErrorInfo** errorInfo);

typedef int32_t (*DbBuildCommandFn)(DbServerHandle* server, const DbQueryDefinition* query,
                                    uint32_t commandFlags, uint16_t multiLine,
                                    char16_t** commandText, DbErrorInfo** errorInfo);
typedef int32_t (*DbExecuteQueryFn)(DbServerHandle* server, void* reserved1,
                                    const DbQueryDefinition* query, void* reserved2,
                                    const char16_t* commandText, void* reserved3,
                                    DbRowsetHandle** rowset, void* reserved4,
                                    DbErrorInfo** errorInfo);
typedef int32_t (*DbFetchRowsetFieldsFn)(DbRowsetHandle* rowset, int32_t* count,
                                         DbFieldInfo*** fields, void* reserved);
typedef int32_t (*DbReadRecordFn)(DbRowsetHandle* rowset, uint32_t location, void* reserved,
                                  const DbReadRecordOptions* options, DbErrorInfo** errorInfo);
typedef int32_t (*DbGetNRecordsFn)(void* reserved1, void* reserved2, uint32_t* count,
                                   void* reserved3);
typedef int32_t (*DbCloseRowsetFn)(DbRowsetHandle* rowset, DbErrorInfo** errorInfo);
typedef int32_t (*DbBindToFieldFn)(DbRowsetHandle* rowset, const DbFieldBindingInfo* info,
                                   DbFieldBinding** binding, DbErrorInfo** errorInfo);
typedef int32_t (*DbBindToFieldExFn)(DbRowsetHandle* rowset, const DbFieldBindingInfo* info,
                                     uint16_t* usesClientBuffer, DbFieldBinding** binding,
                                     DbErrorInfo** errorInfo);
// bufferSize is in/out: the size of the engine's buffer on entry, of the value's buffer on exit.
typedef int32_t (*DbReadFieldValueFn)(DbRowsetHandle* rowset, DbFieldBinding* binding,
                                      void* reserved, uint32_t wantedSize, void** buffer,
                                      uint32_t* bufferSize, uint16_t* nullIndicator,
                                      uint32_t* valueType, uint32_t* bufferOwner,
                                      DbErrorInfo** errorInfo);
typedef int32_t (*DbReadRecordExFn)(DbRowsetHandle* rowset, uint32_t location, void* reserved1,
                                    void* reserved2, DbFieldBinding** bindings, void** passThrough,
                                    uint32_t* wantedSizes, uint32_t count, uint16_t* nullIndicators,
                                    uint32_t* valueTypes, uint32_t* bufferOwners,
                                    DbErrorInfo** errorInfo);

typedef int32_t (*DbFetchLogonUIInfoFn)(DbServerHandle* server, DbLogonInfo* previous,
                                        const char16_t* text, const char16_t* localeName,
                                        DbLogonInfo** logonInfo, DbErrorInfo** errorInfo);
typedef int32_t (*DbHandleUIPropertyRequestFn)(void* reserved1, uint32_t handlerId,
                                               const char16_t* message, void* reserved2,
                                               void* reserved3, DbPropertyCollection* values,
                                               DbPropertyCollection** updates,
                                               DbErrorInfo** errorInfo);

typedef int32_t (*DbFreeTableListFn)(uint32_t* count, DbTableInfo** tables);
typedef int32_t (*DbFreeTableQualifiersFn)(uint32_t count, DbTableQualifier** qualifiers);
typedef int32_t (*DbFreeFieldListFn)(uint32_t count, DbFieldInfo** fields);
typedef int32_t (*DbFreeParametersListFn)(uint32_t count, DbParameterInfo** parameters);
typedef int32_t (*DbFreeForeignKeyInfoListFn)(uint32_t count, DbForeignKeyInfo** keys);
typedef int32_t (*DbFreeIndexListFn)(uint32_t count, DbIndexInfo** indexes);
typedef int32_t (*DbFreeTableInfoFn)(DbTableInfo* table);
typedef int32_t (*DbFreeServerFunctionInfoFn)(DbServerFunctionSupportInfo* info);
typedef int32_t (*DbFreeErrorInfoFn)(DbErrorInfo* errorInfo);
typedef int32_t (*DbFreePropertyCollectionFn)(DbPropertyCollection* collection);
typedef int32_t (*DbFreeLogonInfoFn)(DbLogonInfo* logonInfo);
typedef int32_t (*DbFreeStringFn)(char16_t* text);
typedef int32_t (*DbFreeFieldValueFn)(void* buffer);
typedef int32_t (*DbFreeFieldBindingFn)(DbFieldBinding* binding);
}
