#include "ViewerWindow.h"

#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/FrameComposer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace parlovox::charview {

namespace cf = platform::charfile;

namespace {

constexpr int Zoom = 2;
constexpr int SpeakingMouth = -2;  // the mouth combo's "speaking" entry

}  // namespace

ViewerWindow::ViewerWindow(cf::CharacterData character, QWidget* parent)
    : QWidget(parent),
      m_character(std::move(character)),
      m_list(new QListWidget(this)),
      m_picture(new QLabel(this)),
      m_status(new QLabel(this)),
      m_loop(new QCheckBox(QStringLiteral("Loop"), this)),
      m_mouth(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("%1 - character viewer").arg(m_character.NameFor(0x0409)));
    for (const cf::Animation& animation : m_character.Animations)
        m_list->addItem(animation.Name);
    m_list->setMaximumWidth(180);
    m_picture->setMinimumSize(m_character.Width * Zoom, m_character.Height * Zoom);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setStyleSheet(QStringLiteral("background: #dfe6ee"));
    m_status->setTextFormat(Qt::PlainText);
    m_mouth->addItem(QStringLiteral("No mouth overlay"), cf::NoMouth);
    m_mouth->addItem(QStringLiteral("Speaking (moving mouth)"), SpeakingMouth);
    for (int mouth = 0; mouth < cf::MouthShapeCount; ++mouth)
        m_mouth->addItem(QStringLiteral("Mouth shape %1").arg(mouth), mouth);

    auto* play = new QPushButton(QStringLiteral("Play"), this);
    auto* controls = new QHBoxLayout;
    controls->addWidget(play);
    controls->addWidget(m_loop);
    controls->addWidget(m_mouth);
    controls->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(m_picture, 1);
    right->addLayout(controls);
    right->addWidget(m_status);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(right, 1);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Advance(); });
    connect(play, &QPushButton::clicked, this, [this] {
        if (m_list->currentItem() != nullptr) Play(m_list->currentItem()->text());
    });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Play(item->text()); });
    connect(m_mouth, &QComboBox::currentIndexChanged, this, [this] { ShowFrame(); });
}

bool ViewerWindow::Play(const QString& animation) {
    const qsizetype index = m_character.FindAnimation(animation);
    if (index < 0) return false;
    m_list->setCurrentRow(int(index));
    m_animation = index;
    m_frame = 0;
    ShowFrame();
    return true;
}

int ViewerWindow::Mouth() {
    const int chosen = m_mouth->currentData().toInt();
    if (chosen != SpeakingMouth) return chosen;
    return m_speakingMouth;
}

void ViewerWindow::ShowFrame() {
    if (m_animation < 0) return;
    const cf::Animation& animation = m_character.Animations[m_animation];
    const cf::Frame& frame = animation.Frames[m_frame];
    try {
        const QImage image = cf::ComposeFrame(m_character, m_animation, m_frame, Mouth());
        m_picture->setPixmap(QPixmap::fromImage(image.scaled(image.size() * Zoom)));
        m_status->setText(QStringLiteral("%1: frame %2 of %3, %4 ms, %5 mouth overlays")
                              .arg(animation.Name)
                              .arg(m_frame + 1)
                              .arg(animation.Frames.size())
                              .arg(frame.Duration * 10)
                              .arg(frame.Mouths.size()));
    } catch (const cf::CharFileError& error) {
        m_status->setText(QString::fromUtf8(error.what()));
        return;
    }
    // Frames of no duration are still shown for one tick.
    const int wait = std::max(10, frame.Duration * 10);
    m_timer.start(m_mouth->currentData().toInt() == SpeakingMouth ? std::min(wait, 90) : wait);
}

void ViewerWindow::Advance() {
    if (m_animation < 0) return;
    const cf::Animation& animation = m_character.Animations[m_animation];
    const cf::Frame& frame = animation.Frames[m_frame];
    if (m_mouth->currentData().toInt() == SpeakingMouth) {
        // Speech picks a new mouth shape several times a frame.
        m_speakingMouth = int(m_random.bounded(cf::MouthShapeCount));
        if (m_timer.interval() < frame.Duration * 10 && m_random.bounded(3) != 0) {
            ShowFrame();
            return;
        }
    }
    // Branches: a number from 1 to 100 walks the probabilities in order.
    qsizetype next = m_frame + 1;
    int roll = int(m_random.bounded(100)) + 1;
    for (const cf::Branch& branch : frame.Branches) {
        if (roll <= branch.Probability) {
            next = branch.Frame;
            break;
        }
        roll -= branch.Probability;
    }
    if (next >= animation.Frames.size()) {
        if (!m_loop->isChecked()) {
            // Held on the last frame, as the agent does; speech keeps moving the mouth.
            if (m_mouth->currentData().toInt() == SpeakingMouth) ShowFrame();
            return;
        }
        next = 0;
    }
    m_frame = next;
    ShowFrame();
}

}  // namespace parlovox::charview
