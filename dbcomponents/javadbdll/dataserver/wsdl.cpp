/*
 * Lists names out of a service description, parsed afresh for each request that gets past the
 * checks. The request text is split into key and value items, its address is turned into a local
 * path, and the parsed tree is walked from service to port to binding to operation, stopping at
 * the level the request name asks for. Element names are compared without their prefix, so the
 * description may bind its namespaces to whatever prefixes it likes.
 */
#include "wsdl.h"

#include <map>
#include <mutex>
#include <vector>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "plat/xmlparser.h"
#include "xmltables.h"

XERCES_CPP_NAMESPACE_USE

namespace dataserver {
namespace {

constexpr char16_t kWsdlItemEnd = u'\u0006';

// Cuts at the first colon, so "wsdl:port" gives "port"; a name without a colon comes back whole
// and null gives an empty string.
std::u16string Local(const XMLCh* name) {
  std::u16string n = name != nullptr ? std::u16string(name) : std::u16string();
  const size_t colon = n.find(u':');
  return colon == std::u16string::npos ? n : n.substr(colon + 1);
}

// Direct children only, in document order. The pointers belong to the parsed document and must not
// outlive its parser.
std::vector<const DOMElement*> Children(const DOMNode* parent, std::u16string_view localName) {
  std::vector<const DOMElement*> out;
  for (const DOMNode* c = parent->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
    if (c->getNodeType() == DOMNode::ELEMENT_NODE && Local(c->getNodeName()) == localName) {
      out.push_back(static_cast<const DOMElement*>(c));
    }
  }
  return out;
}

std::u16string Attr(const DOMElement* e, const char16_t* name) {
  const XMLCh* v = e->getAttribute(name);
  return v != nullptr ? std::u16string(v) : std::u16string();
}

// "A=1", the end mark and "B=x=y" give A as "1" and B as "x=y", because only the first equals sign
// splits. Items without one are dropped, a repeated key keeps its first value, and the last item
// needs no end mark.
std::map<std::u16string, std::u16string> Items(const std::u16string& text) {
  std::map<std::u16string, std::u16string> items;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(kWsdlItemEnd, start);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string item = text.substr(start, end - start);
    const size_t eq = item.find(u'=');
    if (eq != std::u16string::npos) items.emplace(item.substr(0, eq), item.substr(eq + 1));
    start = end + 1;
  }
  return items;
}

}  // namespace

bool AnswerServiceRequest(const std::u16string& name, const std::u16string& request,
                          std::u16string& answer, std::u16string& error) {
  const auto items = Items(request);
  auto item = [&](const char16_t* key) {
    auto it = items.find(key);
    return it == items.end() ? std::u16string() : it->second;
  };
  if (name != u"WEBSERVICES" && name != u"PORTS" && name != u"METHODS") {
    error = u"Unknown request: " + name;
    return false;
  }
  // An address with a scheme other than file gives no path, so it is refused here before the
  // parser is involved.
  const auto path = LocalPathOf(item(u"WebServiceUrl"));
  if (!path || path->empty()) {
    error = u"The service description cannot be reached: " + item(u"WebServiceUrl");
    return false;
  }

  plat::EnsureXmlParserLibrary();
  bool ok = false;
  {
    plat::XmlParserLimits limits;
    XercesDOMParser parser;
    HandlerBase errors;
    parser.setErrorHandler(&errors);
    limits.apply(parser);
    try {
      parser.parse(path->c_str());
      const DOMDocument* doc = parser.getDocument();
      const DOMElement* root = doc != nullptr ? doc->getDocumentElement() : nullptr;
      // Lands in the catch-all below, so a document without a root gets the same error text as one
      // that does not parse.
      if (root == nullptr) throw 0;
      std::vector<std::u16string> names;
      const std::u16string service = item(u"Service");
      const std::u16string port = item(u"Port");
      for (const DOMElement* s : Children(root, u"service")) {
        if (name == u"WEBSERVICES") {
          names.push_back(Attr(s, u"name"));
          continue;
        }
        if (Attr(s, u"name") != service) continue;
        for (const DOMElement* p : Children(s, u"port")) {
          if (name == u"PORTS") {
            names.push_back(Attr(p, u"name"));
            continue;
          }
          if (Attr(p, u"name") != port) continue;
          // The port refers to its binding by qualified name ("tns:StockSoap"), while the binding
          // declares itself plainly ("StockSoap"), so the prefix has to go before the two can
          // match.
          const std::u16string binding = [&] {
            std::u16string b = Attr(p, u"binding");
            const size_t colon = b.find(u':');
            return colon == std::u16string::npos ? b : b.substr(colon + 1);
          }();
          for (const DOMElement* b : Children(root, u"binding")) {
            if (Attr(b, u"name") != binding) continue;
            for (const DOMElement* op : Children(b, u"operation")) names.push_back(Attr(op, u"name"));
          }
        }
      }
      // Names are appended only after the whole walk. A service or port that matches nothing is no
      // error: the answer gains nothing and the result is still true.
      for (const auto& n : names) answer += n + kWsdlItemEnd;
      ok = true;
    } catch (...) {
      error = u"The service description cannot be read: " + item(u"WebServiceUrl");
    }
  }
  return ok;
}

}  // namespace dataserver
