// Every registered document family against what the frames promise it: its
// statements fit a fresh account set; a document saved without a window (as
// the family declares: its edit configuration, or the columns its model save
// takes) and stepped 审核 → 反审 → 审核 → 作废 leaves stock, stock history,
// executed quantities, vouchers and money as the steps require, and a list
// with steps of its own runs each of them through the model; its print template,
// menu action, rights codes and line index exist; its query dialog and
// settings window open and close. The table is registeredFamilies(): a family
// registered later is walked without a line of code here.
#include "doc_service_fixture.h"

#include "documents/doc_edit_lines_area.h"
#include "documents/doc_edit_window.h"
#include "documents/doc_import.h"
#include "documents/doc_lines.h"
#include "documents/doc_list_body.h"
#include "documents/doc_list_window.h"
#include "documents/doc_source_picker.h"
#include "documents/doc_voucher.h"
#include "platform/db/prepared.h"
#include "platform/grid/datagrid.h"
#include "shell/actionregistry.h"
#include "shell/menutable.h"
#include "platform/report/report_dataset.h"
#include "shell/sp_report_services.h"
#include "support/sheets.h"
#include "support/ui.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QDate>

#include <algorithm>
#include <memory>
#include <span>

namespace {

using namespace qv::docs;

class FamilyConformance : public DocServiceDb, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override
    {
        DocServiceDb::SetUp();
        family = findFamily(GetParam());
        ASSERT_NE(family, nullptr);
    }

    /// The state the steps leave, as the invariants read it.
    struct State {
        QString flags;             ///< sfsh + sfzf
        double stock = 0;          ///< kcsl of G1 in 01
        int history = 0;           ///< history rows of the document
        bool historyAgrees = true; ///< each row's change is its movement, the last row in 01 ends at its stock
        double executed = 0;       ///< every family's executed quantities together
        int vouchers = 0;          ///< vouchers of the document
        QString cwdh;              ///< the voucher the document names
        double money = 0;          ///< the money the voucher booked on the document
    };

    State state(const QString &djbh) const
    {
        State s;
        const qv::DocKind &k = family->kind;
        auto one = [this, &djbh](const QString &sql) {
            QSqlQuery q = qv::exec(db(), sql, {{"d", djbh}});
            q.next();
            return q;
        };
        s.flags = one(QStringLiteral("select sfsh || sfzf from %1 where djbh = :d").arg(qv::quoteIdent(k.headerTable)))
                      .value(0)
                      .toString();
        s.stock = one(QStringLiteral("select kcsl from sp_spkcb where ckbh = '01' and spbh = 'G1' and :d = :d"))
                      .value(0)
                      .toDouble();
        QSqlQuery hist =
            one(QStringLiteral("select count(*), coalesce(bool_and(hkcsl - ykcsl = rksl - cksl), true),"
                               " coalesce((select hkcsl from sp_spkclslsb where djbh = :d and ckbh = '01' order by id desc limit 1)"
                               "  = (select kcsl from sp_spkcb where ckbh = '01' and spbh = 'G1'), true)"
                               " from sp_spkclslsb where djbh = :d"));
        s.history = hist.value(0).toInt();
        s.historyAgrees = hist.value(1).toBool() && hist.value(2).toBool();
        for (const DocFamily *f : registeredFamilies())
            if (!f->kind.executedColumn.isEmpty())
                s.executed += one(QStringLiteral("select coalesce(sum(%1), 0) from %2 where :d = :d")
                                      .arg(qv::quoteIdent(f->kind.executedColumn), qv::quoteIdent(f->kind.lineTable)))
                                  .value(0)
                                  .toDouble();
        if (const std::shared_ptr<const VoucherPolicy> v = k.voucher) {
            s.vouchers =
                one(QStringLiteral("select count(*) from %1 where yddh = :d").arg(qv::quoteIdent(v->headerTable)))
                    .value(0)
                    .toInt();
            s.cwdh = one(QStringLiteral("select coalesce(cwdh, '') from %1 where djbh = :d")
                             .arg(qv::quoteIdent(k.headerTable)))
                         .value(0)
                         .toString();
            s.money = one(QStringLiteral("select coalesce(%1, 0) from %2 where djbh = :d")
                              .arg(qv::quoteIdent(v->moneyColumn), qv::quoteIdent(k.headerTable)))
                          .value(0)
                          .toDouble();
        }
        return s;
    }

    static inline const QString kPaid = QStringLiteral("4");
    const DocFamily *family = nullptr;

    /// What a save of columns is given (DocModelPath::headerColumns …): the
    /// counter S1 with POS 01 in today's early shift and the warehouse that
    /// holds the stock, the stored-value customer, and 6 in cash, the price
    /// of the line's 3 bottles.
    static QVariantMap columnValues()
    {
        return {{"sdbh", "S1"},
                {"sdmc", "一店"},
                {"posjh", "01"},
                {"bcmc", "早班"},
                {"bcrq", QDate::currentDate().toString(Qt::ISODate)},
                {"ckbh", "01"},
                {"ckmc", "主仓库"},
                {"posdh", "0001"},
                {"wldwbh", "K02"},
                {"wldwmc", "储值客户"},
                {"hykh", ""},
                {"hydj", ""},
                {"zk", ""},
                {"czybh", "R01"},
                {"czyxm", "李四"},
                {"je", "6"},
                {"czje", "6"},
                {"zsje", "0"},
                {"sklb", "现金"},
                {"jm", "0"},
                {"ys", "6"},
                {"sje", "6"},
                {"zlje", "0"},
                {"hjje", "6"},
                {"ss", "6"},
                {"cyyy", ""}};
    }

    static QVariantMap columnsOf(const QStringList &columns, QVariantMap values)
    {
        QVariantMap out;
        for (const QString &c : columns)
            if (values.contains(c))
                out.insert(c, values.value(c));
        return out;
    }

    /// An approved document of `code` as draftOf types it (with `values`
    /// over its fields); its number.
    QString approvedOf(const QString &code, const QHash<QString, QString> &values = {})
    {
        const DocFamily &f = DocServiceDb::family(code);
        DocDraft d = draftOf(f.edit());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            d.values.insert(it.key(), it.value());
        const QString djbh = save(code, d);
        const DocStepResult r =
            runStep(db(), qv::currentLogin(), f.kind, DocStep::Approve, djbh, tableAnswerer({}, true));
        EXPECT_TRUE(r.done) << code.toStdString() << ": " << r.message.toStdString();
        return djbh;
    }

