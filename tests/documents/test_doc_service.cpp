// The document service without a window: the save's checks as a table of
// refusals (text, the field or line they point at), once through the edit
// window (the focus lands on the named box); steps answered by a table
// (each question declined ends the step with nothing written), the
// negative-stock rows returned, and two callers approving one document.
#include "doc_service_fixture.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_import.h"
#include "documents/doc_lines.h"
#include "documents/doc_source_picker.h"
#include "documents/doc_voucher.h"
#include "documents/doc_window_answers.h"
#include "platform/core/format.h"
#include "platform/dataset/dataset.h"
#include "platform/db/prepared.h"
#include "purchase/sp_cgddglselect.h"
#include "purchase/sp_cgjhgladd.h"
#include "shell/cur_sz.h"
#include "shell/sp_spfkcstx.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <map>

namespace {

using namespace qv::docs;

// Holds the tests of the save and of the windows around it; the tests of approving, reversing and
// voiding are grouped under DocSteps further down.
class DocService : public DocServiceDb {};

// One row of the refusal table. `change` spoils an otherwise valid draft, or the lookups handed to
// the checks, in one respect. The expected result is compared in full, so a row that leaves out
// `field` or `line` also requires that the refusal points at no box or at no line.
struct CheckCase {
    const char *name;
    const char *family;
    std::function<void(DocDraft &, DocLookups &)> change;
    QString text;    ///< the refusal; empty: the save goes on
    QString field{}; ///< the box it points at
    // Counted from 0 in the draft's lines; -1 stands for a refusal that concerns no line.
    int line = -1;   ///< the line it points at
};

// Calls checkDocument directly, one case after another on a fresh draft, so nothing is saved and
// no document passes from one case to the next. What cases do share, the settings rows and the
// global `cur_sz`, is reset in the loop.
TEST_F(DocService, SaveChecksRefuseAsTheWindowDid)
{
    // The default draft totals 6 (3 pieces at 2). The expected text is built with the same format
    // setting as the message, so it follows the configured number of decimals.
    const QString je6 = qv::formatFloat(cur_sz.je, 6);
    // Overwrites one box of the draft. The pointers are kept until the case runs, so pass string
    // literals only.
    auto set = [](const char *field, const char *v) {
        return [field, v](DocDraft &d, DocLookups &) {
            d.values.insert(QString::fromLatin1(field), QString::fromUtf8(v));
        };
    };
    // The row is inserted when the case runs, not when the table is built: the loop empties
    // sp_kdszb before each case and would delete a row written earlier.
    auto setting = [this](const char *key, const char *bt) {
        return [this, key, bt](DocDraft &, DocLookups &) {
            qv::exec(db(), QStringLiteral("insert into sp_kdszb (gjz, bt) values (:k, :b)"),
                     {{"k", QString::fromLatin1(key)}, {"b", QString::fromLatin1(bt)}});
        };
    };
    // Applies `a` and then `b` to the same draft and lookups, for a case that needs a setting as
    // well as a changed box.
    auto both = [](auto a, auto b) {
        return [a, b](DocDraft &d, DocLookups &l) {
            a(d, l);
            b(d, l);
        };
    };
    // The ids are read from the database because the contact box carries them in its text, and the
    // check compares the partner as well as the name.
    const qlonglong otherContact = value("select id from sp_wldw_lxrb where wldwbh = 'P02'").toLongLong();
    const qlonglong ownContact = value("select id from sp_wldw_lxrb where wldwbh = 'P01'").toLongLong();
    // The box's form is name[number]. A text without the brackets is refused as impossible to
    // split, and a right number behind a wrong name is refused as an unknown contact.
    const QString other = QStringLiteral("赵六[%1]").arg(otherContact);
    const QString own = QStringLiteral("张三[%1]").arg(ownContact);

    // The expected texts are formatted here, once, before any case has run; changes that cases
    // make to `cur_sz` come later and do not reach them.
    const std::vector<CheckCase> cases = {
        {"a valid receipt", "cgjh", set("Edit70", "4"), ""},
        {"required staff empty", "cgjh", both(setting("cgjhgl_jbr", "Y"), set("Edit1", "")), "经办人编号不能为空!",
         "Edit1"},
        {"required partner empty", "cgjh", both(setting("cgjhgl_wldw", "Y"), set("Edit3", "")), "供应商编号不能为空!",
         "Edit3"},
        {"required department empty", "cgsq", both(setting("cgsqgl_sqbm", "Y"), set("Edit25", "")), "申请部门不能为空!",
         "Edit25"},
        {"unknown staff", "cgjh", set("Edit1", "R99"), "人员信息中没有这个人员编号!", "Edit1"},
        {"stopped staff", "cgjh", set("Edit1", "R02"), "这个人员信息已经被停用,不能再用!", "Edit1"},
        {"paid not a number", "cgjh", set("Edit70", "abc"), "您输入的不是小数类型的付款金额!", "Edit70"},
        {"paid above the total", "cgjh", set("Edit70", "7"), "付款金额不正常,付款金额应为不大于" + je6 + "的正数或零!",
         "Edit70"},
        {"paid on a negative total", "cgjh",
         [&](DocDraft &d, DocLookups &) {
             // A quantity of -3 at 2 makes the total -6, which turns the allowed range round to
             // -6..0. The payment of 1 is then refused for its sign, not for its size.
             d.lines = {line(family("cgjh").edit(), "G1", -3)};
             d.values.insert("Edit70", "1");
         },
         "付款金额不正常,付款金额应为不小于" + qv::formatFloat(cur_sz.je, -6) + "的负数或零!", "Edit70"},
        {"payment method not in its list", "cgjh", set("ComboBox67", "支票"), "没有这个支付方式,请从下拉框中选择!",
         "ComboBox67"},
        {"payment group closed: nothing of it is checked", "cgjh",
         both(setting("cgjhgl_cw", "N"), set("Edit70", "abc")), ""},
        {"warehouse empty", "cgjh", set("ComboBox120", ""), "入库仓库不能为空!", "ComboBox120"},
        {"warehouse unknown", "cgjh", set("ComboBox120", "别的仓库"), "入库仓库不存在!", "ComboBox120"},
        {"unknown supplier", "cgjh", set("Edit3", "P99"), "供应商信息中没有这个供应商编号!", "Edit3"},
        {"stopped supplier", "cgjh", set("Edit3", "P02"), "这个供应商编号已经被停用,不能再用!", "Edit3"},
        {"unknown customer", "xsch", set("Edit3", "P99"), "客户信息中没有这个客户编号!", "Edit3"},
        {"the supplier's own contact", "cgjh", [&](DocDraft &d, DocLookups &) { d.values.insert("ComboBox51", own); },
         ""},
        {"another partner's contact", "cgjh", [&](DocDraft &d, DocLookups &) { d.values.insert("ComboBox51", other); },
         "没有这个联系人,请从下拉框中选择!", "ComboBox51"},
        {"a contact's name with another id", "cgjh",
         [&](DocDraft &d, DocLookups &) { d.values.insert("ComboBox51", QStringLiteral("李四[%1]").arg(ownContact)); },
         "没有这个联系人,请从下拉框中选择!", "ComboBox51"},
        {"a contact not in the shown list", "cgjh",
         [&](DocDraft &d, DocLookups &l) {
             d.values.insert("ComboBox51", own);
             // A list that is present but empty refuses the contact that the earlier case accepts
             // with the lookups left untouched, so "no list given" and "an empty list shown" must
             // stay distinct.
             l.contactItems = QStringList{};
         },
         "没有这个联系人,请从下拉框中选择!", "ComboBox51"},
        {"a contact without its number", "cgjh", set("ComboBox51", "张三"), "分解联系人编号时出现错误!", "ComboBox51"},
        {"tax rate not a number", "cgjh", set("Edit91", "x"), "您输入的不是小数类型的税率(%)!", "Edit91"},
        {"tax rate below zero", "cgjh", set("Edit91", "-1"), "税率(%)不能小于零!", "Edit91"},
        {"tax rate above 1000", "cgjh", set("Edit91", "1001"), "税率(%)不能大于1000!", "Edit91"},
        {"settlement not in its register", "cgjh", set("ComboBox92", "季结"), "没有这个结帐方式,请从下拉框中选择!",
         "ComboBox92"},
        {"currency not in its register", "cgjh", set("ComboBox93", "欧元"), "没有这个交易币别,请从下拉框中选择!",
         "ComboBox93"},
        {"currency not in the shown list", "cgjh",
         [](DocDraft &d, DocLookups &l) {
             d.values.insert("ComboBox93", "人民币");
             // The box is said to offer 美元 alone, so 人民币 gets the same refusal as a value missing
             // from the register.
             l.lists.insert("ComboBox93", {QStringLiteral("美元")});
         },
         "没有这个交易币别,请从下拉框中选择!", "ComboBox93"},
        {"a line without goods", "cgjh",
         [](DocDraft &d, DocLookups &) {
             // The first line stays valid and its copy is spoiled, so the expected index 1 proves
             // that the refusal points at the failing line and not merely at the first.
             d.lines << d.lines.first();
             d.lines[1].insert("spbh", "");
         },
         "网格中的商品编号不能为空!", "", 1},
        {"a line without unit", "cgjh",
         [](DocDraft &d, DocLookups &) {
             d.lines << d.lines.first();
             // The goods number is changed to G2 and kept filled: the line passes the check for
             // empty goods, and the message has to name this line's goods rather than G1.
             d.lines[1].insert("spbh", "G2");
             d.lines[1].insert("spdwmc", "");
         },
         "商品编号G2的单位不能为空!", "", 1},
        {"a required attribute left empty", "cgjh",
         [](DocDraft &, DocLookups &l) {
             // Each pair is the line's field and its caption. The lines do not fill zd0001, and
             // the refusal names it by the caption 颜色.
             l.requiredAttributes =
                 QList<std::pair<QString, QString>>{{QStringLiteral("zd0001"), QStringLiteral("颜色")}};
         },
         "商品编号G1的颜色不能为空!", "", 0},
        {"deposit below zero", "cgdd", set("Edit77", "-1"), "所需订金不能小于零!", "Edit77"},
        {"deposit above the total", "cgdd", set("Edit77", "7"), "所需订金不正常,所需订金应为不大于单据总额的正数或零!",
         "Edit77"},
        {"points without a customer", "xsch",
         [](DocDraft &d, DocLookups &) {
             // `cur_sz` is global, so this assignment outlives the lambda; the loop puts the
             // settings back after the check.
             cur_sz.jf_kyyzf_xschb = QStringLiteral("N");
             d.values.insert("Edit3", "");
             d.values.insert("Edit30", "1");
         },
         "本单使用积分,需要选择客户进行交易!", "Edit3"},
        {"points above the total", "xsch",
         [](DocDraft &d, DocLookups &) {
             cur_sz.jf_kyyzf_xschb = QStringLiteral("N");
             // 7 is just above the draft's total of 6.
             d.values.insert("Edit30", "7");
         },
         "积分支付金额不正常,积分支付金额应为不大于单据总额的正数或零!", "Edit30"},
        {"received above the total less points", "xsch",
         [](DocDraft &d, DocLookups &) {
             cur_sz.jf_kyyzf_xschb = QStringLiteral("N");
             cur_sz.jf_kyyzf_jf = QStringLiteral("100");
             cur_sz.jf_kyyzf_je = QStringLiteral("1");
             // Points pay 2 of the total of 6, which leaves 4 to be received. The 5 entered below
             // would pass against the whole total and is refused only because the points are taken
             // off first.
             d.values.insert("Edit30", "2");
             d.values.insert("Edit70", "5");
         },
         "收款金额不正常,收款金额应为不大于" + qv::formatFloat(cur_sz.je, 4) + "的正数或零!", "Edit70"},
        {"points short", "xsch",
         [](DocDraft &d, DocLookups &) {
             cur_sz.jf_kyyzf_xschb = QStringLiteral("N");
             cur_sz.jf_kyyzf_jf = QStringLiteral("100");
             cur_sz.jf_kyyzf_je = QStringLiteral("1");
             // At 100 points for 1 of money, paying 5 costs 500 points. The customer has 450, so
             // 50 are missing; 5 is within the total of 6, so the check against the total does not
             // answer first.
             d.values.insert("Edit30", "5");
         },
         "此单目前积分450,本次消费积分500\r,还差积分50"},
        {"stored value short", "xsch", set("Edit3", "K02"),
         "客户余额小于本次出货的金额,操作后客户余额为" + qv::formatFloat(cur_sz.je, -1) + ",不能保存!"},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A full copy of the settings, because several cases write to the global ones.
        const Tsp_sz savedSettings = cur_sz;
        // Drops the rows an earlier case inserted; a leftover 'cgjhgl_cw' = 'N', for instance,
        // would close the payment group for the cases after it.
        run("delete from sp_kdszb");
        const DocEditConfig config = family(QString::fromLatin1(c.family)).edit();
        DocDraft draft = draftOf(config, "0");
        DocLookups lookups;
        // Must come before the check, whose total is computed from the lines as changed here.
        c.change(draft, lookups);
        // Every question is answered Yes, so only a real refusal can stop a case.
        const std::optional<qv::Refusal> r =
            checkDocument(db(), qv::currentLogin(), config, draft, draftTotal(qv::currentLogin(), draft.lines),
                          tableAnswerer({}, true), lookups);
        // Restored before any assertion, since a failing ASSERT leaves the test at once and would
        // otherwise leave the changed settings behind.
        cur_sz = savedSettings;
        if (c.text.isEmpty()) {
            // The message is evaluated only when the expectation fails, that is when `r` holds a
            // refusal, so reading `r->text` here never touches an empty optional.
            EXPECT_FALSE(r) << r->text.toStdString();
            continue;
        }
        // An ASSERT, because `r` is dereferenced next; a missing refusal ends the whole table at
        // this case.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, c.text);
        EXPECT_EQ(r->field, c.field);
        EXPECT_EQ(r->line, c.line);
    }
}

// What the checks settle goes into the draft (and so into the record the save
// writes): amounts rounded, the partner's copies, hidden parts emptied.
TEST_F(DocService, SaveChecksSettleTheDraft)
{
    // Closes the payment group before the draft is checked; the invalid amount and the payment
    // method set below must then be cleared instead of refused.
    run("insert into sp_kdszb (gjz, bt) values ('cgjhgl_cw', 'N')");
    // Gives the partner an address and a discount that the draft does not carry yet, so finding
    // them there later shows they were copied from the partner's row.
    run("update sp_wldwb set dz = '南京路2号', zk = 0.9 where wldwbh = 'P01'");
    const DocEditConfig config = family("cgjh").edit();
    // With the payment group open, "abc" as the paid amount would be refused as not a number.
    DocDraft draft = draftOf(config, "abc");
    draft.values.insert("ComboBox67", "现金");
    DocLookups lookups;
    // checkDocument changes `draft` in place. It has to succeed before the values below mean
    // anything, hence the ASSERT.
    ASSERT_FALSE(checkDocument(db(), qv::currentLogin(), config, draft, 6, tableAnswerer({}, true), lookups));
    EXPECT_EQ(draft.value("Edit70"), "0"); // the closed payment group pays nothing
    EXPECT_EQ(draft.value("ComboBox67"), "");
    EXPECT_EQ(draft.value("Edit2"), "李四"); // the staff member's name
    EXPECT_EQ(draft.value("Edit4"), "往来甲");
    EXPECT_EQ(draft.value("Edit50"), "南京路2号");
    EXPECT_EQ(draft.value("Edit35"), qv::formatFloat(cur_sz.common, 0.9));
    // Built from the settled draft and the same `lookups`, so it has to follow checkDocument. The
    // draft names the warehouse by its name, while the record carries its number 01.
    const DocRecord record = recordOf(db(), qv::currentLogin(), config, draft, 6, lookups);
    EXPECT_EQ(record.header.value("ckbh").toString(), "01");
    EXPECT_EQ(record.header.value("wldwmc").toString(), "往来甲");
    EXPECT_EQ(record.header.value("cxyje").toString(), qv::decimalText(0, cur_sz.je));
}

// A question answered No ends the save with a refusal that has nothing to show.
TEST_F(DocService, SaveQuestionsDeclinedStopTheSave)
{
    const DocEditConfig config = family("cgjh").edit();
    // Each question is paired with a quantity that raises it: 0 for the one, -3 for the other.
    for (const auto &[key, sl] :
         std::vector<std::pair<QString, double>>{{questions::zeroQuantity, 0}, {questions::negativeQuantity, -3}}) {
        SCOPED_TRACE(key.toStdString());
        DocDraft draft = draftOf(config);
        draft.lines = {line(config, "G1", sl)};
        QList<DocQuestion> asked;
        // Goes through the whole save, not just the checks. The one key is answered No and all
        // others Yes, and `asked` records the questions in order.
        const std::optional<qv::Refusal> r =
            saveDraft(db(), qv::currentLogin(), config, draft, tableAnswerer({{key, false}}, true, &asked));
        // Declining still yields a refusal, so the caller knows nothing was saved; its empty text
        // tells the caller there is no message to show.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, "");
        ASSERT_FALSE(asked.isEmpty());
        // The declined question is the last one recorded: no further question follows a No.
        EXPECT_EQ(asked.last().key, key);
        EXPECT_EQ(value("select count(*) from sp_cgjhb"), "0");
    }
}

// Through the edit window the refusal is shown and the focus lands on its box.
TEST_F(DocService, TheEditWindowPutsTheFocusOnTheRefusedBox)
{
    Tsp_cgjhgladd_frm w(QStringLiteral("add"));
    ASSERT_TRUE(w.FormShow()) << rec().texts().join('|').toStdString();
    w.show();
    w.findChild<QComboBox *>("ComboBox120")->setEditText("主仓库");
    w.findChild<QLineEdit *>("Edit3")->setText("P01");
    // Called by hand because setText does not move the focus, so the work done on leaving the
    // partner box would not run by itself.
    w.Edit3Exit();
    DocLines *l = w.lines();
    l->codeBox()->setText("G1");
    l->SpeedButton7Click();
    // The unknown staff number is entered last, after the partner and goods, so that it is what
    // the save stops at.
    w.findChild<QLineEdit *>("Edit1")->setText("R99");
    // Puts the focus on a different box first; without this, finding it on Edit1 afterwards would
    // not prove that the refusal moved it.
    w.findChild<QLineEdit *>("Edit91")->setFocus();
    // Forgets messages from filling in the window, so that the comparison below sees the save's
    // alone.
    rec().clear();
    w.SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{"人员信息中没有这个人员编号!"});
    // Guards the dereference on the next line, as focusWidget may return null.
    ASSERT_NE(w.focusWidget(), nullptr);
    EXPECT_EQ(w.focusWidget()->objectName(), "Edit1");
    EXPECT_EQ(value("select count(*) from sp_cgjhb"), "0");
}

