#include <gtest/gtest.h>

#include "FrmPersonsDonatorKfala.h"
#include "FrmPersonsDonatorKfalaSearch.h"
#include "LoginState.h"
#include "LookupLists.h"
#include "ModDataBase.h"
#include "PlaceLists.h"
#include "ReceiptFixture.h"
#include "SponsorWindows.h"
#include "forms/MsgBox.h"

using namespace fenvaro;
using sponsorship::FrmPersonsDonatorKfala;
using sponsorship::FrmPersonsDonatorKfalaSearch;

namespace {

TEST(SponsorName, ThreePartsOrFourWithATitle) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"احمد محمد علي", true},
      {u"احمد محمد", false},
      {u"احمد  محمد", true},  // two blanks in a row make an empty part, and it counts
      {u"  احمد محمد  ", false},
      {u"الحاج احمد محمد", false},
      {u"الحاج احمد محمد علي", true},
      {u"الدكتورة منى احمد", false},  // a title inside a word counts too
      {u"مدام سلوى احمد سعيد", true},
      {u"المهندس سامي نبيل", false},
      {u"احمد", false},
  };
  for (const auto& [name, valid] : cases)
    EXPECT_EQ(sponsorship::IsValidSponsorName(QString::fromUtf16(name)), valid) << QString::fromUtf16(name).toStdString();
}

class SponsorsTest : public ReceiptTest {
 protected:
  void SetUp() override {
    ReceiptTest::SetUp();
    sponsorship::RegisterSponsorWindows();
    exec(QStringLiteral("insert into tblPlaces (Place_ID, Place_Name) values (901, N'محافظة أ'), (902, N'محافظة ب')"));
    exec(QStringLiteral("insert into tblPlaces (Place_ID, Place_Name, ParentPlace_ID) values (911, N'مركز أ', 901), "
                        "(921, N'مركز ب', 902)"));
  }

  FrmPersonsDonatorKfala& openRegister() {
    auto& f = forms::Form::Instance<FrmPersonsDonatorKfala>();
    f.Show();
    return f;
  }

  // A new sponsor of `home` that passes every check.
  void fill(FrmPersonsDonatorKfala& s, const QString& name, long home = kHome) {
    if (s.TxtModFlag.Text() != QLatin1String("N")) s.cmdNew_Click();
    s.DCombHome.SetBoundText(QString::number(home));
    s.TxtPersonName.SetText(name);
    s.TxtPhoneHome.SetText(QString());
    s.TxtMobile.SetText(QString());
    s.txtKfalaValue.SetText(QStringLiteral("200"));
    s.DCKnownReading.SetBoundText(QString::number(kKnowing));
    s.dcProduct.SetBoundText(QStringLiteral("1"));
  }

  QString save(FrmPersonsDonatorKfala& s) {
    answers->Clear();
    s.cmdSave_Click();
    return lastText();
  }

