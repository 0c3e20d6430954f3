#pragma once
// The bound of a goods picture and the one way stored pictures are read.
//
// A picture is at most kMaxPictureBytes, the bound of a download, wherever it
// comes from. Pictures kept in the database (sp_sp_gqtb.t01 … t19) are read
// only through storedPictureColumns: a picture past the bound is not sent by
// the server at all (its length is read from the value's header), and its
// slot reads as TooLarge, which the boxes show as "无图". The save refuses a
// picture past the bound, and so does the database (a trigger on the
// picture columns, db/1012_goods_picture_bound.sql).
#include "platform/net/net.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

namespace qv {

/// The largest picture the program takes, in bytes (20 MiB): the bound of a
/// download, so a picture fits wherever it may come from.
inline constexpr qint64 kMaxPictureBytes = net::kMaxBodyBytes;

/// A stored picture of a goods.
struct StoredPicture {
    enum State {
        Empty,    ///< no picture in the slot
        TooLarge, ///< one past kMaxPictureBytes: not fetched
        Held      ///< `bytes` hold it
    };
    State state = Empty;
    QByteArray bytes;
};

/// The select list that reads the picture slots `which` (1 … 19) of sp_sp_gqtb
/// under the bound: per slot tNN, the picture when it is within :maxbytes
/// (else NULL), and nNN, its length. Bind :maxbytes to kMaxPictureBytes.
QString storedPictureColumns(const QList<int> &which);
/// Slot `slot` of a row read with storedPictureColumns.
StoredPicture storedPictureOf(const QSqlQuery &q, int slot);
/// Reads the slots `which` of a goods in one statement; an empty list when the
/// goods has no picture row. Throws DbError.
QList<StoredPicture> read_stored_pictures(QSqlDatabase db, const QString &spbh, const QList<int> &which);

/// The refusal of a chosen picture file past the bound (the limit named).
QString pictureTooLargeText();
/// The refusal of a save holding a picture past the bound.
QString pictureTooLargeToSaveText();

} // namespace qv
