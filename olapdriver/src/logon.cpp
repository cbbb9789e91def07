// The logon values and the logon exports.
#include <memory>

#include "olapdriver.h"
#include "storedtext.h"

// Turns the host's property collections into the six logon values and back, and runs the logon
// exports on top of that. Properties are recognised by their English or localised name, read into
// LogonValues, and written out again as a new collection. The dialog export nests the user and
// password fields under a tab property; the update and logon exports look for that same property
// to pick up what was entered. Helpers throw std::bad_alloc when memory runs out, so they must run
// inside Guarded, which turns it into a status.
#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

using namespace olapdriver;

namespace olapdriver {

namespace {
constexpr uint32_t kPasswordOption = 8;
constexpr char16_t kTabPropertiesName[] = u"PropInfo_TabProperties";

// A string view must not be built from a null pointer, so a missing locale becomes an empty one.
std::u16string_view Locale(const char16_t* locale) { return locale ? locale : u""; }

// The value of the property a search through the children too finds by `name`.
std::u16string FoundValue(const DbPropertyCollection* collection, const char16_t* name) {
  // A missing property and an empty one look the same to the caller, as both give an empty string.
  if (!collection) return {};
  const DbProperty* p = collection->findProperty(name, 0);
  return p ? p->getValueAsString() : std::u16string();
}

std::unique_ptr<DbLogonInfo> NewLogonInfo() {
  std::unique_ptr<DbLogonInfo> info(new (std::nothrow) DbLogonInfo);
  // An info without its property collection counts as a failed allocation too, and the unique_ptr
  // frees the half-made object.
  if (!info || !info->logonProperties) return nullptr;
  return info;
}

// A property of the logon dialog, built field by field; `add` copies it into a collection.
struct PropertyBuilder {
  DbProperty p;
  PropertyBuilder(std::u16string_view name, std::u16string_view localized, uint32_t type,
                  uint32_t options = 0) {
    p.propertyName = CopyWideString(std::u16string(name).c_str());
    // An empty localised name stays null, so the check below has to tell "none wanted" from "no
    // memory".
    p.localizedName = localized.empty() ? nullptr : CopyWideString(std::u16string(localized).c_str());
    if (!p.propertyName || (!localized.empty() && !p.localizedName)) throw std::bad_alloc();
    p.dataType = type;
    // The type is kept both on the property and on its value, and the two must agree.
    if (p.value) p.value->dataType = type;
    p.options = options;
  }
  PropertyBuilder& text(std::u16string_view value) {
    if (p.setStringValue(std::u16string(value).c_str()) != DbErr_NoError) throw std::bad_alloc();
    return *this;
  }
  // The child stays the caller's and can be added again: BuildLogonTab puts one control type under
  // two parents.
  PropertyBuilder& child(const DbProperty& c) {
    if (p.addChildProperty(&c) != DbErr_NoError) throw std::bad_alloc();
    return *this;
  }
  void addTo(DbPropertyCollection* target) const {
    if (!target->addProperty(&p)) throw std::bad_alloc();
  }
};
}  // namespace

// Names must match exactly, case included, in either English or the given locale.
bool IsLogonProperty(const DbProperty* property, uint32_t id, std::u16string_view locale) {
  if (!property || !property->propertyName) return false;
  const std::u16string_view name = property->propertyName;
  const std::u16string english = Resource(id, u"");
  // Without resources no name is a logon name, not even an empty one.
  if (english.empty()) return false;
  return name == english || name == Resource(id, locale);
}

// Gives an empty string both for a missing property and for a blank one; HasLogonProperty tells
// the two apart.
std::u16string LogonPropertyValue(const DbPropertyCollection* collection, uint32_t id,
                                  std::u16string_view locale) {
  const std::u16string english = Resource(id, u"");
  const std::u16string localized = Resource(id, locale);
  const DbProperty* p = FindPropertyByEitherName(collection, english.c_str(), localized.c_str());
  return p ? p->getValueAsString() : std::u16string();
}

bool HasLogonProperty(const DbPropertyCollection* collection, uint32_t id,
                      std::u16string_view locale) {
  const std::u16string english = Resource(id, u"");
  const std::u16string localized = Resource(id, locale);
  return FindPropertyByEitherName(collection, english.c_str(), localized.c_str()) != nullptr;
}

// Old contents of values are cleared first, so an id with no property ends up empty. A null
// collection is not an error, but it leaves captionSet untouched.
int32_t ReadLogonValues(const DbPropertyCollection* collection, std::u16string_view locale,
                        LogonValues& values, std::u16string* captionSet) {
  values = LogonValues();
  if (!collection) return DbErr_NoError;
  for (uint32_t i = 0; i < collection->nProperties; ++i) {
    // Ids 1 to 6 map to indexes 0 to 5: a property named as kResPassword (6) fills values[5]. The
    // value comes from a fresh lookup by name, so duplicates of one property all yield the same
    // text. One property stands for one id, hence the break.
    for (uint32_t id = kResServerType; id <= kResPassword; ++id) {
      if (IsLogonProperty(collection->properties[i], id, locale)) {
        values[static_cast<int>(id - 1)] = LogonPropertyValue(collection, id, locale);
        break;
      }
    }
  }
  if (captionSet) *captionSet = LogonPropertyValue(collection, kResCaptionSet, locale);
  return DbErr_NoError;
}

int32_t AddLogonProperty(DbPropertyCollection* target, uint32_t id, std::u16string_view locale,
                         std::u16string_view text) {
  // Of the six values, the password alone carries kPasswordOption.
  PropertyBuilder property(Resource(id, u""), Resource(id, locale), stringValue,
                           id == kResPassword ? kPasswordOption : 0);
  // With empty text the property is still added, just without a string set.
  if (!text.empty()) property.text(text);
  property.addTo(target);
  return DbErr_NoError;
}

int32_t AddLogonValues(DbPropertyCollection* target, std::u16string_view locale,
                       const LogonValues& values) {
  for (uint32_t id = kResServerType; id <= kResPassword; ++id) {
    const std::u16string& text = values[static_cast<int>(id - 1)];
    // Empty values are left out, so HasLogonProperty on the result is false for them.
    if (!text.empty()) AddLogonProperty(target, id, locale, text);
  }
  return DbErr_NoError;
}

// Builds the caption and the tab first, then adds the logon values from the input and fills in the
// user on the tab. Once the tab is built an error return leaves it in the target.
int32_t BuildLogonTab(DbPropertyCollection* target, const DbPropertyCollection* input,
                      std::u16string_view locale) {
  PropertyBuilder(u"PropInfo_DialogCaption", u"", stringValue)
      .text(Resource(kResDatabaseType, locale))
      .addTo(target);

  PropertyBuilder controlType(u"PropInfo_UiControlType", u"", int32uValue);
  // setValue takes a pointer, so the number needs a variable of its own.
  uint32_t textBox = 1;
  if (controlType.p.setValue(&textBox, 1) != DbErr_NoError) throw std::bad_alloc();
  PropertyBuilder user(u"User ID", Resource(kResTabUserId, locale), stringValue);
  // Children are copied when added, so each field needs its control type before it goes into the
  // tab properties; a later change to the builder would not reach the copy.
  user.child(controlType.p);
  PropertyBuilder password(u"Password", Resource(kResTabPassword, locale), stringValue,
                           kPasswordOption);
  password.child(controlType.p);
  // The nesting is connection tab, then tab properties, then user and password. DbUpdateLogonInfo
  // and DbLogonServer search for this name, so it must stay the same in all three places.
  PropertyBuilder tabProperties(kTabPropertiesName, u"", unknownValue);
  tabProperties.child(user.p).child(password.p);
  PropertyBuilder(u"OLAP Connection Tab", Resource(kResConnectionTab, locale), unknownValue)
      .child(PropertyBuilder(u"PropInfo_Tab", u"", unknownValue).p)
      .child(tabProperties.p)
      .addTo(target);
  // The description goes on the copy now in the collection.
  if (DbProperty* tab = target->getProperty(target->nProperties - 1)) {
    tab->description = CopyWideString(Resource(kResConnectionTabDescription, locale).c_str());
  }

  if (!input) return DbErr_Unexpected;
  LogonValues values;
  ReadLogonValues(input, locale, values);
  const std::u16string tabUserName = Resource(kResTabUserId, u"");
  std::u16string tabUser;
  // A user field already in the input wins, even when blank. Otherwise the user is taken from the
  // connection string, which is stored encoded and must be decoded before it is split; the other
  // three parts are dropped.
  if (const DbProperty* p = input->findProperty(tabUserName.c_str(), 0)) {
    tabUser = p->getValueAsString();
  } else {
    std::u16string serverType, serverName, database;
    const int32_t status = SplitConnectionString(DecodeStoredText(values.connectionString),
                                                 serverType, serverName, database, tabUser);
    if (status != DbErr_NoError) return status;
  }
  AddLogonValues(target, locale, values);
  // This search has to reach the field nested in the tab, which was built with the literal name
  // "User ID". The English resource text must equal that literal, or the field is not found and
  // stays blank.
  if (DbProperty* p = target->findProperty(tabUserName.c_str(), 0)) {
    if (p->setStringValue(tabUser.c_str()) != DbErr_NoError) throw std::bad_alloc();
  }
  return DbErr_NoError;
}

}  // namespace olapdriver

