#include "goods/sp_sp01.h"

#include "platform/core/format.h"
#include "platform/db/db.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "shell/sp_goods_picture.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_tssx_public.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kSqlGoods = QStringLiteral("select * from sp_spb where spbh = :spbh limit 1");
const QString kSqlBarcodes = QStringLiteral("select * from sp_sp_sptxmb where spbh = :spbh order by sptxm");
const QString kSqlPictureRow = QStringLiteral("select * from sp_sp_gqtb where spbh = :spbh limit 1");

QString slotText(int slot) { return QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0')); }

QLineEdit *greyEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setStyleSheet(QStringLiteral("background: #e0e0e0"));
    return e;
}

} // namespace

Tsp_sp01_frm::Tsp_sp01_frm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sp_sp01_frm1"));
    ClientDataSet33 = new qv::Dataset(this);
    ADOQuery9 = new qv::Dataset(this);
    ADOQuery20 = new qv::Dataset(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl2 = new QTabWidget(TabSheet1);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    (new QVBoxLayout(TabSheet1))->addWidget(PageControl2);
    TabSheet7 = new QWidget;
    TabSheet7->setObjectName(QStringLiteral("TabSheet7"));
    auto *form = new QFormLayout(TabSheet7);
    Edit1 = greyEdit(TabSheet7, QStringLiteral("Edit1"));
    Edit2 = greyEdit(TabSheet7, QStringLiteral("Edit2"));
    Edit6 = greyEdit(TabSheet7, QStringLiteral("Edit6"));
    Edit4 = greyEdit(TabSheet7, QStringLiteral("Edit4"));
    Edit5 = greyEdit(TabSheet7, QStringLiteral("Edit5"));
    Edit3 = greyEdit(TabSheet7, QStringLiteral("Edit3"));
    Memo1 = new QPlainTextEdit(TabSheet7);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    form->addRow(QStringLiteral("商品编号"), Edit1);
    form->addRow(QStringLiteral("商品名称"), Edit2);
    form->addRow(QStringLiteral("商品规格"), Edit6);
    form->addRow(QStringLiteral("条码"), Edit4);
    form->addRow(QStringLiteral("分类名称"), Edit5);
    form->addRow(QStringLiteral("单位"), Edit3);
    form->addRow(QStringLiteral("商品描述"), Memo1);
    PageControl2->addTab(TabSheet7, QStringLiteral("基本信息"));
    TabSheet8 = new QWidget;
    TabSheet8->setObjectName(QStringLiteral("TabSheet8"));
    DBGridEh33 = new qv::DataGrid(TabSheet8);
    DBGridEh33->setObjectName(QStringLiteral("DBGridEh33"));
    (new QVBoxLayout(TabSheet8))->addWidget(DBGridEh33);
    PageControl2->addTab(TabSheet8, QStringLiteral("特殊属性"));
    PageControl1->addTab(TabSheet1, QStringLiteral("商品信息"));

    auto gridPage = [this](const QString &pageName, const QString &gridName, qv::Dataset *ds, qv::DataGrid *&grid,
                           const QString &title) {
        auto *page = new QWidget;
        page->setObjectName(pageName);
        grid = new qv::DataGrid(page);
        grid->setObjectName(gridName);
        grid->setDataset(ds);
        grid->setReadOnly(true);
        (new QVBoxLayout(page))->addWidget(grid);
        PageControl1->addTab(page, title);
        return page;
    };
    TabSheet3 = gridPage(QStringLiteral("TabSheet3"), QStringLiteral("DBGridEh9"), ADOQuery9, DBGridEh9,
                         QStringLiteral("库存信息"));
    DBGridEh9->addColumn(QStringLiteral("ckmc"), QStringLiteral("仓库名称"), 150);
    DBGridEh9->addColumn(QStringLiteral("sumkcsl"), QStringLiteral("库存数量"), 100);
    TabSheet4 = gridPage(QStringLiteral("TabSheet4"), QStringLiteral("DBGridEh20"), ADOQuery20, DBGridEh20,
                         QStringLiteral("条码信息"));
    DBGridEh20->addColumn(QStringLiteral("sptxm"), QStringLiteral("条码"), 100);

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl3 = new QTabWidget(TabSheet2);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    (new QVBoxLayout(TabSheet2))->addWidget(PageControl3);
    PageControl1->addTab(TabSheet2, QStringLiteral("高清图"));

    Panel11Area = new QWidget(this);
    auto *mrt = new qv::PicturePanel(QStringLiteral("Panel11"), QStringLiteral("Image11"), Panel11Area);
    mrt->setMinimumHeight(120);
    (new QVBoxLayout(Panel11Area))->addWidget(mrt);
    picturePanels.append(mrt);
    const char *titles[3] = {"01-06张图片", "07-12张图片", "13-18张图片"};
    const int sheets[3] = {6, 9, 10};
    for (int p = 0; p < 3; ++p) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(sheets[p]));
        auto *g = new QGridLayout(sheet);
        for (int i = 0; i < 6; ++i) {
            const int slot = 2 + p * 6 + i;
            auto *panel = new qv::PicturePanel(QStringLiteral("Panel%1").arg(10 + slot),
                                               QStringLiteral("Image%1").arg(10 + slot), sheet);
            panel->setFixedSize(100, 71);
            g->addWidget(panel, i / 3, i % 3);
            picturePanels.append(panel);
        }
        PageControl3->addTab(sheet, QString::fromUtf8(titles[p]));
        (p == 0 ? TabSheet6 : p == 1 ? TabSheet9 : TabSheet10) = sheet;
    }
    for (int slot = 1; slot <= 19; ++slot) {
        connect(picturePanels[slot - 1], &qv::PicturePanel::clicked, this, [this, slot] {
            qv::show_picture_window(slotImage(slot), Edit1->text() + QLatin1Char('-') + slotText(slot));
        });
    }
    wz = QStringList(19, QString());

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(PageControl1, 1);
    lay->addWidget(Panel11Area);

    // Set-up; a failure leaves the panel usable with what was done.
    try {
        set_field_formats(ADOQuery9, QStringLiteral("sl"), QStringLiteral("sumkcsl"));
        add_tssx_columns(QStringLiteral("ck"), ADOQuery9, DBGridEh9, QStringLiteral("N"), QStringLiteral("Z"));
        add_tssx_columns(QStringLiteral("ck"), ADOQuery20, DBGridEh20, QStringLiteral("N"), QStringLiteral("Z"));
        setup_grid(DBGridEh33, QString(), QStringLiteral("cli"), true);
        setup_grid(DBGridEh9, QString(), QStringLiteral("ado"), true);
        setup_grid(DBGridEh20, QString(), QStringLiteral("ado"), true);
        for (qv::DataGrid *g : {DBGridEh33, DBGridEh9, DBGridEh20})
            add_count_footer(g, false);
        PageControl2->setCurrentIndex(0);
        PageControl3->setCurrentIndex(0);
        const QString first = cur_sz.spxjl_mrxsy;
        PageControl1->setCurrentIndex(first == QLatin1String("kcxx") ? 1
                                      : first == QLatin1String("sptxm") ? 2
                                      : first == QLatin1String("gqt")   ? 3
                                                                        : 0);
        if (cur_sz.spxjl_spxx == 1) {
            for (const char *f : {"zdbh", "zdmc", "zdnr", "nx"})
                ClientDataSet33->addField(QString::fromLatin1(f), qv::FieldType::String);
            ClientDataSet33->createDataset();
            DBGridEh33->setDataset(ClientDataSet33);
            DBGridEh33->addColumn(QStringLiteral("zdmc"), QStringLiteral("特殊属性名称"), 110);
            DBGridEh33->addColumn(QStringLiteral("zdnr"), QStringLiteral("特殊属性内容"), 150);
            DBGridEh33->setReadOnly(true);
            for (const TssxDefinition &d : tssx_definitions()) {
                if (d.sjlrfs != kTssxGoods)
                    continue;
                ClientDataSet33->append();
                ClientDataSet33->setValue(QStringLiteral("zdbh"), d.zdbh);
                ClientDataSet33->setValue(QStringLiteral("zdmc"), d.zdmc);
                ClientDataSet33->setValue(QStringLiteral("nx"), d.nx);
                ClientDataSet33->post();
            }
            ClientDataSet33->commitUpdates();
            PageControl2->setTabVisible(1, !ClientDataSet33->isEmpty());
        } else {
            setPageVisible(TabSheet1, false);
        }
        setPageVisible(TabSheet3, cur_sz.spxjl_kcxx == 1);
        setPageVisible(TabSheet4, cur_sz.spxjl_sptxm == 1);
        setPageVisible(TabSheet2, cur_sz.spxjl_gqt == 1);
        if (cur_sz.sptp != 1) {
            Panel11Area->hide();
            setPageVisible(TabSheet2, false);
        }
        if (load_grid_layout(QStringLiteral("spxjl_kcxx"), DBGridEh9, true))
            load_grid_layout(QStringLiteral("spxjl_sptxm"), DBGridEh20, true);
    } catch (const std::exception &) {
    }

    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        yd_mrt.clear(), yd_spxx.clear(), yd_kcxx.clear(), yd_sptxm.clear(), yd_wz.clear();
        yd_gqt0106.clear(), yd_gqt0712.clear(), yd_gqt1318.clear();
        spdow_mrt();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { spdow_mrt(); });
    connect(PageControl3, &QTabWidget::currentChanged, this, [this] { spdow_mrt(); });
}

