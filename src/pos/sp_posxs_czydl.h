#pragma once
// Tsp_posxs_czydl_frm — the authorising-operator dialog: another operator
// types number and password to let one action of the sale window run in
// their name.
#include "pos/pos_authorise.h"

#include <QDialog>

class QLineEdit;
class QToolButton;

class Tsp_posxs_czydl_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_posxs_czydl_frm(QWidget *parent = nullptr);

    QString dl_czyqx;        ///< the right the action needs (set by the caller)
    qv::pos::PosActor actor; ///< the authorising operator after a granted 确定
    /// 0 when shown, +1 for a granted 确定, +1 on every close: 2 means granted.
    int liv_h = 0;

    void FormShow();
    void SpeedButton1Click(); ///< 确定&Y
    void SpeedButton2Click(); ///< 退出&Q
    void done(int result) override;

    QLineEdit *Edit1; ///< 操作员编号
    QLineEdit *Edit2; ///< 密码

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
