// The main window's report services against a real account set: loading a
// key's template, the alias rule, named texts, the save dialog, restoring the
// initial template, and a real query printed through a stored template.
#include "platform/db/scripts.h"
#include "platform/excel/workbook_reader.h"
#include "platform/report/report_designer.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_render.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"
#include "shell/sp_reportsave.h"
#include "support/harness.h"
#include "support/ui.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QToolButton>

using namespace qv;

namespace {

// Exercises ReportHost from loading a template by its key through printing, designing, saving and
// restoring it. A key's row in sp_reportb holds the template in use in zdybb and the initial one,
// which a restore copies back, in mrbb; a key without a row gets a sample page. Saving takes its
// key and caption from the globals design_report_id and design_report_caption, which must be set
// first. Dialogs do not wait for anyone: rec().onModal plays the operator and rec() collects the
// messages. Later tests put older templates into the table and run the upgrade scripts over them
// again.
const QString kLoadError = QStringLiteral("查询报表时出现错误,可能是数据库连接中断引起的!");
// Differs from kLoadError by a single character, so the tests can tell the two apart: this one
// follows a row that was found but holds no readable template, kLoadError a query that failed.
const QString kReadError = QStringLiteral("查询报表出现错误,可能是数据库连接中断引起的!");

// Counts the page objects in the raw bytes of the file. The character after /Page must not be an
// s, which keeps the /Pages tree node out of the count. Latin-1 turns each byte into one
// character, so binary streams do no harm. An unreadable file gives -1, which matches no expected
// count.
int pdfPages(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

/// A template for the lines of a purchase document.
ReportTemplate documentTemplate(const QString &titleText)
{
    // Rectangles are in millimetres, relative to their band. Without a mask the text is printed as
    // it comes.
    auto text = [](const QString &name, const QRectF &r, const QString &t, const QString &mask = QString()) {
        ReportObject o;
        o.name = name;
        o.rect = r;
        o.text = t;
        o.format = mask;
        return o;
    };
    ReportTemplate t;
    ReportBand title;
    title.type = BandType::ReportTitle;
    title.name = "ReportTitle1";
    title.height = 20;
    title.objects = {text("YMemo100", {0, 0, 190, 8}, QString()), text("Title", {0, 8, 190, 6}, titleText),
                     text("DocNo", {0, 14, 95, 6}, QStringLiteral("单号:[主.\"单据编号\"]")),
                     text("YMemo18", {95, 14, 95, 6}, QStringLiteral("制单人"))};
    ReportBand data;
    data.type = BandType::Data;
    data.name = "DetailData1";
    // The placeholders below use the aliases of the bound columns, not their field names, so a
    // load that sets up other aliases would leave them without a match.
    data.dataset = QStringLiteral("明细");
    data.height = 7;
    data.objects = {text("Code", {0, 0, 40, 7}, QStringLiteral("[编号]")),
                    text("Name", {40, 0, 80, 7}, QStringLiteral("[名称]")),
                    text("Amount", {120, 0, 40, 7}, QStringLiteral("[金额]"), "0.00")};
    ReportBand summary;
    summary.type = BandType::Summary;
    summary.name = "Summary1";
    summary.height = 7;
    // The sum is printed under the same mask as the lines: for the fixture's rows 1.5 + 2.25 gives
    // 3.75.
    summary.objects = {text("Total", {120, 0, 40, 7}, QStringLiteral("[SUM(金额)]"), "0.00"),
                       text("YMemo88", {0, 0, 120, 7}, QString())};
    ReportBand footer;
    footer.type = BandType::PageFooter;
    footer.name = "PageFooter1";
    footer.height = 6;
    footer.objects = {text("PageNo", {0, 0, 190, 6}, QStringLiteral("第[PAGE#]页 共[TOTALPAGES#]页"))};
    t.bands = {title, data, summary, footer};
    return t;
}

// Gives each test a host, a signed-in operator, a company name and two bound lines. The model
// belongs to mainWindow, which is declared before the host and so outlives it.
class ReportServices : public qvtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        host = std::make_unique<ReportHost>(&mainWindow);
        cur_user = {QStringLiteral("00001"), QStringLiteral("张三"), QString()};
        cur_company.gsmc = QStringLiteral("测试商贸公司");
        lines = new QStandardItemModel(0, 3, &mainWindow);
        lines->setHorizontalHeaderLabels({"spbh", "spmc", "je"});
        for (const QVariantList &row : QList<QVariantList>{{"P01", QStringLiteral("螺丝"), 1.5},
                                                           {"P02", QStringLiteral("螺母"), 2.25}}) {
            QList<QStandardItem *> items;
            for (const QVariant &v : row) {
                auto *it = new QStandardItem;
                // Setting the variant under EditRole keeps the amount a number; an item made from
                // text would hand the report a string.
                it->setData(v, Qt::EditRole);
                items << it;
            }
            lines->appendRow(items);
        }
    }
    void TearDown() override
    {
        // These globals outlive the test. A key left behind would let a later test's designer save
        // write a row where it expects nothing to happen.
        design_report_id.clear();
        design_report_caption.clear();
        // The host goes before the base class takes the database down.
        host.reset();
        DbTest::TearDown();
    }

    // Puts exactly one row in place for the key, with no creator fields. The key is also written
    // as the caption, so a proper caption found later must come from a save.
    void storeTemplate(const QString &key, const QByteArray &current, const QByteArray &initial)
    {
        // replaces a shipped template of the same key
        exec(db(), "delete from sp_reportb where bbbh = :k", {{"k", key}});
        exec(db(),
             "insert into sp_reportb (bbbh, bbmc, zdybb, mrbb) values (:k, :k, :z, :m)",
             {{"k", key}, {"z", current}, {"m", initial}});
    }
    // Returns the columns by field name, or an empty map when the key has no row; tests use the
    // empty map to show that nothing was saved.
    QVariantMap row(const QString &key)
    {
        QSqlQuery q = exec(db(), "select bbbh, bbmc, zdybb, mrbb, cj_rbh, cj_rxm, cj_rq from sp_reportb where bbbh = :k",
                           {{"k", key}});
        QVariantMap m;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i), q.value(i));
        return m;
    }
    // Binds only the lines, to the first dataset. Mode N names the columns by the three labels
    // given here, mode Y by the titles in `grid`. False means that the load failed and has already
    // shown its message.
    bool load(const QString &key, const QString &mode = "N", const GridColumns &grid = {})
    {
        return host->report_LoadFromFile(host->frxReport1, host->frxDBDataset1, key, mode,
                                         {lines, {}, {QStringLiteral("编号"), QStringLiteral("名称"),
                                                      QStringLiteral("金额")}},
                                         grid);
    }

    QWidget mainWindow;
    std::unique_ptr<ReportHost> host;
    QStandardItemModel *lines = nullptr;
};

