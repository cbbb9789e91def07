// The XML logon dialog: its pages, the updates its handlers answer, its rebuild from an
// earlier logon, and the web-service and HTTP parameter tabs.
#include <map>

#include "logondialog.h"
#include "xmltestsupport.h"

using namespace xmltest;

namespace {

// Fetches a dialog and holds it until the end of the scope, when it goes back through
// DbFreeLogonInfo. Keep it in place rather than copying it, as each copy would free the same
// pointer. Creating one also changes the global rebuild state that later handler requests depend
// on.
struct Dialog {
  DbLogonInfo* info = nullptr;
  explicit Dialog(const Props& previous) {
    DbLogonInfo before;
    AddProps(*before.logonProperties, previous);
    EXPECT_EQ(DbFetchLogonUIInfo(nullptr, &before, nullptr, u"", &info, nullptr), 0);
  }
  ~Dialog() { DbFreeLogonInfo(info); }
  const DbPropertyCollection* tree() const { return info->logonProperties; }
  // The 0 makes the lookup go through the whole tree, so controls are found without naming their
  // page.
  const DbProperty* find(const char16_t* name) const { return tree()->findProperty(name, 0); }
};

// The 1 limits the lookup to direct children. This matters for pages, whose controls have handlers
// of their own that must not be taken for the page's. A null property or one without children
// gives null, so calls can be nested.
const DbProperty* Child(const DbProperty* p, const char16_t* name) {
  return p != nullptr && p->childProperties != nullptr ? p->childProperties->findProperty(name, 1)
                                                       : nullptr;
}

// Reads the value as a 32-bit number, so it suits only properties that store one. Anything missing
// gives 0xFFFFFFFF, which prints as 4294967295 in the update texts.
uint32_t Number(const DbProperty* p) {
  return p != nullptr && p->value != nullptr && p->value->value != nullptr
             ? *static_cast<const uint32_t*>(p->value->value)
             : 0xFFFFFFFFu;
}

// The handler id named on a control or page of a fresh dialog. Ids never change once given,
// so they are read once: fetching again would make the next handlers see a fresh dialog.
int32_t HandlerOf(const char16_t* name) {
  static std::map<std::u16string, int32_t> ids;
  if (ids.empty()) {
    // The fetch below sets the global flag to 0. It is put back afterwards, so that a test which
    // has just rebuilt a dialog still gets a rebuilt dialog's answers when this runs for the first
    // time.
    const uint16_t rebuilding = g_rebuildingLogonDialog;
    Dialog d({});
    g_rebuildingLogonDialog = rebuilding;
    // Only handlers present in a fresh tree can be read here. The schema radios and the web
    // service lists appear when their pages are built, so tests take those ids from the built
    // page.
    for (const char16_t* n : {u"Use Local DataSource", u"Specify Schema", u"Page Schema Type",
                              u"Use Local WebService", u"Page WebService Port Method", u"Http(s) Parameters",
                              u"Use WebService DataSource", u"Use Http(s) DataSource"}) {
      const DbProperty* id = Child(d.find(n), u"PropInfo_RequestHandler");
      ids[n] = id != nullptr ? static_cast<int32_t>(Number(id)) : -1;
    }
  }
  // Using find rather than the index operator keeps an unknown name from being added to the map;
  // it gives -1 instead.
  auto it = ids.find(name);
  return it != ids.end() ? it->second : -1;
}

// An update as text: "name kind value" (value "-" when it is not a truth value).
std::vector<std::string> Describe(const DbPropertyCollection* updates) {
  std::vector<std::string> out;
  // A null collection gives an empty list, so a handler that answers nothing can be compared like
  // the others.
  for (uint32_t i = 0; updates != nullptr && i < updates->nProperties; ++i) {
    const DbProperty* u = updates->properties[i];
    const DbProperty* to = Child(u, u"PropInfo_UpdateToValue");
    std::string line = N(u->propertyName) + " " + std::to_string(Number(Child(u, u"PropInfo_UpdateMessageType")));
    // Only a single boolean adds a third part. An update that brings a page or a list ends after
    // its kind, as in "Page Schema Type 6".
    if (to != nullptr && to->dataType == booleanValue && to->value != nullptr && to->value->hasSingleValue())
      line += to->getBoolValue(false) ? " 1" : " 0";
    out.push_back(line);
  }
  return out;
}

// Sends one message to the handler of a named control and owns the updates and error that come
// back. Pointers taken from page() lead into those updates and are valid only while the request
// exists.
struct Request {
  DbPropertyCollection* updates = nullptr;
  DbErrorInfo* error = nullptr;
  int32_t status = -1;
  Request(const char16_t* control, const Props& values, const char16_t* message = u"UI_Message_Click") {
    // The current dialog values are needed only during the call and are released when the
    // constructor ends; the answer is held separately.
    auto c = Collection(values);
    status = DbHandleUIPropertyRequest(nullptr, static_cast<uint32_t>(HandlerOf(control)), message,
                                       nullptr, nullptr, c.get(), &updates, &error);
  }
  ~Request() {
    DbFreePropertyCollection(updates);
    DbFreeErrorInfo(error);
  }
  // The page a replace-tab update brought.
  const DbProperty* page() const {
    // The new value lies below the update itself, hence the lookup through all levels. The page is
    // the first child of that value; an answer without one gives null.
    const DbProperty* to = updates ? updates->findProperty(u"PropInfo_UpdateToValue", 0) : nullptr;
    return to && to->childProperties && to->childProperties->nProperties ? to->childProperties->properties[0] : nullptr;
  }
  std::u16string value(const char16_t* control) const {
    const DbProperty* p = page() ? page()->childProperties->findProperty(control, 0) : nullptr;
    // The marker keeps a control that is absent apart from one that is present with an empty
    // value.
    return p ? p->getValueAsString() : u"<none>";
  }
};

std::vector<std::u16string> ListEntries(const DbPropertyCollection* updates) {
  std::vector<std::u16string> out;
  const DbProperty* to = updates ? updates->findProperty(u"PropInfo_UpdateToValue", 0) : nullptr;
  // No update, no value and a single value all end in an empty list; the cast that follows is
  // valid only for a value with several entries.
  if (to == nullptr || to->value == nullptr || !to->value->hasMultipleValues()) return out;
  const auto* list = static_cast<const DbValueList*>(to->value->value);
  for (uint32_t i = 0; i < list->nValues; ++i) out.push_back(list->values[i]->toString());
  return out;
}

}  // namespace