  long addSponsor(long home, const QString& code, const QString& name, bool cancelled = false) {
    exec(QStringLiteral("insert into tblSuppClientDonator (Person_Code, Person_Name, IsDonator, KfalaValue, DepID, "
                        "isDeleted, PhoneHome, Mobile) values ('%1', N'%2', 1, 100, %3, %4, '0223456789', '01011112222')")
             .arg(code, QString(name).replace(QLatin1Char('\''), QStringLiteral("''")))
             .arg(home)
             .arg(cancelled ? 1 : 0));
    // The key of the row just written: the server may number it below the fixture's keys.
    return scalar(QStringLiteral("select Person_ID from tblSuppClientDonator where DepID=%1 and Person_Name=N'%2'")
                      .arg(home)
                      .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''"))))
        .toString()
        .toLong();
  }
};

TEST_F(SponsorsTest, ANewSponsorTakesTheNextCodeOfHisHomesSponsors) {
  exec(QStringLiteral("update tblSuppClientDonator set Person_Code='41' where Person_ID=%1").arg(kSponsor));
  exec(QStringLiteral("update tblSuppClientDonator set Person_Code='99' where Person_ID=%1").arg(kDonor));
  auto& s = openRegister();
  ASSERT_EQ(s.TxtModFlag.Text(), QStringLiteral("N"));
  s.DCombHome.SetBoundText(QString::number(kHome));
  EXPECT_EQ(s.TxtPersonCode.Text(), QStringLiteral("42"));
  s.DCombHome.SetBoundText(QString::number(kOtherHome));
  EXPECT_EQ(s.TxtPersonCode.Text(), QStringLiteral("1"));
}

TEST_F(SponsorsTest, TheChecksRefuseInTheirOrder) {
  auto& s = openRegister();
  struct Case {
    const char16_t* name;
    const char* amount;
    const char* phone;
    const char* mobile;
    const char16_t* message;
  } const cases[] = {
      {u"فاعل خير محمد احمد", "200", "", "", u"عفوا لا يصلح هذا الاسم"},
      {u"", "200", "", "", u"عفوا يرجى إدخال أسم الشخص"},
      {u"   ", "200", "", "", u"يرجى ادخال اسم الكفيل"},
      {u"احمد محمد علي", "", "", "", u"عفوا يرجى إدخال قيمة الكفالة"},
      {u"احمد محمد", "200", "", "", u"عفوا هذا الاسم ليس ثلاثى"},
      {u"الحاج احمد محمد", "200", "", "", u"عفوا هذا الاسم ليس ثلاثى"},
      {u"احمد محمد علي", "200", "2234567890", "", u"عفوا يجب ان يبداء رقم التليفون بكود المحافظة"},
      {u"احمد محمد علي", "200", "0123456789", "", u"عفوا يجب ان الا يبداء رقم التليفون 01"},
      {u"احمد محمد علي", "200", "023456789", "", u"عفوا يجب الا يقل رقم تليفون المنزل عن 10 ارقام"},
      {u"احمد محمد علي", "200", "034567891", "", u"عفوا يجب الا يقل رقم تليفون المنزل عن 10 ارقام"},
      {u"احمد محمد علي", "200", "", "02123456789", u"عفوا يجب ان يبداء رقم الموبيل 01"},
      {u"احمد محمد علي", "200", "", "0101234567", u"عفوا يجب الا يقل رقم الموبيل عن 11 ارقام"},
  };
  for (const Case& c : cases) {
    fill(s, QString::fromUtf16(c.name));
    s.txtKfalaValue.SetText(QString::fromLatin1(c.amount));
    s.TxtPhoneHome.SetText(QString::fromLatin1(c.phone));
    s.TxtMobile.SetText(QString::fromLatin1(c.mobile));
    EXPECT_EQ(save(s), QString::fromUtf16(c.message)) << QString::fromUtf16(c.name).toStdString() << c.phone << c.mobile;
    EXPECT_EQ(s.TxtModFlag.Text(), QStringLiteral("N"));
  }
  fill(s, QStringLiteral("احمد محمد علي"));
  s.DCKnownReading.SetBoundText(QStringLiteral("0"));
  EXPECT_EQ(save(s), QStringLiteral("يرجى  تحديد وسيلة التعارف"));
  fill(s, QStringLiteral("احمد محمد علي"));
  s.dcProduct.SetBoundText(QStringLiteral("0"));
  EXPECT_EQ(save(s), QStringLiteral("يرجى  تحديد المنتج"));
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where Person_Name=N'احمد محمد علي'")), 0);
  // Numbers of the right form pass.
  fill(s, QStringLiteral("احمد محمد علي"));
  s.TxtPhoneHome.SetText(QStringLiteral("0223456789"));
  s.TxtMobile.SetText(QStringLiteral("01012345678"));
  EXPECT_EQ(save(s), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
}

TEST_F(SponsorsTest, ANameIsTakenOncePerHomeCancelledSponsorsIncluded) {
  addSponsor(kHome, QStringLiteral("5"), QStringLiteral("سعيد محمود حسن"), true);
  auto& s = openRegister();
  fill(s, QStringLiteral("سعيد محمود حسن"));
  EXPECT_EQ(save(s), QStringLiteral("عفوا لقد سبق تسجيل هذا الشخص من قبل"));
  fill(s, QStringLiteral("سعيد محمود حسن"), kOtherHome);
  EXPECT_EQ(save(s), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  // The sponsor himself, edited without a new name.
  const long id = scalar(QStringLiteral("select Person_ID from tblSuppClientDonator where DepID=%1 and "
                                        "Person_Name=N'سعيد محمود حسن'").arg(kOtherHome)).toString().toLong();
  s.FindRec(id);
  s.CmdEdit_Click();
  s.txtKfalaValue.SetText(QStringLiteral("250"));
  EXPECT_EQ(save(s), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(text(QStringLiteral("select KfalaValue from tblSuppClientDonator where Person_ID=%1").arg(id)),
            QStringLiteral("250"));
}

TEST_F(SponsorsTest, TheSaveStoresTheStartMonthTheCancellingAndCancelsWaitingCalls) {
  exec(QStringLiteral("insert into oldcalls (officeid, Phone, isCanceled) values (11, '0223456789', 0), "
                      "(11, '01012345678', 0), (11, '0277777777', 0)"));
  auto& s = openRegister();
  fill(s, QStringLiteral("نبيل عادل سامي"));
  s.DTDate.SetValue(QDate(2026, 3, 17));
  s.chkKfaladeleted.SetValue(forms::vbChecked);
  s.chkKfaladeleted_Click();
  EXPECT_TRUE(s.dtCancel.Visible());
  s.dtCancel.SetValue(QDate(2026, 6, 2));
  s.DCGovern.SetBoundText(QStringLiteral("901"));
  s.DCCity.SetBoundText(QStringLiteral("911"));
  s.TxtPhoneHome.SetText(QStringLiteral("0223456789"));
  s.TxtMobile.SetText(QStringLiteral("01012345678"));
  s.txtEmail.SetText(QStringLiteral("o'neil@example.com"));  // no key filter guards it
  EXPECT_EQ(save(s), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  auto rs = core::Conn.Execute(QStringLiteral(
      "select RecordDate, isDeleted, CancelDate, KfalaValue, City_ID, Email, IsDonator, Person_Code from "
      "tblSuppClientDonator where Person_Name=N'نبيل عادل سامي'"));
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs("RecordDate").Value().toDate(), QDate(2026, 3, 1));
  EXPECT_TRUE(rs("isDeleted").Value().toBool());
  EXPECT_EQ(rs("CancelDate").Value().toDate(), QDate(2026, 6, 2));
  EXPECT_EQ(rs("KfalaValue").toString(), QStringLiteral("200"));
  EXPECT_EQ(rs("City_ID").toString(), QStringLiteral("911"));
  EXPECT_EQ(rs("Email").toString(), QStringLiteral("o'neil@example.com"));
  EXPECT_TRUE(rs("IsDonator").Value().toBool());
  EXPECT_EQ(count(QStringLiteral("oldcalls where isCanceled=1")), 2);
  // A new sponsor follows, in the same home.
  EXPECT_EQ(s.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(s.DCombHome.BoundText(), QString::number(kHome));
  EXPECT_FALSE(s.dtCancel.Visible());
}

// The monthly amount as pasted or typed: read whole with its thousands separators, or
// refused with the amount's message; never stored as the digits before the comma.
TEST_F(SponsorsTest, TheMonthlyAmountIsStoredWholeOrRefused) {
  const struct {
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {{"1,500", "1500"}, {"2,750.5", "2750.5"}, {" 300 ", "300"}, {"1,5", nullptr}, {"1.500,5", nullptr},
               {"12a", nullptr},  {"0", nullptr},        {"-200", nullptr}};
  auto& s = openRegister();
  const QStringList names = {QStringLiteral("سامي نبيل عادل"), QStringLiteral("نبيل عادل سامي"),
                             QStringLiteral("عادل سامي نبيل"), QStringLiteral("منى سامي نبيل"),
                             QStringLiteral("هدى سامي نبيل"), QStringLiteral("رشا سامي نبيل"),
                             QStringLiteral("سها سامي نبيل"), QStringLiteral("علا سامي نبيل")};
  int i = 0;
  for (const auto& c : cases) {
    const QString name = names[i++];
    fill(s, name);
    s.txtKfalaValue.SetText(QString::fromLatin1(c.typed));
    const QString said = save(s);
    const QString stored =
        text(QStringLiteral("select KfalaValue from tblSuppClientDonator where Person_Name=N'%1'").arg(name));
    if (c.stored) {
      EXPECT_EQ(said, QStringLiteral("لقد تمت عملية الحفظ بنجاح")) << c.typed;
      EXPECT_EQ(stored, QString::fromLatin1(c.stored)) << c.typed;
    } else {
      EXPECT_EQ(said, QStringLiteral("عفوا يرجى إدخال قيمة الكفالة")) << c.typed;
      EXPECT_EQ(stored, QString()) << c.typed;
      EXPECT_EQ(s.TxtModFlag.Text(), QStringLiteral("N")) << c.typed;
    }
  }
}

// A home is the row chosen in the list: a typed name that no home holds chooses none, and
// the sponsor is refused rather than stored under no home.
TEST_F(SponsorsTest, AHomeNameNoRowHoldsIsNoHome) {
  auto& s = openRegister();
  fill(s, QStringLiteral("كريم سامي نبيل"));
  s.DCombHome.SetText(QStringLiteral("دار لا وجود لها"));
  ASSERT_EQ(s.DCombHome.BoundText(), QString());
  ASSERT_FALSE(s.DCombHome.Text().isEmpty());
  EXPECT_EQ(save(s), QStringLiteral("عفوا يرجى تحديد اسم الدار"));
  EXPECT_EQ(s.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where Person_Name=N'كريم سامي نبيل'")), 0);
}

TEST_F(SponsorsTest, AFailedWriteKeepsTheSponsorOnScreen) {
  exec(QStringLiteral("drop table oldcalls"));
  auto& s = openRegister();
  fill(s, QStringLiteral("نبيل عادل سامي"));
  s.TxtMobile.SetText(QStringLiteral("01012345678"));
  EXPECT_EQ(save(s), QStringLiteral("لقد فشلت عملية الحفظ"));
  EXPECT_EQ(s.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(s.TxtPersonName.Text(), QStringLiteral("نبيل عادل سامي"));
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where Person_Name=N'نبيل عادل سامي'")), 0);
}

TEST_F(SponsorsTest, AHomeUserBrowsesPastCancelledSponsorsAndAUserOfEveryHomeSeesThem) {
  exec(QStringLiteral("delete from tblSuppClientDonator where KfalaValue>0"));
  const long a = addSponsor(kHome, QStringLiteral("1"), QStringLiteral("سامي نبيل عادل"));
  const long b = addSponsor(kHome, QStringLiteral("2"), QStringLiteral("هاني سمير فؤاد"), true);
  const long c = addSponsor(kHome, QStringLiteral("3"), QStringLiteral("رامي فريد كمال"));
  addSponsor(kOtherHome, QStringLiteral("1"), QStringLiteral("منى كامل رشدي"));
  login(kHome, 3, kReceiver);
  auto& s = openRegister();
  EXPECT_FALSE(s.DCombHome.Enabled());
  s.CmdFrist_Click();
  EXPECT_EQ(s.TxtID.Text().toLong(), a);
  s.CmdNext_Click();
  EXPECT_EQ(s.TxtID.Text().toLong(), c);
  s.CmdPrevious_Click();
  EXPECT_EQ(s.TxtID.Text().toLong(), a);
  s.CmdLast_Click();
  EXPECT_EQ(s.TxtID.Text().toLong(), c);
  s.Unload();

  login(0, 1, 1);
  auto& all = openRegister();
  all.CmdFrist_Click();
  all.CmdNext_Click();
  EXPECT_EQ(all.TxtID.Text().toLong(), b);
  EXPECT_EQ(all.chkKfaladeleted.Value(), forms::vbChecked);
  EXPECT_TRUE(all.dtCancel.Visible());
}

TEST_F(SponsorsTest, TheSearchFindsAHomesSponsorsAndMarksTheCancelled) {
  exec(QStringLiteral("delete from tblSuppClientDonator where KfalaValue>0"));
  const long four = addSponsor(kHome, QStringLiteral("4"), QStringLiteral("سامي نبيل عادل"));
  addSponsor(kHome, QStringLiteral("14"), QStringLiteral("هاني سمير فؤاد"), true);
  addSponsor(kHome, QStringLiteral("40"), QStringLiteral("رامي فريد كمال"));
  addSponsor(kHome, QStringLiteral("7"), QStringLiteral("نادر o'hara سامي"));
  addSponsor(kOtherHome, QStringLiteral("4"), QStringLiteral("منى كامل رشدي"));
  exec(QStringLiteral("update tblSuppClientDonator set PhoneHome='0225555555' where Person_ID=%1").arg(four));
  auto& reg = openRegister();
  reg.CmdSearch_Click();
  auto* found = forms::Form::Find<FrmPersonsDonatorKfalaSearch>();
  ASSERT_NE(found, nullptr);
  auto& f = *found;
  f.DCombHome.SetBoundText(QString::number(kHome));
  auto rows = [&] {
    answers->Clear();
    f.CmdFind_Click();
    QStringList out;
    for (int r = 1; r < f.Flex.Rows(); ++r)
      out << f.Flex.TextMatrix(r, QStringLiteral("Ser")) + QLatin1Char(':') +
                 f.Flex.TextMatrix(r, QStringLiteral("Person_Code")) +
                 f.Flex.TextMatrix(r, QStringLiteral("colisDeleted"));
    return out.join(QLatin1Char(' '));
  };
  EXPECT_EQ(rows(), QStringLiteral("1:4 2:14ملغى 3:40 4:7"));
  f.TxtPersonCode.SetText(QStringLiteral("4"));
  EXPECT_EQ(rows(), QStringLiteral("1:4 2:14ملغى 3:40"));
  f.ChkFind.SetValue(forms::vbChecked);
  EXPECT_EQ(rows(), QStringLiteral("1:4"));
  f.ChkFind.SetValue(forms::vbUnchecked);
  f.chkIsDeleted.SetValue(forms::vbChecked);
  EXPECT_EQ(rows(), QStringLiteral("1:14ملغى"));
  f.chkIsDeleted.SetValue(forms::vbUnchecked);
  f.TxtPersonCode.SetText(QString());
  // A phone matches whole; a trailing blank typed after a name part is searched too.
  f.TxtPhoneHome.SetText(QStringLiteral("022555"));
  EXPECT_EQ(rows(), QString());
  f.TxtPhoneHome.SetText(QStringLiteral("0225555555 "));
  EXPECT_EQ(rows(), QStringLiteral("1:4"));
  f.TxtPhoneHome.SetText(QString());
  f.TxtPersonName.SetText(QStringLiteral("سامي"));
  EXPECT_EQ(rows(), QStringLiteral("1:4 2:7"));
  f.TxtPersonName.SetText(QStringLiteral("سامي "));
  EXPECT_EQ(rows(), QStringLiteral("1:4"));
  f.TxtPersonName.SetText(QStringLiteral("o'hara"));
  EXPECT_EQ(rows(), QStringLiteral("1:7"));
  EXPECT_TRUE(answers->Empty());
  // Moving onto a row shows that sponsor on the register.
  f.TxtPersonName.SetText(QString());
  rows();
  f.Flex.SetRow(2);
  EXPECT_EQ(reg.TxtPersonCode.Text(), QStringLiteral("14"));
  EXPECT_EQ(reg.TxtModFlag.Text(), QStringLiteral("R"));
  // Without a home nothing is searched.
  f.DCombHome.SetBoundText(QStringLiteral("0"));
  EXPECT_EQ(rows(), QString());
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يرجى تحديد اسم الدار"));
}

TEST_F(SponsorsTest, TheListButtonsOpenTheirScreensWithoutRightsAndDistrictsFollowTheGovernorate) {
  login(kHome, 3, kReceiver);  // a plain user of the home, with no right on the lists' screens
  auto& s = openRegister();
  s.cmdJobs.Click();
  s.cmdPlaces.Click();
  s.cmdSubPlaces.Click();
  EXPECT_NE(forms::Form::Find<persons::FrmAddJobs>(), nullptr);
  EXPECT_NE(forms::Form::Find<persons::FrmAddPlaces>(), nullptr);
  EXPECT_NE(forms::Form::Find<persons::FrmAddPlacesSub>(), nullptr);
  EXPECT_TRUE(answers->Empty());
  s.DCGovern.SetBoundText(QStringLiteral("902"));
  QStringList districts;
  for (int i = 0; i < s.DCCity.ListCount(); ++i) districts << s.DCCity.ListText(i);
  EXPECT_EQ(districts, QStringList{QStringLiteral("مركز ب")});
}

TEST_F(SponsorsTest, ASponsorWithReceiptsIsNotDeleted) {
  auto& s = openRegister();
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, Dest_ID, Dep_ID) "
                      "values ('100001', %1, 20, '2026-02-01', 2, 2)")
           .arg(kSponsor));
  s.FindRec(kSponsor);
  answers->Answer(forms::vbYes);
  s.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى"));
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where Person_ID=%1").arg(kSponsor)), 1);
  // Without receipts he goes.
  exec(QStringLiteral("delete from tblTransHeaders"));
  answers->Answer(forms::vbYes);
  s.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تم حذف هذا السجل"));
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where Person_ID=%1").arg(kSponsor)), 0);
}

TEST_F(SponsorsTest, AHomeUserSearchesHisHomeOnly) {
  login(kHome, 3, kReceiver);
  auto& reg = openRegister();
  reg.CmdSearch_Click();
  auto* f = forms::Form::Find<FrmPersonsDonatorKfalaSearch>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->DCombHome.BoundText(), QString::number(kHome));
  EXPECT_FALSE(f->DCombHome.Enabled());
  reg.Unload();
  EXPECT_EQ(forms::Form::Find<FrmPersonsDonatorKfalaSearch>(), nullptr);
}

}  // namespace
