/*
 * Shapes texts into glyph runs that a PDF writer can place, asking Qt for a full layout as seldom
 * as it can. shape() looks among the font's kept texts first, then tries compose(), and lays the
 * text out whole when both fail. compose() adds up earlier results of shapeWhole() for smaller
 * parts, single characters or single words, and compares its first results with a whole layout.
 * Fonts and faces are handed out as indexes into lists that only grow, so an index stays good for
 * the shaper's life.
 */
#include "report/PdfText.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace report::pdf {

namespace {

// Texts kept shaped across a report's fonts; past it the kept ones are let go and the
// texts still to come are shaped afresh.
constexpr size_t kKeptTexts = 20000;
// Put-together texts of each kind and font checked against a whole shaping.
constexpr int kChecked = 24;

// The characters of a number, a code or a date.
bool isNumberChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || u == ',' || u == '.' || u == '/' || u == ':';
}

// Digits with single separators between them: one left-to-right run in any paragraph,
// each character shaped as it stands alone.
bool isPlainNumber(const QString& text) {
  // "12/05/2024" and "1,234.5" pass; "1,,2" fails at its second comma, "-5" and "5." at their
  // ends. Only ASCII digits get through, which composeNumber relies on when it indexes a table of
  // 128 entries by character code.
  const qsizetype n = text.size();
  if (n == 0 || !text[0].isDigit() || text[0].unicode() > '9' || !text[n - 1].isDigit() || text[n - 1].unicode() > '9')
    return false;
  bool lastDigit = true;
  for (qsizetype i = 1; i < n; ++i) {
    const QChar c = text[i];
    if (!isNumberChar(c)) return false;
    const bool digit = c.unicode() <= '9' && c.unicode() >= '0';
    if (!digit && !lastDigit) return false;
    lastDigit = digit;
  }
  return true;
}

// Letters and the marks set on them pass. Digits do not, since they run left to right inside a
// right-to-left line and would break the word order composeWords assumes.
bool isArabicLetter(QChar c) {
  return c.script() == QChar::Script_Arabic &&
         (c.direction() == QChar::DirAL || c.direction() == QChar::DirNSM) && !c.isDigit();
}

}  // namespace

bool sameGlyphs(const ShapedText& a, const ShapedText& b) {
  if (std::abs(a.width - b.width) > 0.01 || std::abs(a.height - b.height) > 0.01) return false;
  using Key = std::tuple<int, long, quint32, long, long>;
  // Sizes become 64ths and places hundredths, as whole numbers, so that tiny differences between
  // adding up advances and laying out whole do not count. Sorting is needed because a composed
  // number groups its glyphs by face, an order a whole layout need not follow.
  const auto keys = [](const ShapedText& s) {
    std::vector<Key> out;
    for (const GlyphRun& r : s.runs)
      for (size_t i = 0; i < r.glyphs.size(); ++i)
        out.emplace_back(r.face, std::lround(r.size * 64), r.glyphs[i], std::lround(r.at[i].x() * 100),
                         std::lround(r.at[i].y() * 100));
    std::sort(out.begin(), out.end());
    return out;
  };
  return keys(a) == keys(b);
}

struct TextShaper::FontState {
  QFont font;
  std::unordered_map<QString, ShapedText> kept;
  // Each number character alone: its glyph, face, advance and line metrics.
  struct Alone {
    int face = -1;
    double size = 0;
    quint32 glyph = 0;
    double advance = 0, ascent = 0, descent = 0;
  };
  bool numbersTried = false, numbersOn = false;
  Alone alone[128];
  // Counts down with each composed number that is compared; at zero the composed results are taken
  // as they are.
  int numberChecks = kChecked;
  bool wordsOn = true;
  int wordChecks = kChecked;
  // The face and size the space was measured for; composeWords measures it again when either
  // changes.
  int spaceFace = -1;
  double spaceSize = 0;
  quint32 spaceGlyph = 0;
  double spaceAdvance = 0;
};

TextShaper::TextShaper(QPaintDevice* device, bool rightToLeft) : device_(device), rtl_(rightToLeft) {}
TextShaper::~TextShaper() = default;

int TextShaper::font(const QFont& f) {
  // Resolving against the device first lets two requests that come to the same font there share
  // one state and its kept texts.
  const QFont resolved(f, device_);
  const QString key = resolved.key();
  auto it = fontByKey_.find(key);
  if (it != fontByKey_.end()) return it->second;
  auto state = std::make_unique<FontState>();
  state->font = resolved;
  fonts_.push_back(std::move(state));
  return fontByKey_[key] = static_cast<int>(fonts_.size()) - 1;
}

const QFont& TextShaper::qfont(int font) const { return fonts_[static_cast<size_t>(font)]->font; }

