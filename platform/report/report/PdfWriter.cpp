/*
 * Writes a rendered report as a PDF, object by object, and turns to Qt's QPdfWriter when a face
 * has no TrueType outlines. For each page PageWriter turns the drawing items into two strings of
 * PDF operators, one for graphics and one for texts, and hands them joined to PdfFile, which
 * compresses them and notes where each object starts. Fonts go out after the last page, because
 * only then is it known which glyphs to embed. The page tree, the shared resources and the
 * cross-reference table close the file, so the finishing calls must follow all pages.
 */
#include "report/PdfWriter.h"

#include <zlib.h>

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/PageCells.h"
#include "report/PdfText.h"
#include "report/ReportRenderer.h"

namespace report {

namespace {

using pdf::GlyphRun;
using pdf::ShapedText;
using pdf::TextShaper;

// A face whose glyphs cannot be embedded here (an outline format other than TrueType's):
// the whole PDF is written through Qt's own writer instead.
struct NotEmbeddable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A number as a PDF writes it: at most `decimals` decimals (up to three), no trailing zeros.
void appendNumber(std::string& out, double d, int decimals = 3) {
  // The number is scaled and rounded to an integer first, so the digits come from whole-number
  // division. 12.5 becomes 12500, splits into 12 and 500, and loses its zeros to give "12.5"; 0.05
  // keeps its leading zero because digits has dropped from 3 to 2. A tiny negative such as -0.0004
  // rounds to zero before the sign is looked at and is written "0".
  static const long long scales[] = {1, 10, 100, 1000};
  const long long scale = scales[std::clamp(decimals, 0, 3)];
  long long v = std::llround(d * static_cast<double>(scale));
  if (v < 0) {
    out += '-';
    v = -v;
  }
  char buf[32];
  char* end = buf + sizeof buf;
  char* p = end;
  long long part = v % scale;
  long long whole = v / scale;
  if (part != 0) {
    int digits = decimals;
    while (part % 10 == 0) part /= 10, --digits;
    for (int i = 0; i < digits; ++i, part /= 10) *--p = static_cast<char>('0' + part % 10);
    *--p = '.';
  }
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole);
  out.append(p, static_cast<size_t>(end - p));
}

// Four digits exactly, from the low 16 bits: 0x3A gives "003A". Glyph numbers on the pages need
// the fixed width, since a reader splits the string into two-byte codes.
void appendHex4(std::string& out, unsigned v) {
  static const char digits[] = "0123456789ABCDEF";
  const char s[4] = {digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15], digits[v & 15]};
  out.append(s, 4);
}

// A text as a PDF string of UTF-16 code units, in hexadecimal.
std::string textString(const QString& s) {
  // The leading FEFF is the byte order mark by which a reader knows the string as UTF-16, so "Ab"
  // becomes <FEFF00410062>. Hexadecimal also spares escaping brackets and backslashes in a title.
  std::string out = "<FEFF";
  for (QChar c : s) appendHex4(out, c.unicode());
  return out + ">";
}

// A name fit for a PDF name object: letters, digits and hyphens.
std::string pdfName(const QString& s) {
  // "Some Font-Bold" becomes "SomeFont-Bold". A name left with no usable character, as one written
  // wholly in Arabic would be, becomes "Font", because the name object must not be empty.
  std::string out;
  for (QChar c : s)
    if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-'))) out += static_cast<char>(c.unicode());
  return out.empty() ? std::string("Font") : out;
}

// Font tables are big-endian. A read that runs past the end gives 0, so the code walking a short
// table meets zeros there.
quint16 be16(const QByteArray& t, int at) {
  if (at + 2 > t.size()) return 0;
  return static_cast<quint16>((static_cast<quint8>(t[at]) << 8) | static_cast<quint8>(t[at + 1]));
}
qint16 bes16(const QByteArray& t, int at) { return static_cast<qint16>(be16(t, at)); }
quint32 be32(const QByteArray& t, int at) { return (quint32(be16(t, at)) << 16) | be16(t, at + 2); }
void put16(QByteArray& t, int at, quint16 v) {
  t[at] = static_cast<char>(v >> 8);
  t[at + 1] = static_cast<char>(v & 0xff);
}
void put32(QByteArray& t, int at, quint32 v) {
  put16(t, at, static_cast<quint16>(v >> 16));
  put16(t, at + 2, static_cast<quint16>(v & 0xffff));
}
void append32(QByteArray& t, quint32 v) {
  t.append(static_cast<char>(v >> 24)).append(static_cast<char>((v >> 16) & 0xff));
  t.append(static_cast<char>((v >> 8) & 0xff)).append(static_cast<char>(v & 0xff));
}

// The checksum of the font format: the table's big-endian 32-bit words added up, with zeros
// filling the last word. The sum is meant to wrap round at 32 bits.
quint32 tableSum(const QByteArray& t) {
  quint32 sum = 0;
  QByteArray padded = t;
  while (padded.size() % 4) padded.append('\0');
  for (int i = 0; i < padded.size(); i += 4) sum += be32(padded, i);
  return sum;
}

// A page number's pattern filled in: "%1" the page, "%2" the count.
QString pageNumbered(QString pattern, int index, const QString& count) {
  // The index counts from 0 and the shown page from 1: "%1/%2" with index 4 and count "12" gives
  // "5/12".
  return pattern.replace(QLatin1String("%1"), QString::number(index + 1)).replace(QLatin1String("%2"), count);
}

// One face embedded in the PDF: its glyphs' widths and which glyphs the pages use.
struct Face {
  QRawFont raw;
  int unitsPerEm = 1000;
  std::vector<double> widths;  // per glyph, in thousandths of the size, as the PDF states them
  std::vector<bool> used;
  bool any = false;

