// A fresh database per test with two homes (each with a manager and two employees), donors
// and sponsors, the lists a receipt needs, a test printer list, the program's connection
// open on it and a test answerer for the message boxes; the receipt screen's windows are
// registered.
#pragma once

#include "TestDatabase.h"
#include "frmKfalaHomeIncome.h"

class ReceiptTest : public fenvaro::testing::DatabaseTest {
 public:
  static constexpr long kHome = 2, kOtherHome = 3;
  static constexpr long kManager = 21, kReceiver = 22, kCaller = 23;
  static constexpr long kDonor = 101, kSponsor = 102, kVoid = 103, kOtherDonor = 104;
  static constexpr long kAim = 1, kKfalaAim = 2, kStatus = 1, kKnowing = 1;

 protected:
  void SetUp() override;
  void TearDown() override;

  // Logs in as a user of `home` (0 for every home) with the security level and employee.
  void login(long home, int secLevel = 1, long employee = 0);
  // The receipt screen opened as the menu opens it.
  fenvaro::sponsorship::frmKfalaHomeIncome& openScreen();
  // A new receipt of the kind filled with valid values on the open screen (home 2).
  void fillDonation(const QString& number, long donor = kDonor);
  void fillSponsorship(const QString& number, long sponsor = kSponsor, const QList<QDate>& months = {});
  // Saves; answers the message shown last ("" when none).
  QString save();
  // A document of the sponsor (or of `person`) at `home`, written directly, with the months
  // it pays; answers its key.
  long document(const QString& code, const QString& date, int kind = 20, const QList<QDate>& months = {},
                long person = kSponsor, long home = kHome);
  long lastHeader() { return scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toString().toLong(); }

  fenvaro::sponsorship::frmKfalaHomeIncome* screen = nullptr;
};
