// The goods import: workbooks in, sp_spb rows out, all or nothing.
#include "goods_fixture.h"

#include "goods/sp_spdr.h"
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "support/crafted_imports.h"
#include "support/peak_memory.h"
#include "support/sheets.h"
#include "support/ui.h"
#include "shell/cur_sz.h"

#include "partners/register_numbering.h"
#include "shell/sp_jdt.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSqlRecord>
#include <QToolButton>

#include <ctime>

namespace {

const QStringList kTitles{"商品编号", "商品名称", "商品规格", "分类名称", "库存单位", "成本价", "进价", "报价",
                          "最低报价", "批发价", "零售价", "折扣(0到1)", "不打折", "不积分", "条码", "商品描述",
                          "备注", "库存上限", "库存下限", "合理库存量", "默认供应商编号", "默认供应商名称"};

using Cells = QMap<QString, QString>;

/// A sheet row in template column order from "title=value" pairs.
QStringList sheetRow(const Cells &cells)
{
    QStringList row;
    for (const QString &t : kTitles)
        row << cells.value(t);
    return row;
}

class GoodsImportTest : public GoodsFixture {
protected:
    void SetUp() override
    {
        GoodsFixture::SetUp();
        goodsRows();
    }

    QString book(const QList<QStringList> &cells, const QString &name = QStringLiteral("goods.xls"))
    {
        const QString path = m_home + QLatin1Char('/') + name;
        qv::XlsWriter w(path);
        for (int r = 0; r < cells.size(); ++r)
            for (int c = 0; c < cells[r].size(); ++c)
                if (!cells[r][c].isEmpty())
                    w.writeString(r, c, cells[r][c]);
        EXPECT_TRUE(w.save()) << w.error().toStdString();
        return path;
    }

    /// Runs the import of `path` into the list rows with the duplicate option as given.
    /// Runs one import of `path`; the sheet rows it looked at.
    int import(const QString &path, bool duplicateOption = true)
    {
        Tsp_spdr_frm dlg;
        dlg.ADOQuery_gd_temp = &rows;
        dlg.CheckBox2->setChecked(duplicateOption);
        dlg.Edit20->setText(path);
        dlg.SpeedButton1Click();
        return dlg.rowsWalked();
    }

