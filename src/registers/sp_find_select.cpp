/*
 * Provides two choosers that list strings passed in by the caller instead of rows of a table, and
 * a helper that collects such strings from a combo box.
 */
#include "registers/sp_find_select.h"

#include <QComboBox>

Tsp_find_djlx_select_frm::Tsp_find_djlx_select_frm(const QStringList &kinds, QWidget *parent)
    : qv::FlatChooser(QStringLiteral("sp_find_djlx_select_frm"), QStringLiteral("选择单据类型"), kinds,
                      QStringLiteral("djlx"), QStringLiteral("单据类型"), parent)
{
}

Tsp_find_cz_select_frm::Tsp_find_cz_select_frm(const QStringList &operations, QWidget *parent)
    : qv::FlatChooser(QStringLiteral("sp_find_cz_select_frm"), QStringLiteral("选择操作"), operations,
                      QStringLiteral("cz"), QStringLiteral("操作"), parent)
{
}

namespace qv {

// Copies the list entries only: text typed into an editable box is left out, and a box without
// entries gives an empty list.
QStringList comboItems(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace qv
