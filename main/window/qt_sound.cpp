#include "main/window/qt_sound.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "main/window/control_widgets.h"

namespace zmk::window {

QtSound::QtSound() = default;
QtSound::~QtSound() = default;

void QtSound::playWaveAsync(const std::string& file)
{
    // Asking the sound system for its devices can take a while: once a run is enough.
    if (!m_hasOutput) m_hasOutput = !QMediaDevices::audioOutputs().isEmpty();
    if (!*m_hasOutput || !QFileInfo::exists(qt(file))) return;
    auto& effect = m_effects[file];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(qt(file)));
    }
    effect->play();
}

}  // namespace zmk::window
