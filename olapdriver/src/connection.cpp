// Connection strings, the connection browser, and opening and closing the OLAP connection and
// its view, all through the OLAP components.
#include <initializer_list>

#include "comptr.h"
#include "morlib.h"
#include "olapdriver.h"
#include "storedtext.h"

using namespace olap;

namespace olapdriver {

// SplitConnectionString reports this name when the string has none of the server name keys.
const char16_t kDefaultServerName[] = u"Brindle Analytic Server";
const char16_t kViewNamePrefix[] = u"qrmtelaViewpoint";

namespace {

// The order is the priority: FindFirstProperty stops at the first key that exists, so SERVER wins
// over DATABASE when a string has both.
constexpr std::initializer_list<const char16_t*> kServerNameKeys = {u"SERVER", u"ZUVSERVER",
                                                                    u"ASHOST", u"DATABASE"};
constexpr std::initializer_list<const char16_t*> kDatabaseKeys = {u"SI_DATABASE", u"CUBE"};

template <typename T>
HRESULT Create(const CLSID& clsid, const IID& iid, ComPtr<T>& object) {
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object.putVoid());
}

// A property of the parser's collection; false when there is none of that name.
bool FindProperty(IConnectionProperties* properties, const char16_t* name,
                  ComPtr<IConnectionProperty>& property) {
  // `text` has to live until find returns, because the variant only borrows its BSTR. The put()
  // releases whatever `property` held, which lets callers reuse one holder for several lookups.
  // Any failure of find counts as absent.
  Bstr text(name);
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = text.get();  // still owned by `text`
  return SUCCEEDED(properties->find(v, property.put()));
}

// The first of `names` that exists.
bool FindFirstProperty(IConnectionProperties* properties, std::initializer_list<const char16_t*> names,
                       ComPtr<IConnectionProperty>& property) {
  for (const char16_t* name : names)
    if (FindProperty(properties, name, property)) return true;
  return false;
}

// A failed read and an empty value look the same to the caller: both give an empty string.
std::u16string ValueOf(IConnectionProperty* property) {
  Bstr value;
  if (FAILED(property->getValue(value.put()))) return {};
  return value.text();
}

void SetValueOf(IConnectionProperty* property, std::u16string_view text) {
  Bstr value(text);
  property->setValue(value.get());
}

// A parser holding `plain`, and its property collection.
int32_t ParserOf(std::u16string_view plain, ComPtr<IConnectionStringParser>& parser,
                 ComPtr<IConnectionProperties>& properties) {
  if (FAILED(Create(CLSID_ConnectionStringParser, IID_IConnectionStringParser, parser)))
    return DbErr_Unexpected;
  // The string goes into the parser before its properties are asked for, since the collection is
  // to describe that string. A null collection counts as a failure, so callers can use it
  // unchecked after success.
  Bstr text(plain);
  if (FAILED(parser->setConnectionString(text.get()))) return DbErr_Unexpected;
  if (FAILED(parser->getProperties(properties.put())) || !properties) return DbErr_Unexpected;
  return DbErr_NoError;
}

}  // namespace

int32_t ComposeConnectionString(std::u16string_view stored, std::u16string_view serverName,
                                std::u16string_view database, std::u16string_view user,
                                std::u16string_view password, std::u16string& newStored) {
  ComPtr<IConnectionStringParser> parser;
  ComPtr<IConnectionProperties> properties;
  if (const int32_t status = ParserOf(DecodeStoredText(stored), parser, properties)) return status;
  ComPtr<IConnectionProperty> property;
  // Only properties already in the stored string are changed; a key that is absent is skipped, not
  // added. An empty argument still overwrites the value.
  if (FindFirstProperty(properties.get(), kServerNameKeys, property))
    SetValueOf(property.get(), serverName);
  if (FindFirstProperty(properties.get(), kDatabaseKeys, property)) SetValueOf(property.get(), database);
  if (FindProperty(properties.get(), u"USER", property)) SetValueOf(property.get(), user);
  if (FindProperty(properties.get(), u"PWD", property)) SetValueOf(property.get(), password);
  Bstr text;
  // The text is read back from the parser after the edits, so this relies on values set through
  // the property objects showing up in it. newStored is written only on success.
  if (FAILED(parser->getConnectionString(text.put()))) return DbErr_Unexpected;
  newStored = EncodeStoredText(text.text());
  return DbErr_NoError;
}

int32_t SplitConnectionString(std::u16string_view plain, std::u16string& serverType,
                              std::u16string& serverName, std::u16string& database,
                              std::u16string& user) {
  // The outputs are cleared before `plain` is parsed, so `plain` must not be a view into one of
  // them.
  serverType.clear();
  serverName.clear();
  database.clear();
  user.clear();
  ComPtr<IConnectionStringParser> parser;
  ComPtr<IConnectionProperties> properties;
  if (const int32_t status = ParserOf(plain, parser, properties)) return status;
  ComPtr<IConnectionProperty> property;
  if (FindProperty(properties.get(), u"USER", property)) user = ValueOf(property.get());
  // The database is the one mandatory part. The user is read earlier, so it may be filled in even
  // when this returns DbErr_Unexpected.
  if (!FindFirstProperty(properties.get(), kDatabaseKeys, property)) return DbErr_Unexpected;
  database = ValueOf(property.get());
  serverName = kDefaultServerName;
  if (FindFirstProperty(properties.get(), kServerNameKeys, property)) serverName = ValueOf(property.get());
  if (FindProperty(properties.get(), u"DATASOURCE", property)) serverType = ValueOf(property.get());
  return DbErr_NoError;
}

