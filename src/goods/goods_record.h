#pragma once
// The goods record without a window: what the goods edit window (Tsp_spadd_frm)
// edits, as plain values, with its checks and its save.
//
// - checkGoods runs the header's checks in the window's order and refuses
//   with qv::Refusal (field: the box's object name); it rewrites the texts it
//   normalises (trimmed names, numbers in their formats, the default
//   supplier's name) in the record, also the ones before a refusal, as the
//   window shows them. The one question (a second goods of the same name)
//   goes to `ask`; a "no" ends with a Refusal of empty text.
// - writeGoods writes the goods row with its attribute columns, the customer
//   and supplier links, the further units and the picture row in one
//   transaction of a constant number of statements, whatever the number of
//   rows. The shared picture folder is the caller's, after the commit.
// - the look-ups the window makes while editing (a partner, the unit names)
//   and the statements its tabs open on.
// Nothing here holds a window or shows a message.
#include "platform/db/db.h"
#include "shell/goods_picture_store.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv::goods {

/// One customer or supplier link (sp_sp_khb / sp_sp_gysb).
struct GoodsLink {
    qint64 id = 0;       ///< the stored row; 0: not stored yet
    QString partner;     ///< khbh / gysbh
    double price = 0;    ///< spdj, in the price format
    QString unit;        ///< jydw
    QString partNumber;  ///< khlh / gyslh
    QString memo;        ///< bz
    QString czybh, czyxm; ///< who wrote it last; a new goods stamps the saving operator
    QDateTime czrq;
    bool changed = false; ///< a stored row edited since it was read
};

/// One further unit (sp_sp_dwb): snone `dwmc` = sntwo stock units.
struct GoodsUnit {
    qint64 id = 0; ///< the stored row; 0: not stored yet
    QString dwmc;
    double snone = 0, sntwo = 0; ///< in the quantity format
    bool changed = false;
};

/// One special attribute entered with the goods (a column of sp_spb).
struct GoodsAttribute {
    QString zdbh;  ///< the column, from the definitions
    QString zdmc;  ///< its title
    QString nx;    ///< its type ("数字", "日期", text)
    bool required = false;
    QString value; ///< as shown
};

/// How the goods' pictures are kept (cur_sz.sptp, cur_sz.wz).
enum class PictureStore {
    None,      ///< pictures off: no picture row is written
    Database,  ///< JPEG bytes in sp_sp_gqtb.t01..t19
    Addresses, ///< web addresses in sp_sp_gqtb.wz01..wz19
    Folder,    ///< files in the shared folder (the caller's, after the save)
};

inline constexpr int kPictureSlots = 19;

struct GoodsRecord {
    bool update = false;      ///< mode "update" (the number is fixed); else "add"
    bool drawNumber = false;  ///< "add" with automatic numbering: the number is drawn at the save
    QString spbh;             ///< Edit1
    QString spmc;             ///< Edit2
    QString storedName;       ///< "update": the name as read (a changed name is compared with the others)
    QString spgg;             ///< Edit3
    QString sptxm;            ///< Edit89
    QString spdwmc;           ///< ComboBox1
    QString spflbh, spflmc;   ///< the category chosen, Edit12
    // prices (Edit7, Edit8, Edit15, Edit16, Edit17, Edit9) and stock limits
    // (Edit6, Edit5, Edit85) as typed; empty is 0
    QString spcbj, spjj, spbj, spzdbj, sppfj, spsj;
    QString spkcxx, spkcsx, sphlkcl;
    QString mrgysbh, mrgysmc; ///< Edit86, Edit87
    QString spzk;             ///< Edit88; empty is NULL
    bool spbdz = false, spbjf = false, spty = false; ///< CheckBox2, CheckBox3, CheckBox1
    QString spms, spbz;       ///< Memo4, Memo1
    QList<GoodsAttribute> attributes;

    QList<GoodsLink> customers, suppliers; ///< in grid order
    QList<GoodsUnit> units;
    /// "update": the stored rows deleted in the tabs
    QList<qint64> removedCustomers, removedSuppliers, removedUnits;

    PictureStore pictureStore = PictureStore::None;
    bool picturesChanged = false;  ///< a picture was added or deleted since the read
    QList<QByteArray> pictures;    ///< Database: the slots' JPEG bytes (a null array: none)
    QList<int> keptPictures;       ///< Database, update: slots (1 … 19) left as stored (a picture past the bound, never read)
    QStringList addresses;         ///< Addresses: the slots' addresses
    /// The units the window offers; none: those of sp_dwb.
    std::optional<QStringList> unitChoices;
};

/// Keys of the save's questions.
namespace goodsQuestions {
inline const QString sameName = QStringLiteral("goodsOfSameName");
}

/// Answers a question (key, text): true goes on.
using GoodsAnswerer = std::function<bool(const QString &key, const QString &text)>;

/// The header's checks; see above. Throws Refusal, DbError.
void checkGoods(QSqlDatabase db, GoodsRecord &record, const GoodsAnswerer &ask);

/// The save of a checked record in one transaction; returns the goods
/// number (drawn for a new goods with automatic numbering). A failure rolls
/// everything back and throws a Refusal with the message of the part that
/// failed (the duplicate-number message when another workstation took the
/// number meanwhile; "这个商品已经被删除了,不能再修改!" for an update of a
/// goods deleted elsewhere).
QString writeGoods(QSqlDatabase db, const GoodsRecord &record);

/// checkGoods, then writeGoods.
QString saveGoods(QSqlDatabase db, GoodsRecord &record, const GoodsAnswerer &ask);

/// The stored rows' changes: each row of `rows` with an id is marked changed
/// when it differs from the row of that id in `read`; the ids of `read`
/// missing from `rows` are returned.
QList<qint64> markChanges(QList<GoodsLink> &rows, const QList<GoodsLink> &read);
QList<qint64> markChanges(QList<GoodsUnit> &rows, const QList<GoodsUnit> &read);

/// A partner by number: its name and whether it is disabled.
struct Partner {
    QString name;
    bool disabled = false;
};
std::optional<Partner> findPartner(QSqlDatabase db, const QString &wldwbh);

/// The unit names of sp_dwb in order. Throws DbError.
QStringList unitNames(QSqlDatabase db);

/// The statements the window's tabs open on (parameter :spbh): the links with
/// the partner's name (khmc / gysmc), the further units; and the picture row.
QString linksStatement(bool customer);
QString unitsStatement();
/// The name suggestions of the name box (parameter :pattern, literal).
QString nameSuggestionsStatement();
/// An empty result over sp_spb (the window's own when its opener gives none).
QString emptyGoodsStatement();

/// The picture row of a goods: the pictures (read under their bound, see
/// qv::StoredPicture) and the addresses of the 19 slots (empty where
/// there is none); nullopt without a row. Throws DbError.
struct GoodsPictureRow {
    QList<StoredPicture> pictures;
    QStringList addresses;
};
std::optional<GoodsPictureRow> readPictureRow(QSqlDatabase db, const QString &spbh);

} // namespace qv::goods
