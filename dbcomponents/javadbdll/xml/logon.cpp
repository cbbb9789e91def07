// Logon and logoff of the engine, and the connection parameters of an http(s) source.
#include <new>

#include "javaserver.h"
#include "querytransfer.h"
#include "resdllmanager.h"
#include "xmldriver.h"

// Opens, describes and closes a session on the Java data server, with DbServerHandle as the state
// between calls. DbLogonServer starts the server if needed, turns the engine's properties into a
// logon text, and fills a handle with the remote id, quote character and source type. For an http
// source the handle also keeps a list of connection parameters, which DbGetConnectionParameters
// copies out and DbSetConnectionParameterValues sends to the server with values. DbLogoffServer
// consumes the handle, and this destructor then frees the list.
DbServerHandle::~DbServerHandle() { releaseConnectionParameters(); }

// Serves the destructor, the rebuilding of the list and the clean-up after a failed rebuild. It
// works on a partly filled list, since the array starts out zeroed and delete ignores null.
// Resetting both members makes a second call harmless.
void DbServerHandle::releaseConnectionParameters() {
  if (connectionParameters != nullptr) {
    for (uint32_t i = 0; i < nConnectionParameters; ++i) delete connectionParameters[i];
    delete[] connectionParameters;
  }
  connectionParameters = nullptr;
  nConnectionParameters = 0;
}

// Rebuilds the handle's parameter list from a property collection. A null collection or a source
// that is not http leaves the present list alone, while an empty collection for an http source
// clears it. The result is 0 or DbErr_OutOfMemory, and after the latter the list is empty.
int32_t DbServerHandle::setConnectionParameters(const DbPropertyCollection* parameters) {
  if (parameters == nullptr) return 0;
  XML_TRACE(u"IN DbServerHandle::setConnectionParameters", kLogLevelTrace);
  // A local object whose destructor writes the leaving trace, so that each return below this point
  // is covered.
  struct Leaving {
    ~Leaving() { XML_TRACE(u"Leaving DbServerHandle::setConnectionParameters", kLogLevelTrace); }
  } leaving;
  if (dataSourceType != XMLDataSourceType_FromHttp) return 0;
  releaseConnectionParameters();
  const uint32_t count = parameters->nProperties;
  if (count == 0) return 0;
  try {
    // The trailing parentheses zero the array. Together with storing it in the members before it
    // is filled, this lets the catch block release exactly the entries made so far.
    auto** made = new DbParameterInfo*[count]();
    nConnectionParameters = count;
    connectionParameters = made;
    for (uint32_t i = 0; i < count; ++i) {
      const DbProperty* p = parameters->properties[i];
      PromptResult prompt;
      DbValue value(unknownValue);
      // Splits the property's value into the prompt's settings and the default value; the fields
      // below are filled from these two.
      DbPromptParser::parseConnectionValue(p, prompt, value);
      auto* info = new DbParameterInfo();
      // Stored in the array before its fields are set, so that an exception in one of the next
      // allocations does not lose the object.
      made[i] = info;
      info->defaultValue = new DbValue(unknownValue);
      info->name = CopyWideString(
          Morlib206::trim(p->propertyName ? p->propertyName : u"").c_str());
      info->description = CopyWideString(prompt.promptText.c_str());
      info->paramDirection = InputParameter;
      info->dataType = prompt.dataType;
      info->nBytesInField = 0;
      info->nullable = prompt.nullable;
      info->allowMultipleValues = prompt.allowMultipleValues;
      info->allowRanges = prompt.allowRanges;
      info->allowDiscreteValues = prompt.allowDiscreteValues;
      // copy reports failure by a status. Throwing here sends it through the same clean-up as a
      // failed new.
      if (info->defaultValue->copy(value) != 0) throw std::bad_alloc();
    }
  } catch (const std::bad_alloc&) {
    releaseConnectionParameters();
    return DbErr_OutOfMemory;
  }
  return 0;
}

namespace {

// The handle's locale as the error texts of this logon use it.
std::u16string Locale(const char16_t* localeName) { return localeName ? localeName : u""; }

}  // namespace

