// The cubes a file-based OLAP server offers, read from an XML catalogue:
//
//   <olap browse="SERVER=Main;CUBE=Sales;USER=u;PWD=p">
//     <server name="Main" user="u" password="p">
//       <cube name="Sales">
//         <dimension name="Time">
//           <hierarchy name="Time">
//             <level name="Year"/> <level name="Month"/>
//             <member name="2001" caption="2001" long="Year 2001">
//               <member name="2001-01" caption="January" long="January 2001"/>
//             </member>
//           </hierarchy>
//         </dimension>
//       </cube>
//     </server>
//   </olap>
//
// A member's name (unique within its hierarchy) defaults to its caption, its long name to the
// caption. A member's depth is its nesting: the members of the first level have depth 1.
// The root's "browse" attribute is the connection the browser picks; without it nothing is
// picked.
//
// Which file: $VANTA_OLAP_CATALOG, else the registry value "Catalog" under
// HKLM "Software\Norvane\Suite 11.0\Vanta Reports\OLAP".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace olapprovider {

struct Member {
  std::u16string name;
  std::u16string caption;
  std::u16string longName;
  int32_t depth = 0;
  const Member* parent = nullptr;
  std::vector<std::unique_ptr<Member>> children;
};

struct Hierarchy {
  std::u16string name;
  std::vector<std::u16string> levels;
  std::vector<std::unique_ptr<Member>> roots;
  std::map<std::u16string, const Member*> byName;
  std::vector<std::vector<const Member*>> byDepth;  // [depth - 1], in document order
};

struct Dimension {
  std::u16string name;
  std::vector<std::shared_ptr<const Hierarchy>> hierarchies;
};

struct Cube {
  std::u16string name;
  std::vector<Dimension> dimensions;
};

struct Server {
  std::u16string name;
  std::u16string user;
  std::u16string password;
  std::vector<std::shared_ptr<const Cube>> cubes;
};

struct Catalog {
  std::u16string browse;
  std::vector<Server> servers;
};

// Reads the catalogue file again on every call, so a test may change it; null when it cannot
// be read.
std::shared_ptr<const Catalog> LoadCatalog();
std::shared_ptr<const Catalog> LoadCatalogFile(const std::string& path);

}  // namespace olapprovider
