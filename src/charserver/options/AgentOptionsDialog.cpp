#include "charserver/options/AgentOptionsDialog.h"

#include "platform/PlatformError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace parlovox::platform {
namespace {

const QString kOutputPage = QStringLiteral("Output");

QSlider* MakeSlider(int low, int high, int step, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(low, high);
    slider->setSingleStep(step);
    slider->setPageStep(step * 5);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(step * 5);
    return slider;
}

QString EngineText(const SpeechEngines& engines) {
    if (engines.English.isEmpty() && engines.Others.isEmpty())
        return AgentOptionsDialog::tr("Speech engine: none could be started");
    if (engines.English == engines.Others)
        return AgentOptionsDialog::tr("Speech engine: %1").arg(engines.English);
    if (engines.English.isEmpty())
        return AgentOptionsDialog::tr("Speech engine: %1, not for English").arg(engines.Others);
    if (engines.Others.isEmpty())
        return AgentOptionsDialog::tr("Speech engine: %1, for English only").arg(engines.English);
    return AgentOptionsDialog::tr("Speech engine: %1 for English, %2 for other languages")
        .arg(engines.English, engines.Others);
}

}  // namespace

AgentOptionsDialog::AgentOptionsDialog(SettingsStore& store, QList<OutputDeviceChoice> devices,
                                       SampleSpeaker& sample, QWidget* parent)
    : QDialog(parent), m_store(store), m_sample(sample), m_atOpening(LoadOutputOptions(store)) {
    setWindowTitle(tr("Character Options"));
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->addTab(BuildOutputPage(devices), kOutputPage);
    layout->addWidget(m_pages);

    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->hide();
    layout->addWidget(m_status);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    ShowOptions(m_atOpening);
}

QWidget* AgentOptionsDialog::BuildOutputPage(const QList<OutputDeviceChoice>& devices) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* spoken = new QGroupBox(tr("Spoken Output"), page);
    auto* form = new QFormLayout(spoken);
    m_spokenAudio = new QCheckBox(tr("Play Spoken Audio"), spoken);
    form->addRow(m_spokenAudio);
    m_speed = MakeSlider(OutputOptions::MinSpeed, OutputOptions::MaxSpeed, 10, spoken);
    form->addRow(tr("Speech speed:"), m_speed);
    layout->addWidget(spoken);

    auto* output = new QGroupBox(tr("Sound"), page);
    auto* outputForm = new QFormLayout(output);
    m_volume = MakeSlider(OutputOptions::MinVolume, OutputOptions::MaxVolume, 5, output);
    outputForm->addRow(tr("Volume:"), m_volume);
    m_device = new QComboBox(output);
    m_device->addItem(tr("Default output"), QString());
    for (const OutputDeviceChoice& device : devices) {
        m_device->addItem(device.Description, device.Id);
    }
    outputForm->addRow(tr("Output device:"), m_device);
    layout->addWidget(output);

    auto* test = new QHBoxLayout;
    const SpeechEngines engines = m_sample.Engines();
    m_engines = new QLabel(EngineText(engines), page);
    m_engines->setTextFormat(Qt::PlainText);
    test->addWidget(m_engines, 1);
    m_test = new QPushButton(tr("Test"), page);
    m_test->setToolTip(tr("Hear a sample with these settings"));
    // Without an engine there would be nothing to hear.
    m_test->setEnabled(!engines.English.isEmpty());
    test->addWidget(m_test);
    layout->addLayout(test);
    layout->addStretch();

    connect(m_spokenAudio, &QCheckBox::toggled, this, &AgentOptionsDialog::Store);
    connect(m_speed, &QSlider::valueChanged, this, &AgentOptionsDialog::Store);
    connect(m_volume, &QSlider::valueChanged, this, &AgentOptionsDialog::Store);
    connect(m_device, &QComboBox::currentIndexChanged, this, &AgentOptionsDialog::Store);
    connect(m_test, &QPushButton::clicked, this, &AgentOptionsDialog::Test);
    return page;
}

void AgentOptionsDialog::ShowPage(const QString& page) {
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->tabText(i).compare(page, Qt::CaseInsensitive) == 0) {
            m_pages->setCurrentIndex(i);
            return;
        }
    }
    m_pages->setCurrentIndex(0);
}

QString AgentOptionsDialog::CurrentPage() const {
    return m_pages->tabText(m_pages->currentIndex());
}

OutputOptions AgentOptionsDialog::Shown() const {
    OutputOptions options;
    options.SpokenAudio = m_spokenAudio->isChecked();
    options.Volume = m_volume->value();
    options.SpeechSpeed = m_speed->value();
    options.Device = m_device->currentData().toString();
    return options;
}

void AgentOptionsDialog::ShowOptions(const OutputOptions& options) {
    m_showing = true;
    m_spokenAudio->setChecked(options.SpokenAudio);
    m_volume->setValue(options.Volume);
    m_speed->setValue(options.SpeechSpeed);
    int device = m_device->findData(options.Device);
    if (device < 0) {
        // A device that is not there now (unplugged): kept, and shown as such.
        m_device->addItem(tr("%1 (not available)").arg(options.Device), options.Device);
        device = m_device->count() - 1;
    }
    m_device->setCurrentIndex(device);
    m_showing = false;
}

void AgentOptionsDialog::Store() {
    if (m_showing) return;
    try {
        SaveOutputOptions(m_store, Shown());
        m_status->hide();
    } catch (const PlatformError&) {
        m_status->setText(tr("The settings could not be saved."));
        m_status->show();
    }
}

void AgentOptionsDialog::Test() {
    // What the page shows, stored or not; pressed while it speaks, the sample starts over.
    m_sample.Say(tr("Hello, this is how the characters sound with these settings."), Shown());
}

void AgentOptionsDialog::reject() {
    if (Shown() != m_atOpening) {
        ShowOptions(m_atOpening);
        try {
            SaveOutputOptions(m_store, m_atOpening);
        } catch (const PlatformError&) {
            // Nothing was stored by this window either, so nothing is left changed.
        }
    }
    QDialog::reject();
}

}  // namespace parlovox::platform