// Logs on in four steps: start the Java server if none runs, work out the updated properties for
// the caller, send the logon text, and fill the handle from the reply. When *server is already
// set, that handle is refilled and its remote session reused; otherwise a new one is made.
DRIVER_EXPORT int32_t DbLogonServer(DbLogonInfo* logonInfo, DbLogonInfo** updatedLogonInfo, void*,
                                    const char16_t* text, const char16_t* localeName,
                                    DbServerHandle** server, DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbLogonServer() ", u"Leaving DbLogonServer() ");
  const std::u16string locale = Locale(localeName);
  {
    // The lock makes the test for an empty reference and the start one step, so two logons at once
    // cannot both start the server. The block ends before the remote call, so a slow logon does
    // not hold up the others.
    plat::ScopedLock<plat::CriticalSection> lock(g_driverLock);
    if (g_javaServerRef.empty() &&
        GetJavaServer()->startServer(g_javaServerRef, kXmlSessionClass, kXmlDataSourceKind,
                                     kXmlDriverFile) == 0) {
      return ErrorArrayToErrorInfo(errorInfo, DbErr_InvalidArgument,
                                   PushErrorCode(kResJavaServerStartupFailure), locale);
    }
  }
  if (logonInfo == nullptr || server == nullptr) return DbErr_InvalidArgument;
  if (logonInfo->logonProperties == nullptr || logonInfo->logonProperties->nProperties == 0)
    return DbErr_LogonFailed;

  DbLogonInfo* updated = nullptr;
  if (updatedLogonInfo != nullptr) *updatedLogonInfo = nullptr;
  // A handle this call made; a failed logon does not leave it behind.
  DbServerHandle* made = nullptr;
  try {
    updated = new DbLogonInfo();
    // From here on the object is reachable through the caller's pointer, if there is one. The
    // catch blocks depend on this: they delete it through *updatedLogonInfo when that is set and
    // through the local pointer otherwise.
    if (updatedLogonInfo != nullptr) *updatedLogonInfo = updated;
    DbPropertyCollection* engine = logonInfo->logonProperties;
    // Applied before the working collection is made from engine, so that the working one starts
    // from the adjusted properties.
    ApplyPreQEProperties(engine, locale);
    DbPropertyCollection working(engine);
    std::u16string logonText, serverText;
    // A bad status is kept and returned only after the updated information is complete, so the
    // caller gets the properties back even when they do not suffice for a logon.
    const int32_t status = GetLogonInformation(engine, logonText, serverText, &working);

    DbPropertyCollection* u = updated->logonProperties;
    // The updated information is a flat list of the controls found under the tab pages. Properties
    // without such pages yield nothing here, and the whole collection is then taken over instead.
    working.mergeChildrenOf(u, u"PropInfo_TabProperties");
    if (u->nProperties == 0) u->addAll(&working);
    MoveCredentialsToSourceProperties(u, locale);
    RemovePreQEProp(u);
    if (updatedLogonInfo == nullptr) delete updated;
    // Either deleted just above or owned by the caller by now; clearing the local pointer keeps
    // the catch blocks from deleting it a second time.
    updated = nullptr;
    if (status != 0) return status;

    zdb::DbLogonInfo request;
    request.structSize = 0;
    // The sequence has to be given its length before an element is written, since indexing a CORBA
    // sequence does not enlarge it.
    request.binaryData.length(1);
    request.binaryData[0] = 0x20;
    request.binaryDataLength = 1;
    request.canFreeBinaryData = true;
    SetDefaults(request.enterpriseSessionManager);
    CORBA::ULong remoteId = kNewRemoteServer;
    // For a handle that is already logged on, the request carries its remote id and an extra item
    // in the logon text; a new logon sends kNewRemoteServer.
    if (*server != nullptr) {
      remoteId = (*server)->remoteServerId;
      logonText += u"UseServerHandleValue=1";
      logonText += kItemEnd;
    }
    request.logonProperties = objectbus::ToBusText(logonText);
    // The _var objects own these texts and release them on each way out, exceptions included; in()
    // below only lends them to the call.
    CORBA::WString_var passOn = objectbus::ToBusText(text ? std::u16string_view(text) : u"");
    CORBA::WString_var busLocale = objectbus::ToBusText(locale);

    zdb::DbLogonInfo_var reply;
    zdb::DbErrorInfo_var error;
    const CORBA::ULong remoteStatus = CallJavaServer(
        [&](ZUV::ZUVjavaserver::JavaServer_ptr s, zdb::DbErrorInfo_out e) {
          return s->DbLogonServer(request, reply.out(), passOn.in(), busLocale.in(), remoteId, e);
        },
        error);

    // remoteId is read after the call, which captured it by reference, so a new handle gets the
    // value as the call left it.
    if (*server == nullptr) {
      made = new DbServerHandle();
      made->remoteServerId = remoteId;
      *server = made;
    }
    DbServerHandle* h = *server;
    h->serverName = serverText;
    h->localeName = locale;
    if (reply.operator->() != nullptr && reply->logonProperties.in() != nullptr) {
      const std::u16string replyText = objectbus::FromBusText(reply->logonProperties.in());
      // The key is 10 characters long, so the quote character sits at at + 10. With "QuoteChar=`"
      // found at 0, index 10 is the backtick and the size is 11, so the bounds test passes.
      const size_t at = replyText.find(u"QuoteChar=");
      // A reply that ends right after the key keeps the blank.
      if (at != std::u16string::npos && at + 10 < replyText.size()) h->quoteChar = replyText[at + 10];
    }
    h->builderMode = 1;
    h->logonDone = 1;
    // Must be set before setConnectionParameters is called, because that method returns without
    // doing anything unless the handle's type is http.
    h->dataSourceType = DataSourceType(engine);
    if (h->dataSourceType == XMLDataSourceType_FromHttp) {
      DbPropertyCollection parameters;
      GetAdvanceTabProperties(&working, &parameters);
      // The only non-zero status this method returns is DbErr_OutOfMemory, so throwing bad_alloc
      // keeps its meaning and uses the clean-up below.
      if (const int32_t s = h->setConnectionParameters(&parameters)) throw std::bad_alloc();
    }
    if (error.operator->() != nullptr && error->errCode != zdb::DbErr_NoError) {
      const ErrorArray errors = PushError(objectbus::FromBusText(error->errmsg.in()), static_cast<int32_t>(error->nativeCode));
      LogErrorArray(errors);
      return ReportErrorArray(__FILE__, __LINE__, u"DbLogonServer", errors, errorInfo,
                              DbErr_LogonFailed, locale);
    }
    return static_cast<int32_t>(remoteStatus);
  } catch (const std::bad_alloc&) {
    TraceException(u"DbLogonServer");
    // Only a handle made by this call is deleted, and *server is cleared with it. A handle the
    // caller passed in survives a shortage of memory.
    delete made;
    if (made != nullptr) *server = nullptr;
    if (updatedLogonInfo != nullptr && *updatedLogonInfo != nullptr) {
      delete *updatedLogonInfo;
      *updatedLogonInfo = nullptr;
    } else {
      delete updated;
    }
    return DbErr_OutOfMemory;
  } catch (...) {
    TraceException(u"DbLogonServer");
    // Unlike the branch above, this one releases whatever handle *server holds, one passed in by
    // the caller included. The caller must not go on using a copy of the old pointer.
    delete *server;
    *server = nullptr;
    if (updatedLogonInfo != nullptr && *updatedLogonInfo != nullptr) {
      delete *updatedLogonInfo;
      *updatedLogonInfo = nullptr;
    } else {
      delete updated;
    }
    return DbErr_Unexpected;
  }
}

