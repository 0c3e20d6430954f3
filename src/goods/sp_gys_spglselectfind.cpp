/*
 * Lets the user narrow one supplier's goods links and opens the result in a dataset owned
 * elsewhere. gysbh and ADOQuery_gd_temp have to be set before a search: the first fixes the
 * supplier, the second receives the rows. A click on SpeedButton1 or Enter in a watched box starts
 * from the supplier's condition, lets buildConditions() add what was entered, and runs the joined
 * statement. The two picker buttons fill the goods number and the category, the latter as a name
 * on screen plus a number kept in flbh.
 */
#include "goods/sp_gys_spglselectfind.h"

#include "goods/sp_gys_spglselect.h"
#include "goods/sp_sp_tssx_find.h"
#include "goods/sp_spselect.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "registers/sp_fl.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sp_public_unit.h"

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

const QString kSqlUnits = QStringLiteral("select dwmc from sp_dwb order by dwmc");

} // namespace

Tsp_gys_spglselectfind_frm::Tsp_gys_spglselectfind_frm(QWidget *parent)
    : RegisterQueryDialog(QStringLiteral("sp_sp_gysb"), parent)
{
    setObjectName(QStringLiteral("sp_gys_spglselectfind_frm"));
    setWindowTitle(QStringLiteral("查询"));
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    Edit21 = edit("Edit21");
    SpeedButton6 = qv::toolButton(this, QStringLiteral("SpeedButton6"), QStringLiteral("▼"));
    Edit22 = edit("Edit22");
    Edit23 = edit("Edit23");
    // Typing is blocked so that the name shown cannot drift from flbh, which the picker sets
    // together with it.
    Edit23->setReadOnly(true);
    Edit23->setStyleSheet(QStringLiteral("background-color: aqua;"));
    SpeedButton4 = qv::toolButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("▼"));
    ComboBox22 = new QComboBox(this);
    ComboBox22->setObjectName(QStringLiteral("ComboBox22"));
    ComboBox22->setEditable(true);
    Edit1 = edit("Edit1");
    Edit32 = edit("Edit32");
    Edit29 = edit("Edit29");
    Edit30 = edit("Edit30");

    auto *grid = new QGridLayout;
    int cell = 0;
    auto add = [&](const char *label, QWidget *w, QWidget *extra = nullptr) {
        // Two fields share a row and each takes three grid columns: label, box and optional
        // button. Cell 3, the unit box, lands in row 1 starting at column 3.
        const int row = cell / 2, col = (cell % 2) * 3;
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, col);
        grid->addWidget(w, row, col + 1);
        if (extra)
            grid->addWidget(extra, row, col + 2);
        ++cell;
    };
    // A label ending in % marks a box that buildConditions() matches as contained text; the goods
    // number and unit are compared for equality, the category by its beginning.
    add("商品编号", Edit21, SpeedButton6);
    add("商品名称%", Edit22);
    add("分类名称", Edit23, SpeedButton4);
    add("交易单位", ComboBox22);
    add("商品规格%", Edit1);
    add("条码%", Edit32);
    add("供应商料号%", Edit29);
    add("商品描述%", Edit30);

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

    // Removes whatever is already connected to clicked, so that one click does not also run
    // another handler. It has to stay before the connect below, or it would cut that connection
    // too.
    disconnect(SpeedButton1, &QToolButton::clicked, nullptr, nullptr);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_gys_spglselectfind_frm::SpeedButton1Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_gys_spglselectfind_frm::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &Tsp_gys_spglselectfind_frm::SpeedButton6Click);
    watchInputs();
    // Without goods-entered attributes the rows are hidden and the dialog is shorter.
    if (sp_sp_tssx_find_frm1->attributeNames().isEmpty()) {
        // The hidden state is also what buildConditions() reads to leave the attributes out.
        Panel_zdyl->hide();
        adjustSize();
    }
    try {
        QSqlQuery q = qv::exec(qv::conn(), kSqlUnits);
        while (q.next())
            ComboBox22->addItem(q.value(0).toString());
    } catch (const std::exception &) {
        // the unit list stays empty; the box still takes typed text
    }
    // The first item added to an empty combo box becomes its current one. Without this reset, the
    // first unit would silently be a condition of the first search.
    ComboBox22->setCurrentText(QString());
}

