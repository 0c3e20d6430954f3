#pragma once
// A report window test: an operator "00000" with plain formats, the
// attribute definitions of the account set loaded, one window at a time,
// its query dialog filled and run through the recorder, its rows read back
// as text.
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "pos/local_pos_db.h"
#include "stockdb/attribute_fixture.h"
#include "support/ui.h"

#include "goods/sp_sp_tssx_find.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "reports/report_pages.h"
#include "reports/report_registry.h"
#include "reports/report_window.h"
#include "shell/actionregistry.h"
#include "shell/menutable.h"
#include "shell/sp_report_services.h"

#include <QApplication>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <tuple>

class ReportFixture : public AttributeFixture {
public:
    using ReportQueryDialog = qv::reports::ReportQueryDialog;
    using ReportWindow = qv::reports::ReportWindow;

    /// Which of `boxes` the dialog holds, in its tab order, comma-joined.
    static QString tabOrder(QWidget *dialog, const QStringList &boxes)
    {
        QStringList seen;
        for (QWidget *w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain())
            if (boxes.contains(w->objectName()) && !seen.contains(w->objectName()))
                seen << w->objectName();
        return seen.join(QLatin1Char(','));
    }

    /// Which of `boxes` the dialog holds, in the order they stand in it
    /// (row by row, each row from the left), comma-joined.
    static QString standingOrder(QWidget *dialog, const QStringList &boxes)
    {
        if (dialog->layout())
            dialog->layout()->activate();
        QList<std::pair<QPoint, QString>> found;
        for (const QString &name : boxes)
            if (auto *w = dialog->findChild<QWidget *>(name))
                found.append({w->mapTo(dialog, w->rect().center()), name});
        // boxes of one row may differ a little in height: centres a few
        // pixels apart stand in one row
        std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
            if (std::abs(a.first.y() - b.first.y()) > 6)
                return a.first.y() < b.first.y();
            return a.first.x() < b.first.x();
        });
        QStringList names;
        for (const auto &f : found)
            names << f.second;
        return names.join(QLatin1Char(','));
    }