TEST(XmlLogonDialog, AFreshDialogHasItsEightPagesInOrderWithTheirControls) {
  DriverRun run;  // the labels come from the driver's resources
  Dialog d({});
  const DbPropertyCollection* t = d.tree();
  // Nine entries are the caption and eight pages, which is why the loop below reads from i + 1.
  ASSERT_EQ(t->nProperties, 9u);
  EXPECT_EQ(t->properties[0]->getValueAsString(), u"XML");
  const char16_t* const pages[] = {u"Page XML DataSource Type", u"Page XML Http(s) URL Security",
                                   u"Page Schema Type", u"Page Schema Http(s) URL Security",
                                   u"Page WebService Location", u"Page WebService Http(s) Security",
                                   u"Page WebService Port Method", u"Http(s) Parameters"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const DbProperty* page = t->properties[i + 1];
    EXPECT_EQ(std::u16string(page->propertyName), pages[i]);
    EXPECT_NE(page->description, nullptr);
    // A page has either a handler or ready-made controls, not both. Indexes 2, 6 and 7 are the
    // schema type, the port and method page, and the parameters.
    const bool runtime = i == 2 || i == 6 || i == 7;  // built by their handlers
    EXPECT_EQ(Child(page, u"PropInfo_RequestHandler") != nullptr, runtime);
    EXPECT_EQ(Child(page, u"PropInfo_TabProperties") != nullptr, !runtime);
    // The parameter page is the one without PropInfo_Tab; it carries PropInfo_AdvanceTab instead,
    // checked after the loop.
    EXPECT_EQ(Child(page, u"PropInfo_Tab") != nullptr, i != 7);
  }
  EXPECT_TRUE(Child(t->properties[8], u"PropInfo_AdvanceTab")->getBoolValue(false));
  EXPECT_EQ(std::u16string(t->properties[2]->localizedName), u"HTTP Authentication for XML file");

  // Page 1 in order, with its types and initial choices.
  const DbPropertyCollection* first = Child(t->properties[1], u"PropInfo_TabProperties")->childProperties;
  // A flag of -1 marks a control whose initial value is not checked here. Of the three source
  // radios, only the local one starts at 1.
  struct Control { const char16_t* name; uint32_t ctl; int flag; } const controls[] = {
      {u"Use Local DataSource", 12, 1}, {u"Local XML File", 7, -1}, {u"Use Http(s) DataSource", 12, 0},
      {u"Http(s) XML URL", 1, -1}, {u"Specify Schema", 6, 1}, {u"Use WebService DataSource", 12, 0}};
  ASSERT_EQ(first->nProperties, 6u);
  for (uint32_t i = 0; i < 6; ++i) {
    const DbProperty* c = first->properties[i];
    EXPECT_EQ(std::u16string(c->propertyName), controls[i].name);
    EXPECT_EQ(Number(Child(c, u"PropInfo_UiControlType")), controls[i].ctl);
    if (controls[i].flag >= 0) EXPECT_EQ(GetBoolFromDbProperty(c), controls[i].flag);
  }
  EXPECT_EQ(Child(d.find(u"Local XML File"), u"PropInfo_FileBrowseFilter")->getValueAsString(),
            u"XML Files(*.xml)|*.xml|All Files|*.*|");
  // The password field carries option 8 and the user name none, as in the default dialog.
  EXPECT_EQ(d.find(u"Password Http(s) XML")->options, 8u);
  EXPECT_EQ(d.find(u"UserID Http(s) XML")->options, 0u);
  EXPECT_EQ(GetBoolFromDbProperty(d.find(u"Use Http(s) WebService")), 0);

  // One handler per class: the radios of a group share an id, and a second fetch the same ids.
  const uint32_t radio = Number(Child(d.find(u"Use Local DataSource"), u"PropInfo_RequestHandler"));
  EXPECT_EQ(Number(Child(d.find(u"Use WebService DataSource"), u"PropInfo_RequestHandler")), radio);
  EXPECT_NE(Number(Child(d.find(u"Specify Schema"), u"PropInfo_RequestHandler")), radio);
  // Ids must survive a second fetch, since HandlerOf reads them once and keeps using them.
  Dialog again({});
  EXPECT_EQ(Number(Child(again.find(u"Use Local DataSource"), u"PropInfo_RequestHandler")), radio);
  EXPECT_EQ(Number(Child(again.find(u"Use Local WebService"), u"PropInfo_RequestHandler")),
            Number(Child(d.find(u"Use Http(s) WebService"), u"PropInfo_RequestHandler")));
}

