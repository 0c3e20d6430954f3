#pragma once
// Tsp_spselect_frm — the goods picker ("商品信息"): the modal window through
// which query dialogs and edit windows choose goods. It shows the goods
// register as the goods list window does (category tree, goods list with the
// search panel, detail panel). Opened without a target (mode 0) it answers in
// a Tsp; opened with a caller's PickTarget it writes the chosen goods into
// the target's lines itself by the target's mode; see sp_spselect_pick.h.
//
// One instance at a time lives in sp_spselect_frm (made by spselectInstance()).
// Closing only hides it, so the list, search texts and tree selection stay for
// the next caller; line entry and line posting free it after use
// (freeSpselect()).
#include "goods/goods_browser.h"
#include "goods/sp_spselect_pick.h"
#include "shell/doc_pick_target.h"
#include "shell/picker_dialog.h"

#include <QPointer>

class QCheckBox;

class Tsp_spselect_frm : public qv::goods::GoodsPickerDialog, public qv::PickAnswer {
    Q_OBJECT
public:
    using Answer = Tsp; ///< mode 0's answer
    explicit Tsp_spselect_frm(QWidget *parent = nullptr);

    /// Rights, columns, "连续选择" from RedEZ.ini, layouts, the latest goods,
    /// the category tree. False after a failure (its message shown); the
    /// window then closes as soon as it is shown.
    bool FormCreate();
    /// Each showing: 连续选择 visibility, focus, no answer yet.
    void FormShow() override;

    /// Shows the picker for `target` (mode 0: a query dialog's choice into
    /// answer). Returns the dialog's result.
    int run(const qv::docs::PickTarget &target);
    /// Mode 0: the choice is the picker's answer.
    int run() { return run(qv::docs::PickTarget{}); }
    /// The caller the choices go to: the target of the last opening. Its
    /// lines are watched, so lines freed meanwhile receive nothing.
    void setTarget(const qv::docs::PickTarget &target) { m_target = target; }
    const qv::docs::PickTarget &target() const { return m_target; }

    void SpeedButton2Click();  ///< 添加
    void SpeedButton3Click();  ///< 修改
    void SpeedButton4Click();  ///< 删除
    void SpeedButton55Click(); ///< 选中
    void CheckBox1Click();     ///< remembers 连续选择 in RedEZ.ini

    /// "Y": close after one choice (and hide 连续选择); set by the caller
    /// before every showing except in mode 0, "N" again when the window closes.
    QString str_close;

    QCheckBox *CheckBox1;
    QToolButton *SpeedButton2, *SpeedButton3, *SpeedButton4;

protected:
    void choose() override { SpeedButton55Click(); }
    void pickerClosed() override;

private:
    void openEdit(const QString &lx, const QString &emptyText = {});
    qv::docs::PickTarget m_target;
};

extern QPointer<Tsp_spselect_frm> sp_spselect_frm;

/// The picker instance, created (owned by no window) when there is none.
Tsp_spselect_frm *spselectInstance();
/// Frees the instance after line entry or line posting: the next caller gets
/// a fresh picker with the latest goods.
void freeSpselect();
