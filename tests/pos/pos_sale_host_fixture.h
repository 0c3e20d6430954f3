#pragma once
// A sale window stand-in for the payment and member dialogs: the state
// fields, a line dataset with the sale line's fields, the labels by name and
// the payment types; clearall empties the lines and the member labels and
// counts its calls.
#include "pos/pos_sale_fixture.h"
#include "pos/pos_sale_host.h"

#include "platform/dataset/dataset.h"
#include "shell/sp_report_services.h"

#include <QMap>
#include <QWidget>

namespace qvtest {

class TestSaleHost : public qv::pos::PosSaleHost {
public:
    TestSaleHost()
    {
        using qv::FieldType;
        for (const char *f : {"djbh",       "spbh",       "spmc",     "sptxm",       "spdwmc",      "spgg",
                              "spflbh",     "spflmc",     "bz",       "yd_djbh",     "yd_djzs",     "xgsl_bs",
                              "xgsl_czybh", "xgsl_czyxm", "xgdj_bs",  "xgdj_czybh",  "xgdj_czyxm",  "xgzk_bs",
                              "xgzk_czybh", "xgzk_czyxm", "xgje_bs",  "xgje_czybh",  "xgje_czyxm",  "xgbz_bs",
                              "xgbz_czybh", "xgbz_czyxm", "xgtxm_bs", "xgtxm_czybh", "xgtxm_czyxm", "str_time"})
            lines.addField(QString::fromLatin1(f), FieldType::String);
        for (const char *f : {"sl", "dj", "zk", "je", "jf", "dwjf", "yd_je", "yd_sl"})
            lines.addField(QString::fromLatin1(f), FieldType::Float);
        for (const char *f : {"xslb", "yd_id"})
            lines.addField(QString::fromLatin1(f), FieldType::Integer);
        lines.addField(QStringLiteral("yd_jsrq"), FieldType::DateTime);
        lines.createDataset();
        state.sdbh = QStringLiteral("S1");
        state.sdmc = QStringLiteral("一店");
        state.ckbh = QStringLiteral("01");
        state.ckmc = QStringLiteral("主仓");
        state.posjh = QStringLiteral("01");
        labels = {{"Label103", "2026-12-01"}, {"Label113", "早班"}, {"Label300", "S1012612150001"}};
        types = {{QStringLiteral("现金"), QStringLiteral("112"), QStringLiteral("F1")},
                 {QStringLiteral("会员卡"), {}, {}},
                 {QStringLiteral("减免"), {}, {}},
                 {QStringLiteral("购物卷"), {}, {}},
                 {QStringLiteral("积分"), {}, {}},
                 {QStringLiteral("更多收款"), {}, {}},
                 {QStringLiteral("退出"), QStringLiteral("27"), QStringLiteral("Esc")}};
    }

    /// Appends a line of goods G1 (the account set of PosSaleTest).
    void addLine(double sl, double dj, double je, const QVariant &zk = QVariant())
    {
        lines.append();
        lines.setValue(QStringLiteral("spbh"), QStringLiteral("G1"));
        lines.setValue(QStringLiteral("spmc"), QStringLiteral("笔"));
        lines.setValue(QStringLiteral("spdwmc"), QStringLiteral("个"));
        lines.setValue(QStringLiteral("sl"), sl);
        lines.setValue(QStringLiteral("dj"), dj);
        lines.setValue(QStringLiteral("zk"), zk);
        lines.setValue(QStringLiteral("je"), je);
        lines.setValue(QStringLiteral("jf"), 0);
        lines.setValue(QStringLiteral("xslb"), 0);
        lines.post();
    }
    /// Shows member C1 as the member card dialog would.
    void showMember()
    {
        labels.insert("Label201", "K1");
        labels.insert("Label208", "C1");
        labels.insert("Label204", "甲");
        labels.insert("Label209", "金卡");
    }

    qv::pos::PosSaleState &saleState() override { return state; }
    qv::Dataset &saleLines() override { return lines; }
    QString shown(const QString &label) const override { return labels.value(label); }
    void setShown(const QString &label, const QString &text) override { labels.insert(label, text); }
    QList<qv::pos::PosPayType> payTypes() const override { return types; }
    void clearall() override
    {
        ++resets;
        lines.close();
        lines.createDataset();
        for (const char *l : {"Label201", "Label202", "Label203", "Label204", "Label205", "Label206", "Label207",
                              "Label208", "Label209"})
            labels.remove(QString::fromLatin1(l));
        labels.insert("Label300", "S1012612150002");
    }
    QWidget *saleWidget() override { return &widget; }
    qv::ReportHost *receiptHost() override { return printer; }

    qv::pos::PosSaleState state;
    qv::Dataset lines;
    QMap<QString, QString> labels;
    QList<qv::pos::PosPayType> types;
    int resets = 0;
    QWidget widget;
    qv::ReportHost *printer = nullptr;
};

} // namespace qvtest
