#include "ui/windows/QuickMsgFRM.h"

#include "platform/shell/recording/RecordingShell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;
using ::testing::ElementsAre;

/// The captions of a menu's or the menu bar's entries, in order.
QStringList Captions(const QWidget* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions.append(action->text());
    return captions;
}

/// A key pressed and released on a widget, the way the keyboard delivers it.
void Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void Type(QWidget* target, const QString& text) {
    for (const QChar c : text)
        Key(target, c.toUpper().unicode(), QString(c));
}

class QuickMsgFRMTest : public ::testing::Test {
protected:
    app::ProcessState state;
    platform::RecordingShell shell;
    int closeRequests = 0;
    QuickMsgFRM bar{{state, shell, u"help@parlovox.example"_s, [](qint32) { return nullptr; },
                     [this] { ++closeRequests; }}};
    QLineEdit* box = bar.findChild<QLineEdit*>(u"QuicTextBox"_s);
    QPushButton* send = bar.findChild<QPushButton*>(u"SendButt"_s);
    QMenuBar* menuBar = bar.findChild<QMenuBar*>();

    QMenu* Menu(const QString& name) const { return bar.findChild<QMenu*>(name); }
};

TEST_F(QuickMsgFRMTest, TheMenusOfferTheirEntriesWithASmileyForEachSmiliesEntry) {
    ASSERT_NE(menuBar, nullptr);
    EXPECT_FALSE(menuBar->isNativeMenuBar());
    EXPECT_THAT(Captions(menuBar),
                ElementsAre(u"&Smilies"_s, u"&Canned"_s, u"&Effects"_s, u" "_s, u"Cl&ose"_s));
    const QList<QAction*> top = menuBar->actions();
    EXPECT_FALSE(top.at(3)->isEnabled());
    EXPECT_EQ(top.at(4)->menu(), nullptr);

    QMenu* smilies = Menu(u"SmiliesMenu"_s);
    ASSERT_NE(smilies, nullptr);
    EXPECT_THAT(Captions(smilies),
                ElementsAre(u" Happy"_s, u" Open-Mouthed"_s, u" Winking"_s, u" Surprised"_s,
                            u" Tongue out"_s, u" Hot"_s, u" Angry"_s, u" Confused"_s,
                            u" Embarrassed"_s, u" Sad"_s, u" Crying"_s, u" Disappointed"_s));
    QList<QImage> faces;
    for (const QAction* entry : smilies->actions()) {
        const QPixmap picture = entry->icon().pixmap(QSize(16, 16));
        EXPECT_EQ(picture.size(), QSize(13, 13)) << entry->text().toStdString();
        const QImage face = picture.toImage();
        EXPECT_FALSE(faces.contains(face)) << "a face drawn twice: " << entry->text().toStdString();
        faces.append(face);
    }

    EXPECT_THAT(Captions(Menu(u"CannedMenu"_s)),
                ElementsAre(u"Thank you"_s, u"Always a pleasure"_s, u"Be right back (BRB)"_s,
                            u"Sorry, I was away"_s));
    QMenu* effects = Menu(u"EffectsMenu"_s);
    EXPECT_THAT(
        Captions(effects),
        ElementsAre(u"- For Parlovox Users Only -"_s, u"(lol)"_s, u"(birthday)"_s, u"(whistle)"_s,
                    u"(boo)"_s, u"(run)"_s, u"(ohh)"_s, u"(slap)"_s, u"(sniff)"_s, u"(sigh)"_s));
    EXPECT_FALSE(effects->actions().at(0)->isEnabled());
}