    /// A document of the family as it declares one to be saved without a
    /// window: its fields typed (draftOf) or its columns given, over an
    /// approved document of the family it completes, its settlement lines
    /// naming an approved document of the family they settle.
    DocDraft draftToSave()
    {
        const DocModelPath &m = family->model;
        DocDraft draft;
        if (!m.headerColumns.isEmpty()) {
            QVariantMap values = columnValues();
            draft.columns = columnsOf(m.headerColumns, values);
            // the line: 3 bottles of G1 at 2, or the takings of the cash
            const QVariantMap goods{{"spbh", "G1"}, {"spmc", "可乐"}, {"spdwmc", "瓶"},
                                    {"sl", "3"},    {"dj", "2"},      {"zk", "1"}};
            values.insert(goods);
            if (!m.lineColumns.isEmpty())
                draft.lines = {columnsOf(m.lineColumns, values)};
            if (!m.paymentColumns.isEmpty())
                draft.lines2 = {columnsOf(m.paymentColumns, values)};
        } else {
            draft = draftOf(family->edit(), kPaid);
        }
        if (!m.over.isEmpty()) {
            draft.mode = EditMode::Update;
            draft.djbh = approvedOf(m.over, m.overValues);
        }
        if (!m.linesName.isEmpty())
            draft.lines = {
                {{"dh", approvedOf(m.linesName)}, {"rq", QDate::currentDate().toString(Qt::ISODate)}, {"bckje", "1"}}};
        return draft;
    }

    /// draftToSave() saved. Its number (or key); empty after a refusal, which
    /// fails the test.
    QString saveOne()
    {
        DocDraft draft = draftToSave();
        const std::optional<qv::Refusal> refused =
            saveFamilyDraft(db(), qv::currentLogin(), *family, draft, tableAnswerer({}, true));
        EXPECT_FALSE(refused) << refused->text.toStdString() << " at " << refused->field.toStdString();
        EXPECT_FALSE(draft.djbh.isEmpty());
        return refused ? QString() : draft.djbh;
    }

    /// Every table of the family, each as its row count and a digest of its
    /// rows: what a refused save leaves as it was.
    QStringList stored()
    {
        const qv::DocKind &k = family->kind;
        QStringList out;
        for (const QString &table : {k.headerTable, k.lineTable, k.lineTable2, k.paymentTable})
            if (!table.isEmpty())
                out << rows(QStringLiteral("select count(*) || '/' || coalesce(md5(string_agg(t::text, '|' order by"
                                           " t::text)), '-') from %1 as t")
                                .arg(qv::quoteIdent(table)));
        return out;
    }

    /// The stored header row of `key` (the list's key column).
    QVariantMap headerRow(const QString &key)
    {
        return readHeaderRow(db(), family->kind.headerTable, family->list.keyColumn, key, false);
    }

    /// The lines of `key` as the list reads them.
    int linesOf(const QString &key)
    {
        QSqlQuery q = qv::exec(db(), listConfigOf(*family).linesSql, {{"djbh", key}});
        int n = 0;
        while (q.next())
            ++n;
        return n;
    }

    /// Runs the declared step `s` on `key`: declined it changes nothing;
    /// done it leaves its column as declared; again it is refused with a
    /// message and changes nothing.
    void walk(const DocListStep &s, const QString &key)
    {
        SCOPED_TRACE(s.tool.toStdString());
        // the list offers it on its tool bar
        EXPECT_TRUE(std::any_of(family->list.tools.cbegin(), family->list.tools.cend(),
                                [&s](const ListTool &t) { return t.name == s.tool; }));
        const QVariantMap before = headerRow(key);
        const int lines = linesOf(key);
        const DocStepResult no = s.run(db(), qv::currentLogin(), key, tableAnswerer({}, false));
        EXPECT_FALSE(no.done);
        EXPECT_EQ(no.declined, questions::confirm) << no.message.toStdString();
        EXPECT_EQ(headerRow(key), before);
        EXPECT_EQ(linesOf(key), lines);

        const DocStepResult yes = s.run(db(), qv::currentLogin(), key, tableAnswerer({}, true));
        ASSERT_TRUE(yes.done) << yes.message.toStdString();
        const QVariantMap after = headerRow(key);
        ASSERT_FALSE(after.isEmpty()); // the header is the family's that wrote it
        EXPECT_EQ(after.value(s.column).toString(), s.value);
        EXPECT_EQ(linesOf(key), s.removesLines ? 0 : lines);

        const DocStepResult again = s.run(db(), qv::currentLogin(), key, tableAnswerer({}, true));
        EXPECT_FALSE(again.done);
        EXPECT_FALSE(again.message.isEmpty());
        EXPECT_EQ(headerRow(key), after);
    }
};

TEST_P(FamilyConformance, StatementsFitAFreshAccountSet)
{
    try {
        // a family whose edit window is still to come has its list's statements only
        if (family->edit) {
            const DocEditConfig c = family->edit();
            const QStringList header = headerColumnsOf(c);
            const QStringList lines = lineColumnsOf(c);
            // a document is dated: by its date, or by a period of dated fields
            EXPECT_TRUE(header.contains(QStringLiteral("kdrq")) || fieldOfKind(c.fields, FieldKind::DateTime));
            // goods lines name their goods; other lines carry the column their total sums
            EXPECT_TRUE(lines.contains(c.otherLines ? c.otherLines.totalColumn : QStringLiteral("spbh")));
            prepareDocStatements(db(), c.kind, header, lines);
        }
        const DocListConfig list = listConfigOf(*family);
        for (const QString &sql : {list.recentSql, list.allSql, list.linesSql, list.emptyLinesSql,
                                   list.paymentsSql, list.emptyPaymentsSql})
            if (!sql.isEmpty())
                qv::prepareOnly(db(), sql);
    } catch (const qv::DbError &e) {
        ADD_FAILURE() << e.message.toStdString() << "\n" << e.statement.toStdString();
    }
}

