#include "ui/windows/MoreOptionsFrm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace parlovox::ui {
namespace {

/// The first chord of what was typed: a shortcut is one chord.
QString FirstChord(const QKeySequence& keys) {
    if (keys.isEmpty()) return {};
    return QKeySequence(keys[0]).toString(QKeySequence::PortableText);
}

QLabel* ProblemLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(170, 30, 30));
    label->setPalette(palette);
    label->hide();
    return label;
}

}  // namespace

MoreOptionsFrm::MoreOptionsFrm(extras::ExtrasController& extras, const app::ProcessState& state,
                               QWidget* owner)
    : QDialog(owner), m_extras(extras), m_state(state) {
    setObjectName(QStringLiteral("MoreOptionsFrm"));
    setWindowTitle(QStringLiteral("More Options"));
    auto* layout = new QVBoxLayout(this);

    auto* reading = new QGroupBox(QStringLiteral("Reading"), this);
    auto* readingLayout = new QVBoxLayout(reading);
    m_links = new QCheckBox(QStringLiteral("Say links as 'link to <domain>'"), reading);
    m_links->setToolTip(QStringLiteral(
        "A web address is spoken as \"link to\" and its site; the balloon shows it whole."));
    m_emoji = new QCheckBox(QStringLiteral("Act emoji"), reading);
    m_emoji->setToolTip(QStringLiteral(
        "Emoji that mean an emoticon are acted like it; other emoji are shown, not spoken."));
    auto* keepUpRow = new QHBoxLayout;
    m_keepUp = new QCheckBox(QStringLiteral("Keep up with busy conversations"), reading);
    m_keepUp->setToolTip(QStringLiteral(
        "When a character falls behind, older lines are shown in its balloon only."));
    m_keepUpSeconds = new QSpinBox(reading);
    m_keepUpSeconds->setRange(1, app::kMaxKeepUpSeconds);
    m_keepUpSeconds->setSuffix(QStringLiteral(" s behind"));
    m_keepUpSeconds->setValue(app::kDefaultKeepUpSeconds);
    auto* behind = new QLabel(QStringLiteral("at most"), reading);
    keepUpRow->addWidget(m_keepUp);
    keepUpRow->addWidget(behind);
    keepUpRow->addWidget(m_keepUpSeconds);
    keepUpRow->addStretch();
    m_shorten = new QCheckBox(QStringLiteral("Shorten long lines"), reading);
    m_shorten->setToolTip(QStringLiteral(
        "A very long line is spoken up to a limit, then \"and so on\"; the balloon shows it "
        "whole."));
    readingLayout->addWidget(m_links);
    readingLayout->addWidget(m_emoji);
    readingLayout->addLayout(keepUpRow);
    readingLayout->addWidget(m_shorten);
    m_signedOut = new QLabel(
        QStringLiteral("Sign in to your messenger to keep these options for your account."),
        reading);
    m_signedOut->setWordWrap(true);
    readingLayout->addWidget(m_signedOut);
    layout->addWidget(reading);

    auto* keys = new QGroupBox(QStringLiteral("Shortcuts (work in every window)"), this);
    auto* grid = new QGridLayout(keys);
    m_stop =
        AddShortcutRow(grid, 0, QStringLiteral("Stop talking:"), extras::ShortcutId::StopTalking);
    m_mute = AddShortcutRow(grid, 2, QStringLiteral("Mute and unmute:"), extras::ShortcutId::Mute);
    m_muted = new QLabel(keys);
    m_muted->setTextFormat(Qt::PlainText);
    grid->addWidget(m_muted, 4, 0, 1, 3);
    m_limits = new QLabel(keys);
    m_limits->setTextFormat(Qt::PlainText);
    m_limits->setWordWrap(true);
    grid->addWidget(m_limits, 5, 0, 1, 3);
    layout->addWidget(keys);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);

    connect(m_links, &QCheckBox::toggled, this,
            [this](bool on) { m_extras.SetReadLinksAsDomain(on); });
    connect(m_emoji, &QCheckBox::toggled, this, [this](bool on) { m_extras.SetActEmoji(on); });
    connect(m_shorten, &QCheckBox::toggled, this,
            [this](bool on) { m_extras.SetShortenLongLines(on); });
    connect(m_keepUp, &QCheckBox::toggled, this, [this](bool on) {
        m_keepUpSeconds->setEnabled(on);
        m_extras.SetKeepUpSeconds(on ? m_keepUpSeconds->value() : 0);
    });
    connect(m_keepUpSeconds, &QSpinBox::valueChanged, this, [this](int seconds) {
        if (m_keepUp->isChecked()) m_extras.SetKeepUpSeconds(seconds);
    });

    m_extras.SetChangedHandler([this] { Refresh(); });
    Refresh();
}

