#pragma once
// Tsp_ckandspflselect_frm — 选择: the scope of a new stocktake (its type, the
// warehouse, which must be open for stocktaking, and for the category type
// the goods category), answered as a Tsp_ck. Kept by the stocktake edit
// window while it is open; closing only hides it, so it shows the last
// choice again.
#include "registers/register_picks.h"
#include "shell/picker_dialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class Tsp_ckandspflselect_frm : public qv::PickerDialog {
    Q_OBJECT
public:
    using Answer = Tsp_ck;
    explicit Tsp_ckandspflselect_frm(QWidget *parent = nullptr);

    void RadioGroup1Click();
    void SpeedButton23Click(); ///< ▼: the goods-category picker
    void SpeedButton1Click();  ///< 确定
    void done(int r) override;

    QGroupBox *RadioGroup1;
    QRadioButton *items[3];
    QComboBox *ComboBox1;
    QLabel *Label23 = nullptr;
    QLineEdit *Edit23 = nullptr;
    QToolButton *SpeedButton23 = nullptr;
    QString flbh; ///< the code of the category shown in Edit23
};

extern Tsp_ckandspflselect_frm *sp_ckandspflselect_frm;