TEST_P(FamilyConformance, TemplateMenuRightsAndLineIndexExist)
{
    const qv::DocKind &k = family->kind;
    // the list prints its own template, or the one it names (the counter's receipts)
    const QString report = family->list.reportKey.isEmpty() ? family->listName : family->list.reportKey;
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_reportb where bbbh = '%1'").arg(report)), "1")
        << "print template " << report.toStdString();

    ASSERT_FALSE(family->menuAction.isEmpty());
    const qv::ActionInfo *action = qv::findMainAction(family->menuAction);
    ASSERT_NE(action, nullptr) << family->menuAction.toStdString();
    EXPECT_EQ(action->caption, family->listCaption);
    EXPECT_TRUE(qv::isActionRegistered(family->menuAction));

    // the list's node ("04a3f1"): the menu item, its buttons and the family's pairs;
    // a declared tool bar names its node itself
    const QString declared = family->list.rightsNode;
    const QString node = declared.isEmpty() ? k.rightsNode : declared;
    ASSERT_FALSE(node.isEmpty());
    QStringList codes{node + QLatin1Char('z'), k.approveRight, k.editApproveRight(), k.printRight};
    // the frame's layout tests its pairs; a declared tool bar only those it names
    if (family->list.tools.isEmpty()) {
        for (int i = 1; i <= 9; ++i)
            if (i != 5) // k5 is the list's 审核: approveRight, above
                codes << node + QStringLiteral("k%1z").arg(i);
        for (const QString &pair : {family->list.settingsPair, family->list.gridPair})
            codes << node + pair + QLatin1Char('z');
    }
    if (!family->list.mailAction.isEmpty())
        codes << node + family->list.mailPair + QLatin1Char('z');
    if (!family->list.smsAction.isEmpty())
        codes << node + family->list.smsPair + QLatin1Char('z');
    for (const ListTool &t : family->list.tools)
        if (!t.right.isEmpty())
            codes << node + t.right + QLatin1Char('z');
    for (const QString &code : std::as_const(codes))
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_xtqxb where qxbh = '%1'").arg(code)), "1")
            << "right " << code.toStdString();
    EXPECT_EQ(value(QStringLiteral("select qxmc from sp_xtqxb where qxbh = '%1z'").arg(node)), family->listCaption);

    if (k.lineTable.isEmpty())
        return; // a document without lines (a recharge)
    // the lines are read by the key column in line order: an index leads with
    // (djbh, id); lines keyed by the header's id lead with that id
    const QString key = family->list.keyColumn;
    const QString leading = key == QLatin1String("djbh") ? QStringLiteral("= '{djbh,id}'")
                                                         : QStringLiteral("[1] = '%1'").arg(key);
    EXPECT_EQ(value(QStringLiteral("select count(*) from pg_index as i where i.indrelid = to_regclass('%1')"
                                   " and (select array_agg(a.attname::text order by k.o) from unnest(i.indkey::int2[])"
                                   " with ordinality as k(n, o) join pg_attribute as a"
                                   " on a.attrelid = i.indrelid and a.attnum = k.n) %2")
                        .arg(k.lineTable, leading)),
              "1")
        << k.lineTable.toStdString();
}

// The list's print hands a template the fields of the documents' tables
// under their labels, also those no grid shows: the grid's title where a
// column shows the field (a two-level title with its "|"), else the label
// the family or the shared table declares (yje differs by family).
TEST_P(FamilyConformance, PrintTemplatesSeeTheTablesFieldsUnderTheirLabels)
{
    qv::docs::DocListWindow list(*family);
    const qv::ReportJob job = list.printJob();
    static const QStringList labelled = {"djbh", "jbrbh", "czybh", "shrbh", "zfrbh", "ckbh", "bmbh",
                                         "lxr_bh", "wldwbh", "spbh", "spflbh", "yje", "sl", "je"};
    int seen = 0;
    for (const auto *binding : {&job.lines, &job.header, &job.lines2}) {
        if (!binding->has_value())
            continue;
        const qv::ReportSource &data = (*binding)->data;
        ASSERT_EQ(data.fields.size(), data.labels.size());
        for (qsizetype i = 0; i < data.fields.size(); ++i) {
            const QString &field = data.fields.at(i);
            if (!labelled.contains(field, Qt::CaseInsensitive))
                continue;
            ++seen;
            EXPECT_NE(data.labels.at(i).compare(field, Qt::CaseInsensitive), 0)
                << family->listName.toStdString() << ": " << field.toStdString() << " has no label";
        }
    }
    EXPECT_GT(seen, 0);
}

// Every field the family declares reaches a template under its declared
// label: its list's column titles (a two-level title without its "|"), its
// edit window's captions of the columns its fields store ("cxyje" 付款金额,
// "cwdh" 付款单号 of a receipt), its own labels; the one declared first wins
// (familyFieldLabels). A template finds each by that label and by the
// field's own name, as templates written before did.
TEST_P(FamilyConformance, PrintTemplatesSeeEveryDeclaredFieldUnderItsDeclaredLabel)
{
    qv::docs::DocListWindow list(*family);
    const qv::ReportJob job = list.printJob();
    const qv::docs::FamilyFieldLabels declared = qv::docs::familyFieldLabels(*family);
    const bool headerAsLines = !job.header.has_value();
    const struct {
        const std::optional<qv::ReportBinding> *binding;
        const QHash<QString, QString> *labels;
    } parts[] = {{&job.header, &declared.header},
                 {&job.lines, headerAsLines ? &declared.header : &declared.lines},
                 {&job.lines2, &declared.lines}};
    int seen = 0;
    for (const auto &part : parts) {
        if (!part.binding->has_value())
            continue;
        const qv::ReportSource &data = (**part.binding).data;
        qv::ReportDataset ds(QStringLiteral("明细"));
        ds.bind(data);
        for (qsizetype i = 0; i < data.fields.size(); ++i)
            ds.addAlias(data.fields.at(i), data.labels.at(i));
        for (qsizetype i = 0; i < data.fields.size(); ++i) {
            const QString &field = data.fields.at(i);
            const QString want = part.labels->value(field.toLower());
            if (want.isEmpty())
                continue;
            ++seen;
            const QString label = data.labels.at(i);
            SCOPED_TRACE(family->listName.toStdString() + ": " + field.toStdString());
            EXPECT_EQ(QString(label).remove(QLatin1Char('|')), want);
            if (data.labels.count(label) == 1)
                EXPECT_EQ(ds.fieldOfAlias(label), field) << "by its label";
            EXPECT_EQ(ds.fieldOfAlias(field).toLower(), field.toLower()) << "by its own name";
        }
    }
    EXPECT_GT(seen, 0);
}

// One right approves a document wherever it is approved: the list's 审核
// tests the code the edit window and the pickers test. Only the purchase
// orders and requisitions give their lists a code apart (their windows'
// "73i7l0b8p" and "68l2b3g6h", their lists node + k5).
TEST_P(FamilyConformance, ListAndWindowApproveByOneRight)
{
    if (!family->list.tools.isEmpty())
        GTEST_SKIP() << "a declared tool bar names its rights itself";
    const qv::DocKind &k = family->kind;
    static const QStringList listsApart = {QStringLiteral("cgdd"), QStringLiteral("cgsq")};
    const bool apart = listsApart.contains(k.code);
    EXPECT_EQ(k.approveRight != k.editApproveRight(), apart) << k.approveRight.toStdString();
    if (apart)
        EXPECT_EQ(k.approveRight, k.rightsNode + QStringLiteral("k5z"));

    const QString admin = cur_user.czybh;
    cur_user.czybh = QStringLiteral("00001");
    for (const QString &code : {k.approveRight, k.editApproveRight()}) {
        cur_user.czyqx = code + QStringLiteral("_2/");
        DocListWindow list(*family);
        EXPECT_EQ(list.SpeedButton60->isHidden(), code != k.approveRight) << code.toStdString();
        EXPECT_TRUE(list.SpeedButton7->isHidden()) << "反审 is k6 alone";
    }
    cur_user.czybh = admin;
    cur_user.czyqx.clear();
}

