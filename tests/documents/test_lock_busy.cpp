// Another workstation (the same shared login) holds a table the step writes,
// in a transaction it leaves open: every kind of caller that turns a database
// error into words of its own gives up within the session's lock limit and
// says the one busy message, whatever it says for other failures; nothing is
// half stored, what the operator typed is still shown, and the same step once
// the other lets go stores it once. One table: a document's save, approval,
// reversal and void in a family of each kind, the counter's 收款, goods 添加
// and goods import while the goods-number counter is held, a register's save.
#include "doc_service_fixture.h"
#include "pos/pos_entry_script.h"
#include "pos/pos_sale_host_fixture.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_window_answers.h"
#include "goods/sp_spadd.h"
#include "goods/sp_spdr.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/excel/xls_writer.h"
#include "pos/pos_sale_lines.h"
#include "pos/sp_posxs_sk.h"
#include "registers/sp_zffs.h"
#include "shell/cur_sz.h"
#include "support/ui.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <memory>

namespace {

using namespace qv::docs;

/// One caller made ready: `act` runs its step as the operator starts it,
/// `shown` is what its window shows of the typed data, `stored` what the
/// account set holds of it.
struct Attempt {
    std::function<void()> act;
    std::function<QString()> shown;
    std::function<QString()> stored;
};

class LockBusy : public DocServiceDb {
public:
    // what the callers' table reaches of the fixture
    using DocServiceDb::value;
    using qvtest::DbTest::db;
    using qvtest::DbTest::m_home;
    using qvtest::DbTest::rec;

protected:
    void SetUp() override
    {
        DocServiceDb::SetUp();
        cur_sz.je = QStringLiteral("0.00");
        cur_sz.dj = QStringLiteral("0.00");
        cur_sz.sl = QStringLiteral("0.00");
        cur_sz.common = QStringLiteral("0.#####");
        run("insert into sp_dwb (dwmc) values ('瓶'), ('个');");
        m_other = openSecond(QStringLiteral("another_workstation"));
        // the program's limit is 3 s; the rows wait for it in turn
        qv::exec(db(), QStringLiteral("set lock_timeout = '200ms'"));
    }
    void TearDown() override
    {
        release();
        m_other = QSqlDatabase();
        DocServiceDb::TearDown();
    }

public:
    /// The other workstation locks `table` against every write (its reads
    /// pass) and keeps its transaction open.
    void hold(const QString &table)
    {
        qv::execScript(m_other, QStringLiteral("begin; lock table %1 in exclusive mode").arg(table));
        m_holding = true;
    }
    void release()
    {
        if (m_holding)
            qv::execScript(m_other, QStringLiteral("rollback"));
        m_holding = false;
    }

    /// What the operator was told (information and error boxes; the
    /// questions a step asks before it writes are not counted).
    QStringList told()
    {
        QStringList out;
        for (const qv::Message &m : rec().messages)
            if (m.kind == qv::Message::Info || m.kind == qv::Message::Error)
                out << m.text;
        return out;
    }

    /// Every row of the document tables of `f` and the stock: what a step
    /// left behind.
    QString documentState(const DocFamily &f)
    {
        QStringList out;
        for (const QString &table : {f.kind.headerTable, f.kind.lineTable, f.kind.lineTable2, f.kind.paymentTable,
                                     QStringLiteral("sp_spkcb"), QStringLiteral("sp_spkclslsb")})
            if (!table.isEmpty())
                out << rows(QStringLiteral("select count(*) || '/' || coalesce(md5(string_agg(t::text, '|' order by"
                                           " t::text)), '-') from %1 as t")
                                .arg(qv::quoteIdent(table)))
                           .join(QString());
        return out.join(QLatin1Char(' '));
    }

