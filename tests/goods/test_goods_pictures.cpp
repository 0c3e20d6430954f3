// Goods pictures: from the database, from web addresses (a local HTTP server),
// from the shared folder; the cache; the operator's add/delete questions.
#include "goods_fixture.h"

#include "goods/goods_record.h"
#include "goods/sp_gqt.h"
#include "goods/sp_sp.h"
#include "goods/sp_sp01.h"
#include "platform/db/refusal.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_user.h"
#include "support/desktop_sink.h"
#include "support/fake_servers.h"
#include "support/jpeg_pictures.h"
#include "support/peak_memory.h"
#include "platform/net/net.h"
#include "platform/picture/picture_bound.h"
#include "shell/cur_sz.h"
#include "shell/sp_grid_public.h"
#include "support/sheets.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <ctime>
#include <zlib.h>

namespace {

/// Runs the event loop until `done` or `ms` passed (the default a bound for a
/// loaded machine, reached only when the awaited never comes).
bool waitFor(const std::function<bool()> &done, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

/// A picture that announces w × h but carries the data of a small one: a
/// few hundred bytes that decode, at their own size, into w × h × 4 bytes.
QByteArray announcingJpeg(QByteArray small, int w, int h)
{
    const qsizetype sof = small.indexOf("\xFF\xC0"); // SOF0: marker, length, precision, height, width
    if (sof < 0)
        return {};
    small[sof + 5] = char(h >> 8), small[sof + 6] = char(h & 0xFF);
    small[sof + 7] = char(w >> 8), small[sof + 8] = char(w & 0xFF);
    return small;
}

} // namespace

class GoodsPictures : public GoodsFixture {};

TEST_F(GoodsPictures, DownloadShowsThePictureAndDropsALateOne)
{
    qvtest::FakeHttp http;
    http.setFile(QStringLiteral("ok.jpg"), jpeg(30, 20));
    http.setFile(QStringLiteral("text"), "not a picture");
    qv::PicturePanel panel(QStringLiteral("Panel11"), QStringLiteral("Image11"));
    panel.resize(100, 71);

    Ttpthread::create(false, panel.image(), http.url(QStringLiteral("redirect")));
    EXPECT_EQ(panel.caption(), QStringLiteral("正在加载图片"));
    ASSERT_TRUE(waitFor([&] { return !panel.image()->isEmpty(); }));
    EXPECT_EQ(panel.image()->image().size(), QSize(30, 20));
    EXPECT_EQ(panel.caption(), QString());
    EXPECT_EQ(panel.toolTip(), QStringLiteral("单击查看清晰图片"));

    // A body that is no JPEG ends as a failure, not as an endless "loading".
    Ttpthread::create(false, panel.image(), http.url(QStringLiteral("text")));
    ASSERT_TRUE(waitFor([&] { return panel.caption() == QStringLiteral("加载图片失败"); }));

    // The box moved on to another goods (empty address) before the download ended.
    Ttpthread::create(false, panel.image(), http.url(QStringLiteral("ok.jpg")));
    Ttpthread::create(false, panel.image(), QString());
    EXPECT_EQ(panel.caption(), QStringLiteral("无图"));
    waitFor([] { return false; }, 300); // let the first download arrive
    EXPECT_TRUE(panel.image()->isEmpty());
    EXPECT_EQ(panel.caption(), QStringLiteral("无图"));
}

// A picture address whose server never ends its answer, or announces more
// than a picture can be, or trickles for ever: each download ends at its
// bound, fails as a failed download does (the picture box says so), and the
// process holds no more than the bound while it runs. The SMS gateway's form
// POST gets the same bounds.
TEST_F(GoodsPictures, DownloadsStopAtTheirBoundsOfSizeAndTime)
{
    qvtest::FakeHttp http;
    const QByteArray noise(1 << 16, 'x');
    http.setStream(QStringLiteral("endless.jpg"), noise);
    http.setStream(QStringLiteral("announced.jpg"), noise, 0, qint64(100) << 20);
    http.setStream(QStringLiteral("trickle.jpg"), "x", 100);
    http.setStream(QStringLiteral("gateway"), noise);
    const QString tooLarge = QStringLiteral("收到的内容超过了20 MB的上限,已停止接收");
    EXPECT_EQ(qv::net::kMaxBodyBytes, qint64(20) << 20);
    EXPECT_EQ(qv::net::kTotalTimeSeconds, 60);

    struct Case {
        const char *name;
        std::function<QString()> run; ///< the failure's reason
        QString error;
    };
    qv::PicturePanel panel(QStringLiteral("Panel11"), QStringLiteral("Image11"));
    panel.resize(100, 71);
    const std::vector<Case> cases = {
        {"endless, through the goods view's picture box",
         [&] {
             Ttpthread::create(false, panel.image(), http.url(QStringLiteral("endless.jpg")));
             EXPECT_TRUE(waitFor([&] { return panel.caption() == QStringLiteral("加载图片失败"); }));
             EXPECT_TRUE(panel.image()->isEmpty());
             QString error;
             qv::httpGet(http.url(QStringLiteral("endless.jpg")), &error);
             return error;
         },
         tooLarge},
        {"announced past the bound",
         [&] {
             QString error;
             EXPECT_TRUE(qv::httpGet(http.url(QStringLiteral("announced.jpg")), &error).isEmpty());
             return error;
         },
         tooLarge},
        {"a byte every tenth of a second, for ever (a bound of 1 s)",
         [&] {
             QString error;
             QElapsedTimer t;
             t.start();
             EXPECT_TRUE(qv::httpGet(http.url(QStringLiteral("trickle.jpg")), &error, 16000, {qv::net::kMaxBodyBytes, 1})
                             .isEmpty());
             EXPECT_LT(t.elapsed(), 10000);
             return error;
         },
         QStringLiteral("请求超过1秒仍未完成,已停止")},
        {"the gateway's form POST answered endlessly",
         [&] {
             const qv::net::HttpReply reply = qv::net::httpPostForm(http.url(QStringLiteral("gateway")), {{"a", "1"}});
             EXPECT_FALSE(reply.ok);
             EXPECT_TRUE(reply.body.isEmpty());
             return reply.error;
         },
         tooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::PeakMemory peak;
        ASSERT_TRUE(peak.reset());
        EXPECT_EQ(c.run(), c.error);
        EXPECT_LT(peak.growthMb(), qvtest::peakBoundMb(200));
    }
    // a picture within the bounds still arrives
    http.setFile(QStringLiteral("ok.jpg"), jpeg(30, 20));
    QString error;
    EXPECT_FALSE(qv::httpGet(http.url(QStringLiteral("ok.jpg")), &error).isEmpty());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

TEST_F(GoodsPictures, CacheFollowsTheStorageSetting)
{
    qvtest::FakeHttp http;
    http.setFile(QStringLiteral("p.jpg"), jpeg());
    const QString cache = qv::picture_cache_dir();
    qv::reset_picture_cache(1);
    EXPECT_TRUE(qv::cache_goods_picture(QStringLiteral("NOROW"))) << "no picture is no error";
    EXPECT_FALSE(QFileInfo::exists(cache + QStringLiteral("/NOROW.jpg")));

    qv::exec(db(), QStringLiteral("insert into sp_sp_gqtb (spbh, t01, wz01) values ('A1', :t, :u)"),
             {{"t", jpeg(5, 5)}, {"u", http.url(QStringLiteral("p.jpg"))}});
    EXPECT_TRUE(qv::cache_goods_picture(QStringLiteral("A1")));
    EXPECT_EQ(QFileInfo(cache + QStringLiteral("/A1.jpg")).size(), jpeg(5, 5).size());

    cur_sz.wz = 1;
    qv::reset_picture_cache(1);
    // The download blocks this thread; the server answers from a thread of its own.
    EXPECT_TRUE(qv::cache_goods_picture(QStringLiteral("A1")));
    EXPECT_EQ(QFileInfo(cache + QStringLiteral("/A1.jpg")).size(), jpeg().size());

    cur_sz.wz = 2;
    qv::reset_picture_cache(0);
    EXPECT_FALSE(QDir(cache).exists());
    EXPECT_FALSE(qv::cache_goods_picture(QStringLiteral("../A1"))) << "never a path outside the cache";
}

TEST_F(GoodsPictures, SharedFolderIsWrittenAfterTheSaveAndReadByTheLoad)
{
    cur_sz.wz = 2;
    const QString file = writeFile(QStringLiteral("p.jpg"), jpeg());
    qv::pictureOpenChooser = [file](QWidget *) { return file; };
    open(QStringLiteral("add"));
    fillHeader();
    win->addPicture(1);
    win->addPicture(5);
    rec().answers = {false};
    win->SpeedButton1Click();
    const QString dir = cur_sz.lj + QStringLiteral("sp_picture/SP0001/");
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("SP0001-01.jpg")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("SP0001-05.jpg")));
    EXPECT_EQ(count(QStringLiteral("sp_sp_gqtb")), 0);

    open(QStringLiteral("update"), goodsRows(QStringLiteral("SP0001")));
    EXPECT_FALSE(win->slotImage(5)->isEmpty());
    EXPECT_EQ(win->picturePanels[2]->caption(), QStringLiteral("无图"));
    rec().clear();
    rec().answers = {true};
    win->deletePicture(5);
    win->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("真的要删除这张图吗?")});
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("SP0001-05.jpg")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("SP0001-01.jpg")));
    EXPECT_EQ(qv::shared_picture_file(QStringLiteral(".."), QStringLiteral("..-01")), QString());
}

