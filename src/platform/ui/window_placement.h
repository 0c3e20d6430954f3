#pragma once
// How windows and their panes take the screen.
#include <QList>
#include <QRect>
#include <QSize>

#include <functional>

class QSplitter;
class QWidget;

namespace qv {

/// Starts the panes of a splitter at `widths` (0: the pane takes the room the
/// others leave). Only the panes without a width grow and shrink with the
/// window, each pane fills its part (no blank strip beside a narrow one), and
/// the operator can still drag the handles.
void setPaneWidths(QSplitter *splitter, const QList<int> &widths);

/// Fits a window about to open into the available area of its screen (never
/// larger; the window's minimum size gives way), widens it to its caption
/// where it can be resized (titleWidth) and, on its first showing,
/// centres it where it is declared to open (centreOnOwner; the screen's
/// available area unless declared otherwise, whatever window opened it); a
/// window shown again stays where it was, inside the screen.
void placeOpeningWindow(QWidget *window);

/// Whether top-level `window` stands where it was placed as it opened: shown
/// by the window system, with the frame it was placed by, at its place. Also
/// when the placing is over: a moment after the opening, or once the
/// operator has pressed a button in the window (a drag of theirs is theirs),
/// or for a window not shown or filling the screen.
bool openingSettled(const QWidget *window);

/// Where a window opens centred on its first showing.
enum class Centring {
    Screen, ///< the available area of the screen (every window unless declared)
    Owner,  ///< the window declared its owner (centreOnOwner), while it is shown
    Kept,   ///< where the program moved it before its first showing (openWhereMoved)
};
/// Declares that `window` opens centred on `owner`'s window (the screen when
/// `owner` is gone or hidden by then).
void centreOnOwner(QWidget *window, QWidget *owner);
/// Declares that `window` opens where the program moves it before its first
/// showing (inside the screen), not centred.
void openWhereMoved(QWidget *window);
/// Where `window` is declared to open, and on which owner.
Centring declaredCentring(const QWidget *window, QWidget **owner = nullptr);

/// The title bar and borders the window system puts round top-level
/// `window`: its own where the window system has told them, else those of
/// the last window framed at its own size (a maximised one has no borders;
/// before its first showing a window knows none of its own); nothing on a
/// screen without decorations, nor round a window without a title bar of
/// the window manager's (it draws its own caption).
QSize frameExtent(const QWidget *window);

/// Where top-level `window` stands with its frame: the frame the window
/// system drew round it as Qt records it, or as the window system tells it
/// where Qt's record stayed empty (Qt reads it once, as the window is framed,
/// and openbox may frame it later); the window itself where what Qt tells
/// of the frame cannot be one (under openbox Qt may keep the margins it read
/// while the frame was still 1x1, and a window without a title bar of the
/// window manager's then reports a 1x1 frame).
QRect outerGeometry(const QWidget *window);

/// Whether `window` has no title bar of the window manager's (it draws its
/// own caption, or none).
bool drawsOwnTitle(const QWidget *window);

/// The width a window needs to show its caption whole in the title bar (the
/// caption, the icon and the bar's buttons).
int titleWidth(const QWidget *window);

/// Opens top-level `window` maximised, whatever the window system does
/// first: a window manager may map it at its natural size, or take the
/// maximised state back before the window is drawn; until a moment after its
/// first showing such a change is answered by asking for the maximised state
/// again. A change the program or, later, the operator makes stays.
void openMaximised(QWidget *window);

/// Places every dialog and top-level window as it opens (placeOpeningWindow),
/// a maximised or full-screen window aside. Installed once on the application.
void useWindowPlacement();

/// Centres a top-level window on the screen it is on (the primary screen
/// before it is shown).
void centreOnScreen(QWidget *window);

/// Sizes top-level `window` to the available area of its screen less `less`,
/// its title bar and borders counted, and centres it on the screen; again
/// as it shows, when the window system has told its frame.
void fitToScreenLess(QWidget *window, const QSize &less);

/// Sizes a picker or browser window to the screen less 100 pixels each way
/// (at least `minWidth` × `minHeight`) and centres it; a hidden one is
/// centred again as it shows, by its frame then.
void fitToScreen(QWidget *window, int minWidth = 400, int minHeight = 300);

/// Lays a window's rows of cells out through `place(perRow)`, `most` cells
/// to a row, then with one fewer at a time while the window's layout is
/// wider than the available area of the screen it opens on (its parent's
/// screen), down to one; answers the number of cells a row holds.
int fitRowsToScreen(QWidget *window, int most, const std::function<void(int perRow)> &place);

} // namespace qv
