#include "CommandKeys.h"

#include "forms/Form.h"

namespace fenvaro::core {

namespace {

struct Command {
  const char* caption;  // UTF-8, the word as the windows caption it
  char16_t key;         // 0: no key
};

// One letter each, every one in its own word and no two alike, so that commands shown side
// by side never share a key. The menu bar needs every letter of "قيد" but د (its six menus
// "بيانات أساسية", "الإيرادات", "الخزينة", "المخازن", "التقارير" and "المستخدمين" have but six
// letters among them once these are left out, ق and ي among them), so "قيد" has د, and
// "تحديث", shown beside it, ث.
constexpr Command kCommands[] = {
    {"جديد", u'ج'},  {"حفظ", u'ح'},  {"تعديل", u'ت'}, {"حذف", 0},      {"تراجع", u'ر'},
    {"بحث", u'ب'},   {"خروج", u'خ'}, {"طباعة", u'ط'}, {"عرض", u'ع'},   {"تحديث", u'ث'},
    {"موافق", u'م'}, {"الغاء", u'ل'}, {"تنفيذ", u'ن'}, {"قيد", u'د'},
};

// The caption's first word, alef with hamza or madda as the plain alef: "عرض التقارير" is
// the show command, "حذف ▲" a delete.
QString CommandWord(const QString& caption) {
  QString words;
  for (QChar ch : caption) {
    if (ch == QChar(0x0623) || ch == QChar(0x0625) || ch == QChar(0x0622)) ch = QChar(0x0627);
    words += ch.isLetter() ? ch : QChar(u' ');
  }
  return words.simplified().section(QChar(u' '), 0, 0);
}

}  // namespace

std::optional<QChar> CommandKey(const QString& caption) {
  const QString word = CommandWord(caption);
  for (const Command& c : kCommands)
    if (word == QString::fromUtf8(c.caption)) return c.key ? QChar(c.key) : QChar();
  return std::nullopt;
}

QString CommandLetters() {
  QString letters;
  for (const Command& c : kCommands)
    if (c.key) letters += QChar(c.key);
  return letters;
}

void CommandKeysOnEveryWindow() { forms::Form::SetCommandKeyRule(CommandKey); }

}  // namespace fenvaro::core