TEST(XmlLogonDialog, ChoicesAnswerTheirUpdatesInOrder) {
  // Every change of source hides these six pages before showing the ones it needs. The order
  // matters: a page can appear twice in one answer, first with 0 and then with 1, and the later
  // update must win.
  const std::vector<std::string> hideAll = {
      "Page XML Http(s) URL Security 2 0", "Page Schema Type 2 0", "Page Schema Http(s) URL Security 2 0",
      "Page WebService Location 2 0", "Page WebService Http(s) Security 2 0", "Page WebService Port Method 2 0"};
  // The first list is taken by value, so the shared hideAll list is never changed by a join.
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Each source choice gives thirteen updates: four for the controls and the parameter page, six
  // that hide, and three for its own pages. With the web service, Specify Schema at 1 shows no
  // schema page. With HTTP and 0, the schema page stays hidden, while local with 1 shows it.
  struct Case {
    const char16_t* control;
    Props values;
    std::vector<std::string> updates;
  } const cases[] = {
      {u"Use WebService DataSource",
       {{u"?Use Local DataSource", u"0"}, {u"?Use Http(s) DataSource", u"0"}, {u"?Specify Schema", u"1"}},
       join(join({"Local XML File 3 0", "Http(s) XML URL 3 0", "Specify Schema 3 0", "Http(s) Parameters 2 0"}, hideAll),
            {"Page WebService Location 2 1", "Page WebService Http(s) Security 2 0", "Page WebService Port Method 2 1"})},
      {u"Use Http(s) DataSource",
       {{u"?Use Local DataSource", u"0"}, {u"?Use Http(s) DataSource", u"1"}, {u"?Specify Schema", u"0"}},
       join(join({"Local XML File 3 0", "Http(s) XML URL 3 1", "Specify Schema 3 1", "Http(s) Parameters 2 1"}, hideAll),
            {"Page XML Http(s) URL Security 2 1", "Page Schema Type 2 0", "Page Schema Http(s) URL Security 2 0"})},
      {u"Use Local DataSource",
       {{u"?Use Local DataSource", u"1"}, {u"?Specify Schema", u"1"}},
       join(join({"Local XML File 3 1", "Http(s) XML URL 3 0", "Specify Schema 3 1", "Http(s) Parameters 2 0"}, hideAll),
            {"Page XML Http(s) URL Security 2 0", "Page Schema Type 2 1", "Page Schema Http(s) URL Security 2 0"})},
      {u"Specify Schema", {{u"?Specify Schema", u"0"}}, {"Page Schema Type 2 0"}},
      {u"Use Local Schema", {{u"?Use Local Schema", u"0"}},
       {"Local Schema File 3 0", "Http(s) Schema URL 3 1", "Page Schema Http(s) URL Security 2 1"}},
      {u"Use Local WebService", {{u"Local WebService File", u"/x.wsdl"}},
       {"Local WebService File 3 1", "Http WebService URL 3 0", "Page WebService Http(s) Security 2 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(N(c.control));
    // The schema radio lives on the page its handler builds.
    if (std::u16string_view(c.control) == u"Use Local Schema") {
      // The radio belongs to this page, so the request must live until the id has been read from
      // it.
      Request page(u"Page Schema Type", {});
      const DbProperty* radio = page.page()->childProperties->findProperty(c.control, 0);
      auto values = Collection(c.values);
      DbPropertyCollection* updates = nullptr;
      // The null message is accepted here, as this handler answers from the values alone; the web
      // service lists refuse it.
      EXPECT_EQ(DbHandleUIPropertyRequest(nullptr, Number(Child(radio, u"PropInfo_RequestHandler")), nullptr,
                                          nullptr, nullptr, values.get(), &updates, nullptr), 0);
      EXPECT_EQ(Describe(updates), c.updates);
      DbFreePropertyCollection(updates);
      continue;
    }
    Request r(c.control, c.values);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Describe(r.updates), c.updates);
  }
}

TEST(XmlLogonDialog, ARebuildRestoresValuesAndKeepsWhatMatchesNoControl) {
  // Five values go in and each takes its own way: the URL returns to its control, Server and
  // Region match none and are kept aside, and UserId and the stored server name are not kept in
  // that list.
  Dialog d({{u"Http(s) XML URL", u"https://h/d.xml?k=1"}, {u"Server", u"old"}, {u"UserId", u"amal"},
            {u"PreQEServerName", u"x"}, {u"Region", u"north"}});
  EXPECT_EQ(g_rebuildingLogonDialog.load(), 1);
  EXPECT_EQ(d.find(u"Http(s) XML URL")->getValueAsString(), u"https://h/d.xml?k=1");
  // The HTTP URL alone turns the HTTP radio on and the other two sources off. With no schema
  // location both schema radios are 0, while Specify Schema and the local web service are 1. The
  // blank at the end of "Use Http(s) Schema " is part of the name, and a lookup needs it.
  struct Flag { const char16_t* name; int value; } const flags[] = {
      {u"Use Http(s) DataSource", 1}, {u"Use Local DataSource", 0}, {u"Use WebService DataSource", 0},
      {u"Use Local Schema", 0}, {u"Use Http(s) Schema ", 0}, {u"Specify Schema", 1}, {u"Use Local WebService", 1}};
  for (const Flag& f : flags) {
    SCOPED_TRACE(N(f.name));
    ASSERT_NE(d.find(f.name), nullptr);
    EXPECT_EQ(GetBoolFromDbProperty(d.find(f.name)), f.value);
  }
  const DbPropertyCollection* t = d.tree();
  // A rebuilt tree ends with an active page entry, here 0, on top of the entries a fresh one has.
  EXPECT_EQ(std::u16string(t->properties[t->nProperties - 1]->propertyName), u"PropInfo_ActivePage");
  EXPECT_EQ(Number(t->properties[t->nProperties - 1]), 0u);
  EXPECT_EQ(d.find(u"Local XML File")->getValueAsString(), u"");

  // The leftovers are in a global collection, so they are read before the next dialog is fetched
  // further down.
  std::vector<std::u16string> unmatched;
  for (uint32_t i = 0; i < g_unmatchedLogonProperties.nProperties; ++i)
    unmatched.push_back(g_unmatchedLogonProperties.properties[i]->propertyName);
  EXPECT_EQ(unmatched, (std::vector<std::u16string>{u"Server", u"Region"}));

  // The advanced page of a rebuilt http(s) dialog offers those properties.
  Request advanced(u"Http(s) Parameters", {{u"Http(s) XML URL", u"https://h/d.xml?k=1"}});
  // The second entry has no update kind, so Number reports 4294967295; it is the container for the
  // parameters and not an update of its own.
  EXPECT_EQ(Describe(advanced.updates), (std::vector<std::string>{"Http(s) Parameters 7 1", "PropInfo_TabProperties 4294967295"}));
  const DbProperty* entries = advanced.updates->properties[1];
  // There are two entries although the URL also has k=1, so a rebuilt dialog takes them from the
  // kept properties and not from the query.
  ASSERT_EQ(entries->childProperties->nProperties, 2u);
  EXPECT_EQ(std::u16string(entries->childProperties->properties[1]->propertyName), u"Region");

  // The schema page of a rebuilt dialog takes the earlier schema location.
  Dialog schema({{u"Local XML File", u"/d.xml"}, {u"Http(s) Schema URL", u"https://h/s.xsd"}});
  // After a rebuild the schema page already has its controls, where a fresh dialog leaves them to
  // the handler.
  const DbProperty* group = Child(schema.find(u"Page Schema Type"), u"PropInfo_TabProperties");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->childProperties->findProperty(u"Http(s) Schema URL", 0)->getValueAsString(), u"https://h/s.xsd");
  EXPECT_EQ(GetBoolFromDbProperty(schema.find(u"Use Http(s) Schema ")), 1);
  EXPECT_EQ(GetBoolFromDbProperty(schema.find(u"Use Local Schema")), 0);
}

