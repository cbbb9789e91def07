#include "forms/DTPicker.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QPointer>
#include <QTextCharFormat>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "forms/Application.h"
#include "forms/MsgBox.h"

namespace forms {

namespace {

// The dates a box takes from the keyboard unless its window narrows them: no document, person
// or deposit of the program's users is dated before 1900 or more than ten years ahead, and a
// date outside is a slip of the keys (3112 for 2026), never a date meant.
QDate FirstDateTaken() { return QDate(1900, 1, 1); }
QDate LastDateTaken() { return QDate(QDate::currentDate().year() + 10, 12, 31); }

// The numeric parts of a display format in their order, with what stands between them; a
// format with a part that is no number (a month's name) has none.
struct DateShape {
  struct Part {
    char kind;  // 'd', 'M' or 'y'
    int width;
  };
  std::vector<Part> parts;
  std::vector<QString> between;  // after each part but the last
};
DateShape ShapeOf(const QString& format) {
  DateShape shape;
  QString literal;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    qsizetype n = 1;
    while (i + n < format.size() && format[i + n] == c) ++n;
    const bool part = c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y');
    if (!part) {
      if (c.isLetter() || c == QLatin1Char('\'')) return {};
      literal += QString(n, c);
    } else {
      if ((c != QLatin1Char('y') && n > 2) || (c == QLatin1Char('y') && n != 2 && n != 4)) return {};
      if (!shape.parts.empty()) shape.between.push_back(literal);
      literal.clear();
      shape.parts.push_back({static_cast<char>(c.unicode()), c == QLatin1Char('y') ? static_cast<int>(n) : 2});
    }
    i += n;
  }
  return shape;
}

// Tab leaves a date box as it leaves every box, instead of stepping through the day, month
// and year (typing a separator or the arrow keys move between them).
class DateBox : public QDateEdit {
 public:
  using QDateEdit::QDateEdit;

  // `made` sets the calendar up once Qt has made it, before it is first shown.
  void OnCalendarMade(std::function<void(QCalendarWidget*)> made) { made_ = std::move(made); }

  // The dates the keyboard may give the box.
  QDate first = FirstDateTaken(), last = LastDateTaken();

  void SetShape(const QString& format) {
    Abandon();
    shape_ = ShapeOf(format);
  }

 protected:
  // Tab and Shift+Tab leave the box only with what was typed taken: a date begun and not
  // finished keeps the keyboard, with a word.
  bool focusNextPrevChild(bool next) override {
    if (entry_ && !Finish()) return true;
    return QWidget::focusNextPrevChild(next);
  }

  void focusOutEvent(QFocusEvent* e) override {
    // Another window come to the front (another program, the calendar) leaves the date being
    // typed as it stands.
    if (entry_ && (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)) {
      QDateEdit::focusOutEvent(e);
      ShowTyped();
      return;
    }
    // Left otherwise (Enter moving on, a button's key, the mouse): the box shows its date again
    // at once, and says so, taking the keyboard back, once the move is over.
    if (entry_) {
      const QString typed = lineEdit()->text();
      Abandon();
      QPointer<DateBox> self(this);
      QTimer::singleShot(0, this, [self, typed] {
        if (!self || !self->isVisible() || !self->window()->isVisible()) return;
        TellUnfinished(typed, self->date(), self->displayFormat());
        if (self && self->isVisible() && self->isEnabled()) self->setFocus(Qt::OtherFocusReason);
      });
    }
    QDateEdit::focusOutEvent(e);
  }

  void mousePressEvent(QMouseEvent* e) override {
    Abandon();
    MakeCalendar();
    QDateEdit::mousePressEvent(e);
  }

