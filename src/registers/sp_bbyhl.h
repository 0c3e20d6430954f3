#pragma once
// The currency register (币别与汇率): list window Tsp_bbyhl_frm (the base
// currency's row in red), edit window Tsp_bbyhladd_frm (name, base-currency
// flag, rate rounded by cur_sz.common), query dialog Tsp_bbyhlfind_frm and
// picker Tsp_bbyhlselect_frm (Tsp_bbyhl). At most one base currency.
#include "registers/flat_register.h"
#include "registers/register_picks.h"

class QComboBox;

const qv::FlatRegisterConfig &bbyhlRegisterConfig();

class Tsp_bbyhl_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_bbyhl_frm();
};

class Tsp_bbyhladd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_bbyhladd_frm(QWidget *parent = nullptr);
    QComboBox *ComboBox2; ///< base-currency flag, "Y" or "N"
    QLineEdit *Edit2;     ///< rate

protected:
    void loadExtras() override;
    bool checkExtras() override;
    void writeExtras(QVariantMap &values) override;
    void clearExtras() override;
    bool explainFailure(const qv::DbError &e) override;

private:
    double m_rate = 0;
};

class Tsp_bbyhlfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_bbyhlfind_frm(QWidget *parent = nullptr);
    QComboBox *ComboBox2;
    QLineEdit *Edit2;

protected:
    bool buildCondition(QStringList &conditions, QVariantMap &params) override;
};

class Tsp_bbyhlselect_frm : public qv::FlatPickerOf<Tsp_bbyhl> {
    Q_OBJECT
public:
    explicit Tsp_bbyhlselect_frm(QWidget *parent = nullptr);
};

extern Tsp_bbyhl_frm *sp_bbyhl_frm;
extern Tsp_bbyhlselect_frm *sp_bbyhlselect_frm;
