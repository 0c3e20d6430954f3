/*
 * Folds freshly appended stocktake lines into earlier lines with the same stock key. The
 * constructor maps each key to its row, settle() then merges or registers the current line after
 * each append, and undo() takes the run back. All three rely on row numbers staying put, so a
 * merged line has to be the last one when it is removed.
 */
#include "stock/stocktake_counts.h"

#include "goods/stocktake_figures.h"
#include "login/login_state.h"
#include "platform/core/format.h"
#include "platform/dataset/dataset.h"
#include "shell/cur_sz.h"
#include "shell/sp_grid_public.h"

namespace qv::stock {

QStringList perWarehouseAttributes()
{
    static const QString perWarehouse = QStringLiteral("在单据中录入(仓库要区分)");
    QStringList out;
    for (const qv::login::SpecialAttribute &a : qv::login::loaded_special_attributes())
        if (a.sjlrfs == perWarehouse)
            out << a.zdbh;
    return out;
}

// Only the goods number is trimmed. For example " a01 " with the values "Red" and empty gives
// "A01+RED+ "; an attribute missing from `line` counts as empty too.
QString stocktakeLineKey(const QVariantMap &line, const QStringList &perWarehouse)
{
    // goods numbers compare as the stock rows do: ignoring letter case
    QString key = line.value(QStringLiteral("spbh")).toString().trimmed().toUpper();
    for (const QString &zd : perWarehouse) {
        const QString v = line.value(zd).toString();
        key += QLatin1Char('+') + (v.isEmpty() ? QStringLiteral(" ") : v.toUpper());
    }
    return key;
}

StocktakeCounts::StocktakeCounts(qv::Dataset *lines)
    : m_lines(lines), m_start(lines->recordCount()), m_perWarehouse(perWarehouseAttributes())
{
    for (int row = 0; row < m_start; ++row) {
        const QString key = stocktakeLineKey(keyValues(row), m_perWarehouse);
        // With duplicate keys the first line wins, so counts land there.
        if (!m_rowOf.contains(key))
            m_rowOf.insert(key, row);
    }
}

QVariantMap StocktakeCounts::keyValues(int row) const
{
    QVariantMap m;
    for (const QString &name : QStringList{QStringLiteral("spbh")} + m_perWarehouse)
        if (const int i = m_lines->fieldIndex(name); i >= 0)
            m.insert(name, m_lines->valueAt(row, i));
    return m;
}

void StocktakeCounts::settle(bool priceRead)
{
    const int row = m_lines->currentRow();
    if (row < 0)
        return;
    const QString key = stocktakeLineKey(keyValues(row), m_perWarehouse);
    const auto found = m_rowOf.constFind(key);
    // A new key registers this line, so later records of the same goods are added to it.
    if (found == m_rowOf.cend() || *found == row) {
        m_rowOf.insert(key, row);
        m_counted.insert(row);
        return;
    }
    const int target = *found;
    // Count and price are read before remove(), while the appended line is still current.
    const double count = m_lines->num(QStringLiteral("pdsl"));
    const QVariant price = m_lines->value(QStringLiteral("dj"));
    m_lines->remove();
    m_lines->moveTo(target);
    // Saved once, before the first change; lines from m_start on need no copy because undo() drops
    // them.
    if (!m_counted.contains(target) && target < m_start) {
        QVector<QVariant> values;
        for (int i = 0; i < m_lines->fieldCount(); ++i)
            values << m_lines->valueAt(target, i);
        m_original.insert(target, values);
    }
    // a line still at its book figures (counted = book, as the fill left it)
    // takes the count; one counted already — by hand, by an earlier import
    // or earlier in this run — adds it, so two scanners' files sum up
    const double book = qv::roundByMask(m_lines->num(QStringLiteral("kcsl")), cur_sz.sl);
    const double now = qv::roundByMask(m_lines->num(QStringLiteral("pdsl")), cur_sz.sl);
    // Membership in m_counted matters when a count equals the book: with book 10, a first record
    // of 10 leaves 10, and a second of 5 must give 15, not 5.
    const double earlier = m_counted.contains(target) || now != book ? now : 0.0;
    m_lines->edit();
    m_lines->setValue(QStringLiteral("pdsl"), qv::roundByMask(earlier + count, cur_sz.sl));
    if (priceRead)
        m_lines->setValue(QStringLiteral("dj"), price);
    goods::applyStocktakeFigures(*m_lines);
    m_lines->post();
    m_counted.insert(target);
}

void StocktakeCounts::undo()
{
    if (m_lines->isEditing())
        m_lines->cancel();
    // Cutting the tail leaves rows below m_start in place, so the keys of m_original still point
    // at their lines.
    keep_first_rows(m_start, m_lines);
    for (auto it = m_original.cbegin(); it != m_original.cend(); ++it) {
        m_lines->moveTo(it.key());
        m_lines->edit();
        for (int i = 0; i < m_lines->fieldCount() && i < it.value().size(); ++i) {
            const QString name = m_lines->fieldAt(i)->name();
            if (m_lines->value(name) != it.value()[i])
                m_lines->setValue(name, it.value()[i]);
        }
        m_lines->post();
    }
    m_original.clear();
    m_counted.clear();
}

} // namespace qv::stock
