#pragma once
// The entry dialogs of the member journals, one shape declared twice: a
// points adjustment (Tsp_jftzadd_frm, the function jftz, journal
// sp_wldw_jftzb) and a balance recharge (Tsp_khczadd_frm, the function khcz,
// journal sp_wldw_hyczjlb, with a recharge date, a bonus and the currency).
//
// "add" checks in order (customer, disabled customer, amount, bonus), then one
// transaction runs the function with the server time and writes the journal
// row; a refused function leaves neither. The row shows at the top of the
// opener's journal at once. "look" shows the journal's current row with the
// customer's account as it is now, and walks the journal with 上一笔/下一笔.
#include "shell/sp_record_edit.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace qv {

struct MemberEntryConfig {
    RecordEditDialog::Captions captions;
    QString journal;        ///< "sp_wldw_jftzb"
    QString function;       ///< "jftz"
    QString accountTable;   ///< "sp_wldw_jfb": the customer's account now
    QString accountColumn;  ///< "kyjf"
    QString accountLabel;   ///< "目前积分"
    QString accountKind;    ///< "common" or "je": the mask of the account and the amount
    QString amountColumn;   ///< "jftz" or "cz"
    QString amountLabel;    ///< "积分调整" or "充值金额"
    bool recharge = false;  ///< date, bonus and currency (khcz)
};

class MemberEntryDialog : public RecordEditDialog {
    Q_OBJECT
public:
    MemberEntryDialog(const MemberEntryConfig &config, QWidget *parent);

    QLineEdit *Edit20, *Edit21, *Edit4, *Edit5, *Edit8, *Edit9, *Edit1;
    QLineEdit *Edit2 = nullptr, *Edit6 = nullptr; ///< bonus, currency (recharge)
    QDateEdit *DateTimePicker1 = nullptr;         ///< recharge date (recharge)
    QToolButton *SpeedButton20;                   ///< ▼ the partner picker

    void Edit20Exit();         ///< looks the typed customer up
    void SpeedButton20Click(); ///< picks the customer

protected:
    void loadRecord() override;
    void startNew(bool keep) override;
    void modeShown() override;
    bool saveAdd() override;
    bool saveUpdate() override { return false; }
    void focusFirst() override;

private:
    QString mask() const;
    void showAccount();
    void clearCustomer();
    bool refuse(const QString &text, QLineEdit *box);
    MemberEntryConfig m_config;
    QLabel *m_currencyLabel = nullptr;
};

} // namespace qv

class Tsp_jftzadd_frm : public qv::MemberEntryDialog {
    Q_OBJECT
public:
    explicit Tsp_jftzadd_frm(QWidget *parent = nullptr);
};

class Tsp_khczadd_frm : public qv::MemberEntryDialog {
    Q_OBJECT
public:
    explicit Tsp_khczadd_frm(QWidget *parent = nullptr);
};