TEST_F(ReportServices, LoadsTheKeysTemplateOrTheSamplePageOfTheRows)
{
    // no row: the sample page, built from the bound lines
    ASSERT_TRUE(load("sp_none_frm"));
    // A missing row is no error: the load succeeds and the sample page still prints the bound
    // lines.
    EXPECT_TRUE(host->frxReport1->isSample());
    EXPECT_NE(host->frxReport1->findObject("YMemo100"), nullptr);
    EXPECT_TRUE(host->frxReport1->prepare().texts().contains(QStringLiteral("螺母")));

    storeTemplate("sp_cgjhgl_frm", documentTemplate("采购进货单").toBytes(), QByteArray());
    ASSERT_TRUE(load("SP_CGJHGL_FRM")); // keys compare without case
    EXPECT_FALSE(host->frxReport1->isSample());
    EXPECT_EQ(host->frxReport1->findObject("Title")->text, QStringLiteral("采购进货单"));
    // a key without a row prints the sample page of its own rows, never the
    // template another window loaded before
    ASSERT_TRUE(load("sp_other_frm"));
    EXPECT_TRUE(host->frxReport1->isSample());
    EXPECT_EQ(host->frxReport1->findObject("Title"), nullptr);
    EXPECT_TRUE(host->frxReport1->prepare().texts().contains(QStringLiteral("螺母")));
    // the datasets not handed in are switched off
    EXPECT_TRUE(host->frxDBDataset1->isEnabled());
    EXPECT_FALSE(host->frxDBDataset2->isEnabled());
    EXPECT_FALSE(host->frxDBDataset3->isEnabled());
    EXPECT_TRUE(rec().messages.isEmpty());
}

TEST_F(ReportServices, AliasesComeFromGridTitlesOrFieldLabels)
{
    // The je column is titled 名称 here although its label is 金额, so the result shows which source
    // was used. The blank title of spmc drops that column from the aliases instead of falling back
    // to its label.
    const GridColumns grid = {{"spbh", QStringLiteral("编号")}, {"spmc", QStringLiteral("  ")},
                              {"je", QStringLiteral("名称")}};
    ASSERT_TRUE(load("k", "y", grid)); // letter case of the flag does not matter
    EXPECT_EQ(host->frxDBDataset1->fieldAliases(),
              (QStringList{QStringLiteral("spbh=编号"), QStringLiteral("je=名称")}));
    // titles are kept untrimmed
    ASSERT_TRUE(load("k", "Y", {{"spbh", QStringLiteral(" 编号 ")}, {"spmc", QString()}}));
    EXPECT_EQ(host->frxDBDataset1->fieldAliases(), QStringList{QStringLiteral("spbh= 编号 ")});

    // With N the grid is ignored even though it is handed in, and all three labels are used.
    ASSERT_TRUE(load("k", "N", grid));
    EXPECT_EQ(host->frxDBDataset1->fieldAliases(),
              (QStringList{QStringLiteral("spbh=编号"), QStringLiteral("spmc=名称"), QStringLiteral("je=金额")}));
}

TEST_F(ReportServices, NamedTextsAndVisibilityIgnoreMissingObjects)
{
    storeTemplate("k", documentTemplate("T").toBytes(), QByteArray());
    ASSERT_TRUE(load("k"));
    Report *r = host->frxReport1;
    // A field binding is set first so that the next step has something to clear: a fixed text must
    // replace the binding, or the column's value would go on printing.
    r->findObject("Amount")->field = QStringLiteral("金额");
    host->report_savetext(r, "Amount", QStringLiteral("固定"));
    EXPECT_TRUE(r->findObject("Amount")->field.isEmpty()); // no longer prints a field
    EXPECT_EQ(r->findObject("Amount")->text, QStringLiteral("固定"));
    host->report_visibled(r, "Title", false);
    EXPECT_FALSE(r->findObject("Title")->visible);
    host->report_visibled(r, "Summary1", false); // bands too

    // A copy taken before three calls that must change nothing: two with an unknown name and one
    // with no report at all.
    const ReportTemplate before = r->tmpl();
    host->report_savetext(r, "NoSuchMemo", QStringLiteral("x"));
    host->report_visibled(r, "NoSuchMemo", false);
    host->report_savetext(nullptr, "Title", QStringLiteral("x"));
    EXPECT_TRUE(r->tmpl() == before);

    // Fills YMemo100 of the loaded report with the company name from cur_company.
    host->frxReport(nullptr);
    EXPECT_EQ(r->findObject("YMemo100")->text, QStringLiteral("测试商贸公司"));
    const QStringList texts = r->prepare().texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("测试商贸公司")));
    // The list is searched for whole entries, so "T" can only match the hidden title and not a
    // letter inside another text. 3.75 is the total 1.5 + 2.25 that the hidden band would have
    // printed.
    EXPECT_FALSE(texts.contains(QStringLiteral("T")));
    EXPECT_FALSE(texts.contains(QStringLiteral("3.75"))); // the summary band is hidden
}

TEST_F(ReportServices, UnreadableTemplatesAndBrokenConnectionsAreReported)
{
    // The row is found but its bytes do not parse, which gives the read message and not the query
    // message.
    storeTemplate("bad", QByteArray("not a template"), QByteArray());
    EXPECT_FALSE(load("bad"));
    EXPECT_EQ(rec().texts(), QStringList{kReadError});

    // another session ends ours: the message, then the connection is back
    rec().clear();
    QSqlDatabase other = openSecond("killer");
    // The count must be above zero; if no session had ended, the failing load below would prove
    // nothing.
    EXPECT_GT(qvtest::terminateSessions(other), 0);
    // The load that meets the broken connection fails and reports it. Only the next one succeeds,
    // here with the sample page, since "k" has no row.
    EXPECT_FALSE(load("k"));
    EXPECT_EQ(rec().texts(), QStringList{kLoadError});
    rec().clear();
    EXPECT_TRUE(load("k"));
    EXPECT_TRUE(rec().messages.isEmpty());
}