MoreOptionsFrm::~MoreOptionsFrm() {
    m_extras.SetChangedHandler({});
}

MoreOptionsFrm::ShortcutRow MoreOptionsFrm::AddShortcutRow(QGridLayout* grid, int row,
                                                           const QString& caption,
                                                           extras::ShortcutId id) {
    QWidget* parent = grid->parentWidget();
    ShortcutRow result;
    result.Edit = new QKeySequenceEdit(parent);
    result.Problem = ProblemLabel(parent);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(result.Edit);
    auto* clear = new QPushButton(QStringLiteral("None"), parent);
    clear->setToolTip(QStringLiteral("No shortcut"));
    clear->setAutoDefault(false);
    grid->addWidget(label, row, 0);
    grid->addWidget(result.Edit, row, 1);
    grid->addWidget(clear, row, 2);
    grid->addWidget(result.Problem, row + 1, 0, 1, 3);
    connect(result.Edit, &QKeySequenceEdit::editingFinished, this,
            [this, id, result] { ShortcutEdited(id, result); });
    connect(clear, &QPushButton::clicked, this, [this, id, result] {
        result.Edit->clear();
        ShortcutEdited(id, result);
    });
    return result;
}

void MoreOptionsFrm::ShortcutEdited(extras::ShortcutId id, const ShortcutRow& row) {
    const QString keys = FirstChord(row.Edit->keySequence());
    if (keys == m_extras.ShortcutKeys(id)) return;
    m_extras.SetShortcut(id, keys);  // the handler shows the outcome
}

void MoreOptionsFrm::Refresh() {
    const app::ExtraOptionsRecord& extras = m_state.Extras;
    const QSignalBlocker links(m_links);
    const QSignalBlocker emoji(m_emoji);
    const QSignalBlocker keepUp(m_keepUp);
    const QSignalBlocker seconds(m_keepUpSeconds);
    const QSignalBlocker shorten(m_shorten);
    m_links->setChecked(extras.ReadLinksAsDomain);
    m_emoji->setChecked(extras.ActEmoji);
    m_keepUp->setChecked(extras.KeepUpSeconds > 0);
    if (extras.KeepUpSeconds > 0) m_keepUpSeconds->setValue(extras.KeepUpSeconds);
    m_keepUpSeconds->setEnabled(extras.KeepUpSeconds > 0);
    m_shorten->setChecked(extras.ShortenLongLines);
    m_signedOut->setVisible(m_state.AccountKey.isEmpty());

    const auto show = [this](extras::ShortcutId id, const ShortcutRow& row) {
        const QSignalBlocker block(row.Edit);
        row.Edit->setKeySequence(
            QKeySequence::fromString(m_extras.ShortcutKeys(id), QKeySequence::PortableText));
        const QString problem = m_extras.ShortcutProblem(id);
        row.Problem->setText(problem);
        row.Problem->setVisible(!problem.isEmpty());
    };
    show(extras::ShortcutId::StopTalking, m_stop);
    show(extras::ShortcutId::Mute, m_mute);
    m_muted->setText(m_extras.Muted() ? QStringLiteral("The characters are muted.") : QString());
    m_limits->setText(m_extras.ShortcutLimits());
    m_limits->setVisible(!m_limits->text().isEmpty());
}

}  // namespace parlovox::ui
