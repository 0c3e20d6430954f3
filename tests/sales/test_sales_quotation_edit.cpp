// The quotation edit window: the customer header without warehouse and money
// group, new lines priced from 商品报价 (source "3"), the customer-goods links
// as the only other line source, the save with the customer's copies and all
// flags "N", and an update refused once the quotation was approved or deleted
// elsewhere.
#include "sales/sales_fixture.h"
#include "shell/cur_sz.h"
#include "support/ui.h"

#include "documents/doc_lines.h"
#include "platform/dataset/dataset.h"
#include "sales/sp_xsbjgladd.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include <memory>

namespace {

// Drives the real edit window against the test database and checks both the messages it raises and
// the rows it stores. Each test opens the window through open(), fills its controls by object
// name, calls the click and exit handlers directly, and then reads the tables back with SQL. The
// message recorder is shared, so a test clears it just before the save it wants to judge.
class QuotationEdit : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        cur_sz.spxjl = 0;
        // Gives G1 the quotation price that the add test expects as dj 3 and, for 4 pieces, as je
        // 12.
        run("update sp_spb set spbj = 3 where spbh = 'G1'");
    }
    std::unique_ptr<Tsp_xsbjgladd_frm> open(const QString &mode, qv::Dataset *header = nullptr)
    {
        auto w = std::make_unique<Tsp_xsbjgladd_frm>(mode);
        w->lx = mode;
        // The window gets a plain pointer, so the caller's dataset must outlive it; the update
        // test declares its header before the window for that reason.
        w->ADOQuery_gd_temp = header;
        EXPECT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        return w;
    }
    static QLineEdit *edit(QWidget *w, const char *name) { return qvtest::child<QLineEdit>(w, name); }
};

} // namespace

TEST_F(QuotationEdit, AddSavesTheQuotationWithTheCustomerCopies)
{
    auto w = open("add");
    EXPECT_EQ(w->windowTitle(), "添加销售报价");
    EXPECT_EQ(w->findChild<QWidget *>("GroupBox53"), nullptr) << "no money group";
    EXPECT_EQ(w->findChild<QWidget *>("ComboBox120"), nullptr) << "no warehouse";
    QStringList sources;
    for (QAction *a : w->lines()->sourceMenu()->actions())
        sources << a->objectName() + "=" + a->text();
    EXPECT_EQ(sources, QStringList{"MenuItem2=客户--商品关联"});

    edit(w.get(), "Edit3")->setText("K01");
    // setText moves no focus, so the exit handler is called by hand to load the customer.
    w->Edit3Exit();
    w->lines()->codeBox()->setText("G1");
    w->lines()->SpeedButton7Click();
    qv::Dataset *ds = w->lines()->lines();
    EXPECT_EQ(ds->str("dj"), "3") << "商品报价";
    ds->edit();
    ds->setValue("sl", 4);
    ds->post();
    rec().clear();
    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    const QString djbh = edit(w.get(), "Edit6")->text();
    EXPECT_TRUE(djbh.startsWith("XB")) << djbh.toStdString();
    EXPECT_EQ(rows("select wldwbh, wldwmc, zrbh, zrxm, bmmc, trim_scale(hsl)::text, jzfs, trim_scale(ze)::text,"
                   " sfsh, sfzf, sfone from sp_xsbjb"),
              QStringList{"K01=大华商店=Y1=业务甲=销售部=13=月结=12=N=N=N"});
    // The test never sets je: the stored 12 follows from sl 4 times dj 3.
    EXPECT_EQ(rows("select spbh, trim_scale(sl)::text, trim_scale(dj)::text, trim_scale(je)::text,"
                   " trim_scale(ddsl)::text from sp_xsbjjlb"),
              QStringList{"G1=4=3=12=0"});
}

TEST_F(QuotationEdit, AStaleUpdateIsRefused)
{
    struct Case {
        const char *sql;
        const char *message;
    };
    const Case cases[] = {
        {"update sp_xsbjb set sfsh = 'Y'", "此单据已经审核了,不能修改!"},
        {"delete from sp_xsbjb", "此单据已经删除了,不能修改!"},
    };
    for (const Case &c : cases) {
        // Both cases reuse one number, and the delete case removes only the header, so the lines
        // are cleared too.
        run("delete from sp_xsbjb; delete from sp_xsbjjlb;");
        saveDoc("sp_xsbj", "XB2612010001", {{"G1", "瓶", "4", "12"}});
        qv::Dataset header;
        header.open(db(), "select * from sp_xsbjb");
        auto w = open("update", &header);
        EXPECT_EQ(w->windowTitle(), "修改销售报价");
        edit(w.get(), "Edit10")->setText("不该写入");
        // The change comes from a second connection after the header was read, so the window still
        // holds the old state.
        qv::exec(openSecond("other"), c.sql);
        rec().clear();
        w->SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{c.message}) << c.sql;
        EXPECT_EQ(value("select count(*) from sp_xsbjb where bz = '不该写入'"), "0");
    }
}
