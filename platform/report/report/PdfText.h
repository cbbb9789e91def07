#pragma once
// A page's texts as glyphs, for writing them straight into a PDF: each text is shaped by Qt
// (its fonts, fallbacks, Arabic joining and right-to-left order) into glyphs and places,
// once per text and font. Two kinds of text come in great numbers in a long report and are
// put together from parts instead, exactly as a whole shaping would place them: numbers,
// codes and dates (digits with separators between them) from each character's glyph, and
// Arabic names (words of Arabic letters, one space apart) from each word's. The first few
// put together for a font are checked against a whole shaping; one that differs stops that
// font from being put together again.
#include <QFont>
#include <QRawFont>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

class QPaintDevice;

namespace report::pdf {

// The glyphs of one face at one size, each at its place from the text's top-left corner,
// y on the baseline.
struct GlyphRun {
  int face = -1;
  double size = 0;  // pixels, one a point on paper
  std::vector<quint32> glyphs;
  std::vector<QPointF> at;
};

struct ShapedText {
  std::vector<GlyphRun> runs;
  double width = 0;   // its advance along the line
  double height = 0;  // its line's, ascent and descent
};

// Whether two shapings put the same glyphs of the same faces at the same places (to a
// hundredth of a point), whatever order each lists them in.
bool sameGlyphs(const ShapedText& a, const ShapedText& b);

class TextShaper {
 public:
  // Texts are shaped as they are drawn on the device, in a line of the given direction.
  TextShaper(QPaintDevice* device, bool rightToLeft);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // The index of a font, made once per distinct font.
  int font(const QFont& f);
  const QFont& qfont(int font) const;
  // A text in a font. The answer stays valid until the next call. A text drawn once (a
  // page's own number) is not kept for another time.
  const ShapedText& shape(int font, const QString& text, bool keep = true);
  // The same text shaped whole, never put together from parts.
  ShapedText shapeWhole(int font, const QString& text) const;
  // Put together from parts where the text is of a kind that can be; false where not.
  bool compose(int font, const QString& text, ShapedText* out);

  // The faces glyphs are drawn from, in order of first use.
  int faceCount() const { return static_cast<int>(faces_.size()); }
  const QRawFont& face(int index) const { return faces_[static_cast<size_t>(index)]; }

 private:
  struct FontState;
  int faceOf(const QRawFont& raw) const;
  bool composeNumber(FontState& fs, const QString& text, ShapedText* out);
  bool composeWords(int font, FontState& fs, const QString& text, ShapedText* out);

  QPaintDevice* device_;
  bool rtl_;
  std::vector<std::unique_ptr<FontState>> fonts_;
  std::unordered_map<QString, int> fontByKey_;
  mutable std::vector<QRawFont> faces_;
  mutable std::unordered_map<QString, int> faceByKey_;
  ShapedText scratch_;
  size_t cached_ = 0;  // texts kept across the fonts' caches
};

}  // namespace report::pdf