  void keyPressEvent(QKeyEvent* e) override {
    // F4 or Alt+Down opens the calendar, as they open a list: the calendar then takes the
    // arrows, Enter chooses the day and Esc closes it.
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (calendarPopup() && ((e->key() == Qt::Key_F4 && !alt) || (e->key() == Qt::Key_Down && alt))) {
      OpenCalendar();
      e->accept();
      return;
    }
    QString text = e->text();
    int key = e->key();
    // The digits of an Arabic keyboard are the digits.
    if (text.size() == 1) {
      const char16_t c = text.at(0).unicode();
      int digit = -1;
      if (c >= 0x0660 && c <= 0x0669) digit = c - 0x0660;
      else if (c >= 0x06F0 && c <= 0x06F9) digit = c - 0x06F0;
      if (digit >= 0) {
        text = QString(QChar(static_cast<char16_t>(u'0' + digit)));
        key = Qt::Key_0 + digit;
      }
    }
    const bool separator = text.size() == 1 && QStringLiteral("/-.\u060C").contains(text.at(0));
    if (!shape_.parts.empty() && TakeTyped(key, text, separator)) {
      e->accept();
      return;
    }
    // A part typed whole moves on to the next by itself: the separator typed after it is
    // that same move, not a second one past the next part.
    if (separator && movedOn_) {
      movedOn_ = false;
      e->accept();
      return;
    }
    const Section before = currentSection();
    const QString shown = this->text();
    const bool digit = text.size() == 1 && text.at(0).isDigit();
    const bool pastTheEnd = !lineEdit()->hasSelectedText() && lineEdit()->cursorPosition() == shown.size();
    // The group switch only says which layout level typed the key (an Arabic layout's digits
    // are on the third): the box takes the digit as typed plainly, so that a part typed whole
    // still moves on to the next instead of keeping the rest of the date out.
    QKeyEvent typed(e->type(), key, e->modifiers() & ~Qt::GroupSwitchModifier, text, e->isAutoRepeat(),
                    static_cast<ushort>(e->count()));
    QDateEdit::keyPressEvent(&typed);
    if (digit && pastTheEnd && this->text() == shown) {
      // The cursor stood past a date typed whole, the box keeping the keyboard through the
      // window's refusal of that date: the digit begins the date afresh, as in a box just
      // entered, instead of being lost.
      setCurrentSectionIndex(0);
      setSelectedSection(currentSection());
      QKeyEvent again(e->type(), key, e->modifiers() & ~Qt::GroupSwitchModifier, text, e->isAutoRepeat(),
                      static_cast<ushort>(e->count()));
      QDateEdit::keyPressEvent(&again);
      typed.setAccepted(again.isAccepted());
    }
    e->setAccepted(typed.isAccepted());
    movedOn_ = text.size() == 1 && text.at(0).isDigit() && currentSection() != before;
  }
  void focusInEvent(QFocusEvent* e) override {
    movedOn_ = false;
    QDateEdit::focusInEvent(e);
    if (entry_) ShowTyped();  // back from another window, the date being typed as it stood
  }

 private:
  // The calendar opens on a press of its arrow: the box has no other way to open it.
  void OpenCalendar() {
    QStyleOptionComboBox opt;
    opt.initFrom(this);
    opt.editable = true;
    opt.frame = true;
    opt.subControls = QStyle::SC_All;
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
    if (!arrow.isValid()) return;
    const QPointF at = arrow.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
    if (QCalendarWidget* calendar = calendarWidget(); calendar && calendar->isVisible()) calendar->setFocus(Qt::PopupFocusReason);
  }

  // Qt makes the calendar on the press of the arrow that opens it (the keys that open it press
  // that arrow); it is made here first, so that it opens set up.
  void MakeCalendar() {
    if (!made_ || !calendarPopup()) return;
    if (QCalendarWidget* calendar = calendarWidget()) {
      const auto made = std::move(made_);
      made_ = nullptr;
      made(calendar);
    }
  }

  // A date is typed whole, from its first part wherever the keyboard landed in the box (Shift+Tab
  // lands on the last), part after part in the order the box shows them, each part ended by
  // its last digit or a separator. Nothing changes until the last part is typed: a part is
  // never fitted to the others as they stand (a day 31 to a June), and a date that does not
  // exist or lies outside the dates the box takes is refused with a word, the box showing its
  // date as before.
  struct Entry {
    std::vector<QString> typed;  // the digits of each part begun
    QDate before;
  };

