// A fresh database per test with two homes (each with a manager and two employees), donors
// and sponsors, the lists a receipt needs, a test printer list, the program's connection
// open on it and a test answerer for the message boxes; the receipt screen's windows are
// registered.
#pragma once

#include <QTemporaryDir>
#include <ado/ado.h>
#include <gtest/gtest.h>

#include <memory>

#include "forms/Form.h"
#include "forms/TestAnswerer.h"
#include "frmKfalaHomeIncome.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class ReceiptTest : public ::testing::Test {
 public:
  static constexpr long kHome = 2, kOtherHome = 3;
  static constexpr long kManager = 21, kReceiver = 22, kCaller = 23;
  static constexpr long kDonor = 101, kSponsor = 102, kVoid = 103, kOtherDonor = 104;
  static constexpr long kAim = 1, kKfalaAim = 2, kStatus = 1, kKnowing = 1;

 protected:
  void SetUp() override;
  void TearDown() override;

  void exec(const QString& sql);
  vb::Variant scalar(const QString& sql);
  QString text(const QString& sql) { return scalar(sql).toString(); }
  long long count(const QString& sqlFrom);

  // Logs in as a user of `home` (0 for every home) with the security level and employee.
  void login(long home, int secLevel = 1, long employee = 0);
  // The receipt screen opened as the menu opens it.
  fenvaro::sponsorship::frmKfalaHomeIncome& openScreen();
  // A new receipt of the kind filled with valid values on the open screen (home 2).
  void fillDonation(const QString& number, long donor = kDonor);
  void fillSponsorship(const QString& number, long sponsor = kSponsor, const QList<QDate>& months = {});
  // Saves; answers the message shown last ("" when none).
  QString save();
  QString lastText() const { return answers->Empty() ? QString() : answers->Last().text; }
  long lastHeader() { return scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toString().toLong(); }

  QTemporaryDir dir;
  std::unique_ptr<forms::TestAnswerer> answers;
  fenvaro::sponsorship::frmKfalaHomeIncome* screen = nullptr;
};
