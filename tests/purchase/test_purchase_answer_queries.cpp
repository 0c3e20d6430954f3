// The query dialogs of the purchase return and exchange lists and of the
// receipt pickers on a real database: their own documents only, without a
// row limit, the warehouse lists, whole last days, goods criteria each on its
// own line, and 执行情况 by the picker's own done flag.
#include "purchase_fixture.h"
#include "support/query_cases.h"

#include "documents/doc_query_dialog.h"
#include "purchase/sp_cghhglfind.h"
#include "purchase/sp_cgjhglselect.h"
#include "purchase/sp_cgthglfind.h"
#include "shell/checked_date_edit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace {

// Returns, exchanges and receipts share sp_cgjhb and differ here by the CT, CH and CJ prefix, so a
// dialog that forgets its own kind brings in numbers the cases don't expect.
class AnswerQueries : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        // The rows are picked so that a slightly wrong condition changes an answer. 23:30 on the
        // 31st is lost if the last day ends at midnight. CT2612010001 has 可乐 without a size and 雪碧
        // at 500ml, so 可乐 with 500 finds it only when the two may sit on different lines. The
        // flags of the two receipts are mirror images.
        run("insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, fkqx, sfone, sftwo) values"
            " ('CT2612010001', '2026-12-01 08:00', '01', '主仓库', 'S01', '大华公司', '2027-01-15', 'N', 'N'),"
            " ('CT2612310001', '2026-12-31 23:30', '02', '门店仓', 'S03', 'O''Brien', null, 'N', 'N'),"
            " ('CH2612010001', '2026-12-01', '01', '主仓库', 'S01', '大华公司', null, 'N', 'N'),"
            " ('CJ2612010001', '2026-12-01', '01', '主仓库', 'S01', '大华公司', null, 'Y', 'N'),"
            " ('CJ2612010002', '2026-12-02', '01', '主仓库', 'S01', '大华公司', null, 'N', 'Y');"
            "insert into sp_cgjhjlb (djbh, spbh, spmc, spgg, spdwmc, sl) values"
            " ('CT2612010001', 'G1', '可乐', '', '瓶', 1), ('CT2612010001', 'G2', '雪碧', '500ml', '瓶', 1),"
            " ('CT2612310001', 'G1', '可乐', '330ml', '瓶', 1), ('CH2612010001', 'G1', '可乐', '500ml', '瓶', 1);");
    }
};

using qvtest::QueryCase;
using qvtest::tick;

} // namespace

TEST_F(AnswerQueries, ReturnListConditions)
{
    // Each case has a label, the controls to set and the numbers expected, newest first. Slashes
    // round a list mean any of its warehouses, backslashes none of them.
    const QList<QueryCase> cases = {
        {"nothing: CT returns only, newest first", [](auto &) {}, {"CT2612310001", "CT2612010001"}},
        {"one warehouse", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("门店仓"); }, {"CT2612310001"}},
        {"any of a list", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("/主仓库/门店仓/"); },
         {"CT2612310001", "CT2612010001"}},
        {"none of a list", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("\\门店仓\\"); },
         {"CT2612010001"}},
        {"the whole last day", [](auto &d) { tick(d.dateBox("DateTimePicker2"), QDate(2026, 12, 31)); },
         {"CT2612310001", "CT2612010001"}},
        {"due from a day", [](auto &d) { tick(d.dateBox("DateTimePicker3"), QDate(2027, 1, 15)); },
         {"CT2612010001"}},
        {"name and size on different lines",
         [](auto &d) { d.lineEdit("Edita02")->setText("可乐"), d.lineEdit("Edita03")->setText("500"); },
         {"CT2612010001"}},
        {"apostrophe in a supplier name", [](auto &d) { d.lineEdit("Edit4")->setText("O'B"); }, {"CT2612310001"}},
    };
    QStringList got;
    // The dialog hands its SQL and parameters to this callback, so the answer is read straight
    // from the database and no list window is needed.
    Tsp_cgthglfind_frm dialog([&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); });
    qvtest::expectQueryCases(dialog, got, cases);
    // Checked before the malformed lists that follow, which do raise messages: one lacks its
    // closing slash, the other its opening backslash.
    EXPECT_EQ(rec().texts(), QStringList{});
    qvtest::expectWarehouseRefused(dialog, rec(), {"/主仓库", "主仓库\\"}, "出库仓库不规范!");

    QStringList exchanges;
    Tsp_cghhglfind_frm other([&](const QString &sql, const QVariantMap &params) { exchanges = numbers(sql, params); });
    EXPECT_TRUE(other.SpeedButton1Click());
    EXPECT_EQ(exchanges, QStringList{"CH2612010001"});
}

// 执行情况 of the receipt pickers' dialogs goes by their own flag: sfone for
// returns, sftwo for exchanges; receipts only.
TEST_F(AnswerQueries, ReceiptPickerExecution)
{
    QStringList got;
    // Both dialogs answer through this one callback into the same got; inside this test the name
    // hides the fixture's run.
    auto run = [&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); };
    Tsp_cgjhglselectfind_frm returns(run);
    Tsp_cgjhglselect02find_frm exchanges(run);
    // CJ2612010001 has sfone set and CJ2612010002 sftwo, so RadioButton2 (done) and RadioButton3
    // (not done) give opposite answers in the two dialogs. One that read the other's flag would
    // fail.
    struct Case {
        qv::docs::DocQueryDialog *dialog;
        const char *radio;
        QStringList expected;
    } cases[] = {
        {&returns, "RadioButton1", {"CJ2612010002", "CJ2612010001"}},
        {&returns, "RadioButton2", {"CJ2612010001"}},
        {&returns, "RadioButton3", {"CJ2612010002"}},
        {&exchanges, "RadioButton2", {"CJ2612010002"}},
        {&exchanges, "RadioButton3", {"CJ2612010001"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog->objectName().toStdString() + " " + c.radio);
        // Emptied so that a query that never ran can't pass on the previous case's numbers.
        got.clear();
        c.dialog->findChild<QRadioButton *>(QString::fromLatin1(c.radio))->setChecked(true);
        EXPECT_TRUE(c.dialog->SpeedButton1Click());
        EXPECT_EQ(got, c.expected);
    }
    EXPECT_EQ(exchanges.objectName(), QStringLiteral("sp_cgjhglselect02find_frm"));
    rec().clear();
    // An unclosed list is refused here too, with the receiving warehouse named in the message.
    exchanges.comboBox("ComboBox120")->setCurrentText("/主仓库");
    EXPECT_FALSE(exchanges.SpeedButton1Click());
    EXPECT_EQ(rec().texts(), QStringList{"入库仓库不规范!"});
}
