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
#include <QTextCharFormat>
#include <functional>

#include "forms/Application.h"

namespace forms {

namespace {
// Tab leaves a date box as it leaves every box, instead of stepping through the day, month
// and year (typing a separator or the arrow keys move between them).
class DateBox : public QDateEdit {
 public:
  using QDateEdit::QDateEdit;

  // `made` sets the calendar up once Qt has made it, before it is first shown.
  void OnCalendarMade(std::function<void(QCalendarWidget*)> made) { made_ = std::move(made); }

 protected:
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

  void mousePressEvent(QMouseEvent* e) override {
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
    // A part typed whole moves on to the next by itself: the separator typed after it is
    // that same move, not a second one past the next part.
    const bool separator = text.size() == 1 && QStringLiteral("/-.\u060C").contains(text.at(0));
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
}
QString DTPicker::Text() const {
  if (!Value().isValid()) return {};
  QString t = edit_->text();
  for (QChar& ch : t)
    if (ch.unicode() >= 0x0660 && ch.unicode() <= 0x0669) ch = QChar(u'0' + (ch.unicode() - 0x0660));
  return t;
}
void DTPicker::SetMinDate(const QDate& d) { edit_->setMinimumDate(d); }
void DTPicker::SetMaxDate(const QDate& d) { edit_->setMaximumDate(d); }
void DTPicker::DropDown() {
  QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
  QCoreApplication::sendEvent(edit_, &f4);
}

}  // namespace forms
