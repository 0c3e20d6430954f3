// The gift and voucher edit windows and the four settings windows: the
// save's checks in their order, the dated fields and the amount without
// limit, the lines' one number (a quantity, a face value) at the post and at
// the save, 增行 by number and barcode, the after-save action, an update of
// a document changed meanwhile, and the settings rows.
#include "promotions/promotions_fixture.h"
#include "shell/cur_sz.h"
#include "support/ui.h"

#include "documents/doc_draft.h"
#include "documents/doc_lines.h"
#include "platform/dataset/dataset.h"
#include "platform/report/report.h"
#include "promotions/sp_gwjgladd.h"
#include "promotions/sp_gwjglsz.h"
#include "promotions/sp_spcxglsz.h"
#include "promotions/sp_tjspglsz.h"
#include "promotions/sp_zpgl.h"
#include "promotions/sp_zpgladd.h"
#include "promotions/sp_zpglsz.h"
#include "shell/checked_date_edit.h"
#include "shell/sp_report_services.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>

#include <memory>

namespace {

class PromotionEdit : public PromotionsDb {
protected:
    /// A new gift window with `code` typed into 商品编号% (or `barcode` into
    /// 条码) and 增行 run; the goods picker's opening is recorded, not run.
    std::unique_ptr<Tsp_zpgladd_frm> addLine(const QString &code, const QString &barcode = {})
    {
        auto w = qvtest::addWindow<Tsp_zpgladd_frm>(rec());
        rec().clear();
        modals.clear();
        rec().onModal = [this](QDialog *d) {
            modals << QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        };
        w->lines()->codeBox()->setText(code);
        w->lines()->barcodeBox()->setText(barcode);
        w->lines()->SpeedButton7Click();
        rec().onModal = nullptr;
        return w;
    }
    QStringList modals;
};

const QVariantMap kGiftLine{{"spbh", "A12"}, {"spmc", "可乐"}, {"spdwmc", "瓶"}, {"sl", "2"}};

QVariantMap giftLine(const QString &key, const QVariant &v)
{
    QVariantMap m = kGiftLine;
    m.insert(key, v);
    return m;
}

// The gift's save refuses in the order of its checks, pointing at the box
// or line; what passes stores the period, the amount and the flag.
TEST_F(PromotionEdit, GiftSaveChecksInOrder)
{
    run(QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values ('zpgl_sm', '赠品说明', 'Y', ''),"
                       " ('zpgl_qbje', '起步金额', 'Y', '')"));
    const QString s = QStringLiteral("2026-12-01T00:00:00"), e = QStringLiteral("2026-12-31T23:59:59");
    struct Case {
        QString description, start, end, amount;
        QList<QVariantMap> lines;
        QString refusal, field;
    };
    const QList<Case> cases = {
        {"", s, e, "10", {kGiftLine}, "赠品说明不能为空!", "Edit99"},
        {"满送", s, e, "", {kGiftLine}, "起步金额不能为空!", "Edit98"},
        {"满送", s, e, "abc", {kGiftLine}, "您输入的不是小数类型的起步金额!", "Edit98"},
        {"满送", s, e, "10", {giftLine("spbh", "")}, "网格中的商品编号不能为空!", ""},
        {"满送", s, e, "10", {giftLine("spdwmc", "")}, "商品编号A12的单位不能为空!", ""},
        {"满送", s, e, "10", {kGiftLine, giftLine("sl", "0")}, "商品编号A12的数量要大于零!", ""},
        {"满送", s, e, "10", {giftLine("sl", "-1")}, "必须为不能小于零的小数类型的数量!", ""},
        {"满送", s, s, "10", {kGiftLine}, "结束日期要大于开始日期", "DateTimePicker3"},
        {"满送", e, s, "10", {kGiftLine}, "结束日期要大于开始日期", "DateTimePicker3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        qv::docs::DocDraft d;
        d.values = {{"Edit99", c.description}, {"DateTimePicker1", c.start}, {"DateTimePicker3", c.end},
                    {"Edit98", c.amount}, {"CheckBox1", "N"}, {"Edit10", ""}};
        d.lines = c.lines;
        const std::optional<qv::Refusal> r =
            qv::docs::saveDraft(db(), qv::currentLogin(), qv::promotions::giftEditConfig(), d, {});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, c.refusal);
        EXPECT_EQ(r->field, c.field);
    }
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_zpb")), QStringLiteral("0"));