// 审核 in the edit window is the list's own 审核 on the document shown: where
// the list refuses it, the window refuses it with the list's words, before
// any question, and nothing is approved. Two documents saved in the window
// (修改, 保存): one with a line below the family's approval floor (the
// stocktake's count of -1), and one approved at another workstation after
// the window saved it.
TEST_P(FamilyConformance, EditWindowApprovesAsTheListDoes)
{
    if (!family->edit && !family->kind.openEditWindow)
        GTEST_SKIP() << "the counter writes these documents: no edit window";
    if (family->edit && family->edit().readOnlyHeader)
        GTEST_SKIP() << "the window shows no 审核";
    const qv::DocKind &k = family->kind;
    const DocListConfig::LineFloor &floor = family->list.approveLineFloor;
    struct Case {
        const char *what;
        bool belowFloor;        ///< the saved line below the floor
        bool approvedElsewhere; ///< approved after the window's save
    };
    QList<Case> cases{{"approved at another workstation", false, true}};
    if (!floor.field.isEmpty())
        cases.prepend({"a line below the approval floor", true, false});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = saveOne();
        ASSERT_FALSE(key.isEmpty());
        if (headerRow(key).value(QStringLiteral("sfsh")).toString() == QLatin1String("Y"))
            GTEST_SKIP() << "saved approved: 修改 refuses it";
        if (c.belowFloor)
            qv::exec(db(),
                     QStringLiteral("update %1 set %2 = :limit::numeric - 1 where djbh = :d")
                         .arg(qv::quoteIdent(k.lineTable), qv::quoteIdent(floor.field)),
                     {{"limit", floor.limit}, {"d", key}});
        DocListWindow list(*family);
        list.SpeedButton1Click(); // 全部
        ASSERT_TRUE(list.headerQuery()->locate(family->list.keyColumn, {key}));
        // every question is answered 否: a step that asks approves nothing
        rec().defaultAnswer = false;
        QList<qv::Message> window;
        bool shown = false;
        rec().onModal = [&](QDialog *d) {
            auto *w = qobject_cast<DocEditWindow *>(d);
            if (!w)
                return int(QDialog::Rejected);
            shown = true;
            rec().defaultAnswer = true;
            w->SpeedButton2Click(); // 保存
            rec().defaultAnswer = false;
            EXPECT_FALSE(w->widget<QWidget>(QStringLiteral("SpeedButton2"))->isEnabled())
                << "not saved: " << rec().texts().join('|').toStdString();
            if (c.approvedElsewhere) {
                const DocStepResult r =
                    runStep(db(), qv::currentLogin(), k, DocStep::Approve, key, tableAnswerer({}, true));
                EXPECT_TRUE(r.done) << r.message.toStdString();
            }
            rec().clear();
            w->SpeedButton60Click();
            window = rec().messages;
            return int(QDialog::Rejected);
        };
        list.SpeedButton3Click(); // 修改
        rec().onModal = nullptr;
        ASSERT_TRUE(shown) << rec().texts().join('|').toStdString();
        // the list's own 审核 on the same document
        rec().clear();
        ASSERT_EQ(list.headerQuery()->str(family->list.keyColumn), key);
        list.SpeedButton60Click();
        const QList<qv::Message> fromList = rec().messages;
        rec().defaultAnswer = true;
        const QString expected =
            c.belowFloor
                ? floor.message.arg(qv::scalar(db(),
                                               QStringLiteral("select spbh from %1 where djbh = :d order by id limit 1")
                                                   .arg(qv::quoteIdent(k.lineTable)),
                                               {{"d", key}})
                                        .toString())
                : QStringLiteral("此单据已经审核过了,不能再审核了!");
        const auto texts = [](const QList<qv::Message> &ms) {
            QStringList out;
            for (const qv::Message &m : ms)
                out << (m.kind == qv::Message::Info ? QString() : QStringLiteral("question: ")) + m.text;
            return out;
        };
        EXPECT_EQ(texts(fromList), QStringList{expected});
        EXPECT_EQ(texts(window), texts(fromList));
        EXPECT_EQ(headerRow(key).value(QStringLiteral("sfsh")).toString(), c.approvedElsewhere ? "Y" : "N");
    }
}

TEST_P(FamilyConformance, QueryDialogAndSettingsWindowOpenAndClose)
{
    if (!family->makeQueryDialog && family->query.rows.isEmpty())
        GTEST_SKIP() << "the family declares no query dialog and settings window yet (its list keeps 查询 and 设置 "
                        "disabled)";
    int runs = 0;
    std::unique_ptr<DocQueryDialog> query(makeQueryDialog(
        *family,
        [&](const QString &sql, const QVariantMap &params) {
            ++runs;
            qv::exec(db(), sql, params); // the statement of the empty boxes runs
        },
        nullptr));
    EXPECT_EQ(query->objectName(), family->queryName);
    query->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(query->SpeedButton1Click()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(runs, 1);
    query->close();
    query.reset();

    // a declared tool bar without 设置 has no settings window
    if (!family->list.tools.isEmpty()
        && std::none_of(family->list.tools.cbegin(), family->list.tools.cend(),
                        [](const ListTool &t) { return t.name == QLatin1String("SpeedButton12"); }))
        return;
    std::unique_ptr<DocSettingsDialog> settings(makeSettingsDialog(*family, nullptr));
    settings->show();
    settings->FormShow();
    settings->SpeedButton1Click(); // 确定 with every option at its default writes no row
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from sp_kdszb where gjz like '%1%'").arg(family->kind.settingsPrefix)),
        "0");
    settings->close();
    settings.reset();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
}