TEST_F(ReportServices, DesignerSaveCreatesTheRowThenKeepsTheInitialTemplate)
{
    ASSERT_TRUE(load("sp_unshipped_frm"));
    // nothing is designed: the save does nothing
    EXPECT_FALSE(host->frxDesigner1SaveReport(host->frxReport1, false));
    // With design_report_id empty the save returns before it opens its dialog.
    EXPECT_TRUE(rec().modalClasses.isEmpty());

    // Set by hand here; in a full run design() provides the key for as long as the designer is
    // open.
    design_report_id = QStringLiteral("sp_unshipped_frm");
    design_report_caption = QStringLiteral("未发布报表");
    rec().onModal = [](QDialog *d) {
        auto *dlg = qobject_cast<Tsp_reportsave_frm *>(d);
        EXPECT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("保存报表"));
        // Button1 saves to the database and closes the dialog, so result() is what the modal call
        // would have returned.
        dlg->Button1->click();
        return dlg->result();
    };
    // Taken before the save, so the stored bytes are compared with the report as it stood. The
    // first save of a key writes them to both zdybb and mrbb.
    const QByteArray first = host->frxReport1->saveToBytes();
    EXPECT_TRUE(host->frxDesigner1SaveReport(host->frxReport1, false));
    QVariantMap r = row("sp_unshipped_frm");
    EXPECT_EQ(r["bbmc"].toString(), QStringLiteral("未发布报表"));
    EXPECT_EQ(r["zdybb"].toByteArray(), first);
    EXPECT_EQ(r["mrbb"].toByteArray(), first);
    EXPECT_EQ(r["cj_rbh"].toString(), "00001");
    EXPECT_EQ(r["cj_rxm"].toString(), QStringLiteral("张三"));
    EXPECT_TRUE(r["cj_rq"].toDateTime().isValid());
    EXPECT_EQ(sp_reportsave_frm, nullptr); // freed after use

    host->frxReport1->setObjectText("YMemo100", QStringLiteral("改过"));
    // From the second save on only zdybb changes. mrbb must keep the first version, because it is
    // what a restore copies back.
    const QByteArray second = host->frxReport1->saveToBytes();
    EXPECT_TRUE(host->frxDesigner1SaveReport(host->frxReport1, true));
    r = row("sp_unshipped_frm");
    EXPECT_EQ(r["zdybb"].toByteArray(), second);
    EXPECT_EQ(r["mrbb"].toByteArray(), first);
    // Counts both keys together: one row means that the second save updated its row instead of
    // adding another, and that loading sp_none_frm created none.
    EXPECT_EQ(scalar(db(), "select count(*) from sp_reportb where bbbh in ('sp_unshipped_frm', 'sp_none_frm')").toInt(), 1);

    // restore brings back the first saved version
    cur_user = {QStringLiteral("00002"), QStringLiteral("李四"), QString()};
    EXPECT_TRUE(restore_report("sp_unshipped_frm"));
    r = row("sp_unshipped_frm");
    // The restore also stamps the row with the operator who ran it, which is why cur_user was
    // changed just before.
    EXPECT_EQ(r["zdybb"].toByteArray(), first);
    EXPECT_EQ(r["cj_rxm"].toString(), QStringLiteral("李四"));
    // a key without a row changes nothing and still succeeds
    EXPECT_TRUE(restore_report("sp_none_frm"));
    EXPECT_EQ(scalar(db(), "select count(*) from sp_reportb where bbbh in ('sp_unshipped_frm', 'sp_none_frm')").toInt(), 1);
    EXPECT_TRUE(rec().messages.isEmpty());
}

TEST_F(ReportServices, QuitLeavesTheTemplateUnsavedAndFailuresKeepTheDialogOpen)
{
    design_report_id = QStringLiteral("k");
    design_report_caption = QStringLiteral("窗口");
    // Counts over both dialogs of this test and is not reset: 1 after the first one, and still 1
    // while the second stays open.
    int closes = 0;
    rec().onModal = [&](QDialog *d) {
        auto *dlg = qobject_cast<Tsp_reportsave_frm *>(d);
        QObject::connect(dlg, &QDialog::finished, [&] { ++closes; });
        dlg->reject(); // Escape does not close it
        EXPECT_EQ(closes, 0);
        // Button4 is the way out without saving; the call then returns false and no row appears.
        dlg->Button4->click();
        return dlg->result();
    };
    EXPECT_FALSE(host->frxDesigner1SaveReport(host->frxReport1, false));
    EXPECT_FALSE(host->bb_save);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(row("k").isEmpty());

    // the table is gone: the save fails inside its transaction
    exec(db(), "drop table sp_reportb");
    rec().onModal = [&](QDialog *d) {
        auto *dlg = qobject_cast<Tsp_reportsave_frm *>(d);
        QObject::connect(dlg, &QDialog::finished, [&] { ++closes; });
        dlg->Button1->click();
        EXPECT_EQ(closes, 1); // still open
        // The failed save left the dialog open, so the hook has to quit it as an operator would.
        dlg->Button4->click();
        return dlg->result();
    };
    EXPECT_FALSE(host->frxDesigner1SaveReport(host->frxReport1, false));
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("保存报表到数据库时发生错误!")});
    rec().clear();
    // The restore and the load meet the same missing table, and each answers with its own message.
    EXPECT_FALSE(restore_report("k"));
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("恢复报表时出现错误,可能是数据库连接中断引起的!")});
    rec().clear();
    EXPECT_FALSE(load("k"));
    EXPECT_EQ(rec().texts(), QStringList{kLoadError});

    // no connection at all: the save fails before its transaction
    rec().clear();
    // The dialog is built directly from here on, and only its database step is called. Its message
    // lacks one character of the one above, which tells a save that never reached its transaction
    // from one that failed inside it.
    closeConnection(kConnAccountSet);
    Tsp_reportsave_frm dlg(&mainWindow, host->bb_save);
    dlg.Report1 = host->frxReport1;
    EXPECT_FALSE(dlg.saveToDatabase());
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("保存报表到数据库发生错误!")});
}

