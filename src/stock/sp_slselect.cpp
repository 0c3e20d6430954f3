/*
 * Asks for one quantity and hands it back through liv_sl. Buttons and dialog keys share the same
 * two handlers: confirming validates the text, stores the value and accepts, while leaving clears
 * the value and rejects. A refused text keeps the dialog open for correction.
 */
#include "stock/sp_slselect.h"
#include "platform/ui/bare_dialog.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/refusal.h"
#include "shell/cur_sz.h"
#include "shell/dialog_keys.h"
#include "stock/goods_structure.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

Tsp_slselect_frm::Tsp_slselect_frm(const QString &proposed, QWidget *parent) : QDialog(parent)
{
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    setObjectName(QStringLiteral("sp_slselect_frm"));
    setWindowTitle(QStringLiteral("请输入数量"));
    auto *lay = new QGridLayout(this);
    Label8 = new QLabel(QStringLiteral("商品数量"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Edit1 = new QLineEdit(proposed, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("确定&Y"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("退出&Q"));
    lay->addWidget(Label8, 0, 0);
    lay->addWidget(Edit1, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    lay->addLayout(buttons, 1, 0, 1, 2);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_slselect_frm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tsp_slselect_frm::SpeedButton2Click);
    // Keyboard confirmation and cancelling run the button handlers, so the check cannot be
    // bypassed by key.
    new qv::DialogKeys(this, [this] { SpeedButton1Click(); }, [this] { SpeedButton2Click(); });
    // The proposed quantity is selected so that typing replaces it at once.
    Edit1->selectAll();
    Edit1->setFocus();
}

void Tsp_slselect_frm::SpeedButton1Click()
{
    try {
        // Throws qv::Refusal for a text that is not acceptable, which skips the three lines below
        // and leaves liv_sl untouched.
        const double v = qv::stock::takenQuantity(Edit1->text());
        Edit1->setText(qv::formatFloat(cur_sz.sl, v));
        // Set before accept(), so the value is there for whoever reacts to the dialog closing.
        liv_sl = v;
        accept();
    } catch (const qv::Refusal &r) {
        // the box shows the typed text in the quantity format before a negative one is refused
        bool ok = false;
        // Parsed again because the refusal carries only a message; text that is no number stays
        // exactly as typed.
        const double typed = qv::parseNumber(Edit1->text(), &ok);
        if (ok && typed < 0)
            Edit1->setText(qv::formatFloat(cur_sz.sl, typed));
        qv::showInfo(r.text, this);
        Edit1->setFocus();
    }
}

void Tsp_slselect_frm::SpeedButton2Click()
{
    // Drops any value from an earlier confirmation, so an empty liv_sl means no quantity was
    // taken.
    liv_sl.reset();
    reject();
}
