#include "updater/MainFrm.h"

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
    EXPECT_EQ(verLbl->text(), u"Version <img src=x> is available"_s);
}

}  // namespace
}  // namespace parlovox::updater
