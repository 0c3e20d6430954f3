/*
 * Sets up the goods grid, builds the bound search condition for it, and edits or deletes the goods
 * in the caller's dataset. The dataset stays the caller's: nothing here opens or frees it, and the
 * edit window and the delete work directly on the rows handed in. goodsSearch touches no dataset
 * at all, it returns a condition and its values for the caller to put into a statement. Disabled
 * goods stay in the list, and the delegate reads their flag from the dataset at painting.
 */
#include "goods/goods_grid.h"

#include "goods/goods_store.h"
#include "goods/sp_spadd.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "shell/sql_where.h"

#include <QStyledItemDelegate>

namespace qv::goods {

namespace {

struct Column {
    const char *field, *title;
    int width;
};
// The order here is the order on screen, and setupGoodsGrid freezes the first two columns, so
// number and name must stay in front.
const Column kColumns[] = {
    {"spbh", "商品编号", 60},      {"spmc", "商品名称", 150},        {"spgg", "商品规格", 80},
    {"spflmc", "分类名称", 80},    {"spdwmc", "库存单位", 60},       {"spcbj", "成本价", 70},
    {"spjj", "进价", 70},          {"spbj", "报价", 70},             {"spzdbj", "最低报价", 70},
    {"sppfj", "批发价", 70},       {"spsj", "零售价", 70},           {"spkcxx", "库存下限", 70},
    {"spkcsx", "库存上限", 70},    {"sphlkcl", "合理库存量", 70},    {"mrgysbh", "默认供应商编号", 85},
    {"mrgysmc", "默认供应商名称", 120}, {"spzk", "折扣(0到1)", 60}, {"spbdz", "不打折", 40},
    {"spbjf", "不积分", 40},       {"spty", "停用", 40},             {"sptxm", "条码", 110},
    {"spms", "商品描述", 250},     {"spbz", "备注", 150},            {"cj_rxm", "创建人", 50},
    {"cj_rq", "创建日期", 110},    {"xg_rxm", "修改人", 50},         {"xg_rq", "修改日期", 110},
};

/// Disabled goods (spty "Y") are drawn in red in every column.
class DisabledGoodsDelegate : public QStyledItemDelegate {
public:
    explicit DisabledGoodsDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // Must come first: the base call may set the text colour from the model and would then
        // overwrite the red.
        QStyledItemDelegate::initStyleOption(option, index);
        Dataset *ds = m_grid->dataset();
        const int f = ds ? ds->fieldIndex(QStringLiteral("spty")) : -1;
        // Without a dataset or an spty field f is -1 and the normal colours stay. The check
        // against loadedCount() keeps valueAt to rows that are loaded.
        if (f >= 0 && index.row() < ds->loadedCount() && ds->valueAt(index.row(), f).toString() == QLatin1String("Y")) {
            option->palette.setColor(QPalette::Text, Qt::red);
            // Set as well as Text, or disabled goods would lose their red while selected.
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }

private:
    DataGrid *m_grid;
};

/// The typed text anywhere: its % and _ keep their LIKE meaning, as in
/// every box that searches part of a column (the value is bound).
QString likeContains(const QString &typed) { return QLatin1Char('%') + typed + QLatin1Char('%'); }

} // namespace

void setupGoodsGrid(DataGrid *grid, Dataset *rows, bool rowHighlight)
{
    grid->setReadOnly(true);
    grid->setRowSelect(!rowHighlight);
    grid->setRowHighlight(rowHighlight);
    grid->setFooterRowCount(2);
    grid->setDataset(rows);
    for (const Column &c : kColumns)
        grid->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width);
    grid->setFrozenColumns(2);
    // The grid is the delegate's parent and frees it.
    grid->setItemDelegate(new DisabledGoodsDelegate(grid));
}

GoodsSearch goodsSearch(const QString &spbh, const QString &spmc, const QString &barcode)
{
    // citext compares without case; "ilike" on the text form means the same
    // and is what the trigram indexes (db/0071) answer.
    SqlWhere where;
    if (!spbh.isEmpty())
        where.raw(QStringLiteral("spbh::text ilike :%1"), {likeContains(spbh)});
    if (!spmc.isEmpty())
        where.raw(QStringLiteral("spmc::text ilike :%1"), {likeContains(spmc)});
    // Both halves of the union use the one bound value. With spbh empty, spmc "tea" and barcode
    // "69", the bound values are "%tea%" and "%69%".
    if (!barcode.isEmpty())
        where.raw(QStringLiteral("spbh in (select spbh from sp_spb where sptxm::text ilike :%1"
                                 " union select spbh from sp_sp_sptxmb where sptxm::text ilike :%1)"),
                  {likeContains(barcode)});
    return {where.text(), where.params()};
}

bool editGoodsRow(QWidget *parent, Dataset *rows, const QString &lx, const QString &emptyText)
{
    // Without an emptyText the check is off, so a mode that needs no row can open on an empty
    // list.
    if (!emptyText.isEmpty() && rows->isEmpty()) {
        showInfo(emptyText, parent);
        return false;
    }
    auto *w = new Tsp_spadd_frm(parent);
    // The global points to the window only while it is open and is cleared after the delete. Mode
    // and dataset are set before FormShow(), which is called here ahead of the modal showing.
    sp_spadd_frm = w;
    w->lx = lx;
    w->ADOQuery_gd_temp = rows;
    w->FormShow();
    showModal(w);
    delete w;
    sp_spadd_frm = nullptr;
    return true;
}

bool deleteGoodsRow(QWidget *parent, Dataset *rows)
{
    if (rows->isEmpty()) {
        showInfo(QStringLiteral("没有要删除的数据!"), parent);
        return false;
    }
    // On false the list keeps its row.
    if (!deleteGoodsAsked(rows->value(QStringLiteral("spbh")).toString(), parent))
        return false;
    // The row is gone from the database: drop it from the list without tracking it.
    rows->remove();
    rows->commitUpdates();
    return true;
}

} // namespace qv::goods