    QStringList select(const QString &sql) { return qvtest::rowsOf(db(), sql); }
};

TEST_F(GoodsImportTest, WritesTheGoodsRowsWithLookupsRoundingAndFixedValues)
{
    // columns in another order, an extra column, and the count row of a grid export ending the data
    QStringList titles = kTitles;
    std::reverse(titles.begin(), titles.end());
    titles.insert(3, "多余");
    auto row = [&titles](const Cells &cells) {
        QStringList out;
        for (const QString &t : titles)
            out << cells.value(t);
        return out;
    };
    const QString path = book(
        {titles,
         row({{"商品编号", "X1"}, {"商品名称", "可乐"}, {"商品规格", "330ml"}, {"分类名称", "饮料"}, {"库存单位", "个"},
              {"成本价", "1.005"}, {"进价", "2"}, {"零售价", "3.456"}, {"折扣(0到1)", "0.855"}, {"不打折", "y"},
              {"不积分", "n"}, {"条码", "690001"}, {"商品描述", "罐装"}, {"备注", "夏季"}, {"库存上限", "0"},
              {"库存下限", "50"}, {"合理库存量", "12.345"}, {"默认供应商编号", "G01"}, {"默认供应商名称", "别的名字"},
              {"多余", "x"}}),
         row({}),
         row({{"商品名称", "雪碧"}, {"库存单位", "箱"}, {"条码", "690001"}, {"库存上限", "100"}, {"库存下限", "100"},
              {"默认供应商名称", "别的名字"}})});
    import(path);
    // automatic numbering ignores the sheet's numbers and says which the goods got
    EXPECT_EQ(rec().texts(),
              QStringList{"数据导入成功!\n商品编号为自动编号,Excel表中的商品编号没有使用,新商品的编号如下:\nX1 → SP0001"});
    // same barcode twice is allowed
    EXPECT_EQ(select("select spbh, spmc, spgg, spflbh, spflmc, spdwmc, spcbj::text, spjj::text, spbj::text, spzdbj::text, "
                     "sppfj::text, spsj::text, coalesce(spzk::text, '-'), spbdz, spbjf, sptxm, spms, spbz, spkcsx::text, "
                     "spkcxx::text, sphlkcl::text, mrgysbh, "
                     "mrgysmc, spty, cj_rbh, cj_rxm, xg_rbh, xg_rxm, cj_rq = xg_rq from sp_spb order by spbh"),
              (QStringList{"SP0001=可乐=330ml=00000001=饮料=个=1.01=2=0=0=0=3.46=0.855=Y=N=690001=罐装=夏季=0=50=12.35=G01="
                           "供应商甲=N=00001=张三=00001=张三=true",
                           "SP0002=雪碧====箱=0=0=0=0=0=0=-=N=N=690001===100=100=0===N=00001=张三=00001=张三=true"}));
    EXPECT_EQ(select("select count(distinct cj_rq) from sp_spb"), QStringList{"1"});
    EXPECT_EQ(select("select lsh from sp_lsh where dh = 'SPBH'"), QStringList{"2"});
    // only the goods row: no units, barcodes or links
    EXPECT_EQ(count("sp_sp_dwb") + count("sp_sp_sptxmb") + count("sp_sp_khb") + count("sp_sp_gysb"), 0);
    // the list shows the new goods at once
    EXPECT_EQ(rows.recordCount(), 2);

    // a sheet's count row in column 1 ends the data
    rec().clear();
    cur_sz.spbh = 0;
    import(book({kTitles, sheetRow({{"商品编号", "M1"}, {"商品名称", "芬达"}, {"库存单位", "KG"}}),
                 sheetRow({{"商品编号", "记录数"}, {"商品名称", "1"}}),
                 sheetRow({{"商品编号", "M2"}, {"商品名称", "不读"}})}));
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    EXPECT_EQ(select("select spbh, spdwmc from sp_spb where spbh like 'M%'"), QStringList{"M1=KG"});
}

// The closing message names the goods numbers drawn for the sheet's
// numbers (a row without one, or whose number came out the same, is not
// named), the first ten of a longer list.
TEST_F(GoodsImportTest, DrawnNumbersNamedInTheClosingMessage)
{
    const QString head = "数据导入成功!\n商品编号为自动编号,Excel表中的商品编号没有使用,新商品的编号如下:";
    import(book({kTitles, sheetRow({{"商品编号", "10001"}, {"商品名称", "甲"}, {"库存单位", "个"}}),
                 sheetRow({{"商品名称", "乙"}, {"库存单位", "个"}}),
                 sheetRow({{"商品编号", "SP0003"}, {"商品名称", "丙"}, {"库存单位", "个"}}),
                 sheetRow({{"商品编号", "10002"}, {"商品名称", "丁"}, {"库存单位", "个"}})}));
    EXPECT_EQ(rec().texts(), QStringList{head + "\n10001 → SP0001\n10002 → SP0004"});

    rec().clear();
    QList<QStringList> sheet{kTitles};
    for (int i = 1; i <= 12; ++i)
        sheet << sheetRow({{"商品编号", QString::number(20000 + i)}, {"商品名称", "货" + QString::number(i)}, {"库存单位", "个"}});
    import(book(sheet, "long.xls"));
    QString expected = head;
    for (int i = 1; i <= 10; ++i)
        expected += QString("\n%1 → SP%2").arg(20000 + i).arg(4 + i, 4, 10, QChar('0'));
    EXPECT_EQ(rec().texts(), QStringList{expected + "\n……共12个商品"});

    // typed numbers are used as they stand: nothing to name
    rec().clear();
    cur_sz.spbh = 0;
    import(book({kTitles, sheetRow({{"商品编号", "10001"}, {"商品名称", "戊"}, {"库存单位", "个"}})}, "manual.xls"));
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    EXPECT_EQ(select("select spmc from sp_spb where spbh = '10001'"), QStringList{"戊"});
}

TEST_F(GoodsImportTest, RefusedRowNamesItsSheetRowAndStoresNothing)
{
    qv::execScript(db(), "insert into sp_spb (spbh, spmc, spdwmc) values ('OLD1', '旧货', '个')");
    const QString n = "Excel第3行:商品名称为:乙";
    // a name and a second value each as long as their columns take: the
    // sentence around them stays whole
    const QString name100(100, QChar(0x540D)), category100(100, QChar(0x7C7B)), unit100(100, QChar(0x5355));
    const QString supplier100(100, QLatin1Char('G'));
    const QString n100 = "Excel第3行:商品名称为:" + name100;
    const struct {
        bool manual;
        Cells cells;
        QString message;
    } cases[] = {
        {true, {{"商品编号", ""}}, n + "的商品编号不能为空!"},
        {true, {{"商品编号", "old1"}}, "Excel第3行:系统已经存在一个商品编号为:old1的信息了!"},
        {true, {{"商品编号", "A1"}}, "Excel第3行:系统已经存在一个商品编号为:A1的信息了!"}, // the sheet's first row
        {true, {{"商品编号", "a/b"}}, n + "的商品编号不能含有/或\\,也不能是.或..!"},
        {true, {{"商品编号", "B1"}, {"商品名称", ""}, {"条码", "1"}}, "Excel第3行:商品编号为:B1的商品名称不能为空!"},
        {false, {{"分类名称", "零食"}, {"库存单位", ""}}, n + "的分类名称:零食不存在,请先将此分类名称加到商品分类信息界面中去!"},
        {false, {{"库存单位", ""}, {"成本价", "-1"}}, n + "的库存单位不能为空!"},
        {false, {{"库存单位", "瓶"}}, n + "的库存单位:瓶不存在,请先将此库存单位加到商品单位信息界面中去!"},
        {false, {{"成本价", "-0.01"}}, n + "的成本价不能小于零!"},
        {false, {{"进价", "abc"}, {"成本价", "1"}}, n + "的进价不是小数类型!"},
        {false, {{"报价", "-1"}}, n + "的报价不能小于零!"},
        {false, {{"最低报价", "1元"}}, n + "的最低报价不是小数类型!"},
        {false, {{"批发价", "-2"}, {"零售价", "x"}}, n + "的批发价不能小于零!"},
        {false, {{"零售价", "x"}, {"库存上限", "-1"}}, n + "的零售价不是小数类型!"},
        {false, {{"库存上限", "-1"}}, n + "的库存上限不能小于零!"},
        {false, {{"库存下限", "多"}}, n + "的库存下限不是小数类型!"},
        {false, {{"库存上限", "10"}, {"库存下限", "50"}}, n + "的库存下限不能大于库存上限!"},
        {false, {{"合理库存量", "-0.5"}}, n + "的合理库存量不能小于零!"},
        {false, {{"合理库存量", "?"}}, n + "的合理库存量不是小数类型!"},
        {false, {{"默认供应商编号", "G99"}}, n + "的默认供应商编号:G99不存在,请先将此供应商编号加到往来单位信息界面中去!"},
        {false, {{"折扣(0到1)", "-0.1"}}, n + "的折扣(0到1)不能小于零!"},
        {false, {{"折扣(0到1)", "1.5"}}, n + "的折扣(0到1)不能大于1!"},
        {false, {{"折扣(0到1)", "九折"}}, n + "的折扣(0到1)不是小数类型!"},
        {false, {{"不打折", "是"}, {"不积分", "x"}}, n + "的不打折不正确,只能填写Y或N!"},
        {false, {{"不积分", "x"}}, n + "的不积分不正确,只能填写Y或N!"},
        {false, {{"商品名称", name100}, {"分类名称", category100}},
         n100 + "的分类名称:" + category100 + "不存在,请先将此分类名称加到商品分类信息界面中去!"},
        {false, {{"商品名称", name100}, {"库存单位", unit100}},
         n100 + "的库存单位:" + unit100 + "不存在,请先将此库存单位加到商品单位信息界面中去!"},
        {false, {{"商品名称", name100}, {"默认供应商编号", supplier100}},
         n100 + "的默认供应商编号:" + supplier100 + "不存在,请先将此供应商编号加到往来单位信息界面中去!"},
    };
    for (const auto &c : cases) {
        rec().clear();
        cur_sz.spbh = c.manual ? 0 : 1;
        Cells bad{{"商品编号", "B1"}, {"商品名称", "乙"}, {"库存单位", "个"}};
        for (auto it = c.cells.cbegin(); it != c.cells.cend(); ++it)
            bad.insert(it.key(), it.value());
        import(book({kTitles, sheetRow({{"商品编号", "A1"}, {"商品名称", "甲"}, {"库存单位", "个"}}), sheetRow(bad)}));
        EXPECT_EQ(rec().texts(), QStringList{c.message}) << c.message.toStdString();
        EXPECT_EQ(select("select spbh from sp_spb"), QStringList{"OLD1"});
        EXPECT_EQ(rows.recordCount(), 1) << c.message.toStdString();
    }
    // the first row drew a number in automatic runs; the rollback took it back
    EXPECT_EQ(select("select count(*) from sp_lsh where dh = 'SPBH' and lsh <> '0'"), QStringList{"0"});
}

TEST_F(GoodsImportTest, DuplicateNameQuestion)
{
    qv::execScript(db(), "insert into sp_spb (spbh, spmc, spdwmc) values ('OLD1', '可乐', '个')");
    const QString question = "系统已经存在一个商品名称为:可乐的信息了,系统将省略这条商品信息,确定吗?";
    const QString sheet = book({kTitles, sheetRow({{"商品名称", "可乐"}, {"库存单位", "个"}}),
                                sheetRow({{"商品名称", "可乐"}, {"库存单位", "箱"}})});
    // Yes skips the row, No imports it under the same name
    rec().answers = {true, false};
    import(sheet);
    EXPECT_EQ(rec().texts(), (QStringList{question, question, "数据导入成功!"}));
    EXPECT_EQ(select("select spbh, spdwmc from sp_spb where spmc = '可乐' order by spbh"),
              (QStringList{"OLD1=个", "SP0001=箱"}));

    // without the option nothing is asked; the sheet's own repeat is no question either
    rec().clear();
    import(sheet, false);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    EXPECT_EQ(select("select count(*) from sp_spb where spmc = '可乐'"), QStringList{"4"});

    // within one sheet the second row sees the first, already written in the run
    rec().clear();
    rec().answers = {true};
    import(book({kTitles, sheetRow({{"商品名称", "新品"}, {"库存单位", "个"}}),
                 sheetRow({{"商品名称", "新品"}, {"库存单位", "个"}})}));
    EXPECT_EQ(rec().texts(), (QStringList{"系统已经存在一个商品名称为:新品的信息了,系统将省略这条商品信息,确定吗?",
                                          "数据导入成功!"}));
    EXPECT_EQ(select("select count(*) from sp_spb where spmc = '新品'"), QStringList{"1"});
}

// A catalogue of thousands of goods with automatic numbers imports at a
// steady rate: the numbers of the run cost one write of the counter at the
// commit, not one a row (each write leaving a row version that every later
// draw of the run walked through).
TEST_F(GoodsImportTest, AutomaticNumbersCostOneCounterWriteWhateverTheRows)
{
    constexpr int kRows = 2000;
    constexpr int kPart = 400;
    QList<QStringList> sheet{kTitles};
    for (int i = 1; i <= kRows; ++i)
        sheet << sheetRow({{"商品名称", QStringLiteral("货品%1").arg(i)}, {"库存单位", "个"}, {"零售价", "2.5"}});
    const QString path = book(sheet, "catalogue.xls");
    const QString counterWrites = "select coalesce(sum(n_tup_upd), 0) from pg_stat_xact_user_tables where relname = 'sp_lsh'";
    QList<int> writes;
    QList<qint64> at; // when each row was written
    QElapsedTimer clock;
    clock.start();
    Tsp_spdr_frm dlg;
    dlg.ADOQuery_gd_temp = &rows;
    dlg.Edit20->setText(path);
    dlg.afterRow = [&](int row) {
        at << clock.nsecsElapsed();
        // the import's own transaction, on its connection (the backend's
        // statistics not yet reported: counted from the first row)
        if (row == 2 || row == kRows + 1)
            writes << qv::scalar(qv::conn(), counterWrites).toInt();
    };
    dlg.SpeedButton1Click();
    ASSERT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    ASSERT_EQ(at.size(), kRows);
    // no write of the counter while the rows go on (the old draw wrote it once a row)
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[1] - writes[0], 0);
    EXPECT_EQ(select("select lsh, zhdh from sp_lsh where dh = 'SPBH'"), QStringList{"2000=SP2000"});
    EXPECT_EQ(select("select count(*), min(spbh), max(spbh), count(distinct spbh) from sp_spb"),
              QStringList{"2000=SP0001=SP2000=2000"});
    // the last rows take no longer than the first, within a wide margin
    const double first = double(at[kPart] - at[0]);
    const double last = double(at[kRows - 1] - at[kRows - 1 - kPart]);
    EXPECT_LT(last, 3 * first) << "first " << first / 1e6 << " ms, last " << last / 1e6 << " ms";

