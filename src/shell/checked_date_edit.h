#pragma once
// A date box with its tick box, as the query dialogs use it.
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QWidget>

namespace qv {

/// A date box with its tick box: the date only counts while ticked.
class CheckedDateEdit : public QWidget {
public:
    explicit CheckedDateEdit(const QString &name, QWidget *parent = nullptr)
        : QWidget(parent), m_check(new QCheckBox(this)), m_date(new QDateEdit(this))
    {
        setObjectName(name);
        m_check->setObjectName(name + QStringLiteral("_check"));
        m_date->setObjectName(name + QStringLiteral("_date"));
        m_date->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
        m_date->setCalendarPopup(true);
        auto *lay = new QHBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(m_check);
        lay->addWidget(m_date, 1);
    }
    bool isChecked() const { return m_check->isChecked(); }
    void setChecked(bool on) { m_check->setChecked(on); }
    QDate date() const { return m_date->date(); }
    void setDate(const QDate &d) { m_date->setDate(d); }
    QDateEdit *dateEdit() const { return m_date; }
    QCheckBox *checkBox() const { return m_check; }

private:
    QCheckBox *m_check;
    QDateEdit *m_date;
};

} // namespace qv