qv::PictureImage *Tsp_sp01_frm::slotImage(int slot) const { return picturePanels.at(slot - 1)->image(); }

void Tsp_sp01_frm::setGoods(const QString &spbh)
{
    if (Edit1->text() != spbh)
        Edit1->setText(spbh);
}

void Tsp_sp01_frm::setPageVisible(QWidget *page, bool visible)
{
    PageControl1->setTabVisible(PageControl1->indexOf(page), visible);
}

bool Tsp_sp01_frm::onScreen(QWidget *page) const
{
    const int i = PageControl1->indexOf(page);
    return i >= 0 && PageControl1->currentIndex() == i && PageControl1->isTabVisible(i);
}

void Tsp_sp01_frm::emptySlot(int slot)
{
    qv::PicturePanel *p = picturePanels[slot - 1];
    p->image()->clearPicture();
    p->image()->setToolTip(QString());
    p->setToolTip(QString());
    p->setCaption(QString());
}

QString Tsp_sp01_frm::stockSql(bool empty) const
{
    // Warehouse-distinguished attribute columns of the stock rows, checked and quoted.
    QString select, order;
    for (const TssxDefinition &d : tssx_definitions()) {
        if (d.sjlrfs != kTssxWarehouse)
            continue;
        const QString col = qv::quoteIdent(d.zdbh);
        const bool plain = d.nx == kTssxNumber || d.nx == kTssxDate;
        select += plain ? QStringLiteral(", b.%1").arg(col) : QStringLiteral(", coalesce(b.%1, '') as %1").arg(col);
        order += plain ? QStringLiteral(", b.%1").arg(col) : QStringLiteral(", coalesce(b.%1, '')").arg(col);
    }
    return QStringLiteral("select a.ckmc, b.kcsl as sumkcsl%1 from sp_ckb as a inner join sp_spkcb as b "
                          "on a.ckbh = b.ckbh where %2 order by a.ckmc%3")
        .arg(select, empty ? QStringLiteral("1 = 2") : QStringLiteral("b.spbh = :spbh"), order);
}