TEST_F(GoodsPictures, AddressesAreStoredAndRewrittenOnEverySave)
{
    cur_sz.wz = 1;
    open(QStringLiteral("add"));
    EXPECT_FALSE(win->Panel55->isHidden());
    EXPECT_TRUE(win->Panel111->isHidden());
    fillHeader();
    win->urls[0]->setText(QStringLiteral("http://x/1.jpg"));
    win->urls[18]->setText(QStringLiteral("http://x/19.jpg"));
    rec().answers = {false};
    win->SpeedButton1Click();
    EXPECT_EQ(value(QStringLiteral("select wz01 || wz19 from sp_sp_gqtb where spbh = 'SP0001'")),
              QStringLiteral("http://x/1.jpghttp://x/19.jpg"));
    qv::execScript(db(), QStringLiteral("delete from sp_sp_gqtb"));
    open(QStringLiteral("update"), goodsRows(QStringLiteral("SP0001")));
    EXPECT_EQ(win->urls[0]->text(), QString()) << "no row: empty addresses";
    win->urls[1]->setText(QStringLiteral("http://x/2.jpg"));
    win->SpeedButton1Click();
    EXPECT_EQ(value(QStringLiteral("select wz02 from sp_sp_gqtb where spbh = 'SP0001'")), QStringLiteral("http://x/2.jpg"));
}

// A goods picture address is stored as the shared login may store any: a
// double click in the edit window hands the desktop a web page's address or
// nothing, as the goods list does.
TEST_F(GoodsPictures, AStoredAddressOpensOnlyAsAWebPage)
{
    cur_sz.wz = 1;
    const qsizetype cases = std::size(kStoredAddressCases);
    ASSERT_LE(cases, 19);
    qv::execScript(db(), QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('SP0001', '可乐', '个');"
                                        "insert into sp_sp_gqtb (spbh) values ('SP0001')"));
    for (qsizetype i = 0; i < cases; ++i)
        qv::exec(db(), QStringLiteral("update sp_sp_gqtb set wz%1 = :a").arg(i + 1, 2, 10, QLatin1Char('0')),
                 {{"a", QString::fromLatin1(kStoredAddressCases[i].stored)}});
    qvtest::DesktopSink desktop(storedAddressSchemes());
    for (const char *mode : {"update", "look"}) {
        SCOPED_TRACE(mode);
        desktop.urls.clear();
        open(QString::fromLatin1(mode), goodsRows(QStringLiteral("SP0001")));
        for (qsizetype i = 0; i < cases; ++i) {
            ASSERT_EQ(win->urls[i]->text(), QString::fromLatin1(kStoredAddressCases[i].stored));
            QTest::mouseDClick(win->urls[i], Qt::LeftButton);
        }
        EXPECT_EQ(addressTexts(desktop.urls), storedAddressesOpened());
    }
}

