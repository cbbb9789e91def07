// How the driver reads a logon collection: the source kinds, the location checks, the
// normalisation before and after a logon, the logon text the data server receives, and
// whether two logons name the same source.
#include <unistd.h>

#include <algorithm>
#include <map>

#include "morlib.h"
#include "plat/text.h"
#include "resdllmanager.h"
#include "xmldriver.h"

namespace {

// Groups a page's controls below its page property. IsDialogForm uses it to tell a collection of
// pages from a flat one, and GetAdvanceTabProperties uses it to reach the controls inside the
// pages.
const char16_t kTabGroup[] = u"PropInfo_TabProperties";

// Every property the logon pages own; what else a collection holds are HTTP parameters.
constexpr const char16_t* kSourceProperties[] = {
    u"Use Local DataSource", u"Use Http(s) DataSource", u"Use WebService DataSource",
    u"Local XML File", u"Http(s) XML URL", u"UserID Http(s) XML", u"Password Http(s) XML",
    u"Specify Schema", u"Use Local Schema", u"Use Http(s) Schema ", u"Local Schema File",
    u"Http(s) Schema URL", u"UserID Http(s) Schema", u"Password Http(s) Schema",
    u"Use Local WebService", u"Use Http(s) WebService", u"Local WebService File",
    u"Http WebService URL", u"UserID Http(s) WebService", u"Password Http(s) WebService",
    u"List Services", u"List Ports", u"List Methods", u"UserId", u"Password",
    u"PreQEServerName", u"PreQEDatabaseName", u"PreQEServerType", u"UseSSO"};

// Accepts a null collection and treats it as one without properties, so the source-kind functions
// below fall through to their defaults instead of failing.
const DbProperty* Find(const DbPropertyCollection* c, const char16_t* name) {
  return c != nullptr ? c->findProperty(name, 0) : nullptr;
}

// The key brings its own "=" and the item end is added here, so Pair(text, u"Port=", u"P1")
// appends "Port=P1" and then kItemEnd. An empty value still produces an item.
void Pair(std::u16string& text, std::u16string_view key, std::u16string_view value) {
  text += key;
  text += value;
  text += kItemEnd;
}

// True when the dialog's tab group below one of the collection's properties holds any.
bool IsDialogForm(const DbPropertyCollection* c) {
  // Dereferences `c` without a check, so callers must pass a collection. An empty merge result
  // means the properties lie flat in the collection itself.
  DbPropertyCollection tabs;
  c->mergeChildrenOf(&tabs, kTabGroup);
  return tabs.nProperties > 0;
}

// The local-or-http rule of the schema and web-service locations.
uint32_t LocationType(const DbPropertyCollection* c, const char16_t* useLocal,
                      const char16_t* localFile) {
  // The flag outranks the file: when the flag property exists, its value alone decides, and the
  // file property counts just when the flag is absent. With the flag false and a local file named
  // the answer is 1; with no flag and the same file it is 0.
  const DbProperty* use = Find(c, useLocal);
  if ((use != nullptr && GetBoolFromDbProperty(use) != 0) ||
      (use == nullptr && Find(c, localFile) != nullptr))
    return 0;
  // Also the answer when neither property exists, so a collection that says nothing about the
  // location counts as http and its missing URL is reported as DbErr_EmptyUrl.
  return 1;
}

// Existence is tested before readability so that a missing file and a forbidden one give different
// errors. The path is converted because access() takes a byte string.
int32_t CheckLocalFile(const std::u16string& path) {
  if (path.empty()) return DbErr_SourceUnavailable;
  const std::string narrow = plat::Utf16ToUtf8(path);
  if (::access(narrow.c_str(), F_OK) != 0) return DbErr_SourceUnavailable;
  if (::access(narrow.c_str(), R_OK) != 0) return DbErr_FileUnreadable;
  return DbErr_NoError;
}

// Type 0 means a local file and anything else a URL. A URL is checked for being non-empty and is
// not contacted. `location` is filled before the check, so it holds the text even when an error
// comes back; GetLogonInformation and BuildWebServiceParameters ignore the status and depend on
// that.
int32_t CheckLocation(const DbPropertyCollection* c, uint32_t type, const char16_t* httpName,
                      const char16_t* localName, std::u16string& location) {
  if (type != 0) {
    location = GetStringValueByProperty(c, httpName);
    return location.empty() ? DbErr_EmptyUrl : DbErr_NoError;
  }
  location = GetStringValueByProperty(c, localName);
  return CheckLocalFile(location);
}

// Sets the text of `name`, or adds it with its localized name, when it is not `source` itself.
void SetOrAdd(DbPropertyCollection* c, const char16_t* name, uint32_t resource, uint32_t options,
              const std::u16string& value, std::u16string_view localeName,
              const DbProperty* source = nullptr) {
  // `source` is the property the value was taken from. If the lookup lands on that very property,
  // it must not be overwritten, so a separate one is added under `name`.
  DbProperty* existing = c->findProperty(name, 0);
  if (existing != nullptr && existing != source) {
    existing->setStringValue(value.c_str());
    return;
  }
  const std::u16string localized = GetResourceString(resource, localeName);
  // The cast is there because DbValue takes a non-const pointer; `value` has to stay alive until
  // addProperty has returned.
  DbValue v(stringValue, const_cast<char16_t*>(value.c_str()), 1);
  c->addProperty(name, localized.c_str(), u"", stringValue, options, &v);
}

// Callers list every name that may be there without testing for it first.
void RemoveAll(DbPropertyCollection* c, std::initializer_list<const char16_t*> names) {
  for (const char16_t* n : names) c->removeProperty(n);
}

// The credential pairs of one location.
void AppendCredentials(const DbPropertyCollection* c, bool dialogForm, std::u16string& text,
                       std::u16string_view userKey, std::u16string_view passwordKey,
                       const char16_t* userProperty, const char16_t* passwordProperty) {
  // In the dialog form the location's own two properties are read and both items are written, even
  // when empty. In the flat form an item appears just when a non-empty value was found.
  if (dialogForm) {
    Pair(text, userKey, GetStringValueByProperty(c, userProperty));
    Pair(text, passwordKey, GetStringValueByProperty(c, passwordProperty));
    return;
  }
  // The flat form searches these names whichever location is being written, so `userProperty` and
  // `passwordProperty` have no effect there. The last name in each list is the generic one that
  // MoveCredentialsToSourceProperties replaces.
  static const char16_t* const users[] = {u"UserID Http(s) WebService", u"UserID Http(s) XML",
                                          u"UserId"};
  static const char16_t* const passwords[] = {u"Password Http(s) WebService",
                                              u"Password Http(s) XML", u"Password"};
  CJavaApi api;
  // The 3 passed below is the length of both name arrays; change it together with them.
  for (auto [names, key] : {std::pair{users, userKey}, std::pair{passwords, passwordKey}}) {
    // The found property is owned here and released at the end of each turn, so its text is copied
    // out before use.
    std::unique_ptr<DbProperty> found(api.findTabProperty(c, names, 3));
    if (!found) continue;
    const std::u16string value = found->getValueAsString();
    if (!value.empty()) Pair(text, key, value);
  }
}

// "Specify Schema" decides alone when present, and then a value of exactly 1 is required. With the
// flag false, a filled "Local Schema File" is still ignored; without the flag, the mere presence
// of either location property is enough, even if its text is empty.
bool SchemaGiven(const DbPropertyCollection* c) {
  if (const DbProperty* specify = Find(c, u"Specify Schema"))
    return GetBoolFromDbProperty(specify) == 1;
  return Find(c, u"Local Schema File") != nullptr || Find(c, u"Http(s) Schema URL") != nullptr;
}

}  // namespace