TEST_F(ReportServices, LocalSaveEnsuresTheExtensionAndAsksBeforeOverwriting)
{
    const QList<std::pair<QString, QString>> names = {
        {"a.qvr", "a.qvr"}, {"a.QvR", "a.QvR"}, {"a", "a.qvr"}, {"aqvr", "aqvr.qvr"}, {"a.qvr.bak", "a.qvr.bak.qvr"}};
    // The extension counts only at the very end and with its dot, in any letter case: a.QvR stays,
    // while aqvr and a.qvr.bak both get .qvr added.
    for (const auto &[in, out] : names)
        EXPECT_EQ(Tsp_reportsave_frm::withTemplateExtension(in), out);

    design_report_id = QStringLiteral("k");
    design_report_caption = QStringLiteral("借入单");
    // Has no extension on purpose: the file must turn up as layout.qvr.
    const QString base = QDir(m_home).filePath("layout");
    QString proposed;
    Tsp_reportsave_frm dlg(&mainWindow, host->bb_save);
    dlg.Report1 = host->frxReport1;
    rec().onModal = [&](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        EXPECT_EQ(fd->windowTitle(), QStringLiteral("保存"));
        // Read before selectFile() replaces it, since the proposed name is checked afterwards.
        proposed = fd->selectedFiles().value(0);
        fd->selectFile(base);
        return int(QDialog::Accepted);
    };
    int closes = 0;
    QObject::connect(&dlg, &QDialog::finished, [&] { ++closes; });
    dlg.Button2->click();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(QFileInfo(proposed).fileName().startsWith(QStringLiteral("借入单")));
    // The path must end in the caption and fourteen digits, with no extension. The pattern is not
    // tied to the start because the proposal is a full path.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("借入单\\d{14}$")).match(proposed).hasMatch());
    // A separate report reads the file, so the comparison covers what was written and not what is
    // still in memory.
    Report back;
    back.loadFromFile(base + ".qvr");
    EXPECT_TRUE(back.tmpl() == host->frxReport1->tmpl());

    // the file exists: No keeps it and the dialog open, Yes overwrites
    host->frxReport1->setObjectText("YMemo100", QStringLiteral("新的"));
    rec().answers = {false};
    dlg.Button2->click();
    EXPECT_EQ(rec().messages.last().caption, QStringLiteral("确认框"));
    EXPECT_EQ(rec().messages.last().text, QStringLiteral("文件已经存在,要覆盖吗?"));
    EXPECT_EQ(closes, 1);
    back.loadFromFile(base + ".qvr");
    // The file still has the empty text of the first save, although the report in memory already
    // says 新的.
    EXPECT_EQ(back.findObject("YMemo100")->text, QString());
    rec().answers = {true};
    // One click does both saves, and the dialog finishes once, which takes the count from 1 to 2.
    dlg.Button3->click(); // local file, then the database
    EXPECT_EQ(closes, 2);
    back.loadFromFile(base + ".qvr");
    EXPECT_EQ(back.findObject("YMemo100")->text, QStringLiteral("新的"));
    EXPECT_EQ(row("k")["zdybb"].toByteArray(), host->frxReport1->saveToBytes());

    // a cancelled file dialog stops without a message; an unwritable folder is reported
    rec().clear();
    // Cancelling leaves the save dialog open, as the failing write after it does; the count
    // therefore still stands at 2 at the end.
    rec().onModal = [](QDialog *) { return int(QDialog::Rejected); };
    dlg.Button2->click();
    EXPECT_TRUE(rec().messages.isEmpty());
    rec().onModal = [&](QDialog *d) {
        qobject_cast<QFileDialog *>(d)->selectFile(QDir(m_home).filePath("no/such/folder/x"));
        return int(QDialog::Accepted);
    };
    dlg.Button2->click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("保存报表到本地时发生错误!")});
    EXPECT_EQ(closes, 2);
}

/// A list window printing a real query: 打印 previews and exports, 设计
/// saves a change to the database, 设计(恢复初始报表) brings the first back.
// The number texts of the shipped templates take the account set's masks; a
// template brought up to date keeps what the operator designed: a format the
// operator gave a text stays, the texts still as shipped take the mask of
// their kind, and a template that is not ours comes back as it was.
TEST_F(ReportServices, ShippedNumberTextsTakeTheAccountSetsMasksUnlessTheOperatorGaveAFormat)
{
    // Joins an object's own format and its mask number as "format|mask". A text that follows the
    // account set has an empty format, so it looks like "|" and a number; one with its own format
    // ends in "|0". A missing object gives "none", which no check expects.
    auto looks = [](const QByteArray &bytes, const char *name) {
        const ReportTemplate t = ReportTemplate::fromBytes(bytes); // findObject points into it
        const ReportObject *o = t.findObject(QLatin1String(name));
        return o ? QStringLiteral("%1|%2").arg(o->format).arg(int(o->mask)) : QStringLiteral("none");
    };
    // A new account set holds the same bytes as current and as initial template.
    const QByteArray shipped = row("sp_cgjhgl_frm")["mrbb"].toByteArray();
    EXPECT_EQ(row("sp_cgjhgl_frm")["zdybb"].toByteArray(), shipped);
    const QString price = QStringLiteral("|%1").arg(int(AccountMask::Price));
    const QString amount = QStringLiteral("|%1").arg(int(AccountMask::Amount));
    const QString quantity = QStringLiteral("|%1").arg(int(AccountMask::Quantity));
    EXPECT_EQ(looks(shipped, "Cell5"), quantity);  // [数量]
    EXPECT_EQ(looks(shipped, "Cell6"), price);     // [单价]
    EXPECT_EQ(looks(shipped, "Cell7"), "0.##|0");  // [折扣] keeps its own
    EXPECT_EQ(looks(shipped, "Cell8"), amount);    // [金额]
    EXPECT_EQ(looks(shipped, "Memo91"), amount);   // [SUM(金额)]
    EXPECT_EQ(looks(shipped, "Memo13"), amount);   // [主."付款金额"]
    EXPECT_EQ(looks(row("sp_posxs_frm")["mrbb"].toByteArray(), "Cell2"), quantity); // the receipt's [sl]
    // no shipped text prints a price, a quantity or an amount with a fixed mask
    EXPECT_EQ(scalar(db(), "select count(*) from sp_reportb r,"
                           " jsonb_array_elements(convert_from(r.mrbb, 'UTF8')::jsonb -> 'bands') as b(v),"
                           " jsonb_array_elements(b.v -> 'objects') as o(v)"
                           " where o.v ->> 'format' ~ '^[0#,.]+$'"
                           " and report_mask_kind(coalesce(o.v ->> 'field', o.v ->> 'text')) is not null")
                  .toInt(),
              0);

    // an account set from before: the shipped template as it was, and the
    // operator's design of it with a price of three decimals and a new text
    ReportTemplate before = ReportTemplate::fromBytes(shipped);
    // Turns the shipped template back into its earlier form: every text that follows an account
    // mask gets a fixed format instead, 0.## for quantities and 0.00 for prices and amounts. The
    // format has to be chosen before the mask is cleared, because it depends on it.
    for (ReportBand &b : before.bands)
        for (ReportObject &o : b.objects)
            if (o.mask != AccountMask::None) {
                o.format = o.mask == AccountMask::Quantity ? QStringLiteral("0.##") : QStringLiteral("0.00");
                o.mask = AccountMask::None;
            }
    ReportTemplate designed = before;
    // The initial template has 0.00 here, so 0.000 can only be the operator's.
    designed.findObject("Cell6")->format = QStringLiteral("0.000");
    // Adds a text that the initial template does not have. Its sum and its 0.00 look like the
    // shipped total, but without a counterpart to compare with, the format counts as the
    // operator's and stays.
    designed.bands.last().objects << designed.bands.last().objects.first();
    designed.bands.last().objects.last().name = QStringLiteral("Mine");
    designed.bands.last().objects.last().text = QStringLiteral("[SUM(金额)]");
    designed.bands.last().objects.last().format = QStringLiteral("0.00");
    // Calls the database function with the current and the initial template. It only returns the
    // result; nothing is stored.
    auto update = [this](const QByteArray &current, const QVariant &initial) {
        return scalar(db(), "select report_account_masks(:t, :s)", {{"t", current}, {"s", initial}}).toByteArray();
    };
    const QByteArray mine = update(designed.toBytes(), before.toBytes());
    EXPECT_EQ(looks(mine, "Cell6"), "0.000|0");
    EXPECT_EQ(looks(mine, "Mine"), "0.00|0");
    EXPECT_EQ(looks(mine, "Cell5"), quantity);
    EXPECT_EQ(looks(mine, "Cell8"), amount);
    // A date format is no number mask, so it comes through unchanged.
    EXPECT_EQ(looks(mine, "Memo5"), "yyyy-mm-dd|0");
    // Without an initial template to compare with, every fixed format is taken as shipped, and the
    // result equals today's template. The two are compared as parsed templates, not as bytes.
    EXPECT_TRUE(ReportTemplate::fromBytes(update(before.toBytes(), QVariant(QMetaType(QMetaType::QByteArray)))) ==
                ReportTemplate::fromBytes(shipped));
    // Three kinds of foreign bytes: text that is not JSON, JSON whose bands are not a list, and
    // bytes that are not valid UTF-8. Each must come back unchanged instead of raising an error.
    for (const QByteArray &foreign : {QByteArray("not a template"), QByteArray("{\"bands\": 1}"), QByteArray("\xff\xfe")})
        EXPECT_EQ(update(foreign, before.toBytes()), foreign);
}