TEST_F(GoodsPictures, ChoosingAPictureChecksTypeAndSize)
{
    QString file;
    qv::pictureOpenChooser = [&file](QWidget *) { return file; };
    qv::PicturePanel panel(QStringLiteral("Panel12"), QStringLiteral("Image12"));
    panel.resize(200, 200);
    // The extension decides, whatever the name carries before it.
    for (const char *name : {"a.png", "a.jpg.png"}) {
        file = writeFile(QString::fromLatin1(name), jpeg());
        EXPECT_FALSE(qv::choose_picture(panel.image())) << name;
    }
    EXPECT_TRUE(panel.image()->isEmpty());
    QByteArray big = jpeg(1000, 500);
    big.append(QByteArray(204801 - big.size(), '\0')); // trailing bytes after the JPEG end
    file = writeFile(QStringLiteral("big.jpg"), big);
    rec().answers = {false};
    EXPECT_FALSE(qv::choose_picture(panel.image()));
    cur_sz.wz = 2;
    EXPECT_TRUE(qv::choose_picture(panel.image()));
    EXPECT_EQ(rec().texts(),
              (QStringList{
                  QStringLiteral("请选择JPG或JPEG图!"), QStringLiteral("请选择JPG或JPEG图!"),
                  QStringLiteral("保存到数据库的图片超过了200KB,太大会变慢,建议图片控制在100KB以下,真的要添加吗?")}));
    // 1000 x 500 in a 200 x 200 box: 200 x 100, centred vertically.
    EXPECT_EQ(panel.image()->geometry(), QRect(0, 50, 200, 100));
    rec().clear();
    rec().answers = {true};
    EXPECT_TRUE(qv::clear_picture(panel.image()));
    EXPECT_FALSE(qv::clear_picture(panel.image()));
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("真的要删除这张图吗?"), QStringLiteral("没有图片可以删除!")}));
}

TEST_F(GoodsPictures, PicturesOffHidesEveryPictureControl)
{
    cur_sz.sptp = 0;
    open(QStringLiteral("add"));
    EXPECT_FALSE(win->Ribsetpage->isTabVisible(win->Ribsetpage->indexOf(win->TabSheet3)));
    EXPECT_TRUE(win->GroupBox1->isHidden());
    fillHeader();
    rec().answers = {false};
    win->SpeedButton1Click();
    EXPECT_EQ(count(QStringLiteral("sp_sp_gqtb")), 0);
}

TEST_F(GoodsPictures, HdViewerDownloadsThePageOfTheAddressesAsTyped)
{
    cur_sz.wz = 1;
    qvtest::FakeHttp http;
    http.setFile(QStringLiteral("ok.jpg"), jpeg(40, 30));
    open(QStringLiteral("add"));
    win->Edit1->setText(QStringLiteral("N1"));
    win->urls[1]->setText(http.url(QStringLiteral("ok.jpg"))); // HD picture 1 (slot 02)
    win->urls[8]->setText(http.url(QStringLiteral("ok.jpg"))); // HD picture 8, second page
    bool shown = false;
    rec().onModal = [&](QDialog *d) {
        auto *v = qobject_cast<Tsp_gqt_frm *>(d);
        EXPECT_NE(v, nullptr);
        EXPECT_TRUE(waitFor([v] { return !v->thumbnails[0]->image()->isEmpty(); }));
        EXPECT_EQ(v->thumbnails[1]->caption(), QStringLiteral("无图"));
        EXPECT_TRUE(v->thumbnails[7]->image()->isEmpty()) << "the second page loads only when shown";
        v->thumbnailHover(0);
        EXPECT_EQ(v->Image88->image().size(), QSize(40, 30));
        EXPECT_EQ(v->ScrollBox88->toolTip(), QStringLiteral("N1-02"));
        shown = true;
        return 0;
    };
    win->showHdViewer(0);
    EXPECT_TRUE(shown);
    delete sp_gqt_frm;
    sp_gqt_frm = nullptr;
}

// The edit window's empty slots read "无图": all nineteen in a new goods, a
// slot whose picture was deleted, the empty slots of a goods read back; a
// slot holding a picture reads nothing. Pictures in the database and in the
// shared folder alike.
TEST_F(GoodsPictures, EveryEmptySlotReadsNoPicture)
{
    const QString file = writeFile(QStringLiteral("p.jpg"), jpeg());
    qv::pictureOpenChooser = [file](QWidget *) { return file; };
    auto captions = [this] {
        QString out;
        for (qv::PicturePanel *p : win->picturePanels)
            out += p->caption() == QStringLiteral("无图") ? QLatin1Char('-') : p->caption().isEmpty() ? QLatin1Char('P') : QLatin1Char('?');
        return out;
    };
    for (int wz : {0, 2}) {
        SCOPED_TRACE(wz);
        cur_sz.wz = wz;
        open(QStringLiteral("add"));
        ASSERT_EQ(win->picturePanels.size(), 19);
        EXPECT_EQ(captions(), QString(19, QLatin1Char('-')));
        win->addPicture(1);
        win->addPicture(5);
        EXPECT_EQ(captions(), QStringLiteral("P---P--------------"));
        rec().answers = {true};
        win->deletePicture(5);
        EXPECT_EQ(captions(), QStringLiteral("P------------------"));
        win->addPicture(19);
        fillHeader(QStringLiteral("可乐%1").arg(wz));
        rec().answers = {false}; // no further goods
        win->SpeedButton1Click();
        const QString spbh = value(QStringLiteral("select spbh from sp_spb order by id desc limit 1")).toString();
        open(QStringLiteral("update"), goodsRows(spbh));
        EXPECT_EQ(win->Edit1->text(), spbh);
        EXPECT_EQ(captions(), QStringLiteral("P-----------------P"));
    }
}

// --- bounds ------------------------------------------------------------------------------------