// The line sources a family declares become its edit window's 其它信息 items;
// the source and copy pickers they open are derived from the families they
// list and belong to the window, which frees them when it closes.
TEST_P(FamilyConformance, DeclaredLineSourcesOpenPickersTheWindowFrees)
{
    if (!family->edit)
        GTEST_SKIP() << "the counter writes these documents (saved and stepped above through the model): "
                        "no edit window, so no line-source menu to open";
    QList<QPointer<SourcePicker>> shown;
    rec().onModal = [&](QDialog *d) {
        if (auto *p = qobject_cast<SourcePicker *>(d))
            shown << p;
        return 0;
    };
    int opened = 0;
    if (!family->edit)
        GTEST_SKIP() << "the family has no edit window";
    {
        DocEditWindow window(family->edit(), QStringLiteral("add"));
        window.linesPart()->openEmpty();
        // only goods lines take their documents from the line sources' menu
        EXPECT_EQ(window.lines() != nullptr, !family->edit().otherLines);
        // 其它信息 stands in the line bar only while it has a menu to drop
        if (window.lines())
            EXPECT_EQ(window.findChild<QWidget *>(QStringLiteral("SpeedButton111"))->isVisibleTo(&window),
                      !window.lines()->sourceMenu()->actions().isEmpty());
        for (const LineSource &s : window.config().lineSources) {
            if (s.from != LineSource::From::SourceDocuments && s.from != LineSource::From::Copy)
                continue;
            QAction *item = window.lines()->sourceMenu()->findChild<QAction *>(s.name);
            ASSERT_NE(item, nullptr) << s.name.toStdString();
            EXPECT_EQ(item->text(), s.caption);
            const bool hooked = s.from == LineSource::From::Copy ? bool(family->kind.copyLines)
                                                                 : bool(family->kind.sourceLines);
            EXPECT_EQ(item->isEnabled(), hooked) << s.name.toStdString();
            if (!hooked)
                continue;
            item->trigger();
            ++opened;
            ASSERT_EQ(shown.size(), opened) << s.name.toStdString() << rec().texts().join('|').toStdString();
            const SourcePickerConfig &c = shown.last()->config();
            EXPECT_EQ(c.copy, s.from == LineSource::From::Copy);
            EXPECT_EQ(shown.last()->objectName(), c.windowName);
            EXPECT_EQ(shown.last()->windowTitle(), c.caption);
            if (c.copy) // the copy picker lists the family's own documents
                EXPECT_EQ(c.headerTable, family->kind.headerTable);
        }
    }
    rec().onModal = nullptr;
    for (const QPointer<SourcePicker> &p : shown)
        EXPECT_TRUE(p.isNull()) << "a picker outlived its edit window";
}

