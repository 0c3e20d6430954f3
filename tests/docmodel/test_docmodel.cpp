// The document model in a program without windows: this binary links the
// model library and what it builds on, a QCoreApplication and no Qt Widgets
// (the test docmodel_links_no_widgets reads its dynamic section). A batch job
// saves a receipt, steps it 审核 → 反审 → 审核 → 作废 with a table of
// answers, and stock and state follow; a draft typed as the edit window
// would hold it is checked and saved by the same model, without the window.
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "support/harness.h"
#include "support/headless_db.h"

#include "documents/doc_draft.h"
#include "documents/doc_edit_config.h"
#include "documents/doc_family_descriptor.h"
#include "documents/doc_lookups.h"
#include "documents/doc_save.h"
#include "documents/doc_state.h"
#include "documents/doc_voucher.h"
#include "platform/db/db.h"
#include "purchase/purchase_vouchers.h"

#include <QCoreApplication>

#include <vector>

namespace {

using namespace qv::docs;

/// A purchase receipt as the model knows it: tables, posting functions,
/// stock, and the payable voucher of its family.
qv::DocKind receiptKind()
{
    qv::DocKind k;
    k.code = QStringLiteral("cgjh");
    k.name = QStringLiteral("采购进货");
    k.prefix = QStringLiteral("CJ");
    k.headerTable = QStringLiteral("sp_cgjhb");
    k.lineTable = QStringLiteral("sp_cgjhjlb");
    k.approveProc = QStringLiteral("cgjh_sh");
    k.reverseProc = QStringLiteral("cgjh_fs");
    k.voidProc = QStringLiteral("cgjh_zf");
    k.sharedTables = true;
    k.movesStock = true;
    k.voucher = std::make_shared<VoucherPolicy>(qv::purchase::payableOfReceipt());
    return k;
}

class HeadlessModel : public HeadlessDb {
protected:
    void SetUp() override
    {
        HeadlessDb::SetUp();
        cur_user = {};
        cur_user.czybh = QStringLiteral("00000");
        cur_user.czyxm = QStringLiteral("管理员");
        cur_sz.spfkcstx = 1;
        qv::exec(db(), QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
                                      "insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '可乐', '瓶');"));
    }
    QString state(const QString &djbh)
    {
        return qvtest::rowsOf(db(), QStringLiteral("select sfsh || sfzf, (select trim_scale(kcsl) from sp_spkcb"
                                                   " where ckbh = '01' and spbh = 'G1') from sp_cgjhb where djbh = '%1'")
                                        .arg(djbh))
            .value(0);
    }
};

// A batch job finds a family by its code without the windows: the registry
// belongs to the model; registering again replaces the value in place.
TEST(HeadlessRegistry, FamiliesAreKeptAndFoundByCodeWithoutWindows)
{
    bool added = false;
    const DocFamily &stored = storeFamily(familyOf(receiptKind(), QStringLiteral("cggl_cgjh")), &added);
    EXPECT_TRUE(added);
    qv::DocKind renamed = receiptKind();
    renamed.name = QStringLiteral("采购进货单");
    const DocFamily &again = storeFamily(familyOf(renamed, QStringLiteral("cggl_cgjh")), &added);
    EXPECT_FALSE(added);
    EXPECT_EQ(&stored, &again);
    ASSERT_NE(findFamily(QStringLiteral("cgjh")), nullptr);
    EXPECT_EQ(findFamily(QStringLiteral("cgjh"))->kind.name, QStringLiteral("采购进货单"));
    EXPECT_EQ(findFamily(QStringLiteral("cgjhx")), nullptr);
    EXPECT_TRUE(registeredFamilies().contains(&stored));
}