// Boxes that move on before their downloads end: a download nobody waits for
// is never decoded (here a picture that would take 64 MB at its own size),
// one still queued when its box moved on is never sent, one under way is cut
// off (an endless answer: not cut off, it would hold its worker past the
// wait), and each box shows the picture it waits for now.
TEST_F(GoodsPictures, ADownloadNoBoxWaitsForIsNeverDecoded)
{
    qvtest::FakeHttp http;
    http.setFile(QStringLiteral("large.jpg"), announcingJpeg(jpeg(16, 16), 4000, 4000));
    http.setFile(QStringLiteral("ok.jpg"), jpeg(30, 20));
    http.setStream(QStringLiteral("slow.jpg"), announcingJpeg(jpeg(16, 16), 4000, 4000), 20);
    std::vector<std::unique_ptr<qv::PicturePanel>> panels;
    for (int i = 0; i < 4; ++i) {
        panels.push_back(std::make_unique<qv::PicturePanel>(QStringLiteral("Panel1%1").arg(i), QStringLiteral("Image1%1").arg(i)));
        panels.back()->resize(100, 71);
    }
    qvtest::PeakMemory peak;
    ASSERT_TRUE(peak.reset());
    const qint64 decoded = qv::picturesDecoded();
    std::vector<Ttpthread *> queued; // their turn comes after their boxes moved on
    for (auto &p : panels)
        queued.push_back(Ttpthread::create(true, p->image(), http.url(QStringLiteral("large.jpg"))));
    for (auto &p : panels)
        Ttpthread::create(false, p->image(), http.url(QStringLiteral("slow.jpg")));
    auto asked = [&http](const QByteArray &path) {
        int n = 0;
        for (const qvtest::HttpRecord &r : http.requests())
            n += r.path == path;
        return n;
    };
    ASSERT_TRUE(waitFor([&] { return asked("/slow.jpg") >= 3; })) << "the workers' downloads under way";
    for (auto &p : panels)
        Ttpthread::create(false, p->image(), http.url(QStringLiteral("ok.jpg"))); // the boxes move on
    for (Ttpthread *t : queued)
        t->start();
    ASSERT_TRUE(waitFor([&] {
        for (auto &p : panels)
            if (p->image()->isEmpty())
                return false;
        return true;
    }));
    waitFor([] { return false; }, 300); // anything late would arrive now
    for (auto &p : panels) {
        EXPECT_EQ(p->image()->pictureSize(), QSize(30, 20));
        EXPECT_EQ(p->caption(), QString());
    }
    EXPECT_EQ(asked("/large.jpg"), 0) << "a download whose box moved on before its turn is not sent";
    EXPECT_EQ(asked("/ok.jpg"), 4);
    EXPECT_EQ(qv::picturesDecoded() - decoded, 4) << "only the pictures the boxes wait for";
    EXPECT_LT(peak.growthMb(), qvtest::peakBoundMb(32));
}

namespace {

/// The 20 MiB bound, and a JPEG of 64 × 64 padded with zeros to `size` bytes.
constexpr qint64 kBound = qint64(20) << 20;

} // namespace

