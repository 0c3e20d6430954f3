/*
 * Builds a fixed-size dialog whose radio buttons decide which boxes matter, then turns the input
 * into one Tsp_ck once it passes the checks. The warehouse names are read once, at construction,
 * while the confirming step looks the entered name up again, so a warehouse closed in the meantime
 * is refused. The category's code comes from a second picker and is kept in flbh beside the name
 * shown in Edit23. Each refusal shows a message, puts the focus on the box concerned and leaves
 * the dialog open.
 */
#include "stock/sp_ckandspflselect.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/aqua_box.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/ui/combo_drop_down.h"
#include "registers/sp_fl.h"
#include "shell/pickers.h"
#include "shell/tool_bar.h"
#include "stock/stocktake.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_ckandspflselect_frm *sp_ckandspflselect_frm = nullptr;

namespace {
const QString kWarehouseNames = QStringLiteral("select ckmc from sp_ckb order by ckmc");
// The confirming step reads these columns by position: 0 is the code, 1 the flag that must be Y.
const QString kWarehouse = QStringLiteral("select ckbh, sfpd from sp_ckb where ckmc = :ckmc limit 1");
} // namespace

Tsp_ckandspflselect_frm::Tsp_ckandspflselect_frm(QWidget *parent) : PickerDialog(parent)
{
    setFixedSize(307, 259); // the client area, below the drawn caption
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setObjectName(QStringLiteral("sp_ckandspflselect_frm"));
    setWindowTitle(QStringLiteral("选择"));
    auto *lay = new QVBoxLayout(this);
    lay->setSpacing(4); // the type group, both rows of boxes and the buttons within the 259
    RadioGroup1 = new QGroupBox(QStringLiteral("盘点类型"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *radios = new QVBoxLayout(RadioGroup1);
    const QString types[3] = {qv::stock::kWholeWarehouse, qv::stock::kByCategory, qv::stock::kByGoods};
    for (int i = 0; i < 3; ++i) {
        items[i] = new QRadioButton(types[i], RadioGroup1);
        items[i]->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        radios->addWidget(items[i]);
        // A change of type toggles two buttons, one off and one on; only the one going on
        // refreshes the category row.
        connect(items[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RadioGroup1Click();
        });
    }
    // This already fires the handler above, which returns at once because SpeedButton23 is still
    // null; the call ending the constructor does the real first update.
    items[0]->setChecked(true);
    lay->addWidget(RadioGroup1);

    // each red caption beside its box: the category's row, shown for its
    // type alone, leaves the warehouse's row where it stands
    auto *boxes = new QGridLayout;
    auto *wh = new QLabel(QStringLiteral("盘点仓库"), this);
    wh->setObjectName(QStringLiteral("Label1"));
    wh->setStyleSheet(QStringLiteral("color: red;"));
    boxes->addWidget(wh, 0, 0);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Without this, Enter on a typed name would add that name to the list, whether or not such a
    // warehouse exists.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    qv::dropDownOnTyping(ComboBox1, 20);
    wh->setBuddy(ComboBox1);
    boxes->addWidget(ComboBox1, 0, 1, 1, 2);

    Label23 = new QLabel(QStringLiteral("商品分类名称"), this);
    Label23->setObjectName(QStringLiteral("Label23"));
    Label23->setStyleSheet(QStringLiteral("color: red;"));
    boxes->addWidget(Label23, 1, 0);
    Edit23 = new QLineEdit(this);
    Edit23->setObjectName(QStringLiteral("Edit23"));
    qv::aquaBox(Edit23);
    Label23->setBuddy(Edit23);
    boxes->addWidget(Edit23, 1, 1);
    SpeedButton23 = new QToolButton(this);
    SpeedButton23->setObjectName(QStringLiteral("SpeedButton23"));
    SpeedButton23->setText(QStringLiteral("▼"));
    SpeedButton23->setToolTip(QStringLiteral("选择"));
    boxes->addWidget(SpeedButton23, 1, 2);
    boxes->setColumnStretch(1, 1);
    lay->addLayout(boxes);
    lay->addStretch(1);

    auto *bar = new QWidget(this);
    (new QHBoxLayout(bar))->setContentsMargins(0, 0, 0, 0); // the dialog's own margin is round it
    QToolButton *ok = qv::addToolButton(bar, "SpeedButton1", "确定&Y");
    QToolButton *quit = qv::addToolButton(bar, "SpeedButton2", "退出&Q");
    lay->addWidget(bar);
    connect(ok, &QToolButton::clicked, this, &Tsp_ckandspflselect_frm::SpeedButton1Click);
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton23, &QToolButton::clicked, this, &Tsp_ckandspflselect_frm::SpeedButton23Click);
    confirmOnEnter({ComboBox1, Edit23}, [this] { SpeedButton1Click(); });

    try {
        QSqlQuery q = qv::exec(qv::conn(), kWarehouseNames);
        while (q.next())
            ComboBox1->addItem(q.value(0).toString());
    } catch (const qv::DbError &) {
        // the names can still be typed
    }
    // Adding the first name to an empty box selects it, so the selection is cleared to make the
    // operator choose a warehouse.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->clearEditText();
    RadioGroup1Click();
}

void Tsp_ckandspflselect_frm::RadioGroup1Click()
{
    if (!SpeedButton23) // while the dialog is being built
        return;
    // Index 1 is the category type, following the order of the types array in the constructor;
    // reordering that array would break this test and the one in SpeedButton1Click.
    const bool category = items[1]->isChecked();
    Label23->setVisible(category);
    Edit23->setVisible(category);
    SpeedButton23->setVisible(category);
}

void Tsp_ckandspflselect_frm::SpeedButton23Click()
{
    try {
        if (const auto picked = qv::pick(sp_flselect_frm, this)) {
            // Code and name are taken from the same answer; when nothing is picked, both keep
            // their earlier values.
            flbh = picked->flbh;
            Edit23->setText(picked->flmc);
        }
    } catch (const std::exception &) {
        // the category can be chosen again
    }
}

void Tsp_ckandspflselect_frm::SpeedButton1Click()
{
    // The text is read rather than the list index, so typed names count too, without surrounding
    // spaces.
    const QString ckmc = ComboBox1->currentText().trimmed();
    if (ckmc.isEmpty()) {
        qv::showInfo(QStringLiteral("盘点仓库不能为空!"), this);
        ComboBox1->setFocus();
        return;
    }
    QSqlQuery q = qv::exec(qv::conn(), kWarehouse, {{"ckmc", ckmc}});
    if (!q.next()) {
        qv::showInfo(QStringLiteral("盘点仓库不存在!"), this);
        ComboBox1->setFocus();
        return;
    }
    // A lower-case y passes as well; an empty or null flag is refused.
    if (q.value(1).toString().toUpper() != QLatin1String("Y")) {
        qv::showInfo(QStringLiteral("此仓库必须处于盘点开启中,可以到商品盘点的盘点开启与关闭界面设置成开启状态!"), this);
        ComboBox1->setFocus();
        return;
    }
    const bool category = items[1]->isChecked();
    if (category && Edit23->text().isEmpty()) {
        qv::showInfo(QStringLiteral("商品分类名称不能为空!"), this);
        Edit23->setFocus();
        return;
    }
    Tsp_ck ck;
    ck.ckbh = q.value(0).toString();
    ck.ckmc = ckmc;
    // A category picked earlier stays in flbh and Edit23 after the type changes, so both are
    // blanked here for the other two types.
    ck.flbh = category ? flbh : QString();
    ck.flmc = category ? Edit23->text() : QString();
    // Radio buttons under one parent exclude each other, so a single caption, one of the three
    // type constants, becomes pdlx.
    for (int i = 0; i < 3; ++i)
        if (items[i]->isChecked())
            ck.pdlx = items[i]->text();
    acceptChoice(ck);
}

void Tsp_ckandspflselect_frm::done(int r)
{
    // The category picker is released on accepting and on cancelling alike, before the base class
    // finishes the closing.
    qv::freePicker(sp_flselect_frm);
    PickerDialog::done(r);
}
