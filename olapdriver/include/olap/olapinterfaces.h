// The interfaces of the OLAP components the driver calls: the connection-string parser, the
// connection browser, the OLAP connection and the view, with the objects they hand out while
// the driver walks a cube. Each operation is a virtual function; the number in front of each
// is its position in the interface's table (0 to 2 are IUnknown's), kept so that the order of
// the calls can be read against the components' own documentation.
//
// Conventions: a negative result is a failure; every object handed out carries a reference
// the receiver releases; every BSTR handed out is the receiver's to free; collections count
// their items from 1.
#pragma once

#include "com/com.h"

namespace olap {

constexpr CLSID CLSID_ConnectionStringParser = MakeGuid("{9B1091B4-0887-49FD-9084-710CB1855E8C}");
constexpr IID IID_IConnectionStringParser = MakeGuid("{978604E3-14A6-44C1-A2C8-30C9FECA2ECA}");
constexpr CLSID CLSID_ConnectionBrowser = MakeGuid("{51F1E32F-A9A1-4C8F-AF30-0888FE6C8037}");
constexpr IID IID_IConnectionBrowser = MakeGuid("{A176ED70-CE3B-4BD9-91C2-1CDB4D85F941}");
constexpr CLSID CLSID_OlapConnection = MakeGuid("{4A020515-83D8-4705-883A-561E174F4090}");
constexpr IID IID_IOlapConnection = MakeGuid("{DC118B9C-CC57-4458-8F54-314E78230198}");
constexpr CLSID CLSID_OlapView = MakeGuid("{414C861C-DC4C-475B-81EC-F6A93ABDA0B5}");
constexpr IID IID_IOlapView = MakeGuid("{23639419-7DAE-4E60-B0BD-C4F9349FEE63}");

// ---- Connection strings ------------------------------------------------------------------
class IConnectionProperty : public IUnknown {
 public:
  /* 8 */ virtual HRESULT getValue(BSTR* value) = 0;
  /* 9 */ virtual HRESULT setValue(BSTR value) = 0;
};

class IConnectionProperties : public IUnknown {
 public:
  /* 9 */ virtual HRESULT find(VARIANT name, IConnectionProperty** property) = 0;
};

class IConnectionStringParser : public IUnknown {
 public:
  /* 10 */ virtual HRESULT getConnectionString(BSTR* text) = 0;
  /* 11 */ virtual HRESULT setConnectionString(BSTR text) = 0;
  /* 18 */ virtual HRESULT getProperties(IConnectionProperties** properties) = 0;
};

class IPickedConnection : public IUnknown {
 public:
  /* 10 */ virtual HRESULT getConnectionString(BSTR* text) = 0;
};

class IConnectionBrowser : public IUnknown {
 public:
  /* 7 */ virtual HRESULT pick(int32_t flags) = 0;
  /* 8 */ virtual HRESULT getPicked(IPickedConnection** connection) = 0;
};

class IOlapConnection : public IUnknown {
 public:
  /* 14 */ virtual HRESULT open(VARIANT connectionString, int32_t mode) = 0;
  /* 15 */ virtual HRESULT close() = 0;
};

// ---- Members and levels ------------------------------------------------------------------
class IMemberLevel : public IUnknown {
 public:
  /* 13 */ virtual HRESULT depth(int32_t* depth) = 0;
};

class IMember : public IUnknown {
 public:
  /* 7 */ virtual HRESULT parent(IMember** parent) = 0;
  /* 14 */ virtual HRESULT level(IMemberLevel** level) = 0;
  /* 16 */ virtual HRESULT caption(BSTR* text) = 0;
  /* 19 */ virtual HRESULT longName(BSTR* text) = 0;
};

class IMemberCursor : public IUnknown {
 public:
  /* 9 */ virtual HRESULT endAfterNext(int16_t* flag) = 0;  // -1 past the last member
  /* 14 */ virtual HRESULT toNext() = 0;
  /* 15 */ virtual HRESULT toFirst() = 0;
  /* 21 */ virtual HRESULT currentName(BSTR* name) = 0;
  /* 32 */ virtual HRESULT toLast() = 0;
  /* 33 */ virtual HRESULT toPrevious() = 0;
  /* 34 */ virtual HRESULT endAfterPrevious(int16_t* flag) = 0;  // -1 before the first
};

class IMemberSource : public IUnknown {
 public:
  /* 8 */ virtual HRESULT cursor(IMemberCursor** cursor) = 0;
};

class IMemberSet : public IUnknown {
 public:
  /* 13 */ virtual HRESULT source(IMemberSource** source) = 0;
};

class ILevel : public IUnknown {
 public:
  /* 11 */ virtual HRESULT members(int32_t mode, IMemberSet** members) = 0;
};

class ILevelCollection : public IUnknown {
 public:
  /* 7 */ virtual HRESULT item(VARIANT index, ILevel** level) = 0;
  /* 8 */ virtual HRESULT count(int32_t* count) = 0;
};

// What a table of the driver stands on: a dimension's default hierarchy or a hierarchy.
class ITableObject : public IUnknown {
 public:
  /* 12 */ virtual HRESULT memberByName(BSTR name, IMember** member) = 0;
  /* 13 */ virtual HRESULT levels(ILevelCollection** levels) = 0;
};

// ---- Dimensions and hierarchies ----------------------------------------------------------
class IHierarchy : public ITableObject {
 public:
  /* 8 */ virtual HRESULT name(BSTR* name) = 0;
};

class IHierarchyCollection : public IUnknown {
 public:
  /* 7 */ virtual HRESULT count(int32_t* count) = 0;
  /* 8 */ virtual HRESULT item(VARIANT index, IHierarchy** hierarchy) = 0;
};

class IDimension : public IUnknown {
 public:
  /* 7 */ virtual HRESULT name(BSTR* name) = 0;
  /* 12 */ virtual HRESULT hierarchies(IHierarchyCollection** hierarchies) = 0;
};

class IDimensionCollection : public IUnknown {
 public:
  /* 8 */ virtual HRESULT count(int32_t* count) = 0;
  /* 9 */ virtual HRESULT item(VARIANT index, IDimension** dimension) = 0;
};

// ---- The view and its groupings ----------------------------------------------------------
class ICubeSchema : public IUnknown {
 public:
  /* 35 */ virtual HRESULT dimensions(IDimensionCollection** dimensions) = 0;
};

class ICube : public IUnknown {
 public:
  /* 11 */ virtual HRESULT schema(ICubeSchema** schema) = 0;
};

class ICubeEntry : public IUnknown {
 public:
  /* 7 */ virtual HRESULT cube(ICube** cube) = 0;
};

class ICubeCollection : public IUnknown {
 public:
  /* 9 */ virtual HRESULT item(VARIANT index, ICubeEntry** entry) = 0;
};

class IGroupingEntry : public IUnknown {
 public:
  /* 7 */ virtual HRESULT object(IDimension** object) = 0;
  /* 14 */ virtual HRESULT tableObject(ITableObject** table) = 0;
};

// A grouping lists entries and, for the cube grouping, leads to the cube.
class IGrouping : public IUnknown {
 public:
  /* 8 */ virtual HRESULT count(int32_t* count) = 0;
  /* 8 */ virtual HRESULT cubes(ICubeCollection** cubes) = 0;
  /* 9 */ virtual HRESULT item(VARIANT index, IGroupingEntry** entry) = 0;
};

class IGroupingItem : public IUnknown {
 public:
  /* 8 */ virtual HRESULT grouping(IGrouping** grouping) = 0;
};

class IGroupingCollection : public IUnknown {
 public:
  /* 9 */ virtual HRESULT item(VARIANT index, IGroupingItem** item) = 0;
};

class IOlapView : public IUnknown {
 public:
  /* 9 */ virtual HRESULT attach(VARIANT connection, int32_t a, int32_t b, VARIANT reserved,
                                 int32_t c) = 0;
  /* 10 */ virtual HRESULT getConnection(IUnknown** connection) = 0;
  /* 14 */ virtual HRESULT groupings(IGroupingCollection** groupings) = 0;
  /* 16 */ virtual HRESULT detach(IUnknown** previous) = 0;
  /* 21 */ virtual HRESULT setName(BSTR name) = 0;
};

}  // namespace olap
