#pragma once
// Counts read from a file (the scanner's file, a workbook of counts) taken
// into a stocktake's lines. A stocktake holds one line per stock key — the
// goods and its warehouse-kept attribute values; the save refuses a second —
// so a count of a goods the lines hold already goes onto that line — in
// place of the book quantity the fill preset, added to a count taken
// already — and a goods counted on several records adds them up there; only
// goods the lines lack get a line. A run that fails or is stopped puts the lines
// back as they were.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

namespace qv {
class Dataset;
}

namespace qv::stock {

/// The codes of the attributes kept per warehouse, in the definitions' order.
QStringList perWarehouseAttributes();

/// The key the save's duplicate check compares: the goods number and each
/// of the `perWarehouse` attribute values of `line` (an empty value is one
/// blank), letter case ignored.
QString stocktakeLineKey(const QVariantMap &line, const QStringList &perWarehouse);

class StocktakeCounts {
public:
    /// Starts a run on `lines` (browsing): the lines it holds now are the
    /// ones a count may land on and the ones undo() gives back.
    explicit StocktakeCounts(qv::Dataset *lines);

    /// Right after a record's line was appended and posted (the current
    /// row): when an earlier line has the same key, the record's count goes
    /// there — it replaces the count of a line still at its book figures
    /// (counted = book quantity) and adds to one counted already, by hand,
    /// by an earlier run or by this one — with its price when `priceRead`
    /// (the file gave one), and the appended line is removed.
    void settle(bool priceRead);
    /// The lines this run counted on, its own new lines included.
    int countedLines() const { return int(m_counted.size()); }
    /// Removes the lines this run appended and gives the lines it counted
    /// on their earlier values.
    void undo();

private:
    QVariantMap keyValues(int row) const;

    qv::Dataset *m_lines;
    int m_start = 0;
    QStringList m_perWarehouse;
    QHash<QString, int> m_rowOf;              ///< key → the first line of it
    QSet<int> m_counted;                      ///< lines this run counted on
    QHash<int, QVector<QVariant>> m_original; ///< earlier lines as they were
};

} // namespace qv::stock
