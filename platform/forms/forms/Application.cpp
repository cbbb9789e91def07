#include "forms/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleOptionMenuItem>
#include <QGlyphRun>
#include <QTextLayout>
#include <QSettings>
#include <QStyleFactory>
#include <QTranslator>
#include <algorithm>
#include <functional>

#include "forms/MenuAccessKeys.h"

namespace forms {

void InstallAccessKeys(QApplication& app);  // Form.cpp
QChar AccessKeyShownOn(const QWidget* button);  // Form.cpp

namespace {

QString& TitleStore() {
  static QString title;
  return title;
}
QString& PathStore() {
  static QString path;
  return path;
}
int& HourglassDepth() {
  static int depth = 0;
  return depth;
}

// A long menu scrolls in one column: several columns would read in the wrong order in a
// right-to-left menu, and the last one would fall off a small screen.
class FormsStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_Menu_Scrollable) return 1;
    // An underlined mnemonic would break the joining of the Arabic letter it marks; Alt
    // and the letter still work.
    if (hint == SH_UnderlineShortcut) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
  // A menu's entries and the buttons show the letter that chooses them underlined, drawn
  // under the joined word as it stands.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_MenuItem || element == CE_MenuBarItem) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
        UnderlineMenuKey(element, *item, painter, widget);
    } else if (element == CE_PushButtonLabel) {
      if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
        UnderlineButtonKey(*button, painter, widget);
    }
  }

 private:
  void UnderlineMenuKey(ControlElement element, const QStyleOptionMenuItem& item, QPainter* painter,
                        const QWidget* widget) const {
    if (item.menuItemType == QStyleOptionMenuItem::Separator || item.rect.isEmpty()) return;
    const QString caption = item.text.section(QLatin1Char('\t'), 0, 0);
    const QChar key = AccessKeyOf(caption);
    if (key.isNull()) return;
    const qsizetype at = caption.indexOf(QLatin1Char('&') + QString(key));
    if (at < 0) return;
    const bool enabled = item.state & State_Enabled;
    const bool selected = item.state & State_Selected;
    QColor colour = item.palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                       selected ? QPalette::HighlightedText : QPalette::Text);
    if (element == CE_MenuBarItem) colour = item.palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    UnderlineLetter(painter, item.rect, item.direction, item.font, colour, WithoutAccessKey(caption), at, [&](QPainter& p, bool text) {
      QStyleOptionMenuItem probe = item;
      if (!text) probe.text.clear();
      QProxyStyle::drawControl(element, &probe, &p, widget);
    });
  }

  void UnderlineButtonKey(const QStyleOptionButton& button, QPainter* painter, const QWidget* widget) const {
    if (!widget || button.text.isEmpty() || button.rect.isEmpty()) return;
    QChar key = AccessKeyShownOn(widget);
    QString plain = button.text;
    qsizetype at = -1;
    if (key.isNull()) {
      // A button of no window's (a question's) marks its letter in its caption.
      key = AccessKeyOf(button.text).toUpper();
      if (key.isNull()) return;
      plain = WithoutAccessKey(button.text);
      for (qsizetype i = 0, shown = 0; i + 1 < button.text.size() && at < 0; ++i, ++shown) {
        if (button.text[i] != QLatin1Char('&')) continue;
        if (button.text[i + 1] == QLatin1Char('&')) ++i;
        else at = shown;
      }
    } else {
      for (qsizetype i = 0; i < button.text.size() && at < 0; ++i)
        if (button.text[i].toUpper() == key) at = i;
    }
    if (at < 0) return;
    const QColor colour =
        button.palette.color(button.state & State_Enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    UnderlineLetter(painter, button.rect, button.direction, painter->font(), colour, plain, at, [&](QPainter& p, bool text) {
      QStyleOptionButton probe = button;
      if (!text) probe.text.clear();
      QProxyStyle::drawControl(CE_PushButtonLabel, &probe, &p, widget);
    });
  }

  // Underlines the letter at `at` of `plain` where `draw` puts it in `rect`: the element is
  // drawn again off the screen with its text and without it, and the columns that differ are
  // the text's ink (right to left, its right edge is where the text starts).
  void UnderlineLetter(QPainter* painter, const QRect& rect, Qt::LayoutDirection direction, const QFont& font,
                       const QColor& colour, const QString& plain, qsizetype at,
                       const std::function<void(QPainter&, bool)>& draw) const {
    const auto drawn = [&](bool text) {
      QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter p(&image);
      p.translate(-rect.topLeft());
      p.setFont(painter->font());
      p.setLayoutDirection(painter->layoutDirection());  // a leading alignment reads as the entry's
      draw(p, text);
      return image;
    };
    const QImage with = drawn(true), without = drawn(false);
    int left = -1, right = -1;
    for (int x = 0; x < with.width(); ++x)
      for (int y = 0; y < with.height(); ++y)
        if (with.pixel(x, y) != without.pixel(x, y)) {
          if (left < 0) left = x;
          right = x;
          break;
        }
    if (right < 0) return;
    // On one line, laid as the element lays it (a Latin word in a right-to-left caption stands
    // to the left of the Arabic before it), from x = 0 to the text's width.
    const auto laid = [&](QTextLayout& layout, qreal width) {
      QTextOption textOption;
      textOption.setTextDirection(direction);
      textOption.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
      textOption.setWrapMode(QTextOption::NoWrap);
      layout.setTextOption(textOption);
      layout.beginLayout();
      QTextLine line = layout.createLine();
      if (line.isValid()) line.setLineWidth(width);
      layout.endLayout();
      return line;
    };
    QTextLayout measured(plain, font);
    const QTextLine natural = laid(measured, 1e6);
    if (!natural.isValid()) return;
    const qreal width = natural.naturalTextWidth();
    QTextLayout layout(plain, font);
    const QTextLine line = laid(layout, width);
    if (!line.isValid()) return;
    // Where the letter's glyph stands: a cursor between runs of two directions stands at
    // either end of the Latin word, so the glyph itself is asked.
    QRectF glyph;
    for (const QGlyphRun& run : layout.glyphRuns(static_cast<int>(at), 1)) glyph = glyph.united(run.boundingRect());
    if (glyph.isEmpty()) return;
    const qreal a = glyph.left(), b = glyph.right();
    // Right to left the text's end stands at the inked right edge; left to right its start
    // at the inked left edge.
    const qreal origin = direction == Qt::RightToLeft ? rect.left() + right + 1 - width : rect.left() + left;
    const QFontMetricsF metrics(font);
    const qreal baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    painter->save();
    painter->setPen(QPen(colour, std::max<qreal>(1.0, metrics.lineWidth())));
    const qreal y = baseline + std::max<qreal>(1.0, metrics.underlinePos());
    painter->drawLine(QPointF(origin + std::min(a, b), y), QPointF(origin + std::max(a, b) - 1, y));
    painter->restore();
  }
};

