/*
 * Turns an XML document, with an optional schema, into tables of optional text cells, and turns
 * single cells into typed bus values on request. LoadXmlTables first reads field types from the
 * schema, then walks the document once to find which element names form tables, and only then
 * builds columns and rows. Cells stay text until ToDatum converts one according to its column's
 * kind, so a malformed value costs one cell and not the load. LocalPathOf stands apart and maps an
 * address to a file path.
 */
#include "xmltables.h"

#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "plat/xmlparser.h"
#include <xercesc/util/XMLString.hpp>

XERCES_CPP_NAMESPACE_USE
namespace zdb = ZUV::ZUVdbdll;

namespace dataserver {
namespace {

std::u16string Text(const XMLCh* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

// UTF-16 to UTF-8. A surrogate pair is joined into one code point first: D83D DE00 becomes 0x10000
// + 0xF400 + 0x200 = 0x1F600, which is written as the four bytes F0 9F 98 80.
std::string Narrow(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    // The size of the code point picks one to four bytes. The lead byte takes the top bits and
    // each following byte six more, so U+00E9 becomes C3 A9.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The local name of a qualified name ("xs:int" gives "int").
std::u16string LocalName(std::u16string_view name) {
  const size_t colon = name.find(u':');
  return std::u16string(colon == std::u16string_view::npos ? name : name.substr(colon + 1));
}

bool HasElementChildren(const DOMNode* node) {
  for (const DOMNode* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
    if (c->getNodeType() == DOMNode::ELEMENT_NODE) return true;
  }
  return false;
}

// Tells a row from a plain value. <row id="1"/> and <row><a>1</a></row> count as records, while
// <tag>red</tag> does not, so a repeated simple element makes no table.
bool IsRecord(const DOMElement* e) {
  return HasElementChildren(e) || (e->getAttributes() != nullptr && e->getAttributes()->getLength() > 0);
}

// Sets kind and type together, since ToDatum picks its conversion by kind and the two must agree.
// A schema type not named below, such as "string", leaves the column as it was constructed.
void ApplyType(XmlColumn& column, std::u16string_view schemaType) {
  const std::u16string t = LocalName(schemaType);
  using C = zdb::col_type;
  auto set = [&](C kind, zdb::DbValueType type) {
    column.kind = kind;
    column.type = type;
  };
  if (t == u"int" || t == u"integer" || t == u"short" || t == u"byte") {
    set(zdb::ct_int32s, zdb::int32sValue);
  } else if (t == u"unsignedInt" || t == u"unsignedShort" || t == u"unsignedByte") {
    set(zdb::ct_int32u, zdb::int32uValue);
  } else if (t == u"long" || t == u"unsignedLong" || t == u"double" || t == u"float" ||
             t == u"decimal") {
    set(zdb::ct_number, zdb::numberValue);
  } else if (t == u"boolean") {
    set(zdb::ct_boolean, zdb::booleanValue);
  } else if (t == u"date") {
    set(zdb::ct_date, zdb::dateValue);
  } else if (t == u"time") {
    set(zdb::ct_time, zdb::timeValue);
  } else if (t == u"dateTime") {
    set(zdb::ct_dateTime, zdb::datetimeValue);
  } else if (t == u"base64Binary" || t == u"hexBinary") {
    set(zdb::ct_blob, zdb::blobValue);
  }
}

// Field name to schema type, from every element and attribute declaration of the schema.
std::map<std::u16string, std::u16string> ReadSchemaTypes(const DOMDocument* schema) {
  // Declarations are keyed by bare field name, wherever they stand in the schema, so one name has
  // one type for all tables. The first one met is kept, and because the stack yields later
  // siblings first, the later of two sibling declarations counts.
  std::map<std::u16string, std::u16string> types;
  if (schema == nullptr || schema->getDocumentElement() == nullptr) return types;
  std::vector<const DOMNode*> stack{schema->getDocumentElement()};
  while (!stack.empty()) {
    const DOMNode* node = stack.back();
    stack.pop_back();
    if (node->getNodeType() == DOMNode::ELEMENT_NODE) {
      const auto* e = static_cast<const DOMElement*>(node);
      const std::u16string local = LocalName(Text(e->getNodeName()));
      if (local == u"element" || local == u"attribute") {
        const std::u16string name = Text(e->getAttribute(u"name"));
        const std::u16string type = Text(e->getAttribute(u"type"));
        // A declaration with its type written inline has no type attribute and is passed over, so
        // its column keeps the default type.
        if (!name.empty() && !type.empty()) types.emplace(name, type);
      }
    }
    for (const DOMNode* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
      stack.push_back(c);
    }
  }
  return types;
}

// One parser set up for plain reading, with its failures turned into error texts. The document and
// its nodes live only as long as this object, so callers copy out what they need or keep it in
// scope while they walk.
class Parser {
 public:
  Parser() {
    parser_.setValidationScheme(XercesDOMParser::Val_Never);
    // Without namespace handling a prefix is just part of the node name, so "x:row" and "row" are
    // different names to the table search.
    parser_.setDoNamespaces(false);
    limits_.apply(parser_);
    parser_.setErrorHandler(&errors_);
  }
  // The document, owned by the parser; null with a reason when it does not parse.
  DOMDocument* parse(const std::string& path, std::u16string& error) {
    // A failure to read the source and a fault in the XML itself arrive as unrelated exception
    // types, hence the separate handlers. Messages are copied into the error text before the
    // exception goes away.
    try {
      parser_.parse(path.c_str());
    } catch (const XMLException& e) {
      error = u"The file cannot be read: " + Text(e.getMessage());
      return nullptr;
    } catch (const SAXParseException& e) {
      error = u"The file is not well-formed XML: " + Text(e.getMessage());
      return nullptr;
    } catch (const DOMException& e) {
      error = u"The file cannot be read: " + Text(e.getMessage());
      return nullptr;
    } catch (...) {
      error = u"The file cannot be read";
      return nullptr;
    }
    DOMDocument* doc = parser_.getDocument();
    if (doc == nullptr || doc->getDocumentElement() == nullptr) {
      error = u"The file holds no document";
      return nullptr;
    }
    return doc;
  }

 private:
  plat::XmlParserLimits limits_;  // before the parser, which keeps a pointer to it
  XercesDOMParser parser_;
  HandlerBase errors_;  // throws on errors, so a broken file is reported, not half read
};

}  // namespace

// Exact, case-sensitive match, null when there is none. The result shares ownership, so the table
// stays valid for the caller even if this list goes away.
std::shared_ptr<const XmlTable> XmlTables::find(std::u16string_view name) const {
  for (const auto& t : tables) {
    if (t->name == name) return t;
  }
  return nullptr;
}

// Tables are appended to the given list, and a file that fails to parse leaves it unchanged.
// Example: two <row> siblings with fields under one parent give a table "row" with two rows. A
// document with no repeated records succeeds and adds no table.
bool LoadXmlTables(const std::string& xmlPath, const std::string& schemaPath, XmlTables& out,
                   std::u16string& error) {
  plat::EnsureXmlParserLibrary();
  bool ok = false;
  {
    std::map<std::u16string, std::u16string> schemaTypes;
    if (!schemaPath.empty()) {
      Parser schemaParser;
      std::u16string schemaError;
      const DOMDocument* schema = schemaParser.parse(schemaPath, schemaError);
      // A schema that was asked for but cannot be read fails the whole load, even when the data
      // file is good.
      if (schema == nullptr) {
        error = u"Schema: " + schemaError;
        return false;
      }
      // The types are copied as strings because the schema document dies with its parser at the
      // end of this block.
      schemaTypes = ReadSchemaTypes(schema);
    }
    Parser parser;
    const DOMDocument* doc = parser.parse(xmlPath, error);
    if (doc == nullptr) return false;

    // Which names repeat under one parent, in the order they are first met, and every
    // element of each name in document order (one walk: the parser's lists by name are
    // searched from the start on every length asked).
    std::vector<std::u16string> order;
    // Must be complete before any row is built: the field loop further down consults it to keep
    // rows of other tables out of the columns.
    std::set<std::u16string> tableNames;
    std::map<std::u16string, std::vector<const DOMElement*>> byName;
    std::vector<const DOMElement*> stack{doc->getDocumentElement()};
    while (!stack.empty()) {
      const DOMElement* parent = stack.back();
      stack.pop_back();
      // Counted afresh for each parent, so one <row> under each of two parents is not a
      // repetition.
      std::map<std::u16string, int> seen;
      std::vector<const DOMElement*> children;
      for (const DOMNode* c = parent->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
        if (c->getNodeType() != DOMNode::ELEMENT_NODE) continue;
        const auto* e = static_cast<const DOMElement*>(c);
        children.push_back(e);
        const std::u16string name = Text(e->getNodeName());
        byName[name].push_back(e);
        // The second sibling of a name is the one tested, and the insert keeps a name from being
        // listed twice. Once a name is a table, all its elements become rows, including those that
        // stand alone under another parent.
        if (++seen[name] == 2 && IsRecord(e) && tableNames.insert(name).second) {
          order.push_back(name);
        }
      }
      // Pushed in reverse so that the first child is popped first, which makes the walk go through
      // the branches from first to last.
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (HasElementChildren(*it)) stack.push_back(*it);
      }
    }

    for (const std::u16string& name : order) {
      auto table = std::make_shared<XmlTable>();
      table->name = name;
      std::map<std::u16string, size_t> columnIndex;
      // Gives a field's column number, creating the column at first sight. Columns therefore
      // follow the order in which fields are met across all records, not the schema's order.
      auto column = [&](const std::u16string& field) {
        auto [it, added] = columnIndex.emplace(field, table->columns.size());
        if (added) {
          XmlColumn c;
          c.name = field;
          if (auto t = schemaTypes.find(field); t != schemaTypes.end()) ApplyType(c, t->second);
          table->columns.push_back(c);
          // Earlier rows get an empty cell for the new column. Records with a, b and then a, c end
          // as columns a, b, c with the rows (a, b, null) and (a, null, c).
          for (auto& row : table->rows) row.emplace_back();
        }
        return it->second;
      };
      for (const DOMElement* record : byName[name]) {
        table->rows.emplace_back(table->columns.size());
        auto set = [&](const std::u16string& field, std::u16string value) {
          // Must come before the row is taken, as a new column may still lengthen the rows.
          const size_t at = column(field);
          auto& row = table->rows.back();
          if (row.size() < table->columns.size()) row.resize(table->columns.size());
          // The first value of a field wins within a record. Attributes are set before child
          // elements, so an attribute hides a child of the same name.
          if (!row[at]) {
            // Keeps the longest stored value of the column, counted in UTF-16 units. It has to be
            // measured before the value is moved into the row.
            table->columns[at].bytes =
                std::max<uint32_t>(table->columns[at].bytes, static_cast<uint32_t>(value.size()));
            row[at] = std::move(value);
          }
        };
        if (const DOMNamedNodeMap* attributes = record->getAttributes()) {
          for (XMLSize_t a = 0; a < attributes->getLength(); ++a) {
            const DOMNode* attr = attributes->item(a);
            set(Text(attr->getNodeName()), Text(attr->getNodeValue()));
          }
        }
        for (const DOMNode* c = record->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
          // A child that has elements of its own is structure and not a value, so it makes no
          // column here. A present but empty child yields an empty text, while an absent one
          // leaves the cell null.
          if (c->getNodeType() != DOMNode::ELEMENT_NODE || HasElementChildren(c)) continue;
          // A row of another table is never a field, even when it holds only attributes.
          const std::u16string field = Text(c->getNodeName());
          if (tableNames.count(field) != 0) continue;
          set(field, Text(c->getTextContent()));
        }
      }
      for (auto& row : table->rows) row.resize(table->columns.size());
      out.tables.push_back(std::move(table));
    }
    ok = true;
  }
  return ok;
}

namespace {

// Accepts surrounding blanks and a leading plus sign, neither of which from_chars takes by itself.
// The rest must be used up completely and fit the type, so " +42 " gives 42 while "42x", an empty
// text and an out-of-range number fail.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r')) ++begin;
  while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
  if (begin < end && *begin == '+') ++begin;
  auto [p, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && p == end && begin != end;
}

// "yyyy-mm-dd" (month counted from 0 on the bus) and "hh:mm:ss[.fff]" (milliseconds).
bool ParseDate(const std::string& t, zdb::datetime_value& v) {
  int y = 0, m = 0, d = 0;
  if (std::sscanf(t.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31) {
    return false;
  }
  // "2024-03-15" becomes year 2024, month 2, day 15. Whatever follows the day is ignored, and the
  // time is reset to midnight, so a caller wanting both parts must parse the date first.
  v.year = static_cast<CORBA::Short>(y);
  v.month = static_cast<CORBA::Short>(m - 1);
  v.day = static_cast<CORBA::Short>(d);
  v.time = 0;
  return true;
}

// "10:20:30.5" gives (36000 + 1200) * 1000 + 30500 = 37230500. Seconds below 61 are let through,
// which leaves room for a leap second. On failure the output keeps its old value.
bool ParseTime(const std::string& t, CORBA::Long& ms) {
  int h = 0, mi = 0;
  double s = 0;
  if (std::sscanf(t.c_str(), "%d:%d:%lf", &h, &mi, &s) != 3 || h < 0 || h > 23 || mi < 0 ||
      mi > 59 || s < 0 || s >= 61) {
    return false;
  }
  ms = static_cast<CORBA::Long>((h * 3600 + mi * 60) * 1000 + std::llround(s * 1000));
  return true;
}

// Collects six bits per character and emits a byte whenever eight are there. "TQ==" gives 19 and
// 16, so the buffer holds 1232 with 12 bits; shifting right by 4 yields 77, the letter M, and the
// 4 spare bits are dropped. Padding and blanks are skipped, any other foreign character fails the
// whole value, and the output is filled only on success.
bool ParseBase64(const std::string& text, zdb::SeqOctet& out) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<unsigned char> bytes;
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    const size_t at = alphabet.find(c);
    if (at == std::string::npos) return false;
    buffer = (buffer << 6) | static_cast<uint32_t>(at);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
    }
  }
  out.length(static_cast<CORBA::ULong>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) out[static_cast<CORBA::ULong>(i)] = bytes[i];
  return true;
}

// Joins surrogate pairs as Narrow does, but stores each code point as one wide character, which
// relies on the 32-bit wchar_t of Unix-like platforms.
std::wstring Wide(const std::u16string& text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}

}  // namespace