// A missing property trips the assertion and, where execution continues, reads as an empty string.
// Callers therefore cannot tell a missing value from a blank one.
std::u16string GetStringValueByProperty(const DbPropertyCollection* collection,
                                        const char16_t* name) {
  const DbProperty* p = Find(collection, name);
  if (p == nullptr) {
    DB_ASSERT(p != NULL);
    return {};
  }
  return Morlib206::trim(p->getValueAsString());
}

bool IsHttpUrl(std::u16string_view text) {
  const std::u16string t = Morlib206::trim(text);
  auto starts = [&](std::u16string_view prefix) {
    return t.size() >= prefix.size() && plat::EqualsNoCase(t.substr(0, prefix.size()), prefix);
  };
  return starts(u"http://") || starts(u"https://");
}

// Decides in the order local, http, web service, and a flag that exists outranks the location
// property of its kind. For example, "Use Local DataSource" false with just "Http(s) XML URL"
// beside it gives http. A null or empty collection ends as web service, since nothing points to
// the other two.
uint32_t DataSourceType(const DbPropertyCollection* c) {
  const DbProperty* useLocal = Find(c, u"Use Local DataSource");
  if ((useLocal != nullptr && GetBoolFromDbProperty(useLocal) != 0) ||
      (useLocal == nullptr && Find(c, u"Local XML File") != nullptr))
    return XMLDataSourceType_FromLocal;
  // A false http flag means web service even if a URL is filled in, because the local case has
  // already been ruled out above.
  if (const DbProperty* useHttp = Find(c, u"Use Http(s) DataSource"))
    return GetBoolFromDbProperty(useHttp) != 0 ? XMLDataSourceType_FromHttp
                                               : XMLDataSourceType_FromWebService;
  return Find(c, u"Http(s) XML URL") != nullptr ? XMLDataSourceType_FromHttp
                                                : XMLDataSourceType_FromWebService;
}

