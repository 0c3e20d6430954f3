#pragma once
// Which window a window belongs to. A window opened from a window belongs to
// it: the window system keeps it above its owner (a window manager stacks a
// transient window with the window it is transient for, so a dialog owned
// by the main window stays under a window that fills the screen), and it is
// found by its owner.
#include <QPointer>
#include <QWidget>

namespace qv {

/// The window the operator works in: the modal window shown last (or a
/// window opened above it), else the active window; null when there is none.
QWidget *windowInFront();

/// The window a window opened from `opener` belongs to: the top-level
/// window holding `opener`, else the window in front.
QWidget *owningWindow(QWidget *opener);

/// The window top-level `window` stands above for the window system: the
/// window it was made transient for, else the window of its parent; null for
/// a window of its own.
QWidget *ownerOf(const QWidget *window);

/// Whether `window` stands above `below` through its owners (ownerOf, one
/// after the other).
bool ownedBy(const QWidget *window, const QWidget *below);

/// Gives top-level `window`, about to be shown modally, to the window in
/// front when it would not stand above it: a modal window blocks the window
/// in front, so it must stand above it, whatever its parent (a picker kept by
/// the main window, a box without a parent). A window already standing above
/// the window in front keeps its owner. Its parent, and so who frees it, stays.
void belongToWindowInFront(QWidget *window);

/// Shows `window` again a moment after a window manager minimised it (when
/// it is still minimised then), above its owner and active.
void showAgainWhenMinimised(QWidget *window);

/// Keeps top-level `window`, about to be shown modally, from staying
/// minimised: a modal window minimised leaves every window it blocks
/// without input and, under a window that fills the screen, out of reach.
/// A window manager that minimises it anyway (its title bar's button, its
/// window menu) sees it shown again.
void keepFromMinimised(QWidget *window);

/// Keeps top-level `window`, shown without modality above its owner (the
/// help window), from staying minimised while its owner is kept so: over a
/// modal window, the counter's sale window included, nothing stays
/// minimised. Above a window that may be minimised (the main window) it
/// goes with it. Its owner is the one it has when the window manager
/// minimises it.
void keepFromMinimisedLikeItsOwner(QWidget *window);

/// Makes top-level `window` the active window again, raised above its
/// neighbours, when it is shown. A window manager picks the next active
/// window itself when stacked windows close, and may pick none: the keys
/// would reach no box until a click.
void activateAgain(QWidget *window);

/// Gives the activation back, once a modal window closes, to the window it
/// was opened over. Made as the modal window is about to show (after it was
/// given its owner): the window it gives back to is its owner (ownerOf),
/// else the window active as it opens. Once the window closed and the event
/// loop runs again, that window is activated again (activateAgain) unless
/// it is gone or closing (hidden by then), minimised, another modal window
/// stands in front of it, or another window of the program took the
/// activation meanwhile (the operator went on there, or the closing opened
/// it).
class GiveActivationBack {
public:
    explicit GiveActivationBack(QWidget *modal);
    ~GiveActivationBack();
    GiveActivationBack(const GiveActivationBack &) = delete;
    GiveActivationBack &operator=(const GiveActivationBack &) = delete;

    /// The window the activation goes back to; null for none.
    QWidget *target() const;

private:
    QPointer<QWidget> m_modal;
    QPointer<QWidget> m_target;
};

} // namespace qv
