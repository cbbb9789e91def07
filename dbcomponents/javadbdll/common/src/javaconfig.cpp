/*
 * Looks up settings in an XML file and turns them into checked texts for the driver and for the
 * command line of the Java server. JavaConfigReader finds and parses the file; the value helpers
 * walk from the root element to a group to a key and put a default in place of a missing or
 * unusable value. CIniHelper fills its slots from one group, while JavaServerConfig::read builds
 * paths, limits and heap sizes, or calls setDefaults when the file cannot be opened. A reader must
 * be opened before a lookup finds anything, and its elements are gone after close.
 */
#include "javaconfig.h"

#include <unistd.h>

#include <filesystem>
#include <new>
#include <vector>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include "logger.h"
#include "morlib.h"
#include "plat/paths.h"
#include "plat/xmlparser.h"
#include "plat/text.h"

XERCES_CPP_NAMESPACE_USE

CIniHelper g_iniHelper;

namespace {

constexpr char16_t kRootName[] = u"Javaserver-configuration";
// Counts successful replacements. A variable whose value contains its own reference would
// otherwise be expanded without end.
constexpr int kMaxExpansions = 256;

void Cut(std::u16string& text, size_t length) {
  if (text.size() > length) text.resize(length);
}

std::u16string Trimmed(std::u16string_view text) { return Morlib206::trim(text); }

// The decimal value of a configuration number, or nothing when the text is not one.
bool ConfigNumber(std::u16string_view text, int64_t& value) {
  return Morlib206::StringConvToInteger(text, value, 0, 2147483647, 10);
}

std::u16string ProcessNumber() {
  return Morlib206::SWCharStringConv::ToString(static_cast<int32_t>(::getpid()));
}

// The error code overload answers false for a missing or unreadable path instead of throwing, so
// callers can simply fall back to another folder.
bool IsDirectory(const std::u16string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(plat::Utf16ToUtf8(path), ec);
}

std::u16string TempFolder() { return plat::Utf8ToUtf16(plat::TempFolder()); }

void Trace(std::u16string_view label, const std::u16string& value) {
  std::u16string line(label);
  line += value;
  LogTrace(__FILE__, __LINE__, line, kLogLevelTrace);
}

// The short form of an existing folder; empty when it does not exist.
std::u16string ShortPath(const std::u16string& path) {
  auto shortPath = plat::ShortPathName(plat::Utf16ToUtf8(path));
  if (!shortPath) return {};
  std::u16string out = plat::Utf8ToUtf16(*shortPath);
  Cut(out, kConfigBufferChars);
  return out;
}

// Tells open whether the parse met a real error. Warnings let the parser go on; an error or fatal
// error sets failed and asks the parser to stop.
class ParseErrors : public DOMErrorHandler {
 public:
  bool handleError(const DOMError& error) override {
    if (error.getSeverity() == DOMError::DOM_SEVERITY_WARNING) return true;
    failed = true;
    return false;
  }
  // Kept apart from the document pointer because a parser may hand back a partial document after
  // an error; open checks both.
  bool failed = false;
};

}  // namespace

// ---- The reader ------------------------------------------------------------------------------

struct JavaConfigReader::Impl {
  plat::XmlParserLimits limits;
  DOMLSParser* parser = nullptr;
  DOMDocument* document = nullptr;
  // The parser holds a plain pointer to this handler, so it has to live as long as the parser
  // does.
  ParseErrors errors;
};

JavaConfigReader::JavaConfigReader(std::u16string path) : path_(std::move(path)) {}

JavaConfigReader::~JavaConfigReader() { close(); }

std::u16string JavaConfigReader::LocateFile() {
  std::u16string path = Morlib206::SEnv::GetEnv(u"VantaConfig11");
  if (!path.empty()) return path;
  Morlib206::CompanyRegistry shared;
  shared.appendKey(u"Shared");
  std::u16string common = shared.ReadValue(u"CommonFiles");
  if (common.empty()) return {};
  return Morlib206::AppendSlashToDir(common) + u"java/VantaConfig.xml";
}

// Can be called again: an earlier document is closed first. A path found by LocateFile is kept in
// path_, so a second open reads the same file without searching again.
bool JavaConfigReader::open() {
  close();
  if (path_.empty()) path_ = LocateFile();
  if (path_.empty()) return false;
  impl_ = std::make_unique<Impl>();
  try {
    plat::EnsureXmlParserLibrary();
    static const XMLCh kLs[] = u"LS";
    DOMImplementation* dom = DOMImplementationRegistry::getDOMImplementation(kLs);
    if (dom == nullptr) return false;
    impl_->parser = dom->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
    if (impl_->parser == nullptr) return false;
    DOMConfiguration* config = impl_->parser->getDomConfig();
    // Must be set before parseURI, otherwise errors would not reach the flag that the last line
    // tests.
    config->setParameter(XMLUni::fgDOMErrorHandler, &impl_->errors);
    // The file never needs anything from outside itself.
    impl_->limits.apply(config);
    const std::string narrow = plat::Utf16ToUtf8(path_);
    impl_->document = impl_->parser->parseURI(narrow.c_str());
  } catch (const OutOfMemoryException&) {
    close();
    return false;
  } catch (...) {
    return false;
  }
  return impl_->document != nullptr && !impl_->errors.failed;
}

