// The labels a document list's print template sees its fields under, held
// against the documents' own field tables: each row below is written from a
// family's table of fields and captions, not from the family's declaration,
// so a label declared wrong (or not at all: the raw field name) fails here.
#include "doc_service_fixture.h"

#include "documents/doc_list_window.h"
#include "platform/db/scripts.h"
#include "platform/report/report_dataset.h"
#include "platform/report/report_template.h"
#include "shell/sp_report_services.h"

#include <QHash>
#include <QRegularExpression>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace qv::docs;

class PrintLabels : public DocServiceDb {};

/// The labels the print job of `family`'s list gives the fields of its
/// header ("主") and its lines ("明细"), by field name in lower case.
struct PrintedLabels {
    QHash<QString, QString> header, lines;
};

PrintedLabels printedLabels(const DocFamily &family)
{
    DocListWindow list(family);
    const qv::ReportJob job = list.printJob();
    PrintedLabels out;
    for (auto [binding, labels] : {std::pair{&job.header, &out.header}, std::pair{&job.lines, &out.lines}}) {
        if (!binding->has_value())
            continue;
        const qv::ReportSource &data = (**binding).data;
        for (qsizetype i = 0; i < data.fields.size(); ++i)
            labels->insert(data.fields.at(i).toLower(), QString(data.labels.at(i)).remove(QLatin1Char('|')));
    }
    return out;
}

/// One field of a family's table: the family's code, its header ("主") or
/// lines ("明细"), the field and the caption the table gives it (the field's
/// own name where the table gives none).
struct LabelRow {
    const char *family;
    bool header;
    const char *field, *label;
};

constexpr bool H = true, L = false;