// Never reports an error: a missing cell and a text that does not fit its column's kind both come
// out as null. Each case sets the value only after its parse has succeeded, and the check at the
// end turns the failures into null.
zdb::datum_value ToDatum(const XmlColumn& column, const std::optional<std::u16string>& text) {
  zdb::datum_value datum;
  if (!text) {
    datum.null(true);
    return datum;
  }
  const std::string t = Narrow(*text);
  bool ok = true;
  switch (column.kind) {
    case zdb::ct_int32s: {
      CORBA::Long v = 0;
      if ((ok = ParseNumber(t, v))) datum.s32(v);
      break;
    }
    case zdb::ct_int32u: {
      // An unsigned value travels in the signed field with the same bits.
      uint32_t v = 0;
      // 4000000000 is sent as -294967296, and the receiver gets the original back by reading the
      // same bits as unsigned.
      if ((ok = ParseNumber(t, v))) datum.u32(static_cast<CORBA::Long>(v));
      break;
    }
    case zdb::ct_number: {
      double v = 0;
      if ((ok = ParseNumber(t, v))) datum.number(v);
      break;
    }
    case zdb::ct_boolean:
      // Only these four spellings count, in lower case and without blanks around them.
      ok = t == "true" || t == "false" || t == "1" || t == "0";
      if (ok) datum._cxx_bool(t == "true" || t == "1");
      break;
    case zdb::ct_date: {
      zdb::datetime_value v{};
      if ((ok = ParseDate(t, v))) datum.date(v);
      break;
    }
    case zdb::ct_time: {
      zdb::datetime_value v{};
      v.year = v.month = v.day = 0;
      if ((ok = ParseTime(t, v.time))) datum.time(v);
      break;
    }
    case zdb::ct_dateTime: {
      zdb::datetime_value v{};
      const size_t tee = t.find('T');
      // The date goes first because ParseDate clears the time that ParseTime then fills. Without a
      // "T" the whole text is taken as a date and the value stands for midnight.
      ok = ParseDate(t.substr(0, tee), v) &&
           (tee == std::string::npos || ParseTime(t.substr(tee + 1), v.time));
      if (ok) datum.datetime(v);
      break;
    }
    case zdb::ct_blob: {
      zdb::SeqOctet bytes;
      if ((ok = ParseBase64(t, bytes))) datum.blob(bytes);
      break;
    }
    // Kinds without a conversion above travel as text, which cannot fail.
    default:
      datum.text(Wide(*text).c_str());
      break;
  }
  if (!ok) datum.null(true);
  return datum;
}

