/*
 * Checks how the records of vantadb.h are defaulted, copied and released. They hold raw pointers
 * and a structSize that says how many bytes the sender filled in; copying leaves fields beyond
 * that size at their defaults and duplicates strings and nested records. The release tests build
 * trees by hand, delete only the root and depend on a memory sanitizer to reveal leaks and double
 * frees, so some of them assert little or nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "vantadb.h"

namespace {

// Both the array and its strings pass to the record that receives them. The length is not stored,
// so the caller must set the matching count, such as nQualifiers or nFields.
char16_t** texts(std::initializer_list<const char16_t*> items) {
    auto** array = new char16_t*[items.size()];
    size_t i = 0;
    for (const char16_t* t : items) array[i++] = CopyWideString(t);
    return array;
}

TEST(CopyWideString, CopiesOrGivesNull) {
    // Null in gives null out, so optional texts can be copied without a check beforehand.
    EXPECT_EQ(CopyWideString(nullptr), nullptr);
    char16_t* copy = CopyWideString(u"جهة");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::u16string(copy), u"جهة");
    FreeWideString(copy);
}

// A sender's record is read only as far as its structSize reaches, whatever lies beyond.
TEST(DbInitializationInfo, CopyReadsOnlyAsFarAsTheSendersSize) {
    // Raw memory filled with junk beyond the fields a short sender wrote.
    alignas(DbInitializationInfo) unsigned char raw[sizeof(DbInitializationInfo)];
    // The filler must not be zero: a field read too far would then look like a proper default
    // instead of showing 0x7f7f7f7f.
    std::memset(raw, 0x7f, sizeof raw);
    auto* source = reinterpret_cast<DbInitializationInfo*>(raw);
    // Sixteen bytes reach past the two fields written below but stop short of dllSearchPath. If
    // that pointer were copied, the junk in it would be followed as an address.
    uint32_t size = 16;
    std::memcpy(raw, &size, 4);
    uint32_t location = 3, mode = 9;
    std::memcpy(raw + offsetof(DbInitializationInfo, runtimeLocation), &location, 4);
    std::memcpy(raw + offsetof(DbInitializationInfo, runtimeMode), &mode, 4);

    DbInitializationInfo shortCopy(*source);
    EXPECT_EQ(shortCopy.runtimeLocation, 3u);
    EXPECT_EQ(shortCopy.runtimeMode, 9u);
    EXPECT_EQ(shortCopy.dllSearchPath, nullptr);
    EXPECT_EQ(shortCopy.productCode, 0u);
    EXPECT_EQ(shortCopy.OEMMode, 0u);

    DbInitializationInfo full;
    full.dllSearchPath = CopyWideString(u"/opt/a;/opt/b");
    full.productCode = 7;
    full.OEMMode = DbOEMMode_SAP;
    full.structSize = DbFieldEnd(DbInitializationInfo, OEMMode);  // the whole of an old sender
    DbInitializationInfo fullCopy(full);
    EXPECT_EQ(std::u16string(fullCopy.dllSearchPath), u"/opt/a;/opt/b");
    // The pointers must differ because both records free their own path when they are destroyed.
    EXPECT_NE(fullCopy.dllSearchPath, full.dllSearchPath);
    EXPECT_EQ(fullCopy.productCode, 7u);
    EXPECT_EQ(fullCopy.OEMMode, uint32_t(DbOEMMode_SAP));
    // The copy is a complete record of the current layout, so it reports the full size even when
    // the sender's was shorter.
    EXPECT_EQ(fullCopy.structSize, sizeof(DbInitializationInfo));

    // One byte less and OEMMode is no longer whole, so it is not read in part. productCode falls
    // back to 0 along with it.
    full.structSize = DbFieldEnd(DbInitializationInfo, OEMMode) - 1;
    DbInitializationInfo cut(full);
    EXPECT_EQ(cut.productCode, 0u);
    EXPECT_EQ(cut.OEMMode, 0u);
}

TEST(DbParameterInfo, CopyTakesTheLaterFlagsOnlyAsFarAsTheSendersSize) {
    DbParameterInfo source;
    source.name = CopyWideString(u"p");
    source.defaultValue = new DbValue(int32sValue);
    source.allowRanges = 1;
    source.allowDiscreteValues = source.isPartOfGroup = source.groupNumber = 1;
    source.isMutuallyExclusiveGroup = source.isRadioButton = source.isCheckBox = 1;
    // Every flag is set to the opposite of its default, here 0 against 1, so a skipped field can
    // be told from a copied one.
    source.extraFlag = 0;
    // The size ends right after groupNumber, so the copy takes the flags up to there and leaves
    // the last four at their defaults.
    source.structSize = DbFieldEnd(DbParameterInfo, groupNumber);

    DbParameterInfo copy(source);
    EXPECT_EQ(std::u16string(copy.name), u"p");
    ASSERT_NE(copy.defaultValue, nullptr);
    EXPECT_NE(copy.defaultValue, source.defaultValue);
    EXPECT_EQ(copy.defaultValue->dataType, uint32_t(int32sValue));
    EXPECT_EQ(copy.allowRanges, 1);
    EXPECT_EQ(copy.allowDiscreteValues, 1);
    EXPECT_EQ(copy.isPartOfGroup, 1);
    EXPECT_EQ(copy.groupNumber, 1);
    EXPECT_EQ(copy.isMutuallyExclusiveGroup, 0);
    EXPECT_EQ(copy.isRadioButton, 0);
    EXPECT_EQ(copy.isCheckBox, 0);
    EXPECT_EQ(copy.extraFlag, 1);

    source.structSize = sizeof(DbParameterInfo);
    DbParameterInfo whole(source);
    EXPECT_EQ(whole.isCheckBox, 1);
    EXPECT_EQ(whole.extraFlag, 0);
}

TEST(DbTableInfo, DefaultsAndRelease) {
    auto* table = new DbTableInfo();
    EXPECT_EQ(table->structSize, sizeof(DbTableInfo));
    EXPECT_EQ(table->tableType, uint32_t(TableType_BaseTable));
    EXPECT_EQ(table->canFreeBinaryData, 1);
    ASSERT_NE(table->properties, nullptr);
    EXPECT_EQ(table->properties->nProperties, 0u);

    // Qualifiers without descriptions; owned binary data.
    table->nQualifiers = 2;
    table->qualifiers = texts({u"db", u"dbo"});
    // The constructor sets canFreeBinaryData to 1, so these bytes are freed with the table and
    // must come from new[].
    table->binaryData = new unsigned char[8];
    table->setAlias(u"first");
    // Setting the alias again has to free the first text; otherwise it leaks.
    table->setAlias(u"second");
    EXPECT_EQ(std::u16string(table->alias), u"second");
    delete table;  // leaks or double frees show under the sanitizer
}

TEST(DbTableInfo, BinaryDataNotOursIsLeftAlone) {
    unsigned char engineBytes[4] = {1, 2, 3, 4};
    auto* table = new DbTableInfo();
    // The bytes live on the stack, so freeing them would be an error. Only the cleared
    // canFreeBinaryData keeps the destructor away from them.
    table->binaryData = engineBytes;
    table->binaryDataLength = 4;
    table->canFreeBinaryData = 0;
    delete table;
    EXPECT_EQ(engineBytes[3], 4);

    auto* logon = new DbLogonInfo();
    EXPECT_EQ(logon->canFreeBinaryData, 1);
    logon->binaryData = engineBytes;
    logon->canFreeBinaryData = 0;
    logon->enterpriseSessionManager = new DbValue(stringValue);
    delete logon;
    EXPECT_EQ(engineBytes[0], 1);
}

TEST(DbErrorInfo, ChainIsCopiedAndFreedFromItsHead) {
    auto* head = new DbErrorInfo(600, u"first");
    head->childError = new DbErrorInfo(1, u"second");
    head->childError->nativeCode = 7;
    head->childError->childError = new DbErrorInfo(1, nullptr);

    DbErrorInfo copy(*head);
    EXPECT_EQ(copy.errCode, 600);
    ASSERT_NE(copy.childError, nullptr);
    EXPECT_NE(copy.childError, head->childError);
    EXPECT_EQ(std::u16string(copy.childError->errmsg), u"second");
    EXPECT_EQ(copy.childError->nativeCode, 7u);
    ASSERT_NE(copy.childError->childError, nullptr);
    EXPECT_EQ(copy.childError->childError->errmsg, nullptr);
    EXPECT_EQ(copy.childError->childError->childError, nullptr);
    // The copy is still alive here and is destroyed at the end of the test, so any link shared
    // with the head would be freed twice.
    delete head;

    // A very long chain is freed without exhausting the stack.
    auto* longChain = new DbErrorInfo(1, u"e");
    DbErrorInfo* tail = longChain;
    // The new link is stored in childError first and then becomes the tail. A destructor that
    // recursed would need a nested call for each of the 200000 links, so the chain has to be
    // released in a loop.
    for (int i = 0; i < 200000; ++i) tail = tail->childError = new DbErrorInfo(1, u"e");
    delete longChain;
}

TEST(DbQueryDefinition, ReleaseFreesEveryPart) {
    auto* query = new DbQueryDefinition();
    query->nTables = 1;
    query->tables = new DbTableInfo*[1]{new DbTableInfo()};
    query->tables[0]->tableName = CopyWideString(u"Orders");
    // Makes a new field at each call, as every holder frees the one it was given.
    auto field = [] {
        auto* f = new DbFieldInfo();
        f->name = CopyWideString(u"Amount");
        return f;
    };
    query->nRequiredFields = 1;
    query->requiredFields = new DbFieldInfo*[1]{field()};
    query->nSortFields = 1;
    query->sortFields = new DbSortFieldInfo*[1]{new DbSortFieldInfo()};
    query->sortFields[0]->field = field();
    query->nGroupFields = 1;
    query->groupFields = new DbGroupFieldInfo*[1]{new DbGroupFieldInfo()};
    query->groupFields[0]->field = field();
    query->nParameters = 1;
    query->parameters = new DbParameterInfo*[1]{new DbParameterInfo()};
    // An input value may be null, and release has to cope with the gap.
    query->parameterInputValues = new DbValue*[1]{nullptr};
    query->nTopNInfos = 1;
    query->topNInfos = new DbTopNInfo*[1]{new DbTopNInfo()};
    query->topNInfos[0]->groupField = field();

    // (Amount = 5) AND (Amount = 6), with an invalid leaf that is freed all the same.
    auto leaf = [&](int32_t v) {
        auto* node = new DbFieldRangeNode();
        node->nodeKind = DbFieldRange_RangeInfoNode;
        node->rangeInfo = new DbRangeInfo();
        node->rangeInfo->field = field();
        node->rangeInfo->value = new DbValue(int32sValue, &v, 1);
        return node;
    };
    auto* andNode = new DbFieldRangeNode();
    andNode->nodeKind = DbFieldRange_AndNode;
    andNode->nRangeNodes = 3;
    andNode->rangeNodes = new DbFieldRangeNode*[3]{leaf(5), leaf(6), leaf(7)};
    // The kind is changed after the leaf was filled, so release must follow the pointers it finds;
    // going by nodeKind would leak the range and its field.
    andNode->rangeNodes[2]->nodeKind = DbFieldRange_InvalidNode;
    query->rangeInfoTree = andNode;

    auto* join = new DbJoinTreeNode();
    // The query already frees this table through its tables array, so freeing it through the join
    // as well would release it twice.
    join->table = query->tables[0];  // not owned
    join->fromSubJoinTree = new DbJoinTreeNode();
    // This link leads back up to the owner. Release must go down through the sub trees only and
    // leave it alone.
    join->fromSubJoinTree->parentNode = join;
    join->nodeText = CopyWideString(u"join");
    join->linkTreeRoot = new DbLinkTreeNode();
    join->linkTreeRoot->fromSubLinkTree = new DbLinkTreeNode();
    join->linkTreeRoot->linkValue = new DbValue(stringValue);
    query->joinTreeRoot = join;
    delete query;
}

TEST(DbTableQualifier, TreeIsFreedFromItsRoot) {
    auto* root = new DbTableQualifier();
    root->name = CopyWideString(u"root");
    // nChildren gives the length of the array, and release repeats at each level. Here it must
    // reach a grandchild under the second child, while the first has no array at all.
    root->nChildren = 2;
    root->children = new DbTableQualifier*[2]{new DbTableQualifier(), new DbTableQualifier()};
    root->children[1]->nChildren = 1;
    root->children[1]->children = new DbTableQualifier*[1]{new DbTableQualifier()};
    delete root;

    auto* key = new DbForeignKeyInfo();
    EXPECT_EQ(key->joinType, 1u);
    EXPECT_EQ(key->linkOperator, 4u);
    ASSERT_NE(key->linkInfo, nullptr);
    // One count covers both name arrays, so the two must have the same length.
    key->linkInfo->nFields = 1;
    key->linkInfo->fromFieldNames = texts({u"a"});
    key->linkInfo->toFieldNames = texts({u"b"});
    delete key;
}

}  // namespace
