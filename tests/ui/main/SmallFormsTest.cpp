#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"
#include "ui/main/SmallForms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;

TEST(TipForm, OkStoresTheChoiceAndOnlyOkCloses) {
    test::TempFolder folder;
    platform::sqlite::SqliteStore store(folder.Path(u"s.db"_s));
    app::RegFunctions reg(store);
    app::ProcessState state;
    state.AccountKey = u"Software\\Parlovox\\me@x"_s;
    const struct {
        ShowFlag flag;
        const char* value;
    } flags[] = {{ShowFlag::TipFrm, "ShowTipFrm"}, {ShowFlag::TipEmotFrm, "ShowEmotTipFrm"}};
    for (const auto& f : flags) {
        TipForm::Content content =
            f.flag == ShowFlag::TipFrm ? TipForm::GettingStarted() : TipForm::Emoticons();
        for (const bool never : {false, true}) {
            TipForm tip(
                content, [&](bool n) { ConfirmShowFlag(reg, state, f.flag, n); }, [] {}, nullptr);
            tip.show();
            tip.close();
            EXPECT_TRUE(tip.isVisible()) << "the close box does nothing";
            QTest::keyClick(&tip, Qt::Key_Escape);
            EXPECT_TRUE(tip.isVisible()) << "nor does Esc";
            tip.findChild<QCheckBox*>(u"NeverShowMessAgainCheck"_s)->setChecked(never);
            QTest::mouseClick(tip.findChild<QPushButton*>(u"OkButt"_s), Qt::LeftButton);
            EXPECT_FALSE(tip.isVisible());
            EXPECT_EQ(reg.GetText(state.AccountKey, QString::fromLatin1(f.value)),
                      never ? u"0"_s : u"1"_s);
        }
    }
    EXPECT_EQ(state.Options.ShowTipFrm, 0);
    EXPECT_EQ(state.Options.ShowEmotTipFrm, 0);
}

TEST(MinimizeForm, OkStoresTheChoice) {
    test::TempFolder folder;
    platform::sqlite::SqliteStore store(folder.Path(u"s.db"_s));
    app::RegFunctions reg(store);
    app::ProcessState state;
    state.AccountKey = u"Software\\Parlovox\\me@x"_s;
    MinimizeForm alert([&](bool n) { ConfirmShowFlag(reg, state, ShowFlag::MinimizeFrm, n); }, true,
                       nullptr);
    alert.show();
    alert.findChild<QCheckBox*>(u"NeverShowMessAgainCheck"_s)->setChecked(true);
    QTest::mouseClick(alert.findChild<QPushButton*>(u"OkButt"_s), Qt::LeftButton);
    EXPECT_EQ(state.Options.ShowMinimizeFrm, 0);
    EXPECT_EQ(reg.GetText(state.AccountKey, u"ShowMinimizeFrm"_s), u"0"_s);
}

TEST(MinimizeForm, SaysWhereTheWindowWent) {
    const struct {
        bool toTray;
        QString first;
        QString second;
    } cases[] = {
        {true,
         u"Parlovox will be minimized to your system tray and will still read your "
         "conversations."_s,
         u"To restore Parlovox, simply double click it's icon in your system tray (beside your "
         "system clock)."_s},
        {false,
         u"Parlovox will be minimized to your task bar and will still read your "
         "conversations."_s,
         u"To restore Parlovox, simply click its button in your task bar."_s},
    };
    for (const auto& c : cases) {
        MinimizeForm alert([](bool) {}, c.toTray, nullptr);
        EXPECT_EQ(alert.findChild<QLabel*>(u"Label1"_s)->text(), c.first);
        EXPECT_EQ(alert.findChild<QLabel*>(u"Label2"_s)->text(), c.second);
    }
}

TEST(SmallForms, HaveAFixedSizeAndNoMinimiseOrMaximiseButton) {
    TipForm gettingStarted(
        TipForm::GettingStarted(), [](bool) {}, [] {}, nullptr);
    TipForm emoticons(
        TipForm::Emoticons(), [](bool) {}, [] {}, nullptr);
    MinimizeForm alert([](bool) {}, true, nullptr);
    AboutForm about(
        u"2.1.0"_s, u"support@parlovox.com"_s, u"http://www.parlovox.com/parlovox/"_s,
        [](const QString&) {}, nullptr);
    for (QDialog* form :
         std::initializer_list<QDialog*>{&gettingStarted, &emoticons, &alert, &about}) {
        SCOPED_TRACE(form->objectName().toStdString());
        form->show();
        EXPECT_EQ(form->minimumSize(), form->maximumSize());
        EXPECT_EQ(form->size(), form->minimumSize());
        const Qt::WindowFlags flags = form->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << "no buttons but those asked for";
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        // Everything the layout holds is shown whole: the window is not smaller than it.
        EXPECT_GE(form->height(), form->layout()->totalHeightForWidth(form->width()));
        form->hide();
    }
}

}  // namespace
}  // namespace parlovox::ui