void Tsp_sp01_frm::spdow_mrt()
{
    if (cur_sz.spxjl == 0)
        return;
    const QString spbh = Edit1->text();
    if (!spbh.isEmpty()) {
        if (cur_sz.sptp == 1)
            loadDefaultPicture(spbh);
        if (onScreen(TabSheet1))
            loadBasic(spbh);
        if (onScreen(TabSheet3))
            loadGrid(ADOQuery9, yd_kcxx, spbh, true);
        if (onScreen(TabSheet4))
            loadGrid(ADOQuery20, yd_sptxm, spbh, false);
        if (onScreen(TabSheet2) && cur_sz.sptp == 1)
            loadHdPages(spbh);
        return;
    }
    emptySlot(1);
    if (onScreen(TabSheet1)) {
        for (QLineEdit *e : {Edit2, Edit6, Edit3, Edit4, Edit5})
            e->clear();
        Memo1->clear();
        if (ClientDataSet33->isOpen())
            for (int i = 0; i < ClientDataSet33->recordCount(); ++i)
                ClientDataSet33->setValueAt(i, ClientDataSet33->fieldIndex(QStringLiteral("zdnr")), QString());
    }
    auto emptyGrid = [this](qv::Dataset *ds, const QString &sql) {
        if (ds->isOpen() && ds->isEmpty())
            return;
        try {
            ++m_queries;
            ds->open(qv::conn(), sql);
        } catch (const std::exception &) {
            ds->close();
        }
    };
    if (onScreen(TabSheet3))
        emptyGrid(ADOQuery9, stockSql(true));
    if (onScreen(TabSheet4))
        emptyGrid(ADOQuery20, QStringLiteral("select * from sp_sp_sptxmb where 1 = 2 order by sptxm"));
    if (onScreen(TabSheet2))
        for (int slot = 2 + PageControl3->currentIndex() * 6, n = 0; n < 6; ++n)
            emptySlot(slot + n);
}

