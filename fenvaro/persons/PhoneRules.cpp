/*
 * Tests the home number, then the mobile, and answers the first broken rule as the field at fault
 * and its message, so a caller can show the text and pick the control to focus.
 */
#include "PhoneRules.h"

namespace fenvaro::persons {

namespace {
PhoneRefusal Home(const char* message) { return {PhoneField::Home, QString::fromUtf8(message)}; }
PhoneRefusal Mobile(const char* message) { return {PhoneField::Mobile, QString::fromUtf8(message)}; }
}  // namespace

PhoneRefusal CheckPhones(const QString& phoneHome, const QString& mobile, HomePhoneLength length) {
  if (!phoneHome.isEmpty()) {
    if (!phoneHome.startsWith(QLatin1Char('0'))) return Home("عفوا يجب ان يبداء رقم التليفون بكود المحافظة");
    // "0112345678" is long enough but is refused here, as a mobile number typed into the home
    // field.
    if (phoneHome.startsWith(QLatin1String("01"))) return Home("عفوا يجب ان الا يبداء رقم التليفون 01");
    if (length == HomePhoneLength::TenDigits && phoneHome.size() < 10)
      return Home("عفوا يجب الا يقل رقم تليفون المنزل عن 10 ارقام");
    // Cairo's numbers are longer than Alexandria's; other areas have no length rule.
    if (phoneHome.startsWith(QLatin1String("02")) && phoneHome.size() < 10)
      return Home("عفوا يجب الا يقل رقم تليفون المنزل عن 10 ارقام");
    // By area, "03123456" (8 characters) is refused and "031234567" (9) passes; under TenDigits
    // the test above has already refused both.
    if (phoneHome.startsWith(QLatin1String("03")) && phoneHome.size() < 9)
      return Home("عفوا يجب الا يقل رقم تليفون المنزل عن 9 ارقام");
  }
  if (!mobile.isEmpty()) {
    if (!mobile.startsWith(QLatin1String("01"))) return Mobile("عفوا يجب ان يبداء رقم الموبيل 01");
    if (mobile.size() < 11) return Mobile("عفوا يجب الا يقل رقم الموبيل عن 11 ارقام");
  }
  return {};
}

}  // namespace fenvaro::persons
