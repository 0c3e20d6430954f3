// The query dialogs kept by their windows between showings free the pickers
// and choosers they opened each time they close: a picker stays while the
// dialog is open, and the next showing makes it afresh (so a category or a
// staff member added meanwhile is offered); the dialog and its boxes stay.
#include "partners_fixture.h"

#include "goods/sp_gys_spglselectfind.h"
#include "goods/sp_spfind.h"
#include "goods/sp_spselect.h"
#include "goods/sp_txmfind.h"
#include "login/sp_czrzfind.h"
#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "pos/member_queries.h"
#include "registers/sp_bm.h"
#include "registers/sp_dq.h"
#include "registers/sp_find_select.h"
#include "registers/sp_fl.h"
#include "registers/sp_hy.h"
#include "registers/sp_wldwfl.h"
#include "stock/sp_spgzfind.h"

#include <QLineEdit>
#include <QToolButton>

#include <functional>
#include <memory>

void qv_register_partners_windows();

namespace {

class QueryPickersTest : public PartnersTest {};

// One button of one query dialog. alive takes the dialog because pickers are traced in two ways:
// the helpers below ignore it and read a global window pointer, while the last two table rows
// search the dialog's own children.
struct PickerPlace {
    const char *what;
    // Hands over a new dialog that the caller must delete; the loop puts it straight into a
    // unique_ptr.
    std::function<QDialog *()> make;
    const char *button; ///< the ▼ (or chooser button) that opens the picker
    std::function<bool(QDialog *)> alive;
};

// The global must be null again once its picker is freed, so a pointer left set after the close
// fails the test just as a picker still alive would.
bool staffPicker(QDialog *) { return sp_ryselect_frm != nullptr; }
bool partnerPicker(QDialog *) { return sp_wldwselect_frm != nullptr; }
bool goodsCategoryPicker(QDialog *) { return sp_flselect_frm != nullptr; }
bool goodsPicker(QDialog *) { return !sp_spselect_frm.isNull(); }
bool partnerCategoryPicker(QDialog *) { return sp_wldwflselect_frm != nullptr; }

TEST_F(QueryPickersTest, QueryDialogsFreeTheirPickersAtEachClose)
{
    qv_register_partners_windows();
    // A dialog with several pickers has one row for each button and is built afresh for each row.
    // Button names mean something only within their dialog: SpeedButton4 opens the staff picker in
    // one and a category picker in another.
    const PickerPlace places[] = {
        {"操作日志 操作员", [] { return new Tsp_czrzfind_frm({}); }, "SpeedButton4", staffPicker},
        {"往来单位 分类", [] { return new Tsp_wldwfind_frm; }, "SpeedButton15", partnerCategoryPicker},
        {"往来单位 地区", [] { return new Tsp_wldwfind_frm; }, "SpeedButton4",
         [](QDialog *) { return sp_dqselect_frm != nullptr; }},
        {"往来单位 行业", [] { return new Tsp_wldwfind_frm; }, "SpeedButton3",
         [](QDialog *) { return sp_hyselect_frm != nullptr; }},
        {"往来单位 部门", [] { return new Tsp_wldwfind_frm; }, "SpeedButton17",
         [](QDialog *) { return sp_bmselect_frm != nullptr; }},
        {"往来单位 业务员", [] { return new Tsp_wldwfind_frm; }, "SpeedButton14", staffPicker},
        {"人员 部门", [] { return new Tsp_ryfind_frm; }, "SpeedButton4",
         [](QDialog *) { return sp_bmselect_frm != nullptr; }},
        {"商品 分类", [] { return new Tsp_spfind_frm; }, "SpeedButton4", goodsCategoryPicker},
        {"商品 客户", [] { return new Tsp_spfind_frm; }, "SpeedButton3", partnerPicker},
        {"商品 创建人", [] { return new Tsp_spfind_frm; }, "SpeedButton5", staffPicker},
        {"条码 商品", [] { return new Tsp_txmfind_frm; }, "SpeedButton6", goodsPicker},
        {"条码 分类", [] { return new Tsp_txmfind_frm; }, "SpeedButton8", goodsCategoryPicker},
        {"供应商--商品关联 商品", [] { return new Tsp_gys_spglselectfind_frm; }, "SpeedButton6", goodsPicker},
        {"供应商--商品关联 分类", [] { return new Tsp_gys_spglselectfind_frm; }, "SpeedButton4",
         goodsCategoryPicker},
        {"商品构造 商品", [] { return new Tsp_spgzfind_frm; }, "SpeedButton6", goodsPicker},
        {"商品构造 分类", [] { return new Tsp_spgzfind_frm; }, "SpeedButton4", goodsCategoryPicker},
        {"客户余额 客户", [] { return new Tsp_khyeglfind_frm(nullptr); }, "SpeedButton3", partnerPicker},
        {"客户余额 分类", [] { return new Tsp_khyeglfind_frm(nullptr); }, "SpeedButton15", partnerCategoryPicker},
        {"客户充值 客户", [] { return new Tsp_khczfind_frm(nullptr); }, "SpeedButton3", partnerPicker},
        {"积分流水 单据类型", [] { return new Tsp_jflslsfind_frm(nullptr); }, "SpeedButton3",
         [](QDialog *d) { return d->findChild<Tsp_find_djlx_select_frm *>() != nullptr; }},
        {"积分流水 操作", [] { return new Tsp_jflslsfind_frm(nullptr); }, "SpeedButton4",
         [](QDialog *d) { return d->findChild<Tsp_find_cz_select_frm *>() != nullptr; }},
    };
    int opened = 0;
    // Each modal showing is counted and answered with Rejected at once, so a click comes straight
    // back with nothing picked and the picker's life can be checked.
    rec().onModal = [&opened](QDialog *) {
        ++opened;
        return int(QDialog::Rejected);
    };
    for (const PickerPlace &p : places) {
        SCOPED_TRACE(p.what);
        std::unique_ptr<QDialog> dialog(p.make());
        auto *button = dialog->findChild<QToolButton *>(QString::fromLatin1(p.button));
        ASSERT_NE(button, nullptr);
        // The second showing proves that a click after the close makes a new picker and does not
        // reach for the freed one.
        for (int showing = 0; showing < 2; ++showing) {
            // The count runs on through all rows, so each showing compares with its own starting
            // value.
            const int before = opened;
            button->click();
            EXPECT_EQ(opened, before + 1);
            EXPECT_TRUE(p.alive(dialog.get())) << "made on first use";
            // A second click while the dialog is still open must leave the picker in place.
            button->click();
            EXPECT_TRUE(p.alive(dialog.get())) << "kept while the dialog is open";
            // The test never shows the dialog itself; reject() alone plays the close that has to
            // free the picker.
            dialog->reject();
            EXPECT_FALSE(p.alive(dialog.get())) << "freed when the dialog closes";
        }
    }
    // The hook holds a reference to the local counter, so it is taken out before that counter goes
    // away.
    rec().onModal = nullptr;
    EXPECT_EQ(rec().texts(), QStringList{});
}

} // namespace
