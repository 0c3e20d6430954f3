#include "stock/sp_spgzselect.h"

#include "goods/goods_line_picker.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/refusal.h"
#include "shell/cur_sz.h"
#include "shell/option_flags.h"
#include "shell/sp_grid_public.h"
#include "stock/goods_structure.h"
#include "stock/goods_structure_list.h"
#include "stock/sp_slselect.h"
#include "stock/sp_spgzfind.h"

#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

Tsp_spgzselect_frm *sp_spgzselect_frm = nullptr;

namespace qv::stock {

namespace {

/// The picker's list: the structure list with the goods' category code and
/// prices, the edit buttons under their rights, 查看 as a tool of its own,
/// and nothing of printing, export, settings, grid columns or help.
RegisterBrowserConfig pickerConfig()
{
    RegisterBrowserConfig c = structureBrowserConfig();
    c.selectSql = structureSelectSql(true);
    c.makeSettings = nullptr;
    c.makeFind = [](QWidget *p) -> RegisterQueryDialog * {
        // the picker leaves the main window's tssx_bs as it is
        return new Tsp_spgzfind_frm(p);
    };
    c.extraTools = {{QStringLiteral("SpeedButton82"), QStringLiteral("查看&V"), QStringLiteral("k4z"),
                     [](RegisterBrowser &b) { b.SpeedButton82Click(); }}};
    return c;
}

/// The one line `rows` stands on, taken `quantity`, through the line writer.
bool writeLine(const Dataset &rows, const docs::PickTarget &target, QWidget *parent)
{
    goods::GoodsLineRule rule;
    rule.attributes = QStringLiteral("sp");
    rule.quantityField = QStringLiteral("sl");
    rule.unitField = QStringLiteral("spdwmc");
    rule.failureMessage = QStringLiteral("添加商品编号") + rows.str(QStringLiteral("spbh")) + QStringLiteral("时出现错误!");
    return goods::writeGoodsLine(target, rows, rule, parent) == goods::GoodsLineResult::Written;
}

} // namespace

bool writeStructureLines(QSqlDatabase db, const QString &gzbh, double quantity, const StructurePickTargets &targets,
                         QWidget *parent)
{
    if (targets.product.mode != 2 || targets.parts.mode != 2 || !targets.product.writes() || !targets.parts.writes())
        return true;
    Dataset head, parts;
    head.open(db, structureSelectSql(true) + QStringLiteral(" where a.gzbh = :gzbh limit 1"), {{"gzbh", gzbh}});
    if (head.isEmpty())
        throw Refusal(QStringLiteral("没有选定数据!"));
    parts.open(db, structureLinesSql(true), {{"gzbh", gzbh}});
    parts.fetchAll();
    // the quantities handed to the writer: the product takes the quantity,
    // each component its share of it
    const double structureQuantity = head.num(QStringLiteral("sl"));
    head.edit();
    head.setValue(QStringLiteral("sl"), roundByMask(quantity, cur_sz.sl));
    head.post();
    for (int row = 0; row < parts.recordCount(); ++row) {
        parts.moveTo(row);
        parts.edit();
        parts.setValue(QStringLiteral("sl"),
                       parseNumber(scaledPartQuantity(parts.num(QStringLiteral("sl")), structureQuantity, quantity)));
        parts.post();
    }
    if (!writeLine(head, targets.product, parent))
        return false;
    for (int row = 0; row < parts.recordCount(); ++row) {
        parts.moveTo(row);
        if (!writeLine(parts, targets.parts, parent))
            return false;
    }
    return true;
}

void pickStructure(const StructurePickTargets &targets, QWidget *parent)
{
    if (!sp_spgzselect_frm) {
        sp_spgzselect_frm = new Tsp_spgzselect_frm(parent);
        // freed with its parent window: the next caller makes a new one
        QObject::connect(sp_spgzselect_frm, &QObject::destroyed, [] { sp_spgzselect_frm = nullptr; });
    }
    sp_spgzselect_frm->targets = targets;
    sp_spgzselect_frm->run();
}

void freeStructurePicker()
{
    delete sp_spgzselect_frm;
    sp_spgzselect_frm = nullptr;
}

} // namespace qv::stock

Tsp_spgzselect_frm::Tsp_spgzselect_frm(QWidget *parent) : RegisterPicker(qv::stock::pickerConfig(), parent)
{
    setObjectName(QStringLiteral("sp_spgzselect_frm"));
    qv::RegisterBrowser &b = *m_browser;
    b.SpeedButton10->setObjectName(QStringLiteral("SpeedButton55"));
    b.SpeedButton7->setObjectName(QStringLiteral("SpeedButton13"));
    CheckBox1 = new QCheckBox(QStringLiteral("连续选择"), b.Edit1->parentWidget());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    b.Edit1->parentWidget()->layout()->addWidget(CheckBox1);
    CheckBox1->setChecked(qv::readOptionFlag(QStringLiteral("spgz"), QStringLiteral("bs")));
    connect(CheckBox1, &QCheckBox::clicked, this, &Tsp_spgzselect_frm::CheckBox1Click);
    DBGridEh2 = qv::stock::attachComponents(b, ClientDataSet1, last_mx_gzbh, true);
    // a click in the structures reads their components before the goods view follows
    sp_sp01_frm1 = qv::stock::attachGoodsView(b, DBGridEh2, Panel99, [this] {
        qv::stock::loadComponents(m_browser->ADOQuery1, ClientDataSet1, last_mx_gzbh, true);
    });
    set_field_formats(&b.ADOQuery1, QStringLiteral("dj"), QStringLiteral("spcbj,spjj,spbj,spzdbj,sppfj,spsj"));
}

void Tsp_spgzselect_frm::get_mx()
{
    qv::stock::loadComponents(m_browser->ADOQuery1, ClientDataSet1, last_mx_gzbh, true);
}

void Tsp_spgzselect_frm::FormShow()
{
    RegisterPicker::FormShow();
    m_browser->Edit1->setFocus();
}

void Tsp_spgzselect_frm::CheckBox1Click()
{
    try {
        qv::writeOptionFlag(QStringLiteral("spgz"), QStringLiteral("bs"), CheckBox1->isChecked());
    } catch (const std::exception &) {
    }
}

void Tsp_spgzselect_frm::SpeedButton10Click()
{
    qv::Dataset &rows = m_browser->ADOQuery1;
    const QString gzbh = rows.isOpen() && !rows.isEmpty() ? rows.str(QStringLiteral("gzbh")) : QString();
    try {
        qv::stock::checkStructureTakeable(qv::conn(), gzbh);
        get_mx();
    } catch (const qv::Refusal &r) {
        qv::showInfo(r.text, this);
        return;
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("查询明细信息时出现错误!")), this);
        return;
    }
    liv_sl = -1;
    {
        Tsp_slselect_frm prompt(targets.proposedQuantity, this);
        qv::showModal(&prompt);
        if (!prompt.liv_sl)
            return;
        liv_sl = *prompt.liv_sl;
    }
    // a line that could not be added ends the choice here, its message told:
    // the picker stays open for the operator to read it and choose again
    bool written = false;
    try {
        written = qv::stock::writeStructureLines(qv::conn(), gzbh, liv_sl, targets, this);
    } catch (const qv::Refusal &r) {
        qv::showInfo(r.text, this);
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("查询明细信息时出现错误!")), this);
    }
    if (!written)
        return;
    if (!CheckBox1->isHidden() && !CheckBox1->isChecked())
        accept();
}