// A picture file is at most 20 MB: one byte more is refused before it is
// read, with the limit named, and the box stays as it was; one of exactly
// 20 MB is taken (and decoded no larger than its box).
TEST_F(GoodsPictures, AChosenFileIsBoundedFromBothSides)
{
    const QByteArray picture = jpeg(64, 64);
    auto padded = [&](const QString &name, qint64 size) {
        const QString path = writeFile(name, picture);
        QFile f(path);
        EXPECT_TRUE(f.resize(size)); // the tail reads as zeros, as the operator's file did
        return path;
    };
    QString file;
    qv::pictureOpenChooser = [&file](QWidget *) { return file; };
    qv::PicturePanel panel(QStringLiteral("Panel12"), QStringLiteral("Image12"));
    panel.resize(100, 71);
    struct Case {
        const char *name;
        int wz;
        qint64 size;
        QList<bool> answers;
        bool taken;
        QStringList texts;
    };
    const QString question =
        QStringLiteral("保存到数据库的图片超过了200KB,太大会变慢,建议图片控制在100KB以下,真的要添加吗?");
    const QString refused = QStringLiteral("这个图片文件超过了20 MB的上限,不能添加!");
    const Case cases[] = {
        {"one byte past the bound, pictures in the database", 0, kBound + 1, {true}, false, {refused}},
        {"one byte past the bound, pictures in the shared folder", 2, kBound + 1, {}, false, {refused}},
        {"a large file (200 MB)", 0, qint64(200) << 20, {true}, false, {refused}},
        {"exactly the bound, pictures in the database", 0, kBound, {true}, true, {question}},
        {"exactly the bound, pictures in the shared folder", 2, kBound, {}, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cur_sz.wz = c.wz;
        panel.image()->clearPicture();
        file = padded(QStringLiteral("p.jpg"), c.size);
        rec().clear();
        rec().answers = c.answers;
        qvtest::PeakMemory peak;
        ASSERT_TRUE(peak.reset());
        EXPECT_EQ(qv::choose_picture(panel.image()), c.taken);
        const double grown = peak.growthMb();
        EXPECT_EQ(rec().texts(), c.texts);
        EXPECT_EQ(panel.image()->isEmpty(), !c.taken);
        if (c.taken) {
            EXPECT_EQ(panel.image()->pictureSize(), QSize(64, 64));
            EXPECT_EQ(panel.image()->jpegBytes().size(), c.size) << "stored as chosen";
        } else {
            EXPECT_LT(grown, qvtest::peakBoundMb(4)) << "nothing of the file read";
        }
        QFile::remove(file);
    }

    // through the goods edit window (添加 → 是 → 确定): the file past the
    // bound leaves its slot empty, the one at the bound is stored as it was
    cur_sz.wz = 0;
    open(QStringLiteral("add"));
    fillHeader();
    file = padded(QStringLiteral("over.jpg"), kBound + 1);
    rec().clear();
    win->addPicture(1);
    file = padded(QStringLiteral("edge.jpg"), kBound);
    rec().answers = {true, false}; // the 200KB question; no further goods
    win->addPicture(2);
    win->SpeedButton1Click();
    EXPECT_EQ(rec().texts().value(0), refused);
    EXPECT_EQ(value(QStringLiteral("select coalesce(octet_length(t01), -1) || ' ' || octet_length(t02) from sp_sp_gqtb"))
                  .toString(),
              QStringLiteral("-1 %1").arg(kBound));
}

// A picture is at most 20 MB in the database too. The save refuses one
// larger, and so does the database itself; an older row holding one larger
// (stored before the bound, or by the shared login) is never fetched: every
// reader shows its slot as "无图", and costs no memory for it. A picture of
// exactly 20 MB is stored and shown.
TEST_F(GoodsPictures, StoredPicturesAreBoundedFromBothSides)
{
    cur_sz.wz = 0;
    const QByteArray picture = jpeg(64, 64);
    qv::execScript(db(), QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values"
                                        " ('BIG', '大图', '个'), ('EDGE', '边界', '个')"));
    const QString pad = QStringLiteral(":j || decode(repeat('00', :n), 'hex')");
    // the database refuses a picture past the bound, in any slot, from any statement
    qv::execScript(db(), QStringLiteral("insert into sp_sp_gqtb (spbh) values ('BIG')"));
    for (const char *sql : {"insert into sp_sp_gqtb (spbh, t07) values ('EDGE', %1)",
                            "update sp_sp_gqtb set t01 = %1 where spbh = 'BIG'"}) {
        try {
            qv::exec(db(), QString::fromLatin1(sql).arg(pad), {{"j", picture}, {"n", kBound + 1 - picture.size()}});
            ADD_FAILURE() << sql << " was taken";
        } catch (const qv::DbError &e) {
            EXPECT_TRUE(e.message.contains(QStringLiteral("商品图片超过了20 MB的上限,不能保存!"))) << e.message.toStdString();
        }
    }
    // a row written before the bound, as the shared login may still write it:
    // its default picture and the first of its page past the bound
    qv::execScript(db(), QStringLiteral("alter table sp_sp_gqtb disable trigger user"));
    qv::exec(db(), QStringLiteral("update sp_sp_gqtb set t01 = %1, t03 = :j where spbh = 'BIG'").arg(pad),
             {{"j", picture}, {"n", kBound + 1 - picture.size()}});
    qv::execScript(db(), QStringLiteral("update sp_sp_gqtb set t02 = t01 where spbh = 'BIG';"
                                        "alter table sp_sp_gqtb enable trigger user"));
    qv::exec(db(), QStringLiteral("insert into sp_sp_gqtb (spbh, t01, t02) values ('EDGE', %1, :j)").arg(pad),
             {{"j", picture}, {"n", kBound - picture.size()}});
    // its other columns are still saved
    qv::execScript(db(), QStringLiteral("update sp_sp_gqtb set wz05 = 'http://x/5.jpg' where spbh = 'BIG'"));

    struct Reader {
        const char *name;
        std::function<QString(const QString &spbh)> read; ///< what slots 01, 02, 03 show: P picture, - 无图, . empty
        const char *big, *edge;
    };
    auto shown = [](qv::PictureImage *image) {
        return !image->isEmpty() ? QLatin1Char('P')
               : qv::panelOf(image) && qv::panelOf(image)->caption() == QStringLiteral("无图") ? QLatin1Char('-')
                                                                                              : QLatin1Char('.');
    };
    const Reader readers[] = {
        {"the goods view beside document lines, 高清图 on screen",
         [&](const QString &spbh) {
             Tsp_sp01_frm panel;
             panel.show();
             panel.PageControl1->setCurrentWidget(panel.TabSheet2);
             panel.setGoods(spbh);
             return QString(shown(panel.slotImage(1))) + shown(panel.slotImage(2)) + shown(panel.slotImage(3));
         },
         "--P", "PP."},
        {"the goods edit window",
         [&](const QString &spbh) {
             open(QStringLiteral("update"), goodsRows(spbh));
             QString out = QString(shown(win->slotImage(1))) + shown(win->slotImage(2)) + shown(win->slotImage(3));
             delete win;
             win = nullptr;
             return out;
         },
         "--P", "PP-"},
        {"the export's picture cache",
         [&](const QString &spbh) {
             qv::reset_picture_cache(1);
             EXPECT_TRUE(qv::cache_goods_picture(spbh));
             const QString file = qv::picture_cache_dir() + QLatin1Char('/') + spbh + QStringLiteral(".jpg");
             return QString(QFileInfo(file).size() == kBound ? QLatin1Char('P') : QFileInfo::exists(file) ? QLatin1Char('?') : QLatin1Char('-'));
         },
         "-", "P"},
    };
    for (const Reader &r : readers) {
        SCOPED_TRACE(r.name);
        qvtest::PeakMemory peak;
        ASSERT_TRUE(peak.reset());
        const QString big = r.read(QStringLiteral("BIG"));
        EXPECT_LT(peak.growthMb(), qvtest::peakBoundMb(16)) << "nothing of the large pictures fetched (20 MB each)";
        EXPECT_EQ(big, QString::fromLatin1(r.big));
        EXPECT_EQ(r.read(QStringLiteral("EDGE")), QString::fromLatin1(r.edge));
    }

    // the edit window saves the pictures it holds and leaves the two it never
    // read as they are stored
    const QByteArray added = jpeg(32, 32);
    const QString file = writeFile(QStringLiteral("added.jpg"), added);
    qv::pictureOpenChooser = [file](QWidget *) { return file; };
    open(QStringLiteral("update"), goodsRows(QStringLiteral("BIG")));
    rec().clear();
    win->addPicture(4);
    win->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList());
    EXPECT_EQ(value(QStringLiteral("select concat_ws(' ', octet_length(t01), octet_length(t02), octet_length(t03),"
                                   " octet_length(t04)) from sp_sp_gqtb where spbh = 'BIG'"))
                  .toString(),
              QStringLiteral("%1 %1 %2 %3").arg(kBound + 1).arg(picture.size()).arg(added.size()));

    // the save refuses a picture past the bound before it writes anything
    qv::goods::GoodsRecord record;
    record.spbh = QStringLiteral("NEW");
    record.spmc = QStringLiteral("新品");
    record.spdwmc = QStringLiteral("个");
    record.pictureStore = qv::goods::PictureStore::Database;
    record.pictures = {QByteArray(), picture + QByteArray(kBound + 1 - picture.size(), '\0')};
    try {
        qv::goods::writeGoods(db(), record);
        ADD_FAILURE() << "saved";
    } catch (const qv::Refusal &e) {
        EXPECT_EQ(e.text, QStringLiteral("商品图片超过了20 MB的上限,不能保存!"));
    }
    EXPECT_EQ(count(QStringLiteral("sp_spb where spbh = 'NEW'")), 0);
    // (a picture of exactly the bound is saved: the edit window's test below saves one)
}