// Ends the remote session and destroys the handle. The handle is gone on each return after the
// null check, also when an error is reported, so the caller must neither use it again nor repeat
// the logoff.
DRIVER_EXPORT int32_t DbLogoffServer(DbServerHandle* server, DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbLogoffServer()", u"Leaving DbLogoffServer()");
  if (server == nullptr) return DbErr_InvalidArgument;
  std::unique_ptr<DbServerHandle> handle(server);
  zdb::DbErrorInfo_var error;
  try {
    const CORBA::ULong id = handle->remoteServerId;
    CallJavaServer(
        [&](ZUV::ZUVjavaserver::JavaServer_ptr s, zdb::DbErrorInfo_out e) {
          return s->DbLogoffServer(id, e);
        },
        error);
  } catch (...) {
    // A call that throws still counts as a successful logoff, since the local handle is released
    // either way.
    return DbErr_NoError;
  }
  // DbErr_Unexpected from the server is passed over like a success; other error codes are
  // reported. The handle's locale can still be read below because the unique_ptr lives until the
  // return.
  if (error.operator->() != nullptr && error->errCode != zdb::DbErr_NoError &&
      error->errCode != zdb::DbErr_Unexpected) {
    const ErrorArray errors = PushError(objectbus::FromBusText(error->errmsg.in()), static_cast<int32_t>(error->nativeCode));
    return ReportErrorArray(__FILE__, __LINE__, u"DbLogoffServer", errors, errorInfo,
                            DbErr_Unexpected, handle->localeName);
  }
  return DbErr_NoError;
}