int TextShaper::faceOf(const QRawFont& raw) const {
  // The size is left out of the key, so one face serves all the sizes it is drawn at. The stored
  // QRawFont keeps the size it was first met with, and the real size travels in each GlyphRun.
  const QString key = raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') +
                      QString::number(raw.weight()) + QLatin1Char('|') + QString::number(int(raw.style()));
  auto it = faceByKey_.find(key);
  if (it != faceByKey_.end()) return it->second;
  faces_.push_back(raw);
  return faceByKey_[key] = static_cast<int>(faces_.size()) - 1;
}

ShapedText TextShaper::shapeWhole(int font, const QString& text) const {
  QTextLayout layout(text, fonts_[static_cast<size_t>(font)]->font, device_);
  // AlignAbsolute keeps the line at the left edge even in a right-to-left paragraph. Without it
  // such a text would stand at the far end of the very wide line set below, and its places would
  // not start near zero.
  QTextOption opt(Qt::AlignLeft | Qt::AlignAbsolute);
  opt.setTextDirection(rtl_ ? Qt::RightToLeft : Qt::LeftToRight);
  opt.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(opt);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(0x01000000);
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  ShapedText out;
  out.width = line.horizontalAdvance();
  out.height = line.ascent() + line.descent();  // unrounded, as the painter centres a text
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QList<quint32> glyphs = run.glyphIndexes();
    if (glyphs.isEmpty()) continue;
    const QRawFont raw = run.rawFont();
    GlyphRun g;
    g.face = faceOf(raw);
    g.size = raw.pixelSize();
    g.glyphs.assign(glyphs.begin(), glyphs.end());
    const QList<QPointF> at = run.positions();
    g.at.assign(at.begin(), at.end());
    out.runs.push_back(std::move(g));
  }
  return out;
}

const ShapedText& TextShaper::shape(int font, const QString& text, bool keep) {
  FontState& fs = *fonts_[static_cast<size_t>(font)];
  auto it = fs.kept.find(text);
  if (it != fs.kept.end()) return it->second;
  // A composed text is built anew in scratch_ at each call and is not stored itself; the words it
  // is made of are.
  if (compose(font, text, &scratch_)) return scratch_;
  if (!keep) {
    scratch_ = shapeWhole(font, text);
    return scratch_;
  }
  // The limit counts the texts of all fonts together, so all are emptied together. This has to
  // wait until compose() has returned, because composeWords holds pointers into the same maps
  // while it works.
  if (cached_ >= kKeptTexts) {
    for (auto& f : fonts_) f->kept.clear();
    cached_ = 0;
  }
  ++cached_;
  return fs.kept.emplace(text, shapeWhole(font, text)).first->second;
}

bool TextShaper::compose(int font, const QString& text, ShapedText* out) {
  FontState& fs = *fonts_[static_cast<size_t>(font)];
  int* checks = nullptr;
  bool* on = nullptr;
  if (isPlainNumber(text)) {
    if (!composeNumber(fs, text, out)) return false;
    checks = &fs.numberChecks;
    on = &fs.numbersOn;
  } else {
    if (!composeWords(font, fs, text, out)) return false;
    checks = &fs.wordChecks;
    on = &fs.wordsOn;
  }
  // A result that differs switches its kind off for this font and gives false, so shape() falls
  // back to a whole layout and what stands in out is not used.
  if (*checks > 0) {
    --*checks;
    if (!sameGlyphs(*out, shapeWhole(font, text))) {
      *on = false;
      return false;
    }
  }
  return true;
}

bool TextShaper::composeNumber(FontState& fs, const QString& text, ShapedText* out) {
  // The table of single characters is filled once per font. One character that does not come out
  // as exactly one glyph in one run turns composed numbers off for the font.
  if (!fs.numbersTried) {
    fs.numbersTried = true;
    fs.numbersOn = true;
    for (char c : QByteArrayLiteral("0123456789,./:")) {
      const ShapedText one = shapeWhole(font(fs.font), QString(QLatin1Char(c)));
      if (one.runs.size() != 1 || one.runs[0].glyphs.size() != 1) {
        fs.numbersOn = false;
        break;
      }
      FontState::Alone& a = fs.alone[static_cast<unsigned char>(c)];
      a.face = one.runs[0].face;
      a.size = one.runs[0].size;
      a.glyph = one.runs[0].glyphs[0];
      a.advance = one.width;
      a.ascent = one.runs[0].at[0].y();
      a.descent = one.height - a.ascent;
    }
  }
  if (!fs.numbersOn) return false;
  // Characters may come from different faces, so the line takes the greatest ascent and the
  // greatest descent separately. Ascents of 10 and 12 with descents of 3 and 2 give a baseline at
  // 12 and a height of 14 or more: here 12 + 3 = 15.
  double ascent = 0, descent = 0;
  for (QChar c : text) {
    const FontState::Alone& a = fs.alone[c.unicode()];
    ascent = std::max(ascent, a.ascent);
    descent = std::max(descent, a.descent);
  }
  out->runs.clear();
  double x = 0;
  for (QChar c : text) {
    const FontState::Alone& a = fs.alone[c.unicode()];
    GlyphRun* run = nullptr;
    for (GlyphRun& r : out->runs)
      if (r.face == a.face && r.size == a.size) run = &r;
    if (!run) {
      out->runs.emplace_back();
      run = &out->runs.back();
      run->face = a.face;
      run->size = a.size;
    }
    run->glyphs.push_back(a.glyph);
    run->at.emplace_back(x, ascent);
    x += a.advance;
  }
  out->width = x;
  out->height = ascent + descent;
  return true;
}