  explicit Face(const QRawFont& r) : raw(r) {
    // These sizes cover the fixed places read from the three tables here, in subset() and in
    // writeFace(), the last being the two bytes at 50 of head. A face without glyf or loca has its
    // outlines in another form, and the exception carries that up to writePdf.
    const QByteArray head = raw.fontTable("head"), hhea = raw.fontTable("hhea"), hmtx = raw.fontTable("hmtx");
    const QByteArray maxp = raw.fontTable("maxp");
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || raw.fontTable("glyf").isEmpty() ||
        raw.fontTable("loca").isEmpty())
      throw NotEmbeddable("the face " + raw.familyName().toStdString() + " has no TrueType outlines");
    unitsPerEm = std::max<int>(16, be16(head, 18));
    const int glyphs = be16(maxp, 4);
    const int metrics = std::max<int>(1, be16(hhea, 34));
    widths.resize(static_cast<size_t>(glyphs));
    used.assign(static_cast<size_t>(glyphs), false);
    double last = 0;
    for (int g = 0; g < glyphs; ++g) {
      // Glyphs past the last full entry of hmtx share the advance of that entry, so the last value
      // read is carried on. An advance of 1229 in a face of 2048 units is 600.098 thousandths. The
      // rounding to three decimals matches what appendNumber writes, so glyphs() reckons with the
      // same widths as the PDF states.
      if (g < metrics && g * 4 + 2 <= hmtx.size()) last = be16(hmtx, g * 4);
      widths[static_cast<size_t>(g)] = std::round(last * 1000.0 / unitsPerEm * 1000) / 1000;
    }
  }

  double width(quint32 glyph) const { return glyph < widths.size() ? widths[glyph] : 0; }
  // The flag is set even for a glyph number outside the table, because the page text already names
  // this font and finish() lists only faces with the flag.
  void use(quint32 glyph) {
    if (glyph < used.size()) used[glyph] = true;
    any = true;
  }

  // The font program with only the used glyphs' outlines (and the glyphs they are made of);
  // every glyph keeps its number, so the pages' glyph numbers stand as they are.
  QByteArray subset() const {
    const QByteArray head = raw.fontTable("head"), loca = raw.fontTable("loca"), glyf = raw.fontTable("glyf");
    const bool longOffsets = bes16(head, 50) != 0;
    const int count = static_cast<int>(used.size());
    // The short form of loca stores half of each offset. Glyph g runs from its own offset to that
    // of g + 1, so the table has one entry more than there are glyphs.
    auto offset = [&](int g) -> quint32 { return longOffsets ? be32(loca, g * 4) : quint32(be16(loca, g * 2)) * 2; };
    std::vector<bool> keep = used;
    keep[0] = true;  // the missing glyph's
    // Composite glyphs bring their parts.
    std::vector<int> todo;
    for (int g = 0; g < count; ++g)
      if (keep[static_cast<size_t>(g)]) todo.push_back(g);
    // Each glyph enters the list at most once, when it is first marked as kept, so parts that
    // refer to each other cannot keep the loop going. A negative contour count marks a composite
    // glyph; simple, empty and out-of-range ones are passed over.
    while (!todo.empty()) {
      const int g = todo.back();
      todo.pop_back();
      const quint32 from = offset(g), to = offset(g + 1);
      if (to <= from + 10 || to > static_cast<quint32>(glyf.size()) || bes16(glyf, static_cast<int>(from)) >= 0) continue;
      int at = static_cast<int>(from) + 10;
      for (;;) {
        if (at + 4 > static_cast<int>(to)) break;
        const quint16 flags = be16(glyf, at), part = be16(glyf, at + 2);
        if (part < count && !keep[part]) {
          keep[part] = true;
          todo.push_back(part);
        }
        // Steps over one part's record, whose length depends on its flags: 4 bytes for flags and
        // glyph number, 4 or 2 for the offsets, then 2, 4 or 8 for a scale. With word offsets and
        // a single scale that makes 4 + 4 + 2 = 10 bytes. Flag 0x20 says another part follows.
        at += 4 + ((flags & 0x1) ? 4 : 2);
        if (flags & 0x8) at += 2;
        else if (flags & 0x40) at += 4;
        else if (flags & 0x80) at += 8;
        if (!(flags & 0x20)) break;
      }
    }
    QByteArray newGlyf, newLoca;
    // A glyph that is not kept gets the same offset as the next one, which means an empty outline.
    // That is how unused glyphs lose their data while the numbering stays unbroken.
    for (int g = 0; g < count; ++g) {
      append32(newLoca, static_cast<quint32>(newGlyf.size()));
      if (!keep[static_cast<size_t>(g)]) continue;
      const quint32 from = offset(g), to = offset(g + 1);
      if (to > from && to <= static_cast<quint32>(glyf.size())) newGlyf.append(glyf.constData() + from, to - from);
      while (newGlyf.size() % 4) newGlyf.append('\0');
    }
    append32(newLoca, static_cast<quint32>(newGlyf.size()));
    QByteArray newHead = head;
    // The new loca is written with 32-bit offsets whatever the face had, so head must say so. The
    // file checksum at 8 has to be zero while the sums are taken; the real value is put in at the
    // end.
    put16(newHead, 50, 1);
    put32(newHead, 8, 0);
    std::vector<std::pair<QByteArray, QByteArray>> tables;  // by tag, in the order of their tags
    for (const char* tag : {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
      QByteArray t = !std::strcmp(tag, "glyf")   ? newGlyf
                     : !std::strcmp(tag, "loca") ? newLoca
                     : !std::strcmp(tag, "head") ? newHead
                                                 : raw.fontTable(tag);
      if (!t.isEmpty()) tables.emplace_back(QByteArray(tag), t);
    }
    const int n = static_cast<int>(tables.size());
    // The directory's search fields come from the largest power of two not above the number of
    // tables. Nine tables give a power of 8, so the fields are 128, 3 and 9 * 16 - 128 = 16.
    int power = 1, log2 = 0;
    while (power * 2 <= n) power *= 2, ++log2;
    QByteArray out;
    append32(out, 0x00010000);
    out.append(char(n >> 8)).append(char(n & 0xff));
    out.append(char((power * 16) >> 8)).append(char((power * 16) & 0xff));
    out.append(char(log2 >> 8)).append(char(log2 & 0xff));
    const int shift = n * 16 - power * 16;
    out.append(char(shift >> 8)).append(char(shift & 0xff));
    // The first table follows the 12-byte header and the 16-byte directory entries: at 156 for
    // nine tables. Each later offset is rounded up to a multiple of 4, which must agree with the
    // zeros added after each table below, while the entry states the unpadded length.
    quint32 at = 12 + 16 * static_cast<quint32>(n);
    for (const auto& [tag, t] : tables) {
      out.append(tag);
      append32(out, tableSum(t));
      append32(out, at);
      append32(out, static_cast<quint32>(t.size()));
      at += (static_cast<quint32>(t.size()) + 3) & ~3u;
    }
    int headAt = -1;
    for (const auto& [tag, t] : tables) {
      if (tag == "head") headAt = static_cast<int>(out.size());
      out.append(t);
      while (out.size() % 4) out.append('\0');
    }
    // The format wants the whole file to sum to a fixed value, so this can be worked out only once
    // all the bytes are in place.
    if (headAt >= 0) put32(out, headAt + 8, 0xB1B0AFBAu - tableSum(out));
    return out;
  }

  // The PostScript name of the face, from its name table where it has one.
  std::string postscriptName() const {
    const QByteArray name = raw.fontTable("name");
    const int records = be16(name, 2), strings = be16(name, 4);
    for (int i = 0; i < records; ++i) {
      const int r = 6 + i * 12;
      // Record kind 6 is the PostScript name. Platforms 0 and 3 store it as big-endian UTF-16,
      // others are read a byte at a time. A record pointing outside the table is passed over, and
      // with none left the family and style names are joined instead.
      if (be16(name, r + 6) != 6) continue;
      const int platform = be16(name, r), length = be16(name, r + 8), at = strings + be16(name, r + 10);
      if (at + length > name.size()) continue;
      QString s;
      if (platform == 3 || platform == 0)
        for (int k = 0; k + 1 < length; k += 2) s += QChar(be16(name, at + k));
      else
        s = QString::fromLatin1(name.constData() + at, length);
      if (!s.isEmpty()) return pdfName(s);
    }
    return pdfName(raw.familyName() + QLatin1Char('-') + raw.styleName());
  }
};

