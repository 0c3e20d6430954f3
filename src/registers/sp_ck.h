#pragma once
// The warehouse register (仓库信息): list window Tsp_ck_frm, edit window
// Tsp_ckadd_frm (draws the code CK + four digits when adding), query dialog
// Tsp_ckfind_frm, picker Tsp_ckselect_frm (answering Tsp_ck's ckbh and ckmc) and
// the multi-choice chooser Tsp_find_ck_select_frm (the ticked names as "/A/B/" or "\A\B\").
#include "registers/flat_register.h"
#include "registers/register_picks.h"

const qv::FlatRegisterConfig &ckRegisterConfig();

inline const QString kCkNameRule = QStringLiteral("仓库名称中不能存在特殊符号/与\\!");
inline const QString kCkCodeError = QStringLiteral("自动生成仓库编号时出现错误!");
inline const QString kCkInStock = QStringLiteral("这个仓库已经有商品库存信息了,不能删除!");

/// The next warehouse code: the highest number among the CK codes plus one,
/// at least four digits ("CK0001" for an empty register). Throws DbError.
QString next_ck_code(QSqlDatabase db);

class Tsp_ck_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_ck_frm();
};

class Tsp_ckadd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_ckadd_frm(QWidget *parent = nullptr);

protected:
    bool checkName(const QString &name) override;
    void drawCode(QVariantMap &values) override;
    void codeFailed() override;
    QString codeConstraint() const override { return QStringLiteral("sp_ckb_code"); }
};

class Tsp_ckfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_ckfind_frm(QWidget *parent = nullptr);
};

class Tsp_ckselect_frm : public qv::FlatPickerOf<Tsp_ck> {
    Q_OBJECT
public:
    explicit Tsp_ckselect_frm(QWidget *parent = nullptr);
};

class Tsp_find_ck_select_frm : public qv::FlatChooser {
    Q_OBJECT
public:
    explicit Tsp_find_ck_select_frm(QWidget *parent = nullptr);
};

extern Tsp_ck_frm *sp_ck_frm;
extern Tsp_ckselect_frm *sp_ckselect_frm;
extern Tsp_find_ck_select_frm *sp_find_ck_select_frm;
