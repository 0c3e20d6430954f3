#pragma once
// DocListLink — what an edit window needs of the list window that opened it:
// the list stands on a saved or stepped document, and prints and steps the
// document through its header query with its own handlers. DocListWindow implements it; the edit window
// knows the list only through this, so it does not include the list's header.
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QObject;

namespace qv {
class Dataset;
struct DocKind;
}

namespace qv::docs {

enum class DocStep;

class DocListLink {
public:
    /// The list window itself, watched by DocListLinkPtr while an edit window holds it.
    virtual QObject *linkObject() = 0;
    /// The header rows the list shows (ADOQuery1).
    virtual qv::Dataset *headerQuery() const = 0;
    /// The second lines of the current document, or null.
    virtual qv::Dataset *secondLinesQuery() const = 0;
    /// Replaces the header query and opens it.
    virtual void reopenHeader(const QString &sql, const QVariantMap &params = {}) = 0;
    /// After a save of `djbh`: the list stands on it as stored.
    virtual bool showSaved(const QString &djbh, const QVariantMap &stored = {}, bool created = false) = 0;
    /// 打印 of the current header row.
    virtual void N60Click() = 0;
    /// The list's own handler of `step` (审核, 反审, 作废, 删除) on its current
    /// header row: what its tool bar's button runs, with the list's checks,
    /// questions and messages in the list's order.
    virtual void stepCurrent(DocStep step) = 0;

protected:
    ~DocListLink() = default;
};

/// Whether the operator may print documents of `kind` (its printRight; the
/// administrator always): the list's print and an edit window's print after
/// its save both ask.
bool mayPrint(const qv::DocKind &kind);

/// A list link that turns null when its list window is destroyed (as a
/// QPointer does for a QObject).
class DocListLinkPtr {
public:
    DocListLinkPtr() = default;
    DocListLinkPtr(DocListLink *link) : m_link(link), m_object(link ? link->linkObject() : nullptr) {}

    DocListLink *get() const { return m_object ? m_link : nullptr; }
    DocListLink *operator->() const { return get(); }
    operator DocListLink *() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    DocListLink *m_link = nullptr;
    QPointer<QObject> m_object;
};

} // namespace qv::docs
