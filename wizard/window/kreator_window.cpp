/*
 * Builds the wizard's fixed-size Qt window: ten stacked step panels, each a titled page of white
 * text on one background picture with its controls below, plus four navigation buttons along the
 * bottom. Every widget the wizard reads gets the object name kreatorControls uses, so the
 * ControlBinder made in the constructor can keep the widgets and the KreatorState of its
 * TFormKreator in step. Button clicks and the binder's change reports both go through run, which
 * calls the wizard's handler, redraws from the state and calls m_end once the wizard has ended.
 * Closing the window counts as "Anuluj".
 */
#include "wizard/window/kreator_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "main/window/control_widgets.h"
#include "main/window/dialog_widgets.h"
#include "main/window/place_widget.h"

namespace zmk::window {
namespace {

// The window is 374 by 274; the steps fill the top 239 pixels, and the button row sits at y 240
// with height 25, ending at 265.
constexpr int kWidth = 374;
constexpr int kHeight = 274;
constexpr int kStepHeight = 239;  // up to the buttons

// The steps' texts are white on a dark picture; so would the indicators be,
// drawn in the text's colour. They get a look of their own: white when off,
// the warm accent (with a white mark or a white ring) when on.
constexpr const char* kIndicators =
    "QCheckBox::indicator, QRadioButton::indicator {"
    " width: 12px; height: 12px; background-color: #ffffff; border: 1px solid #0b2a3d; }"
    "QCheckBox::indicator { border-radius: 2px; }"
    "QRadioButton::indicator { border-radius: 7px; }"
    "QCheckBox::indicator:checked {"
    " background-color: #c4661a; border-color: #ffffff; image: url(:/images/znacznik.svg); }"
    "QRadioButton::indicator:checked {"
    " background-color: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5,"
    " stop: 0 #c4661a, stop: 0.5 #c4661a, stop: 0.62 #ffffff, stop: 1 #ffffff); }"
    "QCheckBox::indicator:disabled, QRadioButton::indicator:disabled {"
    " background-color: #b8c4cc; border-color: #5b6b78; }";

// One step: its title and text over the picture, its controls below.
struct Step {
    // The step's frame, named KrokN and sized to the whole step area.
    QFrame* panel;
    // The frame's column layout; caption, option and field append rows to it in the order they are
    // called.
    QVBoxLayout* rows;
};

// Creates the frame for step number, named KrokN as kControls expects, with its picture, a bold
// centred heading and a wrapped explanation as its first two rows; the panel starts hidden, and
// which step shows is left to the rendered state.
Step makeStep(QWidget& window, int number, const char* title, const char* text)
{
    auto* panel = place<QFrame>(&window, QStringLiteral("Krok%1").arg(number).toLatin1().constData(),
                                {0, 0, kWidth, kStepHeight});
    // Made first and kept out of the layout with its own geometry, so it covers the whole step and
    // every later child stacks above it.
    auto* background = new QLabel(panel);
    // The SVG is rendered at exactly the step's size, 374 by 239, so the label shows it at full
    // size.
    background->setPixmap(QIcon(QStringLiteral(":/images/kreator_tlo.svg")).pixmap(kWidth, kStepHeight));
    background->setGeometry(0, 0, kWidth, kStepHeight);
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(10, 4, 10, 2);
    rows->setSpacing(1);
    auto* heading = new QLabel(QString::fromUtf8(title), panel);
    heading->setObjectName(QStringLiteral("Label_Info_Krok%1").arg(number));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("font-family: 'Trebuchet MS'; font-size: 10pt; font-weight: bold; color: white;"));
    rows->addWidget(heading);
    auto* explanation = new QLabel(QString::fromUtf8(text), panel);
    explanation->setWordWrap(true);
    explanation->setStyleSheet(QStringLiteral("color: white; font-size: 7pt;"));
    rows->addWidget(explanation);
    panel->hide();
    return {panel, rows};
}

// A white wrapped label appended as the step's next row; it has no object name and no entry in
// kControls.
QLabel* caption(const Step& step, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), step.panel);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: white;"));
    step.rows->addWidget(label);
    return label;
}


// A white checkbox named for the binder and appended as a row; callers that need a break in a long
// text call setText on the returned box afterwards.
QCheckBox* option(const Step& step, const char* name, const char* text)
{
    auto* box = named(new QCheckBox(QString::fromUtf8(text), step.panel), name);
    box->setStyleSheet(QStringLiteral("color: white;"));
    step.rows->addWidget(box);
    return box;
}