// A refusal inside a picker or the 查看 of a source picker shows its own text
// where their other failures are dropped; a failed import is shown.
TEST_F(DocService, FailuresOfPickersLookAndImportAreShown)
{
    // A private copy of the configuration: its picker is replaced by one that throws, and the
    // window must be built from the changed copy afterwards.
    DocEditConfig config = family("cgjh").edit();
    for (HeaderField &f : config.fields)
        if (f.button == QLatin1String("SpeedButton92"))
            f.pick = [](qv::PickerRegistry &, QString &, QString &) -> bool {
                // Thrown from inside the pick callback, so the click handler has to catch it and
                // show its text; the exception must not leave pickerClick.
                throw qv::Refusal(QStringLiteral("结帐方式选择失败"));
            };
    {
        DocEditWindow w(config, QStringLiteral("add"));
        ASSERT_TRUE(w.FormShow());
        rec().clear();
        w.pickerClick(QStringLiteral("SpeedButton92"));
        EXPECT_EQ(rec().texts(), QStringList{"结帐方式选择失败"});
    }

    SourcePickerConfig picker = qv::purchase::orderPickerConfig(false);
    // Only the 查看 callback is replaced; the rest is the order picker's real configuration.
    picker.look = [](qv::Dataset *, qv::Dataset *) { throw qv::Refusal(QStringLiteral("查看订单失败")); };
    {
        SourcePicker p(picker);
        // One literal row, read from no table, gives the picker a current order to look at without
        // any order being stored.
        p.ADOQuery1.open(db(), QStringLiteral("select 'CD2612010001'::text as djbh"));
        rec().clear();
        p.SpeedButton82Click();
        EXPECT_EQ(rec().texts(), QStringList{"查看订单失败"});
    }

    qv::Dataset lines;
    lines.addField(QStringLiteral("spbh"), qv::FieldType::String);
    lines.createDataset();
    rec().clear();
    // Throws as soon as the import dialog is run modally, which stands in for an Excel file that
    // cannot be read.
    rec().onModal = [](QDialog *) -> int { throw qv::Refusal(QStringLiteral("读取Excel表时出现错误")); };
    qv::docs::PickTarget target;
    target.lines = &lines;
    runDocImport(new DocImportDialog(family("cgjh").import), target);
    // Removed at once, because the hook would throw for any dialog opened after it.
    rec().onModal = nullptr;
    EXPECT_EQ(rec().texts(), QStringList{"读取Excel表时出现错误"});
}