    // without the required rows: an empty amount is 0, a negative one kept;
    // no date, only the start, both
    run(QStringLiteral("delete from sp_kdszb"));
    struct Stored {
        QString start, end, amount, flag;
        QString row;
    };
    const QList<Stored> stored = {
        {"", "", "", "N", "true=true=0.00=N"},
        {s, "", "-5", "Y", "false=true=-5.00=Y"},
        {s, e, "12.345", "N", "false=false=12.35=N"},
    };
    for (const Stored &c : stored) {
        SCOPED_TRACE(c.row.toStdString());
        run(QStringLiteral("delete from sp_zpjlb; delete from sp_zpb"));
        qv::docs::DocDraft d;
        d.values = {{"Edit99", "满送"}, {"DateTimePicker1", c.start}, {"DateTimePicker3", c.end},
                    {"Edit98", c.amount}, {"CheckBox1", c.flag}, {"Edit10", "备"}};
        d.lines = {kGiftLine};
        ASSERT_FALSE(qv::docs::saveDraft(db(), qv::currentLogin(), qv::promotions::giftEditConfig(), d, {}));
        EXPECT_TRUE(d.djbh.startsWith(QStringLiteral("PZ"))) << d.djbh.toStdString();
        EXPECT_EQ(rows(QStringLiteral("select ksrq is null, jsrq is null, to_char(je, 'FM990.00'), djzs from sp_zpb")),
                  QStringList{c.row});
        EXPECT_EQ(rows(QStringLiteral("select spbh, trim_scale(sl), sfsh || sfzf from sp_zpjlb, sp_zpb")),
                  QStringList{QStringLiteral("A12=2=NN")});
    }

    // an update of a gift approved or deleted meanwhile is refused on the locked row
    qv::docs::DocDraft d;
    d.mode = qv::docs::EditMode::Update;
    d.djbh = value(QStringLiteral("select djbh from sp_zpb"));
    d.values = {{"Edit99", "改"}, {"Edit98", "1"}, {"CheckBox1", "N"}};
    d.lines = {kGiftLine};
    run(QStringLiteral("update sp_zpb set sfsh = 'Y'"));
    std::optional<qv::Refusal> r =
        qv::docs::saveDraft(db(), qv::currentLogin(), qv::promotions::giftEditConfig(), d, {});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QStringLiteral("此单据已经审核了,不能修改!"));
    run(QStringLiteral("delete from sp_zpjlb; delete from sp_zpb"));
    r = qv::docs::saveDraft(db(), qv::currentLogin(), qv::promotions::giftEditConfig(), d, {});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QStringLiteral("此单据已经删除了,不能修改!"));
}