    // the next goods saved elsewhere takes the number after the run's last
    EXPECT_EQ(qv::goodsNumbering().draw(), QStringLiteral("SP2001"));
}

// A sheet imported again asks one question a duplicate: a row passed over
// steps the bar like any other, and 中断 in the question ends the run as the
// progress window's 中断 does: nothing more asked, nothing of the run kept,
// the counter as before.
TEST_F(GoodsImportTest, DuplicateRunEndedFromItsQuestion)
{
    const QStringList names{"甲", "乙", "丙", "丁"};
    QList<QStringList> first{kTitles};
    for (const QString &n : names)
        first << sheetRow({{"商品名称", n}, {"库存单位", "个"}});
    import(book(first, "first.xls"));
    ASSERT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    auto question = [](const QString &name) {
        return "系统已经存在一个商品名称为:" + name + "的信息了,系统将省略这条商品信息,确定吗?";
    };

    // two passed over, then a new one: the bar stood at 2 when it was written
    rec().clear();
    int barAtNew = -1;
    {
        Tsp_spdr_frm dlg;
        dlg.ADOQuery_gd_temp = &rows;
        dlg.Edit20->setText(book({kTitles, sheetRow({{"商品名称", "甲"}, {"库存单位", "个"}}),
                                  sheetRow({{"商品名称", "乙"}, {"库存单位", "个"}}),
                                  sheetRow({{"商品名称", "新一"}, {"库存单位", "个"}})},
                                 "again.xls"));
        dlg.afterRow = [&barAtNew](int) { barAtNew = sp_jdt_frm ? sp_jdt_frm->stepsDone : -2; };
        dlg.SpeedButton1Click();
    }
    EXPECT_EQ(rec().texts(), (QStringList{question("甲"), question("乙"), "数据导入成功!"}));
    EXPECT_EQ(barAtNew, 2);

    // the whole sheet again with a new row first: 是 for 甲, 中断 for 乙
    rec().clear();
    const QStringList before = select("select spbh, spmc from sp_spb order by spbh");
    const QStringList counter = select("select lsh, zhdh from sp_lsh where dh = 'SPBH'");
    QList<QStringList> again{kTitles, sheetRow({{"商品名称", "新二"}, {"库存单位", "个"}})};
    again += first.mid(1);
    rec().runAnswers = {qv::RunAnswer::Yes, qv::RunAnswer::Stop};
    import(book(again, "again2.xls"));
    EXPECT_EQ(rec().texts(), (QStringList{question("甲"), question("乙")}));
    EXPECT_EQ(select("select spbh, spmc from sp_spb order by spbh"), before);
    EXPECT_EQ(select("select lsh, zhdh from sp_lsh where dh = 'SPBH'"), counter);
    EXPECT_EQ(counter, QStringList{"5=SP0005"});
    EXPECT_EQ(rows.recordCount(), before.size()) << "the list shows what is stored";
}

