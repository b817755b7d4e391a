/*
 * Connects the settings tab's widgets to the settings model held in the form state. The
 * constructor finds each widget by its control name and records it with the option, field or
 * choice it stands for. Clicks, slider moves and mode picks change the model through the runner,
 * so a render follows. Typing in a line edit writes the model with no render. render() copies the
 * model back and only changes widgets that differ. renderListFont() is also used for the main
 * window's result list.
 */
#include "main/window/search_form/settings_binding.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSlider>

#include "main/window/control_widgets.h"

namespace zmk::window {

void renderListFont(QWidget& list, const SearchFormState::ListFont& font)
{
    // The face, point size and weight from the state make up the font, and the font is set only
    // when it differs from the one the list already has.
    const QFont shown(qt(font.face), font.size, font.bold ? QFont::Bold : QFont::Normal);
    if (list.font() != shown) list.setFont(shown);
}

SettingsBinding::SettingsBinding(QWidget& root, TSearchForm& form, Runner run) : m_form(form), m_run(std::move(run))
{
    bindOptions(root);
    bindFields(root);
    bindChoices(root);
    bindFont(root);
    bindModes(root);
}

void SettingsBinding::bindOptions(QWidget& root)
{
    SettingsModel& settings = m_form.state().settings;
    for (OptionBox box : kOptionBoxes) {
        auto* button = qobject_cast<QAbstractButton*>(findControl(root, controlName(box)));
        if (button == nullptr) continue;
        m_options.emplace_back(button, box);
        // clicked passes the button's checked state after the toggle, and that state is what the
        // model stores.
        QObject::connect(button, &QAbstractButton::clicked, button, [this, &settings, box](bool on) {
            m_run([&settings, box, on] { settings.setChecked(box, on); });
        });
    }
}

void SettingsBinding::bindFields(QWidget& root)
{
    // Typing changes the field and nothing else; the field's text acts when it is used or saved.
    SettingsModel& settings = m_form.state().settings;
    for (std::string_view name : SettingsModel::textControlNames()) {
        auto* widget = qobject_cast<QWidget*>(findControl(root, name));
        if (widget == nullptr) continue;
        m_fields.emplace_back(widget, name);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // textEdited fires only on the user's typing, not when render() sets the text, so the
            // model is never written back with its own value. Widgets that are not line edits are
            // recorded only for render().
            QObject::connect(edit, &QLineEdit::textEdited, edit, [&settings, name](const QString& text) {
                *settings.textField(name) = utf8(text);
            });
        }
    }
}

void SettingsBinding::bindChoices(QWidget& root)
{
    SettingsModel& settings = m_form.state().settings;
    m_compression = root.findChild<QButtonGroup*>(QStringLiteral("compressionChoice"));
    if (m_compression) {
        // The id of the clicked button is the compression level; render() finds the button again
        // by that same id.
        QObject::connect(m_compression, &QButtonGroup::idClicked, m_compression, [this, &settings](int index) {
            m_run([&settings, index] { settings.setRgCompressionLevel(index); });
        });
    }
    for (ClosingChoice choice : kClosingChoices) {
        auto* button = qobject_cast<QAbstractButton*>(findControl(root, controlName(choice)));
        if (button == nullptr) continue;
        m_closing.emplace_back(button, choice);
        QObject::connect(button, &QAbstractButton::clicked, button, [this, &settings, choice] {
            m_run([&settings, choice] { settings.closingChoice = choice; });
        });
    }
}

void SettingsBinding::bindFont(QWidget& root)
{
    SettingsModel& settings = m_form.state().settings;
    m_fontSize = qobject_cast<QSlider*>(findControl(root, "TrackBar_Czcionka"));
    m_fontSamples = qobject_cast<QListWidget*>(findControl(root, "ListBox_Czcionka"));
    if (m_fontSize == nullptr) return;
    // The slider is limited to the model's range, so any value it reports already lies inside that
    // range.
    m_fontSize->setRange(SettingsModel::kMinFontSize, SettingsModel::kMaxFontSize);
    QObject::connect(m_fontSize, &QSlider::valueChanged, m_fontSize, [this, &settings](int points) {
        // valueChanged also fires when the value is set in code; render() blocks it with
        // QSignalBlocker, and this check skips a value the model already holds.
        if (points != settings.TrackBar_Czcionka()) m_run([&settings, points] { settings.setTrackBar_Czcionka(points); });
    });
}

void SettingsBinding::bindModes(QWidget& root)
{
    m_modes = root.findChild<QButtonGroup*>(QStringLiteral("scanModeChoice"));
    if (m_modes == nullptr) return;
    QObject::connect(m_modes, &QButtonGroup::idClicked, m_modes, [this](int id) {
        // The button's id is cast to ScanMode, so each id in the group must match one of the
        // enum's values.
        m_run([this, id] { m_form.ScanModeClick(static_cast<ScanMode>(id)); });
    });
}

void SettingsBinding::render()
{
    const SearchFormState& state = m_form.state();
    const SettingsModel& settings = state.settings;
    for (const auto& [button, box] : m_options) {
        if (button && button->isChecked() != settings.checked(box)) button->setChecked(settings.checked(box));
    }
    for (const auto& [widget, name] : m_fields) {
        if (widget) renderText(*widget, *settings.textField(name));
        // This one field also takes its enabled state from the form state.
        if (widget && name == "EditRozmiarIgnorowania") renderEnabled(*widget, state.EditRozmiarIgnorowania_enabled);
    }
    if (m_compression) {
        QAbstractButton* level = m_compression->button(settings.rgCompressionLevel());
        // Only a level with a button that is not yet checked is set; a level with no button
        // changes nothing.
        if (level && !level->isChecked()) level->setChecked(true);
    }
    for (const auto& [button, choice] : m_closing) {
        const bool chosen = settings.closingChoice == choice;
        if (button && button->isChecked() != chosen) button->setChecked(chosen);
    }
    if (m_fontSize && m_fontSize->value() != settings.TrackBar_Czcionka()) {
        const QSignalBlocker quiet(m_fontSize);
        m_fontSize->setValue(settings.TrackBar_Czcionka());
    }
    if (m_fontSamples) renderListFont(*m_fontSamples, state.ListBox_Czcionka_Font);
    if (m_modes) {
        // None is checked when a stored "0" unchecked the selected mode.
        const std::optional<ScanMode> mode = settings.scanMode();
        QAbstractButton* selected = mode ? m_modes->button(static_cast<int>(*mode)) : nullptr;
        if (selected != m_modes->checkedButton()) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted while the buttons are set; when nothing is selected, all of them end up
            // unchecked.
            m_modes->setExclusive(false);
            for (QAbstractButton* button : m_modes->buttons()) button->setChecked(button == selected);
            m_modes->setExclusive(true);
        }
    }
}

}  // namespace zmk::window