// Answers 0 for a local file and 1 for http, the values that CheckLocation and the callers' tests
// against zero expect.
uint32_t SchemaLocationType(const DbPropertyCollection* c) {
  return LocationType(c, u"Use Local Schema", u"Local Schema File");
}

uint32_t WebServiceLocationType(const DbPropertyCollection* c) {
  return LocationType(c, u"Use Local WebService", u"Local WebService File");
}

// Meant for local and http sources. `location` receives the trimmed path or URL along with the
// status.
int32_t GetAndCheckXMLFile(const DbPropertyCollection* c, std::u16string& location) {
  XML_TRACE(u"In GetAndCheckXMLFile() ", kLogLevelTrace);
  uint32_t type = DataSourceType(c);
  DB_ASSERT(type != XMLDataSourceType_FromWebService);
  // DataSourceType also answers web service when no XML property exists at all. Treating that as
  // http makes the lookup go to "Http(s) XML URL", so an empty collection ends with
  // DbErr_EmptyUrl.
  if (type == XMLDataSourceType_FromWebService) type = XMLDataSourceType_FromHttp;
  // The source type is passed where CheckLocation expects 0 for local, so
  // XMLDataSourceType_FromLocal must remain zero and XMLDataSourceType_FromHttp nonzero.
  const int32_t status = CheckLocation(c, type, u"Http(s) XML URL", u"Local XML File", location);
  XML_TRACE(u"Leaving GetAndCheckXMLFile() ", kLogLevelTrace);
  return status;
}

// `locationType` is set before the check and is valid whatever status is returned. With no schema
// properties it is 1, the location is empty and the status is DbErr_EmptyUrl.
int32_t GetAndCheckScheamFile(const DbPropertyCollection* c, std::u16string& location,
                              uint32_t& locationType) {
  XML_TRACE(u"In GetAndCheckScheamFile() ", kLogLevelTrace);
  locationType = SchemaLocationType(c);
  const int32_t status =
      CheckLocation(c, locationType, u"Http(s) Schema URL", u"Local Schema File", location);
  XML_TRACE(u"Leaving GetAndCheckScheamFile() ", kLogLevelTrace);
  return status;
}

// Works like the schema check: type and location are both set even on an error, which lets the
// logon text be built for a file that cannot be reached.
int32_t GetAndCheckWebServiceFile(const DbPropertyCollection* c, std::u16string& location,
                                  uint32_t& locationType) {
  XML_TRACE(u"In GetAndCheckWebServiceFile() ", kLogLevelTrace);
  locationType = WebServiceLocationType(c);
  const int32_t status = CheckLocation(c, locationType, u"Http WebService URL",
                                       u"Local WebService File", location);
  XML_TRACE(u"Leaving GetAndCheckWebServiceFile() ", kLogLevelTrace);
  return status;
}