// The workbook is read inside the progress window: 中断 there ends the run
// before any row, with no message and nothing written.
TEST_F(GoodsImportTest, StopWhileReadingImportsNothing)
{
    QList<QStringList> sheet{kTitles};
    for (int i = 1; i <= 50; ++i)
        sheet << sheetRow({{"商品名称", QStringLiteral("货品%1").arg(i)}, {"库存单位", "个"}});
    const QString path = book(sheet, "read.xls");
    QString shown = "no progress window";
    qvtest::OnProgressShown press([&shown] {
        shown = sp_jdt_frm->Label1->text();
        sp_jdt_frm->SpeedButton2->click();
    });
    int written = 0;
    Tsp_spdr_frm dlg;
    dlg.ADOQuery_gd_temp = &rows;
    dlg.Edit20->setText(path);
    dlg.afterRow = [&written](int) { ++written; };
    dlg.SpeedButton1Click();
    EXPECT_EQ(shown, qv::kReadingText);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(count("sp_spb"), 0);
    EXPECT_EQ(select("select count(*) from sp_lsh where dh = 'SPBH' and lsh <> '0'"), QStringList{"0"});
    EXPECT_EQ(sp_jdt_frm, nullptr);
}

TEST_F(GoodsImportTest, ListButtonOpensTheDialogOnTheListRowsAndFreesIt)
{
    const QString path = book({kTitles, sheetRow({{"商品名称", "雪碧"}, {"库存单位", "个"}})});
    QString caption, memo;
    rec().onModal = [&](QDialog *d) {
        auto *dlg = qobject_cast<Tsp_spdr_frm *>(d);
        if (!dlg) {
            ADD_FAILURE() << "not the goods import";
            return 0;
        }
        EXPECT_EQ(dlg, sp_spdr_frm);
        caption = dlg->windowTitle();
        memo = dlg->Memo1->toPlainText();
        EXPECT_TRUE(dlg->CheckBox2->isChecked());
        EXPECT_EQ(dlg->CheckBox2->text(), QStringLiteral("名称重复提示"));
        dlg->Edit20->setText(path);
        dlg->SpeedButton1->click();
        return 0;
    };
    Tsp_spdr_frm::execute(&rows, nullptr);
    EXPECT_EQ(sp_spdr_frm, nullptr);
    EXPECT_EQ(caption, QStringLiteral("导入商品信息"));
    EXPECT_TRUE(memo.contains("商品信息.xls")) << memo.toStdString();
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.str("spmc"), QStringLiteral("雪碧"));
}

