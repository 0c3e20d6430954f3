#pragma once
// 积分兑换商品 (PJ): the offers members take for points, as a configuration of
// the document frames. A header names the offer, its validity period (date
// and time, either end open) and the points one exchange costs; the goods
// lines carry their regular price and amount. Nothing posts it: approval,
// reversal and void are the state service's conditional flag updates. The
// sales shipments, returns and exchanges take a running offer through the
// picker registered under 积分兑换 (whole documents times a prompted count).
#include "documents/doc_family.h"
#include "documents/doc_source_picker.h"

#include <QPointer>

namespace qv::sales {

/// sp_jfdhspb / sp_jfdhspjlb, prefix "PJ", rights "05b2f4…", no posting functions.
const DocKind &pointsGoodsKind();
/// 积分兑换商品管理 (Tsp_jfdhspgl_frm, menu action jcxx_jfdhspgl) and its dialogs.
const qv::docs::DocFamily &pointsGoodsFamily();
/// The edit window's header (number, description, the two dated period
/// fields, points, remark) and its lines (no discount, price codes "1"–"7").
qv::docs::DocEditConfig pointsGoodsEditConfig();

const qv::docs::DocColumns &pointsGoodsHeaderColumns();
const qv::docs::DocColumns &pointsGoodsLineColumns();

/// Tsp_jfdhspglfind_frm: number, remark%, description%, 审核, 作废, the two
/// period ranges and the running-state group.
qv::docs::DocQueryConfig pointsGoodsQuery();
/// Tsp_jfdhspglselectfind_frm: the same without the flags and the group,
/// always the running offers.
qv::docs::DocQueryConfig pointsGoodsPickerQuery();
/// Tsp_jfdhspglsz_frm: the five jfdhspgl_ keys.
qv::docs::DocSettingsConfig pointsGoodsSettings();

/// The rule of the count prompt: whole numbers; a negative count only into
/// lines that take negative quantities (a shipment, not a return or an
/// exchange). The refusal of `typed`, or empty with `count` set.
QString exchangeCountRefusal(const QString &typed, bool negativeAllowed, int &count);

/// Registers the picker under 积分兑换, the name the shipment, return and
/// exchange windows wait for.
void registerPointsGoodsPicker();

} // namespace qv::sales

/// Tsp_jfdhspglselect_frm — 积分兑换商品管理 as the 积分兑换 item of the sales
/// documents: the running offers; 选中 takes the whole offer times the count
/// the prompt asks.
class Tsp_jfdhspglselect_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_jfdhspglselect_frm(QWidget *parent = nullptr);
    QString liv_bs = QStringLiteral("N"); ///< "Y" once the prompt was confirmed
    int liv_sl = 0;                       ///< the confirmed count
};

extern QPointer<Tsp_jfdhspglselect_frm> sp_jfdhspglselect_frm;

/// Tsp_jfdhspglselect_sl_frm — 请输入数量: how many times the offer is taken.
class Tsp_jfdhspglselect_sl_frm : public QDialog {
    Q_OBJECT
public:
    /// Writes the answer into `picker`'s liv_bs / liv_sl; `negativeAllowed`
    /// from the calling window's lines.
    Tsp_jfdhspglselect_sl_frm(Tsp_jfdhspglselect_frm *picker, bool negativeAllowed, QWidget *parent = nullptr);
    void SpeedButton1Click(); ///< 确定
    class QLineEdit *Edit1;

private:
    Tsp_jfdhspglselect_frm *m_picker;
    bool m_negativeAllowed;
};

/// The line import of the offers (template 积分兑换商品.xls, price 原价).
class Tsp_djdr_jfdhsp_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_jfdhsp_frm(QWidget *parent = nullptr);
};
