// Rows of a 100,000-row XML file read through the bus from the data server, in the driver's
// batches of 100, beside the same rows read by the XML parser alone in one process.
//
// The data server is the one built beside this benchmark (its own folder), else the one the
// build named: a benchmark run from another path than it was built at still finds its own.
// Without a server that answers, the bus benchmark says why and is skipped; the parser's
// floor runs all the same.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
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

// The data server built beside this program, else the one the build named; empty when
// neither is there.
std::string ServerProgram() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path beside = self.parent_path() / std::filesystem::path(DATASERVER_EXE).filename();
    if (::access(beside.c_str(), X_OK) == 0) return beside.string();
  }
  if (::access(DATASERVER_EXE, X_OK) == 0) return DATASERVER_EXE;
  return {};
}

struct Fixture {
  std::filesystem::path dir;
  std::string xml;
  pid_t server = -1;
  ZUV::ZUVjavaserver::JavaServer_var ref;
  std::string failure;  // why the server is not there to read through, or empty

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
    failure = StartServer();
  }

  // Starts the data server and opens the session the driver opens; answers what went wrong.
  std::string StartServer() {
    const std::string program = ServerProgram();
    if (program.empty()) return std::string("no data server at ") + DATASERVER_EXE + " nor beside this benchmark";
    const std::string refFile = (dir / "bench.ior").string();
    std::vector<std::string> args = {program, "-DrefFile=" + refFile, "-DjavaServerTimeout=600",
                                     "-DnumberOfThreads=8"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (const int rc = ::posix_spawn(&server, program.c_str(), nullptr, nullptr, argv.data(), environ); rc != 0) {
      server = -1;
      return "the data server " + program + " did not start: " + std::strerror(rc);
    }
    // A loaded machine may take a while; a server that ended has nothing more to write.
    std::string ior;
    for (int waited = 0; waited < 60000 && ior.empty(); waited += 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::ifstream in(refFile);
      std::getline(in, ior);
      int status = 0;
      if (ior.empty() && ::waitpid(server, &status, WNOHANG) == server) {
        server = -1;
        return "the data server " + program + " ended before it wrote its reference";
      }
    }
    if (ior.empty()) return "the data server " + program + " wrote no reference within a minute";
    ref = objectbus::StringToJavaServer(ior);
    if (CORBA::is_nil(ref.in())) return "the data server's reference is not one: " + ior;
    try {
      if (!OpenServerSession(ref.in(), kXmlSessionClass, kXmlDataSourceKind))
        return "the data server refused the XML session";
    } catch (const CORBA::Exception& e) {
      return std::string("the data server did not answer: ") + e._name();
    }
    return {};
  }

  ~Fixture() {
    bool told = false;
    if (!CORBA::is_nil(ref.in())) {
      try {
        ref->shutdownServer();
        told = true;
      } catch (...) {
      }
    }
    ref = ZUV::ZUVjavaserver::JavaServer::_nil();
    if (server > 0) {
      // A server told to shut down is given five seconds; one that was not (it never wrote
      // its reference, or did not answer) is ended at once.
      bool ended = ::waitpid(server, nullptr, WNOHANG) == server;
      for (int i = 0; told && !ended && i < 500; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ended = ::waitpid(server, nullptr, WNOHANG) == server;
      }
      if (!ended) {
        ::kill(server, SIGKILL);
        ::waitpid(server, nullptr, 0);
      }
    }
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
  if (!f.failure.empty()) {
    state.SkipWithError(f.failure.c_str());
    return;
  }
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
    int read = 0;
    while (!end) {
      zdb::SeqRowData_var rows;
      CORBA::ULong count = 0;
      if (f.ref->DbReadNRecords(rowset, kBatch, rows.out(), count, end, error.out()) != 0) break;
      for (CORBA::ULong r = 0; r < rows->length(); ++r) {
        sum += rows[r][0].s32() + rows[r][2].s32();
        ++read;
      }
    }
    benchmark::DoNotOptimize(sum);
    f.ref->DbCloseRowset(rowset, error.out());
    f.ref->DbLogoffServer(serverId, error.out());
    rowsRead += read;
    // A read cut short would time less work than the floor beside it.
    if (read != kRows) {
      state.SkipWithError("the server gave fewer rows than the file holds");
      break;
    }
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
