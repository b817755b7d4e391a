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
    if (QMediaDevices::audioOutputs().isEmpty() || !QFileInfo::exists(qt(file))) return;
    auto& effect = m_effects[file];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(qt(file)));
    }
    effect->play();
}

}  // namespace zmk::window
