// The stocktake's settings window, its list query and the Excel import of
// counted quantities. The account set is the stock documents' (warehouses
// 主仓库 01 and 门店仓 02, G1 100 at 2 and G2 5 at 1.5 in 01, A120 without
// stock) with G1's opening and in/out figures and a stopped staff member.
#include "stock_fixture.h"
#include "shell/cur_sz.h"
#include "support/query_cases.h"
#include "support/sheets.h"
#include "support/ui.h"

#include "documents/doc_import.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"
#include "stock/sp_djdr_sppd.h"
#include "stock/sp_sppdgladd.h"
#include "stock/sp_sppdglfind.h"
#include "stock/sp_sppdglsz.h"
#include "stock/stocktake.h"

#include "shell/checked_date_edit.h"

#include <QCheckBox>
#include <QRadioButton>


namespace {

class StocktakeDialogsDb : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        run("update sp_spkcb set qcsl = 10, qcdj = 1.8, rksl = 95, cksl = 5 where spbh = 'G1';"
            "update sp_spb set spflbh = '00000001', spflmc = '饮料';"
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R02', '王五', 'Y');"
            "update sp_ckb set sfpd = 'Y' where ckbh = '01';");
        cur_sz.spcbjsfs = QStringLiteral("商品成本价");
    }
    void TearDown() override
    {
        cur_sz.spcbjsfs = QStringLiteral("商品成本价");
        StockMoveDb::TearDown();
    }
    QStringList settingRows()
    {
        return rows(QStringLiteral("select substr(gjz, 8) || '=' || bt || '=' || coalesce(sz, '~') from sp_kdszb"
                                   " where gjz like 'sppdgl%' order by id"));
    }
};

// --- the settings window -------------------------------------------------------------

// Every option written as its row, a person kept without being required,
// all back at their defaults leaves no row; unknown and stopped people are
// refused and store nothing; an unknown price source shows 库存成本价 and
// goes at the next save.
TEST_F(StocktakeDialogsDb, SettingsRoundTrip)
{
    {
        Tsp_sppdglsz_frm dlg;
        dlg.FormShow();
        EXPECT_TRUE(dlg.radioButton("RadioButton20")->isChecked()); // 库存成本价
        EXPECT_TRUE(dlg.radioButton("RadioButton8")->isChecked());
        EXPECT_TRUE(dlg.radioButton("RadioButton12")->isChecked());
        // no quantity, discount, warehouse or partner rows
        EXPECT_EQ(dlg.lineEdit("Edit92"), nullptr);
        EXPECT_EQ(dlg.radioButton("RadioButton21"), nullptr);
        EXPECT_EQ(dlg.comboBox("ComboBox120"), nullptr);
        EXPECT_EQ(dlg.checkBox("CheckBox3"), nullptr);
        dlg.checkBox("CheckBox1")->setChecked(true);
        dlg.lineEdit("Edit1")->setText("R01");
        dlg.radioButton("RadioButton2")->setChecked(true);
        dlg.radioButton("RadioButton9")->setChecked(true);
        dlg.radioButton("RadioButton10")->setChecked(true);
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    }
    EXPECT_EQ(settingRows(), (QStringList{"jbr=Y=R01", "dj=N=2", "gbwz=N=2", "bcwdjh=N=1"}));

    struct Case {
        const char *name;
        bool required;
        const char *person;
        const char *price; ///< the radio button
        const char *refusal;
        QStringList stored;
    };
    const Case cases[] = {
        {"a person not required", false, "R01", "RadioButton7", "", {"jbr=N=R01", "dj=N=7"}},
        {"required without a default", true, "", "RadioButton1", "", {"jbr=Y=", "dj=N=1"}},
        {"unknown person", true, "R99", "RadioButton20", "人员信息中没有这个人员编号!", {"jbr=Y=", "dj=N=1"}},
        {"stopped person", false, "R02", "RadioButton20", "这个人员信息已经被停用,不能再用!", {"jbr=Y=", "dj=N=1"}},
        {"all at their defaults", false, "", "RadioButton20", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rec().clear();
        Tsp_sppdglsz_frm dlg;
        dlg.FormShow();
        dlg.checkBox("CheckBox1")->setChecked(c.required);
        dlg.lineEdit("Edit1")->setText(QString::fromLatin1(c.person));
        dlg.radioButton(QString::fromLatin1(c.price))->setChecked(true);
        dlg.radioButton("RadioButton8")->setChecked(true);
        dlg.radioButton("RadioButton12")->setChecked(true);
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(*c.refusal ? c.refusal : "数据保存成功!")});
        EXPECT_EQ(settingRows(), c.stored);
    }

    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('sppdgl_dj', '单价', 'N', '9')");
    rec().clear();
    Tsp_sppdglsz_frm dlg;
    dlg.FormShow();
    EXPECT_TRUE(dlg.radioButton("RadioButton20")->isChecked());
    dlg.SpeedButton1Click();
    EXPECT_EQ(settingRows(), QStringList{});
}

