/*
 * Moves one sp_fsb row between the database and a SendSettings, whose fields can also be reached
 * by column name. members() ties each column name to its field, and value(), setValue() and the
 * reader all go through it. The writer takes its column list from the channel, so an SMS save
 * never touches the mail-only columns. The password stays scrambled throughout, and only
 * password() and setPassword() convert it.
 */
#include "messaging/sp_fsb.h"

#include "platform/db/db.h"
#include "scrambler/sp_public_cndj.h"

#include <QSqlQuery>
#include <QVariantMap>

namespace qv::messaging {

namespace {

using Member = QString SendSettings::*;

// A new column needs an entry here and in the SQL texts and channelColumns(); a name missing here
// reads as empty and is silently dropped by setValue().
const QList<QPair<QString, Member>> &members()
{
    static const QList<QPair<QString, Member>> list = {
        {QStringLiteral("bh"), &SendSettings::bh},       {QStringLiteral("fjyxzh"), &SendSettings::fjyxzh},
        {QStringLiteral("fjyxmm"), &SendSettings::fjyxmm}, {QStringLiteral("fjyxfwq"), &SendSettings::fjyxfwq},
        {QStringLiteral("dk"), &SendSettings::dk},       {QStringLiteral("ssl"), &SendSettings::ssl},
        {QStringLiteral("fjzt"), &SendSettings::fjzt},   {QStringLiteral("fjzw"), &SendSettings::fjzw},
        {QStringLiteral("excel"), &SendSettings::excel}, {QStringLiteral("jpg"), &SendSettings::jpg},
    };
    return list;
}

Member memberOf(const QString &column)
{
    for (const auto &[name, m] : members())
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return m;
    return nullptr;
}

const QString kReadSql = QStringLiteral(
    "select bh, fjyxzh, fjyxmm, fjyxfwq, dk, ssl, fjzt, fjzw, excel, jpg from sp_fsb where bh = :bh limit 1");
// "on conflict (bh)" relies on a unique constraint or index on bh. It makes insert and update one
// statement, so no prior existence check is needed.
const QString kWriteMailSql = QStringLiteral(
    "insert into sp_fsb (bh, fjyxzh, fjyxmm, fjyxfwq, dk, ssl, fjzt, fjzw, excel, jpg)"
    " values (:bh, :fjyxzh, :fjyxmm, :fjyxfwq, :dk, :ssl, :fjzt, :fjzw, :excel, :jpg)"
    " on conflict (bh) do update set fjyxzh = excluded.fjyxzh, fjyxmm = excluded.fjyxmm,"
    " fjyxfwq = excluded.fjyxfwq, dk = excluded.dk, ssl = excluded.ssl, fjzt = excluded.fjzt,"
    " fjzw = excluded.fjzw, excel = excluded.excel, jpg = excluded.jpg");
const QString kWriteSmsSql = QStringLiteral(
    "insert into sp_fsb (bh, fjyxzh, fjyxmm, fjyxfwq, fjzw) values (:bh, :fjyxzh, :fjyxmm, :fjyxfwq, :fjzw)"
    " on conflict (bh) do update set fjyxzh = excluded.fjyxzh, fjyxmm = excluded.fjyxmm,"
    " fjyxfwq = excluded.fjyxfwq, fjzw = excluded.fjzw");

} // namespace

SendChannel channelOf(const QString &bh)
{
    return bh.endsWith(QLatin1String("_fdx"), Qt::CaseInsensitive) ? SendChannel::Sms : SendChannel::Mail;
}

// Each list must match the placeholders of its channel's write statement apart from :bh, because
// write_send_settings binds exactly these names.
const QStringList &channelColumns(SendChannel channel)
{
    static const QStringList mail = {QStringLiteral("fjyxzh"), QStringLiteral("fjyxmm"), QStringLiteral("fjyxfwq"),
                                     QStringLiteral("dk"),     QStringLiteral("ssl"),    QStringLiteral("fjzt"),
                                     QStringLiteral("fjzw"),   QStringLiteral("excel"),  QStringLiteral("jpg")};
    static const QStringList sms = {QStringLiteral("fjyxzh"), QStringLiteral("fjyxmm"), QStringLiteral("fjyxfwq"),
                                    QStringLiteral("fjzw")};
    return channel == SendChannel::Sms ? sms : mail;
}

QString SendSettings::value(const QString &column) const
{
    const Member m = memberOf(column);
    return m ? this->*m : QString();
}

void SendSettings::setValue(const QString &column, const QString &text)
{
    if (const Member m = memberOf(column))
        this->*m = text;
}

QString SendSettings::password() const { return Tsp_public_cndj_frm().decrypt(fjyxmm); }

void SendSettings::setPassword(const QString &typed) { fjyxmm = Tsp_public_cndj_frm().encrypt(typed); }

// bh is set from the argument and skipped in the loop, so the result carries the requested key
// even when no row exists and the other fields stay empty.
SendSettings read_send_settings(QSqlDatabase db, const QString &bh)
{
    SendSettings s;
    s.bh = bh;
    QSqlQuery q = exec(db, kReadSql, {{"bh", bh}});
    if (q.next())
        for (const auto &[name, m] : members())
            if (name != QLatin1String("bh"))
                s.*m = q.value(name).toString();
    return s;
}

// Writes fjyxmm just as it stands, so a typed password has to go through setPassword() first.
void write_send_settings(QSqlDatabase db, const SendSettings &settings, SendChannel channel)
{
    QVariantMap params{{QStringLiteral("bh"), settings.bh}};
    for (const QString &column : channelColumns(channel)) {
        const QString v = settings.value(column);
        // A field that was never set is a null QString, which could be bound as SQL NULL; it is
        // replaced by an empty, non-null text.
        params.insert(column, v.isNull() ? QStringLiteral("") : v);
    }
    exec(db, channel == SendChannel::Sms ? kWriteSmsSql : kWriteMailSql, params);
}

} // namespace qv::messaging
