#pragma once
// Tsp_spadd_frm — the goods edit window (add, update or look one goods): the
// header over sp_spb, the special-attribute grid, the customer and supplier
// link tabs, the further units tab and the nineteen picture slots. Tabs edit
// in-memory datasets only; 确定 writes the goods and every side table in one
// transaction (shared picture files right after the commit).
#include "goods/goods_copy_target.h"
#include "goods/goods_record.h"
#include "platform/dataset/dataset.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace qv {
class Refusal;
class DataGrid;
class NameSuggestions;
class PicturePanel;
class PictureImage;
} // namespace qv

/// One change-tracked sub-grid tab (customer links, supplier links, units):
/// browsing or editing, with 添加/修改/删除/保存/取消 over an in-memory dataset.
struct GoodsSubTab {
    QWidget *page = nullptr;
    qv::Dataset *ds = nullptr;
    qv::DataGrid *grid = nullptr;
    QToolButton *add = nullptr, *change = nullptr, *remove = nullptr, *save = nullptr, *cancel = nullptr;
    QList<QToolButton *> pickers;      ///< ▼ buttons enabled while editing
    QList<QLineEdit *> editables;      ///< read-only while browsing
    QList<QLineEdit *> shownOnly;      ///< always read-only (partner name)
    QComboBox *unit = nullptr;         ///< disabled while browsing
    QPlainTextEdit *memo = nullptr;
    bool editing() const;
};

class Tsp_spadd_frm : public QDialog, public GoodsCopyTarget {
    Q_OBJECT
public:
    explicit Tsp_spadd_frm(QWidget *parent = nullptr);
    ~Tsp_spadd_frm() override;

    /// Mode "add", "update" or "look"; set by the opener before showing.
    QString lx = QStringLiteral("add");
    /// The opener's result set over sp_spb (not owned); the window uses its own
    /// empty one when the opener gives none (opened from the menu).
    qv::Dataset *ADOQuery_gd_temp = nullptr;
    QString flbh;
    QString pictures_changed = QStringLiteral("N");
    /// Slots whose stored picture is past a bound (its bytes: not read; what
    /// its decode would hold: not decoded) and shows "无图": the save leaves
    /// them as they are while they stay empty here.
    QList<int> unreadPictures;

    // header
    QPushButton *Button7;
    QLabel *Label6;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit89, *Edit12;
    QComboBox *ComboBox1;
    QToolButton *SpeedButton3, *SpeedButton4, *SpeedButton6;
    QLineEdit *Edit7, *Edit8, *Edit15, *Edit16, *Edit17, *Edit9; ///< prices
    QLineEdit *Edit6, *Edit5, *Edit85;                           ///< stock limits
    QLineEdit *Edit86, *Edit87, *Edit88;
    QCheckBox *CheckBox2, *CheckBox3, *CheckBox1;
    QPlainTextEdit *Memo4, *Memo1;
    qv::Dataset *ADOQuery2;   ///< name suggestions
    qv::DataGrid *DBGridEh1;

    // tabs
    QTabWidget *Ribsetpage;
    QWidget *TabSheet1, *TabSheet2, *TabSheet4, *TabSheet23, *TabSheet3;
    qv::Dataset *ClientDataSet44;
    qv::DataGrid *DBGridEh44;
    /// The hidden date picker behind the calendar of date attributes.
    QDateEdit *DateTimePicker44;
    qv::Dataset *ClientDataSet5, *ClientDataSet3, *ClientDataSet23;
    qv::DataGrid *DBGridEh5, *DBGridEh3, *DBGridEh23;
    QToolButton *SpeedButton20, *SpeedButton21, *SpeedButton22, *SpeedButton23, *SpeedButton24, *SpeedButton25;
    QToolButton *SpeedButton30, *SpeedButton31, *SpeedButton32, *SpeedButton33, *SpeedButton34, *SpeedButton35;
    QToolButton *SpeedButton50, *SpeedButton51, *SpeedButton52, *SpeedButton53, *SpeedButton54;
    QToolButton *SpeedButton71, *SpeedButton81, *SpeedButton95;
    QLineEdit *Edit13, *Edit14, *Edit81, *Edit82;   ///< customer entry
    QLineEdit *Edit10, *Edit11, *Edit91, *Edit92;   ///< supplier entry
    QLineEdit *Edit94, *Edit96;                     ///< units entry
    QComboBox *ComboBox71, *ComboBox81, *ComboBox95;
    QPlainTextEdit *Memo3, *Memo2;
    QLabel *Label88;
    GoodsSubTab customerTab, supplierTab, unitTab;

    // pictures: slot NN (1..19) is pictures[NN-1] and urls[NN-1]
    QTabWidget *PageControl1;
    QGroupBox *GroupBox1;
    QWidget *Panel111, *Panel55, *Panel53, *Panel63, *Panel73;
    QList<qv::PicturePanel *> picturePanels;
    QList<QLineEdit *> urls;
    qv::PictureImage *slotImage(int slot) const;

    // bottom row
    QToolButton *SpeedButton_help, *SpeedButton57, *SpeedButton1, *SpeedButton58, *SpeedButton2;
    QCheckBox *CheckBox33, *CheckBox34;