// --- the list query ------------------------------------------------------------------

TEST_F(StocktakeDialogsDb, QueryConditions)
{
    run("insert into sp_sppdb (djbh, kdrq, ckbh, ckmc, pdlx, spflbh, spflmc, jbrbh, jbrxm, bz, sfsh, sfzf) values"
        " ('KF0001', '2024-03-01 10:00', '01', '主仓库', '按整个仓库盘点', '', '', 'R01', '李四', 'a''b', 'N', 'N'),"
        " ('KF0002', '2024-03-31 23:00', '02', '门店仓', '按仓库的商品分类盘点', '00010002', '汽水', '', '', 'x%y',"
        "  'Y', 'N'),"
        " ('KF0003', '2024-04-01 00:00', '01', '主仓库', '按仓库的商品分类盘点', '0002', '果汁', '', '', 'xzy',"
        "  'N', 'Y');");
    using Dialog = qv::docs::DocQueryDialog;
    using qvtest::typed;
    auto category = [](const char *code) {
        return [code](Dialog &d) {
            d.lineEdit("Edit54")->setText(QStringLiteral("分类"));
            d.setCode(QStringLiteral("Edit54"), QString::fromLatin1(code));
        };
    };
    auto march = [](Dialog &d) {
        qvtest::tick(d.dateBox("DateTimePicker1"), QDate(2024, 3, 1));
        qvtest::tick(d.dateBox("DateTimePicker2"), QDate(2024, 3, 31));
    };
    QStringList got;
    Tsp_sppdglfind_frm d([&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); });
    qvtest::expectQueryCases(
        d, got,
        {{"nothing: newest first", [](Dialog &) {}, {"KF0003", "KF0002", "KF0001"}},
         {"number", typed("Edit1", "KF0002"), {"KF0002"}},
         {"type", typed("ComboBox1", "按仓库的商品分类盘点"), {"KF0003", "KF0002"}},
         {"a quote typed literally", typed("Edit2", "a'b"), {"KF0001"}},
         {"a typed % is the wildcard", typed("Edit2", "x%y"), {"KF0003", "KF0002"}},
         {"staff", typed("Edit5", "R01"), {"KF0001"}},
         {"staff name", typed("Edit6", "李四"), {"KF0001"}},
         {"approved", typed("ComboBox51", "Y"), {"KF0002"}},
         {"voided", typed("ComboBox2", "Y"), {"KF0003"}},
         {"the category and those below", category("0001"), {"KF0002"}},
         {"one warehouse", typed("ComboBox120", "门店仓"), {"KF0002"}},
         {"warehouse list", typed("ComboBox120", "/门店仓/主仓库/"), {"KF0003", "KF0002", "KF0001"}},
         {"warehouses left out", typed("ComboBox120", "\\主仓库\\"), {"KF0002"}},
         {"March, its last day whole", march, {"KF0002", "KF0001"}}});
    qvtest::expectWarehouseRefused(d, rec(), {"A/", "/A", "\\A"}, QStringLiteral("盘点仓库不规范!"));
}