std::optional<std::string> LocalPathOf(std::u16string_view address) {
  std::u16string a(address);
  while (!a.empty() && (a.front() == u' ' || a.front() == u'\t')) a.erase(a.begin());
  const size_t scheme = a.find(u"://");
  // A plain path is returned without percent decoding, so a file whose name really contains "%20"
  // can still be named.
  if (scheme == std::u16string::npos) return Narrow(a);
  std::u16string name = a.substr(0, scheme);
  for (char16_t& c : name) c = static_cast<char16_t>(c < 128 ? std::tolower(c) : c);
  if (name != u"file") return std::nullopt;
  std::u16string path = a.substr(scheme + 3);
  if (!path.empty() && path.front() != u'/') {
    // "file://host/path": only the local host is reachable.
    const size_t slash = path.find(u'/');
    if (slash == std::u16string::npos) return std::nullopt;
    path = path.substr(slash);
  }
  // Percent escapes ("%20") as an address writes them.
  std::string narrow = Narrow(path);
  // Decoding works on UTF-8 bytes, so "%C3%A9" rebuilds the two bytes of one accented letter. A
  // percent sign without two hex digits after it is copied as it stands.
  std::string decoded;
  for (size_t i = 0; i < narrow.size(); ++i) {
    if (narrow[i] == '%' && i + 2 < narrow.size() && std::isxdigit(static_cast<unsigned char>(narrow[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(narrow[i + 2]))) {
      decoded.push_back(static_cast<char>(std::stoi(narrow.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      decoded.push_back(narrow[i]);
    }
  }
  return decoded;
}

}  // namespace dataserver
