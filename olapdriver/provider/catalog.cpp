/*
 * Turns an XML catalogue into a read-only tree of servers, cubes, dimensions, hierarchies and
 * members. LoadCatalog settles the path and LoadCatalogFile parses it with Xerces, then nested
 * ForChildElements callbacks each build one layer and move it into its parent. ReadHierarchy
 * starts the recursive ReadMembers, which also fills the hierarchy's tables by name and by depth
 * while it descends. The DOM belongs to the local parser, so the tree holds copies of the strings
 * and no DOM pointers.
 */
#include "catalog.h"

#include <cstdlib>
#include <mutex>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include "plat/registry.h"
#include "plat/text.h"
#include "plat/xmlparser.h"

namespace olapprovider {

namespace {
using namespace xercesc;

std::u16string Text(const XMLCh* s) {
  return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string();
}

std::u16string Attr(const DOMElement* e, const char16_t* name) {
  return Text(e->getAttribute(reinterpret_cast<const XMLCh*>(name)));
}

bool Named(const DOMElement* e, const char16_t* tag) {
  return Text(e->getTagName()) == tag;
}

// Visits direct children only. Text nodes, XML comments and elements with another tag are skipped,
// and deeper elements need a nested call.
template <typename F>
void ForChildElements(const DOMElement* parent, const char16_t* tag, F f) {
  for (DOMNode* n = parent->getFirstChild(); n; n = n->getNextSibling())
    if (n->getNodeType() == DOMNode::ELEMENT_NODE && Named(static_cast<DOMElement*>(n), tag))
      f(static_cast<const DOMElement*>(n));
}

void ReadMembers(const DOMElement* parent, const Member* parentMember, int32_t depth,
                 std::vector<std::unique_ptr<Member>>& into, Hierarchy& h) {
  ForChildElements(parent, u"member", [&](const DOMElement* e) {
    auto m = std::make_unique<Member>();
    m->caption = Attr(e, u"caption");
    m->name = Attr(e, u"name");
    if (m->name.empty()) m->name = m->caption;
    // hasAttribute tells a missing long name from an empty one: only a missing one falls back to
    // the caption, while the name above falls back in both cases.
    m->longName = e->hasAttribute(reinterpret_cast<const XMLCh*>(u"long")) ? Attr(e, u"long")
                                                                           : m->caption;
    m->depth = depth;
    m->parent = parentMember;
    if (h.byDepth.size() < static_cast<size_t>(depth)) h.byDepth.resize(depth);
    // Moving the unique_ptr into the tree later does not move the Member itself, so this raw
    // pointer stays valid for as long as the hierarchy lives.
    h.byDepth[depth - 1].push_back(m.get());
    // emplace keeps an entry that is already there. If a name repeats, lookup finds the first
    // member in document order, parents before children.
    h.byName.emplace(m->name, m.get());
    ReadMembers(e, m.get(), depth + 1, m->children, h);
    into.push_back(std::move(m));
  });
}

std::shared_ptr<const Hierarchy> ReadHierarchy(const DOMElement* e) {
  auto h = std::make_shared<Hierarchy>();
  h->name = Attr(e, u"name");
  ForChildElements(e, u"level", [&](const DOMElement* l) { h->levels.push_back(Attr(l, u"name")); });
  ReadMembers(e, nullptr, 1, h->roots, *h);
  return h;
}
}  // namespace

std::shared_ptr<const Catalog> LoadCatalogFile(const std::string& path) {
  plat::EnsureXmlParserLibrary();
  plat::XmlParserLimits limits;
  XercesDOMParser parser;
  parser.setDoNamespaces(false);
  parser.setValidationScheme(XercesDOMParser::Val_Never);
  parser.setCreateEntityReferenceNodes(false);
  limits.apply(parser);
  try {
    parser.parse(path.c_str());
  } catch (...) {
    return nullptr;
  }
  // Xerces can count errors instead of throwing, so a parse that returned normally is still
  // rejected here.
  if (parser.getErrorCount() != 0) return nullptr;
  const DOMDocument* doc = parser.getDocument();
  const DOMElement* root = doc ? doc->getDocumentElement() : nullptr;
  if (!root) return nullptr;
  auto catalog = std::make_shared<Catalog>();
  catalog->browse = Attr(root, u"browse");
  ForChildElements(root, u"server", [&](const DOMElement* s) {
    Server server;
    server.name = Attr(s, u"name");
    server.user = Attr(s, u"user");
    server.password = Attr(s, u"password");
    ForChildElements(s, u"cube", [&](const DOMElement* c) {
      auto cube = std::make_shared<Cube>();
      cube->name = Attr(c, u"name");
      ForChildElements(c, u"dimension", [&](const DOMElement* d) {
        Dimension dim;
        dim.name = Attr(d, u"name");
        ForChildElements(d, u"hierarchy", [&](const DOMElement* h) {
          dim.hierarchies.push_back(ReadHierarchy(h));
        });
        cube->dimensions.push_back(std::move(dim));
      });
      server.cubes.push_back(std::move(cube));
    });
    catalog->servers.push_back(std::move(server));
  });
  return catalog;
}

std::shared_ptr<const Catalog> LoadCatalog() {
  std::string path;
  // A variable that is set but empty counts as unset, and the registry is asked instead.
  if (const char* env = std::getenv("VANTA_OLAP_CATALOG"); env && *env) {
    path = env;
  } else if (auto value = plat::RegReadString(plat::RegRoot::LocalMachine,
                                              "Software\\Norvane\\Suite 11.0\\Vanta Reports\\OLAP",
                                              "Catalog")) {
    path = plat::Utf16ToUtf8(*value);
  }
  if (path.empty()) return nullptr;
  return LoadCatalogFile(path);
}

}  // namespace olapprovider
