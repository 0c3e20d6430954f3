// The goods edit window's tabs of customer links, supplier links and further
// units: each edits its in-memory rows (添加/修改/删除/保存/取消) with the row's
// checks; the goods' save writes them.
#include "goods/sp_spadd.h"

#include "goods/goods_record.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "shell/handler_guard.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Compared with lx in linkSave: only when lx holds this value does a saved link row get its
// operator and time columns there.
const QString kUpdate = QStringLiteral("update");

// Compares whole item texts without trimming, so "kg " does not match "kg", and an empty list
// gives false. The saves use it because a combo's current text alone does not prove that the text
// is one of its items.
bool comboHas(QComboBox *c, const QString &text, Qt::CaseSensitivity cs)
{
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).compare(text, cs) == 0)
            return true;
    return false;
}

} // namespace

// Switches one tab between browsing and editing. It touches only the controls, so each caller must
// pair it with the matching dataset call: append or edit when turning editing on, post or cancel
// when turning it off.
void Tsp_spadd_frm::setTabEditing(GoodsSubTab &t, bool editing)
{
    t.add->setEnabled(!editing);
    t.change->setEnabled(!editing);
    t.remove->setEnabled(!editing);
    t.save->setEnabled(editing);
    t.cancel->setEnabled(editing);
    for (QToolButton *b : t.pickers)
        b->setEnabled(editing);
    for (QLineEdit *e : t.editables)
        e->setReadOnly(!editing);
    // These boxes stay read-only in both modes, because their text comes from the partner look-up
    // and not from typing.
    for (QLineEdit *e : t.shownOnly)
        e->setReadOnly(true);
    // The unit and memo pointers may be null for a tab, so both are tested before use.
    if (t.unit)
        t.unit->setEnabled(editing);
    if (t.memo)
        t.memo->setReadOnly(!editing);
    // With the grid disabled the user cannot move to another row while one is being edited; the
    // save writes to whatever row is current.
    t.grid->setEnabled(!editing);
}

// Fills the boxes from the current row of one link tab. The flag picks the column prefix, so the
// number comes from khbh for customers and from gysbh for suppliers. The positions are fixed:
// editables 0, 1 and 2 are number, price and item number, and linkSave reads them in the same
// order.
void Tsp_spadd_frm::showLinkRow(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    const QString who = customer ? QStringLiteral("kh") : QStringLiteral("gys");
    qv::Dataset *ds = t.ds;
    // Without a current row each box is emptied, so nothing of a deleted or cancelled row stays on
    // show.
    const bool row = ds->currentRow() >= 0;
    auto s = [&](const QString &f) { return row && ds->field(f) ? ds->str(f) : QString(); };
    t.editables[0]->setText(s(who + QStringLiteral("bh")));
    t.shownOnly[0]->setText(s(who + QStringLiteral("mc")));
    // A null price shows as an empty box, which keeps it apart from a stored 0.
    t.editables[1]->setText(row && ds->field(QStringLiteral("spdj")) && !ds->isNull(QStringLiteral("spdj"))
                                ? qv::Field::plainNumber(ds->num(QStringLiteral("spdj")))
                                : QString());
    t.editables[2]->setText(s(who + QStringLiteral("lh")));
    t.unit->setCurrentText(s(QStringLiteral("jydw")));
    t.memo->setPlainText(s(QStringLiteral("bz")));
}

void Tsp_spadd_frm::linkAdd(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    setTabEditing(t, true);
    t.editables[0]->setFocus();
    t.ds->append();
    showLinkRow(customer);
    // Has to follow showLinkRow, which sets the unit box from the still empty row and would wipe
    // this default.
    t.unit->setCurrentText(ComboBox1->currentText());
}

// Opens the current row for editing without reloading the boxes, so it relies on them already
// showing that row.
void Tsp_spadd_frm::linkChange(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    if (t.ds->isEmpty()) {
        qv::showInfo(QStringLiteral("没有要修改的数据!"), this);
        return;
    }
    setTabEditing(t, true);
    t.editables[0]->setFocus();
    t.ds->edit();
}

void Tsp_spadd_frm::linkDelete(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    if (t.ds->isEmpty()) {
        qv::showInfo(QStringLiteral("没有要删除的数据!"), this);
        return;
    }
    if (qv::askYesNo(QStringLiteral("真的要删除这条数据吗?"), this))
        t.ds->remove();
}

// The dataset is cancelled before the boxes are refilled, so they show the row that is current
// afterwards and the typed text is dropped.
void Tsp_spadd_frm::linkCancel(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    t.ds->cancel();
    setTabEditing(t, false);
    showLinkRow(customer);
}