// clang-format off
const LabelRow kRows[] = {
    // purchase receipts, orders and requisitions: their header and line tables
    {"cgjh", H, "djbh", "单据编号"}, {"cgjh", H, "kdrq", "进货日期"}, {"cgjh", H, "czrq", "操作日期"},
    {"cgjh", H, "jbrbh", "经办人编号"}, {"cgjh", H, "jbrxm", "经办人"}, {"cgjh", H, "wldwbh", "供应商编号"},
    {"cgjh", H, "wldwmc", "供应商名称"}, {"cgjh", H, "dz", "地址"}, {"cgjh", H, "yb", "邮编"},
    {"cgjh", H, "dh", "座机"}, {"cgjh", H, "cz", "传真"}, {"cgjh", H, "shouji", "手机"}, {"cgjh", H, "zk", "折扣"},
    {"cgjh", H, "lxr_bh", "联系人编号"}, {"cgjh", H, "lxr_xm", "联系人"}, {"cgjh", H, "lxr_bm", "联系人部门"},
    {"cgjh", H, "lxr_lxdh", "联系人座机"}, {"cgjh", H, "lxr_shouji", "联系人手机"}, {"cgjh", H, "hsl", "税率(%)"},
    {"cgjh", H, "jzfs", "结帐方式"}, {"cgjh", H, "bbmc", "交易币别"}, {"cgjh", H, "fkqx", "付款期限"},
    {"cgjh", H, "ckbh", "仓库编号"}, {"cgjh", H, "ckmc", "入库仓库"}, {"cgjh", H, "wldwdh", "供应商单号"},
    {"cgjh", H, "zffs", "支付方式"}, {"cgjh", H, "zhmc", "帐户名称"}, {"cgjh", H, "cxyje", "付款金额"},
    {"cgjh", H, "cwdh", "付款单号"}, {"cgjh", H, "yje", "已付总额"}, {"cgjh", H, "czybh", "操作员编号"},
    {"cgjh", H, "czyxm", "操作员"}, {"cgjh", H, "sfsh", "审核"}, {"cgjh", H, "shrbh", "审核人编号"},
    {"cgjh", H, "shrxm", "审核人"}, {"cgjh", H, "shrq", "审核日期"}, {"cgjh", H, "sfzf", "作废"},
    {"cgjh", H, "zfrbh", "作废人编号"}, {"cgjh", H, "zfrxm", "作废人"}, {"cgjh", H, "zfrq", "作废日期"},
    {"cgjh", H, "bz", "备注"}, {"cgjh", H, "ze", "总额"}, {"cgjh", H, "sfone", "已完成"},
    {"cgjh", L, "djbh", "单据编号"}, {"cgjh", L, "spbh", "商品编号"}, {"cgjh", L, "spmc", "商品名称"},
    {"cgjh", L, "spgg", "商品规格"}, {"cgjh", L, "sptxm", "条码"}, {"cgjh", L, "spdwmc", "单位"},
    {"cgjh", L, "spflbh", "分类编号"}, {"cgjh", L, "spflmc", "分类名称"}, {"cgjh", L, "sl", "数量"},
    {"cgjh", L, "dj", "单价"}, {"cgjh", L, "zk", "折扣"}, {"cgjh", L, "je", "金额"}, {"cgjh", L, "bz", "备注"},
    {"cgjh", L, "wldwlh", "供应商料号"}, {"cgjh", L, "yddh", "源单单号"}, {"cgjh", L, "thsl", "已退数量"},
    {"cgjh", L, "hhsl", "已换数量"},
    {"cgdd", H, "kdrq", "订单日期"}, {"cgdd", H, "jhdhrq", "计划到货日期"}, {"cgdd", H, "fkqx", "付款期限"},
    {"cgdd", H, "sxdj", "所需订金"}, {"cgdd", H, "cxyje", "付款金额"}, {"cgdd", H, "cwdh", "付款单号"},
    {"cgdd", H, "fyj", "发邮件"}, {"cgdd", H, "fdx", "发短信"}, {"cgdd", H, "sfone", "已完成"},
    {"cgdd", L, "jhsl", "已进数量"}, {"cgdd", L, "wldwlh", "供应商料号"}, {"cgdd", L, "yddh", "源单单号"},
    {"cgsq", H, "kdrq", "申请日期"}, {"cgsq", H, "bmbh", "部门编号"}, {"cgsq", H, "bmmc", "申请部门"},
    {"cgsq", H, "jhdhrq", "计划到货日期"}, {"cgsq", L, "ddsl", "已订数量"},
    // purchase returns and exchanges: their list's header fields
    {"cgth", H, "kdrq", "退货日期"}, {"cgth", H, "fkqx", "收款期限"}, {"cgth", H, "cxyje", "收款金额"},
    {"cgth", H, "cwdh", "付款单号"}, {"cgth", H, "wldwdh", "供应商单号"}, {"cgth", H, "ckbh", "仓库编号"},
    {"cgth", H, "ckmc", "出库仓库"}, {"cgth", H, "yje", "已收总额"}, {"cgth", H, "sfcw", "sfcw"},
    {"cgth", L, "wldwlh", "供应商料号"}, {"cgth", L, "yddh", "源单单号"},
    {"cghh", H, "kdrq", "换货日期"}, {"cghh", H, "ckmc", "出库仓库"}, {"cghh", H, "cxyje", "收款金额"},
    // sales orders, shipments, returns and exchanges
    {"xsdd", H, "kdrq", "订单日期"}, {"xsdd", H, "wldwbh", "客户编号"}, {"xsdd", H, "wldwmc", "客户名称"},
    {"xsdd", H, "wldwdh", "客户单号"}, {"xsdd", H, "fkqx", "出货期限"}, {"xsdd", H, "sxdj", "所需订金"},
    {"xsdd", H, "cxyje", "收款金额"}, {"xsdd", H, "cwdh", "收款单号"}, {"xsdd", H, "bmmc", "所属部门"},
    {"xsdd", H, "sfone", "已完成"}, {"xsdd", H, "zrbh", "业务员1编号"}, {"xsdd", H, "ywybh", "业务员4编号"},
    {"xsch", H, "kdrq", "出货日期"}, {"xsch", H, "fkqx", "收款期限"}, {"xsch", H, "ckmc", "出库仓库"},
    {"xsch", H, "wldwdh", "客户单号"}, {"xsch", H, "hysyje", "客户余额"}, {"xsch", H, "czkh", "从客户余额扣除"},
    {"xsch", H, "xsch_y", "允许透支交易"}, {"xsch", H, "bmmc", "所属部门"}, {"xsch", H, "cxyje", "收款金额"},
    {"xsch", H, "jfzfje", "积分支付金额"}, {"xsch", H, "yje", "已收金额"}, {"xsch", H, "fyj", "发邮件"},
    {"xsch", H, "fdx", "发短信"}, {"xsch", H, "kfybh", "业务员2编号"}, {"xsch", H, "gdybh", "业务员3编号"},
    {"xsch", L, "wldwlh", "客户料号"}, {"xsch", L, "yddh", "源单单号"}, {"xsch", L, "thsl", "已退数量"},
    {"xsth", H, "kdrq", "退货日期"}, {"xsth", H, "fkqx", "付款期限"}, {"xsth", H, "ckmc", "入库仓库"},
    {"xsth", H, "cxyje", "付款金额"},
    {"xshh", H, "kdrq", "换货日期"}, {"xshh", H, "fkqx", "收款期限"}, {"xshh", H, "ckmc", "出库仓库"},
    {"xshh", H, "cxyje", "收款金额"},
    // stock adjustments (every labelled field) and transfers; the receiving
    // warehouse's number has no label
    {"kctz", H, "djbh", "单据编号"}, {"kctz", H, "kdrq", "调整日期"}, {"kctz", H, "czrq", "操作日期"},
    {"kctz", H, "jbrbh", "经办人编号"}, {"kctz", H, "jbrxm", "经办人"}, {"kctz", H, "czybh", "操作员编号"},
    {"kctz", H, "czyxm", "操作员"}, {"kctz", H, "shrbh", "审核人编号"}, {"kctz", H, "shrxm", "审核人"},
    {"kctz", H, "sfsh", "审核"}, {"kctz", H, "shrq", "审核日期"}, {"kctz", H, "zfrbh", "作废人编号"},
    {"kctz", H, "zfrxm", "作废人"}, {"kctz", H, "sfzf", "作废"}, {"kctz", H, "zfrq", "作废日期"},
    {"kctz", H, "bz", "备注"}, {"kctz", H, "ze", "总额"}, {"kctz", H, "ckbh", "仓库编号"},
    {"kctz", H, "ckmc", "调整仓库"}, {"kctz", H, "kctzyy", "库存调整原因"},
    {"kctz", L, "djbh", "单据编号"}, {"kctz", L, "spbh", "商品编号"}, {"kctz", L, "spmc", "商品名称"},
    {"kctz", L, "sptxm", "条码"}, {"kctz", L, "spdwmc", "单位"}, {"kctz", L, "spflbh", "分类编号"},
    {"kctz", L, "spflmc", "分类名称"}, {"kctz", L, "sl", "数量"}, {"kctz", L, "dj", "单价"},
    {"kctz", L, "je", "金额"}, {"kctz", L, "bz", "备注"}, {"kctz", L, "spgg", "商品规格"},
    {"spdb", H, "kdrq", "调拨日期"}, {"spdb", H, "ckbh", "仓库编号"}, {"spdb", H, "ckmc", "出库仓库"},
    {"spdb", H, "rkckmc", "入库仓库"}, {"spdb", H, "rkckbh", "rkckbh"},
    // other receipts and issues
    {"sprk", H, "kdrq", "入库日期"}, {"sprk", H, "ckmc", "入库仓库"}, {"sprk", H, "rklb", "入库类别"},
    {"sprk", H, "wldwdh", "往来单位单号"}, {"sprk", L, "wldwlh", "往来单位料号"},
    {"spck", H, "kdrq", "出库日期"}, {"spck", H, "ckmc", "出库仓库"}, {"spck", H, "cklb", "出库类别"},
    // stocktake lines
    {"sppd", L, "spdwmc", "库存单位"}, {"sppd", L, "kcsl", "库存数量"}, {"sppd", L, "pdsl", "盘点数量"},
    {"sppd", L, "sysl", "损溢数量"}, {"sppd", L, "kcje", "库存金额"}, {"sppd", L, "pdje", "盘点金额"},
    {"sppd", L, "syje", "损溢金额"}, {"sppd", L, "qcsl", "期初数量"}, {"sppd", L, "rksl", "入库数量"},
    {"sppd", L, "cksl", "出库数量"}, {"sppd", L, "qcje", "期初金额"}, {"sppd", L, "rkje", "入库金额"},
    {"sppd", L, "ckje", "出库金额"}, {"sppd", L, "qcdj", "期初单价"}, {"sppd", L, "kcdj", "库存单价"},
    // this POS's shift handovers; the handing-over operator's number has no title
    {"posjb", H, "sdbh", "商店编号"}, {"posjb", H, "posjh", "POS机号"}, {"posjb", H, "bcrq", "班次日期"},
    {"posjb", H, "je", "开班零钱"}, {"posjb", H, "kbybh", "开班员编号"}, {"posjb", H, "kbyxm", "开班员"},
    {"posjb", H, "cj_kbrq", "开班日期"}, {"posjb", H, "jbbs", "是否交班"}, {"posjb", H, "jbybh", "jbybh"},
    {"posjb", H, "jbyxm", "交班员"}, {"posjb", H, "gxyblq", "给下一班零钱"},
    // the counter's sale lines of all POS: the cost price no column shows
    {"qbposxs", L, "cbj", "成本价"},
    // the counter's recharges of all POS, printed as the detail band
    {"qbposxs_hycz", L, "syybh", "收银员编号"}, {"qbposxs_hycz", L, "syyxm", "收银员"},
    {"qbposxs_hycz", L, "ckmc", "商店所属仓库"}, {"qbposxs_hycz", L, "hykh", "会员卡号"},
};
// clang-format on

