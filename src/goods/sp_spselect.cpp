/*
 * Runs the choice of one goods and hands it to the caller, either as an answer or as a line in the
 * caller's document. The constructor builds and loads the browser; run() stores the target and
 * shows the window, and SpeedButton55Click() branches on the stored mode. Mode 0 fills the answer
 * and accepts, while other modes go through writePickedGoods() and may leave the window open for
 * more choices. str_close and CheckBox1 together decide whether one choice ends the showing.
 */
#include "goods/sp_spselect.h"

#include "goods/goods_grid.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spselect_pick.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_user.h"
#include "shell/sp_rights.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>

QPointer<Tsp_spselect_frm> sp_spselect_frm;

Tsp_spselect_frm *spselectInstance()
{
    if (!sp_spselect_frm)
        sp_spselect_frm = new Tsp_spselect_frm;
    return sp_spselect_frm;
}

// Deleting the window also clears the QPointer, so the next spselectInstance() builds a new one;
// without an instance this deletes null, which does nothing.
void freeSpselect() { delete sp_spselect_frm.data(); }

namespace {

const QString kListKey = QStringLiteral("sp_sp_frm"); // layouts are those of the goods list window
const QString kWindowName = QStringLiteral("sp_spselect_frm");
const QString kOptionsFile = QStringLiteral("RedEZ.ini");

} // namespace

Tsp_spselect_frm::Tsp_spselect_frm(QWidget *parent) : GoodsPickerDialog(kWindowName, parent)
{
    buildPicker([this](qv::goods::BrowserToolBar &bar) {
        SpeedButton2 = bar.button("SpeedButton2", "添加&N");
        SpeedButton3 = bar.button("SpeedButton3", "修改&E");
        SpeedButton4 = bar.button("SpeedButton4", "删除&D");
    });
    CheckBox1 = new QCheckBox(QStringLiteral("连续选择"), m_panel9);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    static_cast<QHBoxLayout *>(m_panel9->layout())->insertWidget(0, CheckBox1);

    connect(SpeedButton2, &QToolButton::clicked, this, &Tsp_spselect_frm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_spselect_frm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_spselect_frm::SpeedButton4Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &Tsp_spselect_frm::CheckBox1Click);
    connect(detail->DBGridEh9, &qv::DataGrid::doubleClickedRow, this, [this](int) { SpeedButton55Click(); });

    // A reject called here would come before the window is shown and could not end it; the zero
    // timer holds it back until an event loop runs.
    if (!FormCreate())
        QTimer::singleShot(0, this, &QDialog::reject);
}

bool Tsp_spselect_frm::FormCreate()
{
    if (cur_user.czybh != kAdminOperator) {
        const QString &r = cur_user.czyqx;
        SpeedButton2->setVisible(has_right(r, QStringLiteral("03a3f1k1z")));
        SpeedButton3->setVisible(has_right(r, QStringLiteral("03a3f1k2z")));
        SpeedButton4->setVisible(has_right(r, QStringLiteral("03a3f1k3z")));
    }
    // isHidden() reflects the hiding done above. isVisible() would be false for all three buttons,
    // because the window itself is not shown yet.
    const bool maintains = !SpeedButton2->isHidden() || !SpeedButton3->isHidden() || !SpeedButton4->isHidden();
    // A missing file keeps the box ticked; anything but "1" in it unticks it.
    const QString bs = qv::readIni(qv::dataFile(kOptionsFile), QStringLiteral("sp"), QStringLiteral("bs"),
                                   QStringLiteral("1"));
    CheckBox1->setChecked(bs == QLatin1String("1"));
    // Without the maintenance rights the prices a clerk should not see stay hidden.
    return loadBrowser(kListKey, kWindowName, [this, maintains] {
        // One of the three rights is enough to leave the columns and link tabs as they are.
        if (maintains)
            return;
        for (const char *f : {"spcbj", "spjj"})
            if (qv::DataGridColumn *c = DBGridEh1->columnByField(QString::fromUtf8(f)))
                c->setVisible(false);
        detail->setLinkTabsVisible(false);
    });
}

void Tsp_spselect_frm::FormShow()
{
    GoodsPickerDialog::FormShow();
    CheckBox1->setVisible(!(m_target.mode == 0 || str_close == QLatin1String("Y")));
    clearAnswer();
}

int Tsp_spselect_frm::run(const qv::docs::PickTarget &target)
{
    // The target must be stored before the base run() shows the window, since FormShow() reads its
    // mode.
    m_target = target;
    return GoodsPickerDialog::run();
}

void Tsp_spselect_frm::pickerClosed()
{
    // The window is reused, so the one-choice setting must not carry over to the next caller.
    str_close = QStringLiteral("N");
    CheckBox1->show();
}

void Tsp_spselect_frm::openEdit(const QString &lx, const QString &emptyText)
{
    qv::goods::editGoodsRow(this, &ADOQuery1, lx, emptyText);
}

void Tsp_spselect_frm::SpeedButton2Click() { openEdit(QStringLiteral("add")); }

void Tsp_spselect_frm::SpeedButton3Click() { openEdit(QStringLiteral("update"), QStringLiteral("没有要修改的数据!")); }

void Tsp_spselect_frm::SpeedButton4Click() { qv::goods::deleteGoodsRow(this, &ADOQuery1); }

void Tsp_spselect_frm::CheckBox1Click()
{
    qv::writeIni(qv::dataFile(kOptionsFile), QStringLiteral("sp"), QStringLiteral("bs"),
                 CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Tsp_spselect_frm::SpeedButton55Click()
{
    if (ADOQuery1.isEmpty()) {
        qv::showInfo(QStringLiteral("没有选中数据!"), this);
        return;
    }
    // This comes before the spty test, so a stopped goods can still be chosen for a query but not
    // for a document line.
    if (m_target.mode == 0) {
        setAnswer(qv::goods::goodsPickOf(ADOQuery1));
        accept();
        return;
    }
    if (ADOQuery1.str(QStringLiteral("spty")) == QLatin1String("Y")) {
        qv::showInfo(QStringLiteral("此商品信息已停用!"), this);
        return;
    }
    // Null makes the writer skip the "ck" attribute copy, so an unopened or empty stock list is
    // not read.
    qv::Dataset *stock = detail->ADOQuery9 && detail->ADOQuery9->isOpen() && !detail->ADOQuery9->isEmpty()
                             ? detail->ADOQuery9 : nullptr;
    if (!qv::goods::writePickedGoods(m_target, ADOQuery1, stock, this))
        return;
    // A hidden box leaves the decision to str_close; a visible one closes the window after this
    // choice only when it is unticked.
    const bool close = CheckBox1->isHidden() ? str_close == QLatin1String("Y") : !CheckBox1->isChecked();
    if (close)
        accept();
}