// Shows the partner's name when the number box is left. An unknown number only blanks the name
// here; the refusal with a message waits for linkSave.
void Tsp_spadd_frm::linkPartnerExit(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    // A read-only box means the tab is not being edited, so merely passing through it costs no
    // database query.
    if (t.editables[0]->isReadOnly())
        return;
    const QString bh = t.editables[0]->text().trimmed();
    if (bh.isEmpty()) {
        t.shownOnly[0]->clear();
        return;
    }
    const auto partner = qv::goods::findPartner(qv::conn(), bh);
    t.shownOnly[0]->setText(partner ? partner->name : QString());
}

// Runs the checks before the first setValue, so a refusal leaves the row's values as they were and
// the tab still in editing mode. The boxes themselves may already have been normalised by then.
void Tsp_spadd_frm::linkSave(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    const QString who = customer ? QStringLiteral("客户") : QStringLiteral("供应商");
    const QString f = customer ? QStringLiteral("kh") : QStringLiteral("gys");
    QLineEdit *bh = t.editables[0], *dj = t.editables[1], *lh = t.editables[2];
    auto refuse = [this](const QString &m, QWidget *focus) {
        qv::showInfo(m, this);
        focus->setFocus();
    };
    const QString number = bh->text().trimmed();
    if (number.isEmpty())
        return refuse(who + QStringLiteral("编号不能为空!"), bh);
    try {
        // The number is looked up again instead of relying on the name box, which may belong to an
        // earlier number. This also catches a partner that has been disabled.
        const auto partner = qv::goods::findPartner(qv::conn(), number);
        if (!partner)
            return refuse(who + QStringLiteral("信息中没有这个") + who + QStringLiteral("编号!"), bh);
        if (partner->disabled)
            return refuse(QStringLiteral("这个") + who + QStringLiteral("编号已经被停用,不能再用!"), bh);
        t.shownOnly[0]->setText(partner->name);
    } catch (const qv::DbError &e) {
        // not caught by the tab: the error display (a lost connection is opened again)
        qv::reportUncaught(e, this);
        return;
    }
    // An empty price counts as 0 and passes, since only values below zero are refused.
    if (dj->text().trimmed().isEmpty())
        dj->setText(QStringLiteral("0"));
    bool ok = false;
    double price = qv::parseNumber(dj->text(), &ok);
    if (!ok)
        return refuse(QStringLiteral("您输入的不是小数类型的单价!"), dj);
    // The box and the stored value use the same mask, so the user sees what is saved. The sign is
    // tested after rounding: with a two-decimal mask, -0.001 becomes 0 and is accepted.
    dj->setText(qv::formatFloat(cur_sz.dj, price));
    price = qv::roundByMask(price, cur_sz.dj);
    if (price < 0)
        return refuse(QStringLiteral("单价不能小于零!"), dj);
    const QString unit = t.unit->currentText();
    if (unit.isEmpty())
        return refuse(QStringLiteral("交易单位不能为空!"), t.unit);
    if (!comboHas(t.unit, unit, Qt::CaseInsensitive))
        return refuse(QStringLiteral("没有这个交易单位,请从下拉框中选择!"), t.unit);
    // The row being edited is left out, otherwise saving a change without a new number would
    // report the row as its own duplicate.
    const int current = t.ds->currentRow();
    for (int i = 0; i < t.ds->recordCount(); ++i) {
        if (i == current)
            continue;
        if (t.ds->textAt(i, t.ds->fieldIndex(f + QStringLiteral("bh"))).compare(number, Qt::CaseInsensitive) == 0) {
            if (!qv::askYesNo(QStringLiteral("此") + who + QStringLiteral("已经与这个商品关联过了,是否还要关联?"), this))
                return;
            // One confirmation is enough, however many other rows carry the same number.
            break;
        }
    }
    qv::Dataset *ds = t.ds;
    // The goods number is copied from Edit1 at the moment of saving, so a later change in that box
    // does not reach this row by itself.
    ds->setValue(QStringLiteral("spbh"), Edit1->text().trimmed());
    ds->setValue(f + QStringLiteral("bh"), number);
    ds->setValue(f + QStringLiteral("mc"), t.shownOnly[0]->text());
    ds->setValue(QStringLiteral("spdj"), price);
    ds->setValue(f + QStringLiteral("lh"), lh->text());
    ds->setValue(QStringLiteral("jydw"), unit);
    ds->setValue(QStringLiteral("bz"), t.memo->toPlainText());
    // The time is the database server's, so rows saved from different workstations share one
    // clock.
    if (lx == kUpdate) {
        ds->setValue(QStringLiteral("czybh"), cur_user.czybh);
        ds->setValue(QStringLiteral("czyxm"), cur_user.czyxm);
        ds->setValue(QStringLiteral("czrq"), qv::serverNow(qv::conn()));
    }
    ds->post();
    setTabEditing(t, false);
}