// The goods list with 高清图 on screen, clicked through eight goods whose
// seven pictures each are addresses of pictures of 1 500 × 1 500 (9 MB at
// their own size): the clicks cost a bounded peak, the last goods' pictures
// arrive, each decoded no larger than its box.
TEST_F(GoodsPictures, ClickingThroughTheGoodsListStaysBounded)
{
    cur_sz.wz = 1;
    cur_user.czybh = QStringLiteral("00000");
    login();
    qvtest::FakeHttp http;
    const QByteArray large = announcingJpeg(jpeg(16, 16), 1500, 1500);
    const int goods = 8;
    for (int g = 1; g <= goods; ++g)
        for (int slot = 1; slot <= 7; ++slot)
            http.setFile(QStringLiteral("g%1-%2.jpg").arg(g).arg(slot), large);
    qv::execScript(db(), QStringLiteral(
        "insert into sp_spb (spbh, spmc, spdwmc) select 'P' || g, '商品' || g, '个' from generate_series(1, 8) g"));
    qv::exec(db(), QStringLiteral(
                 " insert into sp_sp_gqtb (spbh, wz01, wz02, wz03, wz04, wz05, wz06, wz07)"
                 " select 'P' || g, :u || 'g' || g || '-1.jpg', :u || 'g' || g || '-2.jpg', :u || 'g' || g || '-3.jpg',"
                 " :u || 'g' || g || '-4.jpg', :u || 'g' || g || '-5.jpg', :u || 'g' || g || '-6.jpg',"
                 " :u || 'g' || g || '-7.jpg' from generate_series(1, 8) g"),
             {{"u", http.url()}});
    Tsp_sp_frm list;
    list.show();
    qv::goods::GoodsListDetail *d = list.detail;
    d->Ribsetpage->setCurrentWidget(d->TabSheet3);
    auto click = [&](const QString &spbh) {
        ASSERT_TRUE(list.ADOQuery1.locate(QStringLiteral("spbh"), {spbh}));
        const QModelIndex cell = list.DBGridEh1->model()->index(list.ADOQuery1.currentRow(), 1);
        QTest::mouseClick(list.DBGridEh1->viewport(), Qt::LeftButton, {}, list.DBGridEh1->visualRect(cell).center());
    };
    qvtest::PeakMemory peak;
    ASSERT_TRUE(peak.reset());
    for (int g = 1; g <= goods; ++g)
        click(QStringLiteral("P%1").arg(g));
    ASSERT_TRUE(waitFor([&] {
        for (int slot = 1; slot <= 7; ++slot)
            if (d->slotImage(slot)->isEmpty())
                return false;
        return true;
    }));
    waitFor([] { return false; }, 300); // anything late would arrive now
    EXPECT_LT(peak.growthMb(), qvtest::peakBoundMb(64));
    for (int slot = 1; slot <= 7; ++slot) {
        SCOPED_TRACE(slot);
        qv::PictureImage *image = d->slotImage(slot);
        EXPECT_EQ(qv::panelOf(image)->toolTip(), QStringLiteral("单击查看清晰图片"));
        EXPECT_EQ(image->pictureSize(), QSize(1500, 1500));
        const QSize box = qv::panelOf(image)->size();
        EXPECT_TRUE(image->image().width() <= box.width() && image->image().height() <= box.height())
            << image->image().width() << " x " << image->image().height() << " in " << box.width() << " x " << box.height();
    }
}

// --- what a decode would hold --------------------------------------------------------------------

namespace {

/// A JPEG from the image writer (sequential or progressive, 4:2:0), its
/// frame patched to declare w × h, and its first component's sampling to
/// `lumaSampling` when given (0x11: 4:4:4). The scans still hold 16 × 16.
QByteArray craftedJpeg(bool progressive, int w, int h, int lumaSampling = 0)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray out = qvtest::encodeJpeg(img, progressive, 90);
    if (out.isEmpty())
        return {};
    const qsizetype sof = out.indexOf(progressive ? "\xFF\xC2" : "\xFF\xC0");
    if (sof < 0 || quint8(out.at(sof + 11)) != 0x22) // the writer's 4:2:0
        return {};
    out[sof + 5] = char(h >> 8), out[sof + 6] = char(h & 0xFF);
    out[sof + 7] = char(w >> 8), out[sof + 8] = char(w & 0xFF);
    if (lumaSampling)
        out[sof + 11] = char(lumaSampling);
    return out;
}

void putBe32(QByteArray &b, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char(v >> shift & 0xFF));
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray c;
    putBe32(c, quint32(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    c += body;
    putBe32(c, quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
    return c;
}

/// A whole 1-bit grey PNG of w × h, every pixel black: its rows (a filter
/// byte and w / 8 bytes each) deflated, about a thousandth of their size.
QByteArray blackPng(int w, int h)
{
    QByteArray ihdr;
    putBe32(ihdr, quint32(w));
    putBe32(ihdr, quint32(h));
    ihdr += QByteArray("\x01\x00\x00\x00\x00", 5); // depth 1, grey, deflate, no filter, no interlace
    z_stream z{};
    deflateInit(&z, 9);
    const QByteArray row(1 + (w + 7) / 8, '\0');
    QByteArray idat;
    QByteArray chunk(1 << 16, '\0');
    for (int y = 0; y < h; ++y) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        z.avail_in = uInt(row.size());
        const int flush = y == h - 1 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef *>(chunk.data());
            z.avail_out = uInt(chunk.size());
            deflate(&z, flush);
            idat.append(chunk.constData(), chunk.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
    }
    deflateEnd(&z);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat) +
           pngChunk("IEND", {});
}

/// A GIF whose screen is w × h, holding one image of a single pixel.
QByteArray screenGif(int w, int h)
{
    QByteArray g("GIF89a");
    g += char(w & 0xFF), g += char(w >> 8), g += char(h & 0xFF), g += char(h >> 8);
    g += QByteArray("\x80\x00\x00" "\xFF\xFF\xFF\x00\x00\x00", 9); // two colours
    g += QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10); // an image of 1 × 1 at 0, 0
    g += QByteArray("\x02\x02\x44\x01\x00\x3B", 6);
    return g;
}

void putLe(QByteArray &b, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char(v >> (8 * i) & 0xFF));
}

/// A 24-bit BMP declaring w × h, holding a few bytes of pixels.
QByteArray headerBmp(int w, int h)
{
    QByteArray b("BM");
    putLe(b, 54 + 16, 4), putLe(b, 0, 4), putLe(b, 54, 4);
    putLe(b, 40, 4), putLe(b, quint32(w), 4), putLe(b, quint32(h), 4), putLe(b, 1, 2), putLe(b, 24, 2);
    putLe(b, 0, 4), putLe(b, 0, 4), putLe(b, 2835, 4), putLe(b, 2835, 4), putLe(b, 0, 4), putLe(b, 0, 4);
    return b + QByteArray(16, '\0');
}