void Tsp_sp01_frm::loadDefaultPicture(const QString &spbh)
{
    if (!yd_mrt.isEmpty() && yd_mrt == spbh)
        return;
    yd_mrt = spbh;
    emptySlot(1);
    try {
        if (cur_sz.wz == 0 || cur_sz.wz == 1) {
            ++m_queries;
            QSqlQuery q = qv::exec(qv::conn(), kSqlPictureRow, {{"spbh", spbh}});
            const bool found = q.next();
            if (cur_sz.wz == 1) {
                Ttpthread::create(false, slotImage(1), found ? q.value(QStringLiteral("wz01")).toString() : QString());
                return;
            }
            if (!found || q.value(QStringLiteral("t01")).isNull())
                return;
            const QByteArray bytes = q.value(QStringLiteral("t01")).toByteArray();
            const QImage img = QImage::fromData(bytes, "JPEG");
            if (img.isNull())
                throw std::runtime_error("picture");
            slotImage(1)->setPicture(img, bytes);
            qv::fit_picture(slotImage(1));
        } else {
            qv::load_picture_file(slotImage(1), qv::shared_picture_file(spbh, spbh + QStringLiteral("-01")));
        }
    } catch (const std::exception &) {
        yd_mrt.clear();
    }
}

void Tsp_sp01_frm::loadBasic(const QString &spbh)
{
    if (yd_spxx == spbh)
        return;
    yd_spxx = spbh;
    for (QLineEdit *e : {Edit2, Edit6, Edit3, Edit4, Edit5})
        e->clear();
    Memo1->clear();
    const bool attrs = ClientDataSet33->isOpen();
    const int zdnr = attrs ? ClientDataSet33->fieldIndex(QStringLiteral("zdnr")) : -1;
    if (attrs)
        for (int i = 0; i < ClientDataSet33->recordCount(); ++i)
            ClientDataSet33->setValueAt(i, zdnr, QString());
    try {
        ++m_queries;
        QSqlQuery q = qv::exec(qv::conn(), kSqlGoods, {{"spbh", spbh}});
        if (!q.next())
            return;
        Edit2->setText(q.value(QStringLiteral("spmc")).toString());
        Edit6->setText(q.value(QStringLiteral("spgg")).toString());
        Edit3->setText(q.value(QStringLiteral("spdwmc")).toString());
        Edit4->setText(q.value(QStringLiteral("sptxm")).toString());
        Edit5->setText(q.value(QStringLiteral("spflmc")).toString());
        Memo1->setPlainText(q.value(QStringLiteral("spms")).toString());
        if (!attrs)
            return;
        ClientDataSet33->disableControls();
        for (int i = 0; i < ClientDataSet33->recordCount(); ++i) {
            const QString zdbh = ClientDataSet33->textAt(i, ClientDataSet33->fieldIndex(QStringLiteral("zdbh")));
            const QString nx = ClientDataSet33->textAt(i, ClientDataSet33->fieldIndex(QStringLiteral("nx")));
            if (q.record().indexOf(zdbh) < 0)
                continue;
            const QVariant v = q.value(zdbh);
            QString text;
            if (nx == kTssxNumber)
                text = v.isNull() || v.toString().isEmpty() ? QString() : qv::formatFloat(cur_sz.sl, v.toDouble());
            else if (nx == kTssxDate && !v.isNull())
                text = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            else
                text = v.toString();
            ClientDataSet33->setValueAt(i, zdnr, text);
        }
        ClientDataSet33->commitUpdates();
        ClientDataSet33->enableControls();
    } catch (const std::exception &) {
        if (ClientDataSet33->controlsDisabled())
            ClientDataSet33->enableControls();
    }
}