// Adds to the shared database fixture a compact picture of what a step may change, so that
// "nothing written" can be checked by comparing two strings.
class DocSteps : public DocServiceDb {
protected:
    /// The stock of G1 in 01, the history rows and the vouchers of receipts.
    QString trace(const QString &djbh)
    {
        // The counts cover the whole history and voucher tables, not just this document's rows, so
        // a row written for the wrong document shows up too. The result is meant for comparing
        // before and after, not for its absolute values.
        return rows(QStringLiteral("select (select sfsh || sfzf from sp_cgjhb where djbh = '%1'),"
                                   " (select trim_scale(kcsl) from sp_spkcb where spbh = 'G1'),"
                                   " (select count(*) from sp_spkclslsb), (select count(*) from sp_fkdb)")
                        .arg(djbh))
            .value(0);
    }
};

// Each question declined ends the step with nothing written; the key of the
// declined question comes back.
TEST_F(DocSteps, EachDeclinedQuestionEndsTheStepWithNothingWritten)
{
    // Switches on the negative-stock check, without which the negativeStock case would have no
    // question to decline.
    cur_sz.spfkcstx = 1;
    const DocEditConfig config = family("cgjh").edit();
    struct Case {
        DocStep step;
        QString declined;
        double sl; ///< of a second line
    };
    // A second line of -1 raises both the quantity and the amount question; declining the second
    // of them needs a Yes to the first. The reversals use an ordinary line and get their questions
    // from the stock and the voucher.
    const std::vector<Case> cases = {
        {DocStep::Approve, questions::negativeQuantity, -1}, {DocStep::Approve, questions::negativeAmount, -1},
        {DocStep::Approve, questions::confirm, 1},           {DocStep::Reverse, questions::negativeStock, 1},
        {DocStep::Reverse, questions::confirm, 1},           {DocStep::Reverse, questions::voucher, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.declined.toStdString());
        // The payment of 4 is what makes approval write a voucher, and so gives the reversal a
        // voucher question to ask.
        DocDraft draft = draftOf(config, "4");
        draft.lines << line(config, "G2", c.sl);
        const QString djbh = save("cgjh", draft);
        // Only an approved document can be reversed, so these cases approve theirs first with
        // every question answered Yes.
        if (c.step == DocStep::Reverse) {
            ASSERT_TRUE(
                runStep(db(), qv::currentLogin(), family("cgjh").kind, DocStep::Approve, djbh, tableAnswerer({}, true))
                    .done);
            // the goods received meanwhile went out again: a reversal would leave G2 below zero
            run("update sp_spkcb set kcsl = 0 where spbh = 'G2'");
        }
        // Taken after the preparation, so the approval and the stock change above are part of the
        // starting state.
        const QString before = trace(djbh);
        QList<DocQuestion> asked;
        const DocStepResult r = runStep(db(), qv::currentLogin(), family("cgjh").kind, c.step, djbh,
                                        tableAnswerer({{c.declined, false}}, true, &asked));
        EXPECT_FALSE(r.done);
        // The step ended at a question, before its transaction began, so there was nothing to roll
        // back. The race between two callers below is the contrasting case.
        EXPECT_FALSE(r.rolledBack);
        EXPECT_EQ(r.message, "");
        EXPECT_EQ(r.declined, c.declined);
        // Keeps last() from being called on an empty list.
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last().key, c.declined);
        EXPECT_EQ(trace(djbh), before);
    }
}

