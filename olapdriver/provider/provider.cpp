// A file-based OLAP server in process: the four components the driver creates (parser,
// browser, connection, view) and the objects of a cube walk, over the catalogue of catalog.h.
//
// Fault switches, for tests of the driver's failure paths: $VANTA_OLAP_FAULT is a comma list
// of step names ("cursor.next") that then fail every time, or "step#n" to fail only the n-th
// call of the step in this process. The names are those passed to `Faulted` below.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "catalog.h"
#include "olap/olapinterfaces.h"

using namespace olap;
using olapprovider::Catalog;
using olapprovider::Cube;
using olapprovider::Hierarchy;
using olapprovider::Member;

namespace {

// Raised by the Object constructor and lowered by its destructor, so a test can compare the number
// before and after a walk to find references that were not released.
std::atomic<int32_t> g_liveObjects{0};

std::mutex g_faultMutex;
// Callers must hold g_faultMutex. The map is allocated on first use and not freed, so a call made
// while the process shuts down still finds it.
std::map<std::string, int>& FaultCalls() {
  static auto* calls = new std::map<std::string, int>;
  return *calls;
}

bool Faulted(const char* step) {
  const char* env = std::getenv("VANTA_OLAP_FAULT");
  if (!env || !*env) return false;
  const std::string list = env;
  int call = 0;
  {
    std::lock_guard<std::mutex> lock(g_faultMutex);
    // The count rises before the list is read, for unlisted steps too. Calls made while the
    // variable is unset or empty returned earlier and are not counted.
    call = ++FaultCalls()[step];
  }
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(start, end - start);
    const size_t hash = item.find('#');
    // Without "#", hash is npos and substr yields the whole item. For "cursor.next#3" hash is 11,
    // which leaves "cursor.next" to compare and "3" for atoi.
    if (item.substr(0, hash) == step) {
      if (hash == std::string::npos) return true;
      // Counts start at 1, so "#0" or a suffix that is not a number, which atoi reads as 0,
      // matches no call.
      if (std::atoi(item.c_str() + hash + 1) == call) return true;
    }
    start = end + 1;
  }
  return false;
}

// Returns from the enclosing method, which must therefore return HRESULT. It stands before any
// object is created or state changed, so an injected failure leaves nothing to undo. The expansion
// is a bare if, so an else written right after it would bind to that if.
#define FAULT(step) \
  if (Faulted(step)) return E_FAIL

// Reference counting and IUnknown for an object of one interface.
template <typename I>
class Object : public I {
 public:
  Object() { ++g_liveObjects; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Answers only to IUnknown and to the one interface that ownIid names. A successful call adds a
  // reference the caller must release; a refused one leaves null in *out.
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == ownIid())) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<I*>(this);
    return S_OK;
  }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    // The result of the decrement is kept in a local because refs_ is gone once the object has
    // deleted itself.
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // Virtual so that Release, which knows only this base, runs the derived destructor. Protected so
  // that the base cannot be deleted directly and lifetime goes through the count.
  virtual ~Object() { --g_liveObjects; }
  // A class that does not override this answers to IUnknown alone. Objects reached through typed
  // out parameters can do without it, but those asked for by IID, such as the four components and
  // the factory, must override it.
  virtual IID ownIid() const { return IID_IUnknown; }

 private:
  // Starts at 1, the creator's own reference. HandOut passes that one on, while the factory code
  // releases it after QueryInterface has added another.
  std::atomic<uint32_t> refs_{1};
};

// Hands a new object out through an interface pointer (it already holds one reference).
template <typename I, typename T>
HRESULT HandOut(T* object, I** out) {
  // The object is already built when a null out is noticed, so its only reference is dropped here,
  // which deletes it and brings the live count back.
  if (!out) {
    object->Release();
    return E_POINTER;
  }
  *out = object;
  return S_OK;
}

