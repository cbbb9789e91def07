// Every window of the program, registered with the screen dispatch in one place, and a
// session that opens them one by one as user 1 sees them: the window-fit check and the
// screenshots for review use it.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

namespace forms {
class Form;
}

namespace fenvaro::app {

// Registers the windows of every area that is built.
void RegisterProgramWindows();

// A demo database under `folder`, settings of its own, user 1 logged in and the main
// window open over the screen's work area. Answers false when the database cannot be
// opened. Message boxes and modal windows must be answered by a forms::TestAnswerer
// the caller installs.
bool StartReviewSession(const QString& folder);
// The database file of the review session under `folder`: a demo database already there is
// opened as it stands.
QString ReviewDatabaseOf(const QString& folder);
void EndReviewSession();

// Opens a registered window modeless (a dialog too) and lets it settle; nullptr when it
// did not stay open.
forms::Form* OpenForReview(const QString& window);

// The buttons of an open window that a user cannot reach: hidden behind the edge of the
// area the window lives in (the main window's work area for a child window, the screen's
// work area for a window of its own) or cut off by their own frame. Each entry names the
// button and where it lies.
QStringList UnreachableButtons(forms::Form& window);

// The grid column headings of an open window that show cut: a shown column narrower than its
// heading's text and the header's margins. Each entry names the grid, the heading and the
// widths.
QStringList CutGridHeadings(forms::Form& window);

// The same for the texts of the grids' rows: a shown cell narrower than its text and the
// cell's margins (the cells of a row above the first that a grid shows are not looked at).
QStringList CutGridCells(forms::Form& window);

// The area a window must fit in, in global coordinates.
QRect WorkAreaOf(forms::Form& window);

}  // namespace fenvaro::app