TEST_F(HeadlessModel, ABatchJobSavesAndStepsAReceiptWithoutWindows)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));

    DocRecord r;
    r.header = {{"kdrq", QDateTime(QDate(2026, 12, 14), QTime())},
                {"ckbh", "01"},
                {"ckmc", "主仓库"},
                {"ze", "23.5"},
                {"sfsh", "N"},
                {"sfzf", "N"},
                {"czybh", "00000"}};
    r.lines << QVariantMap{{"spbh", "G1"}, {"spmc", "可乐"}, {"spdwmc", "瓶"}, {"sl", "10"}, {"dj", "2.35"},
                           {"je", "23.5"}};
    const qv::DocKind kind = receiptKind();
    saveDocument(db(), kind, r, EditMode::Add);
    ASSERT_TRUE(r.djbh.startsWith(QStringLiteral("CJ"))) << r.djbh.toStdString();
    EXPECT_EQ(state(r.djbh), QStringLiteral("NN=0"));

    // each step with its answers: what it asked last, whether it went
    // through, its message, and the state and stock of G1 afterwards
    struct Case {
        const char *name;
        DocStep step;
        QHash<QString, bool> answers;
        QString lastAsked;
        bool done;
        QString message;
        QString after;
    };
    const std::vector<Case> cases = {
        {"approval declined", DocStep::Approve, {{questions::confirm, false}}, questions::confirm, false, "", "NN=0"},
        {"approval", DocStep::Approve, {}, questions::confirm, true, "", "YN=10"},
        {"approved twice", DocStep::Approve, {}, "", false, "此单据已经审核过了,不能再审核了!", "YN=10"},
        {"reversal leaving G1 below zero, declined", DocStep::Reverse, {{questions::negativeStock, false}},
         questions::negativeStock, false, "", "YN=4"},
        {"reversal", DocStep::Reverse, {}, questions::confirm, true, "", "NN=-6"},
        {"void before approval", DocStep::Void, {}, "", false, "此单据还没有审核,不能作废,如不需要请直接删除!",
         "NN=-6"},
        {"approval again", DocStep::Approve, {}, questions::confirm, true, "", "YN=4"},
        {"void", DocStep::Void, {}, questions::confirm, true, "", "YY=-6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.step == DocStep::Reverse && c.after == QStringLiteral("YN=4"))
            qv::exec(db(), QStringLiteral("update sp_spkcb set kcsl = 4 where spbh = 'G1'")); // 6 sold meanwhile
        QList<DocQuestion> asked;
        const DocStepResult res =
            runStep(db(), qv::currentLogin(), kind, c.step, r.djbh, tableAnswerer(c.answers, true, &asked));
        EXPECT_EQ(res.done, c.done);
        EXPECT_EQ(res.message, c.message);
        EXPECT_EQ(asked.isEmpty() ? QString() : asked.last().key, c.lastAsked);
        if (c.lastAsked == questions::negativeStock) {
            ASSERT_EQ(asked.last().rows.size(), 1);
            EXPECT_EQ(asked.last().rows.first().value(QStringLiteral("spbh")).toString(), QStringLiteral("G1"));
        }
        EXPECT_EQ(state(r.djbh), c.after);
    }
}

// The edit window's declaration and its save checks in the model: a draft
// with the header a receipt's window shows (date, number, warehouse) goes
// through checkDocument and the save without a window or a picker.
TEST_F(HeadlessModel, ADraftIsCheckedAndSavedWithoutWindows)
{
    DocEditConfig config;
    config.kind = receiptKind();
    config.lines.kind = config.kind;
    config.fields << headerField(QStringLiteral("DateTimePicker1"), QStringLiteral("开单日期"), QStringLiteral("kdrq"),
                                 FieldKind::Date, 1)
                  << headerField(QStringLiteral("Edit6"), QStringLiteral("单据编号"), QStringLiteral("djbh"),
                                 FieldKind::Number, 1);
    HeaderField warehouse = registerField(QStringLiteral("ComboBox120"), QStringLiteral("入库仓库"),
                                          QStringLiteral("ckmc"), 1, {}, QStringLiteral("sp_ckb"), {});
    warehouse.codeColumn = QStringLiteral("ckbh");
    warehouse.alwaysRequired = true;
    config.fields << warehouse;
    config.fixedColumns = {{QStringLiteral("sfsh"), QStringLiteral("N")}, {QStringLiteral("sfzf"), QStringLiteral("N")}};

    const QVariantMap cola{{"spbh", "G1"}, {"spmc", "可乐"}, {"spdwmc", "瓶"}, {"sl", "3"}, {"dj", "2"}, {"je", "6"}};
    struct Case {
        const char *name;
        QString warehouse;
        QVariantMap line;
        QString refusal; ///< empty: saved
        QString field;
        int row = -1; ///< the line the refusal points at
    };
    const std::vector<Case> cases = {
        {"no warehouse", "", cola, "入库仓库不能为空!", "ComboBox120"},
        {"a warehouse not in the register", "后仓", cola, "入库仓库不存在!", "ComboBox120"},
        {"a line without goods", "主仓库", QVariantMap{{"sl", "1"}}, "网格中的商品编号不能为空!", "", 0},
        {"saved", "主仓库", cola, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocDraft draft;
        draft.values = {{QStringLiteral("DateTimePicker1"), QStringLiteral("2026-12-14")},
                        {QStringLiteral("ComboBox120"), c.warehouse}};
        draft.lines << c.line;
        const std::optional<qv::Refusal> r =
            saveDraft(db(), qv::currentLogin(), config, draft, tableAnswerer({}, true));
        if (!c.refusal.isEmpty()) {
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->text, c.refusal);
            EXPECT_EQ(r->field, c.field);
            EXPECT_EQ(r->line, c.row);
            continue;
        }
        ASSERT_FALSE(r.has_value()) << r->text.toStdString();
        ASSERT_TRUE(draft.djbh.startsWith(QStringLiteral("CJ"))) << draft.djbh.toStdString();
        EXPECT_EQ(qvtest::rowsOf(db(), QStringLiteral("select h.ckbh || h.ckmc || '|' || trim_scale(h.ze) || '|'"
                                                      " || l.spbh || trim_scale(l.sl) from sp_cgjhb as h"
                                                      " join sp_cgjhjlb as l on l.djbh = h.djbh where h.djbh = '%1'")
                                           .arg(draft.djbh)),
                  QStringList{QStringLiteral("01主仓库|6|G13")});
    }
}

