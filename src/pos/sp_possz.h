#pragma once
// Tsp_possz_frm (本机POS设置): binds this computer to a shop of the shop
// register, a POS number "01".."99" and a receipt printer, in the local POS
// database (sp_pos_szb rows "sdxx" and "posjh", sp_pos_kdszb row
// "pos_print"), then reloads access_pos.
#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QToolButton;
class Tsp_sdxxselect_frm;

class Tsp_possz_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_possz_frm(QWidget *parent = nullptr);
    ~Tsp_possz_frm() override;

    void FormShow();          ///< the local rows into the boxes
    void Edit65Exit();        ///< looks up the typed shop
    void SpeedButton55Click(); ///< shop picker
    void SpeedButton10Click(); ///< 保存

    QLineEdit *Edit65, *Edit66, *Edit67; ///< shop number, name, warehouse name
    /// The four shifts' name, start and end boxes: Edit11..Edit21, Edit23.
    std::array<QLineEdit *, 12> shiftBoxes;
    QComboBox *ComboBox1; ///< POS number
    QComboBox *ComboBox2; ///< receipt printer
    QToolButton *SpeedButton55, *SpeedButton10, *SpeedButton_help, *SpeedButton11;
    QString ckbh; ///< the shop's warehouse number, shown nowhere

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void clearShop();
    /// The shop row of `sdbh` into the boxes; false when there is none.
    /// `disabled` tells whether the shop is disabled.
    bool loadShop(const QString &sdbh, bool *disabled = nullptr);
    bool writeLocal();
    /// The value of a box named in the local fields (empty name: ckbh), and its setter.
    QString field(const char *box) const;
    void setField(const char *box, const QString &value);
    Tsp_sdxxselect_frm *m_picker = nullptr;
};

extern Tsp_possz_frm *sp_possz_frm;