// The PDF file as it is written: objects one after another, each one's place kept for the
// cross-reference table at the end.
class PdfFile {
 public:
  explicit PdfFile(const QString& path) : file_(path) {
    ok_ = file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    buffer_.reserve(1 << 20);
    // Entry 0 is the head of the free list in the cross-reference table, so real objects are
    // numbered from 1 and a 0 can stand for no object.
    offsets_.push_back(0);
    std::memset(&z_, 0, sizeof z_);
    zReady_ = deflateInit(&z_, Z_BEST_SPEED) == Z_OK;
    // The comment line of bytes above 127 tells programs that handle the file to treat it as
    // binary.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  }
  ~PdfFile() {
    if (zReady_) deflateEnd(&z_);
  }
  bool ok() const { return ok_ && zReady_; }

  // Gives out a number before the object is written, so that others can refer to it already. Its
  // place stays 0 until begin() is called for it.
  int reserve() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size()) - 1;
  }
  // The place is what has gone to disk plus what still waits in the buffer. It holds only while
  // all output passes through buffer_, and objects must not be nested: one has to end before the
  // next begins.
  void begin(int object) {
    offsets_[static_cast<size_t>(object)] = written_ + static_cast<qint64>(buffer_.size());
    buffer_ += std::to_string(object);
    buffer_ += " 0 obj\n";
  }
  void end() {
    buffer_ += "\nendobj\n";
    if (buffer_.size() >= (1u << 20)) flush();
  }
  void write(std::string_view s) { buffer_.append(s); }
  void object(int object, std::string_view body) {
    begin(object);
    write(body);
    end();
  }
  // A stream, compressed; extra entries go into its dictionary.
  void stream(int object, std::string_view data, std::string_view extra = {}) {
    // One deflate state serves all streams and is reset for each. Packing happens before the
    // object is begun, because the dictionary with the packed length stands in front of the data.
    // The space allowed comes from deflateBound, so a single call should finish; any other result
    // marks the file as failed.
    deflateReset(&z_);
    packed_.resize(deflateBound(&z_, data.size()) + 16);
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z_.avail_in = static_cast<uInt>(data.size());
    z_.next_out = packed_.data();
    z_.avail_out = static_cast<uInt>(packed_.size());
    if (deflate(&z_, Z_FINISH) != Z_STREAM_END) ok_ = false;
    const size_t length = packed_.size() - z_.avail_out;
    begin(object);
    buffer_ += "<< /Filter /FlateDecode /Length ";
    buffer_ += std::to_string(length);
    buffer_ += ' ';
    buffer_ += extra;
    buffer_ += ">>\nstream\n";
    buffer_.append(reinterpret_cast<const char*>(packed_.data()), length);
    buffer_ += "\nendstream";
    end();
  }

  bool finish(int catalog, int info) {
    // Taken before the table is added, since this is the offset that startxref must state.
    const qint64 xref = written_ + static_cast<qint64>(buffer_.size());
    buffer_ += "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    char line[24];
    for (size_t i = 1; i < offsets_.size(); ++i) {
      // Each entry must be exactly 20 bytes, which is why a space stands before the line break.
      // The opening lines of the file take 15 bytes, so the first object written has the entry
      // "0000000015 00000 n".
      std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(offsets_[i]));
      buffer_ += line;
      if (buffer_.size() >= (1u << 20)) flush();
    }
    buffer_ += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " + std::to_string(catalog) +
               " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    flush();
    file_.close();
    // The error is read after closing, because closing can still have data to write out and fail
    // at it.
    return ok_ && file_.error() == QFileDevice::NoError;
  }

  void discard() {
    file_.close();
    file_.remove();
  }

 private:
  void flush() {
    // Once a write has failed, ok_ stays false and later data is dropped. The places go on being
    // counted, which does no harm, as finish() then reports failure.
    if (ok_ && file_.write(buffer_.data(), static_cast<qint64>(buffer_.size())) != static_cast<qint64>(buffer_.size()))
      ok_ = false;
    written_ += static_cast<qint64>(buffer_.size());
    buffer_.clear();
  }

  QFile file_;
  bool ok_ = false;
  std::string buffer_;
  qint64 written_ = 0;
  std::vector<qint64> offsets_;  // by object number
  z_stream z_;
  bool zReady_ = false;
  std::vector<Bytef> packed_;
};