TEST(XmlLogonDialog, TheFreshSchemaPageAndTheAdvancedPageFollowTheCurrentValues) {
  // This fetch puts the global state back to fresh, whatever an earlier test left behind. Without
  // it the handlers could answer from a previous logon instead of the values passed.
  Dialog fresh({});
  Request http(u"Page Schema Type", {{u"?Use Http(s) DataSource", u"1"}, {u"Http(s) Schema URL", u" https://h/s.xsd "}});
  // Kind 6 brings a whole new page, whose controls are then read through the request.
  EXPECT_EQ(Describe(http.updates), (std::vector<std::string>{"Page Schema Type 6"}));
  // Blanks around the URL are trimmed, and the URL's presence selects the HTTP schema radio while
  // the local file stays empty.
  EXPECT_EQ(http.value(u"Http(s) Schema URL"), u"https://h/s.xsd");
  EXPECT_EQ(http.value(u"Local Schema File"), u"");
  EXPECT_EQ(http.value(u"Use Http(s) Schema "), u"1");

  // With no choice given, the local schema file alone is enough to select the local radio.
  Request local(u"Page Schema Type", {{u"Local Schema File", u"/s.xsd"}});
  EXPECT_EQ(local.value(u"Local Schema File"), u"/s.xsd");
  EXPECT_EQ(local.value(u"Use Local Schema"), u"1");

  // In a fresh dialog the entries do come from the URL: b=2&a=1&b=3&c gives a=1 and b=2, and a URL
  // without a query gives none.
  struct Case { std::u16string url; std::vector<std::pair<std::u16string, std::u16string>> entries; } const cases[] = {
      {u"https://h/d.xml?b=2&a=1&b=3&c", {{u"a", u"1"}, {u"b", u"2"}}},
      {u"https://h/d.xml", {}},
  };
  for (const Case& c : cases) {
    Request r(u"Http(s) Parameters", {{u"?Use Local DataSource", u"0"}, {u"?Use Http(s) DataSource", u"1"}, {u"Http(s) XML URL", c.url}});
    ASSERT_EQ(r.status, 0);
    const DbPropertyCollection* e = r.updates->properties[1]->childProperties;
    // The parameter name is taken from the localized name, the text shown beside the field, and
    // not from the property name.
    std::vector<std::pair<std::u16string, std::u16string>> got;
    for (uint32_t i = 0; e != nullptr && i < e->nProperties; ++i)
      got.emplace_back(e->properties[i]->localizedName, e->properties[i]->getValueAsString());
    EXPECT_EQ(got, c.entries);
  }
  // A question mark in a local path starts no query. Either no child collection or an empty one is
  // accepted as having no parameters.
  Request local2(u"Http(s) Parameters", {{u"Local XML File", u"/d.xml?a=1"}});
  EXPECT_EQ(local2.updates->properties[1]->childProperties == nullptr ||
                local2.updates->properties[1]->childProperties->nProperties == 0, true);

  // Null values are an error here rather than an empty dialog, and the output must still be null.
  DbPropertyCollection* updates = nullptr;
  EXPECT_EQ(DbHandleUIPropertyRequest(nullptr, HandlerOf(u"Http(s) Parameters"), nullptr, nullptr, nullptr,
                                      nullptr, &updates, nullptr), DbErr_Unexpected);
  EXPECT_EQ(updates, nullptr);
}

