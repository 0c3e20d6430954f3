#pragma once
// Tsp_slselect_frm — the quantity prompt of the structure picker ("请输入数量"):
// the quantity the structure is taken with, zero accepted.
#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

class Tsp_slselect_frm : public QDialog {
    Q_OBJECT
public:
    /// `proposed`: the quantity the box starts with (goods_pick.sp_sl).
    explicit Tsp_slselect_frm(const QString &proposed = {}, QWidget *parent = nullptr);

    void SpeedButton1Click(); ///< 确定: checks the text, takes the value, closes
    void SpeedButton2Click(); ///< 退出: closes without a value

    /// The quantity accepted, in the quantity format; nothing after 退出.
    std::optional<double> liv_sl;

    QLabel *Label8;
    QLineEdit *Edit1;
    QToolButton *SpeedButton1, *SpeedButton2;
};