// Writes the pages of one report.
class PageWriter {
 public:
  // Its pages name the page tree and the resources by the objects given.
  PageWriter(const RenderedReport& report, PdfFile& out, int pagesObject, int resourcesObject)
      : report_(report), out_(out), shaper_(&metricsDevice(), report.rightToLeft()), base_(report.baseFont()),
        pagesObject_(pagesObject), resourcesObject_(resourcesObject) {
    const QSizeF size = QPageSize(report.pageSize(), QPageSize::Point).sizePoints();
    width_ = size.width();
    height_ = size.height();
  }

  // One page: its rules, boxes, pictures and texts, compressed and written.
  void page(int index, const std::vector<PageOp>& ops, const QString& count) {
    // Font, size and line width are remembered to leave out repeated operators. A new page begins
    // with none of them set, so the memory must be reset to match what its stream starts with, the
    // 0.7 written below included.
    graphics_.clear();
    text_.clear();
    fontNow_ = -1;
    sizeNow_ = 0;
    lineNow_ = 0.7;
    // Turns the page over so that y grows downwards from the top, as in the report's own
    // rectangles. On a page 842 high, y = 100 lands at 842 - 100 = 742 from the bottom.
    graphics_ += "1 0 0 -1 0 ";
    appendNumber(graphics_, height_);
    graphics_ += " cm 2 J 2 j 0.7 w\n";
    // A page number that shows the length, still unknown, is drawn by a stream of its own
    // written once the length is known.
    const size_t pendingBefore = pending_.size();
    int later = 0;
    for (const PageOp& op : ops) {
      // The font is kept as a pointer until finish(), so it must outlive the page's items.
      if (count.isEmpty() && op.kind == PageOp::PageNumber && op.text.contains(QLatin1String("%2")))
        pending_.push_back({index, 0, op.rect, op.font, op.align, op.text});
      else draw(op, index, count);
    }
    // All texts follow all graphics in a single text object, so no fill or picture of the page can
    // cover a text.
    graphics_ += "BT\n";
    graphics_ += text_;
    graphics_ += "ET\n";
    const int content = out_.reserve(), page = out_.reserve();
    out_.stream(content, graphics_);
    std::string dict = "<< /Type /Page /Parent " + std::to_string(pagesObject_) + " 0 R /Resources " +
                       std::to_string(resourcesObject_) + " 0 R /MediaBox [0 0 ";
    appendNumber(dict, width_);
    dict += ' ';
    appendNumber(dict, height_);
    dict += "] /Contents ";
    if (pending_.size() == pendingBefore) {
      dict += std::to_string(content) + " 0 R >>";
    } else {
      // One further stream takes all the waiting numbers of this page. A reader runs the streams
      // of the list as one, so the later one still has the flipped axes set at the start of the
      // first and must not set them again.
      later = out_.reserve();
      for (size_t i = pendingBefore; i < pending_.size(); ++i) pending_[i].object = later;
      dict += "[" + std::to_string(content) + " 0 R " + std::to_string(later) + " 0 R] >>";
    }
    out_.object(page, dict);
    pages_.push_back(page);
  }

