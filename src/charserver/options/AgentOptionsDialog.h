#pragma once

#include "charserver/options/OutputOptions.h"
#include "charserver/options/SampleSpeaker.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;

namespace parlovox::platform {

/// An output device the settings can choose.
struct OutputDeviceChoice {
    QString Id;
    QString Description;
};

/// The agent's own settings window, "Character Options", with its page "Output": spoken audio
/// on or off, the volume, the speech speed and the output device. Every change is stored at
/// once, so a running program takes it in; Cancel puts back what was stored when the window
/// opened. The page names the speech engines the characters speak with, and its "Test" button
/// has a sample said with the settings it shows (stored or not).
class AgentOptionsDialog final : public QDialog {
    Q_OBJECT
public:
    /// `sample` outlives the window.
    AgentOptionsDialog(SettingsStore& store, QList<OutputDeviceChoice> devices,
                       SampleSpeaker& sample, QWidget* parent = nullptr);

    /// Shows a page by its name ("Output"); an unknown name shows the first page.
    void ShowPage(const QString& page);
    [[nodiscard]] QString CurrentPage() const;

    /// What the controls show now.
    [[nodiscard]] OutputOptions Shown() const;

    // The controls, for tests.
    [[nodiscard]] QCheckBox* SpokenAudioBox() const { return m_spokenAudio; }
    [[nodiscard]] QSlider* VolumeSlider() const { return m_volume; }
    [[nodiscard]] QSlider* SpeedSlider() const { return m_speed; }
    [[nodiscard]] QComboBox* DeviceBox() const { return m_device; }
    [[nodiscard]] QLabel* StatusLabel() const { return m_status; }
    [[nodiscard]] QLabel* EngineLabel() const { return m_engines; }
    [[nodiscard]] QPushButton* TestButton() const { return m_test; }

    void reject() override;

private:
    QWidget* BuildOutputPage(const QList<OutputDeviceChoice>& devices);
    void ShowOptions(const OutputOptions& options);
    void Store();
    void Test();

    SettingsStore& m_store;
    SampleSpeaker& m_sample;
    OutputOptions m_atOpening;
    QTabWidget* m_pages = nullptr;
    QCheckBox* m_spokenAudio = nullptr;
    QSlider* m_volume = nullptr;
    QSlider* m_speed = nullptr;
    QComboBox* m_device = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_engines = nullptr;
    QPushButton* m_test = nullptr;
    bool m_showing = false;
};

}  // namespace parlovox::platform
