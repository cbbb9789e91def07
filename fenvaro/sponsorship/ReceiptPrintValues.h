// The receipt handed to the department receipt preview: the print buttons write these
// values before the preview loads, and the preview reads them into its labels.
#pragma once

#include <QDate>
#include <QString>

namespace fenvaro::sponsorship {

extern QString ReceiptPrintDeptName;
extern long ReceiptPrintDocCode;
extern QString ReceiptPrintDonatorName;
extern QString ReceiptPrintAmount;
extern QString ReceiptPrintDonationAim;
extern QDate ReceiptPrintDate;
extern QString ReceiptPrintReceiver;
extern QString ReceiptPrintDeptManager;

}  // namespace fenvaro::sponsorship
