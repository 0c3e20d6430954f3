// The receipt and issue category pickers of the other receipts' and issues'
// edit windows, one table: caption and column, the register's add, modify
// and delete rights, the first list, and the choice handed back to the
// window's category box, whose list then holds a category added meanwhile.
#include "stock_fixture.h"
#include "support/ui.h"

#include "platform/grid/datagrid.h"
#include "registers/sp_cklb.h"
#include "registers/sp_rklb.h"
#include "shell/cur_user.h"
#include "stock/sp_spckgladd.h"
#include "stock/sp_sprkgladd.h"

#include <QComboBox>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// One kind of category with all that differs between the two, so that a single test body can serve
// both.
struct CategoryPickerCase {
    const char *caption; ///< the window's and the column's
    const char *table, *column;
    const char *node; ///< the category register's rights node
    QStringList firstList;
    // Factories, because each row creates its own concrete classes; the test handles them through
    // the common base types.
    std::function<std::unique_ptr<qv::FlatPicker>()> picker;
    std::function<std::unique_ptr<qv::docs::DocEditWindow>(const qv::MessageRecorder &)> window;
};

const CategoryPickerCase kCategoryPickers[] = {
    {"入库类别", "sp_rklbb", "rklb", "06b9f4", {"盘盈", "退料"},
     [] { return std::make_unique<Tsp_rklbselect_frm>(); },
     [](const qv::MessageRecorder &rec) -> std::unique_ptr<qv::docs::DocEditWindow> {
         return qvtest::addWindow<Tsp_sprkgladd_frm>(rec);
     }},
    {"出库类别", "sp_cklbb", "cklb", "06c1f4", {"报损", "领用"},
     [] { return std::make_unique<Tsp_cklbselect_frm>(); },
     [](const qv::MessageRecorder &rec) -> std::unique_ptr<qv::docs::DocEditWindow> {
         return qvtest::addWindow<Tsp_spckgladd_frm>(rec);
     }},
};

class CategoryPickers : public StockMoveDb, public ::testing::WithParamInterface<CategoryPickerCase> {
protected:
    // cur_user is global and would carry the rights over into later tests. It is restored here as
    // well as in the body, because a failed ASSERT leaves the body early.
    void TearDown() override
    {
        cur_user.czybh = QStringLiteral("00000");
        cur_user.czyqx.clear();
        StockMoveDb::TearDown();
    }
};

TEST_P(CategoryPickers, CaptionRightsListAndHandBack)
{
    const CategoryPickerCase &c = GetParam();
    const QString caption = QString::fromUtf8(c.caption);
    const QString node = QString::fromLatin1(c.node);

    // 添加, 修改 and 删除 by the register's own codes; the administrator sees all three
    struct Grant {
        const char *czybh;
        QString rights;
        bool add, modify, remove;
    };
    // The digit after k selects the action (1 add, 2 modify, 3 delete) and the value after z_ must
    // be 2 to grant it. In the third row k1z_1 therefore leaves add hidden while the other two
    // show. A right on k4 shows none of the three, and 00000 needs no rights text.
    const Grant grants[] = {
        {"00000", {}, true, true, true},
        {"00001", node + "k1z_2/", true, false, false},
        {"00001", node + "k1z_1/" + node + "k2z_2/" + node + "k3z_2/", false, true, true},
        {"00001", node + "k4z_2/", false, false, false},
    };
    for (const Grant &g : grants) {
        SCOPED_TRACE(g.rights.toStdString());
        // User and rights are set before the picker is built, since nothing is called between
        // building it and checking its buttons.
        cur_user.czybh = QString::fromLatin1(g.czybh);
        cur_user.czyqx = g.rights;
        const std::unique_ptr<qv::FlatPicker> p = c.picker();
        EXPECT_EQ(p->windowTitle(), caption);
        // The picker is never shown, so isVisible would be false for every button. isHidden tells
        // whether a button was hidden explicitly.
        EXPECT_EQ(p->frame()->SpeedButton2->isHidden(), !g.add);
        EXPECT_EQ(p->frame()->SpeedButton3->isHidden(), !g.modify);
        EXPECT_EQ(p->frame()->SpeedButton4->isHidden(), !g.remove);
        // These five do not depend on the rights and stay under every grant.
        for (QToolButton *always : {p->frame()->SpeedButton1, p->frame()->SpeedButton5, p->frame()->SpeedButton82,
                                    p->frame()->SpeedButton10, p->frame()->SpeedButton7})
            EXPECT_FALSE(always->isHidden()) << always->objectName().toStdString();
        qv::DataGrid *grid = p->frame()->DBGridEh1;
        ASSERT_EQ(grid->columnCount(), 1);
        EXPECT_EQ(grid->column(0)->fieldName(), QString::fromLatin1(c.column));
        EXPECT_EQ(grid->column(0)->title(), caption);
        QStringList listed;
        for (int row = 0; row < p->frame()->ADOQuery1.recordCount(); ++row)
            listed << p->frame()->ADOQuery1.textAt(row, p->frame()->ADOQuery1.fieldIndex(QString::fromLatin1(c.column)));
        EXPECT_EQ(listed, c.firstList);
    }
    // The last grant left a user without the add, modify and delete rights; the edit window below
    // is opened as the administrator.
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();

    // the choice comes back to the category box, whose list is read again
    const std::unique_ptr<qv::docs::DocEditWindow> w = c.window(rec());
    auto *box = qvtest::child<QComboBox>(w.get(), QStringLiteral("ComboBox13"));
    int shown = 0;
    // Runs while the picker is open. The insert comes after the picker's first list was read, so
    // the new row can be found only once SpeedButton1 has read the table again. SpeedButton10 then
    // takes the located row, and the dialog's result goes back to the window that opened it.
    rec().onModal = [&](QDialog *d) {
        auto *p = qobject_cast<qv::FlatPicker *>(d);
        if (!p)
            return 0;
        ++shown;
        EXPECT_EQ(p->windowTitle(), caption);
        // a category another workstation added: 全部 lists it
        run(QStringLiteral("insert into %1 (%2) values ('新类别')").arg(QLatin1String(c.table), QLatin1String(c.column)));
        p->frame()->SpeedButton1Click();
        EXPECT_TRUE(p->frame()->ADOQuery1.locate(QString::fromLatin1(c.column), {QStringLiteral("新类别")}));
        p->SpeedButton10Click();
        return d->result();
    };
    qvtest::child<QToolButton>(w.get(), QStringLiteral("SpeedButton13"))->click();
    rec().onModal = nullptr;
    // Exactly one picker opened; without this count a click that opened nothing would be harder to
    // tell from a lost choice.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(box->currentText(), QStringLiteral("新类别"));
    // The text alone could stand in the box without being in its list, so the list is searched
    // separately.
    EXPECT_GE(box->findText(QStringLiteral("新类别")), 0) << "the box's list is read again";
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, CategoryPickers, ::testing::ValuesIn(kCategoryPickers),
                         [](const ::testing::TestParamInfo<CategoryPickerCase> &info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // column name serves as the suffix: rklb or cklb.
                             return std::string(info.param.column);
                         });

} // namespace
