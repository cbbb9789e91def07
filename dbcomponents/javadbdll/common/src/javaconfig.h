// The driver's settings in "VantaConfig.xml": where the file is, how a value is looked up in
// it, the group "XML" kept for the whole library's life, and the data server's start settings
// read afresh before every start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

// Texts are built in work buffers of this many characters; longer values are cut.
constexpr size_t kConfigBufferChars = 4000;

// Reads the configuration file as a document. One reader serves one reading pass.
class JavaConfigReader {
 public:
  // An empty path: `open` locates the file.
  explicit JavaConfigReader(std::u16string path = {});
  ~JavaConfigReader();
  JavaConfigReader(const JavaConfigReader&) = delete;
  JavaConfigReader& operator=(const JavaConfigReader&) = delete;

  // True when a document was read without a parse error.
  bool open();
  // Depth-first, document order, names compared without regard to case; the start element
  // itself first. A null parent starts at the root element.
  XERCES_CPP_NAMESPACE::DOMElement* findElement(XERCES_CPP_NAMESPACE::DOMElement* parent, std::u16string_view name);
  // The trimmed text of the element's first child; empty when either is missing.
  static std::u16string elementText(XERCES_CPP_NAMESPACE::DOMElement* element);
  void close();

  // The file `open` reads when no path was given: $VantaConfig11, else the registry's
  // common-files folder, "java" and "VantaConfig.xml"; empty when neither is set.
  static std::u16string LocateFile();

 private:
  struct Impl;
  std::u16string path_;
  std::unique_ptr<Impl> impl_;
};

// The key's text under "Javaserver-configuration"/group/key, or the default when any of the
// three elements is missing or the text is empty.
std::u16string ReadConfigString(JavaConfigReader& reader, std::u16string_view group,
                                std::u16string_view key, std::u16string_view defaultValue);
// The key's text as written when it is a decimal number (0..2147483647) above the minimum,
// otherwise the default.
void ReadConfigInteger(JavaConfigReader& reader, std::u16string_view group,
                       std::u16string_view key, std::u16string_view defaultValue,
                       int64_t minimum, std::u16string& slot);
// The key's text when it is not empty; otherwise the slot keeps what it held.
void ReadConfigText(JavaConfigReader& reader, std::u16string_view group, std::u16string_view key,
                    std::u16string& slot);

// Replaces every reference open+NAME+close by the variable's value, starting over after
// each replacement; an undefined or empty variable is left as written. The number of
// replacements is bounded, so a variable that refers to itself cannot loop.
void ExpandEnvReferences(std::u16string& text, std::u16string_view open = u"${",
                         std::u16string_view close = u"}", size_t length = kConfigBufferChars);
// Removes double quotes, drops empty pieces, trims each piece, quotes a piece holding a blank,
// and joins the pieces again with the separator.
void NormalizePathList(std::u16string& text, char16_t separator,
                       size_t length = kConfigBufferChars);

// The group "XML", read once by the first initialisation. Numbers stay texts; an empty slot
// means "not configured".
class CIniHelper {
 public:
  virtual ~CIniHelper() = default;

  // Fills the slots from the file; without a readable file every slot stays empty.
  void readXmlSection();
  void clear();

  std::u16string CacheRowSetSize;
  std::u16string XMLLocalURL;
  std::u16string SchemaLocalURL;
  std::u16string XMLHttpURL;
  std::u16string SchemaHttpURL;
  std::u16string TempFilePath;  // nothing in this driver fills it
  std::u16string PreReadNBytes;

  // The numbers their users need. An empty or non-positive slot (no file, a bad value) gives
  // the key's default, so no user ever sees a batch of 0 rows.
  uint32_t batchSize() const;
  uint32_t preReadBytes() const;
};

extern CIniHelper g_iniHelper;

// What the data server is started with. Numbers are decimal texts as they appear on the
// command line. The class path keeps ";" between its pieces.
struct JavaServerConfig {
  std::u16string classPath;
  std::u16string javaExecutable;
  std::u16string iorFile;
  std::u16string timeout;
  std::u16string threads;
  std::u16string maxHeap;
  std::u16string minHeap;

  // Reads "DataDriverCommon" (and "JavaBeans") or, without a usable file, the defaults.
  void read();
  void setDefaults();
};