// The voucher's lines carry a face value in the price format: 0 refused at
// the save, a typed one rounded, a cleared one posted as 0.
TEST_F(PromotionEdit, VoucherFaceValues)
{
    run(QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values ('gwjgl_sm', '购物卷说明', 'Y', '')"));
    const QVariantMap line{{"spbh", "A12"}, {"spmc", "可乐"}, {"spdwmc", "瓶"}, {"mz", "0"}};
    qv::docs::DocDraft d;
    d.values = {{"Edit99", ""}};
    d.lines = {line};
    std::optional<qv::Refusal> r =
        qv::docs::saveDraft(db(), qv::currentLogin(), qv::promotions::voucherEditConfig(), d, {});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QStringLiteral("购物卷说明不能为空!"));
    d.values = {{"Edit99", "十元券"}};
    r = qv::docs::saveDraft(db(), qv::currentLogin(), qv::promotions::voucherEditConfig(), d, {});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QStringLiteral("商品编号A12的面值要大于零!"));

    auto w = qvtest::addWindow<Tsp_gwjgladd_frm>(rec());
    w->lines()->codeBox()->setText(QStringLiteral("A12"));
    w->lines()->SpeedButton7Click();
    qv::Dataset *ds = w->lines()->lines();
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_FALSE(ds->field(QStringLiteral("sl")));
    EXPECT_EQ(ds->text(QStringLiteral("mz")), QStringLiteral("0.00")); // a new line's face value
    ds->edit();
    ds->setValue(QStringLiteral("mz"), QStringLiteral("-1"));
    EXPECT_FALSE(w->lines()->postPending(true));
    EXPECT_EQ(rec().last(), QStringLiteral("发生如下异常：\n必须为不能小于零的小数类型的面值!"));
    ds->setValue(QStringLiteral("mz"), QVariant());
    EXPECT_TRUE(w->lines()->postPending(true));
    EXPECT_EQ(ds->text(QStringLiteral("mz")), QStringLiteral("0.00")); // cleared: 0
    ds->edit();
    ds->setValue(QStringLiteral("mz"), QStringLiteral("10.005"));
    ASSERT_TRUE(w->lines()->postPending(true));
    w->setHeaderValue(QStringLiteral("sm"), QStringLiteral("十元券"));
    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList());
    EXPECT_EQ(rows(QStringLiteral("select b.sm, l.spbh, trim_scale(l.mz) from sp_gwjb b join sp_gwjjlb l using (djbh)")),
              QStringList{QStringLiteral("十元券=A12=10.01")});
}

// 增行 by goods number and barcode: a number matching two goods opens the
// picker, one goods is added at the default quantity, the extra barcode wins
// over another goods' own, stopped and unknown goods are refused.
TEST_F(PromotionEdit, AddLineByNumberAndBarcode)
{
    struct Case {
        QString code, barcode;
        QStringList texts;
        QStringList modals;
        QString line; // spbh=sptxm=sl of the line added, empty: none
    };
    const QList<Case> cases = {
        {"12", "", {}, {"Tsp_spselect_frm"}, ""},
        {"A1", "", {}, {}, "A12=6901=1"},
        {"", "7777", {}, {}, "A12=7777=1"},
        {"", "6902", {}, {}, "B12=6902=1"},
        {"C3", "", {"此商品信息已停用!"}, {}, ""},
        {"", "6903", {"此条码的商品信息已停用!"}, {}, ""},
        {"", "8888", {"此条码的商品信息已停用!"}, {}, ""},
        {"ZZ", "", {"没有这个商品编号!"}, {}, ""},
        {"", "0000", {"没有这个条码的商品信息!"}, {}, ""},
        {"", "", {"请输入商品编号或条码!"}, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.code + "|" + c.barcode).toStdString());
        auto w = addLine(c.code, c.barcode);
        EXPECT_EQ(rec().texts(), c.texts);
        EXPECT_EQ(modals, c.modals);
        qv::Dataset *ds = w->lines()->lines();
        EXPECT_EQ(ds->recordCount(), c.line.isEmpty() ? 0 : 1);
        if (!c.line.isEmpty()) {
            EXPECT_EQ(ds->str(QStringLiteral("spbh")) + "=" + ds->str(QStringLiteral("sptxm")) + "="
                          + ds->text(QStringLiteral("sl")),
                      c.line);
        }
    }
    // the default quantity from the settings
    run(QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values ('zpgl_sl', '数量', 'N', '3')"));
    auto w = addLine(QStringLiteral("B12"));
    EXPECT_EQ(w->lines()->lines()->text(QStringLiteral("sl")), QStringLiteral("3"));
}

