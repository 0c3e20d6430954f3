/*
 * Builds the find dialog and passes its choices to the grid, which does the searching through
 * DataGrid::findNext. The constructor offers the visible columns and preselects the current one.
 * The dialog is the grid's child, so the grid it points to outlives it, and it stays open after a
 * search so that the button can be pressed again.
 */
#include "platform/grid/gridfind.h"

#include "platform/core/messages.h"
#include "platform/grid/datagrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

GridFindDialog::GridFindDialog(DataGrid *grid) : QDialog(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("GridFindDialog"));
    setWindowTitle(QStringLiteral("查找"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("findText"));
    m_column = new QComboBox(this);
    m_column->setObjectName(QStringLiteral("findColumn"));
    // The item data is the grid's column index, which findNextClick hands on unchanged; -1 stands
    // for all columns.
    m_column->addItem(QStringLiteral("所有列"), -1);
    for (DataGridColumn *c : grid->visibleColumns())
        m_column->addItem(c->flatTitle(), c->index());
    const int cur = grid->currentColumnIndex();
    if (cur >= 0) {
        // Position 0 is the entry for all columns and -1 means the current column is not listed,
        // so in both cases the default selection stays.
        const int at = m_column->findData(cur);
        if (at > 0)
            m_column->setCurrentIndex(at);
    }
    m_whole = new QCheckBox(QStringLiteral("整个单元格匹配"), this);
    m_whole->setObjectName(QStringLiteral("findWhole"));
    m_case = new QCheckBox(QStringLiteral("区分大小写"), this);
    m_case->setObjectName(QStringLiteral("findCase"));
    auto *up = new QRadioButton(QStringLiteral("向上"), this);
    up->setObjectName(QStringLiteral("findUp"));
    // Only this button is kept as a member: sibling radio buttons exclude each other, so unchecked
    // here means upwards.
    m_down = new QRadioButton(QStringLiteral("向下"), this);
    m_down->setObjectName(QStringLiteral("findDown"));
    m_down->setChecked(true);
    auto *next = new QPushButton(QStringLiteral("查找下一个(&F)"), this);
    next->setObjectName(QStringLiteral("findNext"));
    // As the default button it also answers Enter in the text field.
    next->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("findClose"));
    connect(next, &QPushButton::clicked, this, &GridFindDialog::findNextClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("查找内容:"), m_text);
    form->addRow(QStringLiteral("查找范围:"), m_column);
    auto *dir = new QHBoxLayout;
    dir->addWidget(up);
    dir->addWidget(m_down);
    dir->addStretch();
    form->addRow(QStringLiteral("方向:"), dir);
    form->addRow(m_whole);
    form->addRow(m_case);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons);
}

// False has two meanings: an empty text, which returns without searching or a message, and a
// search without a match, which is told.
bool GridFindDialog::findNextClick()
{
    const QString text = m_text->text();
    if (text.isEmpty())
        return false;
    const bool found = m_grid->findNext(text, m_column->currentData().toInt(), m_whole->isChecked(),
                                        m_case->isChecked(), m_down->isChecked());
    if (!found)
        showInfo(QStringLiteral("没有找到\"%1\"!").arg(text), this);
    return found;
}

} // namespace qv