bool TextShaper::composeWords(int font, FontState& fs, const QString& text, ShapedText* out) {
  if (!fs.wordsOn || text.isEmpty() || !rtl_) return false;
  // Words of Arabic letters, one space apart, and more than one of them.
  std::vector<std::pair<qsizetype, qsizetype>> words;
  qsizetype start = 0;
  // The loop runs one step past the end, so that the end of the text closes the last word just as
  // a space would.
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != QLatin1Char(' ')) {
      // A mark opening a word would sit on the space before it in a whole shaping.
      if (!isArabicLetter(text[i]) || (i == start && text[i].direction() == QChar::DirNSM)) return false;
      continue;
    }
    if (i == start) return false;  // a leading, trailing or double space
    words.emplace_back(start, i - start);
    start = i + 1;
  }
  if (words.size() < 2) return false;
  std::vector<const ShapedText*> shaped;
  shaped.reserve(words.size());
  for (const auto& [at, length] : words) {
    const QString word = text.mid(at, length);
    // Pointers to the words' shapings stay valid while more are added, since an unordered_map does
    // not move its elements when it grows.
    auto it = fs.kept.find(word);
    if (it == fs.kept.end()) {
      ++cached_;
      it = fs.kept.emplace(word, shapeWhole(font, word)).first;
    }
    const ShapedText& s = it->second;
    if (s.runs.size() != 1) return false;
    if (!shaped.empty() && (s.runs[0].face != shaped[0]->runs[0].face || s.runs[0].size != shaped[0]->runs[0].size))
      return false;
    shaped.push_back(&s);
  }
  const GlyphRun& first = shaped[0]->runs[0];
  if (fs.spaceFace != first.face || fs.spaceSize != first.size) {
    // The stored face may have another size, so a copy is set to the words' size before the space
    // is measured. Glyph 0 stands for a missing character, and then words cannot be joined in this
    // font.
    QRawFont raw = faces_[static_cast<size_t>(first.face)];
    raw.setPixelSize(first.size);
    const QList<quint32> glyph = raw.glyphIndexesForString(QStringLiteral(" "));
    if (glyph.size() != 1 || glyph[0] == 0) {
      fs.wordsOn = false;
      return false;
    }
    fs.spaceFace = first.face;
    fs.spaceSize = first.size;
    fs.spaceGlyph = glyph[0];
    fs.spaceAdvance = raw.advancesForGlyphIndexes(glyph).value(0).x();
  }
  // Right to left: the last word stands leftmost. The glyphs are listed in the words' order.
  std::vector<double> left(shaped.size());
  std::vector<double> spaceAt(shaped.size(), 0);
  double x = 0, height = 0;
  // With words 30, 20 and 10 wide and a space of 4, the third word stands at 0, a space at 10, the
  // second at 14, a space at 34 and the first at 38, for a width of 68.
  for (size_t k = shaped.size(); k-- > 0;) {
    left[k] = x;
    x += shaped[k]->width;
    height = std::max(height, shaped[k]->height);
    if (k > 0) {
      spaceAt[k] = x;
      x += fs.spaceAdvance;
    }
  }
  out->runs.assign(1, GlyphRun());
  GlyphRun& run = out->runs[0];
  run.face = first.face;
  run.size = first.size;
  const double baseline = first.at.empty() ? 0 : first.at[0].y();
  for (size_t k = 0; k < shaped.size(); ++k) {
    if (k > 0) {
      run.glyphs.push_back(fs.spaceGlyph);
      run.at.emplace_back(spaceAt[k], baseline);
    }
    const GlyphRun& w = shaped[k]->runs[0];
    for (size_t g = 0; g < w.glyphs.size(); ++g) {
      run.glyphs.push_back(w.glyphs[g]);
      run.at.emplace_back(left[k] + w.at[g].x(), w.at[g].y());
    }
  }
  out->width = x;
  out->height = height;
  return true;
}

}  // namespace report::pdf