// Closing an edit window opened by the list asks "数据没有保存,真的要退出吗?"
// exactly while 保存 is enabled and shown: a new document with its header
// typed and no line leaves 保存 disabled (goods lines need a line first) and
// closes without a question; a line makes it unsaved work, and No keeps the
// window open with the line; 修改 asks at once.
TEST_P(FamilyConformance, ClosingAsksOnlyWhileSaveIsEnabled)
{
    if (!family->edit)
        GTEST_SKIP() << "the counter writes these documents: no edit window to close";
    const QString question = QStringLiteral("数据没有保存,真的要退出吗?");
    const QString key = saveOne();
    ASSERT_FALSE(key.isEmpty());
    DocListWindow list(*family);
    list.SpeedButton1Click(); // 全部: the saved document is the current row
    const bool approved = headerRow(key).value(QStringLiteral("sfsh")).toString() == QLatin1String("Y");
    const DocDraft typed = draftOf(family->edit());
    QStringList faults;
    int edits = 0;
    rec().onModal = [&](QDialog *d) {
        auto *w = qobject_cast<DocEditWindow *>(d);
        if (!w)
            return int(QDialog::Rejected); // a scope asked before the window
        ++edits;
        int finished = 0;
        QObject::connect(w, &QDialog::finished, [&finished] { ++finished; });
        auto *save = w->widget<QWidget>(QStringLiteral("SpeedButton2"));
        auto shownSave = [&] { return save->isEnabled() && save->isVisibleTo(w); };
        const QString mode = w->lx;
        auto close = [&](bool answer) {
            rec().messages.clear();
            rec().answers = {answer};
            w->SpeedButton4Click();
            const bool asked = rec().texts().contains(question);
            rec().answers.clear();
            return asked;
        };
        if (mode == QLatin1String("add")) {
            // the header as an operator types it, the staff and partner looked up
            for (const HeaderField &f : w->config().fields)
                if (!typed.values.value(f.name).isEmpty() && !f.column.isEmpty())
                    w->setHeaderValue(f.column, typed.values.value(f.name));
            w->Edit1Exit();
            w->Edit3Exit();
            const bool goodsLines = w->lines() && !w->config().newDocument;
            if (goodsLines && shownSave())
                faults << mode + QStringLiteral(": 保存 enabled by the header alone");
            const bool expected = shownSave();
            if (close(false) != expected)
                faults << mode + QStringLiteral(": header only, asked %1 while 保存 %2")
                                     .arg(!expected)
                                     .arg(expected ? "enabled" : "disabled");
            if (!expected) {
                if (finished != 1)
                    faults << mode + QStringLiteral(": header only, not closed");
                return int(QDialog::Rejected);
            }
            if (finished != 0)
                faults << mode + QStringLiteral(": closed though No was answered");
        }
        if (mode == QLatin1String("add") && w->lines()) {
            for (DocLines *l : {w->lines(), w->lines2()}) {
                if (!l)
                    continue;
                l->codeBox()->setText(QStringLiteral("G1"));
                l->SpeedButton7Click();
            }
            if (!shownSave())
                faults << mode + QStringLiteral(": 保存 disabled with a line: ") + rec().texts().join('|');
        }
        if (!close(false))
            faults << mode + QStringLiteral(": unsaved work closed without the question");
        if (finished != 0)
            faults << mode + QStringLiteral(": closed though No was answered");
        if (w->lines() && mode == QLatin1String("add") && w->lines()->lines()->recordCount() != 1)
            faults << mode + QStringLiteral(": the line went with the No");
        if (!close(true) || finished != 1)
            faults << mode + QStringLiteral(": Yes did not close");
        return int(QDialog::Rejected);
    };
    list.SpeedButton2Click();
    if (!approved) // 修改 refuses an approved document
        list.SpeedButton3Click();
    rec().onModal = nullptr;
    EXPECT_EQ(edits, approved ? 1 : 2) << rec().texts().join('|').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

/// The room a window manager takes from a 1366 × 768 screen: a title bar, and
/// the main window's tab strip above the windows.
constexpr int kTitleBar = 30;
constexpr int kTabStrip = 30;

/// What of an edit window's header is out of view, and lines grids shorter
/// than their working height: the header's scroll area shows every box of
/// its content whole, without scrolling, while the lines keep
/// kLinesWorkingRows rows (two line sets share them).
QStringList headerFaults(QWidget *window)
{
    QStringList out;
    auto *area = window->findChild<QScrollArea *>(QStringLiteral("ScrollBox_header"));
    if (!area || !area->isVisible())
        return out;
    const QString name = QString::fromLatin1(window->metaObject()->className());
    if (area->verticalScrollBar()->isVisible())
        out << QStringLiteral("%1: the header scrolls (%2 of %3 px in view)")
                   .arg(name)
                   .arg(area->viewport()->height())
                   .arg(area->widget()->height());
    const QRect view = area->viewport()->rect();
    for (QWidget *w : area->widget()->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->parentWidget() != area->widget())
            continue;
        const QRect at(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        if (!view.contains(at))
            out << QStringLiteral("%1: %2 out of the header's view").arg(name, w->objectName());
    }
    if (auto *edit = qobject_cast<DocEditWindow *>(window)) {
        QList<qv::DataGrid *> grids{edit->linesPart()->grid()};
        if (edit->lines2())
            grids << edit->lines2()->grid();
        const int rows = (kLinesWorkingRows + int(grids.size()) - 1) / int(grids.size());
        for (qv::DataGrid *g : grids)
            if (g->isVisible() && g->height() < gridHeightForRows(g, rows))
                out << QStringLiteral("%1: %2 %3 px, under %4 rows").arg(name, g->objectName()).arg(g->height()).arg(rows);
    }
    return out;
}

// On a 1366 × 768 screen the list's 添加, 修改 and 查看 open the family's edit
// window whole: inside the screen, nothing cut, every box wide enough; and
// with a window manager's title bar and the tab strip taken off, the header
// shows every row while the lines keep their working height.
TEST_P(FamilyConformance, EditWindowFitsTheScreenInEveryMode)
{
    if (!family->edit && !family->kind.openEditWindow)
        GTEST_SKIP() << "the counter writes these documents: no edit window";
    const QString key = saveOne();
    ASSERT_FALSE(key.isEmpty());
    DocListWindow list(*family);
    list.SpeedButton1Click(); // 全部: the saved document is the current row
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(screen.height(), 768);
    QStringList faults, opened;
    rec().onModal = [&](QDialog *d) {
        d->show();
        qvtest::pump();
        opened << QString::fromLatin1(d->metaObject()->className());
        faults << qvtest::layoutFaults(d);
        // 查看: the screen less 100 wide and 50 high, centred on it
        if (auto *edit = qobject_cast<DocEditWindow *>(d); edit && edit->mode() == EditMode::Look) {
            QRect look(QPoint(), screen.size() - QSize(100, 50));
            look.moveCenter(screen.center());
            if (d->frameGeometry() != look)
                faults << QStringLiteral("查看 at %1,%2 %3x%4")
                              .arg(d->frameGeometry().x())
                              .arg(d->frameGeometry().y())
                              .arg(d->frameGeometry().width())
                              .arg(d->frameGeometry().height());
        }
        // 添加 and 修改 stay maximised though a window manager maps them at
        // their natural size first
        if (auto *edit = qobject_cast<DocEditWindow *>(d); edit && edit->mode() != EditMode::Look) {
            d->overrideWindowState(Qt::WindowNoState);
            d->resize(563, 569);
            qvtest::pump();
            if (!(d->windowState() & Qt::WindowMaximized))
                faults << QStringLiteral("not maximised again after the window manager's first word");
        }
        // as a window manager leaves it: maximised below the tab strip, or
        // 查看's size with its title bar inside it
        const bool maximised = d->windowState() & Qt::WindowMaximized;
        const QSize managed = maximised ? QSize(screen.width(), 768 - kTitleBar - kTabStrip)
                                        : d->size().boundedTo(QSize(screen.width(), 768 - 50 - kTitleBar));
        d->setWindowState(Qt::WindowNoState);
        d->resize(managed);
        qvtest::pump();
        faults << headerFaults(d);
        d->hide();
        return int(QDialog::Rejected);
    };
    // 修改 refuses an approved document (a family completing another saves one approved)
    const bool approved = headerRow(key).value(QStringLiteral("sfsh")).toString() == QLatin1String("Y");
    const struct {
        const char *mode;
        void (DocListWindow::*open)();
        bool opens;
    } modes[] = {{"添加", &DocListWindow::SpeedButton2Click, true},
                 {"修改", &DocListWindow::SpeedButton3Click, !approved},
                 {"查看", &DocListWindow::SpeedButton82Click, true}};
    for (const auto &m : modes) {
        SCOPED_TRACE(m.mode);
        const qsizetype before = opened.size();
        (list.*m.open)();
        qvtest::pump();
        if (m.opens) // 添加 may ask its scope in a dialog of its own first
            EXPECT_GT(opened.size(), before) << rec().texts().join('|').toStdString();
        rec().messages.clear();
    }
    rec().onModal = nullptr;
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_P(FamilyConformance, SavedWithoutAWindowAndSteppedKeepsTheInvariants)
{
    const qv::DocKind &k = family->kind;
    const QString djbh = saveOne();
    ASSERT_FALSE(djbh.isEmpty());
    if (!family->model.steps.isEmpty()) {
        for (const DocListStep &s : family->model.steps)
            walk(s, djbh);
        return;
    }
    ASSERT_TRUE(djbh.startsWith(k.prefix)) << djbh.toStdString();

    // the counter stores its documents approved; the steps begin with 反审
    const State saved = state(djbh);
    const bool approved = saved.flags == QLatin1String("YN");
    EXPECT_EQ(saved.flags, approved && family->model.save ? "YN" : "NN");
    const double moved = k.movesStock ? k.stockSign * 3.0 : 0.0;
    const bool paying = bool(k.voucher);
    // the legs of the kind's posting function (the counter's lists share one)
    const int legs = qv::scalar(db(),
                                QStringLiteral("select count(*) from doc_posting_legs where kind = coalesce("
                                               "(select kind from doc_postings where kind || '_sh' = :proc), :k)"),
                                {{"proc", k.approveProc}, {"k", k.code}})
                         .toInt();
    int postings = approved && k.movesStock ? legs : 0; // each stock posting writes one row for the line on each leg
    EXPECT_EQ(saved.history, postings);
    const double stock = saved.stock - (approved ? moved : 0.0);
    const double money = saved.money - (approved && paying ? kPaid.toDouble() : 0.0);

    struct Step {
        DocStep step;
        const char *flags;
        bool approved;
    };
    const Step steps[] = {{DocStep::Approve, "YN", true},
                          {DocStep::Reverse, "NN", false},
                          {DocStep::Approve, "YN", true},
                          {DocStep::Void, "YY", false}};
    for (const Step &s : std::span<const Step>(steps).subspan(approved ? 1 : 0)) {
        SCOPED_TRACE(s.flags);
        const DocStepResult r = runStep(db(), qv::currentLogin(), k, s.step, djbh, tableAnswerer({}, true));
        ASSERT_TRUE(r.done) << r.message.toStdString();
        EXPECT_EQ(r.row.value(QStringLiteral("sfsh")).toString() + r.row.value(QStringLiteral("sfzf")).toString(),
                  QString::fromLatin1(s.flags));
        EXPECT_TRUE(r.shortStock.isEmpty());
        if (k.movesStock)
            postings += legs;
        const State now = state(djbh);
        EXPECT_EQ(now.flags, QString::fromLatin1(s.flags));
        EXPECT_DOUBLE_EQ(now.stock, stock + (s.approved ? moved : 0.0));
        EXPECT_EQ(now.history, postings);
        EXPECT_TRUE(now.historyAgrees);
        // no line names a source: no executed quantity anywhere changes
        EXPECT_DOUBLE_EQ(now.executed, saved.executed);
        EXPECT_EQ(now.vouchers, paying && s.approved ? 1 : 0);
        EXPECT_EQ(now.cwdh.isEmpty(), !(paying && s.approved));
        EXPECT_DOUBLE_EQ(now.money, money + (paying && s.approved ? kPaid.toDouble() : 0.0));
    }
    // a step the state refuses writes nothing
    const DocStepResult again = runStep(db(), qv::currentLogin(), k, DocStep::Void, djbh, tableAnswerer({}, true));
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.message, "此单据已经作废过了,不能再作废了!");
    const DocStepResult stays = runStep(db(), qv::currentLogin(), k, DocStep::Delete, djbh, tableAnswerer({}, true));
    EXPECT_FALSE(stays.done);
    EXPECT_EQ(stays.message, "审核过的单据不能删除!");
    EXPECT_EQ(state(djbh).flags, "YY");
}

// A line in a unit its goods does not have (G1 is counted in 瓶 only) is
// refused by the save with the approval's own words, pointing at the line
// (at the second grid for a line of the second set), and nothing is written:
// the document could never be approved as it stands.
TEST_P(FamilyConformance, ALineInAUnitItsGoodsLacksIsRefusedBySave)
{
    const DocDraft given = draftToSave();
    const bool first = !given.lines.isEmpty() && given.lines.first().contains(QStringLiteral("spdwmc"));
    const bool second = !given.lines2.isEmpty() && given.lines2.first().contains(QStringLiteral("spdwmc"));
    if (!first && !second)
        GTEST_SKIP() << "the family's lines take no unit";
    const QStringList before = stored();
    QList<bool> sets; // the first lines, the second lines
    if (first)
        sets << false;
    if (second)
        sets << true;
    for (const bool inSecond : sets) {
        SCOPED_TRACE(inSecond ? "second lines" : "lines");
        DocDraft draft = given;
        QList<QVariantMap> &lines = inSecond ? draft.lines2 : draft.lines;
        lines.first().insert(QStringLiteral("spdwmc"), QStringLiteral("千克"));
        const std::optional<qv::Refusal> refused =
            saveFamilyDraft(db(), qv::currentLogin(), *family, draft, tableAnswerer({}, true));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->text, "商品编号G1的单位千克不存在!");
        EXPECT_EQ(refused->line, 0);
        EXPECT_EQ(refused->field, inSecond ? family->edit().lines2.lines.names.grid : QString());
        EXPECT_EQ(stored(), before);
    }
}