  // The page numbers left for the length, then the fonts, pictures and page tree, once
  // every page is written.
  void finish(const QString& count) {
    // These texts come before the fonts are written, since their digits may be glyphs no page has
    // used so far. Items of one page lie next to each other and share an object number, so each
    // turn of the outer loop fills one stream. The font is forgotten at the start so that each
    // stream sets its own.
    for (size_t i = 0; i < pending_.size();) {
      text_.clear();
      fontNow_ = -1;
      const Pending& first = pending_[i];
      for (; i < pending_.size() && pending_[i].object == first.object; ++i) {
        const Pending& p = pending_[i];
        drawText(fontOf(p.font), p.rect, pageNumbered(p.text, p.index, count), p.align, false);
      }
      out_.stream(first.object, "BT\n" + text_ + "ET\n");
    }
    pending_.clear();
    std::string fonts, images;
    for (size_t f = 0; f < faces_.size(); ++f) {
      // A face can be known to the shaper without any of its glyphs being drawn, for instance from
      // a size that was tried and dropped; it is not embedded.
      if (!faces_[f] || !faces_[f]->any) continue;
      fonts += "/F" + std::to_string(f) + ' ' + std::to_string(writeFace(*faces_[f], static_cast<int>(f))) + " 0 R ";
    }
    for (const auto& [path, object] : images_)
      if (object.first > 0) images += "/I" + std::to_string(object.second) + ' ' + std::to_string(object.first) + " 0 R ";
    out_.object(resourcesObject_, "<< /Font << " + fonts + ">> /XObject << " + images + ">> >>");
    std::string kids;
    kids.reserve(pages_.size() * 10);
    for (int p : pages_) kids += std::to_string(p) + " 0 R ";
    out_.object(pagesObject_, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>");
  }

 private:
  static QPdfWriter& metricsDevice() {
    // Texts are measured as on the sheet Qt's own PDF writer paints: at its resolution.
    static QBuffer nowhere;
    static QPdfWriter device(&nowhere);
    static const bool atResolution = (device.setResolution(300), true);
    (void)atResolution;
    return device;
  }

  Face& faceData(int face) {
    // The list can have gaps, filled when a face is first drawn. Faces are held by pointer, so a
    // reference handed out survives the list growing. Making a Face may throw NotEmbeddable, which
    // ends this way of writing the PDF.
    if (static_cast<size_t>(face) >= faces_.size()) faces_.resize(static_cast<size_t>(face) + 1);
    auto& f = faces_[static_cast<size_t>(face)];
    if (!f) f = std::make_unique<Face>(shaper_.face(face));
    return *f;
  }

  int fontOf(const FontSpec* spec) {
    // Looked up by address, so a FontSpec must keep its place and content for as long as pages are
    // being written.
    auto it = fonts_.find(spec);
    if (it != fonts_.end()) return it->second;
    return fonts_[spec] = shaper_.font(cells::fontOf(spec, base_));
  }

  void draw(const PageOp& op, int index, const QString& count) {
    switch (op.kind) {
      case PageOp::Text:
        drawText(fontOf(op.font), op.rect, op.text, op.align);
        break;
      case PageOp::PageNumber:
        drawText(fontOf(op.font), op.rect, pageNumbered(op.text, index, count), op.align, false);
        break;
      case PageOp::Line:
        setLine(op.lineWidth);
        // A line item is a thin rectangle: the longer side gives the direction, and the line runs
        // along its top or left edge. The usual width of 0.7 is set again afterwards, because the
        // table lines are drawn without setting one.
        if (op.rect.height() <= op.rect.width()) line(op.rect.left(), op.rect.top(), op.rect.right(), op.rect.top());
        else line(op.rect.left(), op.rect.top(), op.rect.left(), op.rect.bottom());
        setLine(0.7);
        break;
      case PageOp::Box:
        setLine(op.lineWidth);
        rect(op.rect);
        graphics_ += "S\n";
        setLine(0.7);
        break;
      case PageOp::Image:
        drawImage(op);
        break;
      case PageOp::HeaderRow:
      case PageOp::Row:
      case PageOp::TotalsRow:
        drawTable(op);
        break;
    }
  }

  void drawTable(const PageOp& op) {
    const ReportDefinition& def = *op.definition;
    const Table& t = def.detail;
    const bool header = op.kind == PageOp::HeaderRow;
    const int font = fontOf(op.kind == PageOp::Row ? &t.font : &t.headerFont);
    const int count = op.kind == PageOp::Row ? op.rowCount : 1;
    // A Row item can hold several rows of equal height, so its rectangle is shared out between
    // them. With a height of 60 and three rows, each is 20 high and the third begins 40 down. The
    // cells are worked out once for the first row and moved down for the others.
    const double height = op.rect.height() / count;
    const auto cellRects = cells::lineCells(def, QRectF(op.rect.left(), op.rect.top(), op.rect.width(), height));
    QRectF all;
    for (const QRectF& r : cellRects) all |= r;
    if (header) {
      graphics_ += "0.882353 g ";
      rect(all);
      // Texts are painted in the fill colour too, so it has to go back to black or everything
      // after the header would be grey.
      graphics_ += "f 0 g\n";
    }
    const bool rtl = report_.rightToLeft();
    for (int n = 0; n < count; ++n) {
      const QStringList texts = cells::lineTexts(op, n);
      for (size_t i = 0; i < cellRects.size(); ++i) {
        QRectF textRect = cellRects[i].translated(0, n * height);
        if (op.kind == PageOp::Row) {
          const double indent = cells::cellIndent(t.columns[i], *op.data, op.row + n);
          // The indent is taken from the side where reading starts: the right edge in a
          // right-to-left report, the left edge otherwise.
          textRect = rtl ? textRect.adjusted(0, 0, -indent, 0) : textRect.adjusted(indent, 0, 0, 0);
        }
        drawText(font, textRect, texts.value(static_cast<int>(i)),
                 header ? int(Qt::AlignHCenter | Qt::AlignVCenter) : t.columns[i].align);
      }
    }
    if ((t.grid || header) && !cellRects.empty()) {
      all.setHeight(op.rect.height());
      // Rows need one line more than their number, so that the last is closed at the bottom.
      // Columns are drawn at each cell's left edge, with one more line at the right edge of them
      // all.
      for (int n = 0; n <= count; ++n) line(all.left(), all.top() + n * height, all.right(), all.top() + n * height);
      for (const QRectF& r : cellRects) line(r.left(), all.top(), r.left(), all.bottom());
      line(all.right(), all.top(), all.right(), all.bottom());
    }
  }

  void setLine(double width) {
    if (width == lineNow_) return;
    lineNow_ = width;
    appendNumber(graphics_, width);
    graphics_ += " w\n";
  }

  void line(double x1, double y1, double x2, double y2) {
    appendNumber(graphics_, x1);
    graphics_ += ' ';
    appendNumber(graphics_, y1);
    graphics_ += " m ";
    appendNumber(graphics_, x2);
    graphics_ += ' ';
    appendNumber(graphics_, y2);
    graphics_ += " l S\n";
  }

  void rect(const QRectF& r) {
    appendNumber(graphics_, r.left());
    graphics_ += ' ';
    appendNumber(graphics_, r.top());
    graphics_ += ' ';
    appendNumber(graphics_, r.width());
    graphics_ += ' ';
    appendNumber(graphics_, r.height());
    graphics_ += " re ";
  }

  // A text in its cell: set smaller, down to six tenths of its size, where it does not fit;
  // what still does not fit is cut where the reader sees the ellipsis, and an amount, which
  // must never be read partly, shows as a row of "#" instead.
  void drawText(int font, const QRectF& r, const QString& text, int align, bool keep = true) {
    if (text.isEmpty()) return;
    if (!align) align = Qt::AlignLeading | Qt::AlignVCenter;
    // Leaves 2 points free on each side, so a cell 50 wide holds a text of up to 46.
    const QRectF inner = r.adjusted(2, 0, -2, 0);
    const ShapedText& whole = shaper_.shape(font, text, keep);
    if (whole.width <= inner.width()) {
      place(whole, inner, align);
      return;
    }
    // What fits depends on font, width and text together, so all three make the key and a column's
    // repeated values are fitted once. From here on whole must not be read, since fit() shapes
    // other texts and may overwrite it.
    const QString key = QString::number(font) + QLatin1Char('\n') + QString::number(inner.width()) + QLatin1Char('\n') + text;
    auto it = fitted_.find(key);
    if (it == fitted_.end()) {
      if (fitted_.size() > 10000) fitted_.clear();
      it = fitted_.emplace(key, fit(font, text, inner.width())).first;
    }
    place(it->second, inner, align);
  }

  ShapedText fit(int font, const QString& text, double width) {
    QFont f = shaper_.qfont(font);
    const int size = std::max(1, f.pixelSize());
    int smaller = font;
    // Sizes are tried one pixel at a time, largest first: a font of 10 pixels is tried at 9, 8, 7
    // and 6. The result is returned as a copy because the shaper's own answer lasts only until its
    // next call.
    for (int px = size - 1; px >= std::max(1, size * 6 / 10); --px) {
      f.setPixelSize(px);
      smaller = shaper_.font(f);
      if (shaper_.shape(smaller, text).width <= width) return shaper_.shape(smaller, text);
    }
    const QFontMetricsF fm(shaper_.qfont(smaller), &metricsDevice());
    const QString cut =
        cells::readsAsNumber(text)
            ? QString(std::max(1, static_cast<int>(width / fm.horizontalAdvance(QLatin1Char('#')))), QLatin1Char('#'))
            : fm.elidedText(text, Qt::ElideRight, width);
    return shaper_.shape(smaller, cut);
  }

  void place(const ShapedText& s, const QRectF& r, int align) {
    // Only the top-left corner is worked out here, as each glyph's place already includes the drop
    // to the baseline. A text 14 high centred in a cell 20 high starts 3 below its top.
    double y = r.top();
    if (align & Qt::AlignBottom) y = r.bottom() - s.height;
    else if (align & Qt::AlignVCenter) y = r.top() + (r.height() - s.height) / 2;
    double x = r.left();
    switch (cells::acrossFor(align, report_.rightToLeft())) {
      case cells::Across::Left: break;
      case cells::Across::Center: x += (r.width() - s.width) / 2; break;
      case cells::Across::Right: x = r.right() - s.width; break;
    }
    for (const GlyphRun& run : s.runs) glyphs(run, x, y);
  }

  // One run of glyphs: its font set where it changes, then the glyphs with the distance
  // from where each would stand after the one before to where it stands.
  void glyphs(const GlyphRun& run, double x, double y) {
    Face& face = faceData(run.face);
    if (run.face != fontNow_ || run.size != sizeNow_) {
      fontNow_ = run.face;
      sizeNow_ = run.size;
      text_ += "/F" + std::to_string(run.face) + ' ';
      appendNumber(text_, run.size);
      text_ += " Tf\n";
    }
    const size_t n = run.glyphs.size();
    // One thousandth of the font size, the unit in which both glyph widths and the shifts in a TJ
    // operator are counted.
    const double perUnit = run.size / 1000;
    for (size_t i = 0; i < n;) {
      const double baseline = run.at[i].y();
      // The page is flipped, so the text matrix flips back to keep the letters upright. A new
      // matrix is set whenever the baseline changes, because the shifts in a TJ move the pen along
      // the line only.
      text_ += "1 0 0 -1 ";
      appendNumber(text_, x + run.at[i].x(), 2);
      text_ += ' ';
      appendNumber(text_, y + baseline, 2);
      text_ += " Tm [<";
      appendHex4(text_, run.glyphs[i]);
      face.use(run.glyphs[i]);
      // Where the pen stands, kept so that rounding the shifts never adds up along a run.
      double pen = run.at[i].x() + face.width(run.glyphs[i]) * perUnit;
      size_t j = i + 1;
      for (; j < n && run.at[j].y() == baseline; ++j) {
        // A positive shift moves the pen back. At size 10 a unit is 0.01, so a pen at 6.00 and a
        // glyph due at 5.50 give 50. The pen is then moved by the rounded amount, not the wanted
        // one, so the remainder is carried into the next glyph's shift. Joined Arabic words need
        // this too, as each next word stands to the left of the one before.
        const long long shift = std::llround((pen - run.at[j].x()) / perUnit);
        if (shift != 0) {
          text_ += '>';
          appendNumber(text_, static_cast<double>(shift), 0);
          text_ += '<';
          pen -= static_cast<double>(shift) * perUnit;
        }
        appendHex4(text_, run.glyphs[j]);
        face.use(run.glyphs[j]);
        pen += face.width(run.glyphs[j]) * perUnit;
      }
      text_ += ">] TJ\n";
      i = j;
    }
  }

  void drawImage(const PageOp& op) {
    if (op.text.isEmpty()) return;
    auto it = images_.find(op.text);
    // A picture is written once per path and drawn from the same object afterwards. A file that
    // could not be read is remembered with object 0, so it is not tried again.
    if (it == images_.end()) it = images_.emplace(op.text, std::make_pair(writeImage(QImage(op.text)), nextImage_++)).first;
    if (it->second.first <= 0) return;
    // A PDF image fills a unit square with its top at 1. The matrix stretches that to the
    // rectangle, and the negative height sets the top right again on the flipped page. Saving and
    // restoring the state keeps the matrix from reaching later items.
    graphics_ += "q ";
    appendNumber(graphics_, op.rect.width());
    graphics_ += " 0 0 ";
    appendNumber(graphics_, -op.rect.height());
    graphics_ += ' ';
    appendNumber(graphics_, op.rect.left());
    graphics_ += ' ';
    appendNumber(graphics_, op.rect.bottom());
    graphics_ += " cm /I" + std::to_string(it->second.second) + " Do Q\n";
  }

  // A picture as an image object (with its transparency as a mask); 0 for none.
  int writeImage(const QImage& image) {
    if (image.isNull()) return 0;
    const bool alpha = image.hasAlphaChannel();
    const QImage rgb = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    std::string colors, mask;
    colors.reserve(static_cast<size_t>(rgb.width() * rgb.height() * 3));
    // Rows are copied one by one because QImage pads each to a multiple of 4 bytes: a row of 5 RGB
    // pixels has 15 bytes but takes up 16. With transparency each pixel has 4 bytes, of which
    // three go to the colours and the last to the mask.
    for (int y = 0; y < rgb.height(); ++y) {
      const uchar* line = rgb.constScanLine(y);
      if (!alpha) {
        colors.append(reinterpret_cast<const char*>(line), static_cast<size_t>(rgb.width() * 3));
        continue;
      }
      for (int x = 0; x < rgb.width(); ++x) {
        colors.append(reinterpret_cast<const char*>(line + x * 4), 3);
        mask += static_cast<char>(line[x * 4 + 3]);
      }
    }
    const std::string size = "/Width " + std::to_string(rgb.width()) + " /Height " + std::to_string(rgb.height()) + ' ';
    int maskObject = 0;
    if (alpha) {
      // The mask is written first, so that the colour image can name its object.
      maskObject = out_.reserve();
      out_.stream(maskObject, mask, "/Type /XObject /Subtype /Image " + size + "/ColorSpace /DeviceGray /BitsPerComponent 8 ");
    }
    const int object = out_.reserve();
    out_.stream(object, colors,
                "/Type /XObject /Subtype /Image " + size + "/ColorSpace /DeviceRGB /BitsPerComponent 8 " +
                    (maskObject ? "/SMask " + std::to_string(maskObject) + " 0 R " : std::string()));
    return object;
  }

  // The face's font objects; answers the top one.
  int writeFace(const Face& face, int index) {
    const int type0 = out_.reserve(), cid = out_.reserve(), descriptor = out_.reserve(), program = out_.reserve(),
              toUnicode = out_.reserve();
    std::string tag = "AAAAAA";
    // Writes the index in base 26 with capital letters, so index 27 gives "AAAABB". Six letters
    // and a plus sign are how a PDF marks a font holding only part of its glyphs, and the
    // differing tags keep two faces of the same name apart.
    for (int i = 5, v = index; i >= 0; --i, v /= 26) tag[static_cast<size_t>(i)] = static_cast<char>('A' + v % 26);
    const std::string name = tag + '+' + face.postscriptName();
    const QByteArray head = face.raw.fontTable("head"), hhea = face.raw.fontTable("hhea");
    const double unit = 1000.0 / face.unitsPerEm;
    std::string d = "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [";
    // The four corners of the box around all glyphs, scaled from the face's units to thousandths:
    // 1900 in a face of 2048 units becomes 927.734.
    for (int at : {36, 38, 40, 42}) {
      appendNumber(d, bes16(head, at) * unit);
      d += ' ';
    }
    d += "] /ItalicAngle 0 /Ascent ";
    appendNumber(d, bes16(hhea, 4) * unit);
    d += " /Descent ";
    appendNumber(d, bes16(hhea, 6) * unit);
    d += " /CapHeight ";
    appendNumber(d, bes16(hhea, 4) * unit);
    d += " /StemV 80 /FontFile2 " + std::to_string(program) + " 0 R >>";
    out_.object(descriptor, d);
    const QByteArray subset = face.subset();
    out_.stream(program, std::string_view(subset.constData(), static_cast<size_t>(subset.size())),
                "/Length1 " + std::to_string(subset.size()) + ' ');
    // Each used glyph states its own width, and the default for the rest is 0, the same that
    // Face::width answers for a glyph it does not know. If the two differed, the shifts worked out
    // in glyphs() would put letters in the wrong place.
    std::string widths;
    for (size_t g = 0; g < face.used.size(); ++g) {
      if (!face.used[g]) continue;
      widths += std::to_string(g) + " [";
      appendNumber(widths, face.widths[g]);
      widths += "] ";
    }
    // The identity mapping, together with Identity-H below, makes the codes on the pages glyph
    // numbers directly. It holds because subset() leaves the numbering alone.
    out_.object(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                         std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 0 /W [" + widths + "] >>");
    out_.stream(toUnicode, unicodeMap(face));
    out_.object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" +
                           std::to_string(cid) + " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>");
    return type0;
  }

  // The letters a glyph shows, as a reader copies and searches them. A joined form of an
  // Arabic letter (initial, medial, final, isolated, or a ligature such as lam-alef) is the
  // plain letter it is made from, so that the words are found as they were typed. The
  // letters of a ligature are written in the order they stand within the glyph, from right
  // to left, as a reader takes the characters of one glyph along the line and then turns a
  // right-to-left run into reading order.
  static QString lettersOf(char16_t u) {
    const QChar c(u);
    // Other kinds of decomposition are left whole, so an accented Latin letter stays one
    // character. The isolated lam-alef U+FEFB splits into lam and alef and comes out turned round,
    // alef first.
    const QChar::Decomposition tag = c.decompositionTag();
    if (tag != QChar::Initial && tag != QChar::Medial && tag != QChar::Final && tag != QChar::Isolated)
      return QString(c);
    QString letters = c.decomposition();
    if (letters.isEmpty()) return QString(c);
    std::reverse(letters.begin(), letters.end());
    return letters;
  }

  // Each glyph used back to the character that the face's own character map gives it (the
  // lowest such character: a plain letter before its shaped forms), as the letters it shows.
  static std::string unicodeMap(const Face& face) {
    std::vector<QChar> chars;
    chars.reserve(0x10000);
    // Surrogates are left out because none is a character by itself. Going upwards matters: the
    // first character found for a glyph is the one that stays.
    for (uint u = 0x20; u < 0x10000; ++u)
      if (u < 0xD800 || u > 0xDFFF) chars.push_back(QChar(static_cast<char16_t>(u)));
    std::vector<quint32> glyphs(chars.size());
    int count = static_cast<int>(glyphs.size());
    face.raw.glyphIndexesForChars(chars.data(), static_cast<int>(chars.size()), glyphs.data(), &count);
    std::vector<char16_t> back(face.used.size(), 0);
    for (size_t i = 0; i < static_cast<size_t>(count) && i < chars.size(); ++i) {
      // Glyph 0 stands for characters the face lacks, so it must not be mapped to one of them. In
      // back, 0 means no character found yet.
      const quint32 g = glyphs[i];
      if (g > 0 && g < back.size() && face.used[g] && !back[g]) back[g] = chars[i].unicode();
    }
    std::vector<std::pair<unsigned, char16_t>> pairs;
    for (size_t g = 0; g < back.size(); ++g)
      if (back[g]) pairs.emplace_back(static_cast<unsigned>(g), back[g]);
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A CMap allows at most 100 entries in one block, so 250 glyphs are written as blocks of 100,
    // 100 and 50.
    for (size_t i = 0; i < pairs.size(); i += 100) {
      const size_t n = std::min<size_t>(100, pairs.size() - i);
      out += std::to_string(n) + " beginbfchar\n";
      for (size_t k = i; k < i + n; ++k) {
        out += '<';
        appendHex4(out, pairs[k].first);
        out += "> <";
        for (QChar letter : lettersOf(pairs[k].second)) appendHex4(out, letter.unicode());
        out += ">\n";
      }
      out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
  }

  const RenderedReport& report_;
  PdfFile& out_;
  TextShaper shaper_;
  FontSpec base_;
  int pagesObject_ = 0, resourcesObject_ = 0;
  double width_ = 0, height_ = 0;
  // Built up side by side while a page's items are drawn, and joined at its end. finish() uses
  // text_ alone.
  std::string graphics_, text_;
  int fontNow_ = -1;
  double sizeNow_ = 0;
  double lineNow_ = 0.7;
  std::map<const FontSpec*, int> fonts_;
  std::vector<std::unique_ptr<Face>> faces_;  // by the shaper's face index
  std::unordered_map<QString, ShapedText> fitted_;
  std::map<QString, std::pair<int, int>> images_;  // by file: the object and its resource number
  int nextImage_ = 0;
  std::vector<int> pages_;
  // A page number left for the length: its page, the stream that draws it, and the item.
  struct Pending {
    int index = 0;
    // Filled in at the end of the page, when the stream's number is given out.
    int object = 0;
    QRectF rect;
    const FontSpec* font = nullptr;
    int align = 0;
    QString text;
  };
  std::vector<Pending> pending_;
};

bool writeOwnPdf(const RenderedReport& report, const QString& file, const QString& title) {
  PdfFile out(file);
  if (!out.ok()) return false;
  // The catalog, the page tree and the shared resources get their numbers before any page, since
  // each page names the last two while their contents are complete only at the end.
  const int catalog = out.reserve(), pages = out.reserve(), resources = out.reserve(), info = out.reserve();
  PageWriter writer(report, out, pages, resources);
  const bool written = report.eachPage(
      [&](int index, const std::vector<PageOp>& ops) {
        const int known = report.knownPageCount();
        // An empty count tells page() that the length is not known yet, and numbers that show it
        // are put off. Returning the file's state stops the report at the first failed write.
        writer.page(index, ops, known >= 0 ? QString::number(known) : QString());
        return out.ok();
      },
      false);
  if (!written) {
    out.discard();
    return false;
  }
  // By now each page has been handed over, so the count can be filled into the numbers that were
  // put off.
  writer.finish(QString::number(report.knownPageCount()));
  out.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
  out.object(info, "<< /Title " + textString(title) + " >>");
  if (!out.finish(catalog, info)) {
    QFile::remove(file);
    return false;
  }
  return true;
}

}  // namespace

bool writePdf(const RenderedReport& report, const QString& file, const QString& title) {
  try {
    // When this throws, the PdfFile inside is destroyed first and its file closed, so the handlers
    // below remove a closed file. NotEmbeddable has to be caught before std::exception, from which
    // it derives, or the second way of writing would not be reached.
    return writeOwnPdf(report, file, title);
  } catch (const NotEmbeddable&) {
    QFile::remove(file);
  } catch (const std::exception&) {
    QFile::remove(file);
    return false;
  }
  // Fonts of another outline format: Qt's own writer embeds them.
  QPdfWriter writer(file);
  writer.setPageSize(QPageSize(report.pageSize(), QPageSize::Point));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(300);
  writer.setTitle(title);
  try {
    // Paints the report again from its first page into a fresh file. A false result and an
    // exception end alike: the partial file is removed and the caller gets false.
    if (report.paintAll(writer)) return true;
  } catch (const std::exception&) {
  }
  QFile::remove(file);
  return false;
}

}  // namespace report
