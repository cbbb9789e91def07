// Rows of a 100,000-row XML file read through the bus from the data server, in the driver's
// batches of 100, beside the same rows read by the XML parser alone in one process.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "javaapi.h"
#include "plat/text.h"
#include "querytransfer.h"

extern char** environ;

namespace {

constexpr int kRows = 100000;
constexpr CORBA::ULong kBatch = 100;  // the driver's default batch

struct Fixture {
  std::filesystem::path dir;
  std::string xml;
  pid_t server = -1;
  ZUV::ZUVjavaserver::JavaServer_var ref;

  Fixture() {
    char templ[] = "/tmp/xmlread_bench_XXXXXX";
    dir = ::mkdtemp(templ);
    xml = (dir / "books.xml").string();
    {
      std::ofstream out(xml);
      out << "<library>\n";
      for (int i = 1; i <= kRows; ++i) {
        out << "<book id=\"" << i << "\"><title>كتاب رقم " << i << "</title><pages>" << (i % 900)
            << "</pages><price>" << (i % 500) + 0.25 << "</price><published>2009-03-"
            << (i % 28 + 1 < 10 ? "0" : "") << (i % 28 + 1) << "</published></book>\n";
      }
      out << "</library>\n";
    }
    std::ofstream(dir / "books.xsd")
        << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
           "<xs:element name=\"pages\" type=\"xs:int\"/><xs:element name=\"price\" type=\"xs:double\"/>"
           "<xs:element name=\"published\" type=\"xs:date\"/><xs:attribute name=\"id\" type=\"xs:int\"/>"
           "</xs:schema>";
    const std::string refFile = (dir / "bench.ior").string();
    std::vector<std::string> args = {DATASERVER_EXE, "-DrefFile=" + refFile,
                                     "-DjavaServerTimeout=600", "-DnumberOfThreads=8"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::posix_spawn(&server, DATASERVER_EXE, nullptr, nullptr, argv.data(), environ);
    std::string ior;
    for (int i = 0; i < 1000 && ior.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::ifstream in(refFile);
      std::getline(in, ior);
    }
    ref = objectbus::StringToJavaServer(ior);
    OpenServerSession(ref.in(), kXmlSessionClass, kXmlDataSourceKind);
  }
  ~Fixture() {
    try {
      ref->shutdownServer();
    } catch (...) {
    }
    ref = ZUV::ZUVjavaserver::JavaServer::_nil();
    ::waitpid(server, nullptr, 0);
    objectbus::ShutdownObjectBus();
    std::filesystem::remove_all(dir);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void RowsThroughTheBus(benchmark::State& state) {
  Fixture& f = fixture();
  int64_t rowsRead = 0;
  for (auto _ : state) {
    zdb::DbLogonInfo logon;
    logon.structSize = 0;
    logon.logonProperties = objectbus::ToBusText(
        u"XMLDataSourceType=FromLocal\u0006XmlUrl=" + std::u16string(f.xml.begin(), f.xml.end()) +
        u"\u0006SchemaUrl=" + plat::Utf8ToUtf16((f.dir / "books.xsd").string()) + u"\u0006");
    logon.binaryDataLength = 0;
    logon.canFreeBinaryData = true;
    SetDefaults(logon.enterpriseSessionManager);
    zdb::DbLogonInfo_var updated;
    zdb::DbErrorInfo_var error;
    CORBA::WString_var empty = objectbus::ToBusText(u"");
    CORBA::ULong serverId = 0xFFFFFFFFu;
    f.ref->DbLogonServer(logon, updated.out(), empty.in(), empty.in(), serverId, error.out());

    DbQueryDefinition query;
    query.nTables = 1;
    query.tables = new DbTableInfo*[1]{new DbTableInfo()};
    query.tables[0]->tableName = CopyWideString(u"book");
    zdb::DbQueryDefinition1 first;
    zdb::DbQueryDefinition2 second;
    CopyQueryDefinition1ForJava(first, &query);
    CopyQueryDefinition2ForJava(second, &query);
    zdb::DbQueryOptions options;
    SetDefaults(options);
    zdb::DbRelationshipValue relationship{};
    relationship.relationshipInfo.relationshipName = objectbus::ToBusText(u"");
    relationship.relationshipInfo.manditory = false;
    CORBA::ULong rowset = 0;
    zdb::SeqDbValues_var values;
    f.ref->DbExecuteQuery(serverId, 1, first, second, options, empty.in(), relationship, rowset,
                          values.out(), error.out());

    CORBA::Boolean end = false;
    int64_t sum = 0;
    while (!end) {
      zdb::SeqRowData_var rows;
      CORBA::ULong count = 0;
      if (f.ref->DbReadNRecords(rowset, kBatch, rows.out(), count, end, error.out()) != 0) break;
      for (CORBA::ULong r = 0; r < rows->length(); ++r) {
        sum += rows[r][0].s32() + rows[r][2].s32();
        ++rowsRead;
      }
    }
    benchmark::DoNotOptimize(sum);
    f.ref->DbCloseRowset(rowset, error.out());
    f.ref->DbLogoffServer(serverId, error.out());
  }
  state.SetItemsProcessed(rowsRead);
  state.counters["rows"] = kRows;
}
BENCHMARK(RowsThroughTheBus)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The floor: the XML parser alone, in this process, reading every field of every row.
void RowsByTheParserAlone(benchmark::State& state) {
  using namespace XERCES_CPP_NAMESPACE;
  Fixture& f = fixture();
  XMLPlatformUtils::Initialize();
  int64_t rowsRead = 0;
  for (auto _ : state) {
    XercesDOMParser parser;
    parser.parse(f.xml.c_str());
    const DOMElement* library = parser.getDocument()->getDocumentElement();
    int64_t sum = 0;
    for (const DOMNode* b = library->getFirstChild(); b != nullptr; b = b->getNextSibling()) {
      if (b->getNodeType() != DOMNode::ELEMENT_NODE) continue;
      const auto* book = static_cast<const DOMElement*>(b);
      sum += std::char_traits<char16_t>::length(book->getAttribute(u"id"));
      for (const DOMNode* c = book->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
        if (c->getNodeType() == DOMNode::ELEMENT_NODE && c->getFirstChild() != nullptr) {
          sum += std::char_traits<char16_t>::length(c->getFirstChild()->getNodeValue());
        }
      }
      ++rowsRead;
    }
    benchmark::DoNotOptimize(sum);
  }
  XMLPlatformUtils::Terminate();
  state.SetItemsProcessed(rowsRead);
  state.counters["rows"] = kRows;
}
BENCHMARK(RowsByTheParserAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