void Tsp_spadd_frm::showUnitRow()
{
    qv::Dataset *ds = ClientDataSet23;
    // The test for the dwmc column covers a dataset that has no columns yet; the boxes are then
    // emptied instead of being read from missing fields.
    const bool row = ds->currentRow() >= 0 && ds->field(QStringLiteral("dwmc"));
    Edit94->setText(row && !ds->isNull(QStringLiteral("snone")) ? qv::Field::plainNumber(ds->num(QStringLiteral("snone")))
                                                                 : QString());
    ComboBox95->setCurrentText(row ? ds->str(QStringLiteral("dwmc")) : QString());
    Edit96->setText(row && !ds->isNull(QStringLiteral("sntwo")) ? qv::Field::plainNumber(ds->num(QStringLiteral("sntwo")))
                                                                 : QString());
}

void Tsp_spadd_frm::SpeedButton50Click()
{
    setTabEditing(unitTab, true);
    ComboBox95->setFocus();
    ClientDataSet23->append();
    showUnitRow();
    // Set after showUnitRow, which would otherwise blank the box again from the new row.
    Edit94->setText(QStringLiteral("1"));
}

void Tsp_spadd_frm::SpeedButton51Click()
{
    if (ClientDataSet23->isEmpty()) {
        qv::showInfo(QStringLiteral("没有要修改的数据!"), this);
        return;
    }
    setTabEditing(unitTab, true);
    Edit94->setFocus();
    ClientDataSet23->edit();
}

void Tsp_spadd_frm::SpeedButton52Click()
{
    if (ClientDataSet23->isEmpty()) {
        qv::showInfo(QStringLiteral("没有要删除的数据!"), this);
        return;
    }
    if (qv::askYesNo(QStringLiteral("真的要删除这条数据吗?"), this))
        ClientDataSet23->remove();
}

void Tsp_spadd_frm::SpeedButton54Click()
{
    ClientDataSet23->cancel();
    setTabEditing(unitTab, false);
    showUnitRow();
}

// Saves the further unit being edited. It works like linkSave, with the checks first and the row
// written last, but a unit that is already listed is refused outright instead of being put to the
// user as a question.
void Tsp_spadd_frm::SpeedButton53Click()
{
    auto refuse = [this](const QString &m, QWidget *focus) {
        qv::showInfo(m, this);
        focus->setFocus();
    };
    // Reads one quantity box, shows the refusal itself and returns false, so the caller only has
    // to leave. Zero is tested on the rounded value: with a whole-number mask, 0.4 becomes 0 and
    // is refused.
    auto quantity = [&](QLineEdit *box, const QString &name, double &out) {
        if (box->text().trimmed().isEmpty()) {
            refuse(name + QStringLiteral("不能为空!"), box);
            return false;
        }
        bool ok = false;
        const double v = qv::parseNumber(box->text(), &ok);
        if (!ok) {
            refuse(QStringLiteral("您输入的不是小数类型的") + name + QLatin1Char('!'), box);
            return false;
        }
        box->setText(qv::formatFloat(cur_sz.sl, v));
        out = qv::roundByMask(v, cur_sz.sl);
        // Written as a negation so that a value that is not a number fails as well.
        if (!(out > 0)) {
            refuse(name + QStringLiteral("必须大于零!"), box);
            return false;
        }
        return true;
    };
    double one = 0, two = 0;
    if (!quantity(Edit94, QStringLiteral("数量1"), one))
        return;
    const QString unit = ComboBox95->currentText();
    if (unit.isEmpty())
        return refuse(QStringLiteral("单位不能为空!"), ComboBox95);
    if (!comboHas(ComboBox95, unit, Qt::CaseInsensitive))
        return refuse(QStringLiteral("没有这个单位,请从下拉框中选择!"), ComboBox95);
    if (unit == ComboBox1->currentText())
        return refuse(QStringLiteral("这个单位是商品的库存单位,没有必要再添加!"), ComboBox95);
    // Checked after the unit so that the messages follow the order of the boxes.
    if (!quantity(Edit96, QStringLiteral("数量2"), two))
        return;
    const int current = ClientDataSet23->currentRow();
    const int col = ClientDataSet23->fieldIndex(QStringLiteral("dwmc"));
    // Skips the current row for the same reason as in linkSave, and ignores case, so "KG" counts
    // as a repeat of "kg".
    for (int i = 0; i < ClientDataSet23->recordCount(); ++i)
        if (i != current && ClientDataSet23->textAt(i, col).compare(unit, Qt::CaseInsensitive) == 0)
            return refuse(QStringLiteral("此单位已经与这个商品关联过了!"), ComboBox95);
    ClientDataSet23->setValue(QStringLiteral("spbh"), Edit1->text().trimmed());
    ClientDataSet23->setValue(QStringLiteral("snone"), one);
    ClientDataSet23->setValue(QStringLiteral("dwmc"), unit);
    ClientDataSet23->setValue(QStringLiteral("sntwo"), two);
    ClientDataSet23->post();
    setTabEditing(unitTab, false);
}

// --- pictures ----------------------------------------------------------------------------------------