// What the edit window looks up while a document is typed, read by the
// model alone: a register's names with their codes kept for the save (found
// there, whatever the case, after the register changed), the partner's
// contacts with their ids, a contact, a department and a stored header by
// their keys; a key naming nothing gives nothing.
TEST_F(HeadlessModel, TheEditWindowsLookupsReadWithoutWindows)
{
    qv::exec(db(), QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('02', 'B仓');"
                                  "insert into sp_bmb (bmbh, bmmc) values ('00000001', '采购部');"
                                  "insert into sp_wldw_lxrb (wldwbh, xm) values ('S1', 'Bob'), ('S1', 'Ann'),"
                                  " ('S2', 'Cy');"));
    HeaderField warehouse = registerField(QStringLiteral("ComboBox120"), QStringLiteral("入库仓库"),
                                          QStringLiteral("ckmc"), 1, {}, QStringLiteral("sp_ckb"), {});
    warehouse.codeColumn = QStringLiteral("ckbh");
    DocLookups look;
    EXPECT_EQ(look.readRegister(db(), warehouse), (QStringList{QStringLiteral("B仓"), QStringLiteral("主仓库")}));
    qv::exec(db(), QStringLiteral("delete from sp_ckb where ckbh = '02'"));
    EXPECT_EQ(registerCode(db(), warehouse, QStringLiteral("b仓"), look), std::optional<QString>(QStringLiteral("02")));
    EXPECT_EQ(registerCode(db(), warehouse, QStringLiteral("后仓"), look), std::nullopt);
    HeaderField fixed = warehouse;
    fixed.name = QStringLiteral("ComboBox1");
    fixed.items = {QStringLiteral("现金"), QStringLiteral("转帐")};
    EXPECT_EQ(look.readRegister(db(), fixed), fixed.items);
    EXPECT_FALSE(look.registerCodes.contains(QStringLiteral("ComboBox1")));

    const QList<DocLookups::Contact> contacts = look.readContacts(db(), QStringLiteral("S1"));
    ASSERT_EQ(contacts.size(), 2);
    EXPECT_EQ(contacts.at(0).text, QStringLiteral("Ann[%1]").arg(contacts.at(0).id));
    EXPECT_EQ(contacts.at(1).text, QStringLiteral("Bob[%1]").arg(contacts.at(1).id));
    EXPECT_EQ(look.contactsOf, QStringLiteral("S1"));
    EXPECT_EQ(look.contactIds, (QSet<qlonglong>{contacts.at(0).id, contacts.at(1).id}));
    ASSERT_TRUE(contactRow(db(), contacts.at(1).id).has_value());
    EXPECT_EQ(contactRow(db(), contacts.at(1).id)->value(QStringLiteral("xm")).toString(), QStringLiteral("Bob"));
    EXPECT_FALSE(contactRow(db(), -1).has_value());

    EXPECT_EQ(lookUpDepartment(db(), QStringLiteral("00000001")),
              (std::pair{QStringLiteral("00000001"), QStringLiteral("采购部")}));
    EXPECT_FALSE(lookUpDepartment(db(), QStringLiteral("00000009")).has_value());

    DocRecord r;
    r.header = {{"kdrq", QDateTime(QDate(2026, 12, 14), QTime())}, {"ckbh", "01"}, {"ckmc", "主仓库"},
                {"sfsh", "N"}, {"sfzf", "N"}, {"czybh", "00000"}};
    r.lines << QVariantMap{{"spbh", "G1"}, {"spmc", "可乐"}, {"spdwmc", "瓶"}, {"sl", "1"}, {"dj", "2"}, {"je", "2"}};
    saveDocument(db(), receiptKind(), r, EditMode::Add);
    const std::optional<QSqlRecord> stored = storedHeader(db(), receiptKind(), r.djbh);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->value(QStringLiteral("ckmc")).toString(), QStringLiteral("主仓库"));
    EXPECT_FALSE(storedHeader(db(), receiptKind(), QStringLiteral("CJ0")).has_value());
}

