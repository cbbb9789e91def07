/*
 * Draws a sponsorship receipt as a white right-to-left form and sends it to printers or to a PDF.
 * The constructor builds the whole page from positions in twips: fixed titles and marks, the
 * option texts, and data labels that start without text. SetData then fills the data labels one at
 * a time, and PrintImage or SaveAsPdf outputs the form as it stands, so the data has to be set
 * first. The print button repeats PrintImage for each printer that EpsonPrinters returns.
 */
#include "frmKfalaHomeIncomePrint.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>

#include "ReceiptPrinter.h"
#include "forms/Printing.h"

namespace fenvaro::sponsorship {

namespace {

using forms::TwipsToPixels;

// The page size in twips, 1440 to the inch: about 9.3 by 5.55 inches.
constexpr int kPageWidth = 13395;
constexpr int kPageHeight = 7995;

// A rectangle in twips, measured from the left even though the page reads from the right; PlaceAt
// turns it into pixels.
struct Place {
  int left, top, width, height;
};

// The field titles, colons and option brackets of the page, in twips.
struct FixedLabel {
  const char* name;
  // Together with the name this identifies a label for FixedText. It is not the position in the
  // table, so rows can be reordered but a pair must stay unique.
  int index;
  const char16_t* text;
  Place at;
  bool title;  // a field title (13.5 points); else a colon or mark (12 points)
};

// Titles of the right-hand column share the right edge 11295, for example 9480 + 1815 and 10110 +
// 1185. The underscore in "lblDonType_" keeps the brackets and dashes apart from the option labels
// named "lblDonType".
const FixedLabel kFixed[] = {
    {"Label1", 0, u"رقم كمبيوتر", {5880, 2160, 1230, 360}, true},
    {"Label1", 22, u":", {5760, 2198, 75, 285}, false},
    {"Label1", 1, u"المبلغ", {3075, 2160, 585, 360}, true},
    {"Label1", 17, u":", {2880, 2198, 75, 285}, false},
    {"Label1", 2, u"إستلمت من السيد ", {9480, 3000, 1815, 360}, true},
    {"Label1", 10, u":", {9360, 3038, 75, 285}, false},
    {"Label1", 4, u"ت", {4590, 3000, 225, 360}, true},
    {"Label1", 15, u":", {4440, 3038, 75, 285}, false},
    {"Label1", 3, u"العنــــــوان", {10110, 3405, 1185, 360}, true},
    {"Label1", 11, u":", {9360, 3443, 75, 285}, false},
    {"Label1", 5, u"مبلغا وقدرة ", {10065, 4035, 1230, 360}, true},
    {"Label1", 12, u":", {9360, 4080, 75, 285}, false},
    {"lblDonType_", 1, u"(", {9090, 4380, 90, 300}, false},
    {"lblDonType_", 2, u"-", {8175, 4380, 90, 300}, false},
    {"lblDonType_", 0, u"-", {6915, 4380, 90, 300}, false},
    {"lblDonType_", 3, u")", {6360, 4380, 90, 300}, false},
    {"Label1", 6, u"وذلك قيــمة", {10140, 4440, 1155, 360}, true},
    {"Label1", 13, u":", {9360, 4485, 75, 285}, false},
    {"Label1", 9, u"لغرض", {4530, 4440, 675, 360}, true},
    {"Label1", 16, u":", {4440, 4485, 75, 285}, false},
    {"lblDonType_", 4, u"(", {9090, 4665, 90, 300}, false},
    {"lblDonType_", 6, u"-", {7995, 4665, 90, 300}, false},
    {"lblDonType_", 5, u")", {6360, 4665, 90, 300}, false},
    {"Label1", 25, u"وسيلة التبرع", {4530, 4830, 1320, 360}, true},
    {"Label1", 26, u":", {4440, 4875, 75, 285}, false},
    {"Label1", 14, u"تحريرا فى", {10215, 5715, 1080, 360}, true},
    {"Label1", 20, u":", {9360, 5760, 75, 285}, false},
    {"Label1", 19, u"المستلم", {5850, 5715, 705, 360}, true},
    {"Label1", 23, u":", {5760, 5760, 75, 285}, false},
    {"Label1", 18, u"المدير المسئول", {2295, 5715, 1530, 360}, true},
    {"Label1", 21, u":", {2160, 5760, 75, 285}, false},
};

void PlaceAt(forms::Control& c, const Place& p) {
  c.Move(TwipsToPixels(p.left), TwipsToPixels(p.top), TwipsToPixels(p.width), TwipsToPixels(p.height));
}

// A label sized to its text, keeping its right edge: the page reads from the right.
void FitToText(forms::Label& label) {
  // The width is measured with the current font and caption, so both must be set before this runs.
  // A label at 100 with width 80 and a text 50 wide keeps its right edge at 180 and becomes 54
  // wide at 126.
  const int right = label.Left() + label.Width();
  const int width = QFontMetrics(label.widget()->font()).horizontalAdvance(label.Caption()) + 4;
  label.Move(right - width, label.Top(), width, label.Height());
}

// The page was laid out for narrower Latin fonts; the Arabic font that stands in for them
// runs wider, so every size is scaled to keep the texts within their designed places.
constexpr double kFontScale = 0.72;

// Sets the look shared by the page's texts. The points are the designed size and are scaled here:
// 13.5 becomes 9.72 and 12 becomes 8.64. It has to come before FitToText, which measures with this
// font.
void StyleLabel(forms::Label& l, double points, bool serif = false) {
  l.SetFontName(serif ? QStringLiteral("MS Serif") : QStringLiteral("MS Sans Serif"));
  l.SetFontSize(points * kFontScale);
  l.SetFontBold(true);
  l.SetBackColor(0xFFFFFF);
  l.SetAlignment(forms::vbRightJustify);
}

}  // namespace

frmKfalaHomeIncomePrint::frmKfalaHomeIncomePrint()
    : Form(QStringLiteral("frmKfalaHomeIncomePrint"), forms::FormStyle::TopLevel),
      lblDocCode(*this, QStringLiteral("lblDocCode")),
      lblDonAmount(*this, QStringLiteral("lblDonAmount")),
      lblMoneyType(*this, QStringLiteral("lblMoneyType")),
      lblDonatorName(*this, QStringLiteral("lblDonatorName")),
      lblMobilePhone(*this, QStringLiteral("lblMobilePhone")),
      lblAddress(*this, QStringLiteral("lblAddress")),
      lblDonationAmount(*this, QStringLiteral("lblDonationAmount")),
      lblDonationAim(*this, QStringLiteral("lblDonationAim")),
      lblMethod(*this, QStringLiteral("lblMethod")),
      lblNotes(*this, QStringLiteral("lblNotes")),
      lblDonationDate(*this, QStringLiteral("lblDonationDate")),
      lblReciever(*this, QStringLiteral("lblReciever")),
      lblDeptManager(*this, QStringLiteral("lblDeptManager")),
      lblVisiting(*this, QStringLiteral("lblVisiting"), QStringLiteral("زيارة")),
      cmdprint(*this, QStringLiteral("cmdprint"), QStringLiteral("print")) {
  SetCaption(QStringLiteral("معاينة الطباعة"));
  Body()->setLayoutDirection(Qt::RightToLeft);
  // The positions are absolute, so the body is held at the page's size and does not stretch with
  // the window.
  Body()->setFixedSize(TwipsToPixels(kPageWidth), TwipsToPixels(kPageHeight));

  for (const FixedLabel& f : kFixed) {
    auto label = std::make_unique<forms::Label>(*this, QString::fromUtf8(f.name), QString::fromUtf16(f.text));
    label->SetIndex(f.index);
    // Only the colons take the serif font; brackets and dashes share their size but not their
    // font.
    const bool colon = QString::fromUtf16(f.text) == QLatin1String(":");
    StyleLabel(*label, f.title ? 13.5 : 12, colon);
    PlaceAt(*label, f.at);
    FitToText(*label);
    // The label moves into fixed_ with its name and index, which is where FixedText looks it up.
    fixed_.push_back({QString::fromUtf8(f.name), f.index, std::move(label)});
  }
  // Read from the right, the upper row is type 1, type 0 and category 0, and the lower row is
  // category 1 and category 2, with the brackets and dashes of kFixed in the gaps between them.
  const struct {
    int index;
    const char16_t* text;
    Place at;
  } types[] = {{0, u"صدقة جارية", {7035, 4380, 1125, 300}}, {1, u"ذكاة مال", {8325, 4380, 735, 300}}},
    cats[] = {{0, u"أيتام", {6510, 4380, 390, 300}},
              {1, u"أسر فقيرة", {8160, 4665, 900, 300}},
              {2, u"أيتام وأسر فقيرة", {6510, 4665, 1485, 300}}};
  for (const auto& t : types) {
    lblDonType.push_back(std::make_unique<forms::Label>(*this, QStringLiteral("lblDonType"), QString::fromUtf16(t.text)));
    // The indexes run from 0 in table order, so a label's index equals its position in the vector;
    // the categories below follow the same rule.
    lblDonType.back()->SetIndex(t.index);
    StyleLabel(*lblDonType.back(), 12);
    PlaceAt(*lblDonType.back(), t.at);
    FitToText(*lblDonType.back());
  }
  for (const auto& c : cats) {
    lblDonCat.push_back(std::make_unique<forms::Label>(*this, QStringLiteral("lblDonCat"), QString::fromUtf16(c.text)));
    lblDonCat.back()->SetIndex(c.index);
    StyleLabel(*lblDonCat.back(), 12);
    PlaceAt(*lblDonCat.back(), c.at);
    FitToText(*lblDonCat.back());
  }
  // The line between the two rows of options, (6960, 4650) to (9000, 4650).
  line_ = std::make_unique<forms::Label>(*this, QStringLiteral("Line1"));
  // The height is one pixel, not a converted twip value, so the line stays thin at any screen
  // resolution.
  line_->Move(TwipsToPixels(6960), TwipsToPixels(4650), TwipsToPixels(9000 - 6960), 1);
  static_cast<QLabel*>(line_->widget())->setStyleSheet(QStringLiteral("background: black;"));

  // The wide fields share the right edge 9180, just left of the colons at 9360. The address starts
  // at -225 to reach that edge with its full width of 9405.
  const std::pair<forms::Label*, Place> data[] = {
      {&lblDocCode, {5100, 2190, 600, 300}},        {&lblDonAmount, {1995, 2190, 765, 300}},
      {&lblMoneyType, {1695, 2160, 90, 360}},       {&lblDonatorName, {6975, 3030, 2205, 300}},
      {&lblMobilePhone, {2625, 3030, 1500, 300}},   {&lblAddress, {-225, 3435, 9405, 600}},
      {&lblDonationAmount, {6450, 4065, 2730, 300}}, {&lblDonationAim, {3555, 4440, 570, 300}},
      {&lblMethod, {3015, 4860, 1110, 300}},        {&lblNotes, {165, 5280, 9015, 300}},
      {&lblDonationDate, {7830, 5745, 1350, 300}},  {&lblReciever, {4635, 5745, 1050, 300}},
      {&lblDeptManager, {855, 5745, 1155, 300}},    {&lblVisiting, {1275, 4440, 510, 300}},
  };
  // These labels are not fitted here because their text comes later through SetData; lblVisiting
  // already has its caption and is fitted below.
  for (const auto& [label, at] : data) {
    StyleLabel(*label, 12);
    PlaceAt(*label, at);
  }
  // Comes after the loop, which gave this label the 12 point size like the others.
  lblMoneyType.SetFontSize(13.5 * kFontScale);
  FitToText(lblVisiting);
  lblDonAmount.SetAlignment(forms::vbCenter);
  static_cast<QLabel*>(lblAddress.widget())->setWordWrap(true);
  // Right as on paper, whatever the reading direction would mirror.
  static_cast<QLabel*>(lblAddress.widget())->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
  static_cast<QLabel*>(lblNotes.widget())->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  cmdprint.Move(TwipsToPixels(240), TwipsToPixels(1800), TwipsToPixels(255), TwipsToPixels(195));
  cmdprint.Click += [this] { cmdprint_Click(); };
}

void frmKfalaHomeIncomePrint::Form_Load() {
  QPalette p = Body()->palette();
  p.setColor(QPalette::Window, Qt::white);
  // A child widget does not paint its palette background by itself, so without this the white set
  // above would not fill the body.
  Body()->setAutoFillBackground(true);
  Body()->setPalette(p);
  MainWindow()->setPalette(p);
}

// Replaces a data label's text and fits the label to it. Fitting keeps the right edge, so a label
// can be filled again with a longer or shorter text without drifting.
void frmKfalaHomeIncomePrint::SetData(forms::Label& label, const QString& text) {
  label.SetCaption(text);
  // Notes keep their width; the address wraps within its width.
  if (&label == &lblNotes || &label == &lblAddress) return;
  FitToText(label);
}

QString frmKfalaHomeIncomePrint::FixedText(const QString& name, int index) const {
  for (const Fixed& f : fixed_)
    if (f.name == name && f.index == index) return f.label->Caption();
  // An unknown pair of name and index gives an empty text rather than an error.
  return {};
}

bool frmKfalaHomeIncomePrint::PrintImage() {
  Load();
  return forms::Printer::PrintForm(*this);
}

bool frmKfalaHomeIncomePrint::SaveAsPdf(const QString& file) {
  Load();
  QMainWindow* w = MainWindow();
  // The attribute and the visibility are remembered so that the window can be put back as it was
  // found.
  const bool wasOff = w->testAttribute(Qt::WA_DontShowOnScreen);
  const bool shown = w->isVisible();
  if (!shown) {
    // A hidden window is shown without appearing on the screen, so that it is laid out before the
    // picture is taken.
    w->setAttribute(Qt::WA_DontShowOnScreen, true);
    w->show();
  }
  // Only the body is captured, without the window's frame.
  const QPixmap image = Body()->grab();
  if (!shown) {
    w->hide();
    w->setAttribute(Qt::WA_DontShowOnScreen, wasOff);
  }
  QPdfWriter pdf(file);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(QPageLayout::Landscape);
  // Set before painting begins, because the viewport read below is measured in dots of this
  // resolution.
  pdf.setResolution(150);
  QPainter painter;
  // Fails when the file cannot be opened for writing, for example.
  if (!painter.begin(&pdf)) return false;
  const QRect area = painter.viewport();
  // The smaller of the two ratios decides: an 893 by 533 image in a 1600 by 1100 area becomes 1600
  // by 955. It is drawn from the top left corner, and the rest of the area stays empty.
  const QSize size = image.size().scaled(area.size(), Qt::KeepAspectRatio);
  painter.drawPixmap(QRect(area.topLeft(), size), image);
  return painter.end();
}

void frmKfalaHomeIncomePrint::cmdprint_Click() {
  const bool shown = cmdprint.Visible();
  // The button lies on the printed form itself, so it is hidden while the printers run. Its
  // earlier visibility is restored afterwards, so a button that was already hidden stays hidden.
  cmdprint.SetVisible(false);
  for (const QString& printer : EpsonPrinters()) {
    // PrintImage takes no printer of its own, so the current one is chosen before each call.
    forms::Printer::SetCurrent(printer);
    PrintImage();
  }
  cmdprint.SetVisible(shown);
}

}  // namespace fenvaro::sponsorship
