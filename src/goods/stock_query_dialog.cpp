#include "goods/stock_query_dialog.h"

#include "goods/sp_sp_tssx_find.h"
#include "goods/sp_spselect.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "registers/sp_ck.h"
#include "registers/sp_fl.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_tssx_public.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::goods {

namespace {

const QString kUnitsSql = QStringLiteral("select dwmc from sp_dwb order by dwmc");
const QString kWarehousesSql = QStringLiteral("select ckmc from sp_ckb order by ckmc");
const QString kBarcodeCondition = QStringLiteral(
    "(hh.sptxm like :%1 or exists (select 1 from sp_sp_sptxmb where spbh = hh.spbh and sptxm like :%1))");

QString likeText(QString s)
{
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + s + QLatin1Char('%');
}

void fillCombo(QComboBox *box, const QString &sql)
{
    try {
        QSqlQuery q = qv::exec(qv::conn(), sql);
        while (q.next())
            box->addItem(q.value(0).toString());
    } catch (const std::exception &) {
        // the list stays empty; the box still takes typed text
    }
    box->setCurrentText(QString());
}

} // namespace

StockQueryDialog::StockQueryDialog(const StockQueryConfig &config, QWidget *parent)
    : RegisterQueryDialog(QString(), parent), m_config(config)
{
    setWindowTitle(QStringLiteral("查询"));
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(name));
        c->setEditable(true);
        return c;
    };
    Edit21 = edit("Edit21");
    SpeedButton6 = toolButton(this, QStringLiteral("SpeedButton6"), QStringLiteral("▼"));
    Edit22 = edit("Edit22");
    Edit23 = edit("Edit23");
    Edit23->setReadOnly(true);
    SpeedButton4 = toolButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("▼"));
    ComboBox22 = combo("ComboBox22");
    Edit1 = edit("Edit1");
    Edit32 = edit("Edit32");
    Edit30 = edit("Edit30");
    if (config.warehouse) {
        ComboBox120 = combo("ComboBox120");
        SpeedButton81 = toolButton(this, QStringLiteral("SpeedButton81"), QStringLiteral("多仓库"));
    }

    auto *grid = new QGridLayout;
    int row = 0;
    auto add = [&](const char *label, QWidget *w, QWidget *extra = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(w, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    add("商品编号", Edit21, SpeedButton6);
    add("商品名称%", Edit22);
    add("分类名称", Edit23, SpeedButton4);
    add("库存单位", ComboBox22);
    add("商品规格%", Edit1);
    add("条码%", Edit32);
    add("商品描述%", Edit30);
    if (ComboBox120)
        add("仓库名称", ComboBox120, SpeedButton81);

    Panel_zdyl = new QWidget(this);
    Panel_zdyl->setObjectName(QStringLiteral("Panel_zdyl"));
    auto *panelLay = new QVBoxLayout(Panel_zdyl);
    panelLay->setContentsMargins(0, 0, 0, 0);
    sp_sp_tssx_find_frm1 = new Tsp_sp_tssx_find_frm(Panel_zdyl);
    sp_sp_tssx_find_frm1->setObjectName(QStringLiteral("sp_sp_tssx_find_frm1"));
    panelLay->addWidget(sp_sp_tssx_find_frm1);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(Panel_zdyl);
    lay->addWidget(buttonBar());

    disconnect(SpeedButton1, &QToolButton::clicked, nullptr, nullptr);
    connect(SpeedButton1, &QToolButton::clicked, this, &StockQueryDialog::SpeedButton1Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &StockQueryDialog::SpeedButton6Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &StockQueryDialog::SpeedButton4Click);
    if (SpeedButton81)
        connect(SpeedButton81, &QToolButton::clicked, this, &StockQueryDialog::SpeedButton81Click);
    watchInputs();

    fillCombo(ComboBox22, kUnitsSql);
    if (ComboBox120)
        fillCombo(ComboBox120, kWarehousesSql);
    // Without offered attributes the rows are hidden and the dialog is shorter.
    if (sp_sp_tssx_find_frm1->attributeNames().isEmpty()) {
        Panel_zdyl->hide();
        adjustSize();
    }
}

StockQueryDialog::~StockQueryDialog()
{
    if (m_usedGoodsPicker)
        freeSpselect();
}

void StockQueryDialog::firstShow() { flbh.clear(); }

void StockQueryDialog::done(int r)
{
    // The pickers this dialog opened are read afresh next time.
    freePicker(sp_flselect_frm);
    freePicker(sp_find_ck_select_frm);
    if (m_usedGoodsPicker) {
        m_usedGoodsPicker = false;
        freeSpselect();
    }
    RegisterQueryDialog::done(r);
}

bool StockQueryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *combo = qobject_cast<QComboBox *>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(combo && combo->view()->isVisible())) {
            SpeedButton1Click();
            return true;
        }
    }
    return RegisterQueryDialog::eventFilter(watched, event);
}

void StockQueryDialog::SpeedButton1Click()
{
    SqlWhere where;
    try {
        if (!buildConditions(where))
            return;
        if (m_config.run)
            m_config.run(where);
    } catch (const std::exception &) {
        showInfo(QStringLiteral("查询过程中出现错误!"), this);
    }
}

