#pragma once
// The shift-name register (班次信息): list window Tsp_bcmc_frm, edit window
// Tsp_bcmcadd_frm (name, start and end time of day), query dialog
// Tsp_bcmcfind_frm and picker Tsp_bcmcselect_frm (answering Tsp_bcmc). A name used by
// a shop in any of its four slots cannot be deleted.
#include "registers/flat_register.h"

#include <QTime>

class QTimeEdit;

/// Tsp_bcmc — the shift chosen; times of day as stored (null when none).
struct Tsp_bcmc {
    QString bcmc;
    QTime kssj, jssj;
};

const qv::FlatRegisterConfig &bcmcRegisterConfig();

inline const QString kBcmcInUse = QStringLiteral("这个班次名称已经在商店使用了,不能删除!");

class Tsp_bcmc_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_bcmc_frm();
};

class Tsp_bcmcadd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_bcmcadd_frm(QWidget *parent = nullptr);

    QTimeEdit *DateTimePicker1, *DateTimePicker2; ///< start, end

protected:
    void loadExtras() override;
    void writeExtras(QVariantMap &values) override;
    void clearExtras() override;
};

class Tsp_bcmcfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_bcmcfind_frm(QWidget *parent = nullptr);
};

class Tsp_bcmcselect_frm : public qv::FlatPickerOf<Tsp_bcmc> {
    Q_OBJECT
public:
    explicit Tsp_bcmcselect_frm(QWidget *parent = nullptr);
};

extern Tsp_bcmc_frm *sp_bcmc_frm;