// A field with its "..." button, or with a caption after it.
QLineEdit* field(const Step& step, const char* name, const char* buttonName = nullptr, const char* after = nullptr)
{
    auto* line = new QHBoxLayout;
    auto* edit = named(new QLineEdit(step.panel), name);
    line->addWidget(edit);
    // The "..." button is narrow and not auto-default; its click handler is attached later in
    // wire, which finds it by buttonName.
    if (buttonName != nullptr) {
        auto* browse = named(new QPushButton(QStringLiteral("..."), step.panel), buttonName);
        browse->setFixedWidth(28);
        browse->setAutoDefault(false);
        line->addWidget(browse);
    }
    // With a trailing unit caption the field is fixed at 90 pixels and a stretch pushes field and
    // caption to the left, as in Edit3 followed by "bajtów".
    if (after != nullptr) {
        auto* label = new QLabel(QString::fromUtf8(after), step.panel);
        label->setStyleSheet(QStringLiteral("color: white;"));
        line->addWidget(label);
        edit->setFixedWidth(90);
        line->addStretch();
    }
    // The row goes in as a nested layout after any rows the step already has.
    step.rows->addLayout(line);
    return edit;
}

}  // namespace

// A parentless top-level window with dialog, fixed-size, minimize and close hints but no maximize
// hint.
KreatorWindow::KreatorWindow(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      m_wizard(platform, dialogs, fileDialogs)
{
    setObjectName(QStringLiteral("FormKreator"));
    setWindowTitle(QStringLiteral("Kreator ustawień - Zamiatek 9.1 Pro (1.1)"));
    setFixedSize(kWidth, kHeight);
    // Set on the window so the indicator style cascades to every checkbox and radio button in all
    // steps.
    setStyleSheet(QString::fromLatin1(kIndicators));
    // The steps hold much text in little room: the window's own texts are small.
    QFont small = font();
    small.setPointSizeF(7.5);
    setFont(small);
    // The steps, and with them the browse buttons and every bound widget, are built before the
    // binder and wire; wire finds the buttons by name through findControl.
    buildSteps();
    // The geometries put the four buttons in one row at y 240, just under the 239-pixel step area;
    // "Gotowe !" is 97 wide against 75 for the others.
    const struct {
        const char* name;
        const char* caption;
        QRect geometry;
    } buttons[] = {{"Button1", "Anuluj", {8, 240, 75, 25}},
                   {"Button2", "< Cofnij", {96, 240, 75, 25}},
                   {"Button3", "Dalej >", {176, 240, 75, 25}},
                   {"ButtonGotowe", "Gotowe !", {272, 240, 97, 25}}};
    for (const auto& made : buttons) {
        auto* button = place<QPushButton>(this, made.name, made.geometry, QString::fromUtf8(made.caption));
        button->setAutoDefault(false);
    }
    // The binder joins the window's widgets to the wizard's state through kreatorControls, and its
    // callback passes a changed control's name to controlChanged.
    m_binder = std::make_unique<ControlBinder<KreatorState>>(*this, m_wizard.state(), kreatorControls(),
                                                             [this](std::string_view control) { controlChanged(control); });
    wire();
}

KreatorWindow::~KreatorWindow() = default;

void KreatorWindow::buildSteps()
{
    const Step welcome = makeStep(*this, 1, "Witamy w kreatorze ustawień Zamiatka !",
             "Kreator pozwoli Ci ustawić opcje dotyczące skanowania dysku, odzyskiwania plików z kopii zapasowej i "
             "opcje dotyczące wyglądu programu.\n\nNacisnij teraz przycisk \"Dalej\", aby przejść do kolejnego "
             "kroku.\nW każdej chwili możesz zrezygnować z konfigurowania naciskając \"Anuluj\", aby zamknąć "
             "kreatora.");

    const Step modes = makeStep(*this, 2, "Wybierz tryb skanowania dysku",
                                "Wybierz jeden tryb skanowania, który pozwoli Ci wyszukać pliki tymczasowe, pliki "
                                "trojanów i szpiegów lub pliki ze stron erotycznych, które mogą niepotrzebnie "
                                "znajdować się na dysku.\nAby kontynuować, naciśnij \"Dalej\"");
    // The Nth caption goes on RadioButtonN, matching the order of kKreatorModeButtons and
    // kKreatorModes.
    const char* modeCaptions[] = {"Tryb Bezpieczny (zalecane)", "Tryb Bezpieczny (expresowy)", "Tryb Pośredni",
                                  "Tryb Pośredni (expresowy)",  "Tryb Zaawansowany",           "Tryb Zaawansowany (expres)",
                                  "Tryb AntyTrojan i AntySzpieg", "Tryb AntyPorno"};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    // Two columns filled row by row: i = 5 goes to row 2, column 1, so RadioButton6 sits to the
    // right of RadioButton5.
    for (int i = 0; i < 8; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(modeCaptions[i]), modes.panel);
        // Named RadioButton1 to RadioButton8 for the binder; controlChanged reads the mode index
        // from the last digit of this name.
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        radio->setStyleSheet(QStringLiteral("color: white; font-size: 7pt;"));
        grid->addWidget(radio, i / 2, i % 2);
    }
    modes.rows->addLayout(grid);

    const Step folders = makeStep(*this, 3, "Ustaw miejsca na tworzone pliki kopii i raportów",
                                  "Ustal lokalizację, gdzie mają być zapisywane pliki z kopią zapasową usuwanych "
                                  "śmieci oraz pliki z raportów ze skanowania dysku.\nUwaga ! Pola muszą być "
                                  "wypełnione istniejącymi ścieżkami.\nW przeciwnym razie wystąpi błąd podczas "
                                  "tworzenia kopii lub raportu.\n\nKliknij \"Dalej\", aby kontynuować");
    caption(folders, "Folder przechowywania kopii zapasowych usuwanych śmieci");
    field(folders, "Edit4", "Button6");
    caption(folders, "Folder przechowujący pliki raportów ze skanowania dysku");
    field(folders, "Edit5", "Button7");

    const Step backup = makeStep(*this, 4, "Autokopia zapasowa i jej stopień kompresji",
                                 "Możesz ustawić, czy Zamiatek ma tworzyć kopię i z jaką siłą kompresować pliki do "
                                 "kopii. Zaleca się włączenie opcji automatycznej kopii oraz siłę kompresji "
                                 "pozostawienie w pozycji \"Szybka\".\nAby kontynuować, naciśnij \"Dalej\"");
    // The text is replaced with one holding an explicit line break, since checkbox text does not
    // wrap in the narrow step.
    option(backup, "CheckBox1", "Automatycznie twórz kopię bezpieczeństwa usuwanych plików (zalecane).")
        ->setText(QString::fromUtf8("Automatycznie twórz kopię bezpieczeństwa\nusuwanych plików (zalecane)."));
    // The group's caption is long: it wraps above the group.
    caption(backup, "Kompresuj pliki w kopii w celu zmiejszenia miejsca przez nie zajmowaną");
    // The group box carries the RadioGroup1 name, while its four radio buttons are unnamed
    // children.
    auto* compression = named(new QGroupBox(backup.panel), "RadioGroup1");
    compression->setStyleSheet(QStringLiteral("QGroupBox, QRadioButton { color: white; }"));
    auto* levels = new QGridLayout(compression);
    const char* levelCaptions[] = {"Szybka (zalecane)", "Normalna", "Najlepsza", "Bez kompresji"};
    // Filled column by column: i % 2 is the row and i / 2 the column, so "Najlepsza" (i = 2) lands
    // at row 0, column 1, beside "Szybka".
    for (int i = 0; i < 4; ++i) levels->addWidget(new QRadioButton(QString::fromUtf8(levelCaptions[i]), compression), i % 2, i / 2);
    backup.rows->addWidget(compression);

    const Step attributes = makeStep(*this, 5, "Pliki z atrybutami przeznaczone do skanowania",
                                     "Możesz ustalić z jakimi atrybutami mogą być skanowane pliki, a także czy "
                                     "Zamiatka przy skanowaniu ma brać pod uwagę podfoldery.\n\nKliknij \"Dalej\", aby "
                                     "kontynuować");
    option(attributes, "CheckBox9", "Szukaj w podfolderach skanowanego dysku lub folderu");
    option(attributes, "CheckBox10", "Szukaj pliki z atrybutem \"tylko do odczytu\"");
    option(attributes, "CheckBox11", "Szukaj pliki z atrybutem \"ukryty\"");
    option(attributes, "CheckBox12", "Szukaj pliki z atrybutem \"systemowy\"");
    option(attributes, "CheckBox13", "Szukaj pliki z atrybutem \"archiwalny\"");
    option(attributes, "CheckBox14", "Szukaj pliki bez żadnego zaznaczonego atrybutu");
    option(attributes, "CheckBox15", "Automatycznie kasuj atrybuty pliku przy szukaniu");

    const Step ignoring = makeStep(*this, 6, "Rozmiar plików dodawanych do listy Ignorowań",
                                   "Możesz ustalić po przekroczeniu jakiej wielkości plik ma być dodany do listy "
                                   "Ignorowania, dzięki czemu nie będzie więcej wyszukiwany.\n\nNp: wpisując w pole "
                                   "rozmiar w bajtach \"2650000\" co równa się\n~ 2,600 KB ~ 2.6 MB pliki większe będą "
                                   "ignorowane.\n\nKliknij \"Dalej\" aby kontynuować");
    // A change to CheckBox3 reaches CheckBox3Click through controlChanged, which enables or
    // disables Edit3 to match the box.
    option(ignoring, "CheckBox3", "Dodawaj pliki do listy Ignorowań większe od");
    field(ignoring, "Edit3", nullptr, "bajtów");

    const Step system = makeStep(*this, 7, "Integracja z systemem, dźwięki i raporty",
                                 "Poniższe pozostałe ustawienia pozwolą Ci m.in na zapisywanie raportów do pliku "
                                 "HTML, integrację z systemem Windows, dzięki czemu możesz skanować dowolny dysk lub "
                                 "folder przez menu systemowe.\n\nA także możesz wyłączyć tworzenie raportów i "
                                 "wyskakujących podpowiedzi do przycisków w Zamiatku.\n\nKliknij \"Dalej\", aby "
                                 "kontynuować");
    option(system, "CheckBox4", "Włącz możliwość zapisywania raportów ze skanowania do HTML`a")
        ->setText(QString::fromUtf8("Włącz możliwość zapisywania raportów\nze skanowania do HTML`a"));
    option(system, "CheckBox5", "Integruj Zamiatka z menu systemowym Windows");
    option(system, "CheckBox6", "Pokaż podpowiedzi do przycisków");
    option(system, "CheckBox7", "Zapisuj standardowe logi ze skanowania dysku");
    option(system, "CheckBox16", "Odtwarzaj dźwięki dla alertów, kopii i ukończenia skanowania")
        ->setText(QString::fromUtf8("Odtwarzaj dźwięki dla alertów, kopii\ni ukończenia skanowania"));

    const Step monitor = makeStep(*this, 8, "Ustawienia Monitora Czystości Dysku",
                                  "Monitor Czystości Dysku poinformuje Cię, czy dysk wymaga oczyszczania przez sam "
                                  "Zamiatek. Pozwoli to wydajniej pracować z systemem i oczyszczać go tylko wtedy, gdy "
                                  "jest taka potrzeba, nie tracąc czasu na codzienne skanowanie.");
    option(monitor, "CheckBox2",
           "Uruchamiaj monitor co kilka startów systemu, a po przeanalizowaniu wyłącz, aby nie zajmować zasobów "
           "komputera.")
        ->setText(QString::fromUtf8("Uruchamiaj monitor co kilka startów systemu, a po\nprzeanalizowaniu wyłącz, aby "
                                    "nie zajmować\nzasobów komputera."));
    // The drive's field beside its caption: the step has no room for another row.
    auto* driveLine = new QHBoxLayout;
    auto* driveCaption = new QLabel(QString::fromUtf8("Analizuj ten dysk podczas skanowania:"), monitor.panel);
    driveCaption->setStyleSheet(QStringLiteral("color: white;"));
    driveLine->addWidget(driveCaption);
    // Edit1 is built inline with no browse button and no fixed width, so it takes the rest of the
    // caption's row.
    driveLine->addWidget(named(new QLineEdit(monitor.panel), "Edit1"));
    monitor.rows->addLayout(driveLine);
    caption(monitor, "Analizuj ten folder z plikami tymczasowymi Internet Explorera");
    field(monitor, "Edit2", "Button5");
    caption(monitor, "Długość pokazywania się okienka informacyjnego od Monitora Czystości Dysku. Wartość w "
                     "milisekundach.");
    field(monitor, "Edit8", nullptr, "ms");

    const Step look = makeStep(*this, 9, "Interfejs, program antywirusowy i aktualizacja",
                               "Możesz zmienić wygląd Zamiatek wybierając skórkę. Jeśli pozostawisz pole puste skórka "
                               "pozostanie domyślna.\n\nMożesz także ustalić, który program antywirusowy przeskanuje "
                               "podejrzany plik znaleziony przez Zamiatek np: w trybie wykrywania trojanów. Dla "
                               "polskiego antywirusa Mks_Vir jest to plik: mks_scan.exe");
    caption(look, "Załaduj wybraną skórkę ze wskazanej lokalizacji");
    field(look, "Edit6", "Button8");
    // Edit7 has no caption of its own; its row pairs the field with Button4, the program chooser.
    field(look, "Edit7", "Button4");
    caption(look, "Nowa baza zostanie pobrana automatycznie jeśli aktualnie zaistalowania baza była opublikowana ponad");
    field(look, "Edit9", nullptr, "dni temu");

    const Step end = makeStep(*this, 10, "Kreator zakończył zbieranie informacji...",
                              "Dziekuję za skorzystanie z kreatora ustawień Zamiatka !\nMożesz teraz uruchomić "
                              "Zamiatek z nowymi ustawieniami i zakończyć kreatora.\n\nMożesz cofnąć się do "
                              "poprzednich opcji naciskając na przycisk \"Cofnij\"\n\nWszelkie wprowadzone zmiany nie "
                              "zostały jeszcze zatwierdzone, dopóki nie naciśniesz przycisku \"Gotowe !\"\nJeśli nie "
                              "chcesz wprowadzać żadnych zmian wystarczy że naciśniesz \"Anuluj\", aby wyjść z "
                              "kreatora.");
    // The start option gets dark text on a light box; this style sheet replaces the white one the
    // option helper set, so the box stands out from the step's text.
    auto* start = option(end, "CheckBox8", "Uruchom Zamiatek po wyjściu z kreatora ustawień...");
    start->setStyleSheet(QStringLiteral("color: black; background: #eef5fb; padding: 4px; border-radius: 4px;"));
    // A final stretch in every step keeps its rows packed at the top instead of spread over the
    // picture.
    for (const Step* step : {&welcome, &modes, &folders, &backup, &attributes, &ignoring, &system, &monitor, &look, &end})
        step->rows->addStretch();
}