void Tsp_sp01_frm::loadGrid(qv::Dataset *ds, QString &mark, const QString &spbh, bool stock)
{
    if (ds->isOpen() && mark == spbh)
        return;
    mark = spbh;
    try {
        ++m_queries;
        ds->open(qv::conn(), stock ? stockSql(false) : kSqlBarcodes, {{"spbh", spbh}});
    } catch (const std::exception &) {
        ds->close();
    }
}

void Tsp_sp01_frm::loadHdPages(const QString &spbh)
{
    if (cur_sz.wz == 1 && (yd_wz.isEmpty() || yd_wz != spbh)) {
        yd_wz = spbh;
        try {
            ++m_queries;
            QSqlQuery q = qv::exec(qv::conn(), kSqlPictureRow, {{"spbh", spbh}});
            const bool found = q.next();
            for (int slot = 1; slot <= 19; ++slot)
                wz[slot - 1] = found ? q.value(QStringLiteral("wz") + slotText(slot)).toString() : QString();
        } catch (const std::exception &) {
            yd_wz.clear();
            wz = QStringList(19, QString());
        }
    }
    const int page = PageControl3->currentIndex();
    QString *marks[3] = {&yd_gqt0106, &yd_gqt0712, &yd_gqt1318};
    QString &mark = *marks[page];
    if (!mark.isEmpty() && mark == spbh)
        return;
    mark = spbh;
    const int first = 2 + page * 6;
    for (int n = 0; n < 6; ++n)
        emptySlot(first + n);
    try {
        if (cur_sz.wz == 0) {
            ++m_queries;
            QSqlQuery q = qv::exec(qv::conn(), kSqlPictureRow, {{"spbh", spbh}});
            if (!q.next())
                return;
            for (int n = 0; n < 6; ++n) {
                const QVariant v = q.value(QStringLiteral("t") + slotText(first + n));
                if (v.isNull())
                    continue;
                const QImage img = QImage::fromData(v.toByteArray(), "JPEG");
                if (img.isNull())
                    throw std::runtime_error("picture");
                slotImage(first + n)->setPicture(img, v.toByteArray());
                qv::fit_picture(slotImage(first + n));
            }
        } else if (cur_sz.wz == 1) {
            for (int n = 0; n < 6; ++n)
                Ttpthread::create(false, slotImage(first + n), wz[first + n - 1]);
        } else {
            for (int n = 0; n < 6; ++n)
                qv::load_picture_file(slotImage(first + n),
                                      qv::shared_picture_file(spbh, spbh + QLatin1Char('-') + slotText(first + n)));
        }
    } catch (const std::exception &) {
        mark.clear();
        for (int n = 0; n < 6; ++n)
            emptySlot(first + n);
    }
}
