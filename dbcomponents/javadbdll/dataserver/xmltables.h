// XML documents seen as tables: an element that repeats under a parent is a row of the table
// named after it; its attributes and its leaf child elements are the fields. A schema beside
// the document gives the fields their types; without one every field is text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zuv.hh"

namespace dataserver {

struct XmlColumn {
  std::u16string name;
  ZUV::ZUVdbdll::col_type kind = ZUV::ZUVdbdll::ct_string;  // how a value travels in a row
  ZUV::ZUVdbdll::DbValueType type = ZUV::ZUVdbdll::stringValue;  // the field type reported
  uint32_t bytes = 0;  // the widest value seen, in characters
};

struct XmlTable {
  std::u16string name;
  std::vector<XmlColumn> columns;
  std::vector<std::vector<std::optional<std::u16string>>> rows;  // nothing: the row lacks it
};

struct XmlTables {
  std::vector<std::shared_ptr<const XmlTable>> tables;
  std::shared_ptr<const XmlTable> find(std::u16string_view name) const;
};

// Reads the document (and the schema when a path is given). False with a reason on failure.
bool LoadXmlTables(const std::string& xmlPath, const std::string& schemaPath, XmlTables& out,
                   std::u16string& error);

// One value of a column in its travelling form; null when the text does not read as the type.
ZUV::ZUVdbdll::datum_value ToDatum(const XmlColumn& column,
                                   const std::optional<std::u16string>& text);

// A local path from a file address ("file:///a/b.xml" or a plain path); nothing for any other
// scheme (there is no network to fetch from).
std::optional<std::string> LocalPathOf(std::u16string_view address);

}  // namespace dataserver