// Only the nine push buttons are wired here; checkbox and radio changes reach the wizard through
// the binder's callback instead.
void KreatorWindow::wire()
{
    TFormKreator& w = m_wizard;
    // Finds each button by object name and routes its clicked signal through run, so every click
    // is followed by a redraw and the end check; the handler is captured by value in the
    // connection.
    const auto onButton = [this](const char* name, std::function<void()> handler) {
        auto* button = qobject_cast<QAbstractButton*>(findControl(*this, name));
        connect(button, &QAbstractButton::clicked, this, [this, handler] { run(handler); });
    };
    onButton("Button1", [&w] { w.Button1Click(); });
    onButton("Button2", [&w] { w.Button2Click(); });
    onButton("Button3", [&w] { w.Button3Click(); });
    onButton("ButtonGotowe", [&w] { w.ButtonGotoweClick(); });
    onButton("Button6", [&w] { w.Button6Click(); });
    onButton("Button7", [&w] { w.Button7Click(); });
    onButton("Button5", [&w] { w.Button5Click(); });
    onButton("Button8", [&w] { w.Button8Click(); });
    onButton("Button4", [&w] { w.Button4Click(); });
}

// Maps a changed control to the wizard handler that its click stands for; changes with no handler
// only redraw and never reach the end check.
void KreatorWindow::controlChanged(std::string_view control)
{
    if (control.starts_with("RadioButton")) {
        // The last digit gives the index: "RadioButton3" gives '3' - '1' = 2, the third mode.
        const int index = control.back() - '1';
        run([this, index] { m_wizard.RadioButtonClick(index); });
    } else if (control == "CheckBox3") {
        run([this] { m_wizard.CheckBox3Click(); });
    } else {
        render();
    }
}

// The order matters: the handler changes the state, render shows it, and only then is m_end called
// if the wizard has ended, as after "Anuluj" or "Gotowe !".
void KreatorWindow::run(const std::function<void()>& handler)
{
    handler();
    render();
    if (m_wizard.ended()) m_end();
}

void KreatorWindow::render()
{
    m_binder->render();
}

// Closing the window is handled as "Anuluj": after the base handler, Button1Click ends the wizard
// without writing settings, and run calls m_end.
void KreatorWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    run([this] { m_wizard.Button1Click(); });
}

}  // namespace zmk::window
