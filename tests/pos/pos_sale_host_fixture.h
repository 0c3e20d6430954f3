#pragma once
// A sale window stand-in for the payment and member dialogs: the state
// fields, a line dataset with the sale line's fields, the labels by name and
// the payment types, the lines' posting rule; clearall empties the lines and
// the member labels and counts its calls.
#include "pos/pos_sale_fixture.h"
#include "pos/pos_sale_host.h"
#include "pos/pos_sale_lines.h"

#include "platform/dataset/dataset.h"
#include "shell/sp_report_services.h"

#include <QMap>
#include <QWidget>

namespace qvtest {

class TestSaleHost : public qv::pos::PosSaleHost {
public:
    TestSaleHost()
    {
        qv::pos::declareSaleLineFields(lines);
        lines.createDataset();
        rule = std::make_unique<qv::pos::SaleLinePosting>(lines, [this] {
            return qv::pos::SaleLineState{labels.value("Label300"), labels.value("Label207"), state.zd_czybh,
                                          state.zd_czymc};
        });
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

    /// Adds a line of goods G1 (the account set of PosSaleTest) through the
    /// sale lines' posting rule.
    void addLine(double sl, double dj, double je, const QVariant &zk = QVariant())
    {
        qv::pos::addSaleLine(
            lines, {{"spbh", "G1"}, {"spmc", "笔"}, {"spdwmc", "个"}, {"sl", sl}, {"dj", dj}, {"zk", zk}, {"je", je}});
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
    std::unique_ptr<qv::pos::SaleLinePosting> rule;
    qv::ReportHost *printer = nullptr;
};

} // namespace qvtest