/// The refusal of a save without a line in the first set, or in the second
/// set of a window with two (the assembly's OUT and IN goods).
QString noLinesRefusal(const DocEditConfig &c, bool second)
{
    if (!c.lines2.on)
        return QStringLiteral("网格中没有商品信息!");
    return second ? QStringLiteral("入库商品网格中没有商品信息!") : QStringLiteral("出库商品网格中没有商品信息!");
}

// A document of goods lines reaches the save without a line only round
// 保存: the save refuses it all the same, first, asking nothing, in the
// grid's own words (the set's word before them in a window with two sets),
// and stores nothing. The stocktake decides by its type (tests/stock);
// vouchers settle with or without lines.
TEST_P(FamilyConformance, ASaveWithoutLinesIsRefusedAndStoresNothing)
{
    if (!family->edit)
        GTEST_SKIP() << "the counter writes these documents, always with their lines";
    const DocEditConfig c = family->edit();
    if (c.otherLines || c.newDocument)
        GTEST_SKIP() << "a voucher may settle no document; a stocktake of a whole warehouse may count none";
    const DocDraft given = draftToSave();
    const QStringList before = stored();
    QList<bool> sets{false}; // the first lines, the second lines
    if (c.lines2.on)
        sets << true;
    for (const bool second : sets) {
        SCOPED_TRACE(second ? "no second line" : "no line");
        DocDraft draft = given;
        (second ? draft.lines2 : draft.lines).clear();
        QList<DocQuestion> asked;
        const std::optional<qv::Refusal> refused =
            saveFamilyDraft(db(), qv::currentLogin(), *family, draft, tableAnswerer({}, true, &asked));
        ASSERT_TRUE(refused);
        if (c.linesRequired) {
            EXPECT_EQ(refused->text, noLinesRefusal(c, second));
        } else { // the family's own checks decide, in its words (the goods promotion's kinds: tests/promotions)
            EXPECT_NE(refused->text, noLinesRefusal(c, second));
            EXPECT_FALSE(refused->text.isEmpty());
        }
        EXPECT_EQ(refused->field, second ? c.lines2.lines.names.grid : QString());
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(stored(), before);
    }
}

