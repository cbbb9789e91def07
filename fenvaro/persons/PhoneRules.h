// The rules a donor's or sponsor's phone numbers follow: a home phone starts with the
// governorate's code (0, never 01) and is long enough for its area; a mobile starts with 01
// and has eleven digits. The registers and the receipt screens ask the same routine.
#pragma once

#include <QString>

namespace fenvaro::persons {

enum class PhoneField { None, Home, Mobile };

struct PhoneRefusal {
  PhoneField field = PhoneField::None;  // None: both numbers pass
  QString message;
};

// How long a home phone must be: by its area (Cairo 10 digits, Alexandria 9, others free),
// or ten digits whatever the area (the sponsors, who are called back at home).
enum class HomePhoneLength { ByArea, TenDigits };

// The first rule the numbers break, home phone before mobile; an empty number passes.
PhoneRefusal CheckPhones(const QString& phoneHome, const QString& mobile,
                         HomePhoneLength length = HomePhoneLength::ByArea);

}  // namespace fenvaro::persons
