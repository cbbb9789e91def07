/*
 * Checks DbProperty and DbPropertyCollection: lookup, removal, deep copies, merging and the typed
 * value setters. Collections and parents store copies of what they are given, so the tests keep
 * ownership of the originals and free them themselves. The helpers textProperty, add and nameAt
 * build, insert and read back properties for the tests that follow. Names are matched without
 * regard to case, and some searches also go down into child properties.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vantadb.h"

namespace {

// The caller owns the result. The data type is set before the value because the typed setters
// refuse a value of another type. A null value skips the setter, which leaves the property without
// a text.
DbProperty* textProperty(const char16_t* name, const char16_t* label, const char16_t* value) {
    auto* p = new DbProperty();
    p->propertyName = CopyWideString(name);
    p->localizedName = CopyWideString(label);
    p->dataType = stringValue;
    if (value) p->setStringValue(value);
    return p;
}

void add(DbPropertyCollection& c, DbProperty* p) {
    EXPECT_EQ(c.addProperty(p), 1);
    // The collection has made its own copy, so the original must be freed here or it would leak.
    delete p;
}

std::u16string nameAt(const DbPropertyCollection& c, int32_t i) {
    // A failed indexOf returns -1, which would turn into a huge index once cast, so it is caught
    // first.
    return i < 0 ? u"(none)" : std::u16string(c.getProperty(static_cast<uint32_t>(i))->propertyName);
}

TEST(DbPropertyCollection, LookupByNameThenByLabelWithoutRegardToCase) {
    DbPropertyCollection c;
    add(c, textProperty(u"Server", u"Database", u"1"));
    add(c, textProperty(u"Database", u"Name of the database", u"2"));
    add(c, textProperty(u"User", u"اسم المستخدم", u"3"));

    EXPECT_EQ(c.indexOf(u"database"), 1);  // a name match wins over an earlier label match
    EXPECT_EQ(c.indexOf(u"NAME OF THE DATABASE"), 1);
    EXPECT_EQ(c.indexOf(u"اسم المستخدم"), 2);
    EXPECT_EQ(c.indexOf(u"server"), 0);
    // Properties without a label must not match an empty name, so empty and null names find
    // nothing.
    EXPECT_EQ(c.indexOf(u""), -1);
    EXPECT_EQ(c.indexOf(nullptr), -1);
    EXPECT_EQ(c.indexOf(u"Password"), -1);
    EXPECT_EQ(c.findValue(u"USER", 1)->toString(), u"3");
}

TEST(DbPropertyCollection, FindPropertySearchesChildrenDepthFirst) {
    DbProperty first, second;
    first.propertyName = CopyWideString(u"first");
    second.propertyName = CopyWideString(u"second");
    DbProperty middle;
    middle.propertyName = CopyWideString(u"middle");
    std::unique_ptr<DbProperty> deep(textProperty(u"Target", nullptr, u"grandchild of first"));
    // The tree is built from the bottom up. Each addChildProperty copies the child as it is at
    // that moment, so a grandchild attached to middle after this would be missing from first.
    middle.addChildProperty(deep.get());
    first.addChildProperty(&middle);
    std::unique_ptr<DbProperty> shallow(textProperty(u"target", nullptr, u"child of second"));
    second.addChildProperty(shallow.get());

    DbPropertyCollection c;
    c.addProperty(&first);
    c.addProperty(&second);
    // With 1 as the second argument only the top level is searched; 0 lets the search go down into
    // children.
    EXPECT_EQ(c.findProperty(u"target", 1), nullptr);
    DbProperty* found = c.findProperty(u"target", 0);
    ASSERT_NE(found, nullptr);
    // The grandchild of first is found before the shallower child of second, so one branch is
    // finished before the next begins. A search level by level would return the other one.
    EXPECT_EQ(found->getValueAsString(), u"grandchild of first");
    EXPECT_EQ(c.findValue(u"nothing", 0), nullptr);
}

TEST(DbPropertyCollection, DuplicatesAreKeptAndRemovedFirstToLast) {
    DbPropertyCollection c;
    add(c, textProperty(u"Name", nullptr, u"one"));
    add(c, textProperty(u"Name", nullptr, u"two"));
    ASSERT_EQ(c.nProperties, 2u);
    // One call removes one match, the earliest, so "two" is left.
    EXPECT_EQ(c.removeProperty(u"name"), 1);
    ASSERT_EQ(c.nProperties, 1u);
    EXPECT_EQ(c.getProperty(0)->getValueAsString(), u"two");
    EXPECT_EQ(c.removeProperty(u"missing"), 0);
    EXPECT_EQ(c.removeProperty(u"Name"), 1);
    EXPECT_EQ(c.nProperties, 0u);
    // The array is given up with its last element, leaving null and not an empty block.
    EXPECT_EQ(c.properties, nullptr);
}

TEST(DbPropertyCollection, RemovePropertyReachesIntoChildren) {
    DbProperty parent;
    parent.propertyName = CopyWideString(u"parent");
    std::unique_ptr<DbProperty> child(textProperty(u"child", nullptr, u"x"));
    parent.addChildProperty(child.get());
    DbPropertyCollection c;
    c.addProperty(&parent);
    EXPECT_EQ(c.removeProperty(u"child"), 1);
    // Only the child goes. The parent stays, and so does its child collection, now with a count of
    // zero.
    EXPECT_EQ(c.getProperty(0)->childProperties->nProperties, 0u);
}

TEST(DbPropertyCollection, GetPropertyAnswersNullPastTheEnd) {
    DbPropertyCollection empty;
    // The largest index is included because a bounds check that adds one to it would wrap to zero
    // and let it pass.
    for (uint32_t i : {0u, 1u, 0xFFFFFFFFu}) EXPECT_EQ(empty.getProperty(i), nullptr);
    DbPropertyCollection c;
    add(c, textProperty(u"a", nullptr, nullptr));
    EXPECT_NE(c.getProperty(0), nullptr);
    EXPECT_EQ(c.getProperty(1), nullptr);
}

TEST(DbPropertyCollection, CopiesKeepOrderDuplicatesAndChildren) {
    // The cast gives the null a type so that the pointer constructor is chosen. A null source
    // makes an empty collection.
    DbPropertyCollection fromNull(static_cast<const DbPropertyCollection*>(nullptr));
    EXPECT_EQ(fromNull.nProperties, 0u);
    EXPECT_EQ(fromNull.properties, nullptr);

    DbPropertyCollection c;
    DbProperty* one = textProperty(u"Same", nullptr, u"1");
    std::unique_ptr<DbProperty> kid(textProperty(u"kid", nullptr, u"k"));
    // The child has to be attached first: add copies the property and then deletes it, so one must
    // not be used afterwards.
    one->addChildProperty(kid.get());
    add(c, one);
    add(c, textProperty(u"Same", nullptr, u"2"));
    DbPropertyCollection copy(c);
    ASSERT_EQ(copy.nProperties, 2u);
    // Different addresses show that the properties themselves were copied, not just the pointers
    // to them.
    EXPECT_NE(copy.getProperty(0), c.getProperty(0));
    EXPECT_EQ(copy.getProperty(0)->getValueAsString(), u"1");
    EXPECT_EQ(copy.getProperty(1)->getValueAsString(), u"2");
    ASSERT_NE(copy.getProperty(0)->childProperties, nullptr);
    EXPECT_EQ(copy.getProperty(0)->childProperties->getProperty(0)->getValueAsString(), u"k");
    // indexOf looks at the top level only. "kid" exists as a child, so the index is -1 and the
    // helper answers "(none)".
    EXPECT_EQ(nameAt(copy, copy.indexOf(u"kid")), u"(none)");

    // Adding a collection to itself must stop at the count it started with, going from 2 to 4. A
    // loop that followed the growing count would never end.
    copy.addAll(&copy);
    EXPECT_EQ(copy.nProperties, 4u);
}

TEST(DbProperty, TypedSettersRefuseAnotherType) {
    DbProperty flag;
    flag.dataType = booleanValue;
    // Any non-zero input is stored as 1, and 0 is the success status.
    EXPECT_EQ(flag.setBoolValue(5), 0);
    EXPECT_EQ(*static_cast<int16_t*>(flag.value->value), 1);
    // Status 11 reports the wrong type, and the value stored before stays as it was.
    EXPECT_EQ(flag.setStringValue(u"yes"), 11);
    EXPECT_EQ(*static_cast<int16_t*>(flag.value->value), 1);
    EXPECT_TRUE(flag.getBoolValue(false));

    DbProperty text;
    text.dataType = stringValue;
    EXPECT_EQ(text.setBoolValue(1), 11);
    EXPECT_FALSE(text.getBoolValue(false));  // no value yet: the default
    text.setStringValue(u"12");
    // Text is read as a number here: "12" is not zero and counts as true, "0" as false. Text that
    // is no number gives the caller's default, as the two calls with opposite defaults show.
    EXPECT_TRUE(text.getBoolValue(false));
    text.setStringValue(u"0");
    EXPECT_FALSE(text.getBoolValue(true));
    text.setStringValue(u"not a number");
    EXPECT_TRUE(text.getBoolValue(true));
    EXPECT_FALSE(text.getBoolValue(false));
    EXPECT_EQ(text.getValueAsString(), u"not a number");
}

TEST(DbPropertyCollection, MergeChildrenOverwritesAndAppendsInOrder) {
    // Source: top -> page -> [Server = "new", Port = "99", Timeout = "30"]
    DbProperty page;
    page.propertyName = CopyWideString(u"page");
    for (auto [name, value] : {std::pair{u"Server", u"new"}, {u"Port", u"99"}, {u"Timeout", u"30"}}) {
        std::unique_ptr<DbProperty> p(textProperty(name, nullptr, value));
        page.addChildProperty(p.get());
    }
    DbProperty top;
    top.propertyName = CopyWideString(u"top");
    top.addChildProperty(&page);
    DbPropertyCollection source;
    source.addProperty(&top);

    DbPropertyCollection target;
    add(target, textProperty(u"server", nullptr, u"old"));
    // "PAGE" is found one level below the top, and its children are merged, not page itself.
    // Server overwrites the existing "server" in place at index 0, then Port and Timeout are
    // appended in source order, which makes three.
    source.mergeChildrenOf(&target, u"PAGE");
    ASSERT_EQ(target.nProperties, 3u);
    EXPECT_EQ(target.getProperty(0)->getValueAsString(), u"new");
    EXPECT_EQ(nameAt(target, 1), u"Port");
    EXPECT_EQ(nameAt(target, 2), u"Timeout");
    EXPECT_EQ(target.getProperty(2)->getValueAsString(), u"30");
}

TEST(DbPropertyCollection, AddPropertyFromParts) {
    DbPropertyCollection c;
    int32_t port = 1433;
    // The value is built from the address of port, with its type given separately.
    DbValue value(int32sValue, &port, 1);
    EXPECT_EQ(c.addProperty(u"Port", u"المنفذ", u"server port", int32sValue, 8, &value), 1);
    EXPECT_EQ(c.addProperty(u"Empty", nullptr, nullptr, stringValue, 0, nullptr), 1);
    EXPECT_EQ(c.getProperty(0)->getValueAsString(), u"1433");
    EXPECT_EQ(c.getProperty(0)->options, 8u);
    EXPECT_EQ(c.getProperty(1)->value->dataType, uint32_t(stringValue));
    // Passing no value still creates a value object of the declared type, marked as null, so
    // readers can ask for its type.
    EXPECT_TRUE(c.getProperty(1)->value->isNull());
    EXPECT_EQ(c.addProperty(nullptr), 0);
}

TEST(FindPropertyByEitherName, FallsBackToTheSecondName) {
    DbPropertyCollection c;
    add(c, textProperty(u"Data Source", nullptr, u"ds"));
    add(c, textProperty(u"Catalog", nullptr, u"cat"));
    EXPECT_EQ(FindPropertyByEitherName(&c, u"Server", u"data source")->getValueAsString(), u"ds");
    // Both names exist here, so the first one decides. The second is tried only when the first
    // finds nothing.
    EXPECT_EQ(FindPropertyByEitherName(&c, u"catalog", u"Data Source")->getValueAsString(), u"cat");
    // An empty second name is no match, so the result is null and not some unnamed property.
    EXPECT_EQ(FindPropertyByEitherName(&c, u"Server", u""), nullptr);
    EXPECT_EQ(FindPropertyByEitherName(&c, u"Server", u"SERVER"), nullptr);
}

}  // namespace
