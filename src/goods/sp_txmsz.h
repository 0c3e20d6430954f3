#pragma once
// Tsp_txmsz_frm — the label price setting of the extra barcode register
// ("设置"): which goods price the list and the labels show. Stored as the
// settings row "txm_dj" of sp_kdszb; the default (retail price, "6") has no row.
#include <QDialog>

class QRadioButton;
class QToolButton;

class Tsp_txmsz_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_txmsz_frm(QWidget *parent = nullptr);

    /// Checks the stored source; false after a failure (message shown, the window closes).
    bool FormShow();
    void SpeedButton1Click(); ///< 确定
    void SpeedButton2Click(); ///< 退出

    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5, *RadioButton6,
        *RadioButton7;
    QToolButton *SpeedButton1, *SpeedButton2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRadioButton *button(int code) const;
};