// The negative-stock check returns the goods left below zero; a window asks
// only when some come back, and costs one statement when none does.
TEST_F(DocSteps, NegativeStockRowsComeBackAndAWindowOnlyForThem)
{
    cur_sz.spfkcstx = 1;
    const qv::DocKind &shipment = family("xsch").kind;
    const DocEditConfig config = family("xsch").edit();
    DocDraft draft = draftOf(config);
    // 120 pieces against a stock of 100 leave -20.
    draft.lines = {line(config, "G1", 120)};
    const QString djbh = save("xsch", draft);

    QList<DocQuestion> asked;
    const DocStepResult r = runStep(db(), qv::currentLogin(), shipment, DocStep::Approve, djbh,
                                    tableAnswerer({{questions::negativeStock, false}}, true, &asked));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.declined, questions::negativeStock);
    // Checked before first() is used. The row comes back even though the step was declined, so a
    // caller can still show what was short.
    ASSERT_EQ(r.shortStock.size(), 1);
    const QSqlRecord row = r.shortStock.first();
    EXPECT_EQ(row.value("spbh").toString(), "G1");
    EXPECT_EQ(row.value("ckmc").toString(), "主仓库");
    // The three figures are the stock now, the quantity this document moves and the stock it would
    // leave: 100 - 120 = -20.
    EXPECT_DOUBLE_EQ(row.value("kcsl").toDouble(), 100);
    EXPECT_DOUBLE_EQ(row.value("sumsl").toDouble(), 120);
    EXPECT_DOUBLE_EQ(row.value("hkcsl").toDouble(), -20);
    // The stock question is the only one recorded, so it comes before the final confirmation,
    // which a No here never reaches.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().text, "本次操作将会产生下面的商品负库存,真的要继续吗?");
    EXPECT_EQ(asked.first().rows.size(), 1);
    EXPECT_EQ(value("select trim_scale(kcsl) from sp_spkcb where spbh = 'G1'"), "100");

    // the window shows the rows it was given
    rec().onModal = [](QDialog *d) {
        auto *w = qobject_cast<Tsp_spfkcstx_frm *>(d);
        // EXPECT with an `if` instead of ASSERT: a failing ASSERT returns without a value, which a
        // lambda returning int cannot do.
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_EQ(w->ADOQuery1->recordCount(), 1);
        }
        return int(QDialog::Rejected); // closed: go on
    };
    // runDocStep takes the document from a dataset's current row rather than by number, so the
    // stored header is opened for it.
    qv::Dataset header;
    header.open(db(), QStringLiteral("select * from sp_xschb where djbh = :d"), {{"d", djbh}});
    EXPECT_TRUE(runDocStep(shipment, DocStep::Approve, &header, nullptr)) << rec().texts().join('|').toStdString();
    EXPECT_EQ(rec().modalClasses, QStringList{"Tsp_spfkcstx_frm"});
    // The shipment was posted in full despite the shortage: 100 - 120 = -20.
    EXPECT_EQ(value("select trim_scale(kcsl) from sp_spkcb where spbh = 'G1'"), "-20");

    // nothing short: no window, and the check costs no statement of its own
    rec().clear();
    // Enough for the four approvals below, which together ship 1 + 1 + 20 + 20 = 42 pieces.
    run("update sp_spkcb set kcsl = 500 where spbh = 'G1'");
    // The key is lines * 10 plus the setting: 201 is the approval of 20 lines with the check on,
    // 200 the same with it off, 11 one line with the check on.
    std::map<int, quint64> trips;
    for (int lines : {1, 20}) {
        for (int spfkcstx : {0, 1}) {
            cur_sz.spfkcstx = spfkcstx;
            DocDraft d = draftOf(config);
            d.lines.clear();
            for (int i = 0; i < lines; ++i)
                d.lines << line(config, "G1", 1);
            const QString n = save("xsch", d);
            // Read after the save, so that only the approval's round trips are counted.
            const quint64 before = qv::roundTrips();
            EXPECT_TRUE(runStep(db(), qv::currentLogin(), shipment, DocStep::Approve, n, tableAnswerer({}, true)).done);
            trips[lines * 10 + spfkcstx] = qv::roundTrips() - before;
        }
    }
    // (the first approvals prepare the session's statements)
    EXPECT_EQ(trips[201], trips[200]) << "the check reads with the row: no statement of its own";
    // Holds the absolute cost as well: the comparisons alone would also pass if all approvals
    // became equally slower.
    EXPECT_EQ(trips[201], 2u) << "the row before the questions, the step after them";
    EXPECT_EQ(trips[11], trips[201]) << "an approval's round trips do not grow with its lines";
    EXPECT_TRUE(rec().modalClasses.isEmpty());
}