// Matches at any depth below the start, not just among direct children. For a root holding A and
// B, the order is root, A, everything inside A, then B.
DOMElement* JavaConfigReader::findElement(DOMElement* parent, std::u16string_view name) {
  if (parent == nullptr) {
    if (impl_ == nullptr || impl_->document == nullptr) return nullptr;
    parent = impl_->document->getDocumentElement();
  }
  if (parent == nullptr) return nullptr;
  // Depth-first, document order, with an explicit stack so a deep file cannot exhaust ours.
  std::vector<DOMNode*> stack{parent};
  while (!stack.empty()) {
    DOMNode* node = stack.back();
    stack.pop_back();
    if (node->getNodeType() == DOMNode::ELEMENT_NODE &&
        plat::EqualsNoCase(std::u16string_view(node->getNodeName()), name)) {
      return static_cast<DOMElement*>(node);
    }
    std::vector<DOMNode*> children;
    for (DOMNode* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
      children.push_back(c);
    }
    // Children go on in reverse so that the first child is on top and is visited next; pushing
    // them forwards would return the last match among siblings rather than the first.
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

// An element whose first child is another element yields an empty text, because DOM gives element
// nodes no value. ReadConfigString then uses its default.
std::u16string JavaConfigReader::elementText(DOMElement* element) {
  if (element == nullptr) return {};
  DOMNode* child = element->getFirstChild();
  if (child == nullptr || child->getNodeValue() == nullptr) return {};
  return Trimmed(std::u16string_view(child->getNodeValue()));
}

// The parser is released while impl_ still exists, since it refers to the error handler stored
// there. Calling it twice is harmless because impl_ is null after the first call. Element pointers
// from findElement must not be used afterwards.
void JavaConfigReader::close() {
  if (impl_ == nullptr) return;
  if (impl_->parser != nullptr) impl_->parser->release();  // the document goes with it
  impl_->parser = nullptr;
  impl_->document = nullptr;
  impl_.reset();
}

// ---- Value helpers ---------------------------------------------------------------------------

std::u16string ReadConfigString(JavaConfigReader& reader, std::u16string_view group,
                                std::u16string_view key, std::u16string_view defaultValue) {
  // Each step searches below the element found before it, and a null result carries through to
  // elementText, which answers empty. If a group name occurs twice, just the first group in
  // document order is searched for the key.
  DOMElement* root = reader.findElement(nullptr, kRootName);
  DOMElement* groupElement = root != nullptr ? reader.findElement(root, group) : nullptr;
  DOMElement* keyElement = groupElement != nullptr ? reader.findElement(groupElement, key) : nullptr;
  std::u16string text = JavaConfigReader::elementText(keyElement);
  if (text.empty()) return std::u16string(defaultValue);
  Cut(text, kConfigBufferChars);
  return text;
}

void ReadConfigInteger(JavaConfigReader& reader, std::u16string_view group,
                       std::u16string_view key, std::u16string_view defaultValue,
                       int64_t minimum, std::u16string& slot) {
  const std::u16string text = ReadConfigString(reader, group, key, defaultValue);
  int64_t value = 0;
  // The minimum itself is refused. With minimum 0 and default "100", the text "250" is kept, while
  // "0" and "abc" both give "100".
  slot = ConfigNumber(text, value) && value > minimum ? text : std::u16string(defaultValue);
}

void ReadConfigText(JavaConfigReader& reader, std::u16string_view group, std::u16string_view key,
                    std::u16string& slot) {
  std::u16string text = ReadConfigString(reader, group, key, u"");
  if (!text.empty()) slot = std::move(text);
}

// With A set to "/opt", "${A}/lib" becomes "/opt/lib". A reference without its closing mark ends
// the work and stays as written.
void ExpandEnvReferences(std::u16string& text, std::u16string_view open,
                         std::u16string_view close, size_t length) {
  if (text.empty() || open.empty() || close.empty() || length == 0) return;
  int expansions = 0;
  size_t from = 0;
  while (expansions < kMaxExpansions) {
    const size_t start = text.find(open, from);
    if (start == std::u16string::npos) break;
    const size_t end = text.find(close, start + open.size());
    if (end == std::u16string::npos) break;
    const std::u16string name = text.substr(start + open.size(), end - start - open.size());
    const std::u16string value = Morlib206::SEnv::GetEnv(name);
    if (value.empty()) {
      // Steps past a reference that has no value. Without this the search would find the same one
      // again, and as it does not count as an expansion, the loop would not end.
      from = end + close.size();
      continue;
    }
    std::u16string reference(open);
    reference += name;
    reference += close;
    Morlib206::SStringHelper::replaceSubString(text, reference, value);
    ++expansions;
    // Starts over because the inserted value can itself contain references, and positions found
    // before the replacement no longer fit the text.
    from = 0;
    // A value that keeps growing the text is cut as the work buffer would cut it.
    if (text.size() > 4 * length) text.resize(4 * length);
  }
  Cut(text, length);
}

// For separator ";" the text "/a b";; /c becomes "/a b";/c: old quotes are dropped, the empty
// piece disappears, and the piece with a blank is quoted again. As quotes are removed before
// splitting, a separator inside quotes splits too.
void NormalizePathList(std::u16string& text, char16_t separator, size_t length) {
  if (text.empty() || length == 0) return;
  std::u16string unquoted;
  for (char16_t c : text) {
    if (c != u'"') unquoted.push_back(c);
  }
  std::u16string out;
  size_t start = 0;
  // The test includes start == size so that the last piece, even an empty one, is handled; start
  // then becomes size + 1 and the loop ends.
  while (start <= unquoted.size()) {
    size_t end = unquoted.find(separator, start);
    if (end == std::u16string::npos) end = unquoted.size();
    const std::u16string piece = Trimmed(std::u16string_view(unquoted).substr(start, end - start));
    if (!piece.empty()) {
      if (!out.empty()) out.push_back(separator);
      const bool quote = piece.find(u' ') != std::u16string::npos;
      if (quote) out.push_back(u'"');
      out += piece;
      if (quote) out.push_back(u'"');
    }
    start = end + 1;
  }
  text = std::move(out);
  Cut(text, length);
}

// ---- The group "XML" -------------------------------------------------------------------------

void CIniHelper::readXmlSection() {
  JavaConfigReader reader;
  if (!reader.open()) return;
  ReadConfigInteger(reader, u"XML", u"CacheRowSetSize", u"100", 0, CacheRowSetSize);
  ReadConfigInteger(reader, u"XML", u"PreReadNBytes", u"5000", 0, PreReadNBytes);
  ReadConfigText(reader, u"XML", u"XMLLocalURL", XMLLocalURL);
  ReadConfigText(reader, u"XML", u"SchemaLocalURL", SchemaLocalURL);
  ReadConfigText(reader, u"XML", u"XMLHttpURL", XMLHttpURL);
  ReadConfigText(reader, u"XML", u"SchemaHttpURL", SchemaHttpURL);
  reader.close();
}

// Afterwards the number slots are empty, so batchSize and preReadBytes answer with their
// fallbacks.
void CIniHelper::clear() { *this = CIniHelper(); }

namespace {
// The cast cannot lose anything, as ConfigNumber accepts at most 2147483647. "250" gives 250; an
// empty text or "0" gives the fallback.
uint32_t PositiveOr(const std::u16string& text, uint32_t fallback) {
  int64_t value = 0;
  return ConfigNumber(text, value) && value > 0 ? static_cast<uint32_t>(value) : fallback;
}
}  // namespace

uint32_t CIniHelper::batchSize() const { return PositiveOr(CacheRowSetSize, 100); }
uint32_t CIniHelper::preReadBytes() const { return PositiveOr(PreReadNBytes, 5000); }

// ---- The data server's start settings ------------------------------------------------------

void JavaServerConfig::read() {
  JavaConfigReader reader;
  if (!reader.open()) {
    setDefaults();
    return;
  }

  std::u16string javaDir = ReadConfigString(reader, u"DataDriverCommon", u"JavaDir", u"");
  ExpandEnvReferences(javaDir);
  // A folder that does not exist comes back empty, and the plain name "java" is used instead,
  // which leaves the search to the PATH.
  if (!javaDir.empty()) javaDir = ShortPath(javaDir);
  javaExecutable = javaDir.empty() ? u"java" : javaDir + u"/java";
  Trace(u"XML config file - JavaDir = ", javaExecutable);

  std::u16string path = ReadConfigString(reader, u"DataDriverCommon", u"Classpath", u"");
  // The separator is added even if one of the lists is empty; NormalizePathList drops the empty
  // piece. If both are empty, classPath keeps what the object held before.
  path += u';';
  path += ReadConfigString(reader, u"JavaBeans", u"JavaBeansClassPath", u"");
  ExpandEnvReferences(path);
  NormalizePathList(path, u';');
  if (!path.empty()) classPath = path;
  Trace(u"XML config file - CLASSPATH = ", classPath);

  std::u16string folder = ReadConfigString(reader, u"DataDriverCommon", u"IORFileLocation", u"");
  ExpandEnvReferences(folder);
  if (!folder.empty()) folder = ShortPath(folder);
  if (folder.empty()) folder = TempFolder();
  // Removes one trailing separator since one is added again below. The size test keeps a lone "/"
  // from becoming empty.
  if (folder.size() > 1 && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
  if (!IsDirectory(folder)) {
    folder = TempFolder();
    if (!IsDirectory(folder)) folder = u"/tmp";
    if (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
  }
  // The process number keeps processes that share a folder apart: folder "/tmp" and process 4711
  // give "/tmp/4711.IOR".
  iorFile = folder + u"/" + ProcessNumber() + u".IOR";
  Trace(u"XML config file - IORFileLocation = ", iorFile);

  ReadConfigInteger(reader, u"DataDriverCommon", u"NumberOfThreads", u"100", 0, threads);
  Trace(u"XML config file - NumberOfThreads = ", threads);

  int64_t number = 0;
  std::u16string text = ReadConfigString(reader, u"DataDriverCommon", u"JavaServerTimeout", u"1800");
  // Zero or no number gives 1800, and small values are raised to 60: "45" becomes "60", while "61"
  // stays.
  if (!ConfigNumber(text, number) || number == 0) {
    timeout = u"1800";
  } else if (number <= 60) {
    timeout = u"60";
  } else {
    timeout = text;
  }

  // Holds the number behind minHeap in both branches, because the maximum is checked against it
  // next.
  int64_t minimum = 0;
  text = ReadConfigString(reader, u"DataDriverCommon", u"JVMMinHeap", u"32000000");
  if (ConfigNumber(text, minimum) && minimum > 32000000) {
    minHeap = text;
  } else {
    minHeap = u"32000000";
    minimum = 32000000;
  }

  text = ReadConfigString(reader, u"DataDriverCommon", u"JVMMaxHeap", u"64000000");
  if (ConfigNumber(text, number) && number > minimum) {
    maxHeap = text;
  } else {
    // Keeps the maximum from falling below the minimum. With a minimum of 48000000 and a
    // configured maximum of 40000000 the result is 64000000; with a minimum of 96000000 it is
    // 96000000 as well.
    maxHeap = 64000000 > minimum ? u"64000000" : minHeap;
  }
  reader.close();
}

// Sets all seven fields without reading the file. Unlike read, it replaces the class path even
// when no folder was found, leaving it empty.
void JavaServerConfig::setDefaults() {
  std::u16string temp = TempFolder();
  if (!IsDirectory(temp)) temp = u"/tmp/";
  if (temp.size() > 1 && temp.back() == u'/') temp.pop_back();
  iorFile = temp + u"/" + ProcessNumber() + u".IOR";

  std::u16string folder;
  const std::u16string configPath = Morlib206::SEnv::GetEnv(u"VantaConfig11");
  if (!configPath.empty()) {
    // The libraries are looked for next to the configuration file, so its name is cut off. A path
    // without a separator gives no folder and so no class path.
    const size_t slash = configPath.find_last_of(u"/\\");
    folder = slash == std::u16string::npos ? std::u16string() : configPath.substr(0, slash);
  } else {
    LogTrace(__FILE__, __LINE__, u"The environment variable VantaConfig11 is not defined", 10);
    Morlib206::CompanyRegistry shared;
    shared.appendKey(u"Shared");
    const std::u16string common = shared.ReadValue(u"CommonFiles");
    if (!common.empty()) folder = Morlib206::AppendSlashToDir(common) + u"java";
  }

  std::u16string path;
  if (!folder.empty()) {
    const std::u16string lib = Morlib206::AppendSlashToDir(folder) + u"lib/";
    for (const char16_t* jar : {u"vantalovexternal.jar", u"VANTADBJavaServerCommon.jar",
                                u"VANTADBJavaServer.jar", u"VANTADBJDBCServer.jar",
                                u"VANTADBXMLServer.jar", u"VANTADBJavabeansServer.jar"}) {
      path += lib + jar + u";";
    }
    path += lib + u"external/VANTADBXMLExternal.jar";
    NormalizePathList(path, u';');
  }
  classPath = path;
  javaExecutable = u"java";
  timeout = u"1800";
  threads = u"100";
  maxHeap = u"64000000";
  minHeap = u"32000000";
}