    /// A new document of family `code` typed into its edit window as
    /// draftOf types it, saved with 保存.
    void documentSave(const QString &code, const std::function<void(const Attempt &)> &body)
    {
        const DocFamily &f = family(code);
        const DocEditConfig c = f.edit();
        const DocDraft d = draftOf(c, QStringLiteral("4"));
        auto w = std::make_unique<DocEditWindow>(c, QStringLiteral("add"));
        w->lx = QStringLiteral("add");
        ASSERT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        for (const HeaderField &field : c.fields) {
            const QString v = d.values.value(field.name);
            if (!v.isEmpty() && field.kind != FieldKind::Date)
                w->setHeaderValue(field.column, v);
        }
        if (w->headerWidget(QStringLiteral("jbrbh")))
            w->Edit1Exit();
        if (w->headerWidget(QStringLiteral("wldwbh")))
            w->Edit3Exit();
        if (DocLines *l = w->lines(); l && !d.lines.isEmpty()) {
            l->codeBox()->setText(QStringLiteral("G1"));
            l->SpeedButton7Click();
            qv::Dataset *ds = l->lines();
            ASSERT_EQ(ds->str("spbh"), QStringLiteral("G1"));
            ds->edit();
            ds->setValue("sl", 3);
            ds->setValue("dj", 2);
            ds->post();
        }
        const QString header = f.kind.headerTable;
        body({[&w] { w->SpeedButton2Click(); },
              [&w] {
                  return w->headerValue(QStringLiteral("wldwbh")) + QLatin1Char('|')
                         + QString::number(w->lines() ? w->lines()->lines()->recordCount() : -1);
              },
              [this, header] {
                  return value(QStringLiteral("select count(*) from %1").arg(qv::quoteIdent(header)));
              }});
    }