Tsp_gys_spglselectfind_frm::~Tsp_gys_spglselectfind_frm()
{
    qv::freePicker(sp_flselect_frm);
    // The goods picker is freed just when this dialog has used it, so an instance opened elsewhere
    // is left alone.
    if (m_usedGoodsPicker)
        freeSpselect();
}

bool Tsp_gys_spglselectfind_frm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a box runs this dialog's 确定 (not inside an open combo list).
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *combo = qobject_cast<QComboBox *>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(combo && combo->view()->isVisible())) {
            SpeedButton1Click();
            // Consumes the key, so that the dialog's own Enter handling does not act on it a
            // second time.
            return true;
        }
    }
    return RegisterQueryDialog::eventFilter(watched, event);
}

void Tsp_gys_spglselectfind_frm::SpeedButton4Click()
{
    if (qv::runPicker(sp_flselect_frm) && pick_fl.efficient == 2) {
        flbh = pick_fl.flbh;
        Edit23->setText(pick_fl.flmc);
    }
}

void Tsp_gys_spglselectfind_frm::SpeedButton6Click()
{
    goods_pick.sp_select_bs = 0;
    // Set before the picker is fetched and run, so the destructor frees it even if one of these
    // calls throws.
    m_usedGoodsPicker = true;
    try {
        spselectInstance()->run();
        if (pick_sp.efficient == 2)
            Edit21->setText(pick_sp.spbh);
    } catch (const std::exception &) {
        // the box keeps what it held
    }
}

// Adds the entered conditions to where and returns false when the attribute rows refuse their
// input. The attributes are collected first, so a refusal leaves where untouched.
bool Tsp_gys_spglselectfind_frm::buildConditions(qv::SqlWhere &where)
{
    QString attributes;
    QVariantList attributeValues;
    // isHidden() tells whether the panel itself was hidden; isVisible() would also be false while
    // the dialog is not on screen.
    if (!Panel_zdyl->isHidden()) {
        if (!sp_sp_tssx_find_frm1->postPending())
            return false;
        // The link list joins only the goods: every attribute is a goods column.
        if (!sp_sp_tssx_find_frm1->condition(attributes, attributeValues,
                                             [](const QString &) { return QStringLiteral("hh."); }))
            return false;
    }
    where.equals(QStringLiteral("hh.spbh"), Edit21->text());
    where.contains(QStringLiteral("hh.spmc"), Edit22->text());
    // The name decides whether the category counts, the number does the matching. As a prefix,
    // "01" finds "01" and also "0102", so goods of categories numbered below it are included.
    if (!Edit23->text().isEmpty())
        where.startsWith(QStringLiteral("hh.spflbh"), flbh);
    where.equals(QStringLiteral("b.jydw"), ComboBox22->currentText());
    where.contains(QStringLiteral("hh.spgg"), Edit1->text());
    qv::goods::barcodeContains(where, Edit32->text());
    where.contains(QStringLiteral("b.gyslh"), Edit29->text());
    where.contains(QStringLiteral("hh.spms"), Edit30->text());
    if (!attributes.isEmpty())
        where.raw(attributes, attributeValues);
    return true;
}

void Tsp_gys_spglselectfind_frm::SpeedButton1Click()
{
    try {
        // Starting from the supplier's condition keeps the search within that supplier's links,
        // even when the boxes are empty.
        qv::SqlWhere where = qv::goods::supplierWhere(gysbh);
        if (!buildConditions(where))
            return;
        if (ADOQuery_gd_temp)
            ADOQuery_gd_temp->open(qv::conn(), qv::goods::linkListSql(where, false), where.params());
    } catch (const std::exception &) {
        // Closing the dataset keeps the rows of an earlier search from passing for the result of
        // the failed one.
        if (ADOQuery_gd_temp)
            ADOQuery_gd_temp->close();
        qv::showInfo(QStringLiteral("查询过程中出现错误!"), this);
    }
}