TEST_F(QuickMsgFRMTest, OneRowOfTextBoxAndSendButtonInTheirSizesAndColours) {
    ASSERT_NE(box, nullptr);
    ASSERT_NE(send, nullptr);
    EXPECT_TRUE(bar.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(bar.windowFlags().testFlag(Qt::FramelessWindowHint));
    bar.show();

    EXPECT_EQ(box->height(), 25);
    // 228 pixels wide, or as much wider as the placeholder needs at this desktop's font.
    const int placeholder = box->fontMetrics().horizontalAdvance(box->text());
    EXPECT_GE(box->width(), 228);
    EXPECT_TRUE(box->width() == 228 || box->width() < placeholder + 16) << box->width();
    EXPECT_EQ(send->size(), QSize(65, 25));
    EXPECT_EQ(send->x(), box->x() + box->width());
    EXPECT_EQ(send->y(), box->y());
    EXPECT_GE(box->y(), menuBar->y() + menuBar->height());

    EXPECT_EQ(box->text(), u"Enter your quick message and press Enter..."_s);
    EXPECT_EQ(box->selectedText(), box->text());
    EXPECT_EQ(box->cursorPosition(), 0);
    EXPECT_EQ(box->toolTip(), u"Type a quick message and press Enter to send"_s);
    EXPECT_EQ(box->maxLength(), 300);
    EXPECT_EQ(send->text(), u"&Send"_s);
    EXPECT_TRUE(send->font().bold());
    EXPECT_EQ(send->toolTip(), u"Send quick message"_s);
    EXPECT_TRUE(send->isDefault());
    EXPECT_FALSE(send->isEnabled());

    Key(box, Qt::Key_Backspace);  // the selected placeholder goes: the box shows its colour
    EXPECT_EQ(box->grab().toImage().pixelColor(box->width() - 6, box->height() / 2),
              QColor(252, 254, 228));
    for (const bool enabled : {false, true}) {
        send->setEnabled(enabled);
        EXPECT_EQ(send->grab().toImage().pixelColor(5, send->height() / 2), QColor(254, 196, 192))
            << "enabled " << enabled;
    }
}

TEST_F(QuickMsgFRMTest, TypingOverThePlaceholderEnablesSendAndDeletingDisablesIt) {
    Type(box, u"h"_s);
    EXPECT_EQ(box->text(), u"h"_s);
    EXPECT_TRUE(send->isEnabled());
    Key(box, Qt::Key_Backspace);
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(bar.Controller().Text(), u""_s);
}

TEST_F(QuickMsgFRMTest, KeysGoWhereTheCaretIsAndThePlaceholderIsNeverKept) {
    // Typed, then the caret moved back to the start: the next keys go there.
    Type(box, u"Second quick note"_s);
    Key(box, Qt::Key_Home);
    Type(box, u"My "_s);
    EXPECT_EQ(box->text(), u"My Second quick note"_s);
    Key(box, Qt::Key_End);
    Key(box, Qt::Key_Left);
    Key(box, Qt::Key_Left);
    Type(box, u"!"_s);
    EXPECT_EQ(box->text(), u"My Second quick no!te"_s);
    EXPECT_EQ(bar.Controller().Text(), box->text());

    // A fresh bar: a click put the caret inside the placeholder before anything was typed.
    QuickMsgFRM fresh{{state, shell, QString(), [](qint32) { return nullptr; }, [] {}}};
    auto* freshBox = fresh.findChild<QLineEdit*>(u"QuicTextBox"_s);
    freshBox->setCursorPosition(20);
    Type(freshBox, u"Quick hello"_s);
    EXPECT_EQ(freshBox->text(), u"Quick hello"_s);
    EXPECT_EQ(fresh.Controller().Text(), u"Quick hello"_s);
    // Deleting inside the placeholder deletes the whole of it.
    QuickMsgFRM another{{state, shell, QString(), [](qint32) { return nullptr; }, [] {}}};
    auto* anotherBox = another.findChild<QLineEdit*>(u"QuicTextBox"_s);
    anotherBox->setCursorPosition(5);
    Key(anotherBox, Qt::Key_Backspace);
    EXPECT_EQ(anotherBox->text(), QString());
    EXPECT_FALSE(another.findChild<QPushButton*>(u"SendButt"_s)->isEnabled());
}

TEST_F(QuickMsgFRMTest, AMenuInsertionIsShownWholeButTypingStopsAtTheLimit) {
    Type(box, QString(299, u'a'));
    Menu(u"SmiliesMenu"_s)->actions().at(10)->trigger();
    const QString inserted = QString(299, u'a') + u":'("_s;
    EXPECT_EQ(box->text(), inserted);
    EXPECT_EQ(box->cursorPosition(), inserted.size());

    Type(box, u"b"_s);
    EXPECT_EQ(box->text(), inserted);
    for (int i = 0; i < 3; ++i)
        Key(box, Qt::Key_Backspace);
    Type(box, u"bc"_s);
    EXPECT_EQ(box->text(), QString(299, u'a') + u"b"_s);
    EXPECT_EQ(bar.Controller().Text(), box->text());
}

TEST_F(QuickMsgFRMTest, EscHidesTheBarAndThenAsksTheHostToClose) {
    bar.show();
    Key(box, Qt::Key_Escape);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(closeRequests, 0);  // not from inside the bar's own key handling
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(closeRequests, 1);
    EXPECT_THAT(shell.MessageBoxes, ::testing::IsEmpty());
}

}  // namespace
}  // namespace parlovox::ui
