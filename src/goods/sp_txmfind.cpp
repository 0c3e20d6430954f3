#include "goods/sp_txmfind.h"

#include "goods/sp_sp_tssx_find.h"
#include "goods/sp_spselect.h"
#include "goods/sp_txm.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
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

namespace {
const QString kUnitsSql = QStringLiteral("select dwmc from sp_dwb order by dwmc");
}

Tsp_txmfind_frm::Tsp_txmfind_frm(QWidget *parent) : RegisterQueryDialog(QStringLiteral("sp_sp_sptxmb"), parent)
{
    setObjectName(QStringLiteral("sp_txmfind_frm"));
    setWindowTitle(QStringLiteral("查询"));
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    Edit50 = edit("Edit50");
    SpeedButton6 = qv::toolButton(this, QStringLiteral("SpeedButton6"), QStringLiteral("▼"));
    Edit51 = edit("Edit51");
    Edit54 = edit("Edit54");
    Edit54->setReadOnly(true);
    SpeedButton8 = qv::toolButton(this, QStringLiteral("SpeedButton8"), QStringLiteral("▼"));
    ComboBox50 = new QComboBox(this);
    ComboBox50->setObjectName(QStringLiteral("ComboBox50"));
    ComboBox50->setEditable(true);
    Edit1 = edit("Edit1");
    Edit52 = edit("Edit52");
    auto *grid = new QGridLayout;
    int row = 0;
    auto add = [&](const char *label, QWidget *w, QWidget *extra = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(w, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    add("商品编号", Edit50, SpeedButton6);
    add("商品名称%", Edit51);
    add("分类名称", Edit54, SpeedButton8);
    add("库存单位", ComboBox50);
    add("商品规格%", Edit1);
    add("条码%", Edit52);
    Panel_zdyl = new QWidget(this);
    Panel_zdyl->setObjectName(QStringLiteral("Panel_zdyl"));
    auto *panelLay = new QVBoxLayout(Panel_zdyl);
    panelLay->setContentsMargins(0, 0, 0, 0);
    sp_sp_tssx_find_frm1 = new Tsp_sp_tssx_find_frm(Panel_zdyl);
    panelLay->addWidget(sp_sp_tssx_find_frm1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(Panel_zdyl);
    lay->addWidget(buttonBar());
    disconnect(SpeedButton1, &QToolButton::clicked, nullptr, nullptr);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_txmfind_frm::SpeedButton1Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &Tsp_txmfind_frm::SpeedButton6Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &Tsp_txmfind_frm::SpeedButton8Click);
    watchInputs();
    try {
        QSqlQuery q = qv::exec(qv::conn(), kUnitsSql);
        while (q.next())
            ComboBox50->addItem(q.value(0).toString());
    } catch (const std::exception &) {
        // the unit list stays empty; the box still takes typed text
    }
    ComboBox50->setCurrentText(QString());
}

Tsp_txmfind_frm::~Tsp_txmfind_frm()
{
    qv::freePicker(sp_flselect_frm);
    freeSpselect();
}

void Tsp_txmfind_frm::firstShow()
{
    flbh.clear();
    // Without attributes on offer the rows are hidden and the dialog is shorter.
    if (sp_sp_tssx_find_frm1->attributeNames().isEmpty()) {
        Panel_zdyl->hide();
        adjustSize();
    }
}

bool Tsp_txmfind_frm::eventFilter(QObject *watched, QEvent *event)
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

void Tsp_txmfind_frm::SpeedButton6Click()
{
    Tsp_spselect_frm *p = spselectInstance();
    goods_pick.sp_select_bs = 0;
    p->run();
    if (pick_sp.efficient == 2)
        Edit50->setText(pick_sp.spbh);
}

void Tsp_txmfind_frm::SpeedButton8Click()
{
    if (qv::runPicker(sp_flselect_frm) && pick_fl.efficient == 2) {
        flbh = pick_fl.flbh;
        Edit54->setText(pick_fl.flmc);
    }
}

bool Tsp_txmfind_frm::buildConditions(qv::SqlWhere &where)
{
    QString attributes;
    QVariantList attributeValues;
    if (!Panel_zdyl->isHidden()) {
        if (!sp_sp_tssx_find_frm1->postPending())
            return false;
        // Goods-entered values live on the goods, per-warehouse ones on the barcode row.
        if (!sp_sp_tssx_find_frm1->condition(attributes, attributeValues, [](const QString &sjlrfs) {
                return sjlrfs == kTssxWarehouse ? QStringLiteral("a.") : QStringLiteral("hh.");
            }))
            return false;
    }
    where.equals(QStringLiteral("a.spbh"), Edit50->text());
    where.contains(QStringLiteral("hh.spmc"), Edit51->text());
    where.contains(QStringLiteral("hh.spgg"), Edit1->text());
    where.contains(QStringLiteral("a.sptxm"), Edit52->text());
    if (!Edit54->text().isEmpty())
        where.startsWith(QStringLiteral("hh.spflbh"), flbh);
    where.equals(QStringLiteral("hh.spdwmc"), ComboBox50->currentText());
    if (!attributes.isEmpty())
        where.raw(attributes, attributeValues);
    return true;
}

void Tsp_txmfind_frm::SpeedButton1Click()
{
    try {
        qv::SqlWhere where;
        if (!buildConditions(where))
            return;
        if (ADOQuery_gd_temp)
            ADOQuery_gd_temp->open(qv::conn(), qv::goods::barcodeListSql(where.text(), false), where.params());
    } catch (const std::exception &) {
        qv::showInfo(QStringLiteral("查询过程中出现错误!"), this);
    }
}
