// Every register opens from its menu action, and every statement of its
// windows runs against a fresh account set.
#include "registers_fixture.h"

#include "registers/windows.h"
#include "shell/actionregistry.h"
#include "shell/mdichild.h"

#include "registers/flat_register.h"
#include "registers/tree_register.h"

#include <QApplication>
#include <QLineEdit>

namespace {

using RegisterMenuTest = RegisterTest;

// Opens each listed register through its menu action and works its windows with a throwaway "x",
// so that a statement that fails shows up as an error message. The action gives no window back, so
// the window is found by its caption, and the body found inside it decides whether the tree or the
// flat steps run.
TEST_F(RegisterMenuTest, EveryRegisterOpensFromItsActionAndItsQueriesRun)
{
    // Fills the action registry, so it comes before the first lookup.
    qv_register_registers_windows();
    const std::pair<const char *, const char *> actions[] = {
        {"jcxx_bmxx", "部门信息"},     {"jcxx_dqxx", "地区信息"},       {"jcxx_hyxx", "行业信息"},
        {"jcxx_wldwfl", "往来单位分类"}, {"jcxx_spflxx", "商品分类信息"}, {"jcxx_zffs", "支付方式"},
        {"jcxx_jzfs", "结帐方式"},     {"jcxx_wldwly", "往来单位来源"}, {"jcxx_spdwxx", "商品单位信息"},
        {"kcgl_rklb", "入库类别"},     {"kcgl_cklb", "出库类别"},       {"kcgl_kctzyy", "库存调整原因"},
        {"jcxx_ckxx", "仓库信息"},     {"jcxx_zhxx", "帐户信息"},       {"jcxx_bbyhl", "币别与汇率"},
        {"jcxx_hydj", "会员等级"},
    };
    for (const auto &[action, caption] : actions) {
        SCOPED_TRACE(action);
        ASSERT_TRUE(qv::isActionRegistered(QString::fromLatin1(action)));
        qv::actionOpener(QString::fromLatin1(action))();
        MdiChild *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<MdiChild *>(top); c && c->windowTitle() == QString::fromUtf8(caption))
                w = c;
        ASSERT_NE(w, nullptr);
        if (auto *tree = w->findChild<qv::TreeRegisterBody *>()) {
            tree->Edit1->setText("x");
            tree->Edit1KeyDown(Qt::Key_F1);
            tree->SpeedButton2Click();
            tree->SpeedButton4Click(); // deletes what the root holds
        } else {
            auto *panel = w->findChild<qv::FlatRegisterPanel *>();
            ASSERT_NE(panel, nullptr);
            panel->SpeedButton1Click();
            // One handler serves both dialogs opened below. The query is really run, while the
            // edit window only lists similar names and saves nothing.
            rec().onModal = [](QDialog *d) {
                if (auto *f = qobject_cast<qv::FlatQueryDialog *>(d)) {
                    f->Edit1->setText("x");
                    f->SpeedButton1Click();
                } else if (auto *e = qobject_cast<qv::FlatEditWindow *>(d)) {
                    e->Edit1->setText("x");
                    e->Edit1KeyDown(Qt::Key_F1);
                }
                return 0;
            };
            panel->SpeedButton5Click();
            panel->SpeedButton2Click();
            rec().onModal = nullptr;
        }
        // Only messages containing 错误 fail the test; questions and notices are expected along the
        // way.
        EXPECT_TRUE(rec().texts().filter("错误").isEmpty()) << rec().texts().join('|').toStdString();
        rec().clear();
        // Deleted so that the window is not among the top-level widgets searched for the next
        // action.
        delete w;
    }
}

} // namespace