// 导入 of a workbook whose row 2 is good and row 3 names goods nobody has
// removes the lines of its run (with the grid's controls off): the lines are
// as before and 保存 is as it was before the run, off on a new document
// without a line and on beside a line typed before (in each set of a window
// with two); 保存 pressed on a document without lines, whatever the button
// shows, is refused and stores nothing.
TEST_P(FamilyConformance, AFailedLineImportLeavesSaveAsItWas)
{
    if (!family->edit || family->import.windowName.isEmpty())
        GTEST_SKIP() << "no line import";
    const DocEditConfig c = family->edit();
    if (c.newDocument)
        GTEST_SKIP() << "the stocktake keeps 保存 from its start (tests/stock)";
    const DocImportConfig &imp = family->import;
    const QStringList titles =
        imp.titles.isEmpty() ? DocImportDialog::columnTitles(imp.discount, imp.priceWord) : imp.titles;
    const auto row = [&titles](const QString &spbh) {
        QStringList out;
        for (const QString &t : titles)
            out << (t == QStringLiteral("商品编号") ? spbh : t == QStringLiteral("数量") ? QStringLiteral("1") : QString());
        return out;
    };
    const QString book =
        qvtest::writeBook(m_home + QStringLiteral("/lines.xls"), titles, {row(QStringLiteral("G1")), row("99999")});
    const QString refusedRow =
        QStringLiteral("Excel表的第3行:商品信息中没有商品编号为:99999的信息,请先将它加入到商品信息界面中!");
    const DocDraft typed = draftOf(c);
    const QStringList before = stored();
    DocListWindow list(*family);
    QStringList faults;
    int edits = 0, runs = 0, enabledRuns = 0;
    rec().onModal = [&](QDialog *d) {
        if (auto *dlg = qobject_cast<DocImportDialog *>(d)) {
            ++runs;
            dlg->RadioButton1->setChecked(true); // rows matched by goods number
            dlg->CheckBox2->setChecked(false);
            dlg->Edit20->setText(book);
            dlg->SpeedButton1Click();
            return int(QDialog::Rejected);
        }
        auto *w = qobject_cast<DocEditWindow *>(d);
        if (!w)
            return int(QDialog::Rejected);
        ++edits;
        for (const HeaderField &f : c.fields)
            if (!typed.values.value(f.name).isEmpty() && !f.column.isEmpty())
                w->setHeaderValue(f.column, typed.values.value(f.name));
        w->Edit1Exit();
        w->Edit3Exit();
        auto *save = w->widget<QWidget>(QStringLiteral("SpeedButton2"));
        for (DocLines *l : {w->lines(), w->lines2()}) {
            if (!l)
                continue;
            for (const bool typedLine : {false, true}) {
                const QString at = QStringLiteral("%1%2: ").arg(l->grid()->objectName(),
                                                                typedLine ? QStringLiteral(" beside a line") : QString());
                if (typedLine) {
                    l->codeBox()->setText(QStringLiteral("G1"));
                    l->SpeedButton7Click();
                }
                const int lines = l->lines()->recordCount();
                const bool wasEnabled = save->isEnabled();
                enabledRuns += wasEnabled;
                rec().messages.clear();
                l->SpeedButton34Click();
                if (rec().texts() != QStringList{refusedRow})
                    faults << at + QStringLiteral("told ") + rec().texts().join('|');
                if (l->lines()->recordCount() != lines)
                    faults << at + QStringLiteral("%1 lines after the run, %2 before")
                                       .arg(l->lines()->recordCount())
                                       .arg(lines);
                if (save->isEnabled() != wasEnabled)
                    faults << at + QStringLiteral("保存 %1 after the run").arg(wasEnabled ? "off" : "on");
            }
        }
        // every line gone: 保存 pressed all the same
        for (DocLines *l : {w->lines(), w->lines2()})
            if (l) {
                rec().answers = {true};
                l->SpeedButton_delallClick();
            }
        if (save->isEnabled())
            faults << QStringLiteral("保存 on without lines");
        rec().messages.clear();
        rec().answers.clear();
        w->SpeedButton2Click();
        // a family whose own checks decide refuses it once, in its own words
        const QStringList told = rec().texts();
        if (c.linesRequired ? told != QStringList{noLinesRefusal(c, false)}
                            : told.size() != 1 || told.contains(noLinesRefusal(c, false)))
            faults << QStringLiteral("the save without lines told ") + told.join('|');
        return int(QDialog::Rejected);
    };
    list.SpeedButton2Click();
    rec().onModal = nullptr;
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(runs, c.lines2.on ? 4 : 2);
    EXPECT_GE(enabledRuns, 1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_EQ(stored(), before);
}

// 删除 is a step of the same service: declined it keeps the document; done
// it takes the header with every line set; a second delete finds nothing.
// A list with steps of its own deletes with its 删除: the lines the save
// wrote go, the header stays with the family that wrote it.
TEST_P(FamilyConformance, SavedWithoutAWindowAndDeleted)
{
    const qv::DocKind &k = family->kind;
    const QString djbh = saveOne();
    ASSERT_FALSE(djbh.isEmpty());
    if (!family->model.steps.isEmpty()) {
        const auto removing = std::find_if(family->model.steps.cbegin(), family->model.steps.cend(),
                                           [](const DocListStep &s) { return s.removesLines; });
        ASSERT_NE(removing, family->model.steps.cend()) << "a list with steps of its own declares its 删除";
        EXPECT_GE(linesOf(djbh), 1);
        walk(*removing, djbh);
        return;
    }
    // a document stored approved is reversed first
    if (headerRow(djbh).value(QStringLiteral("sfsh")).toString() == QLatin1String("Y")) {
        ASSERT_TRUE(runStep(db(), qv::currentLogin(), k, DocStep::Reverse, djbh, tableAnswerer({}, true)).done);
    }
    auto rowsOf = [&] {
        int n = 0;
        for (const QString &table : {k.headerTable, k.lineTable, k.lineTable2, k.paymentTable})
            if (!table.isEmpty())
                n += qv::scalar(db(), QStringLiteral("select count(*) from %1 where djbh = :d").arg(qv::quoteIdent(table)),
                                {{"d", djbh}})
                         .toInt();
        return n;
    };
    const int saved = rowsOf();
    ASSERT_GE(saved, 1);

    QList<DocQuestion> asked;
    const DocStepResult no = runStep(db(), qv::currentLogin(), k, DocStep::Delete, djbh, tableAnswerer({}, false, &asked));
    EXPECT_FALSE(no.done);
    EXPECT_EQ(no.declined, questions::confirm);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().text, "真的要删除这条数据吗?");
    EXPECT_EQ(rowsOf(), saved);

    const DocStepResult yes = runStep(db(), qv::currentLogin(), k, DocStep::Delete, djbh, tableAnswerer({}, true));
    ASSERT_TRUE(yes.done) << yes.message.toStdString();
    EXPECT_TRUE(yes.row.isEmpty());
    EXPECT_EQ(rowsOf(), 0);

    const DocStepResult gone = runStep(db(), qv::currentLogin(), k, DocStep::Delete, djbh, tableAnswerer({}, true));
    EXPECT_FALSE(gone.done);
    EXPECT_EQ(gone.message, "没有要删除的数据!");
}

INSTANTIATE_TEST_SUITE_P(Registered, FamilyConformance, ::testing::ValuesIn(registeredFamilyCodes()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

// A misspelt column fails the statement check, not an operator's save.
class FamilyStatements : public DocServiceDb {};

TEST_F(FamilyStatements, AMisspeltColumnFails)
{
    ASSERT_FALSE(registeredFamilyCodes().empty());
    const DocEditConfig c = registeredFamilies().first()->edit();
    EXPECT_THROW(prepareDocStatements(db(), c.kind, headerColumnsOf(c) << "kdrqq", lineColumnsOf(c.lines)),
                 qv::DbError);
    EXPECT_THROW(prepareDocStatements(db(), c.kind, headerColumnsOf(c), lineColumnsOf(c.lines) << "spbhh"),
                 qv::DbError);
}

} // namespace
