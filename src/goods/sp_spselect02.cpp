/*
 * Copies an existing goods into an edit window that is open for a new one. setTarget() has to name
 * the receiving window before a choice can do anything. SpeedButton55Click() then empties that
 * window and fills it in a fixed order: link rows and units through copyRows(), then pictures,
 * header and attributes. The first failing step ends the copy, and only a complete run accepts the
 * dialog.
 */
#include "goods/sp_spselect02.h"

#include "goods/goods_record.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/cur_sz.h"
#include "shell/picker_context.h"
#include "shell/sp_main.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>

QPointer<Tsp_spselect02_frm> sp_spselect02_frm;

Tsp_spselect02_frm *spselect02Instance()
{
    if (!sp_spselect02_frm)
        sp_spselect02_frm = new Tsp_spselect02_frm;
    return sp_spselect02_frm;
}

void freeSpselect02() { delete sp_spselect02_frm.data(); }

namespace {

const QString kListKey = QStringLiteral("sp_sp_frm"); // layouts are those of the goods list window
const QString kWindowName = QStringLiteral("sp_spselect02_frm");


} // namespace

Tsp_spselect02_frm::Tsp_spselect02_frm(QWidget *parent) : GoodsPickerDialog(kWindowName, parent)
{
    buildPicker({});
    if (!FormCreate())
        QTimer::singleShot(0, this, &QDialog::reject);
}

bool Tsp_spselect02_frm::FormCreate() { return loadBrowser(kListKey, kWindowName); }

void Tsp_spselect02_frm::pickerClosed() { m_panel9->setFocus(); }

// Runs the query with the goods number bound as spbh and appends one target row per result row.
// Only the columns named in `fields` are carried over, so a new column has to be added to the
// caller's list to be copied.
bool Tsp_spselect02_frm::copyRows(qv::Dataset *target, const QString &sql, const QStringList &fields,
                                  const QString &spbh, const QString &failure)
{
    try {
        QSqlQuery q = qv::exec(qv::conn(), sql, {{"spbh", spbh}});
        while (q.next()) {
            // A new row of the new goods: no number yet, no id, no operator or time.
            target->append();
            target->setValue(QStringLiteral("spbh"), QString());
            for (const QString &f : fields)
                target->setValue(f, q.value(f));
            target->post();
        }
        target->first();
        // The tab's entry boxes show the first row even when the cursor did not move.
        if (target->afterScroll && !target->isEmpty())
            target->afterScroll(*target);
        return true;
    } catch (const std::exception &) {
        // An error between append() and post() leaves a half-filled row open; cancelling drops it,
        // while rows posted earlier in the loop stay.
        if (target->isEditing())
            target->cancel();
        qv::showInfo(failure, this);
        return false;
    }
}

void Tsp_spselect02_frm::setTarget(GoodsCopyTarget *target, QWidget *window)
{
    // The plain interface pointer cannot notice that its object was deleted. The QPointer to the
    // same object can, so m_target may be used only while m_targetWindow is non-null.
    m_target = target;
    m_targetWindow = window;
}

void Tsp_spselect02_frm::SpeedButton55Click()
{
    if (ADOQuery1.isEmpty()) {
        qv::showInfo(QStringLiteral("没有选中数据!"), this);
        return;
    }
    GoodsCopyTarget *w = m_targetWindow ? m_target : nullptr;
    // The choice ends here without a message and the picker stays open.
    if (goods_pick.sp_select_bs != 0 || !w)
        return;
    const QString spbh = ADOQuery1.str(QStringLiteral("spbh"));
    // Errors without a message of their own go to the program's error display.
    auto unexpected = [](const std::exception &e) {
        if (sp_main_frm)
            sp_main_frm->ApplicationEvents1Exception(e);
    };
    try {
        // Emptying has to come first, because copyRows() only appends and rows of an earlier copy
        // would otherwise stay among the new ones.
        w->clearForCopy();
    } catch (const std::exception &e) {
        unexpected(e);
        return;
    }
    // The || chain stops at the first false, so a failure in the customer links leaves suppliers
    // and units unread. copyRows() has shown its message by then, so nothing more is reported
    // here.
    if (!copyRows(w->customerLinkRows(), qv::goods::linksStatement(true),
                  {QStringLiteral("khbh"), QStringLiteral("khmc"), QStringLiteral("spdj"), QStringLiteral("khlh"),
                   QStringLiteral("jydw"), QStringLiteral("bz")},
                  spbh, QStringLiteral("加载客户--商品关联时出现错误!"))
        || !copyRows(w->supplierLinkRows(), qv::goods::linksStatement(false),
                     {QStringLiteral("gysbh"), QStringLiteral("gysmc"), QStringLiteral("spdj"), QStringLiteral("gyslh"),
                      QStringLiteral("jydw"), QStringLiteral("bz")},
                     spbh, QStringLiteral("加载供应商-商品关联时出现错误!"))
        || !copyRows(w->unitRows(), qv::goods::unitsStatement(),
                     {QStringLiteral("snone"), QStringLiteral("dwmc"), QStringLiteral("sntwo")}, spbh,
                     QStringLiteral("加载多单位时出现错误!")))
        return;
    if (cur_sz.sptp != 0) {
        try {
            w->loadPictures(spbh);
        } catch (const std::exception &e) {
            // With wz non-zero the error goes to the program's display and the picker stays open;
            // with zero the user gets a message and the picker closes.
            if (cur_sz.wz != 0) {
                unexpected(e);
                return;
            }
            qv::showInfo(qv::failureText(e, QStringLiteral("加截商品图片信息时失败!")), this);
            QTimer::singleShot(0, this, &QDialog::reject);
            return;
        }
    }
    try {
        w->fillHeader(ADOQuery1, w->copyTakesNumber());
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("加截商品信息时失败!")), this);
        return;
    }
    try {
        w->fillAttributes(ADOQuery1);
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("加载特殊属性的值时出现错误!")), this);
        return;
    }
    accept();
}