// After its questions a step is one server call: the posting, the approver,
// the family's own step and the automatic voucher (written on approval,
// taken back on reversal and void); the row that comes back is the row as
// stored.
TEST_F(DocSteps, AStepWithItsVoucherIsOneCallAfterItsQuestions)
{
    cur_sz.spfkcstx = 1;
    // A receipt and a shipment, so the posting is exercised with stock coming in and with stock
    // going out.
    for (const QString code : {QStringLiteral("cgjh"), QStringLiteral("xsch")}) {
        SCOPED_TRACE(code.toStdString());
        const qv::DocKind &kind = family(code).kind;
        // The voucher is optional and is dereferenced below for its table.
        ASSERT_TRUE(kind.voucher);
        // the first document prepares the session's statements; the second is measured
        for (const bool measured : {false, true}) {
            const QString djbh = save(code, draftOf(family(code).edit(), "4"));
            // Joins the fields into one text for a single comparison. The coalesce calls are
            // needed because one null operand makes the whole concatenation null; trim_scale drops
            // trailing zeros to match decimalText.
            const QString stored =
                QStringLiteral("select coalesce(cwdh, '') || '|' || trim_scale(yje) || '|' || sfcw || '|'"
                               " || coalesce(shrxm, '') || '|' || coalesce(zfrxm, '') from %1"
                               " where djbh = '%2'")
                    .arg(kind.headerTable, djbh);
            // Vouchers are found by the document number they carry in yddh, independently of the
            // header's cwdh, so both directions of the link are checked.
            const QString vouchers =
                QStringLiteral("select count(*) from %1 where yddh = '%2'").arg(kind.voucher->headerTable, djbh);
            // The order matters: the reversal returns the document to a state that can be approved
            // again, and the second approval gives the void a voucher to take back.
            for (const DocStep step : {DocStep::Approve, DocStep::Reverse, DocStep::Approve, DocStep::Void}) {
                const quint64 before = qv::roundTrips();
                const DocStepResult r = runStep(db(), qv::currentLogin(), kind, step, djbh, tableAnswerer({}, true));
                const quint64 trips = qv::roundTrips() - before;
                // Both passes must succeed; only the count of round trips is limited to the
                // measured one.
                ASSERT_TRUE(r.done) << r.message.toStdString();
                if (measured)
                    EXPECT_EQ(trips, 2u) << "the row before the questions, the step after them";
                // Same fields, order and separators as `stored`, taken from the row the step
                // returned. A row read before the posting would differ, for example in its voucher
                // number.
                const QString row = r.row.value("cwdh").toString() + '|'
                                    + qv::decimalText(r.row.value("yje").toDouble()) + '|'
                                    + r.row.value("sfcw").toString() + '|' + r.row.value("shrxm").toString() + '|'
                                    + r.row.value("zfrxm").toString();
                EXPECT_EQ(row, value(stored));
                const bool approved = step == DocStep::Approve;
                // A voucher number is present exactly after an approval; reversal and void must
                // clear it in the returned row too.
                EXPECT_EQ(r.row.value("cwdh").toString().isEmpty(), !approved);
                EXPECT_EQ(value(vouchers), approved ? "1" : "0");
                EXPECT_EQ(qv::decimalText(r.row.value("yje").toDouble()), approved ? "4" : "0");
            }
        }
    }
}

