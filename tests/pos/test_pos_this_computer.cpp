// This computer's POS settings: the shop re-read at saving, the POS number
// and printer checks, the local writes in one transaction, access_pos.
#include "shell/sp_public_unit.h"
#include "support/admin_fixture.h"

#include "pos/sp_possz.h"
#include "shell/localdb.h"
#include "shell/sp_numbering.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Runs the settings window against two databases: the account set of the admin fixture, which
// holds the shop register, and a local SQLite file, which holds what this computer stores. SetUp
// fills both before it creates the window, and the tests fill the boxes and press the save button
// through save(). The outcome is then read from the recorded messages and the local tables, and in
// one test also from the global access_pos.
class ThisComputerTest : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        qv::openSqlite(qv::kConnLocalPos, m_home + QStringLiteral("/sp_data.pdb"));
        qv::applyLocalScripts(local(), QStringLiteral(QV_SOURCE_DIR "/db/local"));
        // S1 is in use, S2 is stopped (sdty 'Y'), and S3 is in use with a shift running past
        // midnight, 22:00 to 06:00.
        run("insert into sp_sdxxb (sdbh, sdmc, ckbh, ckmc, sdty, bcmc01, kssj01, jssj01) values"
            " ('S1', '一店', 'CK0001', '总仓', 'N', '早班', '08:00', '14:00'),"
            " ('S2', '二店', 'CK0002', '分仓', 'Y', '', null, null),"
            " ('S3', '三店', 'CK0001', '总仓', 'N', '晚班', '22:00', '06:00')");
        w = std::make_unique<Tsp_possz_frm>();
        // this computer's printers, as the system would list them
        w->ComboBox2->clear();
        w->ComboBox2->addItems({"Receipt-80", "Office"});
        // QComboBox selects the first item added to an empty box, so without this each window
        // would start with Receipt-80 chosen.
        w->ComboBox2->setCurrentIndex(-1);
    }
    void TearDown() override
    {
        // The window goes first, while the local connection it works on is still open.
        w.reset();
        qv::closeConnection(qv::kConnLocalPos);
        AdminDbTest::TearDown();
    }
    QSqlDatabase local() const { return qv::conn(qv::kConnLocalPos); }
    QStringList localRows(const QString &sql) { return qvtest::rowsOf(local(), sql); }
    void save(const QString &shop, const QString &pos, const QString &printer)
    {
        // Drops earlier messages, so that texts() afterwards holds this save's alone.
        rec().clear();
        w->Edit65->setText(shop);
        w->ComboBox1->setCurrentText(pos);
        w->ComboBox2->setCurrentText(printer);
        w->SpeedButton10Click();
    }
    std::unique_ptr<Tsp_possz_frm> w;
};

TEST_F(ThisComputerTest, SaveChecksTheShopAndTheBoxes)
{
    struct Case {
        const char *shop, *pos, *printer, *message;
    };
    // Each row has a single fault, so the one message expected tells which check refused. POS
    // number "1" fails although "01" is in the list: the leading zero counts.
    const Case cases[] = {
        {"", "01", "", "商店编号不能为空!"},
        {"S9", "01", "", "商店信息中没有这个商店编号!"},
        {"S2", "01", "", "商店编号已经被停用,不能再用!"},
        {"S1", "", "", "POS机号不能为空!"},
        {"S1", "1", "", "没有这个POS机号,请从下拉框中选择!"},
        {"S1", "01", "Gone", "没有这个默认打印机,请从下拉框中选择!"},
    };
    for (const Case &c : cases) {
        save(QString::fromUtf8(c.shop), QString::fromUtf8(c.pos), QString::fromUtf8(c.printer));
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
    }
    // One count after the loop is enough, as no case may save: a row left by any of them would
    // show here.
    EXPECT_EQ(localRows("select count(*) from sp_pos_szb"), QStringList{"0"});
}

TEST_F(ThisComputerTest, SaveStoresTheRegistersShopAndReloadsTheIdentity)
{
    w->Edit65->setText("S1");
    w->Edit65Exit();
    EXPECT_EQ(w->shiftBoxes[1]->text(), "08:00:00");
    // the register changes after the boxes were filled: the save takes the register's values
    run("update sp_sdxxb set kssj01 = '09:00' where sdbh = 'S1'");
    save("S1", "03", "receipt-80");
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    // rowsOf joins the columns with "=", so the trailing signs are empty columns: posjh fills only
    // nr01, sdxx fills nr01 to nr07.
    EXPECT_EQ(localRows("select bs, nr01, nr02, nr03, nr04, nr05, nr06, nr07, nr08, nr09 from sp_pos_szb order by bs"),
              (QStringList{"posjh=03========", "sdxx=S1=一店=CK0001=总仓=早班=09:00:00=14:00:00=="}));
    // The list has "Receipt-80": the check ignores case, and the name is stored as typed.
    EXPECT_EQ(localRows("select gjz, mc, bt, sz from sp_pos_kdszb"), QStringList{"pos_print=默认打印机=N=receipt-80"});
    EXPECT_EQ(access_pos.sdbh, "S1");
    EXPECT_EQ(access_pos.posjh, "03");
    EXPECT_EQ(access_pos.kssj01, "09:00:00");

    // the receipt counter starts again for the new shop and POS number
    const QDateTime day(QDate(2026, 3, 2), QTime(9, 0));
    // The number is shop, POS number, date as yymmdd and a four-digit counter: S1, 03, 260302,
    // 0001.
    EXPECT_EQ(next_pos_number(4, "POS", access_pos.sdbh + access_pos.posjh, "POS单号", day), "S103" "2603020001");
    save("S3", "07", "");
    EXPECT_EQ(access_pos.sdbh + access_pos.posjh, "S307");
    EXPECT_EQ(next_pos_number(4, "POS", access_pos.sdbh + access_pos.posjh, "POS单号", day), "S307" "2603020001");
    // no printer chosen: the row goes
    EXPECT_EQ(localRows("select count(*) from sp_pos_kdszb"), QStringList{"0"});
    // Still two after the second save: the posjh and sdxx rows are replaced, not added to.
    EXPECT_EQ(localRows("select count(*) from sp_pos_szb"), QStringList{"2"});
}

TEST_F(ThisComputerTest, ARemovedPrinterShowsEmptyAndTheLocalWritesGoTogether)
{
    save("S1", "01", "Office");
    // Stands for a printer that was removed from the system after it had been saved.
    qv::exec(local(), "update sp_pos_kdszb set sz = 'Removed' where gjz = 'pos_print'");
    Tsp_possz_frm again;
    again.ComboBox2->clear();
    again.ComboBox2->addItems({"Receipt-80", "Office"});
    again.FormShow();
    EXPECT_EQ(again.ComboBox2->currentText(), "");
    EXPECT_EQ(again.Edit65->text(), "S1");
    EXPECT_EQ(again.ComboBox1->currentText(), "01");

    // the printer write fails: the identity stays as it was
    qv::exec(local(), "create trigger no_printer before update on sp_pos_kdszb begin select raise(abort, 'no'); end");
    // The first save left a pos_print row, so this one updates it and sets off the trigger.
    save("S3", "02", "Office");
    EXPECT_EQ(rec().texts(), QStringList{"保存数据时出现错误!"});
    // Neither S3 nor 02 may remain, whichever of the writes ran before the failing one.
    EXPECT_EQ(localRows("select bs, nr01 from sp_pos_szb order by bs"), (QStringList{"posjh=01", "sdxx=S1"}));
    EXPECT_EQ(localRows("select sz from sp_pos_kdszb"), QStringList{"Removed"});
}

} // namespace