// A field that cannot be edited (browsing a record) keeps the full-contrast text of an
// editable one; only buttons grey their captions when disabled. Lists and date boxes draw
// their text as button text: Control gives them the same (ReadableWhenDisabled).
void KeepDisabledFieldsReadable() {
  QPalette p = QApplication::palette();
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
    p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
  QApplication::setPalette(p);
}

// Right to left, an Arabic locale and font, and Qt's own texts (standard buttons, the
// calendar, the edit menus) in Arabic.
void SetUp(QApplication& app) {
  static bool done = false;
  if (done) return;
  done = true;
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  QLocale::setDefault(ProgramLocale());
  // The UI cut of the font keeps a one-line box one line high; the book cut's tall
  // ascenders would make every box and button half as high again.
  QFont font(QStringLiteral("Noto Sans Arabic UI"), 10);
  font.setFamilies({QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Sans Arabic"),
                    QStringLiteral("Noto Naskh Arabic"), QStringLiteral("DejaVu Sans")});
  // Without pair kerning: the UI cut's pairs push an unjoined ع or غ a third of a letter away
  // from a ر or ز before it, and ج, ح, خ a little less, so that "تبرع" reads as "تبر ع".
  // Its other pairs move letters by a fraction of a pixel at the program's sizes.
  font.setKerning(false);
  QApplication::setFont(font);
  QApplication::setStyle(new FormsStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  KeepDisabledFieldsReadable();
  InstallAccessKeys(app);
  // A list takes the letters typed on it as one search while they follow each other within
  // this pause: a clerk typing a two-word entry ("مستعمل جديد") letter by letter, looking at
  // the keys, pauses longer than the toolkit's 0.4 s and would see the search start again
  // at the second word.
  QApplication::setKeyboardInputInterval(1500);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* catalog : {"qtbase_ar", "qt_ar"}) {
    auto* tr = new QTranslator(&app);
    if (tr->load(QString::fromLatin1(catalog), folder) && QCoreApplication::installTranslator(tr)) break;
    delete tr;
  }
}

}  // namespace

