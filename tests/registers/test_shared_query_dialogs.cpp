// A register's query dialog is one instance shared by its list window and
// its pickers: what was typed in the list's 查询 stands in the picker's, the
// dialog queries the rows of whoever opened it, and the picker's close (or
// the list's) frees it, so the next 查询 starts empty.
#include "registers_fixture.h"

#include "goods/goods_browser.h"
#include "goods/sp_sp.h"
#include "goods/sp_spfind.h"
#include "goods/sp_spselect.h"
#include "goods/sp_spselect02.h"
#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "registers/sp_ck.h"
#include "registers/sp_dw.h"
#include "registers/sp_zffs.h"
#include "shell/sp_register_browser.h"
#include "stock/sp_spgz.h"
#include "stock/sp_spgzselect.h"

#include <QLineEdit>

#include <memory>

namespace {

// The body that holds a window's rows, its 查询 and its query dialog.
qv::FlatRegisterPanel *body(qv::FlatListWindow *w) { return w->frame(); }
qv::FlatRegisterPanel *body(qv::FlatPicker *p) { return p->frame(); }
qv::RegisterBrowser *body(qv::RegisterListWindow *w) { return w->frame(); }
qv::RegisterBrowser *body(qv::RegisterPicker *p) { return p->frame(); }
qv::goods::GoodsBrowser *body(qv::goods::GoodsBrowser *b) { return b; }

/// One register: its list window and one of its pickers, and a box of its query dialog.
struct SharedQueryCase {
    const char *what = nullptr;
    const char *box = nullptr;
    std::function<std::unique_ptr<QWidget>()> list;
    std::function<std::unique_ptr<QDialog>()> picker;
    std::function<void(QWidget *)> query;        ///< 查询 of the list or the picker
    std::function<void(QDialog *)> runPicker;    ///< shows the picker modally
    std::function<qv::Dataset *(QWidget *)> rows; ///< the list's or the picker's rows
    std::function<QDialog *(QWidget *)> dialog;  ///< the query dialog it reaches (null: none)
    std::function<qv::Dataset *(QDialog *)> target; ///< the rows the dialog queries
};

template <class List, class Picker> SharedQueryCase sharedCase(const char *what, const char *box)
{
    auto bodyOf = [](QWidget *w) {
        if (auto *l = dynamic_cast<List *>(w))
            return body(l);
        return body(dynamic_cast<Picker *>(w));
    };
    SharedQueryCase c;
    c.what = what;
    c.box = box;
    c.list = [] { return std::unique_ptr<QWidget>(new List); };
    c.picker = [] { return std::unique_ptr<QDialog>(new Picker); };
    c.query = [bodyOf](QWidget *w) { bodyOf(w)->SpeedButton5Click(); };
    c.runPicker = [](QDialog *d) { dynamic_cast<Picker *>(d)->run(); };
    c.rows = [bodyOf](QWidget *w) { return &bodyOf(w)->ADOQuery1; };
    c.dialog = [bodyOf](QWidget *w) -> QDialog * { return bodyOf(w)->queryDialog(); };
    c.target = [bodyOf](QDialog *d) -> qv::Dataset * {
        using Find = std::remove_pointer_t<decltype(bodyOf(nullptr)->queryDialog())>;
        auto *f = dynamic_cast<Find *>(d);
        return f ? f->ADOQuery_gd_temp : nullptr;
    };
    return c;
}

class SharedQueryDialogs : public RegisterTest {};

TEST_F(SharedQueryDialogs, ListAndPickersShareOneQueryDialog)
{
    const SharedQueryCase cases[] = {
        sharedCase<Tsp_dw_frm, Tsp_dwselect_frm>("units", "Edit1"),
        sharedCase<Tsp_ck_frm, Tsp_ckselect_frm>("warehouses", "Edit1"),
        sharedCase<Tsp_ry_frm, Tsp_ryselect_frm>("staff", "Edit20"),
        sharedCase<Tsp_wldw_frm, Tsp_wldwselect_frm>("partners", "Edit50"),
        sharedCase<Tsp_spgz_frm, Tsp_spgzselect_frm>("structures", "Edit1"),
        sharedCase<Tsp_sp_frm, Tsp_spselect_frm>("goods", "Edit22"),
        sharedCase<Tsp_sp_frm, Tsp_spselect02_frm>("goods, copy picker", "Edit22"),
    };
    for (const SharedQueryCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> list = c.list();
        std::unique_ptr<QDialog> picker = c.picker();
        QStringList seen;           // the box at each showing of the dialog
        QList<QDialog *> instances; // the dialog at each showing
        QWidget *opener = nullptr;
        const char *typing = "";
        rec().onModal = [&](QDialog *d) {
            if (d == picker.get()) {
                opener = picker.get();
                c.query(picker.get());
                picker->reject(); // 退出
                return 0;
            }
            seen << qvtest::child<QLineEdit>(d, c.box)->text();
            instances << d;
            EXPECT_EQ(c.target(d), c.rows(opener)) << "queries the rows of " << seen.size();
            qvtest::child<QLineEdit>(d, c.box)->setText(QString::fromUtf8(typing));
            return 0;
        };
        opener = list.get();
        typing = "甲";
        c.query(list.get()); // typed in the list's 查询 …
        typing = "乙";
        c.runPicker(picker.get()); // … stands in the picker's; its close frees the dialog
        EXPECT_EQ(c.dialog(list.get()), nullptr);
        opener = list.get();
        typing = "丙";
        c.query(list.get());
        ASSERT_NE(c.dialog(picker.get()), nullptr);
        list.reset(); // the list's close frees it too
        EXPECT_EQ(c.dialog(picker.get()), nullptr);
        typing = "";
        c.runPicker(picker.get());
        rec().onModal = nullptr;
        EXPECT_EQ(seen, (QStringList{"", "甲", "", ""}));
        ASSERT_EQ(instances.size(), 4);
        EXPECT_EQ(instances[0], instances[1]) << "one instance for the list and the picker";
    }

    // one instance per class: another register's dialog starts empty
    Tsp_dw_frm units;
    Tsp_zffs_frm methods;
    QStringList seen;
    rec().onModal = [&](QDialog *d) {
        seen << d->objectName() + "=" + qvtest::child<QLineEdit>(d, "Edit1")->text();
        qvtest::child<QLineEdit>(d, "Edit1")->setText("箱");
        return 0;
    };
    units.frame()->SpeedButton5Click();
    methods.frame()->SpeedButton5Click();
    units.frame()->SpeedButton5Click();
    rec().onModal = nullptr;
    EXPECT_EQ(seen, (QStringList{"sp_dwfind_frm=", "sp_zffsfind_frm=", "sp_dwfind_frm=箱"}));
}

} // namespace
