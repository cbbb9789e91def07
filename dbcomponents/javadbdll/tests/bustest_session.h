// A session on a data server over the bus: logon to a file, a rowset on one of its tables and
// its rows, as the driver's exports will ask for them.
#pragma once

#include <string>
#include <vector>

#include "javaapi.h"
#include "javatestsupport.h"
#include "plat/text.h"
#include "objectbus.h"
#include "querytransfer.h"

namespace javatest {

// The logon text of a local XML file, with an optional schema.
inline std::u16string LogonText(const std::string& xml, const std::string& schema = "") {
  std::u16string text = u"JavaServerType=XML\u0006XMLDataSourceType=FromLocal\u0006XmlUrl=";
  text += plat::Utf8ToUtf16("file://" + xml) + u"\u0006";
  if (!schema.empty()) text += u"SchemaUrl=" + plat::Utf8ToUtf16(schema) + u"\u0006";
  return text;
}

struct Session {
  ZUV::ZUVjavaserver::JavaServer_var server;
  CORBA::ULong serverId = 0xFFFFFFFFu;

  CORBA::ULong logon(const std::u16string& text, zdb::DbErrorInfo_var& error) {
    zdb::DbLogonInfo in;
    in.structSize = 0;
    in.logonProperties = objectbus::ToBusText(text);
    in.binaryDataLength = 0;
    in.canFreeBinaryData = true;
    SetDefaults(in.enterpriseSessionManager);
    zdb::DbLogonInfo_var out;
    CORBA::WString_var empty = objectbus::ToBusText(u"");
    return server->DbLogonServer(in, out.out(), empty.in(), empty.in(), serverId, error.out());
  }

  // A rowset on `table`; 0 and the error record when the server refuses.
  CORBA::ULong execute(const std::u16string& table, CORBA::ULong& rowsetId,
                       zdb::DbErrorInfo_var& error) {
    DbQueryDefinition query;
    query.nTables = 1;
    query.tables = new DbTableInfo*[1];
    query.tables[0] = new DbTableInfo();
    query.tables[0]->tableName = CopyWideString(table.c_str());
    zdb::DbQueryDefinition1 first;
    zdb::DbQueryDefinition2 second;
    CopyQueryDefinition1ForJava(first, &query);
    CopyQueryDefinition2ForJava(second, &query);
    zdb::DbQueryOptions options;
    SetDefaults(options);
    options.structSize = 0;
    zdb::DbRelationshipValue relationship;
    relationship.structSize = 0;
    relationship.relationshipInfo.structSize = 0;
    relationship.relationshipInfo.relationshipName = objectbus::ToBusText(u"");
    relationship.relationshipInfo.linkInfo.structSize = 0;
    relationship.relationshipInfo.linkInfo.nFields = 0;
    relationship.relationshipInfo.manditory = false;
    relationship.parentRowsetHandle = 0;
    CORBA::WString_var command = objectbus::ToBusText(u"");
    zdb::SeqDbValues_var values;
    return server->DbExecuteQuery(serverId, zdb::QueryType_CompositeQuery, first, second, options,
                                  command.in(), relationship, rowsetId, values.out(), error.out());
  }
};

}  // namespace javatest
