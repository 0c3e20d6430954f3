#pragma once
// The member-level register (会员等级): the list window Tsp_hydj_frm, edit
// window Tsp_hydjadd_frm (name and an optional discount from 0 to 1), query
// dialog Tsp_hydjfind_frm and picker Tsp_hydjselect_frm (answering Tsp_hydj).
#include "registers/flat_register.h"
#include "registers/register_picks.h"

const qv::FlatRegisterConfig &hydjRegisterConfig();

class Tsp_hydj_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_hydj_frm();
};

class Tsp_hydjadd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_hydjadd_frm(QWidget *parent = nullptr);
    QLineEdit *Edit2; ///< discount

protected:
    void loadExtras() override;
    bool checkExtras() override;
    void writeExtras(QVariantMap &values) override;
    void clearExtras() override;

private:
    QVariant m_discount;
};

class Tsp_hydjfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_hydjfind_frm(QWidget *parent = nullptr);
    QLineEdit *Edit2;

protected:
    bool buildCondition(QStringList &conditions, QVariantMap &params) override;
};

class Tsp_hydjselect_frm : public qv::FlatPickerOf<Tsp_hydj> {
    Q_OBJECT
public:
    explicit Tsp_hydjselect_frm(QWidget *parent = nullptr);
};

extern Tsp_hydj_frm *sp_hydj_frm;
extern Tsp_hydjselect_frm *sp_hydjselect_frm;