// A step with work of the program's own in its transaction: one reading of
// the server's clock serves the approver's time and the voucher's, however
// long the header's update takes (a trigger makes it slow).
TEST_F(DocSteps, AStepsOwnWorkTakesTheStepsOneServerTime)
{
    const qv::DocKind &kind = family("cgjh").kind;
    ASSERT_TRUE(kind.voucher);
    const QString djbh = save("cgjh", draftOf(family("cgjh").edit(), "4"));
    // Each update of the header sleeps 20 ms, so a clock read afresh after it would give the
    // voucher a later time than the approver's and break the equality checked below.
    qv::execScript(db(), QStringLiteral("create function qv_test_slow() returns trigger language plpgsql as"
                                        " $$ begin perform pg_sleep(0.02); return new; end $$;"
                                        "create trigger qv_test_slow before update on sp_cgjhb"
                                        " for each row execute function qv_test_slow()"));
    // Starts from the kind's own hooks and replaces only the work inside the transaction, so the
    // remaining behaviour of the step is kept.
    DocStepHooks hooks = docStepHooks(kind, DocStep::Approve);
    hooks.inTransaction = [&kind](DocStepContext &ctx) { writeAutoVoucher(ctx, *kind.voucher); };
    const DocStepResult r =
        runStep(db(), qv::currentLogin(), kind, DocStep::Approve, djbh, tableAnswerer({}, true), hooks);
    ASSERT_TRUE(r.done) << r.message.toStdString();
    // The join goes through the header's voucher number, so an unlinked voucher gives no row and
    // fails as well. The voucher's kdrq is compared with the approval time cut to the day, its
    // other two times with the exact value.
    EXPECT_EQ(rows(QStringLiteral("select v.czrq = h.shrq, v.shrq = h.shrq, v.kdrq = date_trunc('day', h.shrq)"
                                  " from sp_cgjhb as h join sp_fkdb as v on v.djbh = h.cwdh where h.djbh = '%1'")
                       .arg(djbh)),
              QStringList{QStringLiteral("true=true=true")});
}

