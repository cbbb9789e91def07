// The phone rules of donors and sponsors, as a plain routine.
#include <gtest/gtest.h>

#include "PhoneRules.h"

namespace {

using fenvaro::persons::CheckPhones;
using fenvaro::persons::PhoneField;

// One pair of phones with the first rule it breaks; a pair that passes has PhoneField::None and an
// empty message.
struct PhoneCase {
  const char* home;
  const char* mobile;
  PhoneField field;
  const char* message;
};

TEST(PhoneRules, HomePhoneThenMobileFirstBrokenRuleWins) {
  // An empty phone is not judged. The least length of a home phone depends on its prefix:
  // "022345678" has 9 digits and fails under 02, which needs 10, while "033456789" with 9 passes
  // under 03. "0401" passes with four digits, so that prefix has no such limit.
  const PhoneCase cases[] = {
      {"", "", PhoneField::None, ""},
      {"2345678", "", PhoneField::Home, "عفوا يجب ان يبداء رقم التليفون بكود المحافظة"},
      {"0123456789", "", PhoneField::Home, "عفوا يجب ان الا يبداء رقم التليفون 01"},
      {"0223456789", "", PhoneField::None, ""},
      {"022345678", "", PhoneField::Home, "عفوا يجب الا يقل رقم تليفون المنزل عن 10 ارقام"},
      {"033456789", "", PhoneField::None, ""},
      {"03345678", "", PhoneField::Home, "عفوا يجب الا يقل رقم تليفون المنزل عن 9 ارقام"},
      {"0401", "", PhoneField::None, ""},
      {"", "01012345678", PhoneField::None, ""},
      {"", "0101234567", PhoneField::Mobile, "عفوا يجب الا يقل رقم الموبيل عن 11 ارقام"},
      {"", "09012345678", PhoneField::Mobile, "عفوا يجب ان يبداء رقم الموبيل 01"},
      // The home phone is judged first.
      {"12", "09", PhoneField::Home, "عفوا يجب ان يبداء رقم التليفون بكود المحافظة"},
      {"0223456789", "010", PhoneField::Mobile, "عفوا يجب الا يقل رقم الموبيل عن 11 ارقام"},
  };
  // Both phones are printed on a failure, as the loop goes on and the line number alone would not
  // tell the rows apart.
  for (const PhoneCase& c : cases) {
    const auto r = CheckPhones(QString::fromUtf8(c.home), QString::fromUtf8(c.mobile));
    EXPECT_EQ(r.field, c.field) << c.home << " / " << c.mobile;
    EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.home << " / " << c.mobile;
  }
}

}  // namespace
