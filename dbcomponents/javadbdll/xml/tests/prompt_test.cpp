// Values of HTTP parameters: plain texts and prompt expressions.
#include "xmltestsupport.h"

using namespace xmltest;

namespace {

struct Parsed {
  int32_t status;
  PromptResult result;
  std::unique_ptr<DbValue> value;
};

// Runs the parser on the text as the single property of a fresh collection. Status, result and
// value come back together, so a test can also check what a refused expression left in them.
Parsed Parse(const std::u16string& text) {
  auto props = Collection({{u"p", text}});
  Parsed p{0, {}, std::make_unique<DbValue>(unknownValue)};
  p.status = DbPromptParser::parseConnectionValue(props->properties[0], p.result, *p.value);
  return p;
}

// Flattens a value for comparison: a single value gives one text, a list one per element in order,
// and a null value none, which is why the null rows of the table expect an empty list.
std::vector<std::u16string> Texts(const DbValue& v) {
  std::vector<std::u16string> out;
  if (v.hasSingleValue()) out.push_back(v.toString());
  if (v.hasMultipleValues()) {
    const auto* list = static_cast<const DbValueList*>(v.value);
    for (uint32_t i = 0; i < list->nValues; ++i) out.push_back(list->values[i]->toString());
  }
  return out;
}

}  // namespace

TEST(ConnectionPrompts, ExpressionsAndPlainValues) {
  struct Case {
    std::u16string text;
    int32_t status;
    std::u16string prompt;
    uint32_t type;
    uint32_t kind;
    std::vector<std::u16string> values;
    uint16_t multi, nullable;
  } cases[] = {
      {u"@prompt('Year','N',{'2001','2002'},MONO,FREE)", 0, u"Year", numberValue,
       DbMultipleValuesKind, {u"2001", u"2002"}, 0, 1},
      {u"@PROMPT('City','A','Paris',MULTI,CONSTRAINED)", 0, u"City", stringValue,
       DbSingleValueKind, {u"Paris"}, 1, 0},
      {u"@prompt('x','A',{b,a,b},MONO,FREE)", 0, u"x", stringValue, DbMultipleValuesKind,
       {u"b", u"a"}, 0, 1},
      {u"@prompt('x','A',,MONO,FREE)", 0, u"x", stringValue, DbNullValueKind, {}, 0, 1},
      {u"@prompt('a,b','A',{1},MONO,FREE)", 0, u"a,b", stringValue, DbSingleValueKind, {u"1"}, 0, 1},
      {u"  abc  ", 0, u"", stringValue, DbSingleValueKind, {u"abc"}, 0, 1},
      {u"", 0, u"", stringValue, DbNullValueKind, {}, 0, 1},
      // Malformed: four arguments, no parentheses, defaults neither listed nor quoted.
      {u"@prompt('x','A',{a},MONO)", DbErr_InvalidArgument, u"", stringValue, DbNullValueKind, {}, 0, 1},
      {u"@prompt 'x','A'", DbErr_InvalidArgument, u"", stringValue, DbNullValueKind, {}, 0, 1},
      {u"@prompt('x','N',7,MONO,FREE)", DbErr_InvalidArgument, u"x", numberValue, DbNullValueKind, {}, 0, 1},
  };
  // Repeated defaults are dropped and the first occurrence keeps its place: {b,a,b} becomes b, a.
  // A list with one element, as {1}, has to arrive as a single value. When the default 7 is
  // refused, prompt text and type were already taken, so that row still expects x and numberValue,
  // unlike the other two malformed ones.
  for (const Case& c : cases) {
    SCOPED_TRACE(N(c.text));
    const Parsed p = Parse(c.text);
    EXPECT_EQ(p.status, c.status);
    EXPECT_EQ(p.result.promptText, c.prompt);
    EXPECT_EQ(p.result.dataType, c.type);
    EXPECT_EQ(p.value->valueKind, c.kind);
    EXPECT_EQ(Texts(*p.value), c.values);
    EXPECT_EQ(p.result.allowMultipleValues, c.multi);
    EXPECT_EQ(p.result.nullable, c.nullable);
    EXPECT_EQ(p.result.allowRanges, 0);
    EXPECT_EQ(p.result.allowDiscreteValues, 1);
  }
}

TEST(ConnectionPrompts, DatesAreReadAsWrittenAndAnImpossibleDayFallsBackToTheFirstDay) {
  const Parsed p = Parse(u"@prompt('Day','D',{'2003-02-28','2003/02/30'},MONO,FREE)");
  ASSERT_EQ(p.status, 0);
  ASSERT_TRUE(p.value->hasMultipleValues());
  const auto* list = static_cast<const DbValueList*>(p.value->value);
  // Dash and slash are both accepted as separators. There is no 30 February, so the second date
  // becomes 1 January -4713 and the parse still reports 0.
  ASSERT_EQ(list->nValues, 2u);
  const auto* first = static_cast<const DbDateTime*>(list->values[0]->value);
  const auto* second = static_cast<const DbDateTime*>(list->values[1]->value);
  EXPECT_EQ(first->dayNumber, DbDateTime::dayNumberOf(2003, 2, 28));
  EXPECT_EQ(second->dayNumber, DbDateTime::dayNumberOf(-4713, 1, 1));

  DbDateTime d;
  EXPECT_EQ(ParsePromptDate(u"2003.02.01", d), DbErr_InvalidArgument);
}

TEST(ConnectionPrompts, SplittingKeepsQuotedAndBracketedSeparators) {
  EXPECT_EQ(SplitPromptItems(u"'a,b', (c,d) ,e,", u','),
            (std::vector<std::u16string>{u"'a,b'", u"(c,d)", u"e", u""}));
  // Text left inside open quotes is dropped.
  EXPECT_EQ(SplitPromptItems(u"a,'b,c", u','), (std::vector<std::u16string>{u"a"}));
  // Unlike SplitPromptItems, this one strips the quotes, skips the empty item between the two
  // commas and keeps one x of two.
  EXPECT_EQ(SplitValueList(u"'x', y ,'x',,z", u','), (std::vector<std::u16string>{u"x", u"y", u"z"}));
  // Blanks are trimmed at both ends, but the bracket goes at one end: the closing one stays here,
  // the opening one below.
  EXPECT_EQ(StripLeadingChar(u"  (a) ", u'('), u"a)");
  EXPECT_EQ(StripTrailingChar(u"(a) ", u')'), u"(a");
}