    /// 审核 (Approve), 反审 (Reverse) or 作废 (Void) of a stored document of
    /// family `code`, from a list showing it (the handler the list and the
    /// edit window run).
    void documentStep(const QString &code, DocStep step, const std::function<void(const Attempt &)> &body)
    {
        const DocFamily &f = family(code);
        const QString djbh = save(code, draftOf(f.edit(), QStringLiteral("4")));
        ASSERT_FALSE(djbh.isEmpty());
        if (step != DocStep::Approve) {
            const DocStepResult r =
                runStep(db(), qv::currentLogin(), f.kind, DocStep::Approve, djbh, tableAnswerer({}, true));
            ASSERT_TRUE(r.done) << r.message.toStdString();
        }
        auto list = std::make_shared<qv::Dataset>();
        list->open(db(), QStringLiteral("select * from %1 where djbh = '%2'").arg(qv::quoteIdent(f.kind.headerTable), djbh));
        ASSERT_EQ(list->recordCount(), 1);
        body({[list, &f, step] { runDocStep(f.kind, step, list.get(), nullptr); },
              [list] {
                  return list->str(QStringLiteral("djbh")) + list->str(QStringLiteral("sfsh"))
                         + list->str(QStringLiteral("sfzf"));
              },
              [this, &f] { return documentState(f); }});
    }

private:
    QSqlDatabase m_other;
    bool m_holding = false;
};

/// A caller: the table the other workstation holds, and the caller made
/// ready with its data typed (the attempt runs inside `prepare`).
struct Caller {
    QString name;
    QString table;
    std::function<void(LockBusy &, const std::function<void(const Attempt &)> &)> prepare;
    /// How `stored` reads once the step went through (empty: only changed).
    QString storedAfter;
};

QList<Caller> callers()
{
    QList<Caller> out;
    // a family of each kind: purchase, sales, stock, finance
    const struct {
        const char *code;
        const char *name;
    } families[] = {{"cgjh", "采购进货"}, {"xsch", "销售出货"}, {"sprk", "其它入库"}, {"skd", "收款单"}};
    for (const auto &fam : families) {
        const QString code = QString::fromLatin1(fam.code);
        const QString name = QString::fromUtf8(fam.name);
        const QString header = QStringLiteral("sp_%1b").arg(code);
        out << Caller{name + QStringLiteral(" 保存"), QString(),
                      [code](LockBusy &t, const auto &body) { t.documentSave(code, body); }, QStringLiteral("1")};
        const struct {
            DocStep step;
            const char *word;
        } steps[] = {{DocStep::Approve, "审核"}, {DocStep::Reverse, "反审"}, {DocStep::Void, "作废"}};
        for (const auto &s : steps)
            out << Caller{name + QLatin1Char(' ') + QString::fromUtf8(s.word), QString(),
                          [code, step = s.step](LockBusy &t, const auto &body) { t.documentStep(code, step, body); },
                          QString()};
    }
    // the counter's 收款 in cash, its lines held by another workstation
    out << Caller{QStringLiteral("收款"), QStringLiteral("sp_posjlb"),
                  [](LockBusy &t, const auto &body) {
                      qvtest::TestSaleHost host;
                      qv::pos::addSaleLine(host.lines, {{"spbh", "G1"},
                                                        {"spmc", "可乐"},
                                                        {"spdwmc", "瓶"},
                                                        {"sl", 5},
                                                        {"dj", 17.5},
                                                        {"zk", QVariant()},
                                                        {"je", 87.5}});
                      Tsp_posxs_sk_frm pay(host);
                      t.rec().onModal = [](QDialog *d) {
                          auto *e = dynamic_cast<Tsp_posxs_sk_sklb_frm *>(d);
                          return e ? qvtest::confirmAmounts(*e, {QStringLiteral("100")}) : int(QDialog::Rejected);
                      };
                      body({[&pay] { pay.payDirect(QStringLiteral("现金")); },
                            [&host] {
                                return QString::number(host.lines.recordCount()) + QLatin1Char('|')
                                       + QString::number(host.resets);
                            },
                            [&t] { return t.value(QStringLiteral("select count(*) from sp_posb")); }});
                      t.rec().onModal = nullptr;
                  },
                  QStringLiteral("1")};
    // 商品信息 → 添加 → 确定 while another workstation's import holds the goods-number counter
    out << Caller{QStringLiteral("商品 添加"), QStringLiteral("sp_lsh"),
                  [](LockBusy &t, const auto &body) {
                      cur_sz.spbh = 1;
                      cur_sz.sp_qz = QStringLiteral("SP");
                      cur_sz.sp_lshws = 4;
                      auto win = std::make_unique<Tsp_spadd_frm>();
                      sp_spadd_frm = win.get();
                      win->lx = QStringLiteral("add");
                      win->show();
                      win->Edit2->setText(QStringLiteral("新饮料"));
                      win->ComboBox1->setCurrentText(QStringLiteral("个"));
                      t.rec().defaultAnswer = false; // 还要添加数据吗? no
                      body({[&win] { win->SpeedButton1Click(); }, [&win] { return win->Edit2->text(); },
                            [&t] { return t.value(QStringLiteral("select count(*) from sp_spb where spmc = '新饮料'")); }});
                      t.rec().defaultAnswer = true;
                      sp_spadd_frm = nullptr;
                  },
                  QStringLiteral("1")};
    // a second workstation's goods import while another holds the counter
    out << Caller{QStringLiteral("商品 导入"), QStringLiteral("sp_lsh"),
                  [](LockBusy &t, const auto &body) {
                      cur_sz.spbh = 1;
                      cur_sz.sp_qz = QStringLiteral("SP");
                      cur_sz.sp_lshws = 4;
                      const QString path = t.m_home + QStringLiteral("/goods.xls");
                      {
                          // the template's columns; one goods without a number
                          const QStringList titles{"商品编号", "商品名称", "商品规格", "分类名称", "库存单位", "成本价",
                                                   "进价", "报价", "最低报价", "批发价", "零售价", "折扣(0到1)",
                                                   "不打折", "不积分", "条码", "商品描述", "备注", "库存上限",
                                                   "库存下限", "合理库存量", "默认供应商编号", "默认供应商名称"};
                          qv::XlsWriter w(path);
                          for (int c = 0; c < titles.size(); ++c)
                              w.writeString(0, c, titles.at(c));
                          w.writeString(1, 1, QStringLiteral("导入饮料"));
                          w.writeString(1, 4, QStringLiteral("个"));
                          ASSERT_TRUE(w.save()) << w.error().toStdString();
                      }
                      qv::Dataset goods;
                      goods.open(t.db(), QStringLiteral("select * from sp_spb order by id desc"));
                      Tsp_spdr_frm dlg;
                      dlg.ADOQuery_gd_temp = &goods;
                      dlg.Edit20->setText(path);
                      body({[&dlg] { dlg.SpeedButton1Click(); }, [&dlg] { return dlg.Edit20->text(); },
                            [&t] { return t.value(QStringLiteral("select count(*) from sp_spb where spmc = '导入饮料'")); }});
                  },
                  QStringLiteral("1")};
    // a register's 添加: 支付方式
    out << Caller{QStringLiteral("支付方式 添加"), QStringLiteral("sp_zffsb"),
                  [](LockBusy &t, const auto &body) {
                      Tsp_zffs_frm list;
                      t.rec().onModal = [&](QDialog *d) {
                          auto *w = qobject_cast<Tsp_zffsadd_frm *>(d);
                          EXPECT_NE(w, nullptr);
                          if (!w)
                              return int(QDialog::Rejected);
                          w->Edit1->setText(QStringLiteral("刷卡"));
                          t.rec().defaultAnswer = false; // 还要添加数据吗? no
                          body({[w] { w->SpeedButton1Click(); }, [w] { return w->Edit1->text(); },
                                [&t] { return t.value(QStringLiteral("select count(*) from sp_zffsb where zffs = '刷卡'")); }});
                          t.rec().defaultAnswer = true;
                          return d->result();
                      };
                      list.frame()->SpeedButton2Click();
                      t.rec().onModal = nullptr;
                  },
                  QStringLiteral("1")};
    return out;
}

class LockBusyTable : public LockBusy, public ::testing::WithParamInterface<int> {};

TEST_P(LockBusyTable, GivesUpWithTheBusyMessageKeepsTheDataAndStoresOnceAfterwards)
{
    const Caller c = callers().at(GetParam());
    SCOPED_TRACE(c.name.toStdString());
    // a document step: the family's header table, where its posting and its flag write
    QString table = c.table;
    if (table.isEmpty()) {
        const QString code = c.name.section(QLatin1Char(' '), 0, 0);
        for (const DocFamily *f : registeredFamilies())
            if (f->kind.name == code)
                table = f->kind.headerTable;
    }
    ASSERT_FALSE(table.isEmpty());
    bool ran = false;
    c.prepare(*this, [&](const Attempt &a) {
        ran = true;
        const QString shown = a.shown();
        const QString before = a.stored();
        hold(table);
        rec().clear();
        a.act();
        EXPECT_EQ(told(), QStringList{qv::kMsgDatabaseBusy});
        EXPECT_EQ(a.shown(), shown) << "what was typed is still shown";
        release();
        EXPECT_EQ(a.stored(), before) << "nothing half stored";
        rec().clear();
        a.act();
        EXPECT_FALSE(told().contains(qv::kMsgDatabaseBusy)) << told().join('|').toStdString();
        if (c.storedAfter.isEmpty())
            EXPECT_NE(a.stored(), before) << rec().texts().join('|').toStdString();
        else
            EXPECT_EQ(a.stored(), c.storedAfter) << rec().texts().join('|').toStdString();
    });
    EXPECT_TRUE(ran);
}

INSTANTIATE_TEST_SUITE_P(Callers, LockBusyTable, ::testing::Range(0, int(callers().size())),
                         [](const ::testing::TestParamInfo<int> &info) { return "row" + std::to_string(info.param); });

} // namespace
