#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <QPointer>

#include "main/forms/search_form/search_form.h"

class QAbstractButton;
class QButtonGroup;
class QListWidget;
class QSlider;
class QWidget;

namespace zmk::window {

// A list's font as the logic gives it.
void renderListFont(QWidget& list, const SearchFormState::ListFont& font);

// The settings controls of the main window onto its logic's settings model:
// the option check boxes, the text fields, the compression and closing
// choices, the font track bar and the nine scan modes. A click goes to the
// model's setter (or the mode's handler) through the window's runner, which
// renders afterwards.
class SettingsBinding {
  public:
    using Runner = std::function<void(const std::function<void()>&)>;

    SettingsBinding(QWidget& root, TSearchForm& form, Runner run);
    void render();

  private:
    void bindOptions(QWidget& root);
    void bindFields(QWidget& root);
    void bindChoices(QWidget& root);
    void bindFont(QWidget& root);
    void bindModes(QWidget& root);

    TSearchForm& m_form;
    Runner m_run;
    std::vector<std::pair<QPointer<QAbstractButton>, OptionBox>> m_options;
    std::vector<std::pair<QPointer<QWidget>, std::string_view>> m_fields;
    std::vector<std::pair<QPointer<QAbstractButton>, ClosingChoice>> m_closing;
    QPointer<QButtonGroup> m_compression;
    QPointer<QButtonGroup> m_modes;
    QPointer<QSlider> m_fontSize;
    QPointer<QListWidget> m_fontSamples;
};

}  // namespace zmk::window