// Two clerks logged in with different amount formats save and approve in
// one process, each by the login handed to the model: the operator columns,
// the rounded amounts and the voucher the approval writes follow that login,
// never the process's login in use (a third operator with a third format).
TEST_F(HeadlessModel, TwoLoginsSaveAndStepEachByItsOwnContext)
{
    DocEditConfig config;
    config.kind = receiptKind();
    config.lines.kind = config.kind;
    config.fields << headerField(QStringLiteral("DateTimePicker1"), QStringLiteral("开单日期"), QStringLiteral("kdrq"),
                                 FieldKind::Date, 1);
    HeaderField warehouse = registerField(QStringLiteral("ComboBox120"), QStringLiteral("入库仓库"),
                                          QStringLiteral("ckmc"), 1, {}, QStringLiteral("sp_ckb"), {});
    warehouse.codeColumn = QStringLiteral("ckbh");
    config.fields << warehouse;
    HeaderField paid =
        headerField(QStringLiteral("Edit30"), QStringLiteral("本次付款"), QStringLiteral("cxyje"), FieldKind::Money, 1);
    paid.money = MoneyRule::WithinTotal;
    config.fields << paid;
    config.fixedColumns = {{QStringLiteral("sfsh"), QStringLiteral("N")},
                           {QStringLiteral("sfzf"), QStringLiteral("N")}};

    qv::LoginContext cents;
    cents.user = {QStringLiteral("00001"), QStringLiteral("张三"), {}};
    cents.settings.je = QStringLiteral("0.00");
    qv::LoginContext whole;
    whole.user = {QStringLiteral("00002"), QStringLiteral("李四"), {}};
    whole.settings.je = QStringLiteral("0");
    cur_user = {QStringLiteral("00009"), QStringLiteral("王五"), {}};
    cur_sz.je = QStringLiteral("0.0000");

    struct Clerk {
        const char *name;
        const qv::LoginContext *login;
        QString typed;  ///< the paid amount as the checks rewrite it
        QString stored; ///< operator | total | paid and booked | approver | voucher
        QString djbh{};
    };
    std::vector<Clerk> clerks = {
        {"cents", &cents, "2.35", "00001张三|7.04|2.35=2.35|00001张三|00001张三2.35"},
        {"whole", &whole, "2", "00002李四|7|2=2|00002李四|00002李四2"},
    };
    // both save before either approves: nothing of the first stays for the second
    for (Clerk &c : clerks) {
        SCOPED_TRACE(c.name);
        DocDraft draft;
        draft.values = {{QStringLiteral("DateTimePicker1"), QStringLiteral("2026-12-14")},
                        {QStringLiteral("ComboBox120"), QStringLiteral("主仓库")},
                        {QStringLiteral("Edit30"), QStringLiteral("2.345")}};
        draft.lines << QVariantMap{{"spbh", "G1"}, {"spmc", "可乐"}, {"spdwmc", "瓶"},
                                   {"sl", "3"},    {"dj", "2.345"},  {"je", "7.035"}};
        const std::optional<qv::Refusal> r = saveDraft(db(), *c.login, config, draft, tableAnswerer({}, true));
        ASSERT_FALSE(r.has_value()) << r->text.toStdString();
        EXPECT_EQ(draft.value(QStringLiteral("Edit30")), c.typed);
        c.djbh = draft.djbh;
    }
    for (const Clerk &c : clerks) {
        SCOPED_TRACE(c.name);
        const DocStepResult step =
            runStep(db(), *c.login, config.kind, DocStep::Approve, c.djbh, tableAnswerer({}, true));
        ASSERT_TRUE(step.done) << step.message.toStdString();
    }
    for (const Clerk &c : clerks)
        EXPECT_EQ(qvtest::rowsOf(db(), QStringLiteral("select h.czybh || h.czyxm || '|' || trim_scale(h.ze) || '|'"
                                                      " || trim_scale(h.cxyje) || '=' || trim_scale(h.yje) || '|'"
                                                      " || h.shrbh || h.shrxm || '|' || v.czybh || v.czyxm"
                                                      " || trim_scale(v.ze) from sp_cgjhb as h"
                                                      " join sp_fkdb as v on v.djbh = h.cwdh where h.djbh = '%1'")
                                           .arg(c.djbh)),
                  QStringList{c.stored})
            << c.name;
}

} // namespace