// Turns the generic server and database names into the XML and schema locations. Both must be
// present, otherwise nothing changes. The generic properties themselves stay until RemovePreQEProp
// is called.
void ApplyPreQEProperties(DbPropertyCollection* c, std::u16string_view localeName) {
  if (c == nullptr) return;
  const DbProperty* server = c->findProperty(u"PreQEServerName", 0);
  const DbProperty* database = c->findProperty(u"PreQEDatabaseName", 0);
  if (server == nullptr || database == nullptr) return;
  // Both texts are copied before the first change, since the steps below add to the collection the
  // properties belong to.
  const std::u16string serverValue = server->getValueAsString();
  const std::u16string databaseValue = database->getValueAsString();
  if (IsHttpUrl(serverValue)) {
    SetOrAdd(c, u"Http(s) XML URL", kResHttpXmlUrl, 0, serverValue, localeName, server);
    for (const auto& [name, value] : GetUrlParameters(serverValue)) {
      DbValue v(stringValue, const_cast<char16_t*>(value.c_str()), 1);
      c->addProperty(name.c_str(), name.c_str(), u"", stringValue, 0, &v);
    }
  } else {
    SetOrAdd(c, u"Local XML File", kResLocalXmlFile, 0, serverValue, localeName, server);
  }
  // Looked up again because properties may have been added since the first lookup, and SetOrAdd
  // compares this pointer with what it finds in the collection now.
  database = c->findProperty(u"PreQEDatabaseName", 0);
  if (IsHttpUrl(databaseValue)) {
    SetOrAdd(c, u"Http(s) Schema URL", kResHttpSchemaUrl, 0, databaseValue, localeName, database);
  } else {
    SetOrAdd(c, u"Local Schema File", kResLocalSchemaFile, 0, databaseValue, localeName, database);
  }
}

// Replaces the generic "UserId" and "Password" by the properties of the source kind. Without flags
// the kind is derived from the location properties, so ApplyPreQEProperties has to run first when
// the locations are still in generic form.
void MoveCredentialsToSourceProperties(DbPropertyCollection* c, std::u16string_view localeName) {
  if (c == nullptr) return;
  const uint32_t type = DataSourceType(c);
  const bool webService = type == XMLDataSourceType_FromWebService;
  // One row per generic credential: its name, then the target name and label resource for each
  // kind of location, and the property options shared by the targets.
  struct Move {
    const char16_t* generic;
    const char16_t* schema;
    uint32_t schemaRes;
    const char16_t* webService;
    uint32_t webServiceRes;
    const char16_t* xml;
    uint32_t xmlRes;
    uint32_t options;
  };
  static const Move moves[] = {
      {u"UserId", u"UserID Http(s) Schema", kResUserIdSchema, u"UserID Http(s) WebService",
       kResUserIdWebService, u"UserID Http(s) XML", kResUserIdXml, 0},
      {u"Password", u"Password Http(s) Schema", kResPasswordSchema,
       u"Password Http(s) WebService", kResPasswordWebService, u"Password Http(s) XML",
       kResPasswordXml, 8},
  };
  for (const Move& m : moves) {
    const DbProperty* generic = c->findProperty(m.generic, 0);
    if (generic == nullptr) continue;
    // Copied because the value is written up to twice and the generic property is removed at the
    // end of the turn.
    const std::u16string value = generic->getValueAsString();
    // An XML source may need credentials for the document and for its schema, so the value goes to
    // both. A web service has no schema location and gets one copy.
    if (!webService) SetOrAdd(c, m.schema, m.schemaRes, m.options, value, localeName, generic);
    generic = c->findProperty(m.generic, 0);
    if (webService) {
      SetOrAdd(c, m.webService, m.webServiceRes, m.options, value, localeName, generic);
    } else {
      SetOrAdd(c, m.xml, m.xmlRes, m.options, value, localeName, generic);
    }
    // Comes last, as the generic property serves as `source` in the calls above.
    c->removeProperty(m.generic);
  }
}