/// An icon whose directory says 16 × 16 and whose one entry is a PNG
/// declaring w × h (its header alone).
QByteArray iconOfPng(int w, int h)
{
    QByteArray ihdr;
    putBe32(ihdr, quint32(w));
    putBe32(ihdr, quint32(h));
    ihdr += QByteArray("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IEND", {});
    QByteArray ico;
    putLe(ico, 0, 2), putLe(ico, 1, 2), putLe(ico, 1, 2);
    ico += QByteArray("\x10\x10\x00\x00", 4);
    putLe(ico, 1, 2), putLe(ico, 32, 2), putLe(ico, quint32(png.size()), 4), putLe(ico, 22, 4);
    return ico + png;
}

/// A real progressive JPEG of w × h (smooth colours: a small file).
QByteArray progressivePhoto(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(x * 255 / w, y * 255 / h, (x + y) * 255 / (w + h));
    }
    return qvtest::encodeJpeg(img, true, 80);
}

/// The processor time of the whole process (the download workers' too), in ms.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

// The header says what decoding holds: a picture whose decode would hold
// more than 512 MB is refused from its header, wherever it comes. Crafted
// files of a few hundred bytes to a few hundred KB declaring 30 000² or
// more pixels (a progressive JPEG's decoder keeps every coefficient of the
// whole picture, whatever size it is asked for; an icon's directory may
// hide its entry's size) are offered to the goods
// list's picture box, the picture window (a click on the box), the goods edit
// window, its 添加, a picture download and the export (有默认图): each box
// shows "无图", 添加 refuses the file naming the limit and stores nothing,
// the export leaves its row without a picture, each within seconds of
// processor time and a few dozen MB; a real progressive picture is shown by
// every one of them. The bound's other side, by the header alone: a
// 50-megapixel progressive JPEG and a 108-megapixel baseline one pass (their
// decode is measured in bench_pictures).
TEST_F(GoodsPictures, APictureIsRefusedFromItsHeaderWhenItsDecodeWouldHoldTooMuch)
{
    struct Crafted {
        const char *name;
        QByteArray bytes;
        QSize size;
        qint64 decodeMb; ///< what its decode would hold, in MB rounded up, as 添加 names it
    };
    const std::vector<Crafted> crafted = {
        {"progressive JPEG 4:2:0, 30 000²", craftedJpeg(true, 30000, 30000), {30000, 30000}, 6009},
        {"progressive JPEG 4:4:4, 30 000²", craftedJpeg(true, 30000, 30000, 0x11), {30000, 30000}, 8584},
        {"baseline JPEG, 30 000²", craftedJpeg(false, 30000, 30000), {30000, 30000}, 3434},
        {"baseline JPEG, 65 500²", craftedJpeg(false, 65500, 65500), {65500, 65500}, 16367},
        {"1-bit PNG, 30 000², its rows all there", blackPng(30000, 30000), {30000, 30000}, 6867},
        {"GIF, screen 65 535²", screenGif(65535, 65535), {65535, 65535}, 32768},
        {"24-bit BMP, 30 000²", headerBmp(30000, 30000), {30000, 30000}, 6867},
        {"icon of 16 × 16 whose entry is a PNG of 30 000²", iconOfPng(30000, 30000), {30000, 30000}, 6867},
    };
    for (const Crafted &c : crafted) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        ASSERT_LT(c.bytes.size(), 200 * 1024) << "a small file";
        const qv::PictureHeader header = qv::readPictureHeader(c.bytes);
        EXPECT_EQ(header.size, c.size);
        EXPECT_TRUE(header.pastBound());
        EXPECT_EQ((header.decodeBytes + (1 << 20) - 1) >> 20, c.decodeMb);
    }
    // the other side of the bound, by the header: these decode (bench_pictures)
    struct Side {
        const char *name;
        QByteArray bytes;
        qint64 decodeBytes;
        bool within;
    };
    const Side sides[] = {
        {"50 MP progressive 4:2:0 (8 192 × 6 144)", craftedJpeg(true, 8192, 6144), 352321536, true},
        {"50 MP progressive 4:4:4", craftedJpeg(true, 8192, 6144, 0x11), 503316480, true},
        {"108 MP baseline (12 000 × 9 000)", craftedJpeg(false, 12000, 9000), 432000000, true},
        {"144 MP baseline (12 000 × 12 000)", craftedJpeg(false, 12000, 12000), 576000000, false},
    };
    for (const Side &s : sides) {
        SCOPED_TRACE(s.name);
        const qv::PictureHeader header = qv::readPictureHeader(s.bytes);
        EXPECT_EQ(header.decodeBytes, s.decodeBytes);
        EXPECT_EQ(header.withinBound(), s.within);
    }

    // the goods: one per crafted picture (C1 …), and one with a real
    // progressive picture of 2 400 × 1 800 (OK)
    const QByteArray photo = progressivePhoto(2400, 1800);
    ASSERT_EQ(qv::readPictureHeader(photo).size, QSize(2400, 1800));
    ASSERT_TRUE(qv::readPictureHeader(photo).progressive);
    ASSERT_LT(photo.size(), 200 * 1024) << "no question at 添加";
    cur_sz.wz = 0;
    cur_user.czybh = QStringLiteral("00000");
    login();
    qvtest::FakeHttp http;
    http.setFile(QStringLiteral("OK.jpg"), photo);
    auto spbhOf = [](size_t i) { return QStringLiteral("C%1").arg(i + 1); };
    qv::execScript(db(), QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('OK', '真图', '个')"));
    qv::exec(db(), QStringLiteral("insert into sp_sp_gqtb (spbh, t01) values ('OK', :t)"), {{"t", photo}});
    for (size_t i = 0; i < crafted.size(); ++i) {
        qv::exec(db(), QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values (:s, :s, '个')"), {{"s", spbhOf(i)}});
        qv::exec(db(), QStringLiteral("insert into sp_sp_gqtb (spbh, t01) values (:s, :t)"),
                 {{"s", spbhOf(i)}, {"t", crafted[i].bytes}});
        http.setFile(spbhOf(i) + QStringLiteral(".jpg"), crafted[i].bytes);
    }
    Tsp_sp_frm list;
    list.show();
    qv::goods::GoodsListDetail *d = list.detail;
    auto click = [&](const QString &spbh) {
        ASSERT_TRUE(list.ADOQuery1.locate(QStringLiteral("spbh"), {spbh}));
        const QModelIndex cell = list.DBGridEh1->model()->index(list.ADOQuery1.currentRow(), 1);
        QTest::mouseClick(list.DBGridEh1->viewport(), Qt::LeftButton, {}, list.DBGridEh1->visualRect(cell).center());
    };
    // what a box shows: its picture's size, or its caption
    auto shown = [](qv::PictureImage *image) {
        return !image->isEmpty() ? QStringLiteral("%1×%2").arg(image->pictureSize().width()).arg(image->pictureSize().height())
                                 : qv::panelOf(image)->caption();
    };
    QString chosen;
    qv::pictureOpenChooser = [&chosen](QWidget *) { return chosen; };
    qv::PicturePanel downloadPanel(QStringLiteral("Panel11"), QStringLiteral("Image11"));
    downloadPanel.resize(100, 71);

    struct Entry {
        const char *name;
        std::function<QString(const QString &spbh, const QString &file)> offer; ///< what the operator sees
    };
    const Entry entries[] = {
        {"the goods list's picture box",
         [&](const QString &spbh, const QString &) {
             click(spbh);
             return shown(d->slotImage(1));
         }},
        {"the picture window (a click on the box)",
         [&](const QString &, const QString &) {
             emit qv::panelOf(d->slotImage(1))->clicked();
             const QString out = sp_t008_frm && sp_t008_frm->isVisible() ? shown(sp_t008_frm->Image1)
                                                                          : QStringLiteral("no window");
             if (sp_t008_frm)
                 sp_t008_frm->hide();
             return out;
         }},
        {"the goods edit window, then 确定",
         [&](const QString &spbh, const QString &) {
             rows.open(db(), QStringLiteral("select * from sp_spb order by id desc"));
             rows.locate(QStringLiteral("spbh"), {spbh});
             open(QStringLiteral("update"), &rows);
             const QString out = shown(win->slotImage(1));
             rec().clear();
             win->SpeedButton1Click();
             return out + QLatin1Char(' ') + rec().texts().join(QLatin1Char('|'));
         }},
        {"添加 in the goods edit window",
         [&](const QString &, const QString &file) {
             open(QStringLiteral("add"));
             chosen = file;
             rec().clear();
             rec().answers = {true}; // a large file's question
             win->addPicture(2);
             const QString out = shown(win->slotImage(2)) + QLatin1Char(' ') + rec().texts().join(QLatin1Char('|'));
             delete win;
             win = nullptr;
             return out;
         }},
        {"a download of its address",
         [&](const QString &spbh, const QString &) {
             Ttpthread::create(false, downloadPanel.image(), http.url(spbh + QStringLiteral(".jpg")));
             EXPECT_TRUE(waitFor([&] { return downloadPanel.caption() != QStringLiteral("正在加载图片"); }, 120000));
             return shown(downloadPanel.image());
         }},
    };
    auto offerAll = [&](const QString &spbh, const QByteArray &bytes, const QStringList &expected) {
        const QString file = writeFile(spbh + QStringLiteral(".jpg"), bytes);
        for (size_t e = 0; e < std::size(entries); ++e) {
            SCOPED_TRACE(entries[e].name);
            qvtest::PeakMemory peak;
            ASSERT_TRUE(peak.reset());
            const double cpu = processCpuMs();
            EXPECT_EQ(entries[e].offer(spbh, file), expected.value(qsizetype(e)));
            EXPECT_LT(processCpuMs() - cpu, qvtest::workBoundMs(3000));
            EXPECT_LT(peak.growthMb(), qvtest::peakBoundMb(50));
        }
    };
    const QString noPicture = QStringLiteral("无图");
    for (size_t i = 0; i < crafted.size(); ++i) {
        SCOPED_TRACE(crafted[i].name);
        const QString refused = QStringLiteral("这个图片有%1×%2像素,打开它要占用约%3 MB内存,超过了512 MB的上限,不能添加!")
                                    .arg(crafted[i].size.width())
                                    .arg(crafted[i].size.height())
                                    .arg(crafted[i].decodeMb);
        offerAll(spbhOf(i), crafted[i].bytes,
                 {noPicture, QStringLiteral("no window"), noPicture + QLatin1Char(' '), noPicture + QLatin1Char(' ') + refused,
                  noPicture});
        // the edit window's save left the picture it never showed as it is stored
        EXPECT_EQ(value(QStringLiteral("select octet_length(t01) from sp_sp_gqtb where spbh = :s"), {{"s", spbhOf(i)}}),
                  crafted[i].bytes.size());
    }
    EXPECT_EQ(count(QStringLiteral("sp_spb where spbh like 'SP%'")), 0) << "添加 stored nothing";
    // the real picture is shown by each
    {
        SCOPED_TRACE("a real progressive picture of 2 400 × 1 800");
        const QString size = QStringLiteral("2400×1800");
        offerAll(QStringLiteral("OK"), photo, {size, size, size + QLatin1Char(' '), size + QLatin1Char(' '), size});
    }

    // the export (有默认图) of the list: the real picture in its row, none in the crafted ones' rows
    list.SpeedButton1Click(); // every goods listed
    ASSERT_EQ(list.ADOQuery1.recordCount(), int(crafted.size()) + 1);
    const QString workbook = m_home + QStringLiteral("/goods.xls");
    qvtest::PeakMemory peak;
    ASSERT_TRUE(peak.reset());
    const double cpu = processCpuMs();
    rec().clear();
    export_grid_excel(QStringLiteral("Y"), workbook, list.DBGridEh1, QStringLiteral("Y"), QStringLiteral("Y"));
    EXPECT_LT(processCpuMs() - cpu, qvtest::workBoundMs(3000));
    EXPECT_LT(peak.growthMb(), qvtest::peakBoundMb(50));
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据导出成功!")});
    ASSERT_TRUE(list.ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("OK")}));
    const qvtest::XlsDrawing drawing = qvtest::xlsDrawing(workbook);
    ASSERT_TRUE(drawing.ok);
    ASSERT_EQ(drawing.shapes.size(), 1);
    EXPECT_EQ(drawing.shapes[0].row, list.ADOQuery1.currentRow() + 1) << "under the title row";
    EXPECT_EQ(drawing.blips.value(drawing.shapes[0].blip - 1).data, photo);
}