int32_t CredentialsNamed(std::u16string_view stored, bool& named) {
  named = false;
  ComPtr<IConnectionStringParser> parser;
  ComPtr<IConnectionProperties> properties;
  if (const int32_t status = ParserOf(DecodeStoredText(stored), parser, properties)) return status;
  ComPtr<IConnectionProperty> property;
  // One non-empty value is enough: an empty USER with a filled PWD still sets `named`. A property
  // that exists but is empty counts as not named.
  if (FindProperty(properties.get(), u"USER", property) && !ValueOf(property.get()).empty()) {
    named = true;
  } else if (FindProperty(properties.get(), u"PWD", property) && !ValueOf(property.get()).empty()) {
    named = true;
  }
  return DbErr_NoError;
}

int32_t BrowseConnection(std::u16string& serverType, std::u16string& serverName,
                         std::u16string& database, std::u16string& stored, std::u16string& user) {
  ComPtr<IConnectionBrowser> browser;
  ComPtr<IPickedConnection> picked;
  Bstr text;
  // The chain stops at the first failing step, and a null pick is treated like a failure: all of
  // them end as DbErr_LogonFailed.
  if (FAILED(Create(CLSID_ConnectionBrowser, IID_IConnectionBrowser, browser)) ||
      FAILED(browser->pick(0)) || FAILED(browser->getPicked(picked.put())) || !picked ||
      FAILED(picked->getConnectionString(text.put())))
    return DbErr_LogonFailed;
  stored = text.text();
  // The split needs plain text, so the encoding for storage comes after it.
  if (const int32_t status = SplitConnectionString(stored, serverType, serverName, database, user))
    return status;
  stored = EncodeStoredText(stored);
  return DbErr_NoError;
}

int32_t OpenOlapConnection(OlapServerHandle& handle, std::u16string_view stored) {
  ComPtr<IOlapConnection> connection;
  if (FAILED(Create(CLSID_OlapConnection, IID_IOlapConnection, connection)) || !connection)
    return DbErr_OutOfMemory;
  std::u16string plain;
  // A leading 'z' selects the decoding; anything else, the empty string included, goes to
  // DecryptStoredText, whose status is passed on.
  if (!stored.empty() && stored[0] == u'z') {
    plain = DecodeStoredText(stored);
  } else if (const int32_t status = DecryptStoredText(stored, plain)) {
    return status;
  }
  Bstr text(plain);
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = text.get();
  if (FAILED(connection->open(v, 1))) return DbErr_LogonFailed;
  // The local holder drops its reference on return; from then on the connection is held through
  // the view.
  return CreateView(handle, connection.get());
}

int32_t CreateView(OlapServerHandle& handle, IOlapConnection* connection) {
  ComPtr<IOlapView> view;
  if (FAILED(Create(CLSID_OlapView, IID_IOlapView, view)) || !view) return DbErr_OutOfMemory;
  for (;;) {
    // fetch_add hands each caller its own number, so with the counter at 7 two threads get 7 and
    // 8. At 0xFFFFFFFE the counter restarts from 0 and this call fails.
    const uint32_t n = g_viewCounter.fetch_add(1);
    if (n + 1 == 0xFFFFFFFFu) {
      g_viewCounter = 0;
      return DbErr_Unexpected;
    }
    Bstr name(kViewNamePrefix + Morlib206::SWCharStringConv::ToString(n));
    // E_INVALIDARG means the name was refused, so the next number is tried; any other result ends
    // the loop.
    if (view->setName(name.get()) != E_INVALIDARG) break;
  }
  VARIANT target;
  target.vt = VT_DISPATCH;
  target.pdispVal = connection;  // the view takes its own reference
  VARIANT empty;
  if (FAILED(view->attach(target, 2, 1, empty, 0))) return DbErr_Unexpected;
  // The old view is released only once the new one is attached, so an earlier failure leaves the
  // handle as it was. detach() passes the reference to the handle, and close() gives it up.
  if (handle.view) handle.view->Release();
  handle.view = view.detach();
  return DbErr_NoError;
}

}  // namespace olapdriver

void DbServerHandle::close() {
  using olapdriver::ComPtr;
  // A second close finds a null view and does nothing.
  if (!view) return;
  ComPtr<IUnknown> previous;
  // `previous` takes over the reference that detach hands back and releases it when the function
  // ends.
  view->detach(previous.put());
  ComPtr<IUnknown> connection;
  // The connection is fetched through the view, so it has to be closed before the view is
  // released. If it cannot be had, the view is still released.
  if (SUCCEEDED(view->getConnection(connection.put())) && connection) {
    ComPtr<IOlapConnection> olapConnection;
    if (SUCCEEDED(connection->QueryInterface(IID_IOlapConnection, olapConnection.putVoid())) &&
        olapConnection)
      olapConnection->close();
  }
  view->Release();
  view = nullptr;
}