// Every row: the family's print template sees the field under the caption
// of its table, or under its own name where the table gives none.
TEST_F(PrintLabels, EachFieldUnderTheCaptionOfItsTable)
{
    QHash<QString, PrintedLabels> printed; // each family's list made once
    for (const LabelRow &r : kRows) {
        const QString code = QString::fromLatin1(r.family);
        SCOPED_TRACE(std::string(r.family) + (r.header ? " 主 " : " 明细 ") + r.field);
        if (!printed.contains(code)) {
            const DocFamily *family = findFamily(code);
            ASSERT_NE(family, nullptr);
            printed.insert(code, printedLabels(*family));
        }
        const PrintedLabels &p = printed[code];
        const QHash<QString, QString> &labels = r.header ? p.header : p.lines;
        const QString field = QString::fromLatin1(r.field);
        ASSERT_TRUE(labels.contains(field)) << "the template sees the field";
        EXPECT_EQ(labels.value(field), QString::fromUtf8(r.label));
    }
    EXPECT_GE(printed.size(), 14);
}

// Every family's print job offers the fields of its document, never the
// columns the approval keeps for its reversal (gz_kcsl, gz_ykcdj … of the
// lines, gz_hysyje … of the header) nor a line's cost price where the family
// declares none; and the templates shipped for its key still find every
// field they print.
TEST_F(PrintLabels, PrintJobsOfferTheDocumentsFieldsAndEveryShippedTemplateFindsItsOwn)
{
    const QRegularExpression bracketed(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    const QRegularExpression qualified(QStringLiteral("^([^.\"]+?)\\s*\\.\\s*\"(.*)\"$"));
    int templates = 0, references = 0;
    for (const DocFamily *family : registeredFamilies()) {
        SCOPED_TRACE(family->kind.code.toStdString());
        DocListWindow list(*family);
        const qv::ReportJob job = list.printJob();
        // the datasets as the print flow binds them: every field under its label
        std::vector<std::unique_ptr<qv::ReportDataset>> datasets;
        const std::pair<const std::optional<qv::ReportBinding> *, const char *> bindings[] = {
            {&job.header, "主"}, {&job.lines, "明细"}, {&job.lines2, "明细2"}};
        for (const auto &[binding, name] : bindings) {
            if (!binding->has_value())
                continue;
            const qv::ReportSource &data = (**binding).data;
            for (qsizetype i = 0; i < data.fields.size(); ++i) {
                const QString field = data.fields.at(i);
                EXPECT_FALSE(field.startsWith(QLatin1String("gz_"), Qt::CaseInsensitive))
                    << name << " offers " << field.toStdString();
                if (field.compare(QLatin1String("cbj"), Qt::CaseInsensitive) == 0) {
                    EXPECT_NE(data.labels.value(i), field) << name << " offers cbj without the family's label";
                }
            }
            auto ds = std::make_unique<qv::ReportDataset>(QString::fromUtf8(name));
            ds->bind(data);
            for (qsizetype i = 0; i < data.fields.size(); ++i)
                ds->addAlias(data.fields.at(i), data.labels.value(i));
            datasets.push_back(std::move(ds));
        }
        const QByteArray stored =
            qv::scalar(db(), QStringLiteral("select zdybb from sp_reportb where bbbh = :k"), {{"k", job.key}})
                .toByteArray();
        if (stored.isEmpty())
            continue;
        ++templates;
        const qv::ReportTemplate tpl = qv::ReportTemplate::fromBytes(stored);
        auto found = [&datasets](const QString &dataset, const QString &ref) {
            for (const auto &ds : datasets)
                if ((dataset.isEmpty() || ds->userName() == dataset) && ds->columnOf(ref) >= 0)
                    return true;
            return false;
        };
        for (const qv::ReportBand &band : tpl.bands) {
            for (const qv::ReportObject &o : band.objects) {
                if (o.literal)
                    continue;
                QStringList refs;
                if (!o.field.isEmpty())
                    refs << o.field;
                for (auto m = bracketed.globalMatch(o.text); m.hasNext();)
                    refs << m.next().captured(1).trimmed();
                for (QString ref : std::as_const(refs)) {
                    if (ref.contains(QLatin1Char('#')) || ref == QLatin1String("DATE") || ref == QLatin1String("TIME"))
                        continue;
                    if (ref.startsWith(QLatin1String("SUM("), Qt::CaseInsensitive) && ref.endsWith(QLatin1Char(')')))
                        ref = ref.mid(4, ref.size() - 5).trimmed();
                    const QRegularExpressionMatch q = qualified.match(ref);
                    ++references;
                    EXPECT_TRUE(q.hasMatch() ? found(q.captured(1), q.captured(2)) : found({}, ref))
                        << job.key.toStdString() << " " << o.name.toStdString() << " prints " << ref.toStdString();
                }
            }
        }
    }
    EXPECT_GE(templates, 20);
    EXPECT_GE(references, 200);
}

/// A stored template's text of a list as it shipped before: `object` printed `text`.
struct OldText {
    const char *object, *text;
};

/// A list's template as it shipped before, stored never changed or designed
/// by the operator (its 单据编号 label changed).
struct OldTemplate {
    const char *key;
    bool designed;
    std::vector<OldText> old;
};

/// Stores the templates `rows` shipped with before and runs `script` again
/// over them: the ones the operator never changed take the texts shipped
/// now, a designed one keeps its own and only its initial template is mended.
void mendedOnUpgrade(QSqlDatabase db, std::initializer_list<OldTemplate> rows, const char *script)
{
    auto stored = [db](const char *key, const char *column) {
        return qv::scalar(db, QStringLiteral("select %1 from sp_reportb where bbbh = :k").arg(QLatin1String(column)),
                          {{"k", QString::fromLatin1(key)}})
            .toByteArray();
    };
    auto store = [db](const char *key, const QByteArray &current, const QByteArray &initial) {
        qv::exec(db, QStringLiteral("update sp_reportb set zdybb = :z, mrbb = :m where bbbh = :k"),
                 {{"k", QString::fromLatin1(key)}, {"z", current}, {"m", initial}});
    };
    // a template as the engine reads it, whatever the bytes' spacing and order
    auto read = [](const QByteArray &bytes) {
        return QString::fromUtf8(qv::ReportTemplate::fromBytes(bytes).toBytes()).toStdString();
    };
    QHash<QString, std::string> shipped;
    QHash<QString, QByteArray> designed;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.key);
        const QByteArray now = stored(r.key, "mrbb");
        ASSERT_EQ(stored(r.key, "zdybb"), now);
        qv::ReportTemplate old = qv::ReportTemplate::fromBytes(now);
        for (const OldText &o : r.old) {
            qv::ReportObject *object = old.findObject(QString::fromLatin1(o.object));
            ASSERT_NE(object, nullptr) << o.object;
            ASSERT_NE(object->text, QString::fromUtf8(o.text)) << o.object;
            object->text = QString::fromUtf8(o.text);
        }
        shipped.insert(QString::fromLatin1(r.key), read(now));
        if (r.designed) {
            qv::ReportTemplate own = old;
            own.findObject(QStringLiteral("Memo2"))->text = QStringLiteral("编号：");
            designed.insert(QString::fromLatin1(r.key), own.toBytes());
            store(r.key, own.toBytes(), old.toBytes());
        } else {
            store(r.key, old.toBytes(), old.toBytes());
        }
    }
    qv::exec(db, QStringLiteral("delete from qv_schema_scripts where script = :s"), {{"s", QString::fromLatin1(script)}});
    const QStringList applied = qv::applyScripts(db, QStringLiteral(QV_SOURCE_DIR "/db"));
    EXPECT_TRUE(applied.contains(QString::fromLatin1(script))) << applied.join(' ').toStdString();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.key);
        const QString key = QString::fromLatin1(r.key);
        EXPECT_EQ(read(stored(r.key, "mrbb")), shipped.value(key));
        if (r.designed)
            EXPECT_EQ(stored(r.key, "zdybb"), designed.value(key));
        else
            EXPECT_EQ(read(stored(r.key, "zdybb")), shipped.value(key));
    }
}