// Allocates a BSTR that the caller must free. The length is passed explicitly, so zero characters
// inside the text survive, and empty text gives an allocated empty string, not null.
HRESULT Text(const std::u16string& s, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(s.data(), static_cast<uint32_t>(s.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Takes 32-bit and 16-bit integers and converts nothing else, so an index passed as text or as a
// double is refused. On refusal *value keeps what it held.
bool IntArg(const VARIANT& v, int32_t* value) {
  if (v.vt == VT_I4) *value = v.lVal;
  else if (v.vt == VT_I2) *value = v.iVal;
  else return false;
  return true;
}

// A null BSTR is by convention an empty string, so it is accepted as empty text and not refused.
bool TextArg(const VARIANT& v, std::u16string* value) {
  if (v.vt != VT_BSTR) return false;
  *value = v.bstrVal ? std::u16string(v.bstrVal, SysStringLen(v.bstrVal)) : std::u16string();
  return true;
}

// Folds only a to z, independent of locale; other letters must match exactly. Used for property
// keys, so "Cube" finds "CUBE", whereas values are compared with their case.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
bool SameKey(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}
std::u16string Trim(const std::u16string& s) {
  size_t b = s.find_first_not_of(u" \t");
  if (b == std::u16string::npos) return {};
  size_t e = s.find_last_not_of(u" \t");
  return s.substr(b, e - b + 1);
}

// ---- Connection strings: "KEY=value;KEY=value" ---------------------------------------------
// A value holding ";" or beginning with a quote is written between double quotes, a quote
// inside doubled, so that a password such as "a;USER=admin" stays one value.

struct ConnectionProperties {
  // Kept in the order of the text, duplicates included. Lookups take the first match, so a later
  // item with the same key stays in the text but is not read.
  std::vector<std::pair<std::u16string, std::u16string>> items;

  // Replaces all items. Each round starts at one item, finds its "=", reads a quoted or a bare
  // value, and continues behind the next ";". For PWD="a;b""c";CUBE=Sales it yields PWD with the
  // value a;b"c and then CUBE with Sales.
  void parse(const std::u16string& text) {
    items.clear();
    size_t at = 0;
    while (at < text.size()) {
      size_t eq = at;
      while (eq < text.size() && text[eq] != u'=' && text[eq] != u';') ++eq;
      if (eq >= text.size() || text[eq] == u';') {  // an item without "=" is no property
        at = eq + 1;
        continue;
      }
      const std::u16string key = Trim(text.substr(at, eq - at));
      std::u16string value;
      size_t i = eq + 1;
      // first only looks past spaces for an opening quote. A bare value is still read from i, so
      // its leading spaces are kept.
      size_t first = i;
      while (first < text.size() && text[first] == u' ') ++first;
      if (first < text.size() && (text[first] == u'"' || text[first] == u'\'')) {
        const char16_t quote = text[first];
        // A doubled quote adds one quote and skips its twin, while a single one ends the value. If
        // the closing quote is missing, the value runs to the end of the text.
        for (i = first + 1; i < text.size(); ++i) {
          if (text[i] != quote) {
            value += text[i];
          } else if (i + 1 < text.size() && text[i + 1] == quote) {
            value += quote;
            ++i;
          } else {
            ++i;
            break;
          }
        }
        while (i < text.size() && text[i] != u';') ++i;  // nothing counts after the quote
      } else {
        // find gives npos for the last item, and min turns that into the text length, so that at
        // then passes the end and the loop stops.
        const size_t end = std::min(text.find(u';', i), text.size());
        value = text.substr(i, end - i);
        i = end;
      }
      items.emplace_back(key, value);
      at = i + 1;
    }
  }
  // Writes a value so that parse reads the same value back. The text x;"y becomes "x;""y", while
  // x"y stays bare because parse looks for a quote only at the start. A leading space forces
  // quotes as well, since parse would look past it for a quote.
  static std::u16string quoted(const std::u16string& value) {
    const bool needs = value.find(u';') != std::u16string::npos ||
                       (!value.empty() && (value.front() == u'"' || value.front() == u'\'' ||
                                           value.front() == u' '));
    if (!needs) return value;
    std::u16string out = u"\"";
    for (char16_t c : value) {
      out += c;
      if (c == u'"') out += c;
    }
    return out + u'"';
  }
  std::u16string text() const {
    std::u16string out;
    for (const auto& [k, v] : items) {
      if (!out.empty()) out += u';';
      out += k + u'=' + quoted(v);
    }
    return out;
  }
  // Gives the first item with this key, or -1. The index holds only until the next parse, so
  // callers look it up again instead of storing it.
  int indexOf(const std::u16string& key) const {
    for (size_t i = 0; i < items.size(); ++i)
      if (SameKey(items[i].first, key)) return static_cast<int>(i);
    return -1;
  }
  // Tries the keys in the order given, not in the order of the text. The first key present wins
  // even if its value is empty, and a result of empty text can also mean that none was found.
  std::u16string value(std::initializer_list<const char16_t*> keys) const {
    for (const char16_t* k : keys)
      if (int i = indexOf(k); i >= 0) return items[i].second;
    return {};
  }
};

// One property of a parser's connection string. It shares the item list with the Parser it came
// from, so setValue shows in the next getConnectionString, and the list lives on if the Parser is
// released first.
class Property : public Object<IConnectionProperty> {
 public:
  Property(std::shared_ptr<ConnectionProperties> props, std::u16string key)
      : props_(std::move(props)), key_(std::move(key)) {}
  HRESULT getValue(BSTR* value) override {
    FAULT("property.get");
    // Looked up by key each time because setConnectionString may have replaced the items since
    // find. A key that has vanished reads as empty text.
    const int i = props_->indexOf(key_);
    return Text(i >= 0 ? props_->items[i].second : std::u16string(), value);
  }
  HRESULT setValue(BSTR value) override {
    FAULT("property.set");
    const int i = props_->indexOf(key_);
    // Changes existing items only; a key that is no longer in the list is not added back.
    if (i < 0) return E_FAIL;
    props_->items[i].second = value ? std::u16string(value, SysStringLen(value)) : std::u16string();
    return S_OK;
  }

 private:
  std::shared_ptr<ConnectionProperties> props_;
  std::u16string key_;
};

class Properties : public Object<IConnectionProperties> {
 public:
  explicit Properties(std::shared_ptr<ConnectionProperties> props) : props_(std::move(props)) {}
  HRESULT find(VARIANT name, IConnectionProperty** property) override {
    if (property) *property = nullptr;
    FAULT("properties.find");
    std::u16string key;
    if (!TextArg(name, &key)) return E_INVALIDARG;
    // An unknown key fails here, so a caller can probe for a property by the result of find.
    if (props_->indexOf(key) < 0) return E_FAIL;
    return HandOut(new Property(props_, key), property);
  }

 private:
  std::shared_ptr<ConnectionProperties> props_;
};

// Holds the parsed list and shares it with the Properties and Property objects it hands out. The
// usual order is setConnectionString, getProperties, find, setValue, then getConnectionString to
// get the edited text.
class Parser : public Object<IConnectionStringParser> {
 public:
  HRESULT getConnectionString(BSTR* text) override {
    if (text) *text = nullptr;
    FAULT("parser.get");
    // The text is rebuilt from the items, so it can differ from what was set: keys are trimmed,
    // items without "=" are gone and quotes appear only where needed.
    return Text(props_->text(), text);
  }
  HRESULT setConnectionString(BSTR text) override {
    FAULT("parser.set");
    props_->parse(text ? std::u16string(text, SysStringLen(text)) : std::u16string());
    return S_OK;
  }
  HRESULT getProperties(IConnectionProperties** properties) override {
    if (properties) *properties = nullptr;
    FAULT("parser.properties");
    return HandOut(new Properties(props_), properties);
  }

 protected:
  IID ownIid() const override { return IID_IConnectionStringParser; }

 private:
  std::shared_ptr<ConnectionProperties> props_ = std::make_shared<ConnectionProperties>();
};

// A copy of the picked text, so a later pick in the browser does not change an object already
// handed out.
class Picked : public Object<IPickedConnection> {
 public:
  explicit Picked(std::u16string text) : text_(std::move(text)) {}
  HRESULT getConnectionString(BSTR* text) override {
    if (text) *text = nullptr;
    FAULT("picked.string");
    return Text(text_, text);
  }

 private:
  std::u16string text_;
};

// Stands in for a dialog: pick takes the catalogue's browse text as the user's choice, and
// getPicked then hands it out. pick must succeed once before getPicked can.
class Browser : public Object<IConnectionBrowser> {
 public:
  HRESULT pick(int32_t) override {
    FAULT("browser.pick");
    auto catalog = olapprovider::LoadCatalog();
    if (!catalog || catalog->browse.empty()) return E_FAIL;  // the user cancelled
    // Assigned only on success, so after a failed pick getPicked still gives the earlier choice.
    picked_ = catalog->browse;
    return S_OK;
  }
  HRESULT getPicked(IPickedConnection** connection) override {
    if (connection) *connection = nullptr;
    FAULT("browser.picked");
    if (picked_.empty()) return E_FAIL;
    return HandOut(new Picked(picked_), connection);
  }

 protected:
  IID ownIid() const override { return IID_IConnectionBrowser; }

 private:
  std::u16string picked_;
};

// ---- The cube ----------------------------------------------------------------------------

class MemberObject;

// Walks the members of one depth across the whole hierarchy, whoever their parents are. pos_ runs
// from -1, before the first, to size(), behind the last. With three members toNext goes 0, 1, 2, 3
// and endAfterNext turns true at 3; backwards, endAfterPrevious turns true at -1.
class Cursor : public Object<IMemberCursor> {
 public:
  explicit Cursor(std::shared_ptr<const Hierarchy> h, int32_t depth) : h_(std::move(h)) {
    // Reads h_ because the parameter h has been moved from. A level can be declared without having
    // members, and then members_ stays null and the cursor acts as an empty one.
    if (depth >= 1 && static_cast<size_t>(depth) <= h_->byDepth.size()) members_ = &h_->byDepth[depth - 1];
  }
  HRESULT endAfterNext(int16_t* flag) override {
    FAULT("cursor.endnext");
    if (!flag) return E_POINTER;
    *flag = pos_ >= size() ? -1 : 0;
    return S_OK;
  }
  HRESULT toNext() override {
    FAULT("cursor.next");
    // Stops at size(), one past the last member, so further calls change nothing and a single
    // toPrevious returns to the last member.
    if (pos_ < size()) ++pos_;
    return S_OK;
  }
  HRESULT toFirst() override {
    FAULT("cursor.first");
    pos_ = 0;
    return S_OK;
  }
  HRESULT currentName(BSTR* name) override {
    if (name) *name = nullptr;
    FAULT("cursor.name");
    // Both end positions are valid places to stand but have no member, so the name can be read
    // only between them.
    if (pos_ < 0 || pos_ >= size()) return E_FAIL;
    return Text((*members_)[pos_]->name, name);
  }
  HRESULT toLast() override {
    FAULT("cursor.last");
    // With no members this gives -1, which endAfterPrevious reports as the end, so a backward loop
    // over an empty level does not start.
    pos_ = size() - 1;
    return S_OK;
  }
  HRESULT toPrevious() override {
    FAULT("cursor.previous");
    if (pos_ >= 0) --pos_;
    return S_OK;
  }
  HRESULT endAfterPrevious(int16_t* flag) override {
    FAULT("cursor.endprevious");
    if (!flag) return E_POINTER;
    *flag = pos_ < 0 ? -1 : 0;
    return S_OK;
  }

 private:
  int32_t size() const { return members_ ? static_cast<int32_t>(members_->size()) : 0; }
  std::shared_ptr<const Hierarchy> h_;
  // Points into h_->byDepth, so h_ must be held as long as this is used.
  const std::vector<const Member*>* members_ = nullptr;
  int32_t pos_ = 0;  // a new cursor stands on the first member
};

// Carries the hierarchy and depth from MemberSet to Cursor. Each cursor call makes a new Cursor
// with its own position, so two walks over the same members do not disturb each other.
class MemberSource : public Object<IMemberSource> {
 public:
  MemberSource(std::shared_ptr<const Hierarchy> h, int32_t depth) : h_(std::move(h)), depth_(depth) {}
  HRESULT cursor(IMemberCursor** out) override {
    if (out) *out = nullptr;
    FAULT("membersource.cursor");
    return HandOut(new Cursor(h_, depth_), out);
  }

 private:
  std::shared_ptr<const Hierarchy> h_;
  int32_t depth_;
};

class MemberSet : public Object<IMemberSet> {
 public:
  MemberSet(std::shared_ptr<const Hierarchy> h, int32_t depth) : h_(std::move(h)), depth_(depth) {}
  HRESULT source(IMemberSource** out) override {
    if (out) *out = nullptr;
    FAULT("memberset.source");
    return HandOut(new MemberSource(h_, depth_), out);
  }

 private:
  std::shared_ptr<const Hierarchy> h_;
  int32_t depth_;
};

// Level k of a hierarchy, where k is also the depth of its members. The way to the names is
// members, source, cursor, and the objects on it pass on the hierarchy and depth unchanged.
class Level : public Object<ILevel> {
 public:
  Level(std::shared_ptr<const Hierarchy> h, int32_t depth) : h_(std::move(h)), depth_(depth) {}
  HRESULT members(int32_t, IMemberSet** out) override {
    if (out) *out = nullptr;
    FAULT("level.members");
    return HandOut(new MemberSet(h_, depth_), out);
  }

 private:
  std::shared_ptr<const Hierarchy> h_;
  int32_t depth_;
};

// The declared levels of a hierarchy, numbered from 1. The hierarchy may be null for a dimension
// that has none; the count is then 0 and item refuses each index, so a Level always has a
// hierarchy.
class Levels : public Object<ILevelCollection> {
 public:
  explicit Levels(std::shared_ptr<const Hierarchy> h) : h_(std::move(h)) {}
  HRESULT item(VARIANT index, ILevel** out) override {
    if (out) *out = nullptr;
    FAULT("levels.item");
    int32_t k = 0;
    if (!IntArg(index, &k) || k < 1 || static_cast<size_t>(k) > levelCount()) return E_INVALIDARG;
    return HandOut(new Level(h_, k), out);
  }
  HRESULT count(int32_t* n) override {
    FAULT("levels.count");
    if (!n) return E_POINTER;
    *n = static_cast<int32_t>(levelCount());
    return S_OK;
  }

 private:
  size_t levelCount() const { return h_ ? h_->levels.size() : 0; }
  std::shared_ptr<const Hierarchy> h_;
};

// Only the number is copied, so this object does not keep the hierarchy alive.
class MemberLevel : public Object<IMemberLevel> {
 public:
  explicit MemberLevel(int32_t depth) : depth_(depth) {}
  HRESULT depth(int32_t* d) override {
    FAULT("memberlevel.depth");
    if (!d) return E_POINTER;
    *d = depth_;
    return S_OK;
  }

 private:
  int32_t depth_;
};

// m_ is a raw pointer into the tree that h_ owns. Holding h_ beside it keeps the member and its
// parents valid even after the connection is closed.
class MemberObject : public Object<IMember> {
 public:
  MemberObject(std::shared_ptr<const Hierarchy> h, const Member* m) : h_(std::move(h)), m_(m) {}
  HRESULT parent(IMember** out) override {
    if (out) *out = nullptr;
    FAULT("member.parent");
    // A top member has no parent, so climbing by repeated calls ends with this failure.
    if (!m_->parent) return E_FAIL;
    return HandOut(new MemberObject(h_, m_->parent), out);
  }
  HRESULT level(IMemberLevel** out) override {
    if (out) *out = nullptr;
    FAULT("member.level");
    return HandOut(new MemberLevel(m_->depth), out);
  }
  HRESULT caption(BSTR* text) override {
    if (text) *text = nullptr;
    FAULT("member.caption");
    return Text(m_->caption, text);
  }
  HRESULT longName(BSTR* text) override {
    if (text) *text = nullptr;
    FAULT("member.longname");
    return Text(m_->longName, text);
  }

 private:
  std::shared_ptr<const Hierarchy> h_;
  const Member* m_;
};

// Member lookup and level access shared by the two interfaces that offer them. h_ may be null when
// the object comes from a dimension without hierarchies: no member is then found and the level
// collection is empty.
template <typename I>
class TableObjectBase : public Object<I> {
 public:
  explicit TableObjectBase(std::shared_ptr<const Hierarchy> h) : h_(std::move(h)) {}
  HRESULT memberByName(BSTR name, IMember** out) override {
    if (out) *out = nullptr;
    FAULT("table.member");
    if (!h_) return E_FAIL;
    // The lookup is by name, not caption, and is case-sensitive.
    auto found = h_->byName.find(name ? std::u16string(name, SysStringLen(name)) : std::u16string());
    if (found == h_->byName.end()) return E_FAIL;
    return HandOut(new MemberObject(h_, found->second), out);
  }
  HRESULT levels(ILevelCollection** out) override {
    if (out) *out = nullptr;
    FAULT("table.levels");
    return HandOut(new Levels(h_), out);
  }

 protected:
  std::shared_ptr<const Hierarchy> h_;
};

using TableObject = TableObjectBase<ITableObject>;

// Built only from entries of a dimension's hierarchy list, which the catalogue reader fills with
// real objects, so name can use h_ without a null test.
class HierarchyObject : public TableObjectBase<IHierarchy> {
 public:
  using TableObjectBase<IHierarchy>::TableObjectBase;
  HRESULT name(BSTR* out) override {
    if (out) *out = nullptr;
    FAULT("hierarchy.name");
    return Text(h_->name, out);
  }
};

// The hierarchies of the dimension at zero-based position d_. Dimensions::item and Grouping::item
// check the range before d_ is passed down, so list() indexes without a check.
class Hierarchies : public Object<IHierarchyCollection> {
 public:
  explicit Hierarchies(std::shared_ptr<const Cube> cube, size_t d) : cube_(std::move(cube)), d_(d) {}
  HRESULT count(int32_t* n) override {
    FAULT("hierarchies.count");
    if (!n) return E_POINTER;
    *n = static_cast<int32_t>(list().size());
    return S_OK;
  }
  HRESULT item(VARIANT index, IHierarchy** out) override {
    if (out) *out = nullptr;
    FAULT("hierarchies.item");
    int32_t t = 0;
    // Callers count from 1 and the vector from 0: with two hierarchies, 1 and 2 are accepted and
    // map to positions 0 and 1.
    if (!IntArg(index, &t) || t < 1 || static_cast<size_t>(t) > list().size()) return E_INVALIDARG;
    return HandOut(new HierarchyObject(list()[t - 1]), out);
  }

 private:
  const std::vector<std::shared_ptr<const Hierarchy>>& list() const { return cube_->dimensions[d_].hierarchies; }
  std::shared_ptr<const Cube> cube_;
  size_t d_;
};

class DimensionObject : public Object<IDimension> {
 public:
  DimensionObject(std::shared_ptr<const Cube> cube, size_t d) : cube_(std::move(cube)), d_(d) {}
  HRESULT name(BSTR* out) override {
    if (out) *out = nullptr;
    FAULT("dimension.name");
    return Text(cube_->dimensions[d_].name, out);
  }
  HRESULT hierarchies(IHierarchyCollection** out) override {
    if (out) *out = nullptr;
    FAULT("dimension.hierarchies");
    return HandOut(new Hierarchies(cube_, d_), out);
  }

 private:
  std::shared_ptr<const Cube> cube_;
  size_t d_;
};

// The dimensions of a cube in catalogue order, numbered from 1 for callers. Each object handed out
// shares ownership of the cube, so it may outlive this collection.
class Dimensions : public Object<IDimensionCollection> {
 public:
  explicit Dimensions(std::shared_ptr<const Cube> cube) : cube_(std::move(cube)) {}
  HRESULT count(int32_t* n) override {
    FAULT("dimensions.count");
    if (!n) return E_POINTER;
    *n = static_cast<int32_t>(cube_->dimensions.size());
    return S_OK;
  }
  HRESULT item(VARIANT index, IDimension** out) override {
    if (out) *out = nullptr;
    FAULT("dimensions.item");
    int32_t i = 0;
    if (!IntArg(index, &i) || i < 1 || static_cast<size_t>(i) > cube_->dimensions.size()) return E_INVALIDARG;
    return HandOut(new DimensionObject(cube_, i - 1), out);
  }

 private:
  std::shared_ptr<const Cube> cube_;
};

// A step of the walk from Cubes through CubeEntry, CubeObject and Schema to Dimensions. Each step
// only passes the shared cube on, and a caller must release the object of every step.
class Schema : public Object<ICubeSchema> {
 public:
  explicit Schema(std::shared_ptr<const Cube> cube) : cube_(std::move(cube)) {}
  HRESULT dimensions(IDimensionCollection** out) override {
    if (out) *out = nullptr;
    FAULT("schema.dimensions");
    return HandOut(new Dimensions(cube_), out);
  }

 private:
  std::shared_ptr<const Cube> cube_;
};

class CubeObject : public Object<ICube> {
 public:
  explicit CubeObject(std::shared_ptr<const Cube> cube) : cube_(std::move(cube)) {}
  HRESULT schema(ICubeSchema** out) override {
    if (out) *out = nullptr;
    FAULT("cube.schema");
    return HandOut(new Schema(cube_), out);
  }

 private:
  std::shared_ptr<const Cube> cube_;
};

class CubeEntry : public Object<ICubeEntry> {
 public:
  explicit CubeEntry(std::shared_ptr<const Cube> cube) : cube_(std::move(cube)) {}
  HRESULT cube(ICube** out) override {
    if (out) *out = nullptr;
    FAULT("cubeentry.cube");
    return HandOut(new CubeObject(cube_), out);
  }

 private:
  std::shared_ptr<const Cube> cube_;
};

// The cube collection of a grouping holds just the one cube the connection opened, so 1 is the
// only valid index.
class Cubes : public Object<ICubeCollection> {
 public:
  explicit Cubes(std::shared_ptr<const Cube> cube) : cube_(std::move(cube)) {}
  HRESULT item(VARIANT index, ICubeEntry** out) override {
    if (out) *out = nullptr;
    FAULT("cubes.item");
    int32_t i = 0;
    if (!IntArg(index, &i) || i != 1 || !cube_) return E_INVALIDARG;
    return HandOut(new CubeEntry(cube_), out);
  }

 private:
  std::shared_ptr<const Cube> cube_;
};

// An entry of the dimension grouping: the dimension, standing on its first hierarchy.
class GroupingEntry : public Object<IGroupingEntry> {
 public:
  GroupingEntry(std::shared_ptr<const Cube> cube, size_t d) : cube_(std::move(cube)), d_(d) {}
  HRESULT object(IDimension** out) override {
    if (out) *out = nullptr;
    FAULT("entry.object");
    return HandOut(new DimensionObject(cube_, d_), out);
  }
  HRESULT tableObject(ITableObject** out) override {
    if (out) *out = nullptr;
    FAULT("entry.table");
    const auto& hs = cube_->dimensions[d_].hierarchies;
    // With no hierarchy the table object is still handed out, holding null, and its own methods
    // deal with that.
    return HandOut(new TableObject(hs.empty() ? nullptr : hs.front()), out);
  }

 private:
  std::shared_ptr<const Cube> cube_;
  size_t d_;
};

// Grouping 2 holds the cube's dimensions; groupings 1 and 3 (rows and pages of the view)
// hold nothing in a view nobody has laid out.
class Grouping : public Object<IGrouping> {
 public:
  Grouping(std::shared_ptr<const Cube> cube, bool dimensions) : cube_(std::move(cube)), dimensions_(dimensions) {}
  HRESULT count(int32_t* n) override {
    FAULT("grouping.count");
    if (!n) return E_POINTER;
    *n = dimensions_ ? static_cast<int32_t>(cube_->dimensions.size()) : 0;
    return S_OK;
  }
  HRESULT cubes(ICubeCollection** out) override {
    if (out) *out = nullptr;
    FAULT("grouping.cubes");
    return HandOut(new Cubes(cube_), out);
  }
  HRESULT item(VARIANT index, IGroupingEntry** out) override {
    if (out) *out = nullptr;
    FAULT("grouping.item");
    int32_t i = 0;
    int32_t n = 0;
    // Goes through count so that the range follows dimensions_; groupings 1 and 3 give 0 and
    // refuse each index. This also uses up one "grouping.count" call of the fault switch, and if
    // that call fails n stays 0 and the index is refused.
    count(&n);
    if (!IntArg(index, &i) || i < 1 || i > n) return E_INVALIDARG;
    return HandOut(new GroupingEntry(cube_, i - 1), out);
  }

 private:
  std::shared_ptr<const Cube> cube_;
  bool dimensions_;
};

class GroupingItem : public Object<IGroupingItem> {
 public:
  GroupingItem(std::shared_ptr<const Cube> cube, int32_t g) : cube_(std::move(cube)), g_(g) {}
  HRESULT grouping(IGrouping** out) override {
    if (out) *out = nullptr;
    FAULT("groupingitem.grouping");
    // The number is reduced to a flag here; Grouping itself does not know whether it is 1 or 3.
    return HandOut(new Grouping(cube_, g_ == 2), out);
  }

 private:
  std::shared_ptr<const Cube> cube_;
  int32_t g_;
};

class Groupings : public Object<IGroupingCollection> {
 public:
  explicit Groupings(std::shared_ptr<const Cube> cube) : cube_(std::move(cube)) {}
  HRESULT item(VARIANT index, IGroupingItem** out) override {
    if (out) *out = nullptr;
    FAULT("groupings.item");
    int32_t g = 0;
    if (!IntArg(index, &g) || g < 1 || g > 3) return E_INVALIDARG;
    return HandOut(new GroupingItem(cube_, g), out);
  }

 private:
  std::shared_ptr<const Cube> cube_;
};

// ---- Connection and view -----------------------------------------------------------------

class Connection : public Object<IOlapConnection> {
 public:
  // Finds the server, checks user and password, then finds the cube. catalog_ and cube_ are set
  // only when all of it matched, so a failed open leaves an earlier connection as it was.
  HRESULT open(VARIANT connectionString, int32_t) override {
    FAULT("connection.open");
    std::u16string text;
    if (!TextArg(connectionString, &text)) return E_INVALIDARG;
    ConnectionProperties props;
    props.parse(text);
    auto catalog = olapprovider::LoadCatalog();
    if (!catalog) return E_FAIL;
    // Several keys may name the server; the first of this list that is present decides. For
    // "DATABASE=B;SERVER=A" the server is A.
    const std::u16string server = props.value({u"SERVER", u"ZUVSERVER", u"ASHOST", u"DATABASE"});
    const std::u16string cube = props.value({u"SI_DATABASE", u"CUBE"});
    for (const auto& s : catalog->servers) {
      if (s.name != server) continue;
      // The first server with the name settles the result: on a wrong user, password or cube name,
      // later servers of the same name are not tried.
      if (s.user != props.value({u"USER"}) || s.password != props.value({u"PWD"})) return E_FAIL;
      for (const auto& c : s.cubes) {
        if (c->name != cube) continue;
        catalog_ = catalog;
        cube_ = c;
        return S_OK;
      }
      return E_FAIL;
    }
    return E_FAIL;
  }
  HRESULT close() override {
    FAULT("connection.close");
    // Drops only this object's shares. Objects already handed out from the cube hold their own and
    // can still be read, while an attached view can no longer give groupings.
    cube_.reset();
    catalog_.reset();
    return S_OK;
  }
  // Null means not open; View relies on that. The returned share keeps the cube alive even if
  // close follows.
  std::shared_ptr<const Cube> cube() const { return cube_; }

 protected:
  IID ownIid() const override { return IID_IOlapConnection; }

 private:
  std::shared_ptr<const Catalog> catalog_;
  std::shared_ptr<const Cube> cube_;
};

// View names are registered process-wide; a name stays taken while its view lives.
std::mutex g_viewNamesMutex;
// Callers must hold g_viewNamesMutex. Like the fault counts, the set is not freed, so a view
// destroyed during process shutdown can still take its name out.
std::set<std::u16string>& ViewNames() {
  static auto* names = new std::set<std::u16string>;
  return *names;
}

class View : public Object<IOlapView> {
 public:
  // Runs on the last Release: gives the name back for other views and drops the reference that
  // attach took on the connection.
  ~View() override {
    releaseName();
    if (connection_) connection_->Release();
  }
  HRESULT attach(VARIANT connection, int32_t, int32_t, VARIANT, int32_t) override {
    FAULT("view.attach");
    if (connection.vt != VT_DISPATCH || !connection.pdispVal) return E_INVALIDARG;
    IOlapConnection* c = nullptr;
    // A successful query adds a reference, which the view keeps as its own; the failure path below
    // must give it back.
    if (FAILED(connection.pdispVal->QueryInterface(IID_IOlapConnection, reinterpret_cast<void**>(&c))))
      return E_INVALIDARG;
    // The cast is not checked at run time. It relies on the object that answers to
    // IID_IOlapConnection being the Connection class of this provider.
    auto* conn = static_cast<Connection*>(c);
    if (!conn->cube()) {
      c->Release();
      return E_FAIL;  // not open
    }
    // The new reference is already held at this point, so attaching the same connection again
    // cannot destroy it in between.
    if (connection_) connection_->Release();
    connection_ = conn;
    return S_OK;
  }
  HRESULT getConnection(IUnknown** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    FAULT("view.connection");
    // S_FALSE counts as success for SUCCEEDED, so callers must look at the pointer to learn that
    // nothing is attached.
    if (!connection_) return S_FALSE;
    connection_->AddRef();
    *out = static_cast<IOlapConnection*>(connection_);
    return S_OK;
  }
  HRESULT groupings(IGroupingCollection** out) override {
    if (out) *out = nullptr;
    FAULT("view.groupings");
    // Checked again although attach did so, because the connection may have been closed since
    // then.
    if (!connection_ || !connection_->cube()) return E_FAIL;
    return HandOut(new Groupings(connection_->cube()), out);
  }
  HRESULT detach(IUnknown** previous) override {
    if (previous) *previous = nullptr;
    FAULT("view.detach");
    return S_OK;
  }
  HRESULT setName(BSTR name) override {
    FAULT("view.setname");
    std::u16string text = name ? std::u16string(name, SysStringLen(name)) : std::u16string();
    // Held over both the check and the insertion, so two views on different threads cannot take
    // the same name.
    std::lock_guard<std::mutex> lock(g_viewNamesMutex);
    // Without this, giving a view the name it already has would be refused, since the set contains
    // that name.
    if (text == name_) return S_OK;
    // Tested before the old name is erased, so a refused rename leaves the view with its old name,
    // still registered.
    if (ViewNames().count(text)) return E_INVALIDARG;
    if (!name_.empty()) ViewNames().erase(name_);
    name_ = text;
    ViewNames().insert(name_);
    return S_OK;
  }

 protected:
  IID ownIid() const override { return IID_IOlapView; }

 private:
  void releaseName() {
    std::lock_guard<std::mutex> lock(g_viewNamesMutex);
    if (!name_.empty()) ViewNames().erase(name_);
  }
  // A counted reference kept by hand: attach takes it, and the destructor or the next attach
  // releases it.
  Connection* connection_ = nullptr;
  std::u16string name_;
};

// ---- Class factory -----------------------------------------------------------------------

class Factory : public Object<IClassFactory> {
 public:
  explicit Factory(const CLSID& clsid) : clsid_(clsid) {}
  // Creates the component for clsid_ and hands it out through the interface asked for. *out stays
  // null on each failure.
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // No component here can be built as part of an outer object, so a request with one is refused.
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* object = nullptr;
    if (clsid_ == CLSID_ConnectionStringParser) {
      // Stands before new, so a simulated creation failure leaves no object behind.
      FAULT("create.parser");
      object = static_cast<IConnectionStringParser*>(new Parser);
    } else if (clsid_ == CLSID_ConnectionBrowser) {
      FAULT("create.browser");
      object = static_cast<IConnectionBrowser*>(new Browser);
    } else if (clsid_ == CLSID_OlapConnection) {
      FAULT("create.connection");
      object = static_cast<IOlapConnection*>(new Connection);
    } else if (clsid_ == CLSID_OlapView) {
      FAULT("create.view");
      object = static_cast<IOlapView*>(new View);
    } else {
      return CLASS_E_CLASSNOTAVAILABLE;
    }
    // The new object holds one reference and a successful query adds a second. The Release below
    // removes the first, leaving one for the caller; if the query failed, it removes the only one
    // and deletes the object.
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  // Accepts the call but keeps no lock count.
  HRESULT LockServer(int32_t) override { return S_OK; }

 protected:
  IID ownIid() const override { return IID_IClassFactory; }

 private:
  CLSID clsid_;
};

}  // namespace

extern "C" {

// The entry point a COM-style loader looks up by name; extern "C" keeps that name unmangled and
// the visibility attribute exports it.
__attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid,
                                                                 void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The same four classes as in Factory::CreateInstance. A new component must be added in both
  // places, or its factory is refused here or cannot create it.
  if (!(clsid == CLSID_ConnectionStringParser) && !(clsid == CLSID_ConnectionBrowser) &&
      !(clsid == CLSID_OlapConnection) && !(clsid == CLSID_OlapView))
    return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new Factory(clsid);
  // Same counting as in CreateInstance: after the Release only the caller's reference remains, and
  // an unsupported iid deletes the factory at once.
  const HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

// For tests: the number of provider objects alive, and whether a view name is taken.
__attribute__((visibility("default"))) int32_t VantaOlapProviderLiveObjects() {
  // A snapshot; factories count too, so a caller expecting zero must have released them as well.
  return g_liveObjects.load();
}

__attribute__((visibility("default"))) int32_t VantaOlapProviderNameTaken(const char16_t* name) {
  std::lock_guard<std::mutex> lock(g_viewNamesMutex);
  // A null name gives 0. The comparison is exact, just as setName registers names.
  return name && ViewNames().count(name) ? 1 : 0;
}

// Forgets the calls counted for "step#n" fault switches.
__attribute__((visibility("default"))) void VantaOlapProviderResetFaults() {
  std::lock_guard<std::mutex> lock(g_faultMutex);
  // The next call of each step is number 1 again, so a test using "step#n" does not depend on the
  // calls of earlier tests.
  FaultCalls().clear();
}
}