void StockQueryDialog::SpeedButton6Click()
{
    // The goods picker answers in pick_sp; the caller's line mode is kept for its own use.
    const int mode = goods_pick.sp_select_bs;
    goods_pick.sp_select_bs = 0;
    m_usedGoodsPicker = true;
    spselectInstance()->run();
    goods_pick.sp_select_bs = mode;
    if (pick_sp.efficient == 2)
        Edit21->setText(pick_sp.spbh);
}

void StockQueryDialog::SpeedButton4Click()
{
    if (runPicker(sp_flselect_frm) && pick_fl.efficient == 2) {
        flbh = pick_fl.flbh;
        Edit23->setText(pick_fl.flmc);
    }
}

void StockQueryDialog::SpeedButton81Click()
{
    if (runPicker(sp_find_ck_select_frm) && pick_ck.efficient == 2 && ComboBox120)
        ComboBox120->setCurrentText(pick_ck.ckmc);
}

bool StockQueryDialog::warehouseCondition(const QString &text, SqlWhere &where)
{
    if (text.isEmpty())
        return true;
    QString separator, compare, join;
    if (text.contains(QLatin1Char('/'))) {
        separator = QStringLiteral("/");
        compare = QStringLiteral("d.ckmc = :%");
        join = QStringLiteral(" or ");
    } else if (text.contains(QLatin1Char('\\'))) {
        separator = QStringLiteral("\\");
        compare = QStringLiteral("d.ckmc <> :%");
        join = QStringLiteral(" and ");
    } else {
        where.raw(QStringLiteral("d.ckmc = :%1"), {text});
        return true;
    }
    if (!text.startsWith(separator) || !text.endsWith(separator))
        return false;
    const QStringList names = text.split(separator, Qt::SkipEmptyParts);
    if (names.isEmpty()) {
        where.raw(QStringLiteral("d.ckmc = :%1"), {QString()}); // matches no warehouse
        return true;
    }
    QStringList parts;
    QVariantList values;
    for (const QString &name : names) {
        values << name;
        parts << compare + QString::number(values.size());
    }
    where.raw(QLatin1Char('(') + parts.join(join) + QLatin1Char(')'), values);
    return true;
}

bool StockQueryDialog::buildConditions(SqlWhere &where)
{
    const QString warehouse = ComboBox120 ? ComboBox120->currentText() : QString();
    SqlWhere warehouseWhere;
    if (!warehouseCondition(warehouse, warehouseWhere)) {
        showInfo(QStringLiteral("仓库名称不规范!"), this);
        return false;
    }
    QString attributes;
    QVariantList attributeValues;
    if (!Panel_zdyl->isHidden()) {
        if (!sp_sp_tssx_find_frm1->postPending())
            return false;
        const bool goodsOnly = m_config.goodsAttributesOnly;
        if (!sp_sp_tssx_find_frm1->condition(attributes, attributeValues, [goodsOnly](const QString &sjlrfs) {
                return goodsOnly || sjlrfs == kTssxGoods ? QStringLiteral("hh.") : QStringLiteral("b.");
            }))
            return false;
    }

    where.equals(m_config.goodsColumn, Edit21->text());
    where.contains(QStringLiteral("hh.spmc"), Edit22->text());
    where.contains(QStringLiteral("hh.spgg"), Edit1->text());
    if (!Edit23->text().isEmpty())
        where.startsWith(QStringLiteral("hh.spflbh"), flbh);
    where.equals(QStringLiteral("hh.spdwmc"), ComboBox22->currentText());
    if (!Edit32->text().isEmpty())
        where.raw(kBarcodeCondition, {likeText(Edit32->text())});
    where.contains(QStringLiteral("hh.spms"), Edit30->text());
    if (!warehouse.isEmpty())
        warehouseCondition(warehouse, where);
    if (!attributes.isEmpty())
        where.raw(QLatin1Char('(') + attributes + QLatin1Char(')'), attributeValues);
    return true;
}

} // namespace qv::goods

using qv::goods::StockQueryConfig;

Tsp_spkc1_find_frm::Tsp_spkc1_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent)
    : StockQueryDialog(StockQueryConfig{true, QStringLiteral("b.spbh"), false, std::move(run)}, parent)
{
    setObjectName(QStringLiteral("sp_spkc1_find_frm"));
}

Tsp_spkc2_find_frm::Tsp_spkc2_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent)
    : StockQueryDialog(StockQueryConfig{true, QStringLiteral("b.spbh"), false, std::move(run)}, parent)
{
    setObjectName(QStringLiteral("sp_spkc2_find_frm"));
}

Tsp_spkcselect2_find_frm::Tsp_spkcselect2_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent)
    : StockQueryDialog(StockQueryConfig{true, QStringLiteral("b.spbh"), false, std::move(run)}, parent)
{
    setObjectName(QStringLiteral("sp_spkcselect2_find_frm"));
    // The first query keeps the caller's warehouse unless the operator changes it.
    ComboBox120->setCurrentText(goods_pick_ck);
}

Tsp_kcbjselect_find_frm::Tsp_kcbjselect_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent)
    : StockQueryDialog(StockQueryConfig{false, QStringLiteral("hh.spbh"), true, std::move(run)}, parent)
{
    setObjectName(QStringLiteral("sp_kcbjselect_find_frm"));
}
