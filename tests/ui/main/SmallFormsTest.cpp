#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"
#include "ui/main/SmallForms.h"

#include <QCheckBox>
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
    MinimizeForm alert([&](bool n) { ConfirmShowFlag(reg, state, ShowFlag::MinimizeFrm, n); },
                       nullptr);
    alert.show();
    alert.findChild<QCheckBox*>(u"NeverShowMessAgainCheck"_s)->setChecked(true);
    QTest::mouseClick(alert.findChild<QPushButton*>(u"OkButt"_s), Qt::LeftButton);
    EXPECT_EQ(state.Options.ShowMinimizeFrm, 0);
    EXPECT_EQ(reg.GetText(state.AccountKey, u"ShowMinimizeFrm"_s), u"0"_s);
}

}  // namespace
}  // namespace parlovox::ui
