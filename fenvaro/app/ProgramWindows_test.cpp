// Every registered window, opened as user 1 on a 1366x768 screen, shows all its buttons
// inside the main window's work area (or, for a window of its own, the screen's).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QTabWidget>
#include <QPushButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QTest>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QAction>
#include <QPlainTextEdit>
#include <algorithm>
#include <map>
#include <vector>

#include "ColumnLengths.h"
#include "CommandKeys.h"
#include "FrmDaily.h"
#include "FrmPermisionSafeSpendHome.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "PreparedDemo.h"
#include "ProgramWindows.h"
#include "db/columns.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/MenuAccessKeys.h"
#include "forms/TestAnswerer.h"

namespace {

// The offscreen platform pretends to be the smallest screen the program is used on.
class SmallScreen : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString config = dir_.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                "logicalDpi": 96, "logicalBpp": 32, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    forms::EnsureApplication();
  }

 private:
  QTemporaryDir dir_;
};
const auto* const kScreen = ::testing::AddGlobalTestEnvironment(new SmallScreen);

// The review session on the demo database laid down once for the test program.
bool StartReview(const QTemporaryDir& dir) {
  fenvaro::testing::CopyPreparedDemoFile(fenvaro::app::ReviewDatabaseOf(dir.path()));
  return fenvaro::app::StartReviewSession(dir.path());
}

TEST(ProgramWindows, EveryWindowShowsAllItsButtonsOnA1366x768Screen) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
  QTemporaryDir dir;
  forms::TestAnswerer answerer;
  ASSERT_TRUE(StartReview(dir));
  const QStringList windows = fenvaro::core::RegisteredWindows();
  ASSERT_FALSE(windows.isEmpty());
  for (const QString& name : windows) {
    SCOPED_TRACE(name.toStdString());
    forms::Form* form = fenvaro::app::OpenForReview(name);
    ASSERT_NE(form, nullptr) << "did not open";
    const QRect area = fenvaro::app::WorkAreaOf(*form);
    EXPECT_LE(form->Window()->frameGeometry().width(), area.width());
    EXPECT_LE(form->Window()->frameGeometry().height(), area.height());
    const QStringList unreachable = fenvaro::app::UnreachableButtons(*form);
    EXPECT_TRUE(unreachable.isEmpty()) << unreachable.join(QLatin1Char('\n')).toStdString();
    const QStringList cut = fenvaro::app::CutGridHeadings(*form);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    form->Unload();
    forms::App::DoEvents();
  }
  fenvaro::app::EndReviewSession();
}

// A box the user types or chooses in, shown and enabled, inside the window; with `choices`,
// also a choice (a report's kind) or a list or tree of rows, where some windows start.
bool TakesInput(const QWidget* w, const QWidget* outer, bool choices = false) {
  if (!w || !w->isVisibleTo(outer) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) return false;
  if (auto* line = qobject_cast<const QLineEdit*>(w))
    return !line->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget()) &&
           !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
  if (auto* notes = qobject_cast<const QPlainTextEdit*>(w)) return !notes->isReadOnly();
  if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
  return choices && (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
                     qobject_cast<const QAbstractItemView*>(w));
}

QString NameOf(const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
  return QStringLiteral("(none)");
}

TEST(ProgramWindows, EveryWindowOpensWithTheCursorInABoxThatTakesInput) {
  QTemporaryDir dir;
  forms::TestAnswerer answerer;
  ASSERT_TRUE(StartReview(dir));
  // Where the cursor stands in the windows staff type in all day, and their searches.
  const std::map<QString, QString> first = {
      {"frmKfalaHomeIncome", "txtMoneyDeliveryCode"},
      {"frmDeptIncome", "txtMoneyDeliveryCode"},
      {"FrmKfalaHomeIncomSearch", "txtEsalNO"},
      {"frmHomeIncomeSearch", "txtEsalNO"},
      {"FrmDaily", "TxtDlyNo1"},
  };
  QStringList wrong;
  for (const QString& name : fenvaro::core::RegisteredWindows()) {
    forms::Form* form = fenvaro::app::OpenForReview(name);
    if (form == nullptr) continue;
    QWidget* outer = form->Window();
    // Once a window of its own has been closed, the offscreen display hands the activation
    // back to no window: the one under test is made active, as the user's click makes it.
    outer->window()->activateWindow();
    (void)QTest::qWaitForWindowActive(outer->window(), 1000);
    // Where the cursor stands, or stands once the window is the active one.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !outer->isAncestorOf(focus)) focus = outer->focusWidget();
    bool anyInput = false;
    for (QWidget* w : outer->findChildren<QWidget*>()) anyInput = anyInput || TakesInput(w, outer);
    const bool inside = focus && outer->isAncestorOf(focus);
    QWidget* box = focus;
    // A combo's or a date's own line is the combo or the date.
    if (box && (qobject_cast<QComboBox*>(box->parentWidget()) || qobject_cast<QAbstractSpinBox*>(box->parentWidget())))
      box = box->parentWidget();
    const auto expected = first.find(name);
    if (expected != first.end()) {
      if (!inside || NameOf(box) != expected->second) wrong << name + QStringLiteral(": ") + NameOf(focus);
    } else if (anyInput && !(inside && TakesInput(box, outer, true))) {
      wrong << name + QStringLiteral(": ") + (inside ? NameOf(focus) : QStringLiteral("outside"));
    }
    form->Unload();
    forms::App::DoEvents();
  }
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
  fenvaro::app::EndReviewSession();
}