// Also drops the generic credentials, so MoveCredentialsToSourceProperties must have run before if
// they are to survive. A null or empty collection is accepted, and the result is 0 in every case.
int32_t RemovePreQEProp(DbPropertyCollection* c) {
  XML_TRACE(u"In RemovePreQEProp()", kLogLevelTrace);
  if (c != nullptr && c->nProperties > 0) {
    RemoveAll(c, {u"UserId", u"Password", u"PreQEServerName", u"PreQEDatabaseName",
                  u"PreQEServerType", u"UseSSO"});
  }
  XML_TRACE(u"Leaving RemovePreQEProp ", kLogLevelTrace);
  return 0;
}

// Appends to `target` without clearing it. What counts as a parameter is found by exclusion, so a
// new logon control must be entered in kSourceProperties or it will end up in the request URL.
int32_t GetAdvanceTabProperties(const DbPropertyCollection* c, DbPropertyCollection* target) {
  if (c == nullptr || target == nullptr) return 0;
  DbPropertyCollection tabs;
  c->mergeChildrenOf(&tabs, kTabGroup);
  // For the dialog form the controls inside the pages are examined; the pages themselves would
  // otherwise be taken for parameters.
  const DbPropertyCollection& source = tabs.nProperties > 0 ? tabs : *c;
  for (uint32_t i = 0; i < source.nProperties; ++i) {
    const DbProperty* p = source.properties[i];
    if (p == nullptr) continue;
    // Letter case is ignored but blanks are not: the space at the end of "Use Http(s) Schema " is
    // part of the name and has to match wherever the name is written.
    const bool owned = std::any_of(std::begin(kSourceProperties), std::end(kSourceProperties),
                                   [&](const char16_t* n) {
                                     return CompareNoCase(p->propertyName, n) == 0;
                                   });
    if (!owned) target->addProperty(p);
  }
  return 0;
}

// Builds the query from the HTTP parameters, so "id" with 7 and "lang" with "en" give
// "?id=7&lang=en". For other source kinds, or without parameters, the query is empty and the
// status 0. Names and values are trimmed but not percent-encoded.
int32_t OrganizeParameters(const DbPropertyCollection* c, std::u16string& query) {
  XML_TRACE(u"In OrganizeParameters() ", kLogLevelTrace);
  query.clear();
  if (DataSourceType(c) == XMLDataSourceType_FromHttp) {
    DbPropertyCollection parameters;
    GetAdvanceTabProperties(c, &parameters);
    for (uint32_t i = 0; i < parameters.nProperties; ++i) {
      const DbProperty* p = parameters.properties[i];
      query += i == 0 ? u'?' : u'&';
      PromptResult prompt;
      DbValue value(unknownValue);
      const int32_t status = DbPromptParser::parseConnectionValue(p, prompt, value);
      if (status != 0) {
        // A half-built query is not handed out. GetLogonInformation ignores the status and, seeing
        // an empty query, keeps the URL as it was entered.
        query.clear();
        XML_TRACE(u"Leaving OrganizeParameters() ", kLogLevelTrace);
        return status;
      }
      query += Morlib206::trim(p->propertyName ? p->propertyName : u"");
      query += u'=';
      if (value.hasSingleValue()) {
        query += Morlib206::trim(value.toString());
      } else if (value.hasMultipleValues()) {
        // A parameter with several values contributes the first one; an empty list leaves "name="
        // with nothing behind it.
        const auto* list = static_cast<const DbValueList*>(value.value);
        if (list != nullptr && list->nValues > 0 && list->values[0] != nullptr)
          query += Morlib206::trim(list->values[0]->toString());
      }
    }
  }
  XML_TRACE(u"Leaving OrganizeParameters() ", kLogLevelTrace);
  return 0;
}