// Two callers approving one document: the second, which read the row before
// the first approved it, is refused and nothing is posted twice.
TEST_F(DocSteps, TwoCallersApprovingOneDocumentPostOnce)
{
    // The two kinds take different branches below: what is expected of stock, history and voucher
    // follows the kind's own `movesStock` and `voucher`.
    for (const QString &code : {QStringLiteral("cgjh"), QStringLiteral("xsbj")}) {
        SCOPED_TRACE(code.toStdString());
        const qv::DocKind &kind = family(code).kind;
        const QString djbh = save(code, draftOf(family(code).edit(), "4"));
        // A connection of its own, named after the code so that the two rounds do not share a
        // name.
        QSqlDatabase second = openSecond(QStringLiteral("second_") + code);
        bool raced = false;
        const DocAnswerer first = [&](const DocQuestion &q) {
            // The confirmation comes after this caller has read the row and before its transaction
            // opens, which is the gap the race needs. If the row were already locked here, the
            // inner approval would wait for a lock held by the same thread and never return.
            if (q.key == questions::confirm && !raced) {
                raced = true; // another workstation approves while this one asks
                const DocStepResult other =
                    runStep(second, qv::currentLogin(), kind, DocStep::Approve, djbh, tableAnswerer({}, true));
                EXPECT_TRUE(other.done) << other.message.toStdString();
            }
            return true;
        };
        // Read before either approval, as the base for the single movement expected below.
        const QString stock = value("select trim_scale(kcsl) from sp_spkcb where spbh = 'G1'");
        const DocStepResult r = runStep(db(), qv::currentLogin(), kind, DocStep::Approve, djbh, first);
        EXPECT_TRUE(raced);
        EXPECT_FALSE(r.done);
        // The refusal came from checking the row again inside the transaction, unlike a declined
        // question, which ends the step before one is opened.
        EXPECT_TRUE(r.rolledBack);
        EXPECT_EQ(r.message, "此单据已经审核过了,不能再审核了!");
        EXPECT_EQ(r.row.value("sfsh").toString(), "N") << "the row as this caller read it";
        EXPECT_EQ(value(QStringLiteral("select sfsh from %1 where djbh = '%2'").arg(kind.headerTable, djbh)), "Y");
        // The draft's single line has 3 pieces: a receipt with a sign of 1 raises the stock by 3,
        // where posting twice would raise it by 6. A kind that moves no stock must leave it as it
        // was.
        const double moved = kind.movesStock ? 3 * kind.stockSign : 0;
        EXPECT_DOUBLE_EQ(value("select kcsl from sp_spkcb where spbh = 'G1'").toDouble(), stock.toDouble() + moved);
        // One line gives one history row, so a second posting would show here even if the stock
        // happened to agree.
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_spkclslsb where djbh = '%1'").arg(djbh)),
                  kind.movesStock ? "1" : "0");
        if (kind.voucher) {
            // The payment of 4 gives one voucher, written by the caller that won.
            EXPECT_EQ(
                value(QStringLiteral("select count(*) from %1 where yddh = '%2'").arg(kind.voucher->headerTable, djbh)),
                "1");
        }
    }
}

} // namespace
