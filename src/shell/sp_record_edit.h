#pragma once
// The record edit dialog frame of the registers (staff, partners, goods): one
// record of the opener's rows in the modes "add", "update" or "look".
//
//  - FormShow() shows the caption of the mode, the buttons of the mode, fills
//    the boxes from the opener's current row (loadRecord(), "update"/"look")
//    or starts a new record (startNew(false), "add"), and makes "look" read-only;
//  - SpeedButton1Click() (确定) runs saveAdd()/saveUpdate(); after a saved
//    "add" it asks "还要添加数据吗?" and starts the next record (startNew(keep)
//    with keep = 保存后保留数据), after a saved "update" with 继续修改下一笔 it
//    moves the opener to its next row;
//  - 上一笔/下一笔 move the opener's rows in "look".
// Enter in a line edit, tick box or closed combo box runs 确定; Esc closes.
#include "platform/dataset/dataset.h"

#include <QDialog>

class QBoxLayout;
class QCheckBox;
class QToolButton;

namespace qv {

class RecordEditDialog : public QDialog {
    Q_OBJECT
public:
    struct Captions {
        QString add, update, look; ///< "添加人员信息" …
        QString helpTopic;         ///< "基础信息\\人员\\人员信息"
    };
    RecordEditDialog(const Captions &captions, QWidget *parent = nullptr);
    ~RecordEditDialog() override;

    QString lx = QStringLiteral("add");  ///< "add", "update" or "look"
    Dataset *ADOQuery_gd_temp = nullptr; ///< the opener's rows

    void FormShow();
    void SpeedButton1Click();  ///< 确定
    void SpeedButton2Click();  ///< 退出
    void SpeedButton57Click(); ///< 上一笔
    void SpeedButton58Click(); ///< 下一笔
    void SpeedButton_helpClick();

    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton57, *SpeedButton58, *SpeedButton_help;
    QCheckBox *CheckBox33; ///< 保存后保留数据 (add)
    QCheckBox *CheckBox34; ///< 继续修改下一笔 (update)

protected:
    /// The row of buttons; subclasses put it under their own boxes.
    QWidget *buttonBar() const { return m_buttons; }
    /// Boxes from the opener's current row ("update", "look").
    virtual void loadRecord() = 0;
    /// A new record: clear the number box; unless `keep`, clear every entry.
    virtual void startNew(bool keep) = 0;
    /// Mode-specific state of the boxes (number box read-only …), after load.
    virtual void modeShown() {}
    /// The saves: checks in order (each shows its message and focuses its box),
    /// then one transaction; false when nothing was saved.
    virtual bool saveAdd() = 0;
    virtual bool saveUpdate() = 0;
    /// The box for the next entry after a saved "add".
    virtual void focusFirst() = 0;
    /// A key typed in an input box before the frame's Enter/Esc handling
    /// (the name look-up list); true when it was used.
    virtual bool inputKey(QObject *, int) { return false; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    /// Installs the Enter/Esc handling on every input child (call at the end of the constructor).
    void watchInputs();
    /// A box with no Enter/Esc handling of its own (after watchInputs).
    void leaveKeysAlone(QWidget *box);
    void failAndClose();
    /// After a saved "add": ask "还要添加数据吗?" (the registers) or close (false).
    bool askAddMore = true;

private:
    void updateMoveButtons();
    Captions m_captions;
    QWidget *m_buttons;
};

} // namespace qv