// The gift window: the period boxes of a new document, the flag, a zero
// quantity posted and refused at the save, a negative one refused at the
// post, and after-save action "1" emptying the window in mode add only.
TEST_F(PromotionEdit, GiftWindowAndAfterSave)
{
    run(QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values ('zpgl_bcwdjh', '保存完单据后', 'N', '1')"));
    auto w = qvtest::addWindow<Tsp_zpgladd_frm>(rec());
    auto *start = dynamic_cast<qv::CheckedDateEdit *>(w->headerWidget(QStringLiteral("ksrq")));
    auto *startTime = w->findChild<QTimeEdit *>(QStringLiteral("DateTimePicker2"));
    auto *endTime = w->findChild<QTimeEdit *>(QStringLiteral("DateTimePicker4"));
    auto *flag = w->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    ASSERT_TRUE(start && startTime && endTime && flag);
    EXPECT_FALSE(start->isChecked());
    EXPECT_FALSE(startTime->isEnabled());
    EXPECT_EQ(startTime->time(), QTime(0, 0, 0));
    EXPECT_EQ(endTime->time(), QTime(23, 59, 59));
    EXPECT_EQ(flag->text(), QStringLiteral("叠加赠送"));
    start->setChecked(true);
    EXPECT_TRUE(startTime->isEnabled());
    start->setDate(QDate(2026, 12, 5));
    startTime->setTime(QTime(8, 30, 0));
    flag->setChecked(true);
    w->setHeaderValue(QStringLiteral("sm"), QStringLiteral("满百送"));
    w->setHeaderValue(QStringLiteral("je"), QStringLiteral("100"));
    w->lines()->codeBox()->setText(QStringLiteral("A12"));
    w->lines()->SpeedButton7Click();
    qv::Dataset *ds = w->lines()->lines();
    ASSERT_EQ(ds->recordCount(), 1);
    ds->edit();
    ds->setValue(QStringLiteral("sl"), QStringLiteral("-2"));
    EXPECT_FALSE(w->lines()->postPending(true));
    EXPECT_EQ(rec().last(), QStringLiteral("发生如下异常：\n必须为不能小于零的小数类型的数量!"));
    ds->setValue(QStringLiteral("sl"), QStringLiteral("0"));
    ASSERT_TRUE(w->lines()->postPending(true));
    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("商品编号A12的数量要大于零!")});
    ds->edit();
    ds->setValue(QStringLiteral("sl"), QStringLiteral("2"));
    ASSERT_TRUE(w->lines()->postPending(true));
    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList());
    EXPECT_EQ(rows(QStringLiteral("select sm, to_char(ksrq, 'YYYY-MM-DD HH24:MI:SS'), jsrq is null, trim_scale(je),"
                                  " djzs from sp_zpb")),
              QStringList{QStringLiteral("满百送=2026-12-05 08:30:00=true=100=Y")});
    // "1" in mode add: a new empty document at once
    EXPECT_EQ(ds->recordCount(), 0);
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("Edit6"))->text(), QString());
    EXPECT_FALSE(flag->isChecked());
    EXPECT_FALSE(start->isChecked());
}