// Replaces `text` instead of appending to it. The status of the location check is dropped, so the
// text is produced even for a missing file or an empty URL, and the result is 0. A local
// description gets no credential items.
int32_t BuildWebServiceParameters(const DbPropertyCollection* c, std::u16string& text) {
  text.clear();
  const bool dialogForm = IsDialogForm(c);
  std::u16string location;
  uint32_t type = 0;
  GetAndCheckWebServiceFile(c, location, type);
  Pair(text, u"WebServiceUrl=", location);
  if (type == 0) {
    Pair(text, u"WSLocation=", u"FromLocal");
    return 0;
  }
  Pair(text, u"WSLocation=", u"FromHttp");
  AppendCredentials(c, dialogForm, text, u"UserID=", u"Password=", u"UserID Http(s) WebService",
                    u"Password Http(s) WebService");
  return 0;
}

// Reads everything from `c` and removes from `w` what the chosen source does not use. The two must
// be different collections: the flags are taken out of `w` early, while `c` is still asked for
// them afterwards. A null `w` returns before either text is touched.
int32_t GetLogonInformation(const DbPropertyCollection* c, std::u16string& logonText,
                            std::u16string& serverText, DbPropertyCollection* w) {
  if (w == nullptr) return DbErr_LogonInfoMissing;
  XML_TRACE(u"In GetLogonInformation()", kLogLevelTrace);
  const bool dialogForm = IsDialogForm(c);
  const uint32_t type = DataSourceType(c);
  logonText.clear();
  serverText.clear();
  Pair(logonText, u"JavaServerType=", u"XML");
  Pair(logonText, u"XMLDataSourceType=",
       type == XMLDataSourceType_FromWebService ? u"FromWebService"
       : type == XMLDataSourceType_FromHttp     ? u"FromHttp"
                                                : u"FromLocal");
  // Without flags, the kind of `w` follows from the location properties it still holds. The
  // branches below therefore remove each location not chosen, so that DataSourceType and its
  // companions give the same answer for `w` as for `c`, provided `w` began with the same
  // locations.
  RemoveAll(w, {u"Use Local DataSource", u"Use Http(s) DataSource", u"Use WebService DataSource",
                u"Specify Schema", u"Use Local Schema", u"Use Http(s) Schema ",
                u"Use Local WebService", u"Use Http(s) WebService"});

  if (type == XMLDataSourceType_FromWebService) {
    XML_TRACE(u"Datasource Type : FromWebService", kLogLevelTrace);
    std::u16string part;
    BuildWebServiceParameters(c, part);
    logonText += part;
    const std::u16string service = GetStringValueByProperty(c, u"List Services");
    const std::u16string port = GetStringValueByProperty(c, u"List Ports");
    const std::u16string method = GetStringValueByProperty(c, u"List Methods");
    Pair(logonText, u"Service=", service);
    Pair(logonText, u"Port=", port);
    Pair(logonText, u"Method=", method);
    std::u16string location;
    uint32_t wsType = 0;
    // Asked again because BuildWebServiceParameters returns finished text, while the plain
    // location and its type are needed for the server text and the clean-up of `w`.
    GetAndCheckWebServiceFile(c, location, wsType);
    // The parts are joined by single blanks, for example "/tmp/a.wsdl Orders OrdersPort GetOrder";
    // an empty part leaves its blank behind.
    serverText = location + u" " + service + u" " + port + u" " + method;
    RemoveAll(w, {u"Local XML File", u"Http(s) XML URL", u"UserID Http(s) XML",
                  u"Password Http(s) XML", u"Local Schema File", u"Http(s) Schema URL",
                  u"UserID Http(s) Schema", u"Password Http(s) Schema"});
    if (wsType != 0) {
      RemoveAll(w, {u"Local WebService File"});
    } else {
      RemoveAll(w, {u"Http WebService URL", u"UserID Http(s) WebService",
                    u"Password Http(s) WebService"});
    }
  } else {
    const bool http = type == XMLDataSourceType_FromHttp;
    XML_TRACE(http ? u"Datasource Type : From Http(s) " : u"Datasource Type: From Local File",
              kLogLevelTrace);
    RemoveAll(w, {u"Local WebService File", u"Http WebService URL", u"UserID Http(s) WebService",
                  u"Password Http(s) WebService", u"List Services", u"List Ports",
                  u"List Methods"});
    if (http) {
      RemoveAll(w, {u"Local XML File"});
    } else {
      RemoveAll(w, {u"Http(s) XML URL", u"UserID Http(s) XML", u"Password Http(s) XML"});
    }
    std::u16string location;
    GetAndCheckXMLFile(c, location);
    if (http) {
      std::u16string query;
      OrganizeParameters(c, query);
      if (!query.empty()) location = StripUrlQuery(location) + query;
      // The server text leaves out the built query, so different parameter values give the same
      // text. If no query was built, the URL stays whole, including a query of its own.
      serverText = query.empty() ? location : StripUrlQuery(location);
    } else {
      serverText = location;
    }
    Pair(logonText, u"XmlUrl=", location);
    if (http) {
      AppendCredentials(c, dialogForm, logonText, u"UserID=", u"Password=", u"UserID Http(s) XML",
                        u"Password Http(s) XML");
    }
    // When no schema is wanted, both schema locations and their credentials leave `w`, otherwise a
    // later look at `w` would find a schema by its mere presence.
    if (SchemaGiven(c)) {
      std::u16string schema;
      uint32_t schemaType = 0;
      GetAndCheckScheamFile(c, schema, schemaType);
      Pair(logonText, u"SchemaUrl=", schema);
      Pair(logonText, u"SchemaLocation=", schemaType != 0 ? u"FromHttp" : u"FromLocal");
      if (schemaType != 0) {
        AppendCredentials(c, dialogForm, logonText, u"SchemaUserID=", u"SchemaPassword=",
                          u"UserID Http(s) Schema", u"Password Http(s) Schema");
        RemoveAll(w, {u"Local Schema File"});
      } else {
        RemoveAll(w, {u"Http(s) Schema URL", u"UserID Http(s) Schema", u"Password Http(s) Schema"});
      }
      // Appended for either schema location, so the same document with another schema yields
      // another server text.
      serverText += u" " + schema;
    } else {
      RemoveAll(w, {u"Local Schema File", u"Http(s) Schema URL", u"UserID Http(s) Schema",
                    u"Password Http(s) Schema"});
    }
  }
  // These settings come from the driver's configuration and not from the logon, and they close the
  // text for all source kinds.
  Pair(logonText, u"TempFilePath=", g_iniHelper.TempFilePath);
  Pair(logonText, u"PreReadNBytes=",
       g_iniHelper.PreReadNBytes.empty() ? u"0" : g_iniHelper.PreReadNBytes);
  XML_TRACE(u"Leaving GetLogonInformation()", kLogLevelTrace);
  return 0;
}

