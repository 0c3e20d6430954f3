#pragma once
// An account set with goods priced every way, a supplier link, an extra
// barcode and a stock row, and a goods-line editor on a plain widget with the
// header values a document edit window would hand it.
#include "shell/cur_sz.h"
#include "shell/picker_context.h"
#include "stockdb/attribute_fixture.h"

#include "documents/doc_lines.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spselect.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "purchase/purchase_kinds.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

#include <memory>

class DocLinesTest : public AttributeFixture {
protected:
    void SetUp() override
    {
        AttributeFixture::SetUp();
        cur_sz.sl = QStringLiteral("0.00");
        cur_sz.dj = QStringLiteral("0.00");
        cur_sz.je = QStringLiteral("0.00");
        cur_sz.common = QStringLiteral("0.#####");
        pricing = {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
        partner_filter = Tgl_bs{};
        qv::execScript(db(), QStringLiteral(
            "insert into sp_dwb (dwmc) values ('瓶'), ('箱');"
            "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
            "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S01', '供应商甲', 'N');"
            "insert into sp_spb (spbh, spmc, spdwmc, sptxm, spcbj, spjj, spbj, spzdbj, sppfj, spsj, spzk, spbdz, spty)"
            " values ('G1', '可乐', '瓶', '690001', 2.1, 2.6, 3, 2.8, 3.2, 3.5, 0.9, 'N', 'N'),"
            " ('G2', '雪碧', '瓶', '690002', 1.5, 1.8, 2, 1.9, 2.2, 2.5, null, 'N', 'N'),"
            " ('G3', '芬达', '瓶', '690003', 1, 1.2, 1, 1, 1, 1, null, 'N', 'N'),"
            " ('G4', '矿泉水', '瓶', '690055', 1, 1, 1, 1, 1, 1, null, 'N', 'N'),"
            " ('G5', '苏打水', '瓶', '690055', 1, 1, 1, 1, 1, 1, null, 'N', 'N'),"
            " ('01', '橙汁', '瓶', '', 1, 1, 1, 1, 1, 1, null, 'N', 'N'),"
            " ('A012', '橙汁大瓶', '瓶', '', 1, 4, 1, 1, 1, 1, null, 'N', 'N'),"
            " ('N1', '特价米', '箱', '', 1, 5, 1, 1, 1, 1, 0.5, 'Y', 'N'),"
            " ('X1', '停售饮料', '瓶', '690009', 1, 1, 1, 1, 1, 1, null, 'N', 'Y'),"
            " ('X_1', '带下划线', '瓶', '', 1, 1, 1, 1, 1, 1, null, 'N', 'N');"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('G2', '690001'), ('X1', '690077');"
            "insert into sp_sp_gysb (spbh, gysbh, gyslh) values ('G1', 'S01', 'S-G1');"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 10, 2.25);"));
    }
    void TearDown() override
    {
        delete dl;
        dl = nullptr;
        host.reset();
        freeSpselect();
        AttributeFixture::TearDown();
    }

    /// A line editor of the family `kind` ("cgjh", "cgdd", "cgsq"), shown
    /// for a new document and editable, pricing new lines by `pricing`.
    qv::docs::DocLines *make(const QString &kind = QStringLiteral("cgjh"), bool discountColumn = true)
    {
        delete dl;
        dl = nullptr;
        // a fresh host: the widgets of an earlier editor belong to the old one
        host = std::make_unique<QWidget>();
        discount = new QLineEdit(host.get());
        discount->setObjectName(QStringLiteral("Edit35"));
        const bool receipt = kind == QLatin1String("cgjh");
        const qv::DocKind &k = receipt                            ? qv::purchase::receiptKind()
                               : kind == QLatin1String("cgdd") ? qv::purchase::orderKind()
                                                               : qv::purchase::requisitionKind();
        qv::docs::DocLinesConfig config{k};
        config.sourceLink = kind != QLatin1String("cgsq");
        config.negativeAllowed = receipt;
        config.stockPrice = receipt;
        config.discountColumn = discountColumn;
        dl = new qv::docs::DocLines(config, host.get());
        qv::docs::DocLinesContext context;
        if (receipt)
            context.warehouse = [this] { return warehouse; };
        context.partyCode = [this] { return supplier; };
        context.documentNumber = [this] { return number; };
        context.headerDiscount = discount;
        dl->setContext(context);
        dl->setPricing(pricing);
        EXPECT_TRUE(dl->addAttributeColumns());
        EXPECT_TRUE(dl->markRequired());
        EXPECT_TRUE(dl->setFormats());
        EXPECT_TRUE(dl->fillUnitList());
        EXPECT_TRUE(dl->setupFooters());
        dl->openEmpty();
        dl->setEditable(true);
        return dl;
    }

    /// A goods view frame beside the lines, handed to the editor as its context's view.
    Tsp_sp01_frm *withGoodsView()
    {
        auto *view = new Tsp_sp01_frm(host.get());
        qv::docs::DocLinesContext context;
        context.warehouse = [this] { return warehouse; };
        context.documentNumber = [this] { return number; };
        context.headerDiscount = discount;
        context.goodsView = view;
        dl->setContext(context);
        return view;
    }

    /// The add step with `code` in the goods-number box and `barcode` in the barcode box.
    void add(const QString &code, const QString &barcode = {})
    {
        dl->codeBox()->setText(code);
        dl->barcodeBox()->setText(barcode);
        dl->SpeedButton7Click();
    }

    qv::Dataset &ds() { return *dl->lines(); }
    QString s(const char *field) { return ds().str(QString::fromLatin1(field)); }
    double n(const char *field) { return ds().num(QString::fromLatin1(field)); }
    /// The goods numbers of the lines, in order.
    QStringList codes()
    {
        QStringList out;
        const int fi = ds().fieldIndex(QStringLiteral("spbh"));
        for (int i = 0; i < ds().recordCount(); ++i)
            out << ds().valueAt(i, fi).toString();
        return out;
    }
    QVariant value(const QString &sql) { return qv::scalar(db(), sql); }
    /// Every row of a query, its cells joined by "=".
    QStringList rows(const QString &sql) { return qvtest::rowsOf(db(), sql); }

    std::unique_ptr<QWidget> host;
    QLineEdit *discount = nullptr;
    QString warehouse = QStringLiteral("主仓库");
    QString supplier;
    QString number = QStringLiteral("CJ-T");
    qv::docs::LinePricing pricing;
    qv::docs::DocLines *dl = nullptr;
};