protected:
    void SetUp() override
    {
        AttributeFixture::SetUp();
        cur_user = {};
        cur_user.czybh = QStringLiteral("00000");
        cur_user.czyxm = QStringLiteral("管理员");
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.dj = QStringLiteral("0.00");
        cur_sz.je = QStringLiteral("0.00");
        cur_sz.common = QStringLiteral("0.##");
        cur_sz.bbmc = 1;
        cur_sz.sptp = 0;
        today = QDate::currentDate();
    }
    void TearDown() override
    {
        rec().onModal = nullptr;
        qv::setReportHost(nullptr);
        window.reset();
        if (m_localPos)
            qvtest::closeLocalPos();
        qv::exec(db(), QStringLiteral("delete from sp_sp_columnb"));
        login(); // later tests see no attributes
        AttributeFixture::TearDown();
    }

    /// The goods of the goods-line reports: units 个 and 箱, G1 螺丝 (0101,
    /// 1 箱 = 12 个), G2 垫片 (0102) and G3 螺母 (02) kept in 个, and the
    /// warehouses 总仓, 分仓 and 门店.
    void hardwareGoods()
    {
        run("insert into sp_dwb (dwmc) values ('个'), ('箱');"
            "insert into sp_spb (spbh, spmc, spdwmc, spflbh, spty) values"
            " ('G1', '螺丝', '个', '0101', 'N'), ('G2', '垫片', '个', '0102', 'N'), ('G3', '螺母', '个', '02', 'N');"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12);"
            "insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '分仓'), ('03', '门店');");
    }

    /// Defines attributes (column, name, type, code of spsx_cj, entry mode),
    /// then logs in again so that the reports see them.
    void defineAttributes(
        const QList<std::tuple<const char *, const char *, const char *, const char *, QString>> &defs)
    {
        for (const auto &[zdbh, zdmc, nx, code, sjlrfs] : defs) {
            qv::exec(db(), QStringLiteral("select spsx_cj(:a, :n, :c)"),
                     {{"a", zdbh}, {"n", QString::fromUtf8(nx)}, {"c", QString::fromUtf8(code)}});
            define(QString::fromUtf8(zdbh), QString::fromUtf8(zdmc), QString::fromUtf8(nx), sjlrfs);
        }
        login();
    }

    /// Lines "spbh/unit/sl/je" of document `djbh` in `table`, named as the
    /// goods are now (an empty je: no amount).
    void insertLines(const QString &table, const QString &djbh, const QStringList &lines)
    {
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into %1 (djbh, spbh, spmc, spflbh, spdwmc, sl, je)"
                                    " select :d, spbh, spmc, spflbh, :u, cast(:sl as numeric),"
                                    " cast(nullif(:je, '') as numeric) from sp_spb where spbh = :s")
                         .arg(table),
                     {{"d", djbh}, {"s", p[0]}, {"u", p[1]}, {"sl", p[2]}, {"je", p[3]}});
        }
    }

    void run(const char *sql) { qv::execScript(db(), QString::fromUtf8(sql)); }
    void run(const QString &sql) { qv::execScript(db(), sql); }

    /// The declaration of report `name` ("sp_xsbjmx_frm") in the registry's list.
    static qv::reports::ReportDecl declared(const char *name)
    {
        for (const qv::reports::ReportDecl &d : qv::reports::declaredReports())
            if (d.name == QLatin1String(name))
                return d;
        ADD_FAILURE() << "no report " << name;
        return {};
    }

    /// The window of report `name`, made from its declaration.
    ReportWindow *open(const char *name)
    {
        auto *w = new ReportWindow(declared(name));
        window.reset(w);
        return w;
    }

    /// 查询 with the dialog's boxes set by `fill`; the dialog stays (as the
    /// window keeps it) with what was typed.
    void query(ReportWindow *w, const std::function<void(ReportQueryDialog &)> &fill = {})
    {
        rec().onModal = [fill](QDialog *d) {
            auto *q = qobject_cast<ReportQueryDialog *>(d);
            if (!q)
                return 0;
            if (fill)
                fill(*q);
            q->SpeedButton1Click();
            return 0;
        };
        w->SpeedButton1Click();
        rec().onModal = nullptr;
    }

    /// Types `text` into the dialog's box `box` (a line edit or a combo box).
    static void type(ReportQueryDialog &d, const QString &box, const QString &text)
    {
        if (auto *e = d.lineEdit(box))
            e->setText(text);
        else
            d.comboBox(box)->setCurrentText(text);
    }

    /// The report rows, the given fields of each joined by "|" (numbers
    /// without trailing zeros, empty for null).
    static QStringList rows(ReportWindow *w, const QStringList &fields)
    {
        QStringList out;
        qv::Dataset &ds = w->ADOQuery1;
        for (ds.first(); !ds.eof(); ds.next()) {
            QStringList cells;
            for (const QString &f : fields) {
                const QVariant v = ds.value(f);
                cells << (v.isNull() ? QString()
                          : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 12)
                                                              : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    static QString title(ReportWindow *w, const char *field)
    {
        qv::DataGridColumn *c = w->DBGridEh1->columnByField(QString::fromUtf8(field));
        return c ? c->title() : QStringLiteral("<none>");
    }
    static bool shown(ReportWindow *w, const char *field)
    {
        qv::DataGridColumn *c = w->DBGridEh1->columnByField(QString::fromUtf8(field));
        return c && c->isVisible();
    }

    /// Sets row `row` of the dialog's attribute rows with its connector;
    /// false when its check refused it.
    static bool attributeRow(ReportQueryDialog &q, int row, const char *zdmc, const char *fh, const char *zdnr,
                             const char *yh = "与")
    {
        Tsp_sp_tssx_find_frm *f = q.attributeRows();
        qv::Dataset &rows = f->ClientDataSet1;
        rows.moveTo(row);
        rows.edit();
        rows.setValue(QStringLiteral("zdmc"), QString::fromUtf8(zdmc));
        rows.setValue(QStringLiteral("yh"), QString::fromUtf8(yh));
        rows.setValue(QStringLiteral("fh"), QString::fromUtf8(fh));
        rows.setValue(QStringLiteral("zdnr"), QString::fromUtf8(zdnr));
        return f->postPending();
    }

    /// A row of attribute `zdmc` whose value was emptied: "请输入特殊属性内容!"
    /// and no query, the rows (read by `field`) as they were.
    void refusesRowWithoutValue(ReportWindow *w, const char *zdmc, const char *value, const char *field)
    {
        const QStringList before = rows(w, {QString::fromLatin1(field)});
        rec().clear();
        query(w, [zdmc, value](ReportQueryDialog &d) {
            ASSERT_TRUE(attributeRow(d, 0, zdmc, "等于", value));
            ASSERT_TRUE(attributeRow(d, 0, zdmc, "等于", ""));
        });
        EXPECT_EQ(rec().texts(), QStringList{"请输入特殊属性内容!"});
        EXPECT_EQ(rows(w, {QString::fromLatin1(field)}), before);
    }

    /// The next save dialog is answered with the HTML format and `base`.
    void answerSaveDialog(const QString &base)
    {
        rec().onModal = [base](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd)
                return int(QDialog::Rejected);
            fd->selectNameFilter(fd->nameFilters().value(2));
            fd->selectFile(base);
            return int(QDialog::Accepted);
        };
    }

    /// "Y" or "N" for each of 查询, 打印, 导出 and 网格列 as the rights leave them.
    static QString commandsShown(ReportWindow *w)
    {
        QString seen;
        for (QToolButton *b : {w->SpeedButton1, w->SpeedButton2, w->SpeedButton78, w->SpeedButton_wgl})
            seen += b->isVisibleTo(w) ? QLatin1Char('Y') : QLatin1Char('N');
        return seen;
    }

    /// The texts 打印 of `w` renders through `host`.
    QStringList printedTexts(ReportWindow *w, qv::ReportHost &host)
    {
        return qvtest::printedTexts(rec(), host, [&] { w->N60Click(); });
    }

    /// 打印 shows the window's rows (holding `value`) through its shipped
    /// template with its caption and the operator's name; 设计 opens the
    /// designer over it; 导出 writes the grid under the window's name; 恢复
    /// brings the first template back.
    void printExportRestore(ReportWindow *w, const QString &value, qv::ReportHost &host)
    {
        const QString key = w->objectName();
        const QStringList texts = printedTexts(w, host);
        for (const QString &t : {w->windowTitle(), value, QStringLiteral("管理员")})
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&t](const QString &s) { return s.contains(t); }))
                << t.toStdString() << " in " << texts.join('|').toStdString();

        rec().clear();
        rec().onModal = [](QDialog *) { return 0; };
        w->N61Click(); // 设计: the designer over the same template
        EXPECT_EQ(rec().modalClasses.size(), 1);
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();

        const QString base = m_home + QStringLiteral("/") + key;
        answerSaveDialog(base);
        rec().clear();
        w->SpeedButton78Click();
        QFile exported(base + QStringLiteral(".htm"));
        ASSERT_TRUE(exported.open(QIODevice::ReadOnly)) << rec().texts().join('|').toStdString();
        EXPECT_TRUE(QString::fromUtf8(exported.readAll()).contains(value));

        qv::exec(db(), QStringLiteral("update sp_reportb set zdybb = 'changed' where bbbh = :k"), {{"k", key}});
        rec().clear();
        rec().onModal = nullptr;
        rec().answers = {true};
        w->N611Click();
        EXPECT_EQ(rec().texts().last(), QStringLiteral("恢复初始报表成功!"));
        EXPECT_TRUE(qv::scalar(db(), QStringLiteral("select zdybb = mrbb from sp_reportb where bbbh = :k"),
                               {{"k", key}})
                        .toBool());
    }

    /// The window of `d` opens from its menu action (the reports' actions
    /// registered) under its caption without a message, and is returned
    /// open; its six rights codes are nodes of the rights tree.
    ReportWindow *openFromMenu(const qv::reports::ReportDecl &d)
    {
        if (!qv::isActionRegistered(d.action)) {
            ADD_FAILURE() << "no action " << d.action.toStdString();
            return nullptr;
        }
        // the pages of a window open with it, under its first page's name
        EXPECT_EQ(qv::windowInstanceFor(d.action), d.pageOf.isEmpty() ? d.name : d.pageOf);
        const qv::reports::ReportRights &r = d.rights;
        for (const QString &suffix : {r.query, r.print, r.design, r.exportPlain, r.exportPictures, r.columns})
            EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from sp_xtqxb where qxbh = :q"),
                                 {{"q", r.node + suffix + QLatin1Char('z')}})
                          .toInt(),
                      1)
                << (r.node + suffix).toStdString();
        rec().clear();
        qv::actionOpener(d.action)();
        if (!d.pageOf.isEmpty())
            for (QWidget *w : QApplication::allWidgets())
                if (auto *pages = qobject_cast<qv::reports::ReportPagesWindow *>(w); pages && w->objectName() == d.pageOf)
                    pages->showPage(d.name);
        ReportWindow *opened = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == d.name && qobject_cast<ReportWindow *>(w))
                opened = static_cast<ReportWindow *>(w);
        if (!opened)
            return nullptr;
        EXPECT_EQ(opened->windowTitle(), d.caption);
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        return opened;
    }

    QDate today;
    std::unique_ptr<ReportWindow> window;

    /// This computer's local POS database, with shop S01 (门店) and POS 01 as
    /// its identity when `identity`.
    void localPos(bool identity)
    {
        qvtest::openLocalPos(m_home);
        m_localPos = true;
        if (identity)
            qvtest::setLocalPosIdentity(QStringLiteral("S01"), QStringLiteral("一店"), QStringLiteral("门店"),
                                        QStringLiteral("01"));
    }
    bool m_localPos = false;
};