// Every crafted workbook offered to 商品信息 → 导入: the reader's refusal through
// the error display, or, for a sheet that reads, what the table says an import
// says of it (nothing for one cell at XFD1048576; "数据导入成功!" and nothing
// imported for the titles over it, the run stepping from the titles to that
// one row); within seconds of work (not minutes) and a bounded peak, the
// goods as they were.
TEST_F(GoodsImportTest, CraftedWorkbooksLeaveTheGoodsAsTheyWere)
{
    qv::execScript(db(), "insert into sp_spb (spbh, spmc, spdwmc) values ('OLD1', '旧货', '个')");
    rows.refresh();
    const QStringList before = select("select spbh, spmc from sp_spb order by spbh");
    const QString path = m_home + QStringLiteral("/crafted.xls");
    qvtest::expectCraftedImportsAnswer(path, rec(), [this](const QString &p) { return import(p); },
                                       [&] { EXPECT_EQ(select("select spbh, spmc from sp_spb order by spbh"), before);
                                           EXPECT_EQ(rows.recordCount(), 1); });
}

TEST_F(GoodsImportTest, ReadsXlsWorkbooksWithNumberCells)
{
    const QString path = m_home + "/goods.xls";
    const QString script = QStringLiteral(
        "import sys, xlwt\n"
        "wb = xlwt.Workbook(encoding='utf-8')\n"
        "ws = wb.add_sheet('Sheet1')\n"
        "for c, t in enumerate(sys.argv[2].split(',')): ws.write(0, c, t)\n"
        "ws.write(1, 0, 1001); ws.write(1, 1, '橙汁'); ws.write(1, 4, '箱'); ws.write(1, 5, 12.345)\n"
        "ws.write(1, 11, 0.9); ws.write(1, 14, 6901234567890)\n"
        "wb.save(sys.argv[1])\n");
    QProcess p;
    p.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-c", script, path, kTitles.join(',')});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        GTEST_SKIP() << "python3-xlwt missing: " << p.readAllStandardError().toStdString();
    cur_sz.spbh = 0;
    import(path);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    EXPECT_EQ(select("select spbh, spmc, spdwmc, spcbj::text, spzk::text, sptxm from sp_spb"),
              QStringList{"1001=橙汁=箱=12.35=0.9=6901234567890"});
}

TEST(GoodsImportTemplate, CarriesTheTitlesTheImportRequires)
{
    // written at build time into the program folder's excel/
    EXPECT_EQ(qvtest::templateTitles("商品信息.xls"), kTitles);
}

} // namespace
