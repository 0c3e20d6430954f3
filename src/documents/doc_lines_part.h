#pragma once
// DocLinesPart — what the edit window (DocEditWindow) asks of the lines below
// its header, whatever they hold: the goods lines of the trading documents
// (DocLines) or the settlement lines of a voucher (SettlementLinesPart). The
// window places the line bar and the grid, opens the lines empty, of a stored
// document or as the opener's copy, switches them editable or read-only,
// takes the typed cell before every action, and at save reads their total
// and their rows (column -> bound value, "id" for a stored line), which the
// frame's save writes and, after the commit, forgets the change log.
//
// A family without goods lines declares its part with
// DocEditConfig::otherLines; the window then builds no goods view either.
#include "documents/doc_line_actions.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QWidget;

namespace qv {
class Dataset;
class DataGrid;
} // namespace qv

namespace qv::docs {

class DocLinesPart : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DocLinesPart() override = default;

    virtual QWidget *lineBar() const = 0;   ///< the bar above the grid
    virtual qv::DataGrid *grid() const = 0; ///< DBGridEh1
    virtual qv::Dataset *lines() const = 0; ///< the lines being edited

    // --- showing (false on a database failure; the window shows its message) ---
    virtual bool loadLayout() = 0;   ///< the saved column layout of the lines grid
    virtual bool setFormats() = 0;   ///< display formats of the line fields
    virtual bool setupGrid() = 0;    ///< sortable titles
    virtual bool setupFooters() = 0; ///< count and sum footers

    // --- loading -------------------------------------------------------------
    virtual void openEmpty() = 0;                       ///< no lines (a new document)
    virtual void openDocument(const QString &djbh) = 0; ///< the stored lines of one document
    virtual void openFrom(qv::Dataset *source) = 0;     ///< look mode: a copy of the opener's lines

    // --- states ----------------------------------------------------------------
    virtual void setEditable(bool on) = 0; ///< line bar and grid writable or not
    virtual void setLookMode() = 0;        ///< read only for good, post rules off
    /// Takes the cell being typed in and posts the line as leaving it would;
    /// false (the refusal shown when `showRefusal`) ends the caller's action.
    virtual bool commitPendingEdit(bool showRefusal = true) = 0;
    /// The box the window focuses when the lines take input (Edit5), or null.
    virtual QWidget *entryBox() const = 0;
    /// The actions that end without a word on a pending line its rules
    /// refuse (the edit window sets DocEditConfig::quietPendingRefusal before
    /// it adds the sources); none by default: every action tells the refusal.
    void setQuietPendingRefusal(LineActions quiet) { m_quietRefusal = quiet; }
    /// Whether `action` tells a refusal of the pending line it posts first.
    bool tellsPendingRefusal(LineAction action) const { return !m_quietRefusal.testFlag(action); }

    // --- saving ------------------------------------------------------------------
    /// The lines' total in the amount format's rounding.
    virtual double total() const = 0;
    /// The lines as the save writes them.
    virtual QList<QVariantMap> lineRows() const = 0;
    /// After the commit: forget the change log.
    virtual void commitChanges() = 0;

signals:
    /// Whether at least one line remains: after every post and delete, and
    /// after a reset that changed the count (lines removed or added with the
    /// dataset's controls off, a reload). The window sets 保存 by it.
    void lineCountChanged(bool anyLine);
    /// Esc in the line bar or the grid: the window closes.
    void closeRequested();

protected:
    /// Tells lineCountChanged for `lines`: always after a post or a delete
    /// (`always`), after a reset only when its count differs from the one
    /// told last, so a sort or a refresh that keeps the lines tells nothing.
    /// Every part calls it from its post, delete and reset handlers.
    void tellLineCount(const qv::Dataset &lines, bool always);

private:
    int m_toldCount = -1; ///< the count lineCountChanged was last told for; -1: none yet
    LineActions m_quietRefusal{}; ///< the actions a refused pending line ends untold
};

} // namespace qv::docs