  // Takes a key into the date being typed; false for a key the box handles as usual.
  bool TakeTyped(int key, const QString& text, bool separator) {
    const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
    if (digit) {
      if (!entry_) entry_ = Entry{{QString()}, date()};
      QString& part = entry_->typed.back();
      part += text;
      if (part.size() >= shape_.parts[entry_->typed.size() - 1].width) NextPart();
      if (entry_) ShowTyped();
      return true;
    }
    if (!entry_) return separator;  // nothing typed yet: a separator moves nothing
    if (separator) {
      if (!entry_->typed.back().isEmpty()) NextPart();
      if (entry_) ShowTyped();
      return true;
    }
    if (key == Qt::Key_Backspace) {
      if (entry_->typed.back().isEmpty() && entry_->typed.size() > 1) entry_->typed.pop_back();
      entry_->typed.back().chop(1);
      if (entry_->typed.size() == 1 && entry_->typed.back().isEmpty()) Abandon();
      else ShowTyped();
      return true;
    }
    switch (key) {
      // A layout's level and group keys come before the digits they type.
      case 0: case Qt::Key_AltGr: case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta:
      case Qt::Key_Mode_switch: case Qt::Key_CapsLock: case Qt::Key_NumLock:
        return false;
      case Qt::Key_Return: case Qt::Key_Enter:
        Finish();
        return false;
      default:
        // Any other key (an arrow, Esc, the calendar's) leaves the date as it was, then does its work.
        Abandon();
        return false;
    }
  }

  void NextPart() {
    if (entry_->typed.size() < shape_.parts.size()) entry_->typed.emplace_back();
    else Finish();
  }

  // Takes the date typed whole, or refuses it (and one begun, not finished) with a word;
  // the box shows its date and stands at its first part after either.
  bool Finish() {
    if (!entry_) return true;
    const Entry entry = *std::exchange(entry_, std::nullopt);
    const bool whole = entry.typed.size() == shape_.parts.size() && !entry.typed.back().isEmpty();
    int day = entry.before.day(), month = entry.before.month(), year = entry.before.year();
    bool hasDay = false;
    for (std::size_t i = 0; i < entry.typed.size(); ++i) {
      const int n = entry.typed[i].toInt();
      switch (shape_.parts[i].kind) {
        case 'd': day = n; hasDay = true; break;
        case 'M': month = n; break;
        default: year = shape_.parts[i].width == 2 ? 2000 + n : n; break;
      }
    }
    // A box that shows no day keeps one the month has.
    if (!hasDay) day = std::min(day, QDate(year, std::clamp(month, 1, 12), 1).daysInMonth());
    const QDate typed(year, month, day);
    const QString shown = ShownText(entry);
    ShowDate();
    if (!whole) {
      TellUnfinished(shown, date(), displayFormat());
    } else if (!typed.isValid()) {
      MsgBox(QStringLiteral("التاريخ %1 غير موجود في التقويم: لم يتغير التاريخ، اكتبه من جديد").arg(shown),
             vbExclamation | vbMsgBoxRtlReading | vbMsgBoxRight);
    } else if (typed < first || typed > last) {
      MsgBox(QStringLiteral("التاريخ %1 خارج التواريخ المقبولة (من %2 إلى %3): لم يتغير التاريخ، اكتبه من جديد")
                 .arg(shown, first.toString(displayFormat()), last.toString(displayFormat())),
             vbExclamation | vbMsgBoxRtlReading | vbMsgBoxRight);
    } else {
      setDate(typed);
      ShowDate();
      return true;
    }
    return false;
  }

  static void TellUnfinished(const QString& typed, const QDate& kept, const QString& format) {
    MsgBox(QStringLiteral("التاريخ %1 لم يكتمل: اكتب التاريخ كله (%2)، وقد بقي التاريخ %3")
               .arg(typed, format.toLower().replace(QLatin1String("yyyy"), QStringLiteral("سنة"))
                               .replace(QLatin1String("mm"), QStringLiteral("شهر")).replace(QLatin1String("dd"), QStringLiteral("يوم")),
                    QLocale::c().toString(kept, format)),
           vbExclamation | vbMsgBoxRtlReading | vbMsgBoxRight);
  }

  // The date being typed as it stands: the parts begun, each followed by its separator once
  // it is ended.
  QString ShownText(const Entry& entry) const {
    QString t;
    for (std::size_t i = 0; i < entry.typed.size(); ++i) {
      t += entry.typed[i];
      if (i + 1 < entry.typed.size()) t += shape_.between[i];
    }
    return t;
  }

  // The typed text stands in the box alone: the box's own reading of its text waits until
  // the date is whole.
  void ShowTyped() {
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(ShownText(*entry_));
    lineEdit()->setCursorPosition(static_cast<int>(lineEdit()->text().size()));
  }

  // The box's date as it shows it, its first part selected for typing anew.
  void ShowDate() {
    {
      const QSignalBlocker quiet(lineEdit());
      lineEdit()->setText(textFromDateTime(dateTime()));
    }
    if (hasFocus()) {
      setCurrentSectionIndex(0);
      setSelectedSection(sectionAt(0));
    }
  }

