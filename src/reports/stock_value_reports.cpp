/*
 * Builds the declarations of four report windows: the two stock alarm pages, the stock history
 * ledger and the stock cost analysis. Each public function fills a `ReportDecl` with columns,
 * rights, dialog rows and number formats, plus a `statement` function that turns a where part into
 * the finished SQL. The dialog rows and trees name their columns by the table aliases of that SQL
 * (`hh`, `b`, `d`), so an alias changed in a statement must be changed there too. Column keys and
 * format lists likewise repeat the names the statement selects.
 */
#include "reports/stock_value_reports.h"

#include "documents/doc_standard_rows.h"
#include "goods/sp_kcbjselect.h"
#include "login/login_state.h"
#include "reports/goods_line_report.h"
#include "shell/history_batch_delete.h"

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;
using qv::docs::QueryPicker;
using qv::login::tssx_fragment;

namespace {

const QString kHelpFolder = QStringLiteral("库存管理\\");
/// The first rows of the alarm and cost windows: no condition of the dialog.
const QString kEverything = QStringLiteral(" where true ");

/// Rights node + "f1" … "f6" (查询 and 全部, 打印, 设计, 导出 twice, 网格列).
ReportRights stockRights(const char *node)
{
    // The suffixes are fixed, so two reports given the same node share their rights. A report
    // whose rights are numbered differently overwrites single fields after this call, as the
    // history ledger does with `columns`.
    ReportRights r;
    r.node = QString::fromLatin1(node);
    r.query = QStringLiteral("f1");
    r.print = QStringLiteral("f2");
    r.design = QStringLiteral("f3");
    r.exportPlain = QStringLiteral("f4");
    r.exportPictures = QStringLiteral("f5");
    r.columns = QStringLiteral("f6");
    return r;
}

/// A where part (" where …" or empty) as conditions after a statement's own
/// (" and (…)").
QString andWhere(const QString &where)
{
    // Trimming comes first because the parts arrive with a leading blank: " where true " becomes "
    // and (true)". The parentheses keep an "or" among the conditions from escaping the statement's
    // own rule. The prefix test is case-sensitive, and a text without "where " is taken whole.
    const QString w = where.trimmed();
    const QString prefix = QStringLiteral("where ");
    // An empty part must give nothing at all, since " and ()" would not be valid SQL.
    if (w.isEmpty())
        return {};
    return QStringLiteral(" and (%1)").arg(w.startsWith(prefix) ? w.mid(prefix.size()) : w);
}

/// 全部 (`name`, right f1): every row, no limit.
ReportButton allButton(const char *name)
{
    // The button shares right f1 with the query, so whoever may query may also list everything.
    return {.name = QString::fromLatin1(name), .caption = QStringLiteral("全部&A"), .right = QStringLiteral("f1")};
}

/// The goods boxes of the alarm and cost dialogs: 商品编号 on `number`, the
/// others on the goods hh; the barcode (own or extra) is a report box.
QList<DocQueryRow> stockGoodsRows(const QString &number)
{
    // The statement must offer the goods master as `hh`, whatever column `number` names. The
    // alarms pass `hh.spbh`; the cost analysis passes `b.spbh`, which is filled even when the left
    // join finds no goods row. The category box matches by prefix, so a chosen code also takes in
    // the categories whose codes begin with it.
    return {
        {.name = "Edit21", .caption = "商品编号", .column = number, .picker = QueryPicker::Goods,
         .pickerName = "SpeedButton6"},
        {.name = "Edit22", .caption = "商品名称%", .column = "hh.spmc", .match = QueryMatch::Contains},
        {.name = "Edit23", .caption = "分类名称", .column = "hh.spflbh", .match = QueryMatch::Prefix,
         .picker = QueryPicker::Category, .pickerName = "SpeedButton4", .readOnly = true},
        {.name = "ComboBox22", .caption = "库存单位", .column = "hh.spdwmc",
         .listSql = "select dwmc from sp_dwb order by dwmc"},
        {.name = "Edit1", .caption = "商品规格%", .column = "hh.spgg", .match = QueryMatch::Contains},
        {.name = "Edit30", .caption = "商品描述%", .column = "hh.spms", .match = QueryMatch::Contains},
    };
}

/// 条码% stands after 商品规格%, before 商品描述%.
QStringList barcodeAfterSpecification()
{
    return {QStringLiteral("Edit1"), QStringLiteral("Edit32")};
}

// --- stock alarms --------------------------------------------------------------------------

/// The alarm rows of `rule` with the shortfall or excess `difference`.
QString alarmSql(const QString &rule, const QString &difference, const QString &where)
{
    // All five texts go into one `arg` call, which replaces the markers in a single pass; with
    // chained calls a search pattern such as '%1%' inside `where` could be taken for a marker.
    // Nothing separates %2 from `cysl`, so the attribute fragment has to bring its own leading
    // comma. Goods without a stock total count as 0 and can therefore still fall below their lower
    // limit.
    return QStringLiteral("select hh.spbh,hh.spmc,hh.spgg,hh.spflmc,hh.spdwmc,hh.sptxm,hh.spty,hh.spms,hh.spkcxx,"
                          "hh.spkcsx,coalesce(b.sumkcsl,0) as sumkcsl,%1 as cysl%2%3 where %4%5 order by hh.spbh")
        .arg(difference, tssx_fragment(qv::login::GoodsSelect, QStringLiteral("hh")), qv::goods::stockTotalsFrom(),
             rule, andWhere(where));
}

// Holds what both alarm pages have in common. The result is not complete: the caller still has to
// set the columns, the name of the tree and the statement.
ReportDecl alarmPage(const char *name, const char *caption, const char *page, const char *queryName,
                     const char *allName)
{
    // Action and rights node are the same for both alarms, so a user has the same rights on either
    // page.
    ReportDecl d = namedReport(QString::fromUtf8(name), QString::fromUtf8(caption), QStringLiteral("kcgl_kcbj"),
                               kHelpFolder, QStringLiteral("06c4"));
    d.rights = stockRights("06c4");
    d.listsDropOnTyping = TypingDrop::all();
    // This is the name of the lower alarm's own declaration, and the upper alarm names it as well,
    // which puts both pages into one window.
    d.pageOf = QStringLiteral("sp_kcbj_frm");
    d.pageCaption = QStringLiteral("     %1     ").arg(QString::fromUtf8(page));
    // The export name takes the page title without the blanks that pad the tab caption.
    d.exportName = QString::fromUtf8(page);
    d.queryName = QString::fromLatin1(queryName);
    d.speed = ReportSpeed::Grouped;
    d.attributeMode = QStringLiteral("sp");
    d.queryAttributeMode = QStringLiteral("sp");
    // The limits are formatted as quantities but left out of the sums, because adding up the
    // limits of different goods says nothing; stock and difference are summed.
    d.formats = {.sl = "spkcxx,spkcsx,sumkcsl,cysl", .sumSl = "sumkcsl,cysl", .groupSl = "spkcxx,spkcsx"};
    d.colourRules = {{QStringLiteral("spty"), QStringLiteral("Y"), Qt::red}};
    // The name stays empty here because each page has its own tree control; both callers fill it
    // through `trees.first()`, which relies on this one entry being present.
    d.trees = {{.kind = ReportTreeKind::Category, .name = {}, .column = QStringLiteral("hh.spflbh")}};
    d.queryRows = stockGoodsRows(QStringLiteral("hh.spbh")) << attributeReportRow();
    d.boxes = {barcodeBox()};
    d.tabOrder = barcodeAfterSpecification();
    // The attribute name is ignored: an alarm row stands for one goods item over all warehouses,
    // so its attributes come from the goods master, as in the fragment of `alarmSql`.
    d.attributeAlias = [](const QString &) { return QStringLiteral("hh."); };
    // `andWhere` turns this into " and (true)", so the alarm rule still applies to the first rows
    // and just the dialog's conditions drop out. The limit of 100 belongs to these first rows.
    d.firstRows = kEverything;
    d.firstRowsLimit = 100;
    d.buttons = {allButton(allName)};
    return d;
}

// --- stock history ledger --------------------------------------------------------------------

QString historySql(const QString &where)
{
    // every column of the history row (its attributes among them), today's goods names
    return QStringLiteral("select b.*,hh.spmc,hh.spgg,hh.spflmc,hh.spdwmc,hh.sptxm from sp_spkclslsb as b"
                          " left join sp_spb as hh on hh.spbh=b.spbh%1 order by b.id desc")
        .arg(where);
}

// --- stock cost analysis ---------------------------------------------------------------------

QString costSql(const QString &where)
{
    // the method is read once per statement: a change in the settings applies to the next one
    return QStringLiteral(
               "select b.spbh,d.ckmc,hh.spmc,hh.spgg,hh.spflmc,hh.spdwmc,hh.sptxm,hh.spty,hh.spms,"
               "coalesce(b.kcsl,0) as kcsl,coalesce(b.qcsl,0) as qcsl,coalesce(b.qcdj,0) as qcdj,"
               "coalesce(b.rksl,0) as rksl,coalesce(b.cksl,0) as cksl,u.kcdj,coalesce(b.kcsl,0)*u.kcdj as kcje,"
               "coalesce(b.qcsl,0)*coalesce(b.qcdj,0) as qcje,coalesce(b.rksl,0)*u.kcdj as rkje,"
               "coalesce(b.cksl,0)*u.kcdj as ckje%1%2"
               " from sp_spkcb as b left join sp_spb as hh on hh.spbh=b.spbh left join sp_ckb as d on d.ckbh=b.ckbh"
               " cross join (select stock_cost_method() as method) as m"
               " cross join lateral (select stock_unit_cost(m.method, hh.spcbj, hh.spjj, b.kcdj) as kcdj) as u"
               "%3 order by d.ckmc nulls first,b.spbh")
        .arg(tssx_fragment(qv::login::WarehouseSelect, QStringLiteral("b")),
             tssx_fragment(qv::login::GoodsSelect, QStringLiteral("hh")), where);
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The history dialog offers these texts for `b.djlx`; a spelling that differs from the
// stored one would find no rows.
const QStringList &stockHistoryKinds()
{
    // the names the posting functions write into djlx
    static const QStringList kinds{
        QStringLiteral("采购进货"),   QStringLiteral("采购退货"),     QStringLiteral("采购换货"),
        QStringLiteral("销售出货"),   QStringLiteral("销售退货"),     QStringLiteral("销售换货"),
        QStringLiteral("POS销售"),    QStringLiteral("借入单"),       QStringLiteral("借入归还单"),
        QStringLiteral("借出单"),     QStringLiteral("借出归还单"),   QStringLiteral("外发加工出库"),
        QStringLiteral("外发加工入库"), QStringLiteral("赠送单"),     QStringLiteral("获赠单"),
        QStringLiteral("领料单"),     QStringLiteral("领料归还单"),   QStringLiteral("生产入库"),
        QStringLiteral("领用单"),     QStringLiteral("领用归还单"),   QStringLiteral("库存调整"),
        QStringLiteral("组装与拆卸"), QStringLiteral("商品调拨"),     QStringLiteral("其它入库"),
        QStringLiteral("其它出库"),   QStringLiteral("商品盘点")};
    return kinds;
}

const QStringList &stockHistoryOperations()
{
    // These texts are offered for `b.cz` and have to equal the stored values, like the kinds
    // above.
    static const QStringList operations{QStringLiteral("审核"), QStringLiteral("反审"), QStringLiteral("作废")};
    return operations;
}

ReportDecl lowerStockAlarmReport()
{
    // The name equals the `pageOf` set in `alarmPage`, so this declaration is the one the shared
    // window is named after.
    ReportDecl d = alarmPage("sp_kcbj_frm", "库存报警信息", "库存数量小于库存下限", "sp_kcbj1_find_frm", "SpeedButton11");
    d.columns = {{"spbh", "商品编号", 60},   {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                 {"spflmc", "分类名称", 80}, {"spdwmc", "库存单位", 60}, {"spkcsx", "库存上限", 70},
                 {"spkcxx", "库存下限", 70}, {"sumkcsl", "库存数量", 70, {}, ColumnFont::Bold}, {"cysl", "差异数量", 70},
                 {"sptxm", "条码", 110},     {"spty", "停用", 40},      {"spms", "商品描述", 150}};
    d.trees.first().name = QStringLiteral("TreeView1");
    // The shortfall is limit minus stock: with a lower limit of 10 and a stock of 3 the row shows
    // 7. Rule and difference must point the same way, or the listed rows would show negative
    // figures.
    d.statement = [](const QString &where) {
        return alarmSql(qv::goods::lowerAlarmRule(), QStringLiteral("hh.spkcxx-coalesce(b.sumkcsl,0)"), where);
    };
    return d;
}

ReportDecl upperStockAlarmReport()
{
    ReportDecl d = alarmPage("sp_kcbj2_frm", "库存报警信息2", "库存数量大于库存上限", "sp_kcbj2_find_frm", "SpeedButton11");
    // The upper limit stands between stock and difference here, so the two figures being compared
    // are side by side, as the lower limit and the stock are on the other page.
    d.columns = {{"spbh", "商品编号", 60},   {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                 {"spflmc", "分类名称", 80}, {"spdwmc", "库存单位", 60}, {"spkcxx", "库存下限", 70},
                 {"sumkcsl", "库存数量", 70, {}, ColumnFont::Bold}, {"spkcsx", "库存上限", 70}, {"cysl", "差异数量", 70},
                 {"sptxm", "条码", 110},     {"spty", "停用", 40},      {"spms", "商品描述", 150}};
    d.trees.first().name = QStringLiteral("TreeView2");
    // The operands are swapped against the lower alarm: a stock of 120 over an upper limit of 100
    // shows 20.
    d.statement = [](const QString &where) {
        return alarmSql(qv::goods::upperAlarmRule(), QStringLiteral("coalesce(b.sumkcsl,0)-hh.spkcsx"), where);
    };
    return d;
}

ReportDecl stockHistoryReport()
{
    ReportDecl d = namedReport(QStringLiteral("sp_spkclsls_frm"), QStringLiteral("商品库存历史流水表"),
                               QStringLiteral("kcgl_spkclsls"), kHelpFolder, QStringLiteral("06c5"));
    d.rights = stockRights("06c5");
    d.listsDropOnTyping = TypingDrop::all();
    // Must follow `stockRights`, which sets f6 here; in this report f6 is the right of the batch
    // delete button, so the grid columns move to f7.
    d.rights.columns = QStringLiteral("f7");
    d.columns = {{"ckmc", "仓库名称", 80},       {"czrq", "操作日期", 130},       {"djlx", "单据类型", 80},
                 {"djbh", "单据编号", 100},      {"kdrq", "单据日期", 80},        {"cz", "操作", 40},
                 {"spbh", "商品编号", 60},       {"spmc", "商品名称", 150},       {"spgg", "商品规格", 80},
                 {"spflmc", "分类名称", 80},     {"spdwmc", "库存单位", 60},      {"ykcsl", "操作前库存数量", 90},
                 {"rksl", "入库数量", 70},       {"cksl", "出库数量", 70},        {"hkcsl", "操作后库存数量", 90},
                 {"ykcdj", "操作前库存单价", 90}, {"hkcdj", "操作后库存单价", 90}, {"sptxm", "条码", 110}};
    d.attributeMode = QStringLiteral("djmx");
    // Unit costs are formatted but not summed, since a total of prices has no meaning.
    d.formats = {.sl = "ykcsl,rksl,cksl,hkcsl", .dj = "ykcdj,hkcdj", .sumSl = "ykcsl,rksl,cksl,hkcsl",
                 .groupDj = "ykcdj,hkcdj"};
    // `historySql` puts the where part straight after the join, so the text must bring its own
    // "where" and leading blank, or be empty. Rows come newest first by `id`.
    d.statement = historySql;
    // The goods boxes search the goods master, so they match today's names, the same ones the grid
    // shows.
    QList<DocQueryRow> goods = goodsReportRows(QStringLiteral("hh."), QStringLiteral("SpeedButton6"),
                                               QStringLiteral("SpeedButton8"));
    for (DocQueryRow &row : goods)
        if (row.name == QLatin1String("ComboBox50"))
            row.caption = QStringLiteral("库存单位");
    DocQueryRow warehouses = qv::docs::warehouseQueryRow(QStringLiteral("仓库名称"));
    // The warehouse is matched on the name kept in the history row, as this statement does not
    // join the warehouse table.
    warehouses.column = QStringLiteral("b.ckmc");
    // The dialog has two date rows. This one names its own pickers so that they do not clash with
    // those of the operation date, and it starts unticked so that the document date does not
    // narrow the first query.
    DocQueryRow documentDates = dateReportRow(QStringLiteral("单据日期"), QStringLiteral("b.kdrq"),
                                              QStringLiteral("DateTimePicker3"), QStringLiteral("DateTimePicker4"));
    documentDates.ticked = false;
    d.queryRows = goods;
    d.queryRows << DocQueryRow{.name = "Edit61", .caption = "单据编号", .column = "b.djbh", .upperCase = true}
                << warehouses
                << itemListReportRow(QStringLiteral("ComboBox1"), QStringLiteral("单据类型"), QStringLiteral("b.djlx"),
                                     stockHistoryKinds(), ItemChooser::Kinds, QStringLiteral("SpeedButton3"))
                << itemListReportRow(QStringLiteral("ComboBox2"), QStringLiteral("操作"), QStringLiteral("b.cz"),
                                     stockHistoryOperations(), ItemChooser::Operations, QStringLiteral("SpeedButton4"))
                << dateReportRow(QStringLiteral("操作日期"), QStringLiteral("b.czrq")) << documentDates
                << attributeReportRow();
    d.attributeAlias = lineAttributeAlias;
    // The dialog function creates a new window on each call and passes `parent` on to it. The
    // table name given here decides which rows the batch delete works on.
    d.buttons = {{.name = QStringLiteral("SpeedButton18"),
                  .caption = QStringLiteral("批量删除&A"),
                  .right = QStringLiteral("f6"),
                  .dialog = [](QWidget *parent) -> QDialog * {
                      return new qv::HistoryBatchDelete(QStringLiteral("sp_spkclslsdel_frm"),
                                                        QStringLiteral("sp_spkclslsb"), parent);
                  },
                  .after = QStringLiteral("SpeedButton78")}}; // after 导出
    return d;
}

ReportDecl stockCostReport()
{
    ReportDecl d = namedReport(QStringLiteral("sp_spkccbfxb_frm"), QStringLiteral("商品库存成本分析表"),
                               QStringLiteral("kcgl_spkccbfxb"), kHelpFolder, QStringLiteral("06c3"));
    d.rights = stockRights("06c3");
    d.listsDropOnTyping = TypingDrop::all();
    d.speed = ReportSpeed::Grouped;
    d.columns = {{"ckmc", "仓库名称", 80},      {"spbh", "商品编号", 60},       {"spmc", "商品名称", 150},
                 {"spgg", "商品规格", 80},      {"spflmc", "分类名称", 80},     {"spdwmc", "库存单位", 60},
                 {"qcsl", "期初数量", 70},      {"rksl", "入库数量", 70},       {"cksl", "出库数量", 70},
                 {"kcsl", "库存数量", 70, {}, ColumnFont::Bold}, {"qcdj", "期初单价", 70},       {"kcdj", "成本|单价", 70},
                 {"qcje", "成本|期初金额", 80}, {"rkje", "成本|入库金额", 80},  {"ckje", "成本|出库金额", 80},
                 {"kcje", "成本|库存金额", 80, {}, ColumnFont::Bold}, {"sptxm", "条码", 110},         {"spty", "停用", 40},
                 {"spms", "商品描述", 150}};
    d.attributeMode = QStringLiteral("djhz");
    d.queryAttributeMode = QStringLiteral("djhz");
    // Quantities and amounts are summed, the two unit prices are not. Opening amounts use the
    // row's own opening price, the others the unit cost of the chosen method: 5 in stock at a cost
    // of 2 gives 10.
    d.formats = {.sl = "kcsl,qcsl,rksl,cksl", .dj = "qcdj,kcdj", .je = "kcje,qcje,rkje,ckje",
                 .sumSl = "kcsl,qcsl,rksl,cksl", .sumJe = "kcje,qcje,rkje,ckje", .groupDj = "qcdj,kcdj"};
    d.colourRules = {{QStringLiteral("spty"), QStringLiteral("Y"), Qt::red}};
    d.statement = costSql;
    DocQueryRow warehouses = qv::docs::warehouseQueryRow(QStringLiteral("仓库名称"));
    // The name comes from the left-joined warehouse table. A stock row without a matching
    // warehouse has a null name, so it sorts first and drops out once a warehouse is chosen.
    warehouses.column = QStringLiteral("d.ckmc");
    d.queryRows = stockGoodsRows(QStringLiteral("b.spbh")) << warehouses << attributeReportRow();
    d.boxes = {barcodeBox()};
    d.tabOrder = barcodeAfterSpecification();
    d.attributeAlias = summaryAttributeAlias;
    // The tree columns are the same as those of the warehouse and category boxes, so tree and
    // dialog select by the same values.
    d.trees = {{.kind = ReportTreeKind::Warehouse, .name = QStringLiteral("TreeView3"), .column = QStringLiteral("d.ckmc")},
               {.kind = ReportTreeKind::Category, .name = QStringLiteral("TreeView2"), .column = QStringLiteral("hh.spflbh")}};
    d.firstRows = kEverything;
    d.firstRowsLimit = 100;
    d.buttons = {allButton("SpeedButton11")};
    return d;
}

QList<ReportDecl> stockValueReports()
{
    return {lowerStockAlarmReport(), upperStockAlarmReport(), stockHistoryReport(), stockCostReport()};
}

} // namespace qv::reports
