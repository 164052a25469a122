#include "updater/MainFrm.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace parlovox::updater {
namespace {

using namespace Qt::StringLiterals;

TEST(MainFrm, StartsHiddenAndForwardsItsButtons) {
    MainFrm mainFrm;
    auto* dnldButt = mainFrm.findChild<QPushButton*>(u"DnldButt"_s);
    auto* closeButt = mainFrm.findChild<QPushButton*>(u"CloseButt"_s);
    auto* verLbl = mainFrm.findChild<QLabel*>(u"VerLbl"_s);
    ASSERT_TRUE(dnldButt && closeButt && verLbl);
    EXPECT_FALSE(mainFrm.isVisible());
    EXPECT_EQ(mainFrm.windowTitle(), u"Parlovox Updater"_s);

    int downloads = 0;
    int closes = 0;
    QObject::connect(&mainFrm, &MainFrm::DnldButtClicked, [&] { ++downloads; });
    QObject::connect(&mainFrm, &MainFrm::CloseButtClicked, [&] { ++closes; });

    mainFrm.SetCaption(Control::DnldButt, u"&Download v2&&2"_s);
    mainFrm.SetVisible(Control::DnldButt, true);
    mainFrm.ShowWindow();
    EXPECT_TRUE(dnldButt->isVisible());
    EXPECT_FALSE(verLbl->isVisible());
    EXPECT_EQ(mainFrm.size(), QSize(333, 93));

    dnldButt->click();
    EXPECT_EQ(downloads, 1);
    closeButt->click();
    EXPECT_EQ(closes, 1);
    mainFrm.close();  // the window's close box ends the program like the Close button
    EXPECT_EQ(closes, 2);
}

TEST(MainFrm, ShowsTheServersTextAsPlainText) {
    MainFrm mainFrm;
    mainFrm.SetCaption(Control::VerLbl, u"Version <img src=x> is available"_s);
    const auto* verLbl = mainFrm.findChild<QLabel*>(u"VerLbl"_s);
    ASSERT_NE(verLbl, nullptr);
    EXPECT_EQ(verLbl->textFormat(), Qt::PlainText);
    // Cut to the label's width, the markup still shows as it is.
    EXPECT_TRUE(verLbl->text().startsWith(u"Version <img"_s)) << verLbl->text().toStdString();
    EXPECT_TRUE(verLbl->text().endsWith(u" is available"_s)) << verLbl->text().toStdString();
}

// The version is the web site's text and may be up to 4 KiB long: the label and the button
// show as much of it as fits, cut with an ellipsis, and short captions stay whole.
TEST(MainFrm, CaptionsFitTheirControls) {
    QString longVersion = u"2.2.0."_s;
    while (longVersion.size() < 4096) {
        longVersion += u"W9."_s;
    }
    longVersion.truncate(4096);
    const QString ampersands = u"&&"_s.repeated(2048);  // 2048 "&", escaped by the controller
    const struct {
        const char* name;
        Control control;
        QString caption;
        /// What must still be seen at the start and the end of the shown caption.
        QString start;
        QString end;
        bool cut;
    } cases[] = {
        {"ShortLabel", Control::VerLbl, u"Version 2.2.0 is available"_s,
         u"Version 2.2.0 is available"_s, u""_s, false},
        {"ShortButton", Control::DnldButt, u"&Download v2&&2"_s, u"&Download v2&&2"_s, u""_s,
         false},
        {"LongLabel", Control::VerLbl, u"Version "_s + longVersion + u" is available"_s,
         u"Version 2.2.0."_s, u" is available"_s, true},
        {"LongButton", Control::DnldButt, u"&Download v"_s + longVersion, u"&Download v2.2.0."_s,
         u""_s, true},
        {"LongButtonOfAmpersands", Control::DnldButt, u"&Download v"_s + ampersands,
         u"&Download v&&"_s, u""_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainFrm mainFrm;
        mainFrm.SetCaption(c.control, c.caption);
        mainFrm.SetVisible(c.control, true);
        mainFrm.ShowWindow();
        QString shown;
        int room = 0;
        int used = 0;
        if (c.control == Control::VerLbl) {
            const auto* verLbl = mainFrm.findChild<QLabel*>(u"VerLbl"_s);
            ASSERT_NE(verLbl, nullptr);
            shown = verLbl->text();
            room = verLbl->contentsRect().width();
            used = verLbl->fontMetrics().horizontalAdvance(shown);
        } else {
            const auto* dnldButt = mainFrm.findChild<QPushButton*>(u"DnldButt"_s);
            ASSERT_NE(dnldButt, nullptr);
            shown = dnldButt->text();
            // The caption is centred and needs some air on both sides of it.
            room = dnldButt->width() - 8;
            used = dnldButt->fontMetrics().size(Qt::TextShowMnemonic, shown).width();
            // Every "&" of the server's text is still doubled: the cut made no mnemonic.
            const QString version = shown.sliced(u"&Download v"_s.size());
            EXPECT_FALSE(QString(version).remove(u"&&"_s).contains(u'&')) << shown.toStdString();
        }
        EXPECT_LE(used, room) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(c.start)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.end)) << shown.toStdString();
        EXPECT_EQ(shown.contains(QChar(0x2026)), c.cut) << shown.toStdString();
        if (!c.cut) {
            EXPECT_EQ(shown, c.caption);
        }
    }
}

}  // namespace
}  // namespace parlovox::updater