DRIVER_EXPORT int32_t DbMatchLogonInfo(DbLogonInfo* first, DbLogonInfo* second, void*, void*,
                                       const char16_t* localeName,
                                       DbMatchLogonInfoOptions* options, uint16_t* match) {
  if (!match) return DbErr_InvalidArgument;
  *match = 0;
  if (!first || !second || !options) return DbErr_InvalidArgument;
  return Guarded([&] {
    LogonValues a, b;
    if (ReadLogonValues(first->logonProperties, Locale(localeName), a) != DbErr_NoError ||
        ReadLogonValues(second->logonProperties, Locale(localeName), b) != DbErr_NoError)
      return int32_t{DbErr_NoError};
    // All six values must agree, and the first difference ends the comparison with match still 0.
    // Values missing on both sides are both empty and so count as equal.
    for (int i = 0; i < 6; ++i)
      if (CompareNoCase(a[i].c_str(), b[i].c_str()) != 0) return int32_t{DbErr_NoError};
    *match = 1;
    return int32_t{DbErr_NoError};
  });
}

DRIVER_EXPORT int32_t DbFetchLogonUIInfo(DbServerHandle* server, DbLogonInfo* input,
                                         const char16_t*, const char16_t* localeName,
                                         DbLogonInfo** output, DbErrorInfo**) {
  if (!output) return DbErr_InvalidArgument;
  *output = nullptr;
  if (!input || !input->logonProperties) return DbErr_InvalidArgument;
  // Properties can only be shown against a logged-on server's connection string.
  if (input->logonProperties->nProperties != 0 && !server) return DbErr_InvalidArgument;
  return Guarded([&] {
    std::unique_ptr<DbLogonInfo> info = NewLogonInfo();
    if (!info) return int32_t{DbErr_OutOfMemory};
    // The caller owns the info from here on, so a failure below still leaves an object in output
    // to be freed; the raw pointer is kept for filling it.
    DbLogonInfo* out = info.get();
    *output = info.release();
    // An empty input gets an empty info back and needs no server.
    if (input->logonProperties->nProperties == 0) return int32_t{DbErr_NoError};
    bool named = false;
    // A stored string that cannot be checked and one that names no credentials give the same
    // answer, a failed logon.
    if (CredentialsNamed(server->values.connectionString, named) != DbErr_NoError || !named)
      return int32_t{DbErr_LogonFailed};
    return BuildLogonTab(out->logonProperties, input->logonProperties, Locale(localeName));
  });
}

