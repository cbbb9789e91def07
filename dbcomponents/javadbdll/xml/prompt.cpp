// Values of HTTP parameters: plain texts, or "@prompt(...)" expressions that describe a
// parameter the user is asked for.
#include <new>

#include "morlib.h"
#include "plat/text.h"
#include "xmldriver.h"

namespace {

// Turns the text of an HTTP parameter into a value, and for a prompt expression also into a
// description of what to ask. A text without the prompt mark is stored as a string as it stands.
// Otherwise parseConnectionValue takes off the parentheses, splits the rest into five items and
// reads from them the prompt text, type, default values and two options. The splitting and
// stripping helpers trim their results, so blanks around items don't matter.
constexpr std::u16string_view kPrompt = u"@prompt";

bool Contains(const std::vector<std::u16string>& list, const std::u16string& text) {
  for (const auto& item : list)
    if (item == text) return true;
  return false;
}

// Replaces a leading and a trailing single quote by blanks, then trims.
std::u16string Unquoted(std::u16string piece) {
  // Trimmed before, so that the quotes stand at the ends, and after, so that the blanks put in
  // their place disappear along with blanks inside the quotes: "' a '" becomes "a".
  piece = Morlib206::trim(piece);
  if (!piece.empty() && piece.front() == u'\'') piece.front() = u' ';
  if (!piece.empty() && piece.back() == u'\'') piece.back() = u' ';
  return Morlib206::trim(piece);
}

// One default value of the parsed type, as a new single value.
DbValue* ElementValue(const std::u16string& element, uint32_t type) {
  if (type == numberValue) {
    void* number = nullptr;
    if (ConvertValueAlloc(element.c_str(), stringValue, 0, &number, numberValue) == 0 && number)
      return new DbValue(numberValue, number, 0);
    // A text that isn't a number still yields a value of the number type, but without content, so
    // the number of defaults stays the same.
    return new DbValue(numberValue);
  }
  if (type == dateValue) {
    DbDateTime date;
    // The status isn't used: a text that can't be split into a date leaves the date as it was
    // constructed.
    ParsePromptDate(element, date);
    return new DbValue(dateValue, &date, 1);
  }
  return new DbValue(type, const_cast<char16_t*>(element.c_str()), 1);
}

}  // namespace

// Takes off one character at most: "((a" with '(' gives "(a". A text that doesn't start with it is
// just trimmed.
std::u16string StripLeadingChar(std::u16string_view text, char16_t c) {
  std::u16string t = Morlib206::trim(text);
  if (!t.empty() && t.front() == c) t.front() = u' ';
  return Morlib206::trim(t);
}

std::u16string StripTrailingChar(std::u16string_view text, char16_t c) {
  std::u16string t = Morlib206::trim(text);
  if (!t.empty() && t.back() == c) t.back() = u' ';
  return Morlib206::trim(t);
}