// After-save "2" prints through the list; "1" does nothing in mode update.
TEST_F(PromotionEdit, AfterSaveThroughTheList)
{
    run(QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values ('zpgl_bcwdjh', '保存完单据后', 'N', '2')"));
    auto list = std::make_unique<Tsp_zpgl_frm>();
    QStringList shown;
    bool emptied = false;
    rec().onModal = [&](QDialog *d) {
        shown << QString::fromLatin1(d->metaObject()->className());
        if (auto *w = qobject_cast<Tsp_zpgladd_frm *>(d)) {
            w->setHeaderValue(QStringLiteral("sm"), QStringLiteral("满送"));
            w->lines()->codeBox()->setText(QStringLiteral("A12"));
            w->lines()->SpeedButton7Click();
            w->SpeedButton2Click();
            emptied = w->lines()->lines()->recordCount() == 0;
        }
        return int(QDialog::Rejected);
    };
    sp_zpgl_frm = list.get();
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    list->SpeedButton2Click();
    qv::setReportHost(nullptr);
    EXPECT_EQ(shown.value(0), QStringLiteral("Tsp_zpgladd_frm"));
    EXPECT_GE(shown.size(), 2) << "the print preview after the save";
    EXPECT_FALSE(emptied);
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_zpb")), QStringLiteral("1"));

    // "1" in mode update: the window stays on the saved document
    run(QStringLiteral("update sp_kdszb set sz = '1' where gjz = 'zpgl_bcwdjh'"));
    shown.clear();
    list->SpeedButton66Click();
    list->SpeedButton3Click();
    rec().onModal = nullptr;
    sp_zpgl_frm = nullptr;
    EXPECT_EQ(shown, QStringList{QStringLiteral("Tsp_zpgladd_frm")});
    EXPECT_FALSE(emptied);
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_zpb")), QStringLiteral("1"));
}

// --- the settings windows ------------------------------------------------------------------------

// Every option at its default leaves no row; the quantity in a format of
// two decimals; its limits; an unknown price code shows 商品零售价; the
// voucher window has no quantity and saves at once; the description's
// caption per kind.
TEST_F(PromotionEdit, SettingsRoundTrip)
{
    auto save = [this](qv::docs::DocSettingsDialog *s, const QString &quantity) {
        rec().clear();
        if (QLineEdit *e = s->lineEdit(QStringLiteral("Edit92")))
            e->setText(quantity);
        s->SpeedButton1Click();
        return rec().texts().join(QLatin1Char('|'));
    };
    {
        auto s = std::make_unique<Tsp_zpglsz_frm>();
        s->show();
        EXPECT_EQ(s->lineEdit(QStringLiteral("Edit92"))->text(), QStringLiteral("1"));
        EXPECT_EQ(s->checkBox(QStringLiteral("CheckBox1"))->text(), QStringLiteral("赠品说明"));
        EXPECT_EQ(s->checkBox(QStringLiteral("CheckBox2"))->text(), QStringLiteral("起步金额"));
        EXPECT_EQ(save(s.get(), QStringLiteral("1")), QStringLiteral("数据保存成功!"));
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_kdszb where gjz like 'zpgl%'")), QStringLiteral("0"));
    }
    cur_sz.sl = QStringLiteral("0.00");
    struct Case {
        const char *typed, *message, *stored;
    };
    const Case cases[] = {
        {"1", "数据保存成功!", "1.00"},
        {"1000000", "数据保存成功!", "1000000.00"},
        {"1000000.01", "输入的数量太大了!", nullptr},
        {"0", "数量要大于零!", nullptr},
        {"-1", "数量要大于零!", nullptr},
        {"abc", "您输入的不是小数类型的数量!", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        run(QStringLiteral("delete from sp_kdszb"));
        auto s = std::make_unique<Tsp_zpglsz_frm>();
        s->show();
        EXPECT_EQ(save(s.get(), QString::fromLatin1(c.typed)), QString::fromUtf8(c.message));
        EXPECT_EQ(rows(QStringLiteral("select sz from sp_kdszb where gjz = 'zpgl_sl'")),
                  c.stored ? QStringList{QString::fromLatin1(c.stored)} : QStringList());
    }
    cur_sz.sl = QStringLiteral("0.##");

    run(QStringLiteral("delete from sp_kdszb; insert into sp_kdszb (gjz, mc, bt, sz) values"
                       " ('tjspgl_dj', '单价', 'N', '9'), ('spcxgl_dj', '单价', 'N', '2')"));
    auto special = std::make_unique<Tsp_tjspglsz_frm>();
    special->show();
    EXPECT_TRUE(special->radioButton(QStringLiteral("RadioButton6"))->isChecked());
    EXPECT_EQ(special->checkBox(QStringLiteral("CheckBox1"))->text(), QStringLiteral("特价商品说明"));
    auto promotion = std::make_unique<Tsp_spcxglsz_frm>();
    promotion->show();
    EXPECT_TRUE(promotion->radioButton(QStringLiteral("RadioButton2"))->isChecked());
    EXPECT_EQ(promotion->checkBox(QStringLiteral("CheckBox1"))->text(), QStringLiteral("商品促销说明"));

    auto vouchers = std::make_unique<Tsp_gwjglsz_frm>();
    vouchers->show();
    EXPECT_EQ(vouchers->lineEdit(QStringLiteral("Edit92")), nullptr);
    EXPECT_EQ(vouchers->checkBox(QStringLiteral("CheckBox1"))->text(), QStringLiteral("购物卷说明"));
    vouchers->checkBox(QStringLiteral("CheckBox1"))->setChecked(true);
    EXPECT_EQ(save(vouchers.get(), QString()), QStringLiteral("数据保存成功!"));
    EXPECT_EQ(rows(QStringLiteral("select gjz, mc, bt from sp_kdszb where gjz like 'gwjgl%'")),
              QStringList{QStringLiteral("gwjgl_sm=购物卷说明=Y")});
}

} // namespace