TEST(XmlLogonDialog, WebServiceListsComeFromTheDataServer) {
  DriverRun run;
  Dialog d({});
  const std::u16string wsdl = U(javatest::kData + "donations.wsdl");
  const Props source = {{u"Local WebService File", wsdl}};

  Request page(u"Page WebService Port Method", source);
  ASSERT_EQ(page.status, 0);
  EXPECT_EQ(page.value(u"List Services"), u"Archive");  // sorted: the first of the names
  // The port list follows the chosen service, so ArchiveSoap goes with Archive and not with the
  // first service in the description.
  EXPECT_EQ(page.value(u"List Ports"), u"ArchiveSoap");
  EXPECT_NE(page.value(u"List Methods"), u"");

  // The lists answer only a drop-down, in the server's order.
  const DbProperty* services = page.page()->childProperties->findProperty(u"List Services", 0);
  // The id comes from the page just built, because a fresh tree has no list controls yet. It is a
  // plain number and can be used for the later calls.
  const uint32_t servicesId = Number(Child(services, u"PropInfo_RequestHandler"));
  auto values = Collection(source);
  DbPropertyCollection* updates = nullptr;
  // A click is accepted without any updates, but a null message is an error; only the drop-down
  // below reads the services.
  EXPECT_EQ(DbHandleUIPropertyRequest(nullptr, servicesId, u"UI_Message_Click", nullptr, nullptr, values.get(), &updates, nullptr), 0);
  EXPECT_EQ(updates, nullptr);
  EXPECT_EQ(DbHandleUIPropertyRequest(nullptr, servicesId, nullptr, nullptr, nullptr, values.get(), &updates, nullptr), DbErr_InvalidArgument);
  EXPECT_EQ(DbHandleUIPropertyRequest(nullptr, servicesId, u"UI_Message_DropDown", nullptr, nullptr, values.get(), &updates, nullptr), 0);
  // The description names Donations first. The page above showed Archive because its default is
  // the first name after sorting, while the list keeps the order received.
  EXPECT_EQ(ListEntries(updates), (std::vector<std::u16string>{u"Donations", u"Archive"}));
  DbFreePropertyCollection(updates);

  const DbProperty* ports = page.page()->childProperties->findProperty(u"List Ports", 0);
  // Choosing Donations changes the ports offered: both of its ports are listed, not just the one
  // already selected.
  auto chosen = Collection({{u"Local WebService File", wsdl}, {u"List Services", u"Donations"}, {u"List Ports", u"DonationsSoap12"}});
  // The pointer still refers to the freed collection, so it is cleared before it serves as an
  // output again.
  updates = nullptr;
  EXPECT_EQ(DbHandleUIPropertyRequest(nullptr, Number(Child(ports, u"PropInfo_RequestHandler")), u"UI_Message_DropDown",
                                      nullptr, nullptr, chosen.get(), &updates, nullptr), 0);
  EXPECT_EQ(ListEntries(updates), (std::vector<std::u16string>{u"DonationsSoap", u"DonationsSoap12"}));
  DbFreePropertyCollection(updates);

  // A second build from the same source keeps the user's choices; another source does not.
  Request kept(u"Page WebService Port Method",
               {{u"Local WebService File", wsdl}, {u"List Services", u"Donations"}, {u"List Ports", u"DonationsSoap12"}});
  EXPECT_EQ(kept.value(u"List Ports"), u"DonationsSoap12");
  // The changed path also names no readable description, so the choices are emptied with nothing
  // to replace them, and the failure comes back as an error.
  Request moved(u"Page WebService Port Method",
                {{u"Local WebService File", wsdl + u".missing"}, {u"List Services", u"Donations"}, {u"List Ports", u"DonationsSoap12"}});
  EXPECT_EQ(moved.value(u"List Services"), u"");
  EXPECT_EQ(moved.value(u"List Ports"), u"");
  EXPECT_NE(moved.error, nullptr);

  // A description the server cannot read: 202 with its message, and no entries.
  auto missing = Collection({{u"Local WebService File", wsdl + u".missing"}});
  updates = nullptr;
  DbErrorInfo* error = nullptr;
  EXPECT_EQ(DbHandleUIPropertyRequest(nullptr, servicesId, u"UI_Message_DropDown", nullptr, nullptr, missing.get(), &updates, &error), DbErr_LogonFailed);
  // The error must exist before its code is read. It carries the same code as the returned status.
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->errCode, DbErr_LogonFailed);
  // Even on failure the handler hands out a collection, though an empty one, and the caller has to
  // free it together with the error.
  EXPECT_NE(updates, nullptr);
  EXPECT_EQ(updates->nProperties, 0u);
  DbFreePropertyCollection(updates);
  DbFreeErrorInfo(error);
}