DRIVER_EXPORT int32_t DbUpdateLogonInfo(void*, DbLogonInfo* input, DbLogonInfo** output, void*,
                                        const char16_t* localeName, void*) {
  // Unlike the logon, a missing output or input is answered as success with nothing done.
  if (!output) return DbErr_NoError;
  *output = nullptr;
  if (!input) return DbErr_NoError;
  return Guarded([&] {
    DbPropertyCollection gathered;
    if (input->logonProperties) {
      // Fields entered on the tab come first; the input's own properties are used only when the
      // tab yields none.
      input->logonProperties->mergeChildrenOf(&gathered, kTabPropertiesName);
      if (gathered.nProperties == 0) gathered.addAll(input->logonProperties);
    }
    LogonValues values;
    std::u16string captionSet;
    ReadLogonValues(&gathered, Locale(localeName), values, &captionSet);
    std::unique_ptr<DbLogonInfo> info = NewLogonInfo();
    if (!info) return int32_t{DbErr_OutOfMemory};
    // The unique_ptr still owns the info here, so if adding a value throws, it is freed and output
    // stays null.
    AddLogonValues(info->logonProperties, Locale(localeName), values);
    *output = info.release();
    return int32_t{DbErr_NoError};
  });
}

DRIVER_EXPORT int32_t DbLogonServer(DbLogonInfo* input, DbLogonInfo** output, void*, const char16_t*,
                                    const char16_t* localeName, DbServerHandle** server,
                                    DbErrorInfo**) {
  if (!output || !server) return DbErr_InvalidArgument;
  *output = nullptr;
  *server = nullptr;
  if (!input) return DbErr_InvalidArgument;
  const std::u16string_view locale = Locale(localeName);
  return Guarded([&] {
    // Entries from the dialog go into tab and the input's own properties into work, since the two
    // are weighed differently below.
    DbPropertyCollection tab;
    DbPropertyCollection work;
    if (input->logonProperties) {
      input->logonProperties->mergeChildrenOf(&tab, kTabPropertiesName);
      work.addAll(input->logonProperties);
    }
    LogonValues v;
    ReadLogonValues(&work, locale, v);
    // The dialog's user and password replace those in the input, even with blanks, and the
    // connection string is composed again to match.
    if (tab.nProperties != 0) {
      v.user = FoundValue(&tab, u"User ID");
      v.password = FoundValue(&tab, u"Password");
      // The result goes into a separate string because the old connection string is passed as a
      // view and must stay unchanged while the new one is written.
      std::u16string composed;
      const int32_t status = ComposeConnectionString(v.connectionString, v.serverName, v.database,
                                                     v.user, v.password, composed);
      if (status != DbErr_NoError) return status;
      v.connectionString = composed;
    } else if (HasLogonProperty(&work, kResUserId, locale) &&
               HasLogonProperty(&work, kResPassword, locale) &&
               HasLogonProperty(&work, kResServerName, locale) &&
               HasLogonProperty(&work, kResDatabaseName, locale)) {
      // Without a tab the string is composed anew only if user, password, server name and database
      // are all present, blank or not; otherwise the stored string is used as it came.
      std::u16string composed;
      const int32_t status = ComposeConnectionString(v.connectionString, v.serverName, v.database,
                                                     v.user, v.password, composed);
      if (status != DbErr_NoError) return status;
      v.connectionString = composed;
    }
    if (v.database.empty()) {
      // With no database there is nothing to connect to, so everything read so far is dropped and
      // browsing supplies the values. It does not return a password separately, so that field
      // stays empty.
      v = LogonValues();
      const int32_t status =
          BrowseConnection(v.serverType, v.serverName, v.database, v.connectionString, v.user);
      if (status != DbErr_NoError) return status;
    }
    auto* handle = new (std::nothrow) OlapServerHandle;
    if (!handle) return int32_t{DbErr_OutOfMemory};
    handle->locale = locale;
    handle->values = v;
    *server = handle;
    // The handle is already the caller's, so a failure from here on returns with server set and
    // output null, and DbLogoffServer must still release it.
    const int32_t status = OpenOlapConnection(*handle, handle->values.connectionString);
    if (status != DbErr_NoError) return status;
    std::unique_ptr<DbLogonInfo> info = NewLogonInfo();
    if (!info) return int32_t{DbErr_OutOfMemory};
    // The values are read back from the handle rather than from v, so the caller is told what the
    // connection holds.
    AddLogonValues(info->logonProperties, locale, handle->values);
    *output = info.release();
    return int32_t{DbErr_NoError};
  });
}

// A null server is accepted, since delete ignores it.
DRIVER_EXPORT int32_t DbLogoffServer(DbServerHandle* server, DbErrorInfo**) {
  delete server;  // closes the view and the connection first
  return DbErr_NoError;
}