// Collects the pairs in a map, so they come back in the order of its keys and not of the URL, and
// the first of two equal names wins: "?b=2&a=1&b=3" gives a=1, b=2. Nothing is percent-decoded. A
// text without "?" gives an empty list.
std::vector<std::pair<std::u16string, std::u16string>> GetUrlParameters(std::u16string_view url) {
  std::map<Morlib206::SWCharStringCI, std::u16string> found;
  std::vector<std::u16string> order;
  const size_t question = url.find(u'?');
  if (!url.empty() && question != std::u16string_view::npos) {
    std::u16string_view rest = url.substr(question + 1);
    while (true) {
      const size_t amp = rest.find(u'&');
      const std::u16string_view item = rest.substr(0, amp);
      const size_t eq = item.find(u'=');
      // An item without "=" is skipped, and so is the empty one left by "&&" or a final "&". The
      // first "=" splits, so "a=b=c" gives "a" the value "b=c".
      if (!item.empty() && eq != std::u16string_view::npos) {
        found.emplace(std::u16string(item.substr(0, eq)), std::u16string(item.substr(eq + 1)));
      }
      if (amp == std::u16string_view::npos) break;
      rest = rest.substr(amp + 1);
    }
  }
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  for (const auto& [name, value] : found) pairs.emplace_back(name.text, value);
  return pairs;
}