// Where the keyboard stands, as the user sees it: a combo's or a date's own line is the combo
// or the date; a list laid over a grid's cell is the grid.
QWidget* StopOf(QWidget* w) {
  if (w && (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
    w = w->parentWidget();
  if (!w) return w;
  const QRect at(w->mapTo(w->window(), QPoint(0, 0)), w->size());
  for (QAbstractItemView* grid : w->window()->findChildren<QAbstractItemView*>())
    if (grid != w && grid->isVisible() && !grid->isAncestorOf(w) && !w->isAncestorOf(grid) &&
        QRect(grid->mapTo(w->window(), QPoint(0, 0)), grid->size()).contains(at))
      return grid;
  return w;
}

bool ReadsBefore(QWidget* a, QWidget* b);

// A group of options is one box: Tab stops at the chosen one (with none chosen, the first as
// the group reads), the arrows walk to the others.
bool OptionNotChosen(QWidget* w) {
  const auto* option = qobject_cast<const QRadioButton*>(w);
  if (!option || option->isChecked()) return false;
  bool another = false;
  for (QRadioButton* b : w->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
    if (b == option || !b->isVisible() || !b->isEnabled()) continue;
    if (b->isChecked()) return true;
    another = another || ReadsBefore(b, w);
  }
  return another;
}

// Whether `a` reads before `b` in a right-to-left window: at the level where the two part (their
// ancestors just under the widget holding both, so that a frame reads as one block), the one
// whose middle stands above the other's top reads first; of two side by side, the one to the right.
bool ReadsBefore(QWidget* a, QWidget* b) {
  QWidget* common = a->parentWidget();
  while (common && !common->isAncestorOf(b)) common = common->parentWidget();
  if (!common) return false;
  const auto blockOf = [&](QWidget* w) {
    while (w->parentWidget() != common) w = w->parentWidget();
    return QRect(w->mapTo(common, QPoint(0, 0)), w->size());
  };
  const QRect x = blockOf(a), y = blockOf(b);
  if (x.center().y() < y.top()) return true;
  if (y.center().y() < x.top()) return false;
  const bool rtl = common->layoutDirection() == Qt::RightToLeft;
  return rtl ? x.center().x() > y.center().x() : x.center().x() < y.center().x();
}

// The stops Tab reaches from the focus, pressed until it comes back to where it began (a grid's
// own cells count as the grid once); `round` says whether it came back.
std::vector<QWidget*> TabWalk(bool forward, int limit, bool* round = nullptr) {
  if (round) *round = true;
  QWidget* start = StopOf(QApplication::focusWidget());
  std::vector<QWidget*> walk{start};
  for (int i = 0; i < limit; ++i) {
    forms::keyboard::PressFocused(forward ? Qt::Key_Tab : Qt::Key_Backtab,
                                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    forms::App::DoEvents();
    QWidget* now = StopOf(QApplication::focusWidget());
    if (now == start) return walk;
    if (now != walk.back()) walk.push_back(now);
  }
  if (round) *round = false;
  return walk;
}

// Tab walks every window as it reads, right to left and top to bottom, a frame's boxes where
// the frame stands, through every box that takes the keyboard, and Shift+Tab walks the same
// way back.
TEST(ProgramWindows, EveryWindowsTabFollowsTheReadingOrderAndShiftTabWalksItBack) {
  QTemporaryDir dir;
  forms::TestAnswerer answerer;
  ASSERT_TRUE(StartReview(dir));
  QStringList wrong;
  int walked = 0;
  const auto names = [](const std::vector<QWidget*>& walk) {
    QStringList out;
    for (QWidget* w : walk) out << NameOf(w);
    return out.join(QLatin1String(", "));
  };
  for (const QString& name : fenvaro::core::RegisteredWindows()) {
    forms::Form* form = fenvaro::app::OpenForReview(name);
    if (form == nullptr) continue;
    const forms::HeldForm<forms::Form> held(*form);
    QWidget* outer = form->Window();
    outer->window()->activateWindow();
    (void)QTest::qWaitForWindowActive(outer->window(), 1000);
    std::vector<QWidget*> stops;
    for (QWidget* w : outer->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(outer) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() ||
          OptionNotChosen(w))
        continue;
      QWidget* stop = StopOf(w);
      if (std::find(stops.begin(), stops.end(), stop) == stops.end()) stops.push_back(stop);
    }
    QWidget* focus = StopOf(QApplication::focusWidget());
    if (stops.size() < 2 || !focus || !outer->isAncestorOf(focus)) {
      form->Unload();
      forms::App::DoEvents();
      continue;
    }
    ++walked;
    // A grid walks its cells first.
    int limit = static_cast<int>(stops.size()) * 4 + 40;
    std::map<QAbstractItemView*, int> lines;
    for (QAbstractItemView* grid : outer->findChildren<QAbstractItemView*>())
      if (grid->model()) {
        limit += grid->model()->rowCount() * grid->model()->columnCount();
        lines[grid] = grid->model()->rowCount();
      }
    bool round = true;
    const std::vector<QWidget*> ahead = TabWalk(true, limit, &round);
    // A grid that takes a new line past its last cell keeps Tab among its lines: the round
    // is judged up to it.
    auto* last = qobject_cast<QAbstractItemView*>(ahead.back());
    const bool growing = !round && last && lines.count(last) && last->model()->rowCount() > lines[last];
    if (growing) {
    } else if (!round) {
      wrong << name + QStringLiteral(": Tab never comes back to ") + NameOf(focus) + QStringLiteral(" (") + names(ahead) + u')';
    } else {
      // What the round itself changed (an option chosen, a button enabled by the row stood
      // on) is judged as it stands after it.
      QStringList missed;
      for (QWidget* w : stops)
        if (std::find(ahead.begin(), ahead.end(), w) == ahead.end() && w->isVisible() && w->isEnabled() &&
            !OptionNotChosen(w))
          missed << NameOf(w);
      if (!missed.isEmpty())
        wrong << name + QStringLiteral(": Tab never reaches ") + missed.join(QLatin1String(", ")) + QStringLiteral(" (") +
                     names(ahead) + u')';
      // Once round, the walk turns back to the top once.
      QStringList back;
      for (std::size_t i = 0; i < ahead.size(); ++i) {
        QWidget* next = ahead[(i + 1) % ahead.size()];
        if (ReadsBefore(next, ahead[i])) back << NameOf(ahead[i]) + QStringLiteral(" -> ") + NameOf(next);
      }
      if (back.size() > 1)
        wrong << name + QStringLiteral(": Tab turns back at ") + back.join(QLatin1String("; ")) +
                     QStringLiteral(" (") + names(ahead) + u')';
      if (held.Get()) {
        std::vector<QWidget*> behind = TabWalk(false, limit);
        if (behind.size() > 1) std::reverse(behind.begin() + 1, behind.end());
        // A list that shows under its box while the keyboard stands in the box comes and goes
        // with it: the walk back is compared on the stops it passes.
        std::vector<QWidget*> shown;
        for (QWidget* w : ahead)
          if (std::find(behind.begin(), behind.end(), w) != behind.end() || !qobject_cast<QComboBox*>(w)) shown.push_back(w);
        if (behind != shown)
          wrong << name + QStringLiteral(": Shift+Tab walks ") + names(behind) + QStringLiteral(", not back along ") +
                       names(shown);
      }
    }
    if (held.Get()) {
      form->Unload();
      forms::App::DoEvents();
    }
  }
  EXPECT_GT(walked, 100);
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
  fenvaro::app::EndReviewSession();
}

// The rows a grid shows stand whole in their columns: each window's first record of the demo
// database (a document's lines, a list's rows), as user 1 browses to it.
TEST(ProgramWindows, EveryGridShowsTheRowsOfTheFirstDemoRecordWhole) {
  QTemporaryDir dir;
  forms::TestAnswerer answerer;
  ASSERT_TRUE(StartReview(dir));
  for (const QString& name : fenvaro::core::RegisteredWindows()) {
    SCOPED_TRACE(name.toStdString());
    forms::Form* form = fenvaro::app::OpenForReview(name);
    if (form == nullptr) continue;
    const forms::HeldForm<forms::Form> held(*form);
    for (const QLatin1String button : {QLatin1String("CmdUndo"), QLatin1String("CmdFrist")}) {
      for (QAbstractButton* b : form->Window()->findChildren<QAbstractButton*>()) {
        if (b->objectName() != button || !b->isEnabled() || !b->isVisible()) continue;
        b->click();
        for (int i = 0; i < 10; ++i) forms::App::DoEvents();
        break;
      }
      if (!held.Get()) break;
    }
    if (!held.Get()) continue;
    const QStringList cut = fenvaro::app::CutGridCells(*form) + fenvaro::app::CutGridHeadings(*form);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    form->Unload();
    forms::App::DoEvents();
  }
  fenvaro::app::EndReviewSession();
}

// One key, one command: on every window, and on each page of its page controls, no two shown
// buttons share an access key, no delete has one, and each command the windows share has the
// one key it has everywhere (Alt+ح saves, Alt+ج makes a new record, Alt+ر undoes); a second
// command of a kind shown beside the first (two "عرض ..." of two reports) has a key of its own.
TEST(ProgramWindows, EveryWindowGivesEachCommandItsOneKeyAndNoneToADelete) {
  QTemporaryDir dir;
  forms::TestAnswerer answerer;
  ASSERT_TRUE(StartReview(dir));
  QStringList wrong;
  int commands = 0;
  const auto check = [&](const QString& name, forms::Form& form) {
    QWidget* outer = form.Window();
    std::map<QChar, QString> taken;
    for (const auto& [button, key] : form.AccessKeys()) {
      if (!button->button()->isVisibleTo(outer)) continue;
      const QString caption = button->button()->text();
      if (const auto want = fenvaro::core::CommandKey(caption)) {
        ++commands;
        const bool second = !want->isNull() && taken.count(*want) && !key.isNull();
        if (key != *want && !second)
          wrong << QStringLiteral("%1: \"%2\" has %3, not %4")
                       .arg(name, caption, key.isNull() ? QStringLiteral("no key") : QString(key),
                            want->isNull() ? QStringLiteral("no key") : QString(*want));
      }
      if (key.isNull()) continue;
      if (auto at = taken.find(key); at != taken.end())
        wrong << QStringLiteral("%1: \"%2\" and \"%3\" share %4").arg(name, at->second, caption, QString(key));
      taken[key] = caption;
    }
  };
  for (const QString& name : fenvaro::core::RegisteredWindows()) {
    forms::Form* form = fenvaro::app::OpenForReview(name);
    if (form == nullptr) continue;
    check(name, *form);
    for (QTabWidget* pages : form->Window()->findChildren<QTabWidget*>()) {
      const int shown = pages->currentIndex();
      for (int page = 0; page < pages->count(); ++page) {
        if (page == shown || !pages->isTabVisible(page)) continue;
        pages->setCurrentIndex(page);
        check(name + QStringLiteral(" (") + pages->tabText(page) + QStringLiteral(")"), *form);
      }
      pages->setCurrentIndex(shown);
    }
    form->Unload();
    forms::App::DoEvents();
  }
  EXPECT_GT(commands, 300);
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
  fenvaro::app::EndReviewSession();
}

// Alt and a letter does one thing on a window: no shown button of a window inside the main
// window has the letter of a menu of the main window's bar (the button would take the key and
// the menu could not be opened from it).
TEST(ProgramWindows, NoWindowsButtonSharesItsKeyWithAMenuOfTheMainWindow) {
  QTemporaryDir dir;
  forms::TestAnswerer answerer;
  ASSERT_TRUE(StartReview(dir));
  auto* main = qobject_cast<QMainWindow*>(forms::Form::MdiParentForm()->Window()->window());
  ASSERT_NE(main, nullptr);
  auto* bar = qobject_cast<QMenuBar*>(main->menuWidget());
  ASSERT_NE(bar, nullptr);
  std::map<QChar, QString> menus;
  for (QAction* a : bar->actions())
    if (a->isVisible() && !a->isSeparator())
      if (const QChar key = forms::AccessKeyOf(a->text()); !key.isNull()) menus[key.toUpper()] = a->text();
  ASSERT_GE(menus.size(), 8u);
  QStringList wrong;
  int inside = 0;
  for (const QString& name : fenvaro::core::RegisteredWindows()) {
    forms::Form* form = fenvaro::app::OpenForReview(name);
    if (form == nullptr) continue;
    if (form->Window()->window() == main) {
      ++inside;
      for (const auto& [button, key] : form->AccessKeys()) {
        if (key.isNull() || !button->button()->isVisibleTo(form->Window())) continue;
        if (const auto menu = menus.find(key); menu != menus.end())
          wrong << QStringLiteral("%1: \"%2\" and the menu \"%3\" share %4")
                       .arg(name, button->button()->text(), menu->second, QString(key));
      }
    }
    form->Unload();
    forms::App::DoEvents();
  }
  EXPECT_GT(inside, 100);
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
  fenvaro::app::EndReviewSession();
}

// "قيد" of the home spending permission, whose every letter the menu bar and "تحديث" would
// need, is pressed from a box of the window inside the main window with Alt and a letter of
// its own: the journal opens with the shown permission's lines. From the same box Alt and each
// menu's letter still opens that menu, and presses nothing of the window.
TEST(ProgramWindows, TheHomePermissionsJournalIsPressedWithItsOwnLetterBesideTheMenus) {
  QTemporaryDir dir;
  forms::TestAnswerer answerer;
  ASSERT_TRUE(StartReview(dir));
  auto* main = qobject_cast<QMainWindow*>(forms::Form::MdiParentForm()->Window()->window());
  ASSERT_NE(main, nullptr);
  auto* form = dynamic_cast<fenvaro::custody::FrmPermisionSafeSpendHome*>(
      fenvaro::app::OpenForReview(QStringLiteral("FrmPermisionSafeSpendHome")));
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->Window()->window(), main);
  // A permission not yet journalised (the demo's first is), shown.
  form->FindRec(fenvaro::core::Conn
                    .Execute(QStringLiteral("select min(Trans_Head_ID) from tblTransHeaders "
                                            "where Trans_Type=10 and IsSk is null"))
                    .Fields(0)
                    .Value()
                    .toInt());
  forms::App::DoEvents();
  const long permission = form->TxtID.Text().toLong();
  ASSERT_GT(permission, 0);
  ASSERT_TRUE(form->cmdDaily.Enabled());
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  // The lines a browsed permission shows take the keyboard; its boxes are locked.
  const auto pressAlt = [form](QChar letter) {
    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(form->Window()->isAncestorOf(box));
    QTest::sendKeyEvent(QTest::Click, box, static_cast<Qt::Key>(letter.toUpper().unicode()), QString(letter),
                        Qt::AltModifier);
    forms::App::DoEvents();
  };
  const auto journalOpen = [] {
    const forms::Form* daily = forms::Form::Find(QStringLiteral("FrmDaily"));
    return daily != nullptr && daily->IsLoaded();
  };

  QChar key;
  for (const auto& [button, letter] : form->AccessKeys())
    if (button == &form->cmdDaily) key = letter;
  ASSERT_FALSE(key.isNull()) << "\"قيد\" has a letter";
  EXPECT_TRUE(form->cmdDaily.Caption().contains(key));
  auto* bar = qobject_cast<QMenuBar*>(main->menuWidget());
  ASSERT_NE(bar, nullptr);
  int menus = 0;
  for (QAction* a : bar->actions()) {
    if (a->isSeparator() || !a->isVisible() || !a->menu()) continue;
    const QChar letter = forms::AccessKeyOf(a->text());
    ASSERT_FALSE(letter.isNull()) << a->text().toStdString();
    EXPECT_NE(letter.toUpper(), key) << a->text().toStdString();
    form->Flex.SetFocus();
    pressAlt(letter);
    EXPECT_TRUE(a->menu()->isVisible()) << "Alt+" << QString(letter).toStdString() << " opens "
                                        << a->text().toStdString();
    a->menu()->close();
    bar->setActiveAction(nullptr);
    forms::App::DoEvents();
    ++menus;
  }
  EXPECT_GE(menus, 9);
  EXPECT_FALSE(journalOpen()) << "no menu's letter pressed \"قيد\"";

  form->Flex.SetFocus();
  pressAlt(key);
  ASSERT_TRUE(journalOpen()) << "Alt+" << QString(key).toStdString() << " pressed \"قيد\"";
  EXPECT_EQ(forms::Form::Instance<fenvaro::ledger::FrmDaily>().MsrofID, permission);
  EXPECT_FALSE(form->cmdDaily.Enabled()) << "the permission is handed to the journal once";
  forms::Form::Instance<fenvaro::ledger::FrmDaily>().Unload();
  form->Unload();
  forms::App::DoEvents();
  fenvaro::app::EndReviewSession();
}

// A box that says an amount in words shows the words of the largest amount whole: the user
// reads them to check the figures.
TEST(ProgramWindows, EveryAmountInWordsBoxHoldsTheWordsOfALargeAmount) {
  QTemporaryDir dir;
  forms::TestAnswerer answerer;
  ASSERT_TRUE(StartReview(dir));
  const QStringList wordsBoxes = {QStringLiteral("txtNumToAlpha"), QStringLiteral("txtMoneyAlpha"),
                                  QStringLiteral("TxtMoneyMean")};
  int seen = 0;
  for (const QString& name : fenvaro::core::RegisteredWindows()) {
    forms::Form* form = fenvaro::app::OpenForReview(name);
    if (form == nullptr) continue;
    for (QLineEdit* box : form->Window()->findChildren<QLineEdit*>()) {
      if (!wordsBoxes.contains(box->objectName())) continue;
      ++seen;
      const int needs = box->fontMetrics().horizontalAdvance(fenvaro::core::LongestAmountWords()) + 8;
      EXPECT_GE(box->contentsRect().width(), needs) << name.toStdString() << " " << box->objectName().toStdString();
    }
    form->Unload();
    forms::App::DoEvents();
  }
  EXPECT_GE(seen, 8);
  fenvaro::app::EndReviewSession();
}

// Every box the windows write to a column, walked in its open window: it is there, a text box,
// and takes no more than its column keeps; and each window the list names is one the program
// opens.
TEST(ProgramWindows, EveryStoredBoxIsNoLongerThanItsColumn) {
  QTemporaryDir dir;
  forms::TestAnswerer answerer;
  ASSERT_TRUE(StartReview(dir));
  QStringList wrong, listed;
  for (const auto& stored : fenvaro::core::StoredBoxes())
    if (!listed.contains(QLatin1String(stored.window))) listed << QString::fromLatin1(stored.window);
  QStringList opened;
  for (const QString& name : fenvaro::core::RegisteredWindows()) {
    if (!listed.contains(name)) continue;
    forms::Form* form = fenvaro::app::OpenForReview(name);
    if (form == nullptr) continue;
    opened << name;
    for (const auto& stored : fenvaro::core::StoredBoxes()) {
      if (name != QLatin1String(stored.window)) continue;
      const QString what = name + u'.' + QLatin1String(stored.box);
      auto* box = dynamic_cast<forms::TextBox*>(form->ControlByName(QString::fromLatin1(stored.box)));
      if (!box) {
        wrong << what + QStringLiteral(": no such text box");
        continue;
      }
      const int column = ::db::textColumnLengths(fenvaro::core::Conn, QString::fromLatin1(stored.table))
                             .value(::db::columnKey(QString::fromLatin1(stored.column)));
      box->SetMaxLength(0);  // whatever the screen does next, the column bounds it
      if (column <= 0 || box->MaxLength() != column)
        wrong << what + QStringLiteral(": takes %1, its column %2").arg(box->MaxLength()).arg(column);
    }
    form->Unload();
    forms::App::DoEvents();
  }
  for (const QString& name : listed)
    if (!opened.contains(name) && !fenvaro::core::RegisteredWindows().contains(name)) wrong << name + QStringLiteral(": not opened");
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
  fenvaro::app::EndReviewSession();
}

// Every box the user types an amount of money in shows it, once left, as every total and
// balance of the program does: grouped in thousands with two decimals, Latin digits, standing
// right. A number box shows the digits typed on an Arabic layout as Latin digits too.
TEST(ProgramWindows, EveryMoneyBoxShowsItsAmountGroupedOnceLeft) {
  QTemporaryDir dir;
  forms::TestAnswerer answerer;
  ASSERT_TRUE(StartReview(dir));
  struct Typed {
    const char* window;
    const char* box;
    const char* typed;  // UTF-8
    const char* shown;
  };
  const Typed typed[] = {
      {"frmDeposits", "txtDepositValue", "250000", "250,000.00"},
      {"frmDeposits", "txtDepositReturn", "33125", "33,125.00"},
      {"frmDeposits", "txtDepositValue", "٢٥٠٠٠٠", "250,000.00"},
      {"frmDeposits", "txtDepositReturn", "1,250.5", "1,250.50"},
      {"frmDeposits", "txtDepositsCode", "٥", "5"},
      {"frmDarDebits", "txtChecksValue", "250000", "250,000.00"},
      {"FrmTwreedOrder", "txtFineLate", "250000", "250,000.00"},
      {"frmDonationItems", "txtItemNewPrice", "250000", "250,000.00"},
      {"frmDonationItems", "txtItemNewUsedPrice", "250000", "250,000.00"},
      {"frmDonationItems", "txtItemOldUsedPrice", "250000", "250,000.00"},
      {"frmDonationItems", "txtItemBadPrice", "250000", "250,000.00"},
      {"FrmPersonsDonatorKfala", "txtKfalaValue", "250000", "250,000.00"},
      {"frmKfalaHomeIncome", "txtMoneyAmount", "250000", "250,000.00"},
      {"frmKfalaHomeIncomeOld", "txtMoneyAmount", "250000", "250,000.00"},
      {"FrmOtherIncome", "txtMoneyAmount", "250000", "250,000.00"},
      {"frmMoneyGathering", "txtMoneyAmount", "250000", "250,000.00"},
      {"frmDeptIncome", "txtMoneyAmount", "250000", "250,000.00"},
      {"FrmMoneyExchange", "TxtValue", "250000", "250,000.00"},
      {"FrmMoneyTransfair", "TxtValue", "250000", "250,000.00"},
      {"frmInCheqBook", "txtTotal", "250000", "250,000.00"},
      {"frmRepDarIncome", "txtEsalValue", "250000", "250,000.00"},
      {"frmRepDarIncome", "txtEsalValueTo", "250000", "250,000.00"},
      // What is no amount stays as typed, for the save to refuse whole.
      {"frmDeposits", "txtDepositValue", "1,50", "1,50"},
      {"frmDarDebits", "txtChecksValue", "12abc", "12abc"},
  };
  QStringList wrong;
  for (const Typed& t : typed) {
    const QString what = QString::fromLatin1(t.window) + u'.' + QLatin1String(t.box);
    forms::Form* form = fenvaro::app::OpenForReview(QString::fromLatin1(t.window));
    if (form == nullptr) {
      wrong << what + QStringLiteral(": the window did not open");
      continue;
    }
    form->Window()->window()->activateWindow();
    (void)QTest::qWaitForWindowActive(form->Window()->window(), 1000);
    auto* box = dynamic_cast<forms::TextBox*>(form->ControlByName(QString::fromLatin1(t.box)));
    auto* line = box ? qobject_cast<QLineEdit*>(box->widget()) : nullptr;
    // A window that opens on a stored record takes typing once a new one is begun.
    if (line && (!line->isEnabled() || line->isReadOnly()))
      for (const char* name : {"cmdNew", "CmdNew"})
        if (auto* cmd = dynamic_cast<forms::CommandButton*>(form->ControlByName(QString::fromLatin1(name)))) {
          cmd->Press();
          forms::App::DoEvents();
          break;
        }
    if (!line || !line->isEnabled() || line->isReadOnly()) {
      wrong << what + QStringLiteral(": no box to type in");
    } else {
      box->SetFocus();
      forms::App::DoEvents();
      line->selectAll();
      forms::keyboard::Type(*box, QString::fromUtf8(t.typed));
      line->clearFocus();  // the user leaves the box
      forms::App::DoEvents();
      if (line->text() != QString::fromUtf8(t.shown))
        wrong << what + QStringLiteral(": \"%1\" shows \"%2\"").arg(QString::fromUtf8(t.typed), line->text());
      const bool amount = QString::fromUtf8(t.shown).contains(u'.');
      if (amount && !(line->alignment() & Qt::AlignRight)) wrong << what + QStringLiteral(": not standing right");
    }
    form->Unload();
    forms::App::DoEvents();
  }
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
  fenvaro::app::EndReviewSession();
}

}  // namespace
