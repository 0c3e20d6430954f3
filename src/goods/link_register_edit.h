#pragma once
// The edit dialog of the partner-goods link register: adds, changes or shows
// one link (a row of the register's link table) of the register's partner.
// Each save is its own transaction; the register reopens its list afterwards.
#include "shell/sp_record_edit.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qv::goods {

struct LinkRegisterConfig;

class LinkEditDialog : public qv::RecordEditDialog {
    Q_OBJECT
public:
    /// Looks `partner` up (FormCreate); a disabled or unknown partner leaves
    /// the partner boxes empty, so 确定 refuses every save.
    LinkEditDialog(const LinkRegisterConfig &config, const QString &partner, QWidget *parent = nullptr);
    ~LinkEditDialog() override;

    void Edit50Exit();         ///< the goods number was left: fill the goods boxes
    void SpeedButton6Click();  ///< ▼ goods
    void SpeedButton71Click(); ///< ▼ trade unit

    QLineEdit *Edit3, *Edit4, *Edit50, *Edit51, *Edit52, *Edit53, *Edit54, *Edit81, *Edit82;
    QComboBox *ComboBox71;
    QPlainTextEdit *Memo3;
    QToolButton *SpeedButton3 = nullptr; ///< the inert ▼ beside 库存单位 (stockUnitButton)
    QToolButton *SpeedButton6, *SpeedButton71;

protected:
    void loadRecord() override;
    void startNew(bool keep) override;
    /// After each showing: the trade units' list read again ("add",
    /// "update"; a failure closes the dialog) and the cursor in 单价.
    void modeShown() override;
    bool saveAdd() override;
    bool saveUpdate() override;
    void focusFirst() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Checks 1 to 5 of a save, in order; the price box holds the formatted
    /// price afterwards. False after a refusal (message shown).
    bool checkEntries(double &price);
    bool askDuplicate();
    bool fillUnits();
    void fillGoods(const QString &spmc, const QString &spflmc, const QString &spgg, const QString &spdwmc);
    QVariantMap values(double price) const;
    const LinkRegisterConfig &m_config;
    QString m_sqlLinked, m_sqlInsert, m_sqlLock, m_sqlUpdate;
    QString m_spbh; ///< the goods number the shown link had
    qlonglong m_id = 0;
    bool m_usedGoodsPicker = false;
};

} // namespace qv::goods