// Without a "?" find() returns npos and substr keeps the whole text.
std::u16string StripUrlQuery(std::u16string_view text) {
  return std::u16string(text.substr(0, text.find(u'?')));
}

// ---- DbMatchLogonInfo --------------------------------------------------------------------------

namespace {

// Compares trimmed texts with regard to letter case. A property missing on one side equals a blank
// one on the other.
bool SameValue(const DbPropertyCollection* a, const DbPropertyCollection* b, const char16_t* name) {
  return GetStringValueByProperty(a, name) == GetStringValueByProperty(b, name);
}

}  // namespace

// Answers through `match`: DbErr_NoError with 0 means the logons differ, with 1 that they agree.
// An error status means an argument was null or a location failed its check, and `match` is then 0
// if it was given.
DRIVER_EXPORT int32_t DbMatchLogonInfo(DbLogonInfo* first, DbLogonInfo* second, void*, void*,
                                       const char16_t*, DbMatchLogonInfoOptions* options,
                                       uint16_t* match) {
  ExportFrame frame(__FILE__, u"In DbMatchLogonInfo()", u"Leaving DbMatchLogonInfo()");
  // Cleared before the arguments are tested, so every early return below leaves a defined answer.
  if (match != nullptr) *match = 0;
  if (first == nullptr || first->logonProperties == nullptr || second == nullptr ||
      second->logonProperties == nullptr || options == nullptr || match == nullptr)
    return DbErr_InvalidArgument;
  const DbPropertyCollection* a = first->logonProperties;
  const DbPropertyCollection* b = second->logonProperties;
  const uint32_t type = DataSourceType(a);
  if (type != DataSourceType(b)) return DbErr_NoError;
  const bool checkCredentials = options->matchAuthenticationProps == 1;

  if (type == XMLDataSourceType_FromWebService) {
    std::u16string la, lb;
    uint32_t ta = 0, tb = 0;
    // The check looks at the file system for local files, so two identical logons to a missing
    // file return an error instead of a match.
    if (int32_t s = GetAndCheckWebServiceFile(a, la, ta)) return s;
    if (int32_t s = GetAndCheckWebServiceFile(b, lb, tb)) return s;
    if (ta != tb || la != lb || !SameValue(a, b, u"List Services") ||
        !SameValue(a, b, u"List Ports") || !SameValue(a, b, u"List Methods"))
      return DbErr_NoError;
    if (checkCredentials && (!SameValue(a, b, u"UserID Http(s) WebService") ||
                             !SameValue(a, b, u"Password Http(s) WebService")))
      return DbErr_NoError;
    *match = 1;
    return DbErr_NoError;
  }

  std::u16string la, lb;
  if (int32_t s = GetAndCheckXMLFile(a, la)) return s;
  if (int32_t s = GetAndCheckXMLFile(b, lb)) return s;
  if (la != lb) return DbErr_NoError;
  uint32_t ta = 0, tb = 0;
  if (int32_t s = GetAndCheckScheamFile(a, la, ta)) return s;
  if (int32_t s = GetAndCheckScheamFile(b, lb, tb)) return s;
  if (ta != tb || la != lb) return DbErr_NoError;
  if (type == XMLDataSourceType_FromHttp) {
    // Compares parameters by number and name; their values are not looked at here. With equal
    // counts, one pass over the first set is enough as long as names do not repeat.
    DbPropertyCollection pa, pb;
    GetAdvanceTabProperties(a, &pa);
    GetAdvanceTabProperties(b, &pb);
    if (pa.nProperties != pb.nProperties) return DbErr_NoError;
    for (uint32_t i = 0; i < pa.nProperties; ++i)
      if (pb.indexOf(pa.properties[i]->propertyName) < 0) return DbErr_NoError;
  }
  if (checkCredentials &&
      (!SameValue(a, b, u"UserID Http(s) XML") || !SameValue(a, b, u"Password Http(s) XML")))
    return DbErr_NoError;
  *match = 1;
  return DbErr_NoError;
}
