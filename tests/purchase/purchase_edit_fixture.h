#pragma once
// The purchase edit windows' account set: staff, settlements, currencies,
// payment methods and accounts, suppliers S01 (with contact 张三), stopped S02
// and S03 (with contact 赵六); helpers that open a window, fill a header and
// add lines through the window's own handlers.
#include "purchase/purchase_fixture.h"
#include "shell/cur_sz.h"
#include "support/ui.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "platform/dataset/dataset.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <memory>

class PurchaseEditDb : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        cur_sz.spxjl = 0; // no goods view beside the lines: faster windows
        run("insert into sp_ryb (rybh, ryxm, ryty) values ('R01', '李四', 'N'), ('R02', '王五', 'Y');"
            "insert into sp_jzfsb (jzfs) values ('月结'), ('现金');"
            "insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7);"
            "insert into sp_zffsb (zffs) values ('现金');"
            "insert into sp_zhxxb (zhmc) values ('工行');"
            "insert into sp_bmb (bmbh, bmmc) values ('00000001', '采购部');"
            "insert into sp_wldwb (wldwbh, wldwmc, dz, yb, dh, shouji, cz, zk, hsl, jzfs, bbmc, e_mail, ty) values"
            " ('S01', '大华公司', '北京路1号', '100000', '010-1', '139', '010-2', 0.9, 13, '月结', '人民币', 'dh@x.cn', 'N'),"
            " ('S02', '停用公司', '', '', '', '', '', null, null, '', '', '', 'Y'),"
            " ('S03', '远方公司', '', '', '', '', '', null, null, '', '', '', 'N');"
            "insert into sp_wldw_lxrb (wldwbh, xm, bm, lxdh, shouji) values"
            " ('S01', '张三', '采购', '88', '137'), ('S03', '赵六', '销售', '77', '136');");
        contactS01 = value("select id from sp_wldw_lxrb where xm = '张三'");
        contactS03 = value("select id from sp_wldw_lxrb where xm = '赵六'");
    }

    template <class W>
    std::unique_ptr<W> open(const QString &mode, qv::Dataset *header = nullptr, qv::Dataset *lines = nullptr)
    {
        auto w = std::make_unique<W>(mode);
        w->lx = mode;
        w->ADOQuery_gd_temp = header;
        w->ADOQuery_mx_temp = lines;
        EXPECT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        return w;
    }

    static QLineEdit *edit(QWidget *w, const QString &name) { return qvtest::child<QLineEdit>(w, name); }
    static QComboBox *combo(QWidget *w, const QString &name) { return qvtest::child<QComboBox>(w, name); }

    /// Types a goods number into the line bar, adds the line and sets its
    /// quantity and price.
    static void addLine(qv::docs::DocEditWindow &w, const QString &spbh, double sl, double dj)
    {
        qv::docs::DocLines *l = w.lines();
        l->codeBox()->setText(spbh);
        l->SpeedButton7Click();
        qv::Dataset *ds = l->lines();
        ASSERT_EQ(ds->str("spbh"), spbh);
        ds->edit();
        ds->setValue("sl", sl);
        ds->setValue("dj", dj);
        ds->post();
    }

    /// A complete header of the receipt tables: staff, warehouse, supplier S01 with its contact.
    void fillReceipt(qv::docs::DocEditWindow &w)
    {
        edit(&w, "Edit1")->setText("R01");
        w.Edit1Exit();
        combo(&w, "ComboBox120")->setEditText("主仓库");
        edit(&w, "Edit3")->setText("S01");
        w.Edit3Exit();
        combo(&w, "ComboBox51")->setEditText("张三[" + contactS01 + "]");
    }

    /// One save through a window: a header filled by the test's `fill`, one
    /// line of G1 (sl × dj), then `change`; `message` the one information
    /// shown (empty: the document is saved), `settings` rows written first.
    struct SaveCase {
        QString name;
        double sl, dj;
        std::function<void(PurchaseEditDb &, qv::docs::DocEditWindow &)> change;
        QString message;
        const char *settings = "";
    };
    /// A change that types `text` into the box `name`.
    static std::function<void(PurchaseEditDb &, qv::docs::DocEditWindow &)> setText(const char *name,
                                                                                  const char *text)
    {
        return [=](PurchaseEditDb &, qv::docs::DocEditWindow &w) {
            if (auto *e = w.findChild<QLineEdit *>(name))
                e->setText(text);
            else
                w.findChild<QComboBox *>(name)->setEditText(text);
        };
    }
    /// A change that picks S03's contact while the header names S01.
    static std::function<void(PurchaseEditDb &, qv::docs::DocEditWindow &)> contactOfAnotherSupplier()
    {
        return [](PurchaseEditDb &t, qv::docs::DocEditWindow &w) {
            QComboBox *c = w.findChild<QComboBox *>("ComboBox51");
            c->addItem("赵六[" + t.contactS03 + "]");
            c->setEditText("赵六[" + t.contactS03 + "]");
        };
    }
    /// Runs `cases` in windows of class `W` (documents of the receipt tables),
    /// each on an empty table without settings.
    template <class W>
    void expectSaveOutcomes(const QList<SaveCase> &cases, const std::function<void(qv::docs::DocEditWindow &)> &fill)
    {
        for (const SaveCase &c : cases) {
            SCOPED_TRACE(c.name.toStdString());
            run("delete from sp_cgjhb; delete from sp_cgjhjlb; delete from sp_kdszb;");
            if (*c.settings)
                run(c.settings);
            rec().clear();
            auto w = open<W>("add");
            fill(*w);
            addLine(*w, "G1", c.sl, c.dj);
            c.change(*this, *w);
            rec().clear();
            w->SpeedButton2Click();
            QStringList infos;
            for (const qv::Message &m : rec().messages)
                if (m.kind == qv::Message::Info)
                    infos << m.text;
            if (c.message.isEmpty()) {
                EXPECT_EQ(infos, QStringList{});
                EXPECT_EQ(value("select count(*) from sp_cgjhb"), "1");
            } else {
                EXPECT_EQ(infos, QStringList{c.message});
                EXPECT_EQ(value("select count(*) from sp_cgjhb"), "0");
                EXPECT_EQ(value("select count(*) from sp_cgjhjlb"), "0");
                EXPECT_EQ(edit(w.get(), "Edit6")->text(), "");
            }
        }
    }

public:
    QString contactS01, contactS03;
};