// An account set whose report templates were shipped with the narrower
// columns of before (本位币未去税单价 20 mm wide, printed on two lines) is
// brought up to date: a template the operator never changed takes the one
// shipped now, current and initial alike; one the operator designed (its
// current template changed, or its own first design that differs from the
// shipped one in more than the columns' places) stays as it was.
TEST_F(ReportServices, AnUnchangedShippedTemplateTakesTheColumnsShippedNow)
{
    // the summary columns as they shipped before, the same for both keys
    const QString narrow = QStringLiteral(
        R"([["spbh","商品编号",15,""],["spmc","商品名称",38,""],["spgg","商品规格",20,""],["spflmc","分类名称",20,""],)"
        R"(["spdwmc","库存单位",15,""],["sumsl","转为库存数量",20,"0.##"],["avgwqsdj","本位币未去税单价",20,"0.00"],)"
        R"(["sumwqsje","本位币未去税金额",20,"0.00"],["avgyqsdj","本位币已去税单价",20,"0.00"],)"
        R"(["sumyqsje","本位币已去税金额",20,"0.00"],["sptxm","条码",25,""]])");
    // One key for each case that the upgrade has to tell apart.
    const struct {
        const char *key;
        const char *change; // the operator's change: none, of the current template, or the first design
    } rows[] = {{"sp_cgjhhz_frm", ""}, {"sp_xschhz_frm", "current"}, {"sp_cgthhz_frm", "first"}};
    QHash<QString, QByteArray> current, initial;
    for (const auto &r : rows) {
        const QString key = QString::fromLatin1(r.key);
        // Built by the database's own template function from the narrow column list, so it has the
        // form of a shipped template and differs in its columns.
        const QByteArray old =
            scalar(db(), "select convert_to(report_window_template(bbmc, 'landscape', 297, 'sumwqsje', cast(:c as jsonb),"
                         " null), 'UTF8') from sp_reportb where bbbh = :k",
                   {{"c", narrow}, {"k", key}})
                .toByteArray();
        ASSERT_FALSE(old.isEmpty()) << r.key;
        ReportTemplate designed = ReportTemplate::fromBytes(old);
        designed.findObject("Title1")->text = QStringLiteral("编号");
        const QByteArray mine = designed.toBytes();
        const QString change = QString::fromLatin1(r.change);
        // The three cases as current/initial: no change stores old/old, "current" stores mine/old
        // and "first" stores mine/mine. In the last one both columns agree, so comparing them with
        // each other is not enough to find the operator's work.
        current[key] = change.isEmpty() ? old : mine;
        initial[key] = change == QLatin1String("first") ? mine : old;
        storeTemplate(key, current[key], initial[key]);
    }
    // The table lists the scripts already applied. Without this row applyScripts() runs the script
    // again, now over the templates stored above.
    exec(db(), "delete from qv_schema_scripts where script = '0984_report_templates_as_shipped.sql'");
    const QStringList applied = applyScripts(db(), QStringLiteral(QV_SOURCE_DIR "/db"));
    // If the script had been skipped, the checks on the designed templates would pass without
    // testing anything.
    EXPECT_TRUE(applied.contains(QStringLiteral("0984_report_templates_as_shipped.sql"))) << applied.join(' ').toStdString();

    // A column name cannot be a bound value, so it is put into the statement; the callers below
    // pass only fixed names.
    auto stored = [this](const char *key, const char *column) {
        return scalar(db(), QStringLiteral("select %1 from sp_reportb where bbbh = :k").arg(QString::fromLatin1(column)),
                      {{"k", QString::fromLatin1(key)}})
            .toByteArray();
    };
    // Gives the width in millimetres of the seventh column title, or -1 when there is none.
    auto titleWidth = [](const QByteArray &tpl) {
        const ReportTemplate read = ReportTemplate::fromBytes(tpl); // alive while its object is read
        const ReportObject *o = read.findObject("Title7");
        return o ? o->rect.width() : -1.0;
    };
    // never changed: the template shipped now, 本位币未去税单价 wide enough for one line
    const QByteArray now = scalar(db(), "select convert_to(tpl, 'UTF8') from report_window_templates_shipped()"
                                        " where bbbh = 'sp_cgjhhz_frm'")
                               .toByteArray();
    EXPECT_EQ(stored("sp_cgjhhz_frm", "zdybb"), now);
    EXPECT_EQ(stored("sp_cgjhhz_frm", "mrbb"), now);
    EXPECT_EQ(titleWidth(stored("sp_cgjhhz_frm", "zdybb")), 27.0);
    // Shows that the old template really was narrower, so the 27 mm above come from the upgrade.
    EXPECT_EQ(titleWidth(initial.value("sp_cgjhhz_frm")), 20.0);
    // designed: as they were
    for (const char *key : {"sp_xschhz_frm", "sp_cgthhz_frm"}) {
        // Compared as bytes: a designed template must not even be written out again.
        EXPECT_EQ(stored(key, "zdybb"), current.value(QString::fromLatin1(key))) << key;
        EXPECT_EQ(stored(key, "mrbb"), initial.value(QString::fromLatin1(key))) << key;
    }
}

