#include "app/ProcessState.h"
#include "app/RegFunctions.h"
#include "extraoptions/ExtrasController.h"
#include "platform/agent/null/NullAgent.h"
#include "platform/shortcut/null/NullGlobalShortcuts.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"
#include "ui/windows/MoreOptionsFrm.h"

#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;

class MoreOptionsFrmTest : public ::testing::Test {
protected:
    MoreOptionsFrmTest() { state.AccountKey = kAccount; }

    QCheckBox* Box(const QString& caption) const {
        for (QCheckBox* box : form->findChildren<QCheckBox*>()) {
            if (box->text() == caption) return box;
        }
        return nullptr;
    }
    QStringList ShownProblems() const {
        QStringList shown;
        for (const QLabel* label : form->findChildren<QLabel*>()) {
            if (!label->isHidden() && label->text().contains(u"X11"_s)) shown << label->text();
        }
        return shown;
    }

    const QString kAccount = u"Software\\Parlovox\\me@x"_s;
    test::TempFolder folder;
    platform::sqlite::SqliteStore store{folder.Path(u"settings.db"_s)};
    app::RegFunctions reg{store};
    app::ProcessState state;
    platform::NullAgent agent;
    platform::NullGlobalShortcuts shortcuts;
    extraoptions::ExtrasController extras{{state, reg, agent, shortcuts}};
    std::unique_ptr<MoreOptionsFrm> form;
};

TEST_F(MoreOptionsFrmTest, EachBoxIsStoredForTheAccountAsItIsClicked) {
    form = std::make_unique<MoreOptionsFrm>(extras, state, nullptr);
    const struct {
        QString Caption;
        QString Name;
    } boxes[] = {{u"Say links as 'link to <domain>'"_s, u"ReadLinksAsDomain"_s},
                 {u"Act emoji"_s, u"ActEmoji"_s},
                 {u"Shorten long lines"_s, u"ShortenLongLines"_s},
                 {u"Follow the conversation I am in"_s, u"FollowActive"_s}};
    for (const auto& b : boxes) {
        QCheckBox* box = Box(b.Caption);
        ASSERT_NE(box, nullptr) << b.Caption.toStdString();
        EXPECT_FALSE(box->isChecked()) << "off until the user turns it on";
        box->click();
        EXPECT_EQ(reg.GetText(kAccount, b.Name), u"1"_s);
        box->click();
        EXPECT_EQ(reg.GetText(kAccount, b.Name), u"0"_s);
    }

    QCheckBox* keepUp = Box(u"Keep up with busy conversations"_s);
    ASSERT_NE(keepUp, nullptr);
    auto* seconds = form->findChild<QSpinBox*>();
    EXPECT_FALSE(seconds->isEnabled());
    keepUp->click();
    EXPECT_EQ(reg.GetText(kAccount, u"KeepUpSeconds"_s), u"20"_s);
    seconds->setValue(45);
    EXPECT_EQ(state.Extras.Seconds("KeepUpSeconds"), 45);
    keepUp->click();
    EXPECT_EQ(reg.GetText(kAccount, u"KeepUpSeconds"_s), u"0"_s);
}

TEST_F(MoreOptionsFrmTest, ItShowsTheStoredValuesAndWhyAShortcutIsNotRegistered) {
    reg.SaveString(kAccount, u"ActEmoji"_s, u"1"_s);
    reg.SaveString(kAccount, u"KeepUpSeconds"_s, u"30"_s);
    app::LoadExtraOptions(reg, kAccount, state.Extras);
    extras.OptionsLoaded();
    form = std::make_unique<MoreOptionsFrm>(extras, state, nullptr);
    form->show();

    EXPECT_TRUE(Box(u"Act emoji"_s)->isChecked());
    EXPECT_FALSE(Box(u"Shorten long lines"_s)->isChecked());
    EXPECT_TRUE(Box(u"Keep up with busy conversations"_s)->isChecked());
    EXPECT_EQ(form->findChild<QSpinBox*>()->value(), 30);
    const auto edits = form->findChildren<QKeySequenceEdit*>();
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits.at(0)->keySequence(), QKeySequence(u"Ctrl+Alt+S"_s));
    EXPECT_EQ(ShownProblems(),
              QStringList(2,
                          u"Global shortcuts need an X11 desktop session (or, in a Wayland "
                          u"session, Parlovox running through XWayland, as it does unless "
                          u"QT_QPA_PLATFORM says otherwise)."_s));

    // No shortcut at all is a choice: nothing to explain.
    extras.SetShortcut(extraoptions::ShortcutId::Mute, QString());
    EXPECT_EQ(ShownProblems().size(), 1);
    EXPECT_TRUE(edits.at(1)->keySequence().isEmpty());
}

/// Shortcuts that are taken, but work only in some windows.
class PartlyWorkingShortcuts final : public platform::GlobalShortcuts {
public:
    QString Register(int, const QString&) override { return {}; }
    void Unregister(int) override {}
    void SetHandler(std::function<void(int)>) override {}
    QString Limits() const override { return u"Only while some programs have the keyboard."_s; }
};

TEST_F(MoreOptionsFrmTest, WhereTheShortcutsWorkOnlyInSomeWindowsItSaysWhere) {
    PartlyWorkingShortcuts partly;
    extraoptions::ExtrasController limited{{state, reg, agent, partly}};
    limited.OptionsLoaded();
    form = std::make_unique<MoreOptionsFrm>(limited, state, nullptr);
    form->show();
    QStringList shown;
    for (const QLabel* label : form->findChildren<QLabel*>())
        if (!label->isHidden()) shown << label->text();
    EXPECT_TRUE(shown.contains(u"Only while some programs have the keyboard."_s))
        << shown.join(u'|').toStdString();
    EXPECT_TRUE(ShownProblems().isEmpty()) << "both are registered";
    form.reset();  // it holds on to the controller, which goes with this test body
}

}  // namespace
}  // namespace parlovox::ui
