#pragma once
// The sending settings of table sp_fsb, without widgets: one row per document
// family and channel. The e-mail rows ("…_fyj") hold the mailbox, the SMTP
// server, the subject and body templates and the attachment choices; the SMS
// rows ("…_fdx") hold the gateway account (fjyxzh), password (fjyxmm) and
// user id (fjyxfwq) and the text template (fjzw). The password column holds
// the scrambled form; password() gives the typed text back.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace qv::messaging {

enum class SendChannel { Mail, Sms };

inline const QString kOrderMailKey = QStringLiteral("cgddgl_fyj");    ///< e-mail of purchase orders
inline const QString kShipmentMailKey = QStringLiteral("xschgl_fyj"); ///< e-mail of sales shipments
inline const QString kOrderSmsKey = QStringLiteral("cgddgl_fdx");     ///< SMS of purchase orders
inline const QString kShipmentSmsKey = QStringLiteral("xschgl_fdx");  ///< SMS of sales shipments

/// The channel of a settings key ("…_fdx" SMS, else e-mail).
SendChannel channelOf(const QString &bh);
/// The columns a channel writes besides bh, in the table's order.
const QStringList &channelColumns(SendChannel channel);

/// One row of sp_fsb; a missing row or a null column reads as an empty text.
struct SendSettings {
    QString bh, fjyxzh, fjyxmm, fjyxfwq, dk, ssl, fjzt, fjzw, excel, jpg;

    /// The value of a column by name (empty for an unknown name).
    QString value(const QString &column) const;
    void setValue(const QString &column, const QString &text);
    /// A flag column counts only when it holds exactly "Y".
    bool flag(const QString &column) const { return value(column) == QLatin1String("Y"); }
    /// The typed password (the scrambled fjyxmm turned back); throws
    /// ScrambleError for a stored text that is no scrambled form.
    QString password() const;
    /// Stores the scrambled form of `typed` in fjyxmm.
    void setPassword(const QString &typed);
};

/// Reads the row `bh`. Throws DbError.
SendSettings read_send_settings(QSqlDatabase db, const QString &bh);
/// Writes the columns of `channel` of the row settings.bh in one statement:
/// a new row is inserted, an existing one updated; the other channel's
/// columns stay as they are. Run it inside the caller's transaction. Throws
/// DbError.
void write_send_settings(QSqlDatabase db, const SendSettings &settings, SendChannel channel);

} // namespace qv::messaging