// An account set holding the templates these lists shipped with before, each
// printing a field its document does not have.
TEST_F(PrintLabels, StoredTemplatesAsShippedBeforeStopPrintingFieldsTheirDocumentsLack)
{
    mendedOnUpgrade(db(),
                    {
                        {"sp_jfdhspgl_frm", false,
                         {{"Memo8", "经办人："}, {"Memo9", "[主.\"经办人\"]"}, {"Title6", "单价"}, {"Cell6", "[单价]"},
                          {"Title8", "金额"}, {"Cell8", "[金额]"}, {"Memo91", "[SUM(金额)]"}}},
                        {"sp_scrkgl_frm", false, {{"Memo13", "[主.\"\"]"}}},
                        {"sp_yscysgl_frm", false, {{"Memo12", "总额："}, {"Memo13", "[主.\"总额\"]"}}},
                        {"sp_yfcyfgl_frm", true, {{"Memo12", "总额："}, {"Memo13", "[主.\"总额\"]"}}},
                    },
                    "0996_document_template_fields.sql");
}

// The advance offsets' print sums the column 本次冲款金额 and says so, as
// shipped and, on an upgrade, in every template the operator never changed
// (both lists, each once unchanged and once designed).
TEST_F(PrintLabels, TheAdvanceOffsetsTotalIsNamedByTheColumnItSums)
{
    for (const char *key : {"sp_yscysgl_frm", "sp_yfcyfgl_frm"})
        for (const char *column : {"mrbb", "zdybb"}) {
            SCOPED_TRACE(std::string(key) + " " + column);
            const qv::ReportTemplate t = qv::ReportTemplate::fromBytes(
                qv::scalar(db(), QStringLiteral("select %1 from sp_reportb where bbbh = :k").arg(QLatin1String(column)),
                           {{"k", QString::fromLatin1(key)}})
                    .toByteArray());
            const qv::ReportObject *title = t.findObject(QStringLiteral("YMemo505"));
            const qv::ReportObject *sum = t.findObject(QStringLiteral("YMemo516"));
            const qv::ReportObject *label = t.findObject(QStringLiteral("Memo90"));
            ASSERT_TRUE(title && sum && label);
            EXPECT_EQ(title->text, QStringLiteral("本次冲款金额"));
            EXPECT_EQ(sum->text, QStringLiteral("[SUM(本次冲款金额)]"));
            EXPECT_EQ(label->text, QStringLiteral("本次冲款合计："));
        }
    const OldText receipt{"Memo90", "本次收款合计："}, payment{"Memo90", "本次付款合计："};
    mendedOnUpgrade(db(), {{"sp_yscysgl_frm", false, {receipt}}, {"sp_yfcyfgl_frm", true, {payment}}},
                    "1008_offset_total_label.sql");
    // the other way round, from the shipped templates again
    qv::exec(db(), "update sp_reportb set zdybb = mrbb where bbbh in ('sp_yscysgl_frm', 'sp_yfcyfgl_frm')");
    mendedOnUpgrade(db(), {{"sp_yscysgl_frm", true, {receipt}}, {"sp_yfcyfgl_frm", false, {payment}}},
                    "1008_offset_total_label.sql");
}

} // namespace
