#pragma once
// Tsp_spselect02_frm — the goods copy picker ("商品信息"): the goods edit
// window's 复制 opens it while a new goods is being entered. It browses and
// searches the goods register as the goods picker does (category tree, goods
// list with the search panel, detail area), without 添加/修改/删除, without
// 连续选择 and without rights; 选中 empties the edit window and fills it from
// the chosen goods: header, customer and supplier links, units, pictures and
// special-attribute values. Nothing is written to the database: the copy
// becomes a goods only when the edit window saves it.
//
// Not copied: the number under automatic numbering, the creator and modifier,
// the extra barcodes, the operator and time of the link rows, stock rows and
// the attributes entered in documents.
//
// One instance at a time lives in sp_spselect02_frm (made by
// spselect02Instance()); closing only hides it, so list, search texts, tree
// selection and tabs stay for the next 复制 of the same edit window, which
// frees it when it closes (freeSpselect02()).
#include "goods/goods_browser.h"
#include "goods/goods_copy_target.h"

#include <QPointer>

class Tsp_spselect02_frm : public qv::goods::GoodsPickerDialog {
    Q_OBJECT
public:
    explicit Tsp_spselect02_frm(QWidget *parent = nullptr);

    /// Columns, layouts, the latest goods, the category tree. False after a
    /// failure (its message shown); the window then closes as soon as it is shown.
    bool FormCreate();

    void SpeedButton55Click(); ///< 选中: the copy into the target window

    /// The goods edit window the copy fills (`window` is the same object); set
    /// by its 复制. The copy does nothing once that window is gone.
    void setTarget(GoodsCopyTarget *target, QWidget *window);

protected:
    void choose() override { SpeedButton55Click(); }
    void pickerClosed() override;

private:
    GoodsCopyTarget *m_target = nullptr;
    QPointer<QWidget> m_targetWindow;
    /// Appends the chosen goods' rows of one side tab; false after its message.
    bool copyRows(qv::Dataset *target, const QString &sql, const QStringList &fields, const QString &spbh,
                  const QString &failure);
};

extern QPointer<Tsp_spselect02_frm> sp_spselect02_frm;

/// The copy picker, created (owned by no window) when there is none.
Tsp_spselect02_frm *spselect02Instance();
/// Frees the copy picker (its edit window closes).
void freeSpselect02();