// The first showing: this month's first and last day, both unticked.
TEST_F(StocktakeDialogsDb, QueryStartsOnThisMonthUnticked)
{
    Tsp_sppdglfind_frm d([](const QString &, const QVariantMap &) {});
    d.show();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(d.objectName(), "sp_sppdglfind_frm");
    EXPECT_EQ(d.dateBox("DateTimePicker1")->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(d.dateBox("DateTimePicker2")->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_FALSE(d.dateBox("DateTimePicker1")->isChecked());
    EXPECT_FALSE(d.dateBox("DateTimePicker2")->isChecked());
}

// --- the Excel import ----------------------------------------------------------------

class StocktakeImport : public StocktakeDialogsDb {
protected:
    const QStringList titles{"商品编号", "商品名称", "库存单位", "盘点数量", "单价", "备注", "条码"};

    /// A stocktake of 主仓库 by goods (no lines filled) or of another type.
    std::unique_ptr<Tsp_sppdgladd_frm> window(const QString &type = qv::stock::kByGoods)
    {
        auto w = addWindow<Tsp_sppdgladd_frm>();
        EXPECT_TRUE(qv::stock::startStocktakeOn(w.get(), {"01", type, {}}, QStringLiteral("主仓库"), {}));
        return w;
    }
    /// 导入 of `w`: the workbook `path`, matched by number (or name), the
    /// price from the sheet or not.
    void import(Tsp_sppdgladd_frm &w, const QString &path, bool priceFromSheet, bool byName = false)
    {
        rec().onModal = [&](QDialog *d) {
            auto *dlg = qobject_cast<Tsp_djdr_sppd_frm *>(d);
            if (!dlg)
                return 0;
            (byName ? dlg->RadioButton2 : dlg->RadioButton1)->setChecked(true);
            dlg->CheckBox2->setChecked(priceFromSheet);
            dlg->Edit20->setText(path);
            dlg->SpeedButton1Click();
            return 0;
        };
        w.lines()->SpeedButton34Click();
        rec().onModal = nullptr;
    }
    /// spbh=kcsl=pdsl=sysl=dj=kcje=pdje=syje=qcje=rkje=bz of every line.
    static QStringList lines(Tsp_sppdgladd_frm &w)
    {
        qv::Dataset *ds = w.lines()->lines();
        QStringList out;
        for (int i = 0; i < ds->recordCount(); ++i) {
            ds->moveTo(i);
            QStringList v{ds->str("spbh")};
            for (const char *f : {"kcsl", "pdsl", "sysl", "dj", "kcje", "pdje", "syje", "qcje", "rkje"})
                v << QString::number(ds->num(QString::fromLatin1(f)));
            v << ds->str("bz");
            out << v.join('=');
        }
        return out;
    }
};

// The lines as the stocktake's own: the book figures of the window's
// warehouse, the count of the sheet, the price by the source (the cost
// price) or from the sheet (an empty cell 0), the difference and amounts;
// a negative count kept; a goods without stock counts against 0.
TEST_F(StocktakeImport, LinesFromTheSheet)
{
    struct Case {
        const char *name;
        bool priceFromSheet;
        bool byName;
        QList<QStringList> rows;
        QStringList expected;
    };
    const Case cases[] = {
        {"system price", false, false,
         {{"G1", "", "", "103", "9", "甲", ""}, {"", "", "", "", "", "", ""}, {"A120", "", "", "-3", "", "", ""}},
         {"G1=100=103=3=2.1=210=216.3=6.3=18=199.5=甲", "A120=0=-3=-3=1=0=-3=-3=0=0="}},
        {"sheet price", true, false,
         {{"G2", "", "", "4", "2", "", ""}, {"G1", "", "", "1", "", "", ""}},
         {"G2=5=4=-1=2=10=8=-2=0=0=", "G1=100=1=-99=0=0=0=0=18=0="}},
        {"by name", false, true, {{"", "雪碧", "", "6", "", "", ""}}, {"G2=5=6=1=1.5=7.5=9=1.5=0=0="}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = window();
        rec().clear();
        import(*w, qvtest::writeBook(m_home + "/counts.xls", titles, c.rows), c.priceFromSheet, c.byName);
        EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
        EXPECT_EQ(lines(*w), c.expected);
    }
}

// The titles in any order; a workbook without 条码 refused; "记录数" ends
// the rows; an .xls workbook read as well.
TEST_F(StocktakeImport, TitlesAndWorkbooks)
{
    auto w = window();
    const QStringList shuffled{"条码", "盘点数量", "商品名称", "单价", "商品编号", "备注", "库存单位"};
    import(*w, qvtest::writeBook(m_home + "/a.xls", shuffled, {{"", "7", "", "", "G2", "", ""}}), false);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    EXPECT_EQ(lines(*w), QStringList{"G2=5=7=2=1.5=7.5=10.5=3=0=0="});

    rec().clear();
    import(*w, qvtest::writeBook(m_home + "/b.xls", titles.mid(0, 6), {{"G1", "", "", "1", "", ""}}), false);
    EXPECT_EQ(rec().texts(), QStringList{"Excel的列不规范!"});
    EXPECT_EQ(w->lines()->lines()->recordCount(), 1);

    rec().clear();
    import(*w,
           qvtest::writeBook(m_home + "/c.xls", titles,
                             {{"G1", "", "", "2", "", "", ""}, {"记录数", "", "", "", "", "", ""},
                              {"G9", "", "", "1", "", "", ""}}),
           false);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    EXPECT_EQ(w->lines()->lines()->recordCount(), 2);

    const QString xls = qvtest::writeXls(m_home + "/d.xls", titles, {{"G1", "", "", "5", "", "", ""}});
    if (xls.isEmpty())
        GTEST_SKIP() << "python3-xlwt missing";
    rec().clear();
    import(*w, xls, false);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    ASSERT_EQ(w->lines()->lines()->recordCount(), 3) << "G1 again on a line of its own";
    w->lines()->lines()->last();
    EXPECT_DOUBLE_EQ(w->lines()->lines()->num("pdsl"), 5);
}

// Every sheet row appends a line after those the window holds, which stay
// as they were: a filled line (G1) and one whose count was typed equal to
// its book figure (G2) keep theirs when the sheet names their goods. The
// same workbook read twice gives two lines per goods; the save refuses the
// second with the goods' number and writes nothing.
TEST_F(StocktakeImport, RowsAppendBesideTheHeldLines)
{
    auto w = window(qv::stock::kWholeWarehouse);
    qv::Dataset *ds = w->lines()->lines();
    ASSERT_EQ(ds->recordCount(), 2);
    ds->moveTo(1);
    ASSERT_EQ(ds->str("spbh"), "G2");
    ds->edit();
    ds->setValue("pdsl", 5);
    ds->post();
    const QStringList held = lines(*w);
    ASSERT_EQ(held, (QStringList{"G1=100=100=0=2.1=210=210=0=18=199.5=", "G2=5=5=0=1.5=7.5=7.5=0=0=0="}));

    const QString book = qvtest::writeBook(m_home + "/counts.xls", titles,
                                           {{"G1", "", "", "1", "", "", ""},
                                            {"G2", "", "", "2", "", "", ""},
                                            {"A120", "", "", "3", "", "", ""}});
    const QStringList appended{"G1=100=1=-99=2.1=210=2.1=-207.9=18=199.5=", "G2=5=2=-3=1.5=7.5=3=-4.5=0=0=",
                               "A120=0=3=3=1=0=3=3=0=0="};
    rec().clear();
    import(*w, book, false);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    EXPECT_EQ(lines(*w), held + appended);

    rec().clear();
    import(*w, book, false);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    EXPECT_EQ(lines(*w), held + appended + appended);

    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{"网格中的商品编号G1重复,请删除后再保存!"});
    EXPECT_EQ(value("select count(*) from sp_sppdb"), "0");
}

// A refused row ends the run with its message and removes the lines the
// run appended; the lines held before it stay as they were.
TEST_F(StocktakeImport, ARefusedRowUndoesTheRun)
{
    struct Case {
        const char *name;
        QStringList bad;
        const char *message;
    };
    const Case cases[] = {
        {"count no number", {"G1", "", "", "x", "", "", ""}, "Excel表的第12行:盘点数量不是小数类型!"},
        {"price no number", {"G1", "", "", "1", "y", "", ""}, "Excel表的第12行:单价不是小数类型!"},
        {"negative price", {"G1", "", "", "1", "-1", "", ""}, "Excel表的第12行:单价不能小于零!"},
        {"unknown goods", {"G9", "", "", "1", "", "", ""},
         "Excel表的第12行:商品信息中没有商品编号为:G9的信息,请先将它加入到商品信息界面中!"},
        {"no number", {"", "可乐", "", "1", "", "", ""}, "Excel表的第12行的商品编号不能为空!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = window();
        import(*w, qvtest::writeBook(m_home + "/before.xls", titles,
                                     {{"G2", "", "", "1", "", "", ""}, {"G1", "", "", "7", "", "", ""}}),
               true);
        ASSERT_EQ(w->lines()->lines()->recordCount(), 2);
        QList<QStringList> rows;
        for (int i = 0; i < 10; ++i)
            rows << QStringList{"G1", "", "", QString::number(i), "", "", ""};
        rows << c.bad;
        rec().clear();
        import(*w, qvtest::writeBook(m_home + "/counts.xls", titles, rows), true);
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(lines(*w), (QStringList{"G2=5=1=-4=0=0=0=0=0=0=", "G1=100=7=-93=0=0=0=0=18=0="}));
    }
}

// The template in the program folder carries the titles the import requires.
TEST(StocktakeImportTemplate, CarriesTheTitles)
{
    const QStringList titles = qvtest::templateTitles("商品盘点单.xls");
    EXPECT_EQ(titles, qv::stock::stocktakeFamily().import.titles);
    EXPECT_TRUE(qv::stock::stocktakeFamily().import.templateFile == QStringLiteral("商品盘点单.xls"));
}

} // namespace