// Cuts at separators that stand outside quotes and brackets. One flag serves both kinds, so
// nesting isn't counted. Empty items are kept, because callers check the number of items: "a,,b"
// gives three.
std::vector<std::u16string> SplitPromptItems(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> items;
  bool inside = false;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\'') {
      inside = !inside;
    } else if (!inside && (c == u'(' || c == u'[' || c == u'{')) {
      inside = true;
    } else if (inside && (c == u')' || c == u']' || c == u'}')) {
      inside = false;
    } else if (!inside && c == separator) {
      items.push_back(Morlib206::trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  // If a quote or bracket is still open at the end, the last piece is dropped; the count is then
  // one short and the caller's check fails.
  if (!inside) items.push_back(Morlib206::trim(text.substr(start)));
  return items;
}

// Unlike SplitPromptItems, just quotes protect a separator here, and empty or repeated values are
// left out: "'a','b','a'" gives a and b, in order of first appearance.
std::vector<std::u16string> SplitValueList(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> items;
  auto add = [&](std::u16string_view piece) {
    const std::u16string value = Unquoted(std::u16string(piece));
    if (!value.empty() && !Contains(items, value)) items.push_back(value);
  };
  bool inside = false;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\'') {
      inside = !inside;
    } else if (!inside && text[i] == separator) {
      add(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (!inside) add(text.substr(start));
  return items;
}

// Accepts year, month and day parted by '-' or, if that doesn't give three parts, by '/'.
// "2005/3/7" is one part at the first try and three at the second.
int32_t ParsePromptDate(std::u16string_view text, DbDateTime& date) {
  const std::u16string t = Morlib206::trim(text);
  std::vector<std::u16string> parts = SplitPromptItems(t, u'-');
  if (parts.size() != 3) parts = SplitPromptItems(t, u'/');
  if (parts.size() != 3) return DbErr_InvalidArgument;
  int64_t year = 0, month = 1, day = 1;
  Morlib206::StringConvToInteger(parts[0], year, 0, 32767);
  Morlib206::StringConvToInteger(parts[1], month, 0, 65535);
  Morlib206::StringConvToInteger(parts[2], day, 0, 65535);
  date.setDate(static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day));
  // A day number of -1 marks a date that couldn't be set, so a fixed early date takes its place
  // and the call still succeeds.
  if (date.dayNumber == -1) date.setDate(-4713, 1, 1);
  return 0;
}

// Example: @prompt('City','A',{'Rome','Oslo'},MULTI,CONSTRAINED) gives the text City, the string
// type, multiple values allowed, not nullable, and a list of the two defaults. An empty text
// returns 0 and leaves the value untouched.
int32_t DbPromptParser::parseConnectionValue(const DbProperty* property, PromptResult& result,
                                             DbValue& value) {
  XML_TRACE(u"IN DbPromptParser::parseConnectionValue", kLogLevelTrace);
  // Cleared before any check, so an early return doesn't leave the description of a former
  // parameter.
  result = PromptResult();
  // Its destructor writes the closing trace on each way out, the early returns included.
  struct Leaving {
    ~Leaving() { XML_TRACE(u"Leaving DbPromptParser::parseConnectionValue", kLogLevelTrace); }
  } leaving;
  if (property == nullptr) return DbErr_InvalidArgument;
  try {
    const std::u16string v = Morlib206::trim(property->getValueAsString());
    if (v.empty()) return 0;
    if (v.size() < kPrompt.size() ||
        !plat::EqualsNoCase(std::u16string_view(v).substr(0, kPrompt.size()), kPrompt)) {
      return value.setSingleValue(stringValue, const_cast<char16_t*>(v.c_str()), 1);
    }
    std::u16string rest = Morlib206::trim(std::u16string_view(v).substr(kPrompt.size()));
    if (rest.empty() || (rest.front() != u'(' && rest.back() != u')')) return DbErr_InvalidArgument;
    // The outer parentheses must go before the split; the opening one would switch on the inside
    // flag and change which commas count as separators.
    rest = StripTrailingChar(StripLeadingChar(rest, u'('), u')');
    const std::vector<std::u16string> items = SplitPromptItems(rest, u',');
    if (items.size() != 5) return DbErr_InvalidArgument;

    result.promptText = StripTrailingChar(StripLeadingChar(items[0], u'\''), u'\'');
    // The type is one letter between quotes, hence three characters with the letter at index 1.
    // Any other length keeps the type that PromptResult starts with.
    if (items[1].size() == 3) {
      switch (items[1][1]) {
        case u'D': result.dataType = dateValue; break;
        case u'N': result.dataType = numberValue; break;
        default: result.dataType = stringValue; break;
      }
    }
    std::u16string defaults = Morlib206::trim(items[2]);
    std::vector<std::u16string> elements;
    if (!defaults.empty()) {
      if (defaults.front() == u'{' || defaults.back() == u'}') {
        elements = SplitValueList(StripTrailingChar(StripLeadingChar(defaults, u'{'), u'}'), u',');
      } else if (defaults.front() == u'\'' || defaults.back() == u'\'') {
        // Without braces the defaults share one pair of quotes and are parted by backslashes:
        // 'a\b' gives a and b.
        elements = SplitValueList(StripTrailingChar(StripLeadingChar(defaults, u'\''), u'\''), u'\\');
      } else {
        return DbErr_InvalidArgument;
      }
    }
    result.allowMultipleValues = plat::EqualsNoCase(Morlib206::trim(items[3]), u"MULTI") ? 1 : 0;
    result.nullable = plat::EqualsNoCase(Morlib206::trim(items[4]), u"CONSTRAINED") ? 0 : 1;

    if (elements.size() == 1) {
      std::unique_ptr<DbValue> one(ElementValue(elements[0], result.dataType));
      value.copy(*one);
    } else if (elements.size() > 1) {
      auto list = std::make_unique<DbValueList>();
      list->values = new DbValue*[elements.size()]();
      for (const auto& element : elements) {
        // The count goes up only after the slot is filled, so if ElementValue throws, the list
        // counts just the finished entries.
        list->values[list->nValues] = ElementValue(element, result.dataType);
        ++list->nValues;
      }
      // The former content is released before the list is put in; release() then hands the list
      // over to the value.
      value.clear();
      value.dataType = result.dataType;
      value.valueKind = DbMultipleValuesKind;
      value.value = list.release();
    }
    return 0;
  } catch (const std::bad_alloc&) {
    return DbErr_OutOfMemory;
  }
}