    void FormShow();
    void get_data();
    /// 复制 (mode "add"): the goods copy picker, made on first use and kept
    /// until this window closes; its choice fills this window (nothing saved).
    void Button7Click();

    // What a load, and the copy picker's copy, write into the window.
    /// Empties every box, tab and picture for a copy (pending tab rows cancelled).
    void clearForCopy() override;
    /// The header boxes from the current row of `row` (sp_spb columns); the
    /// number box only when `withNumber`. Throws on a failure.
    void fillHeader(const qv::Dataset &row, bool withNumber) override;
    /// The special-attribute values from the current row of `row`, each
    /// through the attribute check. Throws on a failure (rows before it stay filled).
    void fillAttributes(const qv::Dataset &row) override;
    /// The 19 pictures (or addresses) of goods `spbh`; throws qv::DbError.
    void loadPictures(const QString &spbh) override;
    qv::Dataset *customerLinkRows() override { return ClientDataSet5; }
    qv::Dataset *supplierLinkRows() override { return ClientDataSet3; }
    qv::Dataset *unitRows() override { return ClientDataSet23; }
    bool copyTakesNumber() const override;
    /// The value cell's button: the attribute's common values as the pick
    /// list, dropped down, or for a date attribute the calendar on the stored
    /// date (today when there is none).
    void DBGridEh44Columns1EditButtonDown();
    /// The day picked in the calendar, written yyyy-MM-dd and posted.
    void DateTimePicker44Change();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton6Click();
    void Edit86Exit();
    void ComboBox1Change();
    void Edit2F1();
    void SpeedButton57Click();
    void SpeedButton58Click();
    void SpeedButton_helpClick();
    // customer / supplier tabs (the twins share these by `customer`)
    void linkAdd(bool customer);
    void linkChange(bool customer);
    void linkDelete(bool customer);
    void linkSave(bool customer);
    void linkCancel(bool customer);
    void linkPartnerExit(bool customer);
    void SpeedButton20Click() { linkAdd(true); }
    void SpeedButton21Click() { linkChange(true); }
    void SpeedButton22Click() { linkDelete(true); }
    void SpeedButton23Click() { linkSave(true); }
    void SpeedButton24Click() { linkCancel(true); }
    void SpeedButton30Click() { linkAdd(false); }
    void SpeedButton31Click() { linkChange(false); }
    void SpeedButton32Click() { linkDelete(false); }
    void SpeedButton33Click() { linkSave(false); }
    void SpeedButton34Click() { linkCancel(false); }
    // units tab
    void SpeedButton50Click();
    void SpeedButton51Click();
    void SpeedButton52Click();
    void SpeedButton53Click();
    void SpeedButton54Click();
    // pictures
    void addPicture(int slot);
    void deletePicture(int slot);
    /// Each empty slot's panel reads "无图", a slot holding a picture none.
    void captionEmptySlots();
    void clickPicture(int slot);
    /// 查看图片 of the URL pages (Button29, Button30, Button33): the HD viewer on `page`.
    void showHdViewer(int page);

    /// Whether the window asked to close itself (a load failure, a finished save).
    bool closeRequested() const { return m_closeRequested; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QWidget *buildHeader();
    QWidget *buildLinkTab(bool customer);
    QWidget *buildUnitTab();
    QWidget *buildPictureTab();
    QWidget *buildDefaultPicture();
    void buildAttributeRows();
    void ClientDataSet44BeforePost(qv::Dataset &ds);
    /// The current row's button style (a drop-down for a date) and pick list.
    void ClientDataSet44AfterScroll();
    /// Ribsetpage on its first tab shown (the attribute tab may be hidden).
    void showFirstTab();
    void fillUnitLists(bool keepTexts);
    /// The unit picker for `box` (its failure dropped), then the unit lists read again.
    void pickUnit(QComboBox *box);
    void openEmptyTabs();
    void setTabEditing(GoodsSubTab &tab, bool editing);
    void showLinkRow(bool customer);
    void showUnitRow();
    /// The checks of the window itself before the record's: the attribute row
    /// being edited, tab rows not saved.
    bool checkTabs();
    /// The header and the attributes as a record (the tabs are added by writeGoods).
    qv::goods::GoodsRecord record();
    /// The header's text boxes and the record's texts they hold.
    QList<std::pair<QString *, QLineEdit *>> headerBoxes(qv::goods::GoodsRecord &r) const;
    /// The texts the record's checks normalised, back into their boxes.
    void showChecked(qv::goods::GoodsRecord &r);
    void refuse(const qv::Refusal &refusal);
    /// The save of the checked record with the tabs' rows and the pictures;
    /// the shared picture files after it. False when it failed (shown).
    bool writeGoods(qv::goods::GoodsRecord &r);
    void clearForNext();
    void requestClose(const QString &message);
    void updateNavigation();
    qv::Dataset *goodsRows();

    qv::Dataset *m_ownRows = nullptr;
    /// The tabs' rows as read (update): the save writes what differs.
    QList<qv::goods::GoodsLink> m_readCustomers, m_readSuppliers;
    QList<qv::goods::GoodsUnit> m_readUnits;
    qv::NameSuggestions *m_suggest = nullptr;
    bool m_shown = false;
    bool m_closeRequested = false;
};
extern Tsp_spadd_frm *sp_spadd_frm;