  void Abandon() {
    if (!entry_) return;
    entry_.reset();
    ShowDate();
  }

  DateShape shape_;
  std::optional<Entry> entry_;
  bool movedOn_ = false;  // the last digit filled its part and moved on to the next
  std::function<void(QCalendarWidget*)> made_;
};
}  // namespace

DTPicker::DTPicker(Container& parent, const QString& name)
    : Control(parent, name, ControlKind::DTPicker, new QWidget(parent.Body())) {
  auto* lay = new QHBoxLayout(widget());
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(2);
  check_ = new QCheckBox(widget());
  check_->setChecked(true);
  check_->setVisible(false);
  auto* box = new DateBox(QDate::currentDate(), widget());
  edit_ = box;
  box_ = box;
  ReadableWhenDisabled(edit_);
  edit_->setCalendarPopup(true);
  // A right-to-left date edit would turn "yyyy/MM/dd" into "dd/MM/yyyy"; the date reads
  // in the order of its format.
  edit_->setLayoutDirection(Qt::LeftToRight);
  // The calendar is made when it is first opened: made with every picker, it took a large
  // part of the time a window of several dates took to open (its icons are read from files).
  box->OnCalendarMade([this](QCalendarWidget* calendar) {
    calendar->setLayoutDirection(Qt::RightToLeft);
    calendar->setLocale(ProgramLocale());
    // The week runs from Saturday; Friday is the weekend.
    calendar->setFirstDayOfWeek(Qt::Saturday);
    QTextCharFormat workday = calendar->weekdayTextFormat(Qt::Monday);
    QTextCharFormat weekend = workday;
    weekend.setForeground(Qt::red);
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
      calendar->setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(day), day == Qt::Friday ? weekend : workday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QObject::connect(calendar, &QCalendarWidget::clicked, edit_, [this] { Click(); });
  });
  SetCustomFormat(QStringLiteral("dd/MM/yyyy"));
  lay->addWidget(check_);
  lay->addWidget(edit_, 1);
  widget()->setFocusProxy(edit_);
  WatchInput(edit_);
  QObject::connect(edit_, &QDateEdit::dateChanged, edit_, [this] {
    if (!updating_) Change();
  });
  QObject::connect(check_, &QCheckBox::toggled, check_, [this](bool on) {
    edit_->setEnabled(on);
    if (!updating_) {
      Change();
      Click();
    }
  });
}

QDate DTPicker::Value() const {
  if (checkBox_ && !check_->isChecked()) return {};
  return edit_->date();
}

void DTPicker::SetValue(const QDate& date) {
  const QDate before = Value();
  updating_ = true;
  if (!date.isValid()) {
    if (checkBox_) check_->setChecked(false);
  } else {
    check_->setChecked(true);
    edit_->setDate(date);
  }
  edit_->setEnabled(check_->isChecked());
  updating_ = false;
  if (Value() != before) Change();
}

void DTPicker::SetCheckBox(bool on) {
  checkBox_ = on;
  check_->setVisible(on);
  if (!on) check_->setChecked(true);
}

QString DTPicker::CustomFormat() const { return edit_->displayFormat(); }
void DTPicker::SetCustomFormat(const QString& format) {
  // Digits show as typed everywhere else in the program (0-9); month names in Arabic.
  edit_->setLocale(format.contains(QLatin1String("MMM")) ? ProgramLocale() : QLocale::c());
  edit_->setDisplayFormat(format);
  static_cast<DateBox*>(box_)->SetShape(format);
}
QString DTPicker::Text() const {
  if (!Value().isValid()) return {};
  QString t = edit_->text();
  for (QChar& ch : t)
    if (ch.unicode() >= 0x0660 && ch.unicode() <= 0x0669) ch = QChar(u'0' + (ch.unicode() - 0x0660));
  return t;
}
// The box's own range would fit a date typed into it without a word; the range is checked
// when a date typed is whole instead.
void DTPicker::SetMinDate(const QDate& d) { static_cast<DateBox*>(box_)->first = d.isValid() ? d : FirstDateTaken(); }
void DTPicker::SetMaxDate(const QDate& d) { static_cast<DateBox*>(box_)->last = d.isValid() ? d : LastDateTaken(); }
void DTPicker::DropDown() {
  QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
  QCoreApplication::sendEvent(edit_, &f4);
}

}  // namespace forms
