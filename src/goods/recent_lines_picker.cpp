#include "goods/recent_lines_picker.h"

#include "goods/sp_spkcselect.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "shell/handler_guard.h"
#include "shell/picker_context.h"
#include "shell/sp_grid_public.h"
#include "shell/sql_where.h"

#include <QTimer>

namespace qv::goods {

namespace {

const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

GoodsLinePickerConfig frameConfig(const RecentLinesConfig &recent)
{
    GoodsLinePickerConfig c;
    c.windowName = recent.windowName;
    c.caption = recent.caption;
    c.iniSection = recent.iniSection;
    c.gridName = QStringLiteral("DBGridEh1");
    c.attributeMode = QStringLiteral("sp");
    c.findMode = QStringLiteral("sp");
    c.reloadFailure = recent.queryFailure;
    c.keepsList = true;
    // Width 0: a field without a column; the date column is added by the picker.
    c.columns = {
        {"spbh", "商品编号", 60},
        {"spmc", "商品名称", 150},
        {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80},
        {"avgwqszjdj", "最近单价", 60, false, true},
        {"zk", "最近折扣", 50, false, true},
        // the unit the recent line was entered in: the recent price is its price
        {"zjdwmc", "最近单位", 60},
        {"spdwmc", "库存单位", 60},
        {"sptxm", "条码", 110},
        {"wldwlh", recent.itemNoTitle, 100},
        {"spty", "停用", 40},
        {"spms", "商品描述", 150},
        {"spflbh", "商品分类编号", 0},
    };
    return c;
}

// Per goods the newest line (highest id) of the conditions in %2 — the
// partner's approved, not void documents of the kind with a positive
// quantity, and the tree's or the query dialog's conditions; %1 the goods
// attribute columns, %3/%4 the header and line tables.
const QString kSqlRecent =
    QStringLiteral("select b.spbh,b.dj as avgwqszjdj,b.zk,b.wldwlh,b.spdwmc as zjdwmc,a.kdrq as zjkdrq,"
                   "hh.spmc,hh.spgg,hh.spflbh,hh.spflmc,hh.spdwmc,hh.sptxm,hh.spty,hh.spms %1"
                   " from (select max(b.id) as id from %3 as a inner join %4 as b on b.djbh=a.djbh"
                   " left join sp_spb as hh on b.spbh=hh.spbh%2 group by b.spbh) as h"
                   " inner join %4 as b on b.id=h.id"
                   " inner join %3 as a on a.djbh=b.djbh"
                   " left join sp_spb as hh on b.spbh=hh.spbh"
                   " order by b.spbh");

} // namespace

RecentLinesPicker::RecentLinesPicker(const RecentLinesConfig &config, const QString &partner, QWidget *parent)
    : GoodsLinePicker(frameConfig(config), parent), m_recent(config)
{
    const QString dateField = QStringLiteral("zjkdrq");
    const QString dateTitle = QString::fromUtf8(config.dateTitle);
    if (rows.fieldIndex(dateField) < 0)
        rows.addField(dateField, qv::FieldType::DateTime, dateTitle);
    const qv::DataGridColumn *zk = grid->columnByField(QStringLiteral("zk"));
    const int after = zk ? zk->index() : -1;
    grid->addColumn(dateField, dateTitle, 80);
    if (after >= 0)
        grid->moveColumn(grid->columnCount() - 1, after + 1);
    set_field_formats(&rows, QStringLiteral("dj"), QStringLiteral("avgwqszjdj"));
    set_field_formats(&rows, QStringLiteral("common"), QStringLiteral("zk"));
    // a picker that cannot list its partner's goods closes as soon as it shows
    if (!fillFor(partner, kLoadError))
        QTimer::singleShot(0, this, &QDialog::reject);
}

QString RecentLinesPicker::statement(bool firstHundred, const qv::SqlWhere &where) const
{
    return kSqlRecent.arg(attributeList(1), where.text(), qv::quoteIdent(m_recent.headerTable),
                          qv::quoteIdent(m_recent.lineTable))
           + (firstHundred ? QStringLiteral(" limit 100") : QString());
}

void RecentLinesPicker::fixedConditions(qv::SqlWhere &where) const
{
    // Only the kind's own documents: returns and exchanges share the tables.
    where.raw(QStringLiteral("a.djbh like :%1 and a.sfsh = :%2 and a.sfzf = :%3 and b.sl > 0 and a.")
                  + qv::quoteIdent(m_recent.partnerColumn) + QStringLiteral(" = :%4"),
              {qv::likeLiteral(m_recent.numberPrefix) + QLatin1Char('%'), QStringLiteral("Y"), QStringLiteral("N"),
               m_partner});
}

void RecentLinesPicker::loadPartner(const QString &partner)
{
    fillFor(partner, reloadFailure());
}

bool RecentLinesPicker::fillFor(const QString &partner, const QString &failure)
{
    m_partner = partner;
    try {
        reload(true, qv::SqlWhere());
    } catch (const std::exception &) {
        rows.close();
        qv::showInfo(failure, this);
        return false;
    }
    return true;
}

void RecentLinesPicker::setDiscountShown(bool shown)
{
    qv::DataGridColumn *column = grid->columnByField(QStringLiteral("zk"));
    if (!column || column->isVisible() == shown)
        return;
    grid->setFrozenColumns(0);
    column->setVisible(shown);
    if (grid->visibleColumnCount() > 3)
        grid->setFrozenColumns(2);
}

bool RecentLinesPicker::discountShown() const
{
    const qv::DataGridColumn *column = grid->columnByField(QStringLiteral("zk"));
    return column && column->isVisible();
}

bool RecentLinesPicker::writesMode(int mode) const
{
    return mode == 1;
}

GoodsLineRule RecentLinesPicker::lineRule() const
{
    // Priced and discounted as last time; no price source or discount rule
    // applies. The price is that of the recent line's unit, so the new line
    // takes that unit (an empty one keeps the goods' stock unit).
    GoodsLineRule rule;
    rule.attributes = QStringLiteral("sp");
    rule.priceField = QStringLiteral("avgwqszjdj");
    rule.unitField = QStringLiteral("zjdwmc");
    if (discountShown())
        rule.discountField = QStringLiteral("zk");
    else
        rule.noDiscount = true;
    rule.itemNoField = QStringLiteral("wldwlh");
    return rule;
}

QDialog *RecentLinesPicker::makeQueryDialog()
{
    return m_recent.newQueryDialog([this](const qv::SqlWhere &where) { reload(false, where); }, this);
}

RecentLinesQueryDialog::RecentLinesQueryDialog(const RecentLinesConfig &config,
                                               std::function<void(const qv::SqlWhere &)> run, QWidget *parent)
    : StockQueryDialog(StockQueryConfig{false, QStringLiteral("b.spbh"), true, std::move(run)}, parent)
{
    setObjectName(config.queryName);
}

// --- the edit windows' side ----------------------------------------------------------

int runRecentLines(const RecentLinesConfig &config, const RecentLinesCall &call, QWidget *parent)
{
    const QString &partner = call.target.partner;
    if (partner.isEmpty()) {
        qv::showInfo(config.emptyPartner, parent);
        return 0;
    }
    QPointer<RecentLinesPicker> &picker = *config.shared;
    int result = 0;
    // what fails beyond the picker's own messages is dropped; the flag is set back
    qv::runReporting(parent, qv::OnFailure::ignored(), [&] {
        if (picker && picker->partner() != partner)
            picker->loadPartner(partner);
        // The picker writes the partner's article numbers itself.
        partner_filter.wldwlh = QStringLiteral("N");
        if (!picker)
            picker = config.newWindow(partner);
        // Each opening follows the caller: a document with discounts shows the column again.
        picker->setDiscountShown(call.discountShown);
        qv::docs::PickTarget target = call.target;
        target.mode = 1;
        picker->setTarget(target);
        result = picker->run();
    });
    partner_filter.wldwlh = QStringLiteral("Y");
    return result;
}

void freeRecentLines(const RecentLinesConfig &config)
{
    QPointer<RecentLinesPicker> &picker = *config.shared;
    delete picker.data();
    picker = nullptr;
}

} // namespace qv::goods