// Hands out deep copies, so the caller may change or free them, with DbFreeParametersList, without
// touching the handle's list.
DRIVER_EXPORT int32_t DbGetConnectionParameters(DbServerHandle* server, void*, uint32_t* count,
                                                DbParameterInfo*** parameters, void*) {
  ExportFrame frame(__FILE__, u"In DbGetConnectionParameters()",
                    u"Leaving DbGetConnectionParameters()");
  if (server == nullptr || count == nullptr || parameters == nullptr) return DbErr_InvalidArgument;
  *count = server->nConnectionParameters;
  // With no parameters only the count is written and *parameters stays as the caller left it, so
  // the count has to be looked at first.
  if (*count == 0) return DbErr_NoError;
  auto** copies = new (std::nothrow) DbParameterInfo*[*count]();
  if (copies == nullptr) return DbErr_OutOfMemory;
  *parameters = copies;
  for (uint32_t i = 0; i < *count; ++i) {
    // A gap in the handle's list stays a null entry, which keeps the positions of the copies equal
    // to the originals.
    if (server->connectionParameters[i] == nullptr) continue;
    copies[i] = new (std::nothrow) DbParameterInfo(*server->connectionParameters[i]);
    // The array has already been given to the caller with its remaining entries null, so what was
    // copied so far can be released with the full count.
    if (copies[i] == nullptr) return DbErr_OutOfMemory;
  }
  return DbErr_NoError;
}

// Packs the parameters and their values into a query definition and sends it with a DbBuildCommand
// call to the handle's remote session. The command text that comes back is dropped; only the
// status matters here.
DRIVER_EXPORT int32_t DbSetConnectionParameterValues(DbServerHandle* server, uint32_t count,
                                                     DbParameterInfo** parameters,
                                                     DbValue** values, DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbSetConnectionParameterValues()",
                    u"Leaving DbSetConnectionParameterValues()");
  if (server == nullptr) return DbErr_InvalidArgument;
  if (parameters == nullptr || count == 0 || values == nullptr) return DbErr_NoError;
  try {
    zdb::DbQueryDefinition1 first;
    zdb::DbQueryDefinition2 second;
    {
      // The definition is given copies of the records, so the caller's arrays stay the caller's.
      // The inner block ends its life once both bus structures are filled, before the remote call.
      // Null entries are kept, so parameter i and value i still belong together.
      DbQueryDefinition definition;
      definition.nParameters = count;
      definition.parameters = new DbParameterInfo*[count]();
      definition.parameterInputValues = new DbValue*[count]();
      for (uint32_t i = 0; i < count; ++i) {
        if (parameters[i] != nullptr) definition.parameters[i] = new DbParameterInfo(*parameters[i]);
        if (values[i] != nullptr) definition.parameterInputValues[i] = new DbValue(*values[i]);
      }
      CopyQueryDefinition1ForJava(first, &definition);
      CopyQueryDefinition2ForJava(second, &definition);
    }
    zdb::DbQueryOptions options;
    SetDefaults(options);
    const CORBA::ULong id = server->remoteServerId;
    const CORBA::ULong status = CallRemote([&](ZUV::ZUVjavaserver::JavaServer_ptr s,
                                               zdb::DbErrorInfo_out e) {
      CORBA::WString_var command;
      return s->DbBuildCommand(id, first, second, options, false, command.out(), e);
    });
    return static_cast<int32_t>(status);
  } catch (const ErrorArray& errors) {
    // CallRemote raises remote errors instead of returning them, so they arrive here as an
    // ErrorArray, are logged, and go out through errorInfo in the handle's locale.
    LogErrorArray(errors);
    return ReportErrorArray(__FILE__, __LINE__, u"DbSetConnectionParameterValues", errors,
                            errorInfo, DbErr_InfoNeedsServer, server->localeName);
  } catch (const std::bad_alloc&) {
    return DbErr_OutOfMemory;
  } catch (...) {
    TraceException(u"DbSetConnectionParameterValues");
    return DbErr_InfoNeedsServer;
  }
}
