#pragma once
// The special attributes' definitions (sp_sp_columnb) as the login loaded
// them, below the windows: the save's checks read which line attributes are
// required without a grid. The rows live in the main window's
// ClientDataSet_all; the main window names them here when it is built, and
// without one the definitions are empty.
#include <QList>
#include <QString>

#include <functional>

namespace qv {
class Dataset;
}

/// Entry modes of sp_sp_columnb.sjlrfs.
inline const QString kTssxGoods = QStringLiteral("在商品信息中录入");
inline const QString kTssxLine = QStringLiteral("在单据中录入(仓库不区分)");
inline const QString kTssxWarehouse = QStringLiteral("在单据中录入(仓库要区分)");

/// Types of sp_sp_columnb.nx.
inline const QString kTssxNumber = QStringLiteral("数字");
inline const QString kTssxDate = QStringLiteral("日期");

/// The message of check_tssx_required and normalize_tssx_values on an
/// unexpected failure.
inline const QString kTssxCheckFailed = QStringLiteral("验证必填值时出现错误!");

/// One definition row of ClientDataSet_all.
struct TssxDefinition {
    QString zdbh;   ///< column name
    QString zdmc;   ///< title
    QString nx;     ///< type as chosen ("数字", "文字(100以内)", "文字(1000以内)", "日期")
    QString zdnx;   ///< column type ("float", "nvarchar", "datetime")
    int zdcd = 0;   ///< length
    int xskd = 0;   ///< display width
    QString bt;     ///< "Y": required
    QString cyz;    ///< common values, one per line
    QString sjlrfs; ///< entry mode
};

/// Where the loaded definitions are: a function giving the dataset that
/// holds them at the moment of the call (null: none). Set by the main window.
void set_tssx_definition_rows(std::function<qv::Dataset *()> rows);

/// The loaded definitions in their order (px, then id); empty without a main
/// window.
QList<TssxDefinition> tssx_definitions();
/// Whether an attribute of entry mode `sjlrfs` belongs to the selection `mode`.
bool tssx_selects(const QString &mode, const QString &sjlrfs);
/// "Y" when `value` is valid for the type, else the error text.
void check_tssx_value(const QString &nx, const QString &value, QString &result);
/// A value as the type shows it. Throws qv::DatasetError when it does not
/// convert.
void format_tssx_value(const QString &nx, const QString &value,
                       QString &result);
