// The XML parser library as every reader of files in the drivers and their data server uses
// it: started once per process, and set up so that a file it reads cannot reach outside itself
// nor make the parser expand entities without end. Header only: the includer links the parser
// library.
#pragma once

#include <mutex>

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace plat {

// Expansions of declared entities one document may make (the five predefined ones, such as
// "&amp;", and character references do not count); a document past it is refused with the
// parser's message. Data files need few or none; a file of a few hundred bytes that nests
// entities ten deep would otherwise expand to a thousand million characters. Each expansion
// costs the parser a reader of its own, so the bound is kept low enough for the refusal to
// come at once.
inline constexpr XMLSize_t kXmlEntityExpansionLimit = 100;

// Starts the library the first time any thread asks, and never ends it: its start and end are
// counted without a lock, and ending it while another thread (the engine, another driver)
// still parses crashes that thread.
inline void EnsureXmlParserLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { xercesc::XMLPlatformUtils::Initialize(); });
}

// Each loaded library that reads XML (a driver, the OLAP provider) has its own copy of the flag
// above; so that two of them never start the library at the same moment on two threads, each
// starts it already while it is being loaded, which the loader does one library at a time.
inline const bool kXmlParserLibraryStartedAtLoad = (EnsureXmlParserLibrary(), true);

// The limits a parser keeps while it reads one document; it must outlive the parse.
class XmlParserLimits {
 public:
  XmlParserLimits() { manager_.setEntityExpansionLimit(kXmlEntityExpansionLimit); }
  XmlParserLimits(const XmlParserLimits&) = delete;
  XmlParserLimits& operator=(const XmlParserLimits&) = delete;

  // No external entity or DTD is fetched (a file naming "/etc/passwd" as an entity gets
  // nothing), and entity expansion is bounded.
  void apply(xercesc::XercesDOMParser& parser) {
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setSecurityManager(&manager_);
  }
  void apply(xercesc::DOMConfiguration* config) {
    config->setParameter(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
    config->setParameter(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    config->setParameter(xercesc::XMLUni::fgXercesSecurityManager, &manager_);
  }

 private:
  xercesc::SecurityManager manager_;
};

}  // namespace plat
