// The logon dialog's tree, its rebuild from an earlier logon, the update builders and the
// request export.
#include "logondialog.h"
#include "xmltestsupport.h"

using namespace xmltest;

namespace {

// The earlier logon lives only for this call, while the returned unique_ptr takes over the pointer
// the export handed out. Empty properties still pass a non-null logon, which is how the fresh case
// is asked for.
std::unique_ptr<DbLogonInfo> Fetch(const Props& previous, int32_t& status) {
  DbLogonInfo before;
  AddProps(*before.logonProperties, previous);
  DbLogonInfo* out = nullptr;
  status = DbFetchLogonUIInfo(nullptr, &before, nullptr, u"", &out, nullptr);
  return std::unique_ptr<DbLogonInfo>(out);
}

}  // namespace

TEST(LogonDialog, TheDefaultDialogAndItsRebuildFromAnEarlierLogon) {
  LogonUIHandler handler(&g_uiRequestHandlers, u"");
  DbPropertyCollection fresh;
  ASSERT_EQ(handler.BuildLogonProperties(&fresh), 0);
  ASSERT_EQ(fresh.nProperties, 2u);
  EXPECT_EQ(std::u16string(fresh.properties[0]->propertyName), u"PropInfo_DialogCaption");
  EXPECT_EQ(fresh.properties[0]->getValueAsString(), u"Default Logon");
  // Server and Password are not both among the two top-level entries, since the first is the
  // caption, so a lookup with 0 has to reach into nested collections.
  const DbProperty* server = fresh.findProperty(u"Server", 0);
  const DbProperty* password = fresh.findProperty(u"Password", 0);
  ASSERT_NE(server, nullptr);
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(server->options, 0u);
  // The password differs from the server field by option 8, and a rebuild must leave that apart
  // from the bit it sets on restored fields.
  EXPECT_EQ(password->options, 8u);
  EXPECT_TRUE(fresh.properties[1]->childProperties->findProperty(u"PropInfo_Tab", 1) != nullptr);

  auto previous = Collection({{u"Server", u"srv"}, {u"User ID", u"amal"}});
  DbPropertyCollection rebuilt;
  ASSERT_EQ(handler.RebuildLogonProperties(previous.get(), &rebuilt), 0);
  server = rebuilt.findProperty(u"Server", 0);
  EXPECT_EQ(server->getValueAsString(), u"srv");
  // Only bit 1 is tested here because other bits may be set beside it, whereas User ID must come
  // back with no option at all.
  EXPECT_EQ(server->options & 1u, 1u);
  const DbProperty* user = rebuilt.findProperty(u"User ID", 0);
  EXPECT_EQ(user->getValueAsString(), u"amal");
  EXPECT_EQ(user->options, 0u);
  EXPECT_EQ(handler.RebuildLogonProperties(nullptr, &rebuilt), DbErr_InvalidArgument);
}

TEST(LogonDialog, TheExportFetchesFreshOrRebuiltAndRefusesAMissingPrevious) {
  // Starting at -1 keeps an unwritten status from passing as success.
  int32_t status = -1;
  auto fresh = Fetch({}, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(g_rebuildingLogonDialog.load(), 0);
  auto rebuilt = Fetch({{u"Server", u"srv"}}, status);
  ASSERT_EQ(status, 0);
  // The flag is global and follows the last fetch: 0 after empty properties, 1 once the earlier
  // logon holds one.
  EXPECT_EQ(g_rebuildingLogonDialog.load(), 1);

  // The pointer starts as a non-null marker that is never dereferenced, so finding null afterwards
  // proves that the failing call cleared it.
  DbLogonInfo* out = reinterpret_cast<DbLogonInfo*>(&status);
  EXPECT_EQ(DbFetchLogonUIInfo(nullptr, nullptr, nullptr, u"", &out, nullptr), DbErr_InvalidArgument);
  EXPECT_EQ(out, nullptr);
}

TEST(LogonDialog, AnUnknownHandlerLeavesTheOutputsAlone) {
  DbPropertyCollection values;
  // Both outputs start at the address of values, which serves only for comparison. An unknown id
  // must change neither, unlike the refused fetch above, which nulls its output.
  DbPropertyCollection* updates = &values;
  DbErrorInfo* error = reinterpret_cast<DbErrorInfo*>(&values);
  EXPECT_EQ(DbHandleUIPropertyRequest(nullptr, 4711, u"UI_Message_DropDown", nullptr, nullptr, &values,
                                      &updates, &error),
            DbErr_InvalidArgument);
  EXPECT_EQ(updates, &values);
  EXPECT_EQ(error, reinterpret_cast<DbErrorInfo*>(&values));
}

TEST(LogonDialog, UpdatesNameTheirTargetKindAndValue) {
  DbPropertyCollection updates;
  AddEnableUpdate(&updates, u"Local XML File", true);
  AddShowPageUpdate(&updates, u"Page Schema", false);
  AddListValuesUpdate(&updates, u"List Services", {u"alpha", u"zeta"});
  ASSERT_EQ(updates.nProperties, 3u);
  // The rows follow the order of the three Add calls, because updates are read back by index:
  // enabling is kind 3, showing a page is 2 and filling a list is 1.
  struct Expect {
    const char16_t* name;
    uint32_t kind;
  } const expected[] = {{u"Local XML File", 3}, {u"Page Schema", 2}, {u"List Services", 1}};
  for (uint32_t i = 0; i < 3; ++i) {
    const DbProperty* u = updates.properties[i];
    EXPECT_EQ(std::u16string(u->propertyName), expected[i].name);
    // These two checks stop the test before the fixed indexes below are used. Each update carries
    // its kind at index 0 and its new value at index 1.
    ASSERT_NE(u->childProperties, nullptr);
    ASSERT_EQ(u->childProperties->nProperties, 2u);
    const DbProperty* kind = u->childProperties->properties[0];
    EXPECT_EQ(std::u16string(kind->propertyName), u"PropInfo_UpdateMessageType");
    EXPECT_EQ(*static_cast<const uint32_t*>(kind->value->value), expected[i].kind);
    EXPECT_EQ(std::u16string(u->childProperties->properties[1]->propertyName), u"PropInfo_UpdateToValue");
  }
  // The argument is the opposite of the expected result, so a call that merely handed it back
  // would fail.
  EXPECT_EQ(updates.properties[0]->childProperties->properties[1]->getBoolValue(false), true);
  EXPECT_EQ(updates.properties[1]->childProperties->properties[1]->getBoolValue(true), false);
  const DbValue* list = updates.properties[2]->childProperties->properties[1]->value;
  ASSERT_TRUE(list->hasMultipleValues());
  // The cast is valid only for a value with several entries, which the assertion before it
  // establishes.
  const auto* entries = static_cast<const DbValueList*>(list->value);
  ASSERT_EQ(entries->nValues, 2u);
  EXPECT_EQ(entries->values[1]->toString(), u"zeta");

  DbProperty control;
  AddUiControlType(&control, 7);
  AddFileBrowseFilter(&control, u"XML Files(*.xml)|*.xml|All Files|*.*|");
  AddRequestHandler(&control, 2);
  // Each helper adds one child in call order, so the filter, added second, sits at index 1.
  ASSERT_EQ(control.childProperties->nProperties, 3u);
  EXPECT_EQ(std::u16string(control.childProperties->properties[1]->propertyName), u"PropInfo_FileBrowseFilter");
}
