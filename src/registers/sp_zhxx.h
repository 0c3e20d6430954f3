#pragma once
// The account register (帐户信息): list window Tsp_zhxx_frm (with the saved
// column layout and 网格列), edit window Tsp_zhxxadd_frm (name, account
// number, holder, bank, remark), query dialog Tsp_zhxxfind_frm (all five) and
// picker Tsp_zhxxselect_frm (Tsp_zhxx).
#include "registers/flat_register.h"
#include "registers/register_picks.h"

class QPlainTextEdit;

const qv::FlatRegisterConfig &zhxxRegisterConfig();

class Tsp_zhxx_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_zhxx_frm();
};

class Tsp_zhxxadd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_zhxxadd_frm(QWidget *parent = nullptr);
    QLineEdit *Edit2, *Edit3, *Edit4; ///< account number, holder, bank
    QPlainTextEdit *Memo1;            ///< remark

protected:
    void loadExtras() override;
    void writeExtras(QVariantMap &values) override;
    void clearExtras() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class Tsp_zhxxfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_zhxxfind_frm(QWidget *parent = nullptr);
    QLineEdit *Edit2, *Edit3, *Edit4, *Edit5;

protected:
    bool buildCondition(QStringList &conditions, QVariantMap &params) override;
};

class Tsp_zhxxselect_frm : public qv::FlatPickerOf<Tsp_zhxx> {
    Q_OBJECT
public:
    explicit Tsp_zhxxselect_frm(QWidget *parent = nullptr);
};

extern Tsp_zhxx_frm *sp_zhxx_frm;
extern Tsp_zhxxselect_frm *sp_zhxxselect_frm;