QLocale ProgramLocale() { return QLocale(QLocale::Arabic, QLocale::Egypt); }

Application::Application(int& argc, char** argv) {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    app_ = existing;
    owned_ = false;
  } else {
    app_ = new QApplication(argc, argv);
    owned_ = true;
  }
  SetUp(*app_);
}

Application::~Application() {
  if (owned_) delete app_;
}

int Application::Exec() { return QApplication::exec(); }
QApplication& Application::qt() { return *app_; }

void EnsureApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    SetUp(*existing);
    return;
  }
  static int argc = 1;
  static char name[] = "fenvaro-test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);  // lives for the process
  SetUp(*app);
}

QString App::Title() {
  if (!TitleStore().isEmpty()) return TitleStore();
  return QCoreApplication::applicationName();
}
void App::SetTitle(const QString& title) { TitleStore() = title; }

QString App::Path() {
  if (!PathStore().isEmpty()) return PathStore();
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}
void App::SetPath(const QString& folder) { PathStore() = QDir::cleanPath(folder); }

QString App::FindPath(const QString& relative) { return FindPathUnder(Path(), relative); }

QString App::FindPathUnder(const QString& base, const QString& relative) {
  QString rel = relative;
  rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString current = QDir::cleanPath(base);
  bool found = true;
  for (const QString& part : parts) {
    const QString exact = QDir(current).filePath(part);
    if (found && QFileInfo::exists(exact)) {
      current = exact;
      continue;
    }
    QString match;
    if (found) {
      const QStringList entries =
          QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
      for (const QString& e : entries)
        if (e.compare(part, Qt::CaseInsensitive) == 0) {
          match = e;
          break;
        }
    }
    if (match.isEmpty()) {
      found = false;
      current = exact;
    } else {
      current = QDir(current).filePath(match);
    }
  }
  return current;
}

void App::DoEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void App::BeginHourglass() {
  if (HourglassDepth()++ == 0 && qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
void App::EndHourglass() {
  if (HourglassDepth() == 0) return;
  if (--HourglassDepth() == 0 && qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::restoreOverrideCursor();
}
void App::ResetPointer() {
  while (HourglassDepth() > 0) EndHourglass();
}
bool App::IsHourglass() { return HourglassDepth() > 0; }

void App::ClipboardClear() {
  EnsureApplication();
  QGuiApplication::clipboard()->clear();
}
QString App::ClipboardText() {
  EnsureApplication();
  return QGuiApplication::clipboard()->text();
}
void App::SetClipboardText(const QString& text) {
  EnsureApplication();
  QGuiApplication::clipboard()->setText(text);
}

void App::SetSettingsFolder(const QString& folder) {
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
  // Settings the machine's administrator made for every user are no part of a test's own.
  QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, folder + QStringLiteral("/machine"));
}

namespace {
QSettings Settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Fenvaro"),
                   QString::fromLatin1(kSettingsApp));
}
}  // namespace

QString GetSetting(const QString& section, const QString& key, const QString& fallback) {
  QSettings s = Settings();
  s.beginGroup(section);
  return s.value(key, fallback).toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
  QSettings s = Settings();
  s.beginGroup(section);
  s.setValue(key, value);
  s.endGroup();
  s.sync();
}

void DeleteSetting(const QString& section, const QString& key) {
  QSettings s = Settings();
  if (key.isEmpty()) {
    s.remove(section);
  } else {
    s.beginGroup(section);
    s.remove(key);
    s.endGroup();
  }
  s.sync();
}

}  // namespace forms
