#pragma once
// What the sale window's dialogs (payment, payment-type entry, member card,
// whole-order discount, line edit) read and write of the sale window: its
// state fields, its line dataset and its display labels by component name.
// The sale window implements it; the dialogs write their results straight
// into it instead of returning them.
#include "pos/pos_save.h"

#include <QList>
#include <QString>

class QWidget;

namespace qv {
class Dataset;
class ReportHost;
} // namespace qv

namespace qv::pos {

/// The state fields of the sale window the dialogs share.
struct PosSaleState {
    QString sdbh, sdmc, ckbh, ckmc, posjh;     ///< this POS's shop, warehouse and number
    QString pos_sk_xssp = QStringLiteral("1"); ///< "2": no receipt after a sale
    int pos_sklb_w = 100, pos_sklb_h = 100;    ///< size of a payment-type button
    QString posxs_dysk;         ///< "Y": paid by one type button (direct), "N": the payment dialog (split)
    QString posxs_sktg;         ///< "Y" when the check before payment passed
    QString dl_czybh, dl_czymc; ///< the operator an action runs in the name of
    QString zd_czybh, zd_czymc; ///< the operator of the whole-order discount
    QString submitKey;          ///< drawn when the sale began: a retried save never posts twice
};

/// One payment type as the sale window lists them (ClientDataSet_sklb).
struct PosPayType {
    QString sklb;
    QString kjj;    ///< hot-key code, decimal text; empty for none
    QString kjj_ch; ///< its shown text
};

class PosSaleHost {
public:
    virtual ~PosSaleHost() = default;
    virtual PosSaleState &saleState() = 0;
    /// ClientDataSet1: the sale's lines.
    virtual Dataset &saleLines() = 0;
    /// The text of a display label ("Label201" … "Label300").
    virtual QString shown(const QString &label) const = 0;
    virtual void setShown(const QString &label, const QString &text) = 0;
    /// The payment types of the payment dialog, in order, 退出 last.
    virtual QList<PosPayType> payTypes() const = 0;
    /// Resets the window for the next sale (lines, member, a new receipt number).
    virtual void clearall() = 0;
    /// The window the dialogs are shown over.
    virtual QWidget *saleWidget() = 0;
    /// Where receipts print; nullptr prints none.
    virtual ReportHost *receiptHost() = 0;
};

/// The sale as the save stores it: the header from the labels and state,
/// the lines from the line dataset (every field but id, djbh, dwjf and
/// str_time), `payments` and the total `je`.
PosSale saleOf(PosSaleHost &host, double je, const QList<PosPayment> &payments);

} // namespace qv::pos