// A shipped report template's total line names what it sums: "合计金额："
// stands only over an amount, any other total (a quantity) carries its
// column's title; an account set's templates the operator never changed take
// the label, designed ones keep theirs.
TEST_F(ReportServices, ShippedTotalLabelsNameWhatTheySum)
{
    struct Total {
        QString label, sum;
    };
    // Reads the total line: Memo90 is the label, Memo91 the sum. The strings are copied into the
    // result, so they stay valid after the template is gone. If either object is missing, both
    // strings are empty and the caller's test for [SUM( skips the template.
    auto totalOf = [](const QByteArray &tpl) {
        const ReportTemplate t = ReportTemplate::fromBytes(tpl);
        const ReportObject *label = t.findObject("Memo90");
        const ReportObject *sum = t.findObject("Memo91");
        return label && sum ? Total{label->text, sum->text} : Total{};
    };
    // every shipped total: a money label over an amount alone, and a figure
    // of another kind under the title of the column it sums
    QList<std::pair<QString, QByteArray>> shippedTemplates;
    QSqlQuery q = exec(db(), "select bbbh, convert_to(tpl, 'UTF8') from report_window_templates_shipped() order by 1");
    while (q.next())
        shippedTemplates.append({q.value(0).toString(), q.value(1).toByteArray()});
    int checked = 0;
    for (const auto &[key, tpl] : std::as_const(shippedTemplates)) {
        const Total t = totalOf(tpl);
        if (!t.sum.startsWith(QStringLiteral("[SUM(")))
            continue;
        ++checked;
        const QString kind = scalar(db(), "select report_mask_kind(:t)", {{"t", t.sum}}).toString();
        // Compares two truths, so it fails both ways: a money label over a quantity, and an amount
        // whose label does not say 金额.
        EXPECT_EQ(t.label.contains(QStringLiteral("金额")), kind == QLatin1String("je"))
            << key.toStdString() << " " << t.label.toStdString() << " over " << t.sum.toStdString();
    }
    // Guards the loop above, which would pass without a single check if no template had a total
    // line.
    EXPECT_GT(checked, 50);
    const struct {
        const char *key, *label;
    } rows[] = {
        {"sp_spkclsls_frm", "操作前库存数量合计："}, {"sp_kcbj_frm", "库存数量合计："},
        {"sp_spxslphb_frm", "销售量合计："},          {"sp_cgjhmx_frm", "合计金额："},
        {"sp_sppdmx_frm", "合计金额："},
    };
    for (const auto &r : rows) {
        const QByteArray shipped =
            scalar(db(), "select convert_to(tpl, 'UTF8') from report_window_templates_shipped() where bbbh = :k",
                   {{"k", QString::fromLatin1(r.key)}})
                .toByteArray();
        EXPECT_EQ(totalOf(shipped).label, QString::fromUtf8(r.label)) << r.key;
        // the figure stands after its label, whatever the label's length
        const ReportTemplate t = ReportTemplate::fromBytes(shipped);
        // The figure may start exactly where the label ends but not before it, or a long label
        // would be printed over.
        EXPECT_GE(t.findObject("Memo91")->rect.left(), t.findObject("Memo90")->rect.right()) << r.key;
    }

    // an account set holding the templates with the money label over every
    // total: unchanged ones take the label, a designed one keeps its own
    QHash<QString, QByteArray> before;
    for (const char *key : {"sp_spkclsls_frm", "sp_kcbj_frm", "sp_kcbj2_frm"}) {
        const QByteArray shipped =
            scalar(db(), "select convert_to(tpl, 'UTF8') from report_window_templates_shipped() where bbbh = :k",
                   {{"k", QString::fromLatin1(key)}})
                .toByteArray();
        // the text as it shipped before: the money label, 22 mm wide, the figure after it
        QString old = QString::fromUtf8(shipped);
        // Works on the stored text and not on a parsed template, so it depends on the order and
        // spacing of the members as the database writes them.
        old.replace(QRegularExpression(QStringLiteral(R"("name": "Memo90", "x": 0, "y": 1, "w": [0-9.]+, "h": 6, "text": "[^"]*")")),
                    QStringLiteral(R"("name": "Memo90", "x": 0, "y": 1, "w": 22, "h": 6, "text": "合计金额：")"));
        // The label starts at 0 and is 22 mm wide, so the figure moves to 22.
        old.replace(QRegularExpression(QStringLiteral(R"("name": "Memo91", "x": [0-9.]+,)")),
                    QStringLiteral(R"("name": "Memo91", "x": 22,)"));
        // Fails if neither pattern matched; the next check makes sure that the label itself was
        // replaced. Otherwise the upgrade below would have nothing to do.
        ASSERT_NE(old.toUtf8(), shipped) << key;
        ASSERT_EQ(totalOf(old.toUtf8()).label, QStringLiteral("合计金额：")) << key;
        before[QString::fromLatin1(key)] = old.toUtf8();
    }
    ReportTemplate designed = ReportTemplate::fromBytes(before.value("sp_kcbj2_frm"));
    // The operator's change is in the figure and not in the label, yet the whole template must
    // stay as it is.
    designed.findObject("Memo91")->text = QStringLiteral("[SUM(库存上限)]");
    storeTemplate("sp_spkclsls_frm", before.value("sp_spkclsls_frm"), before.value("sp_spkclsls_frm"));
    storeTemplate("sp_kcbj_frm", before.value("sp_kcbj_frm"), before.value("sp_kcbj_frm"));
    storeTemplate("sp_kcbj2_frm", designed.toBytes(), before.value("sp_kcbj2_frm"));
    // Makes applyScripts() run the label script again over the three rows just stored.
    exec(db(), "delete from qv_schema_scripts where script = '0994_report_total_labels.sql'");
    const QStringList applied = applyScripts(db(), QStringLiteral(QV_SOURCE_DIR "/db"));
    EXPECT_TRUE(applied.contains(QStringLiteral("0994_report_total_labels.sql"))) << applied.join(' ').toStdString();
    auto stored = [this](const char *key, const char *column) {
        return scalar(db(), QStringLiteral("select %1 from sp_reportb where bbbh = :k").arg(QString::fromLatin1(column)),
                      {{"k", QString::fromLatin1(key)}})
            .toByteArray();
    };
    for (const char *key : {"sp_spkclsls_frm", "sp_kcbj_frm"}) {
        const QByteArray now =
            scalar(db(), "select convert_to(tpl, 'UTF8') from report_window_templates_shipped() where bbbh = :k",
                   {{"k", QString::fromLatin1(key)}})
                .toByteArray();
        EXPECT_EQ(stored(key, "zdybb"), now) << key;
        EXPECT_EQ(stored(key, "mrbb"), now) << key;
    }
    EXPECT_EQ(stored("sp_kcbj2_frm", "zdybb"), designed.toBytes());
    // The initial template of a designed report also stays, although it is an unchanged older one
    // itself.
    EXPECT_EQ(stored("sp_kcbj2_frm", "mrbb"), before.value("sp_kcbj2_frm"));
}

// Every shipped template's column titles print on one row inside their
// boxes: a title wider than its column (往来单位编号 in the receipt list,
// 库存单位 in the other-issue list) prints in a smaller font instead of
// wrapping out of its box and being cut.
TEST_F(ReportServices, ShippedColumnTitlesFitTheirColumns)
{
    QSqlQuery q = exec(db(), "select bbbh, zdybb from sp_reportb order by bbbh");
    QStringList shrunk;
    int titles = 0;
    while (q.next()) {
        const ReportTemplate t = ReportTemplate::fromBytes(q.value(1).toByteArray());
        // Prepared without any data: the column titles are printed all the same, and the first
        // page is enough to see them.
        const PreparedReport printed = prepareReport(t, {});
        for (const PreparedItem &it : printed.pages.first().items) {
            // An empty title would leave no ink to measure.
            if (!it.name.startsWith(QLatin1String("Title")) || it.text.isEmpty())
                continue;
            ++titles;
            // the title alone, without its frame, on a page with room around it
            PreparedItem alone = it;
            // The frame lines would count as ink and fill the box to its edges.
            alone.frame = 0;
            // Puts the title 5 mm in on a page 10 mm larger than its box, so text that runs out of
            // the box shows up as ink outside it instead of being cut at the page edge.
            alone.rect = QRectF(QPointF(5, 5), it.rect.size());
            PreparedPage page;
            page.size = it.rect.size() + QSizeF(10, 10);
            page.items = {alone};
            const QImage img = pageImage(page, 200);
            // Pixels per millimetre at 200 dpi, about 7.87; it takes the box from millimetres to
            // the pixels of the image.
            const double ppm = 200 / 25.4;
            const QRect ink = qvtest::inkBounds(img);
            // The ink must also keep a small distance from the border: 0.3 mm at the sides, 0.1 mm
            // above and below.
            const QRectF inside = alone.rect.adjusted(0.3, 0.1, -0.3, -0.1);
            EXPECT_TRUE(QRectF(inside.x() * ppm, inside.y() * ppm, inside.width() * ppm, inside.height() * ppm)
                            .contains(QRectF(ink)))
                << q.value(0).toString().toStdString() << " " << it.text.toStdString();
            // one row: no taller than the glyphs of one line at the size printed
            const double em = it.font.size * 25.4 / 72 * ppm;
            // A 9 point title has an em of 9 * 25.4 / 72 = 3.175 mm, or 25 pixels, so its ink may
            // be at most 32 pixels high. Two rows would need about twice the em.
            EXPECT_LT(ink.height(), 1.3 * em) << q.value(0).toString().toStdString() << " " << it.text.toStdString();
            // The prepared item has the font size really used, the template the size asked for; a
            // smaller one means that the title was shrunk to fit.
            if (it.font.size < t.findObject(it.name)->font.size)
                shrunk << q.value(0).toString() + '/' + it.text;
        }
    }
    EXPECT_GT(titles, 300);
    // Two titles known to be wider than their columns, so the shrinking itself is seen at work and
    // not only titles that fit anyway.
    for (const char *t : {"sp_skdmx_frm/往来单位编号", "sp_spckmx_frm/库存单位"})
        EXPECT_TRUE(shrunk.contains(QString::fromUtf8(t))) << t << " in " << shrunk.join(' ').toStdString();
}

TEST_F(ReportServices, PrintsARealQueryThroughAStoredTemplate)
{
    // Amounts come from a numeric column here, through the database driver, and not from a model
    // filled by hand.
    execScript(db(), "create table t_lines (spbh citext, spmc citext, je numeric);"
                     "insert into t_lines values ('P01', '螺丝', 1.5), ('P02', '螺母', 2.25), ('P03', '垫圈', 3.125)");
    QSqlQueryModel linesModel;
    linesModel.setQuery("select spbh, spmc, je from t_lines order by spbh", db());
    QSqlQueryModel headerModel;
    headerModel.setQuery("select 'CG240301-0001'::text as djbh", db());
    const QByteArray initial = documentTemplate(QStringLiteral("采购进货单")).toBytes();
    storeTemplate("sp_cgjhgl_frm", initial, initial);

    QWidget listWindow;
    // The object name serves as the template's key and the window title as its caption.
    listWindow.setObjectName("sp_cgjhgl_frm");
    listWindow.setWindowTitle(QStringLiteral("采购进货管理"));
    int refreshed = 0;
    ReportJob job;
    job.key = listWindow.objectName();
    job.caption = listWindow.windowTitle();
    job.window = &listWindow;
    job.refresh = [&] { ++refreshed; };
    // The header uses mode N and the lines use mode Y, so one job covers both ways of naming
    // columns.
    job.header = ReportBinding{"N", {&headerModel, {}, {QStringLiteral("单据编号")}}, {}};
    job.lines = ReportBinding{"Y",
                              {&linesModel, {}, {}},
                              {{"spbh", QStringLiteral("编号")}, {"spmc", QStringLiteral("名称")},
                               {"je", QStringLiteral("金额")}}};
    // Runs on the loaded report, so its texts win over the stored ones: 制单人 in the template is
    // printed as the operator's name.
    job.setMemos = [](ReportHost &h) {
        h.report_savetext(h.frxReport1, "YMemo18", cur_user.czyxm);
        h.report_savetext(h.frxReport1, "YMemo88", QStringLiteral("陆元捌角捌分"));
    };

    // 打印
    const QString pdf = QDir(m_home).filePath("doc.pdf");
    const QString printed = QDir(m_home).filePath("printed.pdf");
    const QString xlsx = QDir(m_home).filePath("doc.xlsx");
    const QString jpg = QDir(m_home).filePath("doc.jpg");
    QStringList texts;
    // One hook serves every dialog, and it is entered again while it runs: the preview's buttons
    // clicked below open the file and print dialogs, which arrive here too and are told apart by
    // type.
    rec().onModal = [&](QDialog *d) {
        if (auto *print = qobject_cast<QPrintDialog *>(d)) {
            // Printing goes to a PDF file, so the test needs no printer.
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(printed);
            return int(QDialog::Accepted);
        }
        if (auto *files = qobject_cast<QFileDialog *>(d)) {
            // The three exports share one kind of dialog; the default suffix tells which of them
            // is asking.
            files->selectFile(files->defaultSuffix() == "pdf" ? pdf : files->defaultSuffix() == "xlsx" ? xlsx : jpg);
            return int(QDialog::Accepted);
        }
        auto *preview = qobject_cast<ReportPreview *>(d);
        EXPECT_NE(preview, nullptr);
        texts = preview->prepared().texts();
        qvtest::child<QToolButton>(preview, "ToolExportPdf")->click();
        qvtest::child<QToolButton>(preview, "ToolExportXlsx")->click();
        qvtest::child<QToolButton>(preview, "ToolExportJpeg")->click();
        qvtest::child<QToolButton>(preview, "ToolPrint")->click();
        return int(QDialog::Accepted);
    };
    host->print(job);
    // Printing refreshes the window's rows once.
    EXPECT_EQ(refreshed, 1);
    // Texts come out band by band and from left to right, with the amounts rounded half up: 3.125
    // prints as 3.13 and the total 6.875 as 6.88.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("测试商贸公司"), QStringLiteral("采购进货单"),
                                  QStringLiteral("单号:CG240301-0001"), QStringLiteral("张三"), "P01",
                                  QStringLiteral("螺丝"), "1.50", "P02", QStringLiteral("螺母"), "2.25", "P03",
                                  QStringLiteral("垫圈"), "3.13", QStringLiteral("陆元捌角捌分"), "6.88",
                                  QStringLiteral("第1页 共1页")}));
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_EQ(pdfPages(printed), 1);
    EXPECT_TRUE(QFileInfo(jpg).size() > 0);
    QString error;
    const Sheet sheet = Workbook::open(xlsx, &error).sheet(0, &error);
    ASSERT_FALSE(sheet.isNull()) << error.toStdString();
    // The total must be a numeric cell, not text, and must hold the rounded 6.88 that was printed.
    bool total = false;
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (int c = 0; c < sheet.columnCount(); ++c)
            total = total || (sheet.cellValue(r, c).typeId() == QMetaType::Double && sheet.cellValue(r, c).toDouble() == 6.88);
    EXPECT_TRUE(total);
    EXPECT_TRUE(rec().messages.isEmpty());

    // 设计: change the title in the designer and save it to the database
    QString idWhileDesigning;
    // Entered twice as well: saveClick() in the designer opens the save dialog, which is handled
    // first.
    rec().onModal = [&](QDialog *d) {
        if (auto *save = qobject_cast<Tsp_reportsave_frm *>(d)) {
            save->Button1->click();
            return save->result();
        }
        auto *designer = qobject_cast<ReportDesigner *>(d);
        EXPECT_NE(designer, nullptr);
        // Read here because design() clears the key again before it returns.
        idWhileDesigning = design_report_id;
        EXPECT_TRUE(designer->selectByName("Title"));
        auto *edit = qvtest::child<QLineEdit>(designer, "prop_text");
        edit->setText(QStringLiteral("采购进货单(新)"));
        // Setting the text from code does not emit this signal, so the designer would not take
        // over the new title without it.
        emit edit->editingFinished();
        EXPECT_TRUE(designer->report()->isModified());
        EXPECT_TRUE(designer->saveClick());
        // Saving clears the modified mark, so the designer closes with nothing left to save.
        EXPECT_FALSE(designer->report()->isModified());
        designer->closeClick();
        return int(QDialog::Accepted);
    };
    host->design(job);
    EXPECT_EQ(idWhileDesigning, "sp_cgjhgl_frm");
    EXPECT_TRUE(design_report_id.isEmpty());
    EXPECT_TRUE(design_report_caption.isEmpty());
    QVariantMap r = row("sp_cgjhgl_frm");
    EXPECT_EQ(ReportTemplate::fromBytes(r["zdybb"].toByteArray()).findObject("Title")->text,
              QStringLiteral("采购进货单(新)"));
    EXPECT_EQ(r["mrbb"].toByteArray(), initial);
    // storeTemplate() had written the key as the caption, so this one comes from the save, which
    // updates the caption of an existing row too.
    EXPECT_EQ(r["bbmc"].toString(), QStringLiteral("采购进货管理"));

    // 设计(恢复初始报表): No does nothing, Yes restores
    rec().clear();
    // One answer for each of the two calls below, used in this order.
    rec().answers = {false, true};
    host->restoreInitial(job);
    EXPECT_NE(row("sp_cgjhgl_frm")["zdybb"].toByteArray(), initial);
    host->restoreInitial(job);
    EXPECT_EQ(row("sp_cgjhgl_frm")["zdybb"].toByteArray(), initial);
    const QString question = QStringLiteral("将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?");
    // The refused call leaves only its question; the second adds the success message.
    EXPECT_EQ(rec().texts(), (QStringList{question, question, QStringLiteral("恢复初始报表成功!")}));
    EXPECT_EQ(rec().messages.first().caption, QStringLiteral("信息框"));

    // a failing load stops printing with the flow's message
    rec().clear();
    // Makes the stored template unreadable while the row stays in place.
    exec(db(), "update sp_reportb set zdybb = 'x' where bbbh = 'sp_cgjhgl_frm'");
    rec().onModal = [](QDialog *) { ADD_FAILURE() << "nothing is previewed"; return 0; };
    host->print(job);
    // The load reports its own error first, then the print flow adds its message.
    EXPECT_EQ(rec().texts(), (QStringList{kReadError, kReportError}));
}

TEST_F(ReportServices, PrintMenuOffersTheThreeCommands)
{
    QWidget window;
    ReportJob job;
    job.key = "sp_menu_frm";
    // The key has no row and the columns no labels, so the menu is tested with a sample page.
    job.lines = ReportBinding{"N", {lines, {}, {}}, {}};
    int previews = 0;
    rec().onModal = [&](QDialog *d) {
        // Adds one only when the dialog is a preview, so the designer opened later does not count.
        previews += qobject_cast<ReportPreview *>(d) != nullptr;
        return 0;
    };
    // The menu gets a function instead of a job, so the job can be put together when a command is
    // chosen.
    QMenu *menu = host->printMenu(&window, [&] { return job; });
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("打印"));
    EXPECT_EQ(actions.at(1)->text(), QStringLiteral("设计"));
    EXPECT_EQ(actions.at(2)->text(), QStringLiteral("设计(恢复初始报表)"));
    actions.at(0)->trigger();
    EXPECT_EQ(previews, 1);
    actions.at(1)->trigger();
    // The hook closes the designer at once; its recorded class name shows that the second command
    // opened it.
    EXPECT_EQ(rec().modalClasses.last(), "qv::ReportDesigner");
}

} // namespace
