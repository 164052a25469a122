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

#include <algorithm>
#include <string_view>

namespace parlovox::ui {
namespace {

/// The first chord of what was typed: a shortcut is one chord.
QString FirstChord(const QKeySequence& keys) {
    if (keys.isEmpty()) return {};
    return QKeySequence(keys[0]).toString(QKeySequence::PortableText);
}

/// What the reading section shows for one of its options.
struct OptionLabel {
    std::string_view Option;
    std::u16string_view Caption;
    std::u16string_view ToolTip;
};

constexpr OptionLabel kLabels[] = {
    {"ReadLinksAsDomain", u"Say links as 'link to <domain>'",
     u"A web address is spoken as \"link to\" and its site; the balloon shows it whole."},
    {"ActEmoji", u"Act emoji",
     u"Emoji that mean an emoticon are acted like it; other emoji are shown, not spoken."},
    {"KeepUpSeconds", u"Keep up with busy conversations",
     u"When a character falls behind, older lines are shown in its balloon only."},
    {"ShortenLongLines", u"Shorten long lines",
     u"A very long line is spoken up to a limit, then \"and so on\"; the balloon shows it "
     u"whole."},
    {"FollowActive", u"Follow the conversation I am in",
     u"While a conversation is read, turning to another one in your messenger reads that one "
     u"instead."},
};

constexpr const OptionLabel* LabelOf(std::string_view option) {
    for (const OptionLabel& label : kLabels) {
        if (label.Option == option) return &label;
    }
    return nullptr;
}

static_assert(std::ranges::all_of(app::ExtraOptionTable,
                                  [](const app::ExtraOptionSpec& spec) {
                                      return spec.Use != app::ExtraUse::Reading ||
                                             LabelOf(spec.Name) != nullptr;
                                  }),
              "every reading option needs its caption and tooltip here");
static_assert(std::ranges::all_of(kLabels,
                                  [](const OptionLabel& label) {
                                      return std::ranges::any_of(
                                          app::ExtraOptionTable,
                                          [&](const app::ExtraOptionSpec& spec) {
                                              return spec.Name == label.Option &&
                                                     spec.Use == app::ExtraUse::Reading;
                                          });
                                  }),
              "a caption here belongs to no reading option");

QString Text(std::u16string_view text) {
    return QStringView(text.data(), qsizetype(text.size())).toString();
}

/// A check box with the caption and tooltip of an option.
QCheckBox* OptionBox(const app::ExtraOptionSpec& spec, QWidget* parent) {
    const OptionLabel& label = *LabelOf(spec.Name);
    auto* box = new QCheckBox(Text(label.Caption), parent);
    box->setToolTip(Text(label.ToolTip));
    return box;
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

MoreOptionsFrm::MoreOptionsFrm(extraoptions::ExtrasController& extras,
                               const app::ProcessState& state, QWidget* owner)
    : QDialog(owner), m_extras(extras), m_state(state) {
    setObjectName(QStringLiteral("MoreOptionsFrm"));
    setWindowTitle(QStringLiteral("More Options"));
    auto* layout = new QVBoxLayout(this);

    auto* reading = new QGroupBox(QStringLiteral("Reading"), this);
    auto* readingLayout = new QVBoxLayout(reading);
    for (std::size_t row = 0; row < app::ExtraOptionTable.size(); ++row) {
        if (app::ExtraOptionTable[row].Use != app::ExtraUse::Reading) continue;
        if (const auto option = app::ExtraSwitch::AtRow(row)) {
            AddSwitchRow(readingLayout, *option);
        } else if (const auto option = app::ExtraSeconds::AtRow(row)) {
            AddSecondsRow(readingLayout, *option);
        }
    }
    m_signedOut = new QLabel(
        QStringLiteral("Sign in to your messenger to keep these options for your account."),
        reading);
    m_signedOut->setWordWrap(true);
    readingLayout->addWidget(m_signedOut);
    layout->addWidget(reading);

    auto* keys = new QGroupBox(QStringLiteral("Shortcuts (work in every window)"), this);
    auto* grid = new QGridLayout(keys);
    m_stop = AddShortcutRow(grid, 0, QStringLiteral("Stop talking:"),
                            extraoptions::ShortcutId::StopTalking);
    m_mute =
        AddShortcutRow(grid, 2, QStringLiteral("Mute and unmute:"), extraoptions::ShortcutId::Mute);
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

    m_extras.SetChangedHandler([this] { Refresh(); });
    Refresh();
}

MoreOptionsFrm::~MoreOptionsFrm() {
    m_extras.SetChangedHandler({});
}

void MoreOptionsFrm::AddSwitchRow(QBoxLayout* layout, app::ExtraSwitch option) {
    QCheckBox* box = OptionBox(option.Spec(), layout->parentWidget());
    layout->addWidget(box);
    connect(box, &QCheckBox::toggled, this,
            [this, option](bool on) { m_extras.SetSwitch(option, on); });
    m_switches.push_back({option, box});
}

void MoreOptionsFrm::AddSecondsRow(QBoxLayout* layout, app::ExtraSeconds option) {
    QWidget* parent = layout->parentWidget();
    SecondsRow row{option, OptionBox(option.Spec(), parent), new QSpinBox(parent)};
    row.Seconds->setRange(1, app::kMaxKeepUpSeconds);
    row.Seconds->setSuffix(QStringLiteral(" s behind"));
    row.Seconds->setValue(app::kDefaultKeepUpSeconds);
    auto* line = new QHBoxLayout;
    line->addWidget(row.Box);
    line->addWidget(new QLabel(QStringLiteral("at most"), parent));
    line->addWidget(row.Seconds);
    line->addStretch();
    layout->addLayout(line);
    connect(row.Box, &QCheckBox::toggled, this, [this, row](bool on) {
        row.Seconds->setEnabled(on);
        m_extras.SetSeconds(row.Option, on ? row.Seconds->value() : 0);
    });
    connect(row.Seconds, &QSpinBox::valueChanged, this, [this, row](int seconds) {
        if (row.Box->isChecked()) m_extras.SetSeconds(row.Option, seconds);
    });
    m_delays.push_back(row);
}

MoreOptionsFrm::ShortcutRow MoreOptionsFrm::AddShortcutRow(QGridLayout* grid, int row,
                                                           const QString& caption,
                                                           extraoptions::ShortcutId id) {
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

void MoreOptionsFrm::ShortcutEdited(extraoptions::ShortcutId id, const ShortcutRow& row) {
    const QString keys = FirstChord(row.Edit->keySequence());
    if (keys == m_extras.ShortcutKeys(id)) return;
    m_extras.SetShortcut(id, keys);  // the handler shows the outcome
}

void MoreOptionsFrm::Refresh() {
    const app::ExtraOptionsRecord& extras = m_state.Extras;
    for (const SwitchRow& row : m_switches) {
        const QSignalBlocker block(row.Box);
        row.Box->setChecked(extras.On(row.Option));
    }
    for (const SecondsRow& row : m_delays) {
        const QSignalBlocker blockBox(row.Box);
        const QSignalBlocker blockSeconds(row.Seconds);
        const int seconds = extras.Seconds(row.Option);
        row.Box->setChecked(seconds > 0);
        if (seconds > 0) row.Seconds->setValue(seconds);
        row.Seconds->setEnabled(seconds > 0);
    }
    m_signedOut->setVisible(m_state.AccountKey.isEmpty());

    const auto show = [this](extraoptions::ShortcutId id, const ShortcutRow& row) {
        const QSignalBlocker block(row.Edit);
        row.Edit->setKeySequence(
            QKeySequence::fromString(m_extras.ShortcutKeys(id), QKeySequence::PortableText));
        const QString problem = m_extras.ShortcutProblem(id);
        row.Problem->setText(problem);
        row.Problem->setVisible(!problem.isEmpty());
    };
    show(extraoptions::ShortcutId::StopTalking, m_stop);
    show(extraoptions::ShortcutId::Mute, m_mute);
    m_muted->setText(m_extras.Muted() ? QStringLiteral("The characters are muted.") : QString());
    m_limits->setText(m_extras.ShortcutLimits());
    m_limits->setVisible(!m_limits->text().isEmpty());
}

}  // namespace parlovox::ui
